# The flags a distribution builds with: Debian's, with every hardening
# feature (dpkg-buildflags with hardening=+all) for the Debian architecture
# PLOM_DEB_ARCH (this machine's when unset), and the C++ library's assertions
# that other distributions add. Included by a toolchain file; use with
# CMAKE_BUILD_TYPE None, as a distribution's package build does.
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
if(PLOM_DEB_ARCH)
  set(ENV{DEB_HOST_ARCH} ${PLOM_DEB_ARCH})
endif()
foreach(flag CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  execute_process(COMMAND dpkg-buildflags --get ${flag}
                  OUTPUT_VARIABLE PLOM_DEB_${flag} OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CMAKE_C_FLAGS_INIT "${PLOM_DEB_CPPFLAGS} ${PLOM_DEB_CFLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${PLOM_DEB_CPPFLAGS} ${PLOM_DEB_CXXFLAGS} -D_GLIBCXX_ASSERTIONS")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${PLOM_DEB_LDFLAGS}")
