# clang with LLVM's C++ library, libc++ (Debian: clang-14, libc++-14-dev, libc++abi-14-dev).
# GoogleTest is built from source with the same library. clang by its version's name, so that CMake
# takes the archiver and linker of that version (llvm-14, lld-14), the same on every machine.
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
set(PLOM_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
