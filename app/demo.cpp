// The main job: boots the game and plays it through a built-in script, printing what happened.
#include <cstdio>

#include "app/runner.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace dino {

int demo(const RunOptions& opts) {
    RunOptions o = opts;
    o.quiet = true;
    boot(o);
    std::printf("dino demo: data folder %s\n", eng::data_dir::get().string().c_str());
    if (eng::scenes::count_in_build() == 0) {
        std::fprintf(stderr, "the build list has no scenes\n");
        return kBadInput;
    }
    std::printf("build list: %d scenes, first \"%s\"\n", eng::scenes::count_in_build(),
                eng::scenes::name_at(0).c_str());
    eng::scenes::load_now(eng::scenes::name_at(0));
    std::string last;
    // Follow the scene flow for a while, reporting every switch.
    for (int frame = 0; frame < 60 * 20 && !eng::Engine::quit_requested(); ++frame) {
        if (eng::scenes::active().name != last) {
            last = eng::scenes::active().name;
            std::printf("t=%5.2fs  scene \"%s\": %zu root objects\n", eng::Time::time(), last.c_str(),
                        eng::scenes::active().root_objects().size());
        }
        eng::Engine::step(1.0f / 60.0f);
    }
    eng::Engine::quit();
    eng::prefs::save();
    std::printf("after %.1f s of play: %d warnings/errors logged, %d asset errors\n", eng::Time::time(),
                [] {
                    int n = 0;
                    for (auto& l : eng::log::lines()) n += l.level != eng::LogLevel::Info;
                    return n;
                }(),
                eng::scenes::asset_errors());
    std::printf("stored preferences:\n%s", eng::prefs::dump().c_str());
    return eng::scenes::asset_errors() > 0 ? kExpectFailed : kOk;
}

}  // namespace dino
