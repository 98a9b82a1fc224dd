// One frame of a battle in "Forest": n units a side chasing and hitting each other (with the spread
// rule on or off), and a frame in which only the bodies of one side are left.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/services.h"
#include "battle/army.h"
#include "battle/placement.h"
#include "battle/unit.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Forest with its own army cleared and n raptors a side, awake; lives high enough that nobody dies.
void start_battle(int n, bool spread, bool bodies) {
    dino::register_modules();
    eng::log::set_echo(false);
    auto dir = std::filesystem::temp_directory_path() / "dino-battle-bench";
    eng::data_dir::set(dir);
    eng::prefs::close();
    eng::prefs::open(dir / "prefs.sqlite");
    eng::Engine::reset();
    eng::scenes::load_now("Forest");
    eng::Engine::run_for(1.0, kFrame);  // the army has spawned
    for (auto* e : eng::find_all_with_tag("Enemy")) eng::destroy_immediate(e);
    CharacterPlacement* cp = CharacterPlacement::Instance();
    Unit::ResetAuras();
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < n; ++i) {
            float x = side == 0 ? 6.0f + static_cast<float>(i % 8) * 2.5f : -6.0f - static_cast<float>(i % 8) * 2.5f;
            float z = -12.0f + static_cast<float>(i / 8) * 3.0f;
            eng::GameObject* g = eng::instantiate("Battle/Units/Raptor", eng::Vec3(x, 0, z), eng::Quat::identity());
            g->set_tag(side == 0 ? "Knight" : "Enemy");
            Unit* u = g->get_component<Unit>();
            u->attackTag = side == 0 ? "Enemy" : "Knight";
            u->lives = 1e7f;
            u->SetShopItemId(side == 0 ? "raptor" : "");
            cp->disableUnit(g);
            u->spread = spread && side == 0;
            cp->enableUnit(g);
            if (bodies && side == 1) u->lives = 0;
        }
    cp->battleStarted = false;  // the frame runs the units; no result is taken
    eng::Engine::run_for(bodies ? 0.1 : 2.0, kFrame);
}

void end_battle() {
    eng::Engine::reset();
    eng::prefs::close();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "dino-battle-bench");
}

void BM_BattleFrame(benchmark::State& state) {
    start_battle(static_cast<int>(state.range(0)), state.range(1) != 0, false);
    for (auto _ : state) eng::Engine::step(kFrame);
    end_battle();
}
BENCHMARK(BM_BattleFrame)->Args({25, 0})->Args({25, 1})->Args({60, 0})->Args({60, 1})->Unit(benchmark::kMicrosecond);

// The enemies are bodies (removed 3 s after death): the player's 60 spread units find no target.
void BM_BattleFrameOnlyBodiesLeft(benchmark::State& state) {
    start_battle(60, true, true);
    for (auto _ : state) eng::Engine::step(kFrame);
    end_battle();
}
BENCHMARK(BM_BattleFrameOnlyBodiesLeft)->Iterations(150)->Unit(benchmark::kMicrosecond);

}  // namespace
