// Faults of the C library's calls, for the process tests of the platform file.
// The environment variable PLOM_FAULT of the program under test chooses one:
//   poll   every poll() fails with ENOMEM, as when the kernel is short of
//          memory;
//   close  the close() of standard output closes it and then fails with EIO,
//          as on NFS when the data could not be written back.
// Without PLOM_FAULT each call is the C library's own. Two files put them
// between a program and its C library: fault_shim.cpp, preloaded into a
// program that loads the C library, and fault_seam.cpp, linked into a static
// copy of one with -Wl,--wrap=poll,--wrap=close.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace faults {

inline bool chosen(const char* call) noexcept {
    const char* fault = std::getenv("PLOM_FAULT");
    return fault != nullptr && std::strcmp(fault, call) == 0;
}

template <typename Poll> int poll(Poll real, pollfd* fds, nfds_t count, int timeout) noexcept {
    if (chosen("poll")) {
        errno = ENOMEM;
        return -1;
    }
    return real(fds, count, timeout);
}

template <typename Close> int close(Close real, int fd) noexcept {
    const int closed = real(fd);
    if (closed == 0 && fd == STDOUT_FILENO && chosen("close")) {
        errno = EIO;
        return -1;
    }
    return closed;
}

} // namespace faults
