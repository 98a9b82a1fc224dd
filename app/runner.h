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
    std::string room;  // "local", HOST:PORT, or empty for assets/settings.json's choice
    std::filesystem::path shots_dir;  // where bare screenshot names go; empty: the data folder
    std::vector<std::string> settings;  // "KEY=VALUE": settings.json entries overridden for this run
};

// One argument after its conversion.
struct Arg {
    std::string text;  // as written, quotes removed
    bool quoted = false;
    int choice = -1;        // Choice, Op (index in "== != < <= > >=")
    double number = 0;      // Seconds; Value when it is a number
    float real = 0;         // Real; Value when it is a float
    long long integer = 0;  // Frames, Count; Value when it is an int
    enum class Type { Text, Int, Float } type = Type::Text;  // Value: what the literal is
};

struct CommandRow;
struct CheckRow;

// One script line: its tokens, the row it matched and its converted arguments.
struct Command {
    int line = 0;
    std::string text;               // the line as written, for messages
    std::vector<std::string> args;  // tokens, quotes removed
    std::vector<bool> quoted;       // parallel to args: the token was written in quotes
    const CommandRow* row = nullptr;
    std::vector<Arg> values;        // the row's arguments, converted
    const CheckRow* check = nullptr;  // expect and until: the check
    std::vector<Arg> check_values;    // the check's arguments, converted
    double within = 0;                // until: seconds
};

// Splits a script into commands, matches each to its row of the command table (app/commands.h) and
// converts its arguments. On a malformed line, returns nullopt and sets error to "line N: ...".
std::optional<std::vector<Command>> parse_script(const std::string& text, std::string& error);
// Reads and parses a demo script; says on stderr why when it cannot.
std::optional<std::vector<Command>> read_demo_script(const std::filesystem::path& file);

enum ExitCode { kOk = 0, kExpectFailed = 1, kBadInput = 2 };

// Registers every engine module and game type, resets the world and opens the preference store.
void boot(const RunOptions& o);
// Runs commands against the live game; prints what a failed check expected and saw.
int run_commands(const std::vector<Command>& cmds, const RunOptions& o);
// Whole run as the command line asks for it.
int run(const RunOptions& o);
// The --setting overrides; false (and a message) for a malformed or unknown one.
bool apply_settings(const RunOptions& o);
// The main job: "freeroam" (the default) or "battle".
int demo(const RunOptions& o, const std::string& job = "");
// A room server and two scripted players as processes on loopback, with one timeline.
int demo_online(const RunOptions& o);

}  // namespace dino
