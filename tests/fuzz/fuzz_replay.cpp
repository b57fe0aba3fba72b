// Runs the fuzz target's checks over the files of a corpus, so that the seed
// corpus and every input a fuzzer once found stay tested in every build.
//
// A failed check aborts, and a sanitizer ends the process on what it finds;
// either way the input is shown first, with its file, escaped as in the table
// of cases (tests/cases/cases.txt), so that it can be read and made a case.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/cases/escaped.hpp"

#ifdef PLOM_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The line that shows the input being replayed.
std::string shown;

// Reached from abort() or a sanitizer's report, in the replaying thread.
void show_input() {
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fflush(stderr);
}

extern "C" void show_input_on_abort(int /*signal*/) {
    show_input();
}

} // namespace

int main(int argc, char** argv) {
    (void)std::signal(SIGABRT, show_input_on_abort);
#ifdef PLOM_SANITIZED
    __sanitizer_set_death_callback(show_input);
#endif
    std::size_t replayed = 0;
    for (int a = 1; a < argc; ++a) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[a])) {
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(file), {});
            shown = "fuzz_replay: " + entry.path().string() + " fails, input \"" +
                    test::escaped(bytes) + "\"\n";
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
