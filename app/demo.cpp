// The main job: boots the game and plays it through the built-in script assets/demo.txt, printing
// the scenes it passes through and a summary of what the game stored.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/runner.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/localization.h"

namespace dino {

int demo(const RunOptions& opts) {
    RunOptions o = opts;
    o.quiet = true;
    std::filesystem::path script = (o.assets.empty() ? std::filesystem::path(DINO_SOURCE_ASSETS) : o.assets) / "demo.txt";
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    std::string err;
    auto cmds = parse_script(text.str(), err);
    if (!in || !cmds) {
        std::fprintf(stderr, "demo script %s: %s\n", script.string().c_str(), in ? err.c_str() : "cannot read it");
        return kBadInput;
    }
    boot(o);
    o.shots_dir = eng::data_dir::get();
    std::printf("dino demo: data folder %s\n", eng::data_dir::get().string().c_str());
    if (eng::scenes::count_in_build() == 0) {
        std::fprintf(stderr, "the build list has no scenes\n");
        return kBadInput;
    }
    std::vector<std::string> passed;
    eng::scenes::on_loaded([&](eng::Scene& s, eng::LoadSceneMode) {
        passed.push_back(s.name);
        std::printf("t=%6.2fs  scene \"%s\" (%zu root objects)\n", eng::Time::time(), s.name.c_str(),
                    s.root_objects().size());
        std::fflush(stdout);
    });
    eng::scenes::load_now(eng::scenes::name_at(0));
    int rc = run_commands(*cmds, o);
    eng::Engine::quit();
    eng::prefs::save();
    int warnings = 0;
    for (auto& l : eng::log::lines()) warnings += l.level != eng::LogLevel::Info;
    std::printf("\nafter %.1f s of game time, %llu frames:\n", eng::Time::time(),
                static_cast<unsigned long long>(eng::Time::frame_count()));
    std::printf("  scenes passed through:");
    for (auto& s : passed) std::printf(" \"%s\"", s.c_str());
    if (shell::LocalizationManager::HasInstance())
        std::printf("\n  texts loaded in \"%s\" (%zu texts)",
                    shell::LocalizationManager::Instance().current_language().c_str(),
                    shell::LocalizationManager::Instance().database().size());
    std::printf("\n  log: %d warnings or errors, %d asset errors\n", warnings, eng::scenes::asset_errors());
    std::printf("  stored preferences:\n");
    std::istringstream dump(eng::prefs::dump());
    for (std::string line; std::getline(dump, line);) std::printf("    %s\n", line.c_str());
    if (rc == kOk && eng::scenes::asset_errors() > 0) rc = kExpectFailed;
    std::printf("%s\n", rc == kOk ? "demo finished: every check held" : "demo FAILED (see above)");
    eng::Engine::reset();
    return rc;
}

}  // namespace dino
