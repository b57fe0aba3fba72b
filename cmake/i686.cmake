# 32-bit x86 Linux (Debian: g++-i686-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PLOM_TRIPLET i686-linux-gnu)
set(PLOM_DEB_ARCH i386)
set(PLOM_QEMU qemu-i386)
# The cross loader reads this machine's /etc/ld.so.cache, which names another
# glibc's 32-bit C library; without the path, fork and threads hang.
set(PLOM_QEMU_OPTIONS -E LD_LIBRARY_PATH=/usr/i686-linux-gnu/lib)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
