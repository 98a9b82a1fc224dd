// The headless runner: starts the build list's first scene and plays a script of input and checks.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dino {

struct RunOptions {
    std::filesystem::path script;     // empty: run without script
    std::filesystem::path data_dir;   // empty: the default per-user folder
    std::filesystem::path assets;     // empty: the source tree's assets
    unsigned seed = 0;
    int fps = 60;
    double max_seconds = -1;  // a cap for runs without a script; < 0 means 10 s
    bool dev = false;
    bool quiet = false;
    std::filesystem::path shots_dir;  // where bare screenshot names go; empty: the data folder
};

// One script line, split into tokens (quotes removed).
struct Command {
    int line = 0;
    std::string text;  // the line as written, for messages
    std::vector<std::string> args;
};

// Splits a script into commands and checks each command's shape. On a malformed line, returns
// nullopt and sets error to "line N: ...".
std::optional<std::vector<Command>> parse_script(const std::string& text, std::string& error);

enum ExitCode { kOk = 0, kExpectFailed = 1, kBadInput = 2 };

// Registers every engine module and game type, resets the world and opens the preference store.
void boot(const RunOptions& o);
// Runs commands against the live game; prints what a failed check expected and saw.
int run_commands(const std::vector<Command>& cmds, const RunOptions& o);
// Whole run as the command line asks for it.
int run(const RunOptions& o);
int demo(const RunOptions& o);

}  // namespace dino
