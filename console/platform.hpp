// The few calls the dialogue makes of the operating system, so that the rest
// of the console code is the same on every platform.
#pragma once

#include <cstddef>

namespace plom::platform {

// Puts the standard streams in the state the dialogue expects: bytes in and
// out exactly as the program reads and writes them, with no translation of
// line ends or of Ctrl-Z by the C runtime.
void prepare_streams() noexcept;

// Reads at most `size` bytes of standard input into `buf`. Returns how many
// were read, 0 at the end of the input, or -1 with errno set; an interrupted
// read is retried.
[[nodiscard]] long read_input(char* buf, std::size_t size) noexcept;

// Writes at most `size` bytes of `buf` to the descriptor `fd` (1 or 2).
// Returns how many were written, or -1 with errno set; an interrupted write
// is retried.
[[nodiscard]] long write_some(int fd, const char* buf, std::size_t size) noexcept;

} // namespace plom::platform
