// The one fresh world the game's tests start from: every engine module and game type registered, a
// new world on the game's assets (or a copy of them), an empty preference store in memory, the
// device's defaults with English, and an empty log kept off the terminal. Tests derive their fixture
// from FreshWorld and add only what is their own:
//
//   struct MyTest : test_support::FreshWorld {
//       void SetUp() override { FreshWorld::SetUp(); eng::prefs::set_int("single", 1); }
//   };
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/services.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace test_support {

struct FreshWorld : ::testing::Test {
    void SetUp() override { enter_fresh_world(); }
    void TearDown() override { leave_world(); }

    // `assets`: the folder resources and scenes load from.
    static void enter_fresh_world(const std::filesystem::path& assets = DINO_SOURCE_ASSETS) {
        dino::register_modules();
        eng::Resources::set_root(assets);
        eng::Resources::clear_cache();
        eng::prefs::close();
        eng::device::restore_defaults();
        eng::device::set_language(eng::device::Language::English);
        eng::Engine::reset();
        eng::log::set_echo(false);
        eng::log::clear();
    }
    static void leave_world() {
        eng::Time::set_time_scale(1);
        eng::Engine::reset();
        eng::Resources::set_root(DINO_SOURCE_ASSETS);
        eng::Resources::clear_cache();
        eng::prefs::close();
        eng::device::restore_defaults();
        eng::log::set_echo(true);
    }

    // A new empty folder of the test's own under the system's temporary folder.
    static std::filesystem::path own_folder(const std::string& prefix) {
        static int n = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
};

}  // namespace test_support
