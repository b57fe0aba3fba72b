# WASI as a system CMake knows: programs only, no shared libraries, each program NAME.wasm. Found
# through the CMAKE_MODULE_PATH of cmake/wasi.cmake.
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
# As WIN32 and UNIX name their systems.
set(WASI 1)
