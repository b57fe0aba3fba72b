# x86-64 Linux as Debian builds it: this machine's compiler with Debian's
# hardening flags (cmake/debian-flags.cmake).
set(PLOM_DEB_ARCH amd64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-flags.cmake)
