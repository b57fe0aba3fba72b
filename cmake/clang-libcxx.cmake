# clang with LLVM's C++ library, libc++ (Debian: clang, libc++-14-dev, libc++abi-14-dev). GoogleTest
# is built from source with the same library.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
set(PLOM_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
