// A small battle world: every module and type registered, the battle test assets, a ground with a
// navigation surface, and helpers that make units and step frames.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "app/services.h"
#include "battle/economy.h"
#include "battle/rules.h"
#include "battle/unit.h"
#include "platform/describe.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace battle_test {

// Gives battle tests a fresh engine world for each test and makes random draws repeatable. SetUp
// registers the modules, selects the test assets and empties caches, preferences and log, and
// TearDown undoes the global settings. Tests derive from the fixture, build a ground and units
// with its static helpers, and advance time in fixed frames of this length. Scripted dice take
// effect once a test calls install.
constexpr float kFrame = 0.02f;

// Scripted draws: ints and floats are taken from the queues; an empty queue gives the lowest value.
struct ScriptedDice {
    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<std::pair<float, float>> float_asks;
    std::vector<std::pair<int, int>> int_asks;  // [lo, hi) of every whole-number draw
    // The three functions capture this, so the object must stay alive and in place until the dice
    // source is reset. Queued values are returned as they are, without a check against the asked
    // range.
    void install() {
        battle::dice::set_source({[this](int lo, int hi) {
                                      int_asks.emplace_back(lo, hi);
                                      if (ints.empty()) return lo;
                                      int v = ints.front();
                                      ints.pop_front();
                                      return v;
                                  },
                                  [this](float lo, float hi) {
                                      float_asks.emplace_back(lo, hi);
                                      if (floats.empty()) return lo;
                                      float v = floats.front();
                                      floats.pop_front();
                                      return v;
                                  },
                                  [this] {
                                      // Shares the floats queue with the ranged draw, so values
                                      // must be queued in the order of both kinds of call. It
                                      // leaves no entry in float_asks.
                                      if (floats.empty()) return 0.0f;
                                      float v = floats.front();
                                      floats.pop_front();
                                      return v;
                                  }});
    }
};

struct BattleTest : ::testing::Test {
    ScriptedDice dice;

    void SetUp() override {
        dino::register_modules();
        eng::Resources::set_root(DINO_TEST_DIR "/assets");
        eng::Resources::clear_cache();
        ShopItem::ResetCache();
        eng::Engine::reset();
        eng::prefs::delete_all();
        eng::log::clear();
        eng::log::set_echo(false);
        Unit::ResetAuras();
    }
    void TearDown() override {
        // Comes first because an installed source points into the dice member, which is destroyed
        // with the fixture after this method.
        battle::dice::reset_source();
        eng::Engine::reset();
        ShopItem::ResetCache();
        eng::Resources::set_root(DINO_SOURCE_ASSETS);
        eng::Resources::clear_cache();
        eng::log::set_echo(true);
    }

    static eng::GameObject& ground(float size = 120) {
        eng::GameObject& g = eng::create_object("Ground");
        g.set_tag("Battle ground");
        // The box is 1 high, so its centre at -0.5 puts the top face at height 0, where units are
        // placed by default.
        g.transform().set_position(eng::Vec3(0, -0.5f, 0));
        g.add_component<eng::BoxCollider>()->set_size(eng::Vec3(size, 1, size));
        auto* s = g.add_component<eng::NavMeshSurface>();
        s->size = eng::Vec3(size, 1, size);
        // Built last, once the collider and the surface have their sizes.
        eng::navigation::build();
        return g;
    }
    // A bare unit (no template): tag, lives and the damage values; asleep.
    static Unit& bare_unit(const std::string& tag, eng::Vec3 at = {}) {
        eng::GameObject& g = eng::create_object(tag + " unit");
        g.set_tag(tag);
        g.transform().set_position(at);
        auto* u = g.add_component<Unit>();
        // Every tag other than Knight gets Knight as its target.
        u->attackTag = tag == "Knight" ? "Enemy" : "Knight";
        u->lives = 100;
        // Equal bounds leave no spread in the base damage.
        u->minDamage = u->maxDamage = 10;
        u->ArmorType = Unit::DinoArmorType::Normal;
        u->AttackType = Unit::DinoAttackType::Normal;
        return *u;
    }
    static eng::GameObject& place(const std::string& path, eng::Vec3 at) {
        eng::GameObject* g = eng::instantiate(path, at, eng::Quat::identity());
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    // Adding 0.5 rounds to the nearest frame: 1.0 s gives 50 frames, and 0.035 s, or 1.75 frames,
    // gives 2 instead of 1.
    static void run(double seconds) { eng::Engine::step_frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
};

}  // namespace battle_test
