# Read by cpack for each generator: the components it packs, and a Debian package's Depends: the C
# library at the newest version of its symbols the programs use, as Debian's packages write it
# (dpkg-shlibdeps would name the cross C library's package for another architecture's program).
if(CPACK_GENERATOR STREQUAL "RPM") # rpm.cmake
  set(CPACK_COMPONENTS_ALL ${CPACK_RPM_COMPONENTS})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  return()
endif()
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL ${CPACK_ARCHIVE_COMPONENTS})
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON) # one folder, named as the archive
  return()
endif()
set(CPACK_COMPONENTS_ALL ${CPACK_DEB_COMPONENTS})
set(newest "")
foreach(program IN LISTS CPACK_PLOM_PROGRAMS)
  execute_process(COMMAND readelf --dyn-syms --wide ${program} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "@GLIBC_[0-9.]+" versions "${symbols}")
  foreach(version IN LISTS versions)
    string(REPLACE "@GLIBC_" "" version ${version})
    if(NOT newest OR version VERSION_GREATER newest)
      set(newest ${version})
    endif()
  endforeach()
endforeach()
if(NOT newest)
  message(FATAL_ERROR "no versioned C library symbol in ${CPACK_PLOM_PROGRAMS}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
