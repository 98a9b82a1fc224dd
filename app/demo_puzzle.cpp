// `dino demo puzzle`: boots the game, enters the line puzzle with `load Game` (nothing in the game
// loads it), solves its first two levels through assets/demo_puzzle.txt, goes home to "Levels" and
// prints the times, the stars and the stored puzzle keys.
#include <cstdio>
#include <sstream>

#include "app/runner.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace dino {

int puzzle_demo(const RunOptions& opts) {
    RunOptions o = opts;
    o.quiet = true;
    std::filesystem::path script =
        (o.assets.empty() ? std::filesystem::path(DINO_SOURCE_ASSETS) : o.assets) / "demo_puzzle.txt";
    auto cmds = read_demo_script(script);
    if (!cmds) return kBadInput;
    boot(o);
    o.shots_dir = eng::data_dir::get();
    std::printf("dino demo puzzle: data folder %s\n", eng::data_dir::get().string().c_str());
    eng::scenes::on_loaded([](eng::Scene& s, eng::LoadSceneMode) {
        std::printf("t=%6.2fs  scene \"%s\"\n", eng::Time::time(), s.name.c_str());
        std::fflush(stdout);
    });
    eng::scenes::load_now(eng::scenes::name_at(0));
    int rc = run_commands(*cmds, o);
    eng::Engine::quit();
    eng::prefs::save();

    int solved = 0, warnings = 0;
    std::printf("\nafter %.1f s of game time:\n", eng::Time::time());
    for (auto& l : eng::log::lines()) {
        if (l.text.rfind("puzzle: level ", 0) == 0) {
            std::printf("  %s\n", l.text.c_str() + 8);
            ++solved;
        }
        warnings += l.level != eng::LogLevel::Info;
    }
    std::printf("  %d levels solved; now in scene \"%s\"\n", solved, eng::scenes::active().name.c_str());
    std::printf("  log: %d warnings or errors, %d asset errors\n", warnings, eng::scenes::asset_errors());
    std::printf("  stored puzzle keys (group 1; the battle keeps group 0):\n");
    std::istringstream dump(eng::prefs::dump());
    for (std::string line; std::getline(dump, line);)
        if (line.find("GroupID1") != std::string::npos || line.rfind("AudionSetting", 0) == 0)
            std::printf("    %s\n", line.c_str());
    if (rc == kOk && (eng::scenes::asset_errors() > 0 || solved < 2)) rc = kExpectFailed;
    std::printf("%s\n", rc == kOk ? "demo finished: every check held" : "demo FAILED (see above)");
    eng::Engine::reset();
    return rc;
}

}  // namespace dino
