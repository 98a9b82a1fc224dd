// Shared set-up for the game shell tests: every module and shell type registered, a fresh world on a
// copy of the game's assets (so a test can add a creature of its own), an empty preference store and
// a data folder of the test's own.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/services.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/game_controller.h"
#include "shell/register.h"
#include "shell/scene_prefabs.h"

namespace shell_test {
namespace fs = std::filesystem;

inline constexpr float kFrame = 1.0f / 60.0f;

struct ShellTest : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        dino::register_modules();
        shell::register_types();
        static int n = 0;
        dir = fs::temp_directory_path() / ("dino-shell-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(DINO_SOURCE_ASSETS, dir / "assets", fs::copy_options::recursive);
        fs::create_directories(dir / "assets/resources/Characters");
        eng::Resources::set_root(dir / "assets");
        eng::Resources::clear_cache();
        eng::data_dir::set(dir / "data");
        eng::prefs::close();
        eng::device::restore_defaults();
        eng::device::set_language(eng::device::Language::English);
        eng::Engine::reset();
        eng::log::set_echo(false);
        eng::log::clear();
    }
    void TearDown() override {
        eng::Engine::reset();
        eng::Resources::set_root(DINO_SOURCE_ASSETS);
        eng::Resources::clear_cache();
        eng::prefs::close();
        eng::device::restore_defaults();
        eng::log::set_echo(true);
        fs::remove_all(dir);
    }

    // A resource file of the test's own under assets/resources/.
    void write_resource(const std::string& path, const std::string& json) {
        fs::path f = dir / "assets/resources" / (path + ".json");
        fs::create_directories(f.parent_path());
        std::ofstream(f) << json;
    }

    // The controller object as the boot scene has it: the scene builder first, then the controller.
    RUzi::Skripty::GameController& make_controller() {
        eng::GameObject& g = eng::create_object("GameController");
        g.add_component<ScenePrefabs>();
        auto* gc = g.add_component<RUzi::Skripty::GameController>();
        eng::Engine::step(kFrame);  // start: texts loaded, the builder taken
        return *gc;
    }

    static void frames(int n) { eng::Engine::step_frames(n, kFrame); }
};

}  // namespace shell_test
