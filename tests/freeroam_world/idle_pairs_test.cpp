// A session on the busiest map plays the same whether the physics leaves unchanged pairs as they were
// or tests every pair every step.
#include "freeroam/player/kozaskript.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "shell/game_controller.h"
#include "shell/scene_prefabs.h"
#include "world_fixture.h"

using namespace eng;
using world_test::WorldTest;

namespace {

struct IdlePairsTest : WorldTest {
    void TearDown() override {
        physics::set_skip_unchanged_pairs(true);
        WorldTest::TearDown();
    }
};

struct Session {
    std::vector<int> events;      // contact events per frame
    std::vector<Vec3> bodies;     // every body's position at the end
    int skipped = 0;
};

Session play(bool skip) {
    physics::set_skip_unchanged_pairs(skip);
    test_support::FreshWorld::enter_fresh_world();
    Random::init_state(7);
    prefs::set_int("single", 1);
    prefs::set_string("dinoName", "ankylosaurus");
    GameObject& g = create_object("GameController");
    g.add_component<ScenePrefabs>();
    auto* gc = g.add_component<RUzi::Skripty::GameController>();
    Engine::step(1.0f / 60);
    EXPECT_TRUE(scenes::load_now("Hra 19"));
    Session r;
    input::set_axis("QvxJoystickVertical", 1);
    input::set_axis("QvxJoystickHorizontal", 0.15f);
    for (int f = 0; f < 420; ++f) {
        if (f % 30 == 0) input::press_key("Space");
        Engine::step(1.0f / 60);
        r.events.push_back(physics::stats().contact_events);
        r.skipped += physics::stats().pairs_skipped;
    }
    EXPECT_NE(gc->PlayerKozaskript(), nullptr);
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

}  // namespace
