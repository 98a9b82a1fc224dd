// Running the real `dino` binary from tests, as a player's script would.
#pragma once
#include <filesystem>
#include <string>

namespace dino_test {

struct RunResult {
    int code = -1;    // the exit code; -1 when the program did not exit normally
    std::string out;  // standard output and standard error together
};

// Runs a shell command line and captures what it printed.
RunResult run_command(const std::string& command);

// Runs `dino` on a script in a fresh data folder, removed afterwards. `args` go on its command line,
// `env` ("NAME=value ...") in front of it.
RunResult run_script(const std::string& script, const std::string& args = "", const std::string& env = "");

// The text of a file in the test program's own folder (a script beside its test); empty when missing.
std::string test_file(const std::string& name);

// The integer a `dump prefs` listing shows for KEY ("KEY = 12" on a line of its own), or -1.
int dumped_int(const std::string& out, const std::string& key);

// A fresh folder under the temporary directory, named after the test program and a counter.
std::filesystem::path fresh_dir(const std::string& label);

}  // namespace dino_test
