// A session on the busiest map plays the same whether the physics leaves unchanged pairs as they were
// or tests every pair every step, and whether it keeps the bounding boxes of unchanged static and
// kinematic objects or refreshes every box every step.
#include <functional>

#include "freeroam/player/kozaskript.h"
#include "platform/physics.h"
#include "world_fixture.h"

using namespace eng;
using world_test::WorldTest;

namespace {

struct IdlePairsTest : WorldTest {
    void TearDown() override {
        physics::set_skip_unchanged_pairs(true);
        physics::set_keep_still_bounds(true);
        WorldTest::TearDown();
    }
};

struct Session {
    std::vector<int> events;      // contact events per frame
    std::vector<Vec3> bodies;     // every body's position at the end
    std::vector<Vec3> positions;  // every body's position every 20 frames
    int skipped = 0;
    long long kept = 0, refreshed = 0;  // bounding boxes
};

Session play(bool skip, bool keep_bounds = true) {
    physics::set_skip_unchanged_pairs(skip);
    physics::set_keep_still_bounds(keep_bounds);
    const WorldTest::BusiestMap map = WorldTest::enter_busiest_map();
    EXPECT_TRUE(map.loaded);
    Session r;
    WorldTest::hold_charge();
    for (int f = 0; f < 420; ++f) {
        WorldTest::attack_on(f);
        Engine::step(1.0f / 60);
        r.events.push_back(physics::stats().contact_events);
        r.skipped += physics::stats().pairs_skipped;
        r.kept += physics::stats().bounds_kept;
        r.refreshed += physics::stats().bounds_refreshed;
        if (f % 20 == 19)
            for (auto* rb : find_objects_of_type<Rigidbody>(false)) r.positions.push_back(rb->transform().position());
    }
    EXPECT_NE(map.controller->PlayerKozaskript(), nullptr);
    for (auto* rb : find_objects_of_type<Rigidbody>(false)) r.bodies.push_back(rb->transform().position());
    return r;
}

TEST_F(IdlePairsTest, BusiestMapPlaysTheSameWithUnchangedPairsLeftAsTheyWere) {
    const Session tested = play(false);
    const Session skipped = play(true);
    EXPECT_EQ(tested.skipped, 0);
    EXPECT_GT(skipped.skipped, 100 * 420);  // the idle props' pairs, every step
    EXPECT_EQ(skipped.events, tested.events);
    ASSERT_EQ(skipped.bodies.size(), tested.bodies.size());
    EXPECT_GT(tested.bodies.size(), 100u);
    EXPECT_EQ(skipped.bodies, tested.bodies);
}

TEST_F(IdlePairsTest, BusiestMapPlaysTheSameWithTheBoxesOfUnchangedObjectsKept) {
    const Session refreshed = play(true, false);
    const Session kept = play(true, true);
    EXPECT_EQ(refreshed.kept, 0);
    EXPECT_GT(kept.kept, 500 * 420);  // the buildings, the ground and the idle props, every step
    EXPECT_LT(kept.refreshed, refreshed.refreshed / 4);
    EXPECT_EQ(kept.events, refreshed.events);
    EXPECT_GT(refreshed.positions.size(), 100u * 20);
    EXPECT_EQ(kept.positions, refreshed.positions);
    EXPECT_EQ(kept.bodies, refreshed.bodies);
}

// Plays 420 frames of the busiest map (the creature charging and attacking), calling `check` every
// 35 frames.
void play_checking(const std::function<void(int)>& check) {
    ASSERT_TRUE(WorldTest::enter_busiest_map().loaded);
    WorldTest::hold_charge();
    for (int f = 0; f < 420; ++f) {
        WorldTest::attack_on(f);
        Engine::step(1.0f / 60);
        if (f % 35 == 34) check(f);
    }
}

// Contacts name the body the physics holds a collider in: on the busiest map, with cars, people and
// props knocked about, objects made and destroyed in play, that is every collider's attached body.
TEST_F(IdlePairsTest, BusiestMapHoldsEveryColliderInItsAttachedBody) {
    long long checked = 0, with_body = 0;
    play_checking([&](int f) {
        for (auto* c : find_objects_of_type<Collider>(false)) {
            if (!c->is_active_and_enabled()) continue;  // not in the world (a knocked-down person's)
            Rigidbody* rb = physics::body_in_world(*c);
            EXPECT_EQ(rb, c->attached_rigidbody()) << c->describe_self() << " at frame " << f;
            ++checked;
            with_body += rb != nullptr;
        }
    });
    EXPECT_GT(checked, 12 * 500);
    EXPECT_GT(with_body, 12 * 100);
}

// Transforms keep their world pose between changes: on the busiest map in play (bodies moved by the
// physics, cars along their paths, people walking and knocked down, objects made, reparented,
// activated and destroyed) the kept pose of every transform is the one worked out afresh, to the bit.
TEST_F(IdlePairsTest, BusiestMapCachedWorldPosesEqualRecomputedOnes) {
    long long checked = 0, nested = 0;
    play_checking([&](int f) {
        for (GameObject* g : all_objects(true)) {
            const Transform* t = &g->transform();
            ASSERT_EQ(t->position(), t->computed_position()) << t->game_object().name() << " at frame " << f;
            ASSERT_EQ(t->rotation(), t->computed_rotation()) << t->game_object().name() << " at frame " << f;
            ASSERT_EQ(t->lossy_scale(), t->computed_lossy_scale()) << t->game_object().name() << " at frame " << f;
            ++checked;
            nested += t->parent() && t->parent()->parent();
        }
    });
    EXPECT_GT(checked, 12 * 1500);
    EXPECT_GT(nested, 12 * 500);
}

}  // namespace
