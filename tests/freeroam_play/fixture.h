// Shared set-up for the free-roam play tests: every module and game type registered, the game's own
// assets, an empty preference store, and a map session on the test map "TestHra" with a chosen creature.
#pragma once
#include <filesystem>

#include "freeroam/player/kozaskript.h"
#include "freeroam/player/player_movement.h"
#include "freeroam/player/stamina.h"
#include "fresh_world.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "shell/game_controller.h"
#include "shell/localization.h"
#include "shell/notifications.h"
#include "shell/scene_prefabs.h"

namespace freeroam_test {
namespace fs = std::filesystem;

inline constexpr float kFrame = 1.0f / 60.0f;

// A prop the creature can hit: a box with a body, tagged as the rules read it.
inline eng::GameObject& prop(const std::string& name, const std::string& tag, eng::Vec3 pos = {40, 0.5f, 40}) {
    eng::GameObject& g = eng::create_object(name);
    g.set_tag(tag);
    g.transform().set_position(pos);
    g.add_component<eng::BoxCollider>();
    g.add_component<eng::Rigidbody>();
    return g;
}
// A collision with `g`, as the physics reports it.
inline eng::Collision contact(eng::GameObject& g) {
    eng::Collision c;
    c.game_object = &g;
    c.collider = g.get_component<eng::Collider>();
    c.rigidbody = g.get_component<eng::Rigidbody>();
    return c;
}

struct PlayTest : test_support::FreshWorld {
    fs::path dir;
    eng::Ref<RUzi::Skripty::GameController> gc;

    void SetUp() override {
        dir = own_folder("dino-freeroam");
        eng::data_dir::set(dir);
        enter_fresh_world();
        eng::prefs::open(dir / "prefs.sqlite");
    }
    void TearDown() override {
        leave_world();
        fs::remove_all(dir);
    }

    // The persistent controller as the boot scene has it, then the test map with the stored creature.
    kozaskript& start_session(const std::string& creature = "Dime", int sound = 0) {
        eng::GameObject& g = eng::create_object("GameController");
        g.add_component<ScenePrefabs>();
        gc = g.add_component<RUzi::Skripty::GameController>();
        eng::Engine::step(kFrame);
        eng::prefs::set_int("single", 1);
        eng::prefs::set_int("sound", sound);
        eng::prefs::set_string("dinoName", creature);
        EXPECT_TRUE(eng::scenes::load_now("TestHra"));
        frames(1);
        auto* k = dynamic_cast<kozaskript*>(gc->PlayerKozaskript());
        EXPECT_NE(k, nullptr);
        return *k;
    }

    static void frames(int n) { eng::Engine::step_frames(n, kFrame); }
    static void run(double seconds) { eng::Engine::run_for(seconds, kFrame); }
    // Runs through the 3 s countdown into the running clock.
    static void past_countdown() { run(3.1); }

    static std::string text(int id) { return shell::LocalizationManager::Instance().GetText(id); }
    // Whether a notification with this text is showing.
    static bool notified(const std::string& t) {
        for (auto* item : eng::find_objects_of_type<UINotificationItem>(true))
            if (item->label && item->label->text == t && item->game_object().transform().parent() &&
                item->game_object().transform().parent()->game_object().active_in_hierarchy())
                return true;
        return false;
    }
};

}  // namespace freeroam_test
