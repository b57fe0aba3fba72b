# Read by cpack before it writes the Debian package: Depends is the C library
# at the newest version of its symbols that the programs use, in the form
# Debian's own packages write it. (dpkg-shlibdeps would name the cross C
# library's package for a program of another architecture.)
include(${CPACK_PLOM_PROGRAMS_FILE})
set(newest "")
foreach(program IN LISTS PLOM_PACKAGE_PROGRAMS)
  execute_process(COMMAND readelf --dyn-syms --wide ${program}
                  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "@GLIBC_[0-9.]+" versions "${symbols}")
  foreach(version IN LISTS versions)
    string(REPLACE "@GLIBC_" "" version ${version})
    if(NOT newest OR version VERSION_GREATER newest)
      set(newest ${version})
    endif()
  endforeach()
endforeach()
if(NOT newest)
  message(FATAL_ERROR "no versioned C library symbol in ${PLOM_PACKAGE_PROGRAMS}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
