# The programs static against musl (Debian: musl-tools, musl-dev), built with
# this machine's GCC; the tests stay on the system's C library.
#
# The programs' C++ is compiled with the compiler's own C++ headers over
# musl's C headers, in that order, and nothing else. Those headers only declare
# templates and inline functions here; the link is made by the C driver with
# musl's driver settings (musl-gcc.specs), which add no C++ runtime, so a
# program that needs one of its symbols fails to link.
set(PLOM_STATIC ON)

# Called once by the project with its console library and its programs.
function(plom_toolchain_programs console)
  find_file(PLOM_MUSL_DRIVER musl-gcc.specs PATHS /usr/lib/musl/lib /usr/lib/x86_64-linux-musl
            NO_DEFAULT_PATH REQUIRED)
  find_path(PLOM_MUSL_INCLUDE stdio.h PATHS /usr/lib/musl/include /usr/include/x86_64-linux-musl
            NO_DEFAULT_PATH REQUIRED)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CMAKE_C_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "a musl build needs GCC for C and C++")
  endif()

  # The C++ headers: the compiler's search list, those folders of it that
  # hold the C++ library.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -xc++ -E -v /dev/null
                  OUTPUT_QUIET ERROR_VARIABLE search)
  string(REGEX MATCHALL "\n [^\n]*c\\+\\+[^\n]*" cxx_dirs "${search}")
  list(TRANSFORM cxx_dirs STRIP)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
                  OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(compile -nostdinc)
  foreach(dir IN LISTS cxx_dirs PLOM_MUSL_INCLUDE gcc_include)
    list(APPEND compile "SHELL:-isystem ${dir}")
  endforeach()
  # The C++ library's configuration asks which glibc it is on; musl is none.
  list(APPEND compile "-D__GLIBC_PREREQ(major,minor)=0")

  target_compile_options(${console} PUBLIC ${compile})
  # Code and read-only data in one segment: two mappings fewer at start-up.
  target_link_options(${console} INTERFACE -specs=${PLOM_MUSL_DRIVER} -Wl,-z,noseparate-code
                      -Wl,--gc-sections)
  set_target_properties(${ARGN} PROPERTIES LINKER_LANGUAGE C)
  # C++ programs linked by the C driver get no C++ libraries.
  set(CMAKE_CXX_IMPLICIT_LINK_LIBRARIES "" PARENT_SCOPE)
  set(CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES "" PARENT_SCOPE)
endfunction()
