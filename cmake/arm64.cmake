# 64-bit ARM Linux (Debian: g++-aarch64-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PLOM_TRIPLET aarch64-linux-gnu)
set(PLOM_DEB_ARCH arm64)
set(PLOM_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
