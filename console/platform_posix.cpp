// The platform calls on POSIX systems: the descriptors are used as they are.
#include "console/platform.hpp"

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace plom::platform {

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
