// The platform calls on POSIX systems: the descriptors are used as they are.

// File sizes, offsets and inode numbers in 64 bits, and times too, on every
// build, whatever flags it is given. Where the C library's are 32-bit by
// default (glibc on 32-bit processors), fstat fails with EOVERFLOW on a file
// of 2 GiB or more, on one with a large inode number and on one dated past
// 2038, and the file would be taken for a pipe: the times of its status are
// the only ones the programs see. C libraries without the choice (musl,
// WASI's) have both in 64 bits and ignore these.
// NOLINTBEGIN(bugprone-reserved-identifier): the C library's own switches
#define _FILE_OFFSET_BITS 64
#define _TIME_BITS 64
// NOLINTEND(bugprone-reserved-identifier)

#include "console/platform.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static_assert(sizeof(off_t) >= 8, "file offsets narrower than 64 bits");

namespace plom::platform {

argument_list arguments(int argc, const char* const* argv) noexcept {
    return {.count = argc, .values = argv};
}

void prepare_streams() noexcept {}

long read_input(char* buf, std::size_t size) noexcept {
    return static_cast<long>(::read(STDIN_FILENO, buf, size));
}

long write_some(int fd, const char* buf, std::size_t size) noexcept {
    return static_cast<long>(::write(fd, buf, size));
}

int wait_ready(int fd) noexcept {
    const short wanted = fd == STDIN_FILENO ? POLLIN : POLLOUT;
    pollfd p{.fd = fd, .events = wanted, .revents = 0};
    return ::poll(&p, 1, -1) < 0 ? -1 : 0;
}

bool input_is_file() noexcept {
    struct stat s {};
    return ::fstat(STDIN_FILENO, &s) == 0 && S_ISREG(s.st_mode);
}

void unread_input(std::size_t count) noexcept {
    // On a pipe or a terminal lseek fails (ESPIPE) and changes nothing.
    (void)::lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR);
}

int close_output() noexcept {
    return ::close(STDOUT_FILENO);
}

// A terminal window outlives the programs run in it.
bool console_of_its_own() noexcept {
    return false;
}

void wait_for_enter(std::string_view) noexcept {}

} // namespace plom::platform
