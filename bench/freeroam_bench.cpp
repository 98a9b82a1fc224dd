// One full frame of a free-roam session on the test map: the creature running forward under the
// stick and attacking whenever its stamina allows, with the camera rig, HUD and physics in the frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/services.h"
#include "freeroam/player/kozaskript.h"
#include "freeroam/register.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/game_controller.h"
#include "shell/register.h"
#include "shell/scene_prefabs.h"

namespace {

void BM_FreeRoamSessionFrame(benchmark::State& state) {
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
    eng::prefs::set_string("dinoName", "Dime");
    eng::scenes::load_now("TestHra");
    eng::Engine::run_for(3.2);  // past the countdown
    eng::input::set_axis("QvxJoystickVertical", 1);
    eng::input::set_axis("QvxJoystickHorizontal", 0.4f);  // circles inside the map
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) eng::input::press_key("Space");
        eng::Engine::step(1.0f / 60);
        kozaskript* k = gc->PlayerKozaskript();
        if (k && k->timer < 5) k->timer = 200;  // keep the session running
    }
    eng::Engine::reset();
    eng::prefs::close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FreeRoamSessionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
