// Building the battle level map "Levels" with every icon (the scene load and the first frame, in
// which the map places its icons, rewrites the unlocks, draws the path and culls), with the campaign
// at its start and at its last level.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/services.h"
#include "battle/level_map.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace {

void BM_LevelMapBuild(benchmark::State& state) {
    dino::register_modules();
    eng::log::set_echo(false);
    auto dir = std::filesystem::temp_directory_path() / "dino-level-map-bench";
    eng::data_dir::set(dir);
    eng::prefs::close();
    eng::prefs::open(dir / "prefs.sqlite");
    size_t icons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::Engine::reset();
        eng::prefs::set_int("__level", static_cast<int>(state.range(0)));
        state.ResumeTiming();
        eng::scenes::load_now("Levels");
        eng::Engine::step_frames(1);
        state.PauseTiming();
        if (auto* m = eng::find_object_of_type<LevelUI_Main>()) icons = m->levelIcons.size();
        state.ResumeTiming();
    }
    state.counters["icons"] = static_cast<double>(icons);
    eng::Engine::reset();
    eng::prefs::close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelMapBuild)->Arg(0)->Arg(49)->Unit(benchmark::kMillisecond);

}  // namespace
