# WebAssembly for WASI (wasm32-wasi): Debian's clang-14 and lld-14 over wasi-libc, with the
# WebAssembly builds of compiler-rt and libc++ (libclang-rt-14-dev-wasm32, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32). The programs and tests run under node's WASI (nodejs 20), through
# web/node-run.js. The programs are NAME.wasm (cmake/Platform/WASI.cmake).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Its C++ library has no exceptions: code that would throw does not link. There GoogleTest, built
# here, has no threads, and no capture of a stream, which needs dup(); it asks for exceptions, and
# is given none.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -DGTEST_HAS_STREAM_REDIRECTION=0")
set(PLOM_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
set(gtest_disable_pthreads ON CACHE BOOL "")
set(PLOM_GTEST_OPTIONS -fno-exceptions)
# Faults through a copy of plomit linked with a seam; only the system's calls imported; fewer inputs
# checked under node.
set(PLOM_FAULTS seam CACHE STRING "")
set(PLOM_LIBRARY_CHECK wasm CACHE STRING "")
set(PLOM_EXHAUSTIVE_RANGE "0;16777215" CACHE STRING "")
set(PLOM_SHORT_INPUTS 5 CACHE STRING "")

set(CMAKE_CROSSCOMPILING_EMULATOR node ${CMAKE_CURRENT_LIST_DIR}/../web/node-run.js)
