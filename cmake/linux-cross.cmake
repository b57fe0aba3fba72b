# Linux on another processor, as Debian builds it: Debian's cross compilers
# (g++-PLOM_TRIPLET) with Debian's hardening flags for PLOM_DEB_ARCH, the
# programs and tests run by qemu-user (Debian: qemu-user) over the cross C
# library in /usr/PLOM_TRIPLET. Included by a toolchain file that sets
# CMAKE_SYSTEM_PROCESSOR, PLOM_TRIPLET, PLOM_DEB_ARCH and PLOM_QEMU, and may
# add options for qemu in PLOM_QEMU_OPTIONS.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${PLOM_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PLOM_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${PLOM_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${PLOM_QEMU} -L /usr/${PLOM_TRIPLET} ${PLOM_QEMU_OPTIONS})

include(${CMAKE_CURRENT_LIST_DIR}/debian-flags.cmake)
