// The platform calls on Windows. The C runtime opens the standard streams in
// text mode, where it would turn every "\n" written into "\r\n" and act on
// carriage returns and Ctrl-Z itself; in binary mode the bytes are the same
// as on every other platform, and the reading of n applies its own rules.
#include "console/platform.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// msvcrt.dll's wide arguments: the command line split by the runtime's rules,
// into storage the runtime keeps until the program ends; 0, or -1 when it has
// no memory for them. `info` holds the mode of its allocations, 0 as for any
// program. Here without wildcards, as the ANSI arguments are.
struct msvcrt_startup_info {
    int new_mode;
};
// NOLINTNEXTLINE(bugprone-reserved-identifier): the runtime's own name
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** envp, int expand_wildcards,
                              msvcrt_startup_info* info);

namespace plom::platform {
namespace {

// The runtime's calls take an unsigned int count.
unsigned int clamp(std::size_t size) noexcept {
    return size < INT_MAX ? static_cast<unsigned int>(size) : INT_MAX;
}

// The longest command line Windows gives a process, in UTF-16 units: the
// length of a UNICODE_STRING, whatever started it.
constexpr std::size_t longest_command_line = 32767;

// Every argument takes at least one unit of the command line, but the first
// of an empty one; and a unit becomes at most 3 bytes of UTF-8 (a pair of
// units 4), with one byte more for the NUL that ends each argument. So the
// arguments of any command line fit, and nothing is allocated for them.
const char* argument_values[longest_command_line + 2]; // and the null pointer after them
char argument_bytes[4 * (longest_command_line + 1)];

} // namespace

argument_list arguments(int argc, const char* const* argv) noexcept {
    int count = 0;
    wchar_t** wide = nullptr;
    wchar_t** environment = nullptr;
    msvcrt_startup_info info{.new_mode = 0};
    if (::__wgetmainargs(&count, &wide, &environment, 0, &info) != 0 || wide == nullptr ||
        count < 0 || static_cast<std::size_t>(count) > longest_command_line + 1) {
        return {.count = argc, .values = argv};
    }
    std::size_t used = 0;
    for (int i = 0; i < count; ++i) {
        const int room = static_cast<int>(sizeof argument_bytes - used);
        const int made = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument_bytes + used, room,
                                               nullptr, nullptr);
        if (made <= 0) {
            return {.count = argc, .values = argv};
        }
        argument_values[i] = argument_bytes + used;
        used += static_cast<std::size_t>(made);
    }
    argument_values[count] = nullptr;
    return {.count = count, .values = argument_values};
}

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

bool input_is_file() noexcept {
    const HANDLE in = reinterpret_cast<HANDLE>(::_get_osfhandle(0));
    return in != INVALID_HANDLE_VALUE && ::GetFileType(in) == FILE_TYPE_DISK;
}

void unread_input(std::size_t count) noexcept {
    // Only a file on disk has an offset; the runtime would seek a pipe or a
    // console too, with no defined result.
    if (input_is_file()) {
        (void)::_lseeki64(0, -static_cast<__int64>(count), SEEK_CUR);
    }
}

int close_output() noexcept {
    return ::_close(1);
}

bool console_of_its_own() noexcept {
    // A console that a command prompt, or any other process, shares counts
    // more than this one process.
    DWORD processes[2];
    if (::GetConsoleProcessList(processes, 2) != 1) {
        return false;
    }
    // GetConsoleMode succeeds on a console handle only, not on a pipe, a file
    // or a device such as NUL.
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
           ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void wait_for_enter(std::string_view line) noexcept {
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    const HANDLE out = ::CreateFileA("CONOUT$", access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE in = ::CreateFileA("CONIN$", access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (out != INVALID_HANDLE_VALUE && in != INVALID_HANDLE_VALUE) {
        DWORD done = 0;
        (void)::WriteConsoleA(out, line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
        (void)::FlushConsoleInputBuffer(in);
        // In the console's line mode a read returns once Enter has been
        // pressed, and a longer line comes in several reads; out of it, each
        // key comes by itself, Enter as a carriage return.
        char typed[256];
        DWORD got = 0;
        while (::ReadConsoleA(in, typed, sizeof typed, &got, nullptr) != 0 && got > 0 &&
               std::memchr(typed, '\r', got) == nullptr &&
               std::memchr(typed, '\n', got) == nullptr) {
        }
    }
    for (const HANDLE h : {out, in}) {
        if (h != INVALID_HANDLE_VALUE) {
            (void)::CloseHandle(h);
        }
    }
}

} // namespace plom::platform
