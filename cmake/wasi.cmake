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
# Its C++ library has no exceptions: code that would throw does not link. There GoogleTest (built
# from source) has no threads, and no capture of a stream, which needs dup().
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -DGTEST_HAS_STREAM_REDIRECTION=0")
set(gtest_disable_pthreads ON CACHE BOOL "")

set(CMAKE_CROSSCOMPILING_EMULATOR node ${CMAKE_CURRENT_LIST_DIR}/../web/node-run.js)
