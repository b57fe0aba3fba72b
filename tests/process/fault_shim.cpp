// The faults of faults.hpp as a library preloaded into a program
// (LD_PRELOAD): its poll() and close() come before the C library's, which
// they reach as the next definition of the same name.
#undef _FORTIFY_SOURCE // whose inline poll() would stand in the way of this one

#include <dlfcn.h>

#include "faults.hpp"

namespace {

template <typename Function> Function next(const char* name) noexcept {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// The C library's header names the parameters its own way.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    static const auto real = next<int (*)(pollfd*, nfds_t, int)>("poll");
    return faults::poll(real, fds, count, timeout);
}

extern "C" int close(int fd) {
    static const auto real = next<int (*)(int)>("close");
    return faults::close(real, fd);
}
