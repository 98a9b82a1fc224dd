/*
 * Runs the game headless, from options to exit code. run() parses the script first, boots the
 * engine, selects the room server, loads the first scene, then plays the commands or steps frames
 * for a set time. Afterwards it quits the engine, saves preferences and resets the world. Failures
 * before the play phase return kBadInput at once.
 */
#include "app/runner.h"

#include "app/room_setup.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/services.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace dino {

using namespace eng;

// Order matters: the asset root and data folder are set before the reset, and the preference store
// opens in the data folder chosen here.
void boot(const RunOptions& o) {
    register_modules();
    log::set_echo(!o.quiet);
    if (!o.assets.empty()) Resources::set_root(o.assets);
    if (!o.data_dir.empty()) data_dir::set(o.data_dir);
    Engine::reset();
    Engine::set_development_build(o.dev);
    Random::init_state(o.seed);
    prefs::open(data_dir::get() / "prefs.sqlite");
}

// Stops at the first command that does not return kOk and returns its code. A requested quit ends
// the script early and still counts as kOk.
int run_commands(const std::vector<Command>& cmds, const RunOptions& o) {
    const Runner runner{o, services(), 1.0f / static_cast<float>(o.fps)};
    for (const Command& c : cmds) {
        if (Engine::quit_requested()) break;
        // A command that did not come through parse_script has no row: bind it here.
        Command bound;
        const Command* cmd = &c;
        if (!c.row) {
            bound = c;
            std::string err;
            if (!bind_command(bound, err)) {
                std::fprintf(stderr, "line %d: %s: %s\n", c.line, err.c_str(), c.text.c_str());
                return kBadInput;
            }
            cmd = &bound;
        }
        int rc = cmd->row->run(*cmd, runner);
        if (rc != kOk) return rc;
    }
    return kOk;
}

int run(const RunOptions& o) {
    std::vector<Command> cmds;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::fprintf(stderr, "cannot read script %s\n", o.script.string().c_str());
            return kBadInput;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err;
        auto parsed = parse_script(ss.str(), err);
        if (!parsed) {
            std::fprintf(stderr, "%s: %s\n", o.script.string().c_str(), err.c_str());
            return kBadInput;
        }
        cmds = std::move(*parsed);
    }
    boot(o);
    if (std::string err; !setup_room(o.room, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return kBadInput;
    }
    if (scenes::count_in_build() == 0) {
        std::fprintf(stderr, "the build list has no scenes\n");
        return kBadInput;
    }
    scenes::load_now(scenes::name_at(0));
    int rc = kOk;
    if (o.script.empty()) {
        double s = o.max_seconds < 0 ? 10.0 : o.max_seconds;
        // The default 10 s at 60 fps gives 600 steps; rounding keeps a product such as 599.9999
        // from losing a frame.
        for (int i = 0; i < static_cast<int>(std::llround(s * o.fps)) && !Engine::quit_requested(); ++i)
            Engine::step(1.0f / static_cast<float>(o.fps));
    } else {
        rc = run_commands(cmds, o);
    }
    Engine::quit();
    prefs::save();
    // Asset errors turn a passing run into a failure but do not replace an earlier error code.
    if (rc == kOk && scenes::asset_errors() > 0) {
        std::fprintf(stderr, "%d asset error(s) during the run; see the log above\n", scenes::asset_errors());
        rc = kExpectFailed;
    }
    Engine::reset();  // the game's objects go before the process does
    return rc;
}

}  // namespace dino
