# IBM Z (s390x, big-endian) Linux (Debian: g++-s390x-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(PLOM_TRIPLET s390x-linux-gnu)
set(PLOM_DEB_ARCH s390x)
set(PLOM_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
