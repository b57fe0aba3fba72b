# Makes the Debian changelog of the fixture in debian_changelog/ and compares it with the one
# expected there; then checks that a changelog whose newest entry is not the version being built is
# refused.
#
#   cmake -DSCRIPT=packaging/changelog.cmake -DOUT=<file> -P this
set(fixture ${CMAKE_CURRENT_LIST_DIR}/debian_changelog)
macro(make version)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${fixture}/CHANGELOG.md -DOUT=${OUT}
                          -DVERSION=${version} "-DMAINTAINER=A Tester <tester@example.org>"
                          -P ${SCRIPT}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
endmacro()

file(REMOVE ${OUT})
make(2.1.0)
if(failed)
  message(FATAL_ERROR "the fixture was refused: ${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${fixture}/changelog
                RESULT_VARIABLE differ)
if(differ)
  file(READ ${OUT} got)
  message(FATAL_ERROR "not the expected changelog; got:\n${got}")
endif()

make(2.2.0)
# (cmake folds a long message at a space, as the path's length makes it)
if(NOT failed OR NOT errors MATCHES "2\\.1\\.0's,[ \n]+not 2\\.2\\.0's")
  message(FATAL_ERROR "a changelog without an entry for the version built was taken: ${errors}")
endif()
