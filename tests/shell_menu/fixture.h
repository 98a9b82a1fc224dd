// The main menu tests: every module and game type registered, an empty preference store, and the real
// "menu" scene loaded into a fresh world.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/services.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "shell/menu/menuskript.h"
#include "shell/register.h"

namespace menu_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct MenuTest : ::testing::Test {
    void SetUp() override {
        dino::register_modules();
        shell::register_types();
        eng::Resources::set_root(DINO_SOURCE_ASSETS);
        eng::Resources::clear_cache();
        eng::prefs::close();
        eng::device::restore_defaults();
        eng::device::set_language(eng::device::Language::English);
        eng::Engine::reset();
        eng::log::set_echo(false);
        eng::log::clear();
    }
    void TearDown() override {
        eng::Engine::reset();
        eng::prefs::close();
        eng::device::restore_defaults();
        eng::log::set_echo(true);
    }

    // Loads the menu scene (or another) and runs a first frame; returns its controller.
    menuskript* load(const char* scene = "menu") {
        EXPECT_TRUE(eng::scenes::load_now(scene));
        EXPECT_EQ(eng::scenes::asset_errors(), 0);
        eng::Engine::step(kFrame);
        return eng::find_object_of_type<menuskript>();
    }
    static eng::GameObject* at(const std::string& path) { return eng::ui::object_at(path); }
    static std::string text(const std::string& path) { return eng::ui::text_of(path).value_or("<none>"); }
    static bool active(const std::string& path) {
        auto* g = at(path);
        return g && g->active_in_hierarchy();
    }
    static void run(double seconds) { eng::Engine::run_for(seconds, kFrame); }
};

}  // namespace menu_test
