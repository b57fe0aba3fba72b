# 32-bit ARM (ARMv7 with hardware floating point) Linux (Debian: g++-arm-linux-gnueabihf, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(PLOM_TRIPLET arm-linux-gnueabihf)
set(PLOM_DEB_ARCH armhf)
set(PLOM_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
