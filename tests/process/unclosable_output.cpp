// The close of standard output on Windows, where the process tests do not run:
// each program, given "10" and a line feed, writes to a standard output whose
// handle cannot be closed (HANDLE_FLAG_PROTECT_FROM_CLOSE), and must report
// the failed close as a write error with status 1, as it does when a file
// system reports a failure only at the close.
//
//   unclosable_output PROGRAM...
//
// Exits 0 when every program does, 1 when one does not, 2 when a program
// cannot be run.
#include <cstdio>
#include <cstdlib>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

struct pipe_ends {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

// A pipe whose end `child` (the read or the write end) the child inherits.
pipe_ends make_pipe(bool child_reads) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    pipe_ends p;
    if (::CreatePipe(&p.read, &p.write, &inherited, 0) == 0) {
        std::fprintf(stderr, "CreatePipe failed: %lu\n", ::GetLastError());
        std::exit(2);
    }
    ::SetHandleInformation(child_reads ? p.write : p.read, HANDLE_FLAG_INHERIT, 0);
    return p;
}

std::string read_all(HANDLE h) {
    std::string bytes;
    char buf[4096];
    DWORD got = 0;
    while (::ReadFile(h, buf, sizeof buf, &got, nullptr) != 0 && got > 0) {
        bytes.append(buf, got);
    }
    return bytes;
}

// The program's name: its file's, without the folder and ".exe".
std::string name_of(std::string path) {
    path = path.substr(path.find_last_of("/\\") + 1);
    return path.substr(0, path.rfind(".exe"));
}

bool check(const std::string& program) {
    const pipe_ends in = make_pipe(true);
    const pipe_ends out = make_pipe(false);
    const pipe_ends err = make_pipe(false);
    ::SetHandleInformation(out.write, HANDLE_FLAG_PROTECT_FROM_CLOSE,
                           HANDLE_FLAG_PROTECT_FROM_CLOSE);
    DWORD put = 0;
    ::WriteFile(in.write, "10\n", 3, &put, nullptr);
    ::CloseHandle(in.write);

    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in.read;
    start.hStdOutput = out.write;
    start.hStdError = err.write;
    PROCESS_INFORMATION child{};
    std::string command = "\"" + program + "\"";
    if (::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &start, &child) == 0) {
        std::fprintf(stderr, "%s cannot be run: %lu\n", program.c_str(), ::GetLastError());
        std::exit(2);
    }
    // This end of the pipe closes; the child's copy is protected on its own.
    ::SetHandleInformation(out.write, HANDLE_FLAG_PROTECT_FROM_CLOSE, 0);
    ::CloseHandle(out.write);
    ::CloseHandle(err.write);
    ::CloseHandle(in.read);
    const std::string written = read_all(out.read);
    const std::string message = read_all(err.read);
    DWORD status = 0;
    if (::WaitForSingleObject(child.hProcess, 20000) != WAIT_OBJECT_0 ||
        ::GetExitCodeProcess(child.hProcess, &status) == 0) {
        std::fprintf(stderr, "%s did not end\n", program.c_str());
        std::exit(2);
    }
    const std::string expected = name_of(program) + ": write error: ";
    const bool ok = status == 1 && written.starts_with("n=ultima cifra= 8") &&
                    message.starts_with(expected) && message.ends_with("\n");
    std::printf("%s %s: status %lu, standard output \"%s\", standard error \"%s\"\n",
                ok ? "ok" : "FAIL", program.c_str(), status, written.c_str(), message.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    bool all = argc > 1;
    for (int a = 1; a < argc; ++a) {
        all = check(argv[a]) && all;
    }
    return all ? 0 : 1;
}
