// A small world for the free-roam world tests: every module registered, the game's assets, a
// ground, and a creature stand-in (tagged "Player", with a character controller); or the busiest
// map in a single-player session, the creature charging and attacking.
#pragma once
#include <string>

#include "fresh_world.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "shell/game_controller.h"
#include "shell/scene_prefabs.h"

namespace world_test {

constexpr float kFrame = 0.02f;  // one fixed step per frame

struct WorldTest : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        eng::prefs::set_int("single", 1);
        eng::prefs::set_int("sound", 1);
        eng::audio::clear_played();
    }

    static eng::GameObject& ground() {
        eng::GameObject& g = eng::create_object("Ground");
        g.transform().set_position(eng::Vec3(0, -0.5f, 0));
        g.add_component<eng::BoxCollider>()->set_size(eng::Vec3(200, 1, 200));
        return g;
    }
    static eng::GameObject& creature(eng::Vec3 at) {
        eng::GameObject& g = eng::create_object("Dino");
        g.set_tag("Player");
        g.transform().set_position(at);
        auto* cc = g.add_component<eng::CharacterController>();
        cc->set_radius(0.5f);
        cc->set_height(2);
        cc->set_center(eng::Vec3(0, 1, 0));
        return g;
    }
    static eng::GameObject& place(const std::string& path, eng::Vec3 at) {
        eng::GameObject* g = eng::instantiate(path, at, eng::Quat::identity());
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    // The busiest map ("Hra 19") in a single-player session with the ankylosaurus, seed 7: a fresh
    // world, a game controller as the boot scene leaves it, one frame, then the map loaded at once.
    struct BusiestMap {
        RUzi::Skripty::GameController* controller = nullptr;
        bool loaded = false;
    };
    static BusiestMap enter_busiest_map() {
        test_support::FreshWorld::enter_fresh_world();
        eng::Random::init_state(7);
        eng::prefs::set_int("single", 1);
        eng::prefs::set_string("dinoName", "ankylosaurus");
        eng::GameObject& g = eng::create_object("GameController");
        g.add_component<ScenePrefabs>();
        BusiestMap m;
        m.controller = g.add_component<RUzi::Skripty::GameController>();
        eng::Engine::step(1.0f / 60);
        m.loaded = eng::scenes::load_now("Hra 19");
        return m;
    }
    // The creature charging and attacking: the stick held forward and a little to the right (it
    // circles through the streets), an attack on every 30th frame counted from 0.
    static void hold_charge() {
        eng::input::set_axis("QvxJoystickVertical", 1);
        eng::input::set_axis("QvxJoystickHorizontal", 0.15f);
    }
    static void attack_on(int frame) {
        if (frame % 30 == 0) eng::input::press_key("Space");
    }

    static void run(double seconds) { eng::Engine::step_frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    static int played(std::string_view clip) {
        int n = 0;
        for (auto& p : eng::audio::played()) n += p.clip == clip;
        return n;
    }
};

}  // namespace world_test
