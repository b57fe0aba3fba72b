# Linux as Debian builds it, for the platform PLOM_PLATFORM names: a Debian architecture
# (dpkg-architecture -L lists them), built with Debian's flags for it and every hardening feature,
# or ARCH-musl, the programs static against musl (Debian: musl-dev:ARCH) at -O3. An architecture
# other than this machine's is built with Debian's cross compilers (g++-TRIPLET) and run by
# qemu-user over the cross C library in /usr/TRIPLET. The tests stay on the C library of glibc.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLOM_PLATFORM)
if(NOT PLOM_PLATFORM MATCHES "^([a-z0-9]+)(-musl)?$")
  message(FATAL_ERROR "PLOM_PLATFORM is a Debian architecture, or one with -musl: not '${PLOM_PLATFORM}'")
endif()
set(PLOM_DEB_ARCH ${CMAKE_MATCH_1})
set(musl ${CMAKE_MATCH_2})
function(plom_dpkg out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
plom_dpkg(triplet dpkg-architecture -a ${PLOM_DEB_ARCH} -qDEB_HOST_GNU_TYPE)
plom_dpkg(cpu dpkg-architecture -a ${PLOM_DEB_ARCH} -qDEB_HOST_GNU_CPU)
plom_dpkg(build_arch dpkg-architecture -qDEB_BUILD_ARCH)

# The platform's facts that differ from a native build's (tests/CMakeLists.txt).
if(NOT PLOM_DEB_ARCH STREQUAL build_arch OR musl)
  set(CMAKE_C_COMPILER ${triplet}-gcc)
  set(CMAKE_CXX_COMPILER ${triplet}-g++)
endif()
if(NOT PLOM_DEB_ARCH STREQUAL build_arch)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${cpu})
  # qemu names some processors its own way. The cross loader would read this machine's
  # /etc/ld.so.cache, which may name another glibc's library of the same processor (32-bit x86: then
  # fork and threads hang); the path comes first.
  string(REGEX REPLACE "^i.86$" i386 qemu ${cpu})
  string(REPLACE powerpc ppc qemu ${qemu})
  # PLOM_QEMU_CPU, when set, is the processor qemu emulates: the oldest the build is for.
  find_program(PLOM_QEMU qemu-${qemu} REQUIRED NO_CMAKE_FIND_ROOT_PATH) # Debian: qemu-user
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLOM_QEMU} -L /usr/${triplet} -E LD_LIBRARY_PATH=/usr/${triplet}/lib)
  if(PLOM_QEMU_CPU)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${PLOM_QEMU_CPU})
  endif()
  # GoogleTest built for the processor, and fewer inputs checked under the emulator.
  set(PLOM_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
  set(PLOM_EXHAUSTIVE_RANGE "0;16777215" CACHE STRING "")
  set(PLOM_SHORT_INPUTS 5 CACHE STRING "")
endif()

if(NOT musl)
  # Debian's flags for the architecture, and the C++ library's assertions that other distributions
  # add; for CMAKE_BUILD_TYPE None, as a package build.
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
  set(ENV{DEB_HOST_ARCH} ${PLOM_DEB_ARCH})
  foreach(flag CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
    plom_dpkg(${flag} dpkg-buildflags --get ${flag})
  endforeach()
  set(CMAKE_C_FLAGS_INIT "${CPPFLAGS} ${CFLAGS}")
  set(CMAKE_CXX_FLAGS_INIT "${CPPFLAGS} ${CXXFLAGS} -D_GLIBCXX_ASSERTIONS")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "${LDFLAGS}")
else()
  # The programs static against musl, with their faults through a seam and no shared library.
  # Their C++ is compiled with the compiler's own C++ headers over musl's C headers, in that order,
  # and nothing else. Those headers only declare templates and inline functions here; the link is
  # made by the C driver with musl's driver settings (musl-gcc.specs), which add no C++ runtime, so
  # a program that needs one of its symbols fails to link. The tests stay on glibc.
  set(PLOM_STATIC ON)
  set(PLOM_FAULTS seam CACHE STRING "")
  set(PLOM_LIBRARY_CHECK static CACHE STRING "")
  string(REPLACE "-gnu" "-musl" musl_triplet ${triplet})
  set(musl_lib /usr/lib/${musl_triplet})
  if(NOT EXISTS ${musl_lib}/musl-gcc.specs)
    message(FATAL_ERROR "a musl build needs ${musl_lib}/musl-gcc.specs (Debian: musl-dev)")
  endif()
  # Of the compiler's search list, the folders of the C++ library and the compiler's own.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -xc++ -E -v /dev/null OUTPUT_QUIET ERROR_VARIABLE search
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "\n [^\n]*/c\\+\\+/[^\n]*" cxx_dirs "${search}")
  string(REGEX MATCHALL "\n [^\n]*/gcc(-cross)?/[^/\n]+/[^/\n]+/include\n" gcc_dirs "${search}")
  set(PLOM_PROGRAM_COMPILE_OPTIONS -nostdinc)
  foreach(dir IN LISTS cxx_dirs ITEMS /usr/include/${musl_triplet} ${gcc_dirs})
    string(STRIP "${dir}" dir)
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND PLOM_PROGRAM_COMPILE_OPTIONS "SHELL:-isystem ${dir}")
  endforeach()
  # The C++ library's configuration asks which glibc it is on; musl is none.
  list(APPEND PLOM_PROGRAM_COMPILE_OPTIONS "-D__GLIBC_PREREQ(major,minor)=0")
  # Code and read-only data in one segment: two mappings fewer at start-up.
  set(PLOM_PROGRAM_LINK_OPTIONS -specs=${musl_lib}/musl-gcc.specs -Wl,-z,noseparate-code -Wl,--gc-sections)
  set(PLOM_PROGRAM_LINKER_LANGUAGE C)
endif()
