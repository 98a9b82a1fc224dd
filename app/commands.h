// The runner's commands as a table of rows: the words that start a command, the kinds of its
// arguments, and the handler that runs it. A script line is matched to its row and every argument
// is converted and checked once, when the script is parsed; handlers read the converted values and
// never convert again. Checks ("expect FORM ...", "until FORM ... within S") have a table of their own.
//
// Rows come in groups, one small file per group (app/commands_*.cpp), each a function that returns
// its rows; the list of groups is in app/commands.cpp.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner.h"
#include "app/services.h"

namespace eng {
class GameObject;
}

namespace dino {

// `op` is an index into "== != < <= > >=".
template <class T>
bool compare(const T& a, int op, const T& b) {
    switch (op) {
        case 0: return a == b;
        case 1: return a != b;
        case 2: return a < b;
        case 3: return a <= b;
        case 4: return a > b;
        default: return a >= b;
    }
}

// The longest a script may let the game run in one command: wait, hold and until ... within.
inline constexpr double kMaxSeconds = 36000;
// The most frames one "frames N" runs.
inline constexpr int kMaxFrames = 36000;

enum class ArgKind {
    Word,       // any token, as written (a name, a path, a text)
    Choice,     // one of the words in `choices` ("down|move|up"); Arg::choice is its index
    Seconds,    // a number from 0 to kMaxSeconds; Arg::number
    Frames,     // a whole number from 0 to kMaxFrames; Arg::integer
    Count,      // a whole number from 0 to 2147483647; Arg::integer
    Real,       // a finite number that a float holds (no overflow, no underflow, no subnormal); Arg::real
    Value,      // a stored-value literal: an int (no '.'), a float, or else a text; quoted: always a text
    Op,         // a comparison: == != < <= > >=
};

struct ArgSpec {
    ArgKind kind = ArgKind::Word;
    std::string_view name;     // for the usage line: "PATH", "SECONDS"
    std::string_view choices;  // Choice: the allowed words, separated by '|'
};
inline ArgSpec word(std::string_view name) { return {ArgKind::Word, name, {}}; }
inline ArgSpec choice(std::string_view words) { return {ArgKind::Choice, words, words}; }
inline ArgSpec seconds() { return {ArgKind::Seconds, "SECONDS", {}}; }
inline ArgSpec frames() { return {ArgKind::Frames, "N", {}}; }
inline ArgSpec count() { return {ArgKind::Count, "N", {}}; }
inline ArgSpec real(std::string_view name) { return {ArgKind::Real, name, {}}; }
inline ArgSpec value() { return {ArgKind::Value, "VALUE", {}}; }
inline ArgSpec op() { return {ArgKind::Op, "OP", {}}; }

// What a running script needs: the options, the frame length, the services.
struct Runner {
    const RunOptions& options;
    Services& services;
    float dt;
    int frames_for(double seconds) const;  // rounded
    void step() const;                     // one frame
    void step_frames(int n) const;
};

// A handler returns kOk to go on, or the exit code to stop with (use fail() and not_available()).
using CommandFn = std::function<int(const Command&, const Runner&)>;
struct CommandRow {
    std::string_view words;  // the leading words, space separated: "wait", "expect", "room join"
    std::vector<ArgSpec> args;
    CommandFn run;
    enum class Tail { None, Check, CheckWithin } tail = Tail::None;  // expect: a check; until: a check and "within S"
};

// A check fills what it expected and what it saw, for the failure message.
using CheckFn = std::function<bool(const std::vector<Arg>&, std::string& expected, std::string& seen)>;
struct CheckRow {
    std::string_view words;  // "scene", "log", "room players"
    std::vector<ArgSpec> args;
    CheckFn holds;
};

struct CommandGroup {
    std::vector<CommandRow> commands;
    std::vector<CheckRow> checks;
};

// Every row of every group, built once.
const std::vector<CommandRow>& command_rows();
const std::vector<CheckRow>& check_rows();

// Matches a tokenised line to its row and converts its arguments; false with a message.
bool bind_command(Command& c, std::string& error);

// Handler helpers: print the failure and give the exit code.
ExitCode fail(const Command& c, const std::string& expected, const std::string& seen);
ExitCode not_available(const Command& c);
// "/Canvas/Panel/Play": names from a scene root; the active scene first, then the others, then the
// persistent scene.
eng::GameObject* find_path(const std::string& path);

// The groups (one file each).
CommandGroup run_commands_group();    // app/commands_run.cpp: time, scenes, prefs, app, dump, expect, until
CommandGroup input_commands_group();  // app/commands_input.cpp: keys, axes, buttons, pointer
CommandGroup ui_commands_group();     // app/commands_ui.cpp: click, gui, type, slide, texts
CommandGroup audio_commands_group();  // app/commands_audio.cpp: what is playing
CommandGroup room_commands_group();   // app/commands_room.cpp: the room service, say
CommandGroup ads_commands_group();    // app/commands_ads.cpp: the ad network, the clock, data files

}  // namespace dino
