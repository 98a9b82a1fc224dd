// The boxes of static and kinematic objects that did not change are kept from step to step, and
// objects handed the same box every step leave the broadphase's update lists: the steps are the very
// ones of working every box out every step, whatever is moved, made or destroyed meanwhile.
#include <gtest/gtest.h>

#include "platform/describe.h"
#include "platform/physics.h"

using namespace eng;

namespace {

std::vector<std::string>* g_log = nullptr;

struct Noter : Behaviour {
    void note(const char* what, const GameObject& other) {
        if (g_log) g_log->push_back(game_object().name() + " " + what + " " + other.name());
    }
    void on_trigger_enter(Collider& c) override { note("enter", c.game_object()); }
    void on_trigger_exit(Collider& c) override { note("exit", c.game_object()); }
    void on_collision_enter(const Collision& c) override { note("hit", *c.game_object); }
    void on_collision_exit(const Collision& c) override { note("leave", *c.game_object); }
    static void describe(TypeBuilder<Noter>& t) { t.name("Test.BoundsNoter"); }
};

constexpr float kFrame = 0.02f;

struct BoundsTest : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override {
        register_physics_module();
        register_type<Noter>();
        log::set_echo(false);
        Engine::reset();
        g_log = &log;
    }
    void TearDown() override {
        physics::set_keep_still_bounds(true);
        g_log = nullptr;
        Engine::reset();
        log::set_echo(true);
    }
    static GameObject& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
        GameObject& g = create_object(name);
        g.transform().set_position(pos);
        auto* b = g.add_component<BoxCollider>();
        b->set_size(size);
        b->set_is_trigger(trigger);
        return g;
    }
    static GameObject& cart(const std::string& name, Vec3 pos) {
        GameObject& g = box(name, pos, Vec3(1, 1, 1));
        g.add_component<Rigidbody>()->set_is_kinematic(true);
        return g;
    }
};

struct Played {
    std::vector<std::string> events;
    std::vector<Vec3> poses;      // every crate, every 10 steps
    std::vector<std::string> hits;  // rays down the row of pillars at the end
    int most_parked = 0;
};

// Crates fall among pillars while carts move, stop and move again; a pillar is moved, one destroyed
// and one made while their neighbours sit still.
Played play(bool keep) {
    physics::set_keep_still_bounds(keep);
    Engine::reset();
    Played r;
    std::vector<std::string> events;
    g_log = &events;
    BoundsTest::box("Ground", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
    std::vector<GameObject*> pillars;
    for (int i = 0; i < 12; ++i)
        pillars.push_back(&BoundsTest::box("Pillar " + std::to_string(i), Vec3(float(i * 3 - 18), 1, 4), Vec3(1, 2, 1)));
    BoundsTest::box("Zone", Vec3(0, 1, 0), Vec3(4, 2, 4), true).add_component<Noter>();
    GameObject& runner = BoundsTest::cart("Runner", Vec3(-20, 0.5f, 0));
    runner.add_component<Noter>();
    GameObject& stopper = BoundsTest::cart("Stopper", Vec3(-20, 0.5f, 4));
    stopper.add_component<Noter>();
    std::vector<GameObject*> crates;
    for (int i = 0; i < 8; ++i) {
        GameObject& c = BoundsTest::box("Crate " + std::to_string(i), Vec3(float(i * 3 - 12) + 0.4f, 3 + 0.5f * i, 4.3f),
                                        Vec3(0.8f, 0.8f, 0.8f));
        c.add_component<Rigidbody>();
        c.add_component<Noter>();
        crates.push_back(&c);
    }
    for (int f = 0; f < 400; ++f) {
        runner.transform().set_position(Vec3(-20 + f * 0.1f, 0.5f, 0));
        if ((f / 25) % 2 == 0) stopper.transform().set_position(Vec3(-20 + f * 0.08f, 0.5f, 4));
        if (f == 120) pillars[3]->transform().set_position(Vec3(-9, 1, 8));
        if (f == 160) destroy(*pillars[5]);
        if (f == 200) BoundsTest::box("New pillar", Vec3(0, 1, 9), Vec3(1, 2, 1));
        if (f == 240) pillars[3]->transform().set_position(Vec3(-9, 1, 4));
        Engine::step(kFrame);
        r.most_parked = std::max(r.most_parked, physics::stats().bounds_parked);
        if (f % 10 == 9)
            for (GameObject* c : crates) r.poses.push_back(c->transform().position());
    }
    for (float x = -18; x <= 18; x += 1.5f)
        for (float z : {4.0f, 8.0f, 9.0f}) {
            auto hit = physics::raycast(Vec3(x, 10, z), Vec3(0, -1, 0), 20);
            r.hits.push_back(hit ? hit->collider->game_object().name() : "-");
        }
    r.events = events;
    return r;
}

TEST_F(BoundsTest, KeptBoxesGiveTheStepsOfBoxesWorkedOutEveryStep) {
    const Played refreshed = play(false);
    const Played kept = play(true);
    EXPECT_EQ(refreshed.most_parked, 0);
    EXPECT_GT(kept.most_parked, 12);  // the ground and the pillars at least
    EXPECT_GT(refreshed.events.size(), 15u);
    EXPECT_EQ(kept.events, refreshed.events);
    ASSERT_EQ(kept.poses.size(), refreshed.poses.size());
    EXPECT_EQ(kept.poses, refreshed.poses);  // exactly: the same floating-point steps
    EXPECT_EQ(kept.hits, refreshed.hits);
}

TEST_F(BoundsTest, AStillObjectMovedOrDestroyedIsFoundWhereItIsNow) {
    GameObject& a = box("A", Vec3(0, 1, 0), Vec3(1, 2, 1));
    GameObject& b = box("B", Vec3(5, 1, 0), Vec3(1, 2, 1));
    cart("Cart", Vec3(-5, 0.5f, 0));
    for (int i = 0; i < 5; ++i) Engine::step(kFrame);
    ASSERT_GE(physics::stats().bounds_parked, 2);

    a.transform().set_position(Vec3(0, 1, 10));
    Engine::step(kFrame);
    auto at_old = physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20);
    auto at_new = physics::raycast(Vec3(0, 10, 10), Vec3(0, -1, 0), 20);
    EXPECT_FALSE(at_old.has_value());
    ASSERT_TRUE(at_new.has_value());
    EXPECT_EQ(at_new->collider->game_object().name(), "A");
    // Still again: it is parked again and still found there.
    for (int i = 0; i < 5; ++i) Engine::step(kFrame);
    EXPECT_GE(physics::stats().bounds_parked, 2);
    EXPECT_TRUE(physics::raycast(Vec3(0, 10, 10), Vec3(0, -1, 0), 20).has_value());

    destroy(b);
    Engine::step(kFrame);
    EXPECT_FALSE(physics::raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), 20).has_value());
    // A cart driven through where A stands now still meets it.
    GameObject& sensor = box("Sensor", Vec3(0, 1, 16), Vec3(1, 1, 1), true);
    sensor.add_component<Rigidbody>()->set_is_kinematic(true);
    sensor.add_component<Noter>();
    for (int i = 0; i < 12; ++i) {
        sensor.transform().set_position(Vec3(0, 1, 16 - i * 0.5f));
        Engine::step(kFrame);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Sensor enter A"}));
}

}  // namespace
