// The points each scoring source adds to the combo: many draws from a seeded generator must cover
// exactly the game's range for that source, both ends included, and nothing outside it.
#include <algorithm>
#include <climits>
#include <functional>

#include "fixture.h"
#include "freeroam/world/buildings.h"
#include "freeroam/world/cars.h"
#include "platform/physics.h"

using namespace freeroam_test;

namespace {

struct Spread {
    int lo = INT_MAX, hi = INT_MIN;
    void add(int v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

}  // namespace

TEST_F(PlayTest, EachScoringSourceDrawsItsOwnRangeOfPoints) {
    kozaskript& k = start_session();
    past_countdown();
    eng::GameObject& crate = prop("Crate", "wood");
    eng::GameObject& walker = prop("Walker", "female");
    eng::input::set_axis("QvxJoystickVertical", 1);
    frames(1);

    struct Source {
        const char* what;
        int draws;
        int lo, hi;  // points added, both ends included
        std::function<void()> act;
    };
    const int banked = 120;  // a building's or car's stored score handed to the bank
    const Source sources[] = {
        {"a wood, water or explosive object", 3000, 2, 19, [&] { k.on_collision_enter(contact(crate)); }},
        {"a human", 6000, 50, 499, [&] { k.on_collision_enter(contact(walker)); }},
        {"a building hit", 3000, 5, 19, [&] { k.OnDestroying(false); }},
        {"a banked building or car score", 3000, banked + 10, banked + 99, [&] { k.PridatScoreDomy(banked); }},
    };
    eng::Random::init_state(77);
    for (const Source& s : sources) {
        SCOPED_TRACE(s.what);
        Spread spread;
        for (int i = 0; i < s.draws; ++i) {
            k.aktualniSkore = 0;
            s.act();
            spread.add(k.aktualniSkore);
        }
        EXPECT_EQ(spread.lo, s.lo);
        EXPECT_EQ(spread.hi, s.hi);
    }
}

namespace {
eng::GameObject& creature_stand_in() {
    eng::GameObject& g = eng::create_object("Dino");
    g.set_tag("Player");
    g.transform().set_position({0, -50, 0});
    g.add_component<eng::BoxCollider>();
    return g;
}
}  // namespace

// A hit on a building takes the whole part of (level coefficient × a whole number from 10 to 29).
TEST_F(PlayTest, BuildingHitsTakeTheLevelsShareOfTenToTwentyNine) {
    eng::prefs::set_int("single", 1);
    eng::prefs::set_int("utok", 1);
    eng::GameObject& dino = creature_stand_in();
    struct Case {
        int level;
        int lo, hi;
    };
    const Case cases[] = {{0, 10, 29}, {5, 10, 29}, {6, 20, 58}, {12, 30, 87}, {59, 90, 261}};
    eng::Random::init_state(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        eng::prefs::set_int("level", c.level);
        eng::GameObject* g = eng::instantiate("Prefabs/Buildings/House", {0, 0, 0}, eng::Quat::identity());
        ASSERT_NE(g, nullptr);
        auto* b = g->get_component<Destrukce_domu>();
        ASSERT_NE(b, nullptr);
        frames(1);  // start: the coefficient from the stored level
        Spread spread;
        for (int i = 0; i < 2000; ++i) {
            b->zivotnost = 1000000;
            b->cas = -100;
            b->on_trigger_stay(*dino.get_component<eng::Collider>());
            spread.add(1000000 - b->zivotnost);
        }
        EXPECT_EQ(spread.lo, c.lo);
        EXPECT_EQ(spread.hi, c.hi);
        eng::destroy_immediate(g);
    }
}

// A car loses a whole number from 15 to 39 per hit.
TEST_F(PlayTest, CarHitsTakeFifteenToThirtyNine) {
    eng::prefs::set_int("single", 1);
    eng::prefs::set_int("utok", 1);
    eng::GameObject& dino = creature_stand_in();
    eng::GameObject* g = eng::instantiate("Prefabs/Cars/Van", {0, 0, 0}, eng::Quat::identity());
    ASSERT_NE(g, nullptr);
    auto* car = g->get_component<explozeAuta>();
    ASSERT_NE(car, nullptr);
    frames(1);
    eng::Random::init_state(9);
    Spread spread;
    for (int i = 0; i < 2000; ++i) {
        car->zivotnost = 1000000;
        car->cas = -100;
        car->on_trigger_stay(*dino.get_component<eng::Collider>());
        spread.add(1000000 - car->zivotnost);
    }
    EXPECT_EQ(spread.lo, 15);
    EXPECT_EQ(spread.hi, 39);
}
