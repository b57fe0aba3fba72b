// The few calls the dialogue makes of the operating system, so that the rest
// of the console code is the same on every platform. Each function makes its
// call once: a call that was interrupted (errno EINTR) or that would block
// (EAGAIN or EWOULDBLOCK) fails with that errno, and the dialogue makes it
// again. POSIX systems report both; Windows' C runtime reports neither.
#pragma once

#include <cstddef>
#include <string_view>

namespace plom::platform {

// The program's arguments, values[0] to values[count - 1].
struct argument_list {
    int count;
    const char* const* values;
};

// The arguments of the command line as bytes, given the `argc` and `argv` of
// main. POSIX: those, as they are. Windows, which hands a program its command
// line in UTF-16: the same arguments in UTF-8, split as the C runtime splits
// them, whatever the ANSI code page, in static storage that the longest
// command line fits; half of a surrogate pair alone comes as U+FFFD. Should
// the runtime fail to give them, `argc` and `argv`, in the ANSI code page.
[[nodiscard]] argument_list arguments(int argc, const char* const* argv) noexcept;

// Puts the standard streams in the state the dialogue expects: bytes in and
// out exactly as the program reads and writes them, with no translation of
// line ends or of Ctrl-Z by the C runtime.
void prepare_streams() noexcept;

// Reads at most `size` bytes of standard input into `buf`. Returns how many
// were read, 0 at the end of the input, or -1 with errno set.
[[nodiscard]] long read_input(char* buf, std::size_t size) noexcept;

// Writes at most `size` bytes of `buf` to the descriptor `fd` (1 or 2).
// Returns how many were written, which may be fewer than `size` or even 0,
// or -1 with errno set.
[[nodiscard]] long write_some(int fd, const char* buf, std::size_t size) noexcept;

// After a call on `fd` would have blocked, waits until standard input (0) has
// data or its end, or until 1 or 2 has room or an error; the next call tells
// which. Returns 0, or -1 with errno set. On Windows, where no call ever
// reports that it would block, it does not wait and fails with EAGAIN.
[[nodiscard]] int wait_ready(int fd) noexcept;

// Whether standard input is a regular file (on Windows a file on disk): one
// that ends, and whose offset the next reader starts from. A pipe, a terminal
// or a device is not, even one that seeks, such as /dev/zero.
[[nodiscard]] bool input_is_file() noexcept;

// Gives back the last `count` bytes read from standard input: when it is a
// seekable file, moves its offset back by `count`, so that whoever reads the
// file next starts at the first byte the program did not use. A pipe or a
// terminal stays as it is; what was read from it is gone.
void unread_input(std::size_t count) noexcept;

// Closes standard output, so that a failure the system reports only then
// (NFS, disk quotas, some FUSE file systems) is seen. Returns 0, or -1 with
// errno set.
[[nodiscard]] int close_output() noexcept;

// Whether the program runs in a console window of its own, made for it alone
// (as for a program started from Windows' Explorer, whose window closes the
// moment it ends), with standard input and output on that console. Asked
// before the run reads or writes anything. POSIX: never.
[[nodiscard]] bool console_of_its_own() noexcept;

// Writes `line` to that console itself, whatever standard output has become,
// and waits until Enter is pressed there, or until the console can no longer
// be read. Input typed ahead before the call does not count.
void wait_for_enter(std::string_view line) noexcept;

} // namespace plom::platform
