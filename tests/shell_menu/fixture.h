// The main menu tests: every module and game type registered, an empty preference store, and the real
// "menu" scene loaded into a fresh world.
#pragma once
#include <string>

#include "fresh_world.h"
#include "platform/ui.h"
#include "shell/menu/menuskript.h"

namespace menu_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct MenuTest : test_support::FreshWorld {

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
