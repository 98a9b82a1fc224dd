// One full frame of a free-roam session, on the test map and on the busiest generated map: the creature
// running under the stick and attacking whenever its stamina allows, with the camera rig, HUD, world
// and physics in the frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/services.h"
#include "freeroam/player/kozaskript.h"
#include "freeroam/register.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/game_controller.h"
#include "shell/register.h"
#include "shell/scene_prefabs.h"
#include "tests/support/alloc_count.h"

namespace {

// Boots the engine with a game controller (as the shell's boot scene leaves it), loads a map with the
// creature the menu stored, and runs past the countdown with the stick held.
RUzi::Skripty::GameController* start_session(const char* map, const char* creature, float turn) {
    dino::register_modules();
    shell::register_types();
    freeroam::register_types();
    eng::log::set_echo(false);
    auto dir = std::filesystem::temp_directory_path() / "dino-freeroam-bench";
    eng::data_dir::set(dir);
    eng::prefs::close();
    eng::prefs::open(dir / "prefs.sqlite");
    eng::Engine::reset();
    eng::GameObject& g = eng::create_object("GameController");
    g.add_component<ScenePrefabs>();
    auto* gc = g.add_component<RUzi::Skripty::GameController>();
    eng::Engine::step(1.0f / 60);
    eng::prefs::set_int("single", 1);
    eng::prefs::set_int("sound", 1);
    eng::prefs::set_string("dinoName", creature);
    eng::scenes::load_now(map);
    eng::Engine::run_for(3.2);  // past the countdown
    eng::input::set_axis("QvxJoystickVertical", 1);
    eng::input::set_axis("QvxJoystickHorizontal", turn);  // circles through the map
    return gc;
}

void end_session() {
    eng::Engine::reset();
    eng::prefs::close();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "dino-freeroam-bench");
}

// Frames of a running session: an attack every half second, the clock kept from running out. The
// first 20 s of play are warm-up, neither timed nor counted: kept buffers and stores reach their size
// (the explosion copies kept, the sound log's room, routine frames).
void run_frames(benchmark::State& state, RUzi::Skripty::GameController* gc) {
    int frame = 0;
    auto step = [&] {
        if (++frame % 30 == 0) eng::input::press_key("Space");
        eng::Engine::step(1.0f / 60);
        kozaskript* k = dynamic_cast<kozaskript*>(gc->PlayerKozaskript());
        if (k && k->timer < 5) k->timer = 200;  // keep the session running
    };
    for (int f = 0; f < 20 * 60; ++f) step();
    long long before = alloc_count::allocations.load();
    for (auto _ : state) step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(alloc_count::allocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}

void BM_FreeRoamSessionFrame(benchmark::State& state) {
    auto* gc = start_session("TestHra", "Dime", 0.4f);
    run_frames(state, gc);
    end_session();
}
BENCHMARK(BM_FreeRoamSessionFrame)->Unit(benchmark::kMicrosecond);

// The busiest of the nineteen maps (most buildings, cars and people) with the creature charging
// through its streets, knocking things over and attacking: what a whole session costs per frame.
void BM_BusiestMapSessionFrame(benchmark::State& state) {
    auto* gc = start_session("Hra 19", "ankylosaurus", 0.15f);
    run_frames(state, gc);
    end_session();
}
BENCHMARK(BM_BusiestMapSessionFrame)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

// The same frames with every overlapping pair tested every step (what the physics did before it left
// unchanged pairs as they were), side by side with the one above.
void BM_BusiestMapSessionFrameEveryPairTested(benchmark::State& state) {
    eng::physics::set_skip_unchanged_pairs(false);
    auto* gc = start_session("Hra 19", "ankylosaurus", 0.15f);
    run_frames(state, gc);
    end_session();
    eng::physics::set_skip_unchanged_pairs(true);
}
BENCHMARK(BM_BusiestMapSessionFrameEveryPairTested)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

// The same frames with the bounding box of every static and kinematic object refreshed every step
// (what the physics did before it kept those of unchanged objects).
void BM_BusiestMapSessionFrameEveryBoxRefreshed(benchmark::State& state) {
    eng::physics::set_keep_still_bounds(false);
    auto* gc = start_session("Hra 19", "ankylosaurus", 0.15f);
    run_frames(state, gc);
    end_session();
    eng::physics::set_keep_still_bounds(true);
}
BENCHMARK(BM_BusiestMapSessionFrameEveryBoxRefreshed)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

// The first and a middling map, to show how the frame's cost grows with the map.
void BM_FirstMapSessionFrame(benchmark::State& state) {
    auto* gc = start_session("Hra", "ankylosaurus", 0.15f);
    run_frames(state, gc);
    end_session();
}
BENCHMARK(BM_FirstMapSessionFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MiddleMapSessionFrame(benchmark::State& state) {
    auto* gc = start_session("Hra 10", "ankylosaurus", 0.15f);
    run_frames(state, gc);
    end_session();
}
BENCHMARK(BM_MiddleMapSessionFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Loading the busiest map as the menu does, up to its first frame having run.
void BM_BusiestMapLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        start_session("TestHra", "ankylosaurus", 0);
        state.ResumeTiming();
        eng::scenes::load_now("Hra 19");
        eng::Engine::step(1.0f / 60);
        state.PauseTiming();
        end_session();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BusiestMapLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same load with the navigation mesh built from the map's surfaces instead of taken from its bake
// (what every load did before maps had baked meshes).
void BM_BusiestMapLoadBuildingTheNavMesh(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        start_session("TestHra", "ankylosaurus", 0);
        state.ResumeTiming();
        eng::scenes::load_now("Hra 19");
        eng::navigation::build_from_surfaces();
        eng::Engine::step(1.0f / 60);
        state.PauseTiming();
        end_session();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BusiestMapLoadBuildingTheNavMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
