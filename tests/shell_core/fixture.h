// Shared set-up for the game shell tests: every module and shell type registered, a fresh world on a
// copy of the game's assets (so a test can add a creature of its own), an empty preference store and
// a data folder of the test's own.
#pragma once
#include <filesystem>
#include <fstream>

#include "fresh_world.h"
#include "shell/game_controller.h"
#include "shell/scene_prefabs.h"

namespace shell_test {
namespace fs = std::filesystem;

inline constexpr float kFrame = 1.0f / 60.0f;

struct ShellTest : test_support::FreshWorld {
    fs::path dir;

    void SetUp() override {
        dir = own_folder("dino-shell");
        fs::copy(DINO_SOURCE_ASSETS, dir / "assets", fs::copy_options::recursive);
        fs::create_directories(dir / "assets/resources/Characters");
        eng::data_dir::set(dir / "data");
        enter_fresh_world(dir / "assets");
    }
    void TearDown() override {
        leave_world();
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
