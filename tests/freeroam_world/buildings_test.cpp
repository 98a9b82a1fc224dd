#include <vector>

#include "freeroam/player/kozaskript.h"
#include "freeroam/world/buildings.h"
#include "world_fixture.h"

using namespace eng;
using world_test::kFrame;
using world_test::WorldTest;

namespace {

TEST(LevelCoefficient, BandsAndGaps) {
    struct Case {
        int level;
        float coof;
    };
    const Case cases[] = {
        {-3, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1},         // up to 5 everything plays at 1
        {6, 2}, {9, 3}, {10, 1},                                          // 10 falls in a gap
        {11, 2.75f}, {14, 3.5f}, {15, 1},
        {16, 16 / 4.5f}, {19, 19 / 4.5f}, {20, 1},
        {21, 21 / 4.4f}, {29, 29 / 4.4f}, {30, 1},
        {31, 6.2f}, {39, 7.8f}, {40, 1},
        {41, 41 / 6.0f}, {50, 50 / 6.0f}, {51, 8}, {59, 9}, {60, 10},     // above 50: whole sixths
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Destrukce_domu::LevelCoefficient(c.level), c.coof) << c.level;
}

struct BuildingTest : WorldTest {
    // A house at the origin, switched on as the session controller does when the creature walks in.
    Destrukce_domu& house(int hit_points) {
        GameObject& g = place("Prefabs/Buildings/House", Vec3());
        auto* b = g.get_component<Destrukce_domu>();
        Engine::step(kFrame);  // start: Skore from the template's hit points, mesh taken, switched off
        EXPECT_FALSE(b->enabled());
        b->zivotnost = hit_points;
        b->set_enabled(true);
        return *b;
    }
    // Game times at which hit points went down, while the creature leans on the building.
    std::vector<double> hit_times(Destrukce_domu& b, double seconds) {
        std::vector<double> out;
        int hp = b.zivotnost;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Engine::step(kFrame);
            if (b.zivotnost != hp) out.push_back(Time::time());
            hp = b.zivotnost;
        }
        return out;
    }
};

TEST_F(BuildingTest, HitGapsFollowTheChargeState) {
    struct Case {
        int utok;
        double min_gap;
        size_t min_hits, max_hits;
    };
    // Over 3 s: an attack every 0.26 s at best, a charge every 0.52 s, leaning never.
    const Case cases[] = {{2, 0.25, 10, 12}, {1, 0.5, 5, 6}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utok);
        Engine::reset();
        prefs::set_int("utok", c.utok);
        Destrukce_domu& b = house(1000000);
        creature(Vec3(5.5f, 0, 0));  // inside the hit zone, outside the walls
        std::vector<double> t = hit_times(b, 3.0);
        EXPECT_GE(t.size(), c.min_hits);
        EXPECT_LE(t.size(), c.max_hits);
        for (size_t i = 1; i < t.size(); ++i) EXPECT_GT(t[i] - t[i - 1], c.min_gap);
        // Each hit at level 0 takes 10 to 29 points.
        if (!t.empty()) {
            int taken = 1000000 - b.zivotnost;
            EXPECT_GE(taken, 10 * static_cast<int>(t.size()));
            EXPECT_LE(taken, 29 * static_cast<int>(t.size()));
        }
    }
}

TEST_F(BuildingTest, FirstShakeReleasesTheRoofProps) {
    prefs::set_int("utok", 2);
    GameObject& crate = place("Prefabs/Props/Crate", Vec3(1, 6, 1));
    GameObject& far_crate = place("Prefabs/Props/Crate", Vec3(40, 0, 0));
    Destrukce_domu& b = house(1000000);
    creature(Vec3(5.5f, 0, 0));
    run(0.4);
    EXPECT_TRUE(b.didNotifiedAttachedObjects);
    EXPECT_FALSE(crate.get_component<Rigidbody>()->is_kinematic());
    EXPECT_FALSE(crate.get_component<BoxCollider>()->is_trigger());
    EXPECT_TRUE(far_crate.get_component<Rigidbody>()->is_kinematic());
    EXPECT_GE(played("BuildingHit1") + played("BuildingHit2"), 1);
}

TEST_F(BuildingTest, CollapsePaysSkoreTimesFourOnceAndAddsToWhatWaits) {
    prefs::set_int("utok", 2);
    prefs::set_int("SkoreDomy", 15);  // a car's payout that the session has not banked yet
    Destrukce_domu& b = house(5);     // Skore stays the template's 60
    Ref<GameObject> building(&b.game_object());
    creature(Vec3(5.5f, 0, 0));
    run(0.5);
    EXPECT_TRUE(b.dead);
    EXPECT_EQ(b.state, Destrukce_domu::State::DESTROY);
    ASSERT_NE(find_object("BuildingDestructionEmitter_Prefab"), nullptr);
    Vec3 emitter_scale = find_object("BuildingDestructionEmitter_Prefab")->transform().local_scale();
    EXPECT_NEAR(emitter_scale.x, 8.05f, 1e-4f);
    EXPECT_NEAR(emitter_scale.z, 8.05f, 1e-4f);
    EXPECT_EQ(prefs::get_int("SkoreDomy"), 15);
    b.shakeIntensity = 0;
    run(1.0);
    ASSERT_TRUE(building);
    Ref<GameObject> source = b.vybuch;
    EXPECT_LT(b.transform().position().y, 0);  // sinking at 2.5 a second
    EXPECT_NEAR(b.transform().position().x, 0, 0.31f);
    int explosions = 0;  // the source effect and its short-lived copies around the building
    for (GameObject* o : all_objects(false)) explosions += o->name().starts_with("ExplosionDefault_Prefab");
    EXPECT_GE(explosions, 2);
    run(2.0);  // a 6-unit house is gone after 2.4 s
    EXPECT_FALSE(building);
    EXPECT_EQ(prefs::get_int("SkoreDomy"), 15 + 60 * 4);
    run(2.0);
    EXPECT_EQ(prefs::get_int("SkoreDomy"), 15 + 60 * 4);
    EXPECT_EQ(find_object("BuildingDestructionEmitter_Prefab"), nullptr);  // retired 1.2 s after the end
    // The collapse's explosion effect stays in the world; only its copies go, each after 0.5 s.
    ASSERT_TRUE(source);
    EXPECT_EQ(source->name(), "ExplosionDefault_Prefab");
    int copies = 0;
    for (GameObject* o : all_objects(false)) copies += o->name() == "ExplosionDefault_Prefab(Clone)";
    EXPECT_EQ(copies, 0);
}

TEST_F(BuildingTest, KillTwicePaysOnce) {
    Destrukce_domu& b = house(100);
    b.Kill();
    b.Kill();
    EXPECT_EQ(prefs::get_int("SkoreDomy"), 240);
}

TEST_F(BuildingTest, WithoutHeightTheCollapseEndsAtOnce) {
    // A building whose mesh has no height: the fade has nothing to divide by.
    GameObject& g = create_object("Flat");
    g.set_tag("Rigid");
    auto mesh = std::make_shared<Mesh>();
    mesh->bounds = Bounds(Vec3(), Vec3(4, 0, 4));
    g.add_component<MeshFilter>()->mesh = mesh;
    auto* b = g.add_component<Destrukce_domu>();
    Engine::step(kFrame);
    b->set_enabled(true);
    b->HitDestroy();
    Ref<GameObject> alive(&g);
    run(0.1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(prefs::get_int("SkoreDomy"), 400);
}

TEST_F(BuildingTest, OnlineStateChangesRunThroughTheBufferedCalls) {
    prefs::set_int("single", 0);
    prefs::set_int("utok", 2);
    Destrukce_domu& b = house(5);
    Ref<GameObject> building(&b.game_object());
    creature(Vec3(5.5f, 0, 0));
    run(0.5);
    EXPECT_TRUE(b.dead);
    run(3.0);
    EXPECT_FALSE(building);  // "KillMP" ends it
    EXPECT_EQ(prefs::get_int("SkoreDomy"), 240);
}

TEST_F(BuildingTest, TheSessionControllerSwitchesItOnAndHitsFeedTheCombo) {
    GameObject& g = place("Prefabs/Buildings/House", Vec3());
    auto* b = g.get_component<Destrukce_domu>();
    GameObject& dino = creature(Vec3(5.5f, 0, 0));
    auto* k = dino.add_component<kozaskript>();
    prefs::set_int("utok", 2);  // after the session controller's creation, which clears it
    run(0.6);
    EXPECT_TRUE(b->enabled());  // the creature entered the "Rigid" trigger
    EXPECT_LT(b->zivotnost, 60);
    EXPECT_GT(k->aktualniSkore, 0);  // 5 to 19 a hit
    EXPECT_EQ(k->nasobek, 1);        // building hits do not raise the multiplier
}

}  // namespace
