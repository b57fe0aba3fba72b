// The platform calls on Windows. The C runtime opens the standard streams in
// text mode, where it would turn every "\n" written into "\r\n" and act on
// carriage returns and Ctrl-Z itself; in binary mode the bytes are the same
// as on every other platform, and the reading of n applies its own rules.
#include "console/platform.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace plom::platform {
namespace {

// The runtime's calls take an unsigned int count.
unsigned int clamp(std::size_t size) noexcept {
    return size < INT_MAX ? static_cast<unsigned int>(size) : INT_MAX;
}

} // namespace

void prepare_streams() noexcept {
    // A stream that is not open stays so; its first use reports the error.
    (void)::_setmode(0, _O_BINARY);
    (void)::_setmode(1, _O_BINARY);
    (void)::_setmode(2, _O_BINARY);
}

long read_input(char* buf, std::size_t size) noexcept {
    return ::_read(0, buf, clamp(size));
}

long write_some(int fd, const char* buf, std::size_t size) noexcept {
    return ::_write(fd, buf, clamp(size));
}

int wait_ready(int) noexcept {
    errno = EAGAIN;
    return -1;
}

void unread_input(std::size_t count) noexcept {
    // Only a file on disk has an offset; the runtime would seek a pipe or a
    // console too, with no defined result.
    const HANDLE in = reinterpret_cast<HANDLE>(::_get_osfhandle(0));
    if (in != INVALID_HANDLE_VALUE && ::GetFileType(in) == FILE_TYPE_DISK) {
        (void)::_lseeki64(0, -static_cast<__int64>(count), SEEK_CUR);
    }
}

int close_output() noexcept {
    return ::_close(1);
}

} // namespace plom::platform
