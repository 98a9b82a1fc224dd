// The helpers every harness shares (see harness.h).
#include "harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/engine.h"

namespace fuzz {

void quiet() { eng::log::set_echo(false); }

const std::filesystem::path& scratch() {
    // A static local, so the folder is emptied and created on the first call only, and later calls
    // return the same path.
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("dino-fuzz-" + std::to_string(getpid()));
        std::error_code ec;
        std::filesystem::remove_all(d, ec);
        std::filesystem::create_directories(d, ec);
        // atexit takes a plain function pointer, so this lambda cannot capture d and builds the
        // path again. The two expressions must stay the same, or the folder is left behind.
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("dino-fuzz-" + std::to_string(getpid())),
                                        e);
        });
        return d;
    }();
    return dir;
}

void fail(std::string_view what) {
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "fuzz oracle failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
