# 64-bit RISC-V Linux (Debian: g++-riscv64-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(PLOM_TRIPLET riscv64-linux-gnu)
set(PLOM_DEB_ARCH riscv64)
set(PLOM_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
