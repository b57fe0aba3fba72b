// The faults of faults.hpp as a link seam for a static program: linked with
// -Wl,--wrap=poll,--wrap=close, the program's calls of poll() and close()
// reach these, and these the C library's under the linker's names for them.
#include "faults.hpp"

// The names are the linker's, reserved as they are.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" int __real_poll(pollfd* fds, nfds_t count, int timeout);
extern "C" int __real_close(int fd);

extern "C" int __wrap_poll(pollfd* fds, nfds_t count, int timeout) {
    return faults::poll(__real_poll, fds, count, timeout);
}

extern "C" int __wrap_close(int fd) {
    return faults::close(__real_close, fd);
}
// NOLINTEND(bugprone-reserved-identifier)
