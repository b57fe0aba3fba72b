// The platform calls on POSIX systems: the descriptors are used as they are.
#include "console/platform.hpp"

#include <cerrno>
#include <unistd.h>

namespace plom::platform {

void prepare_streams() noexcept {}

long read_input(char* buf, std::size_t size) noexcept {
    ssize_t got = 0;
    do {
        got = ::read(STDIN_FILENO, buf, size);
    } while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

long write_some(int fd, const char* buf, std::size_t size) noexcept {
    ssize_t put = 0;
    do {
        put = ::write(fd, buf, size);
    } while (put < 0 && errno == EINTR);
    return static_cast<long>(put);
}

} // namespace plom::platform
