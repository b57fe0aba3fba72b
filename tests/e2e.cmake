# The process tests (e2e_test.cpp) as the target e2e_tests, built with the GoogleTest the including
# project has. They run the programs NAME+SUFFIX in BIN_DIR, after the words EMULATOR... when the
# build has an emulator:
#
#   plom_e2e_tests(BIN_DIR SUFFIX [EMULATOR...])
#
# The faults of the C library's calls (faults.hpp) come from the shim PLOM_FAULT_SHIM or the program
# PLOM_FAULT_PROGRAM when the caller sets one.
set(plom_e2e_dir ${CMAKE_CURRENT_LIST_DIR})
function(plom_e2e_tests bin_dir suffix)
  add_executable(e2e_tests ${plom_e2e_dir}/e2e_test.cpp ${plom_e2e_dir}/process.cpp)
  # The programs' table and the engine, from the source folder.
  target_include_directories(e2e_tests PRIVATE ${plom_e2e_dir}/..)
  target_link_libraries(e2e_tests PRIVATE GTest::gtest_main)
  # The emulator's words as string literals, separated by commas.
  set(emulator ${ARGN})
  list(TRANSFORM emulator PREPEND "\"")
  list(TRANSFORM emulator APPEND "\"")
  list(JOIN emulator "," emulator)
  target_compile_definitions(e2e_tests PRIVATE PLOM_BIN_DIR="${bin_dir}" PLOM_SUFFIX="${suffix}"
                                               "PLOM_EMULATOR=${emulator}"
                                               PLOM_VERSION="${plom_VERSION}"
                                               PLOM_FAULT_SHIM="${PLOM_FAULT_SHIM}"
                                               PLOM_FAULT_PROGRAM="${PLOM_FAULT_PROGRAM}"
                                               $<$<BOOL:${PLOM_SANITIZE}>:PLOM_SANITIZED>)
endfunction()
