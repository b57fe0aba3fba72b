# Cross build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64), run and tested under
# Wine (Debian: wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model, for std::thread in the tests.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable carries its own C and C++ runtime support, so that it needs no DLL beyond those
# every Windows has, and no time of its link, so that the same source makes the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# Wine with a prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run;${CMAKE_BINARY_DIR}/wine")

# GoogleTest built for Windows; the console's tests from this machine under Wine; a standard output
# that cannot be closed; the DLLs a program loads checked; fewer inputs checked.
set(PLOM_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
set(PLOM_TEST_OPTIONS -g0 CACHE STRING "")
set(PLOM_THREAD_LIBRARIES Threads::Threads CACHE STRING "")
set(PLOM_PROCESS_TESTS wine CACHE STRING "")
set(PLOM_FAULTS unclosable CACHE STRING "")
set(PLOM_LIBRARY_CHECK pe CACHE STRING "")
set(PLOM_EXHAUSTIVE_RANGE "0;16777215" CACHE STRING "")
set(PLOM_SHORT_INPUTS 5 CACHE STRING "")
