# Linux as Debian builds it, for PLOM_PLATFORM: a Debian architecture (dpkg-architecture -L) with
# Debian's flags and every hardening feature, or ARCH-musl, the programs static against musl
# (musl-dev:ARCH) at -O3 and their tests on glibc. Another architecture than this machine's is built
# by Debian's cross compiler (g++-TRIPLET) and run by qemu-user over /usr/TRIPLET's C library.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLOM_PLATFORM)
if(NOT PLOM_PLATFORM MATCHES "^([a-z0-9]+)(-musl)?$")
  message(FATAL_ERROR "PLOM_PLATFORM is a Debian architecture, or one with -musl: not '${PLOM_PLATFORM}'")
endif()
set(PLOM_DEB_ARCH ${CMAKE_MATCH_1})
set(musl ${CMAKE_MATCH_2})
macro(plom_ask out) # what a command that must succeed writes
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE ${out} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
endmacro()
plom_ask(triplet dpkg-architecture -a ${PLOM_DEB_ARCH} -qDEB_HOST_GNU_TYPE)
plom_ask(cpu dpkg-architecture -a ${PLOM_DEB_ARCH} -qDEB_HOST_GNU_CPU)
plom_ask(build_arch dpkg-architecture -qDEB_BUILD_ARCH)
if(NOT PLOM_DEB_ARCH STREQUAL build_arch OR musl)
  set(CMAKE_C_COMPILER ${triplet}-gcc)
  set(CMAKE_CXX_COMPILER ${triplet}-g++)
endif()
if(NOT PLOM_DEB_ARCH STREQUAL build_arch)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${cpu})
  # qemu names some processors its own way. The cross loader would read this machine's
  # /etc/ld.so.cache, which may name another glibc's library of the same processor (32-bit x86:
  # fork and threads hang), so the path comes first. PLOM_QEMU_CPU: the build's oldest processor.
  string(REGEX REPLACE "^i.86$" i386 qemu ${cpu})
  string(REPLACE powerpc ppc qemu ${qemu})
  find_program(PLOM_QEMU qemu-${qemu} REQUIRED NO_CMAKE_FIND_ROOT_PATH) # Debian: qemu-user
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLOM_QEMU} -L /usr/${triplet} -E LD_LIBRARY_PATH=/usr/${triplet}/lib)
  if(PLOM_QEMU_CPU)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${PLOM_QEMU_CPU})
  endif()
  # GoogleTest built for the processor; the tests under qemu, not debugged; fewer inputs checked.
  set(PLOM_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
  set(PLOM_TEST_OPTIONS -g0 CACHE STRING "")
  set(PLOM_EXHAUSTIVE_RANGE "0;16777215" CACHE STRING "")
  set(PLOM_SHORT_INPUTS 5 CACHE STRING "")
endif()
if(NOT musl)
  # Debian's flags, and the C++ library's assertions that other distributions add; for
  # CMAKE_BUILD_TYPE None, as a package build.
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
  set(ENV{DEB_HOST_ARCH} ${PLOM_DEB_ARCH})
  foreach(flag CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
    plom_ask(${flag} dpkg-buildflags --get ${flag})
  endforeach()
  set(CMAKE_C_FLAGS_INIT "${CPPFLAGS} ${CFLAGS}")
  set(CMAKE_CXX_FLAGS_INIT "${CPPFLAGS} ${CXXFLAGS} -D_GLIBCXX_ASSERTIONS")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "${LDFLAGS}")
else()
  # The programs static against musl, their faults through a seam. Their C++ is compiled with the
  # C++ library's folders of the compiler's search list, musl's C headers and the compiler's own, in
  # that order, and nothing else: there those only declare templates and inline functions, and ask
  # which glibc they are on (none). The C driver links with musl's settings, adding no C++ runtime
  # (a program needing it fails to link); code and read-only data in one segment: 2 mappings fewer.
  set(PLOM_STATIC ON)
  set(PLOM_FAULTS seam CACHE STRING "")
  set(PLOM_LIBRARY_CHECK static CACHE STRING "")
  string(REPLACE "-gnu" "-musl" musl_triplet ${triplet})
  find_file(PLOM_MUSL_SPECS musl-gcc.specs PATHS /usr/lib/${musl_triplet} NO_DEFAULT_PATH REQUIRED) # musl-dev
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -xc++ -E -v /dev/null OUTPUT_QUIET ERROR_VARIABLE search
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "\n [^\n]*/c\\+\\+/[^\n]*" cxx_dirs "${search}")
  string(REGEX MATCHALL "\n [^\n]*/gcc(-cross)?/[^/\n]+/[^/\n]+/include\n" gcc_dirs "${search}")
  set(PLOM_PROGRAM_COMPILE_OPTIONS -nostdinc "-D__GLIBC_PREREQ(major,minor)=0")
  foreach(dir IN LISTS cxx_dirs ITEMS /usr/include/${musl_triplet} ${gcc_dirs})
    string(STRIP "${dir}" dir)
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND PLOM_PROGRAM_COMPILE_OPTIONS "SHELL:-isystem ${dir}")
  endforeach()
  set(PLOM_PROGRAM_LINK_OPTIONS -specs=${PLOM_MUSL_SPECS} -Wl,-z,noseparate-code -Wl,--gc-sections)
  set(PLOM_PROGRAM_LINKER_LANGUAGE C)
endif()
