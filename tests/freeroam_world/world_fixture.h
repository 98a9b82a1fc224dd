// A small world for the free-roam world tests: every module registered, the game's assets, a
// ground, and a creature stand-in (tagged "Player", with a character controller).
#pragma once
#include <string>

#include "fresh_world.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"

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
    static void run(double seconds) { eng::Engine::step_frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    static int played(std::string_view clip) {
        int n = 0;
        for (auto& p : eng::audio::played()) n += p.clip == clip;
        return n;
    }
};

}  // namespace world_test
