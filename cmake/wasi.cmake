# WebAssembly for WASI (wasm32-wasi): Debian's clang-14 and lld-14 over wasi-libc, with the
# WebAssembly builds of compiler-rt and libc++ (libclang-rt-14-dev-wasm32, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32), archived by llvm-14's llvm-ar-14 (binutils' ar cannot index WebAssembly
# objects). The programs and tests run under node's WASI, through web/node-run.js, with the node of
# cmake/node.cmake. The programs are NAME.wasm (cmake/Platform/WASI.cmake).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
find_program(CMAKE_AR llvm-ar-14 REQUIRED)
find_program(CMAKE_RANLIB llvm-ranlib-14 REQUIRED)
# Its C++ library has no exceptions (code that would throw does not link), no threads, no
# processes, and no folders for the fuzz corpus's replay (no std::filesystem; node's WASI gives the
# program none). GoogleTest, built here, asks for exceptions and is given none, and needs dup() to
# capture a stream. Faults through a copy of plomit linked with a seam; only the system's calls
# imported; fewer inputs checked under node.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -DGTEST_HAS_STREAM_REDIRECTION=0")
set(PLOM_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
set(gtest_disable_pthreads ON CACHE BOOL "")
set(PLOM_TEST_OPTIONS -g0 -fno-exceptions CACHE STRING "")
set(PLOM_THREAD_LIBRARIES "" CACHE STRING "")
set(PLOM_PROCESS_TESTS host CACHE STRING "")
set(PLOM_FUZZ_REPLAY OFF CACHE BOOL "")
set(PLOM_FAULTS seam CACHE STRING "")
set(PLOM_LIBRARY_CHECK wasm CACHE STRING "")
set(PLOM_EXHAUSTIVE_RANGE "0;16777215" CACHE STRING "")
set(PLOM_SHORT_INPUTS 5 CACHE STRING "")

include(${CMAKE_CURRENT_LIST_DIR}/node.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PLOM_NODE} ${CMAKE_CURRENT_LIST_DIR}/../web/node-run.js)
