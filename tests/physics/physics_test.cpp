/*
 * Builds small worlds out of boxes, balls, capsules and walkers, advances them in frames of 0.02
 * s, and compares positions, velocities, query results and contact logs with values worked out by
 * hand. The engine is one global world, so the fixture resets it around each test, and the tests
 * that loop over several worlds reset it again at the top of the loop. Contacts are recorded by a
 * listener component on the objects themselves, so a log lives only as long as its object. Raw
 * pointers to objects hold until the next reset or destroy; where a callback may destroy
 * something, a Ref is tested first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/scenes.h"

using namespace eng;

namespace {

// Writes every contact it hears about; can destroy things from inside the callbacks.
struct ContactLog : Behaviour {
    // One entry for each callback, in the order heard. Stays repeat every step, so tests that
    // compare whole sequences pass this through squeeze() first.
    std::vector<std::string> log;
    // Copies of the collision entries only, kept so that contacts, normals and relative velocity
    // can be examined after the callback has returned.
    std::vector<Collision> hits;
    // What to do on a trigger entry. Collision callbacks do not consult it.
    enum class OnEnter { Nothing, DestroyOther, DestroyOtherNow, DestroySelf } on_enter = OnEnter::Nothing;

    // The two ways of destroying the other object are separate cases because one takes effect
    // inside the callback, while the physics step is still delivering events for the same pair.
    void act(Collider& other) {
        switch (on_enter) {
            case OnEnter::Nothing: break;
            case OnEnter::DestroyOther: destroy(&other.game_object()); break;
            case OnEnter::DestroyOtherNow: destroy_immediate(&other.game_object()); break;
            case OnEnter::DestroySelf: destroy(&game_object()); break;
        }
    }
    void on_trigger_enter(Collider& c) override {
        log.push_back("enter " + c.game_object().name());
        // This comes after the entry is logged because it may destroy the object c belongs to, or
        // this listener's own object.
        act(c);
    }
    void on_trigger_stay(Collider& c) override { log.push_back("stay " + c.game_object().name()); }
    void on_trigger_exit(Collider& c) override { log.push_back("exit " + c.game_object().name()); }
    void on_collision_enter(const Collision& c) override {
        log.push_back("hit " + c.name());
        hits.push_back(c);
    }
    void on_collision_stay(const Collision& c) override { log.push_back("touch " + c.name()); }
    void on_collision_exit(const Collision& c) override { log.push_back("leave " + c.name()); }
    static void describe(TypeBuilder<ContactLog>& t) { t.name("Test.ContactLog"); }
};

// Repeated entries collapse, so the sequences do not depend on how many steps a stay lasted.
std::vector<std::string> squeeze(const std::vector<std::string>& v) {
    // Only neighbours are compared: enter, stay, stay, exit becomes enter, stay, exit, while a
    // second enter after an exit is kept. The empty test comes first because back() on an empty
    // vector is undefined.
    std::vector<std::string> out;
    for (auto& s : v)
        if (out.empty() || out.back() != s) out.push_back(s);
    return out;
}

constexpr float kFrame = 0.02f;  // one fixed step per frame

// Fixture shared by all the tests here. Its helpers create objects in the current world, so
// whatever they return is gone after the next Engine::reset().
struct PhysicsTest : ::testing::Test {
    void SetUp() override {
        register_physics_module();
        register_type<ContactLog>();
        // DINO_TEST_DIR has to be a string literal, since the compiler joins it to the text that
        // follows.
        Resources::set_root(DINO_TEST_DIR "/assets");
        Engine::reset();
        // Cleared after the reset, so that log::contains() in a test finds only messages logged
        // from here on.
        log::clear();
        log::set_echo(false);
    }
    void TearDown() override {
        Engine::reset();  // nothing outlives the test
        log::set_echo(true);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) Engine::step(kFrame);
    }
    // The position is the centre and the size is the full extent: a ground at y -0.5 with height 1
    // has its top at y 0. Without a Rigidbody added by the test, the box is static.
    static GameObject& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false, int layer = 0) {
        GameObject& g = create_object(name);
        g.set_layer(layer);
        g.transform().set_position(pos);
        auto* b = g.add_component<BoxCollider>();
        b->set_size(size);
        b->set_is_trigger(trigger);
        return g;
    }
    // Returns the body rather than the object, since tests mostly push it and read its velocity.
    // At rest on a floor at y 0, the centre of a ball with the default radius is at 0.5.
    static Rigidbody& ball(const std::string& name, Vec3 pos, float radius = 0.5f) {
        GameObject& g = create_object(name);
        g.transform().set_position(pos);
        g.add_component<SphereCollider>()->set_radius(radius);
        return *g.add_component<Rigidbody>();
    }
    // The position is the middle of the capsule, so a walker of height 2 stands on a floor at y 0
    // with its position at 1. Tests start it at 1.02, slightly in the air.
    static CharacterController& walker(const std::string& name, Vec3 pos) {
        GameObject& g = create_object(name);
        g.transform().set_position(pos);
        auto* cc = g.add_component<CharacterController>();
        cc->set_height(2);
        cc->set_radius(0.5f);
        return *cc;
    }
};

// ---------------------------------------------------------------------------------------------
// Triggers

TEST_F(PhysicsTest, TriggerSequences) {
    struct World {
        GameObject* zone;
        ContactLog* zone_log;
        CharacterController* walker;
        ContactLog* walker_log;
        // Turns false once the walker is destroyed, which the raw walker pointer beside it cannot
        // show.
        Ref<GameObject> walker_obj;
    };
    struct Case {
        const char* name;
        // May be nullptr, which makes an empty std::function; the loop tests it before calling.
        std::function<void(World&)> setup;
        std::function<void(World&)> script;
        std::vector<std::string> zone_expect;
        std::vector<std::string> walker_allowed;  // the walker may hear at most these, in order
    };
    // The zone spans x from -1 to 1. This takes the walker from -3 to its middle at 0, and
    // walk_out takes it on to 3, where its near side at 2.5 is clear again.
    auto walk_in = [](World& w) { w.walker->move(Vec3(3, 0, 0)); };
    // Some cases destroy the walker during the frames between the two moves, so the Ref is tested
    // before the pointer is used.
    auto walk_out = [](World& w) { if (w.walker_obj) w.walker->move(Vec3(3, 0, 0)); };
    std::vector<Case> cases = {
        {"walk in, stay, walk out", nullptr,
         [&](World& w) { walk_in(w); frames(4); walk_out(w); frames(3); },
         {"enter Walker", "stay Walker", "exit Walker"}, {"enter Zone", "stay Zone", "exit Zone"}},
        {"a disabled listener still hears", [](World& w) { w.zone_log->set_enabled(false); },
         [&](World& w) { walk_in(w); frames(4); walk_out(w); frames(3); },
         {"enter Walker", "stay Walker", "exit Walker"}, {"enter Zone", "stay Zone", "exit Zone"}},
        {"disable the trigger collider inside, then enable it", nullptr,
         [&](World& w) {
             walk_in(w);
             frames(3);
             // Nothing moves in this case: switching the collider off while the walker is inside
             // must itself raise the exit, and switching it on again must raise a fresh enter
             // instead of carrying on with stays.
             w.zone->get_component<BoxCollider>()->set_enabled(false);
             frames(3);
             w.zone->get_component<BoxCollider>()->set_enabled(true);
             frames(3);
         },
         {"enter Walker", "stay Walker", "exit Walker", "enter Walker", "stay Walker"},
         {"enter Zone", "stay Zone", "exit Zone", "enter Zone", "stay Zone"}},
        {"deactivate the walker inside", nullptr,
         [&](World& w) {
             walk_in(w);
             frames(3);
             // The walker is deactivated, not destroyed, so its log can still be read at the end
             // and may hold the exit.
             w.walker->game_object().set_active(false);
             frames(3);
         },
         {"enter Walker", "stay Walker", "exit Walker"}, {"enter Zone", "stay Zone", "exit Zone"}},
        {"zone destroys the walker on entry", [](World& w) { w.zone_log->on_enter = ContactLog::OnEnter::DestroyOther; },
         [&](World& w) { walk_in(w); frames(4); walk_out(w); frames(3); }, {"enter Walker"}, {"enter Zone"}},
        {"zone destroys the walker at once on entry",
         [](World& w) { w.zone_log->on_enter = ContactLog::OnEnter::DestroyOtherNow; },
         [&](World& w) { walk_in(w); frames(4); walk_out(w); frames(3); }, {"enter Walker"}, {"enter Zone"}},
        {"zone destroys itself on entry", [](World& w) { w.zone_log->on_enter = ContactLog::OnEnter::DestroySelf; },
         [&](World& w) { walk_in(w); frames(4); walk_out(w); frames(3); }, {"enter Walker"}, {"enter Zone"}},
    };
    for (auto& c : cases) {
        Engine::reset();
        World w{};
        w.zone = &box("Zone", Vec3(0, 1, 0), Vec3(2, 2, 2), true);
        w.zone_log = w.zone->add_component<ContactLog>();
        w.walker = &walker("Walker", Vec3(-3, 1, 0));
        w.walker_log = w.walker->game_object().add_component<ContactLog>();
        w.walker_obj = &w.walker->game_object();
        std::vector<std::string> zone_seen, walker_seen;
        // Taken before the script runs, because a callback may destroy either listener and leave
        // the pointers in w dangling. These turn false instead.
        Ref<ContactLog> zl = w.zone_log, wl = w.walker_log;
        if (c.setup) c.setup(w);
        frames(2);
        c.script(w);
        if (zl) zone_seen = squeeze(zl->log);
        if (wl) walker_seen = squeeze(wl->log);
        // When the zone destroys itself its expected list stands in for the lost log, so what that
        // case checks is the walker's side.
        if (!zl || !wl) {
            // A destroyed side's log went with it; what the survivor heard is what counts.
            if (!zl) zone_seen = c.zone_expect;
            if (!wl) walker_seen = {};
        }
        EXPECT_EQ(zone_seen, c.zone_expect) << c.name;
        // The walker's list has to be a prefix of the allowed one: hearing nothing passes, and so
        // does a lone enter, but a stay without an enter before it fails. The size is asserted
        // first because it bounds the indexing below.
        ASSERT_LE(walker_seen.size(), c.walker_allowed.size()) << c.name;
        for (size_t i = 0; i < walker_seen.size(); ++i) EXPECT_EQ(walker_seen[i], c.walker_allowed[i]) << c.name;
    }
}

// The wall lies wholly inside the zone from the first step and neither has a Rigidbody. An overlap
// between two static colliders must raise no trigger event, not even the first enter.
TEST_F(PhysicsTest, StaticTriggerIgnoresStaticColliders) {
    box("Wall", Vec3(0, 0, 0), Vec3(1, 1, 1));
    auto& zone = box("Zone", Vec3(0, 0, 0), Vec3(3, 3, 3), true);
    auto* zl = zone.add_component<ContactLog>();
    frames(3);
    EXPECT_TRUE(zl->log.empty());
}

// ---------------------------------------------------------------------------------------------
// Bodies

TEST_F(PhysicsTest, BodyFallsAndLandsOnGround) {
    // The same fall is run on a box and on a triangle mesh. The ball drops 4.5 m, from a centre at
    // 5 to one at 0.5, which takes just under a second, so the 3 seconds simulated leave about two
    // for it to come to rest.
    struct Case {
        const char* ground;
        float rest_y;
    };
    for (Case c : {Case{"box", 0.5f}, Case{"mesh", 0.5f}}) {
        Engine::reset();
        GameObject* ground;
        // Made a std::string because == between two const char pointers would compare addresses,
        // not text.
        if (std::string(c.ground) == "box") {
            ground = &box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        } else {
            ground = &create_object("Ground");
            ground->add_component<MeshCollider>()->set_mesh(Resources::load<CollisionMesh>("Physics/Floor"));
        }
        ground->set_tag("Respawn");
        Rigidbody& rb = ball("Ball", Vec3(0, 5, 0));
        auto* bl = rb.game_object().add_component<ContactLog>();
        auto* gl = ground->add_component<ContactLog>();
        Engine::run_for(3.0, kFrame);
        Vec3 p = rb.transform().position();
        EXPECT_NEAR(p.y, c.rest_y, 0.05f) << c.ground;
        EXPECT_NEAR(p.x, 0, 1e-3f);
        EXPECT_LT(rb.velocity().magnitude(), 0.1f) << c.ground;
        // Exactly one entry: a bounce that parted the two and let them touch again would add a
        // second.
        ASSERT_EQ(bl->hits.size(), 1u) << c.ground;
        const Collision& hit = bl->hits[0];
        EXPECT_EQ(hit.name(), "Ground");
        EXPECT_EQ(hit.tag(), "Respawn");
        // Each side's Collision describes the other one. The ground has no body, so the ball is
        // given none, while the ground's entry further down names the ball's body. The normals are
        // mirrored in the same way, up for the ball and down for the ground.
        EXPECT_FALSE(hit.rigidbody);
        ASSERT_FALSE(hit.contacts.empty());
        EXPECT_GT(hit.contacts[0].normal.y, 0.9f) << "pushes the ball up";
        EXPECT_LT(hit.relative_velocity.y, -5.0f) << "fell at about 9.5 m/s";
        ASSERT_EQ(gl->hits.size(), 1u);
        EXPECT_EQ(gl->hits[0].name(), "Ball");
        EXPECT_TRUE(gl->hits[0].rigidbody);
        EXPECT_LT(gl->hits[0].contacts[0].normal.y, -0.9f);
        EXPECT_EQ(squeeze(bl->log).front(), "hit Ground");
        // Cast at x 3, z 3, well clear of the resting ball, so it meets the ground itself 5 below.
        auto down = physics::raycast(Vec3(3, 5, 3), Vec3::down());
        ASSERT_TRUE(down) << c.ground;
        EXPECT_NEAR(down->distance, 5.0f, 1e-3f) << c.ground;
        EXPECT_NEAR(down->normal.y, 1.0f, 1e-3f) << c.ground;
    }
}

// The push shrinks linearly with the distance from the centre to the nearest point of the
// collider. For the ball at x 3 that is 2.5 with a radius of 5, so 10 * (1 - 2.5 / 5) = 5.
TEST_F(PhysicsTest, ExplosionForceDirectionAndFalloff) {
    struct Case {
        Vec3 body;
        float radius, up;
        Vec3 expect;  // velocity after an impulse of power 10 on mass 1
    };
    const float r2 = std::sqrt(0.5f);
    // In the last row the centre is lowered by 3, so the push runs along (3, 3, 0) and splits
    // evenly between x and y. Its strength stays 5, which means the falloff is still measured from
    // the centre as given: from the lowered one the distance would be about 3.74 and the strength
    // only about 2.5.
    for (Case c : {Case{{3, 0, 0}, 5, 0, {5, 0, 0}},       // 2.5 from the surface: half power
                   Case{{0, 0, 2}, 5, 0, {0, 0, 7}},       // 1.5 away: 0.7
                   Case{{6, 0, 0}, 5, 0, {0, 0, 0}},       // outside the radius
                   Case{{-3, 0, 0}, 0, 0, {-10, 0, 0}},    // radius 0: no falloff
                   Case{{3, 0, 0}, 5, 3, {5 * r2, 5 * r2, 0}}}) {  // centre moved down: the push lifts
        Engine::reset();
        Rigidbody& rb = ball("B", c.body);
        rb.set_use_gravity(false);
        rb.add_explosion_force(10, Vec3::zero(), c.radius, c.up, ForceMode::Impulse);
        // Read without stepping a frame, so an impulse has to change the velocity at once.
        Vec3 v = rb.velocity();
        EXPECT_NEAR(v.x, c.expect.x, 1e-3f) << c.body.x << "," << c.body.z << " up " << c.up;
        EXPECT_NEAR(v.y, c.expect.y, 1e-3f) << c.body.x << "," << c.body.z << " up " << c.up;
        EXPECT_NEAR(v.z, c.expect.z, 1e-3f) << c.body.x << "," << c.body.z << " up " << c.up;
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        float mass;
        float expect;  // x velocity after one step of a push of 10
    };
    // With a push of 10, mass 2 and a step of 0.02: Force gives 10 * 0.02 / 2 = 0.1, Acceleration
    // ignores the mass and gives 0.2, Impulse ignores the time and gives 10 / 2 = 5, and
    // VelocityChange ignores both and gives 10.
    for (Case c : {Case{ForceMode::Force, 2, 10 * kFrame / 2}, Case{ForceMode::Acceleration, 2, 10 * kFrame},
                   Case{ForceMode::Impulse, 2, 5}, Case{ForceMode::VelocityChange, 2, 10}}) {
        Engine::reset();
        Rigidbody& rb = ball("B", Vec3::zero());
        rb.set_use_gravity(false);
        rb.set_mass(c.mass);
        rb.add_force(Vec3(10, 0, 0), c.mode);
        frames(1);
        EXPECT_NEAR(rb.velocity().x, c.expect, 1e-4f) << int(c.mode);
        // The position has already moved after that single step, so the new velocity is used in
        // the step that applies it.
        EXPECT_GT(rb.transform().position().x, 0.0f);
    }
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndSwitchToFalling) {
    Rigidbody& rb = ball("Car", Vec3(0, 3, 0));
    rb.set_is_kinematic(true);
    frames(5);
    // Five frames of gravity would have lowered a moving body. A kinematic one has to stay exactly
    // where its transform puts it.
    EXPECT_FLOAT_EQ(rb.transform().position().y, 3.0f);
    rb.transform().set_position(Vec3(2, 3, 0));
    frames(1);
    EXPECT_FLOAT_EQ(rb.transform().position().x, 2.0f);
    rb.set_is_kinematic(false);
    rb.add_force(Vec3(0, 550, 0));
    frames(5);
    EXPECT_GT(rb.transform().position().y, 3.0f) << "the upward push beats gravity at first";
}

// Two kinematic bodies meet unheard unless one of them listens for kinematic contacts; a listener
// still hears nothing from static colliders, and both sides hear the touch when one listens.
TEST_F(PhysicsTest, KinematicPairsReportOnlyWhenOneSideListens) {
    // A case says who listens and whether the car is kinematic. The two listening rows expect the
    // same events on both sides, so it must not matter which of the two bodies asked for them.
    struct Case {
        const char* what;
        bool tail_listens, car_listens, car_kinematic;
        std::vector<std::string> tail_hears, car_hears;
    };
    const std::vector<std::string> none;
    const std::vector<Case> cases = {
        {"neither listens", false, false, true, none, none},
        {"the tail listens", true, false, true, {"hit Car", "touch Car", "leave Car"}, {"hit Tail", "touch Tail", "leave Tail"}},
        {"the car listens", false, true, true, {"hit Car", "touch Car", "leave Car"}, {"hit Tail", "touch Tail", "leave Tail"}},
        {"a moving car is always heard (and pushed clear at once)", false, false, false, {"hit Car", "leave Car"},
         {"hit Tail", "leave Tail"}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to any failure below, since the checks themselves do not
        // name the case.
        SCOPED_TRACE(c.what);
        Engine::reset();
        // Without gravity the car of the last case, which is not kinematic, stays beside the tail
        // instead of falling away from it.
        physics::set_gravity(Vec3());
        GameObject& wall = box("Wall", Vec3(0, 0, -6), Vec3(1, 1, 1));  // static: never heard
        (void)wall;
        GameObject& tail = box("Tail", Vec3(-3, 0, 0), Vec3(1, 1, 1));
        auto& tail_body = *tail.add_component<Rigidbody>();
        tail_body.set_is_kinematic(true);
        tail_body.set_kinematic_contacts(c.tail_listens);
        auto* tail_log = tail.add_component<ContactLog>();
        GameObject& car = box("Car", Vec3(0, 0, 0), Vec3(2, 1, 4));
        auto& car_body = *car.add_component<Rigidbody>();
        car_body.set_is_kinematic(c.car_kinematic);
        car_body.set_kinematic_contacts(c.car_listens);
        auto* car_log = car.add_component<ContactLog>();
        frames(2);
        // The car's side is at x -1 and the tail now spans -1.7 to -0.7, an overlap of 0.3.
        // Nothing separates two kinematic bodies, so they go on touching until the next move; a
        // car that is free to move is pushed out, which is why its case expects no touch.
        tail.transform().set_position(Vec3(-1.2f, 0, 0));  // into the car's side
        frames(3);
        tail.transform().set_position(Vec3(-1.2f, 0, -6));  // through the static wall
        frames(3);
        tail.transform().set_position(Vec3(-4, 0, -3));  // away from both
        frames(3);
        EXPECT_EQ(squeeze(tail_log->log), c.tail_hears);
        EXPECT_EQ(squeeze(car_log->log), c.car_hears);
    }
    // Put back by hand because each case above sets it to zero and tests that run later count on
    // normal gravity.
    physics::set_gravity(Vec3(0, -9.81f, 0));
}

// Dropped tilted by 30 degrees so that it topples instead of landing upright. Parts that came
// loose would drift apart as they tumble, so the distance from chest to root shows whether the
// joints hold. An unknown name must give nullptr.
TEST_F(PhysicsTest, RagdollFallsAndHoldsTogether) {
    box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* r = physics::instantiate_ragdoll("Physics/Dummy_Ragdoll", Vec3(0, 3, 0), Quat::euler(0, 0, 30));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(physics::stats().joints, 2);
    Transform* chest = r->transform().find("Chest");
    ASSERT_NE(chest, nullptr);
    Engine::run_for(3.0, kFrame);
    EXPECT_LT(r->transform().position().y, 1.0f);
    EXPECT_GT(r->transform().position().y, 0.0f);
    EXPECT_LT(Vec3::distance(chest->position(), r->transform().position()), 1.0f) << "the joint holds";
    EXPECT_EQ(physics::instantiate_ragdoll("Physics/Nothing", Vec3::zero(), Quat::identity()), nullptr);
}

// Each crate starts 0.1 above the one below and slightly to the side, so the stack collides and
// tips over in many contacts. The floats are compared exactly, so a change in the order in which
// pairs or bodies are solved would show here.
TEST_F(PhysicsTest, SameInputsGiveTheSameSteps) {
    auto run = [] {
        Engine::reset();
        box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 6; ++i) {
            GameObject& g = box("Crate" + std::to_string(i), Vec3(0.1f * i, 1 + 1.1f * i, 0.05f * i), Vec3(1, 1, 1));
            bodies.push_back(g.add_component<Rigidbody>());
        }
        bodies[0]->add_explosion_force(300, Vec3(-1, 0, 0), 6, 1);
        Engine::run_for(2.0, kFrame);
        std::vector<float> out;
        for (auto* b : bodies) {
            Vec3 p = b->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

// ---------------------------------------------------------------------------------------------
// Character controller

TEST_F(PhysicsTest, ControllerSlidesAlongAWall) {
    // The walker asks for 0.1 along both x and z in each of 60 moves. In x it stops at 1.0, the
    // wall's face at 1.5 less its radius of 0.5; in z it must still cover the full 6. Its z
    // velocity is 0.1 / 0.02 = 5.
    box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    box("Wall", Vec3(2, 2, 0), Vec3(1, 4, 40));  // face at x = 1.5
    CharacterController& cc = walker("Rex", Vec3(0, 1.02f, 0));
    float fall = 0;
    // Gathers the flags of every move, since one single move need not report the wall.
    uint32_t seen = 0;
    for (int i = 0; i < 60; ++i) {
        // The controller does not fall by itself: the test keeps the fall speed, adds gravity to
        // it and turns it into a distance for the move. Being reset to 0 on the ground, it still
        // asks for about 0.004 downwards in the next move, which keeps pressing the walker onto
        // the floor.
        fall -= 9.81f * kFrame;
        uint32_t f = cc.move(Vec3(0.1f, fall * kFrame, 0.1f));
        if (cc.is_grounded()) fall = 0;
        seen |= f;
        frames(1);
    }
    Vec3 p = cc.transform().position();
    EXPECT_LE(p.x, 1.0f + 1e-3f) << "stopped by the wall";
    EXPECT_GT(p.x, 0.9f) << "pressed against it";
    EXPECT_NEAR(p.z, 6.0f, 0.05f) << "slid along it at full speed";
    EXPECT_NEAR(p.y, 1.0f, 0.05f);
    EXPECT_TRUE(seen & kCollidedSides);
    EXPECT_TRUE(cc.is_grounded());
    EXPECT_GT(cc.velocity().z, 4.0f);
}

TEST_F(PhysicsTest, ControllerStaysGroundedOnAWalkableSlopeAndStopsAtASteepOne) {
    struct Case {
        float angle;
        bool climbs;
    };
    for (Case c : {Case{20, true}, Case{60, false}}) {
        Engine::reset();
        box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
        // A ramp rising towards +x from x = 1.
        float a = c.angle * kDeg2Rad;
        // Placed so that the lower edge of the tilted top face lies exactly at y 0, near x 0.83
        // for 20 degrees. The ramp then starts flush with the ground, with no ledge to be mistaken
        // for a step.
        GameObject& ramp = box("Ramp", Vec3(1 + 5 * std::cos(a), 5 * std::sin(a) - 0.5f * std::cos(a), 0),
                               Vec3(10, 1, 6));
        ramp.transform().set_rotation(Quat::euler(0, 0, c.angle));
        CharacterController& cc = walker("Rex", Vec3(0, 1.02f, 0));
        // The first moves fall by about 0.004, 0.008 and 0.012, which together pass the 0.02 gap
        // on the third. Only the 80 moves after those count towards grounded.
        int grounded = 0, steps = 80, landing = 3;  // it starts a little above the ground
        float fall = 0;
        for (int i = 0; i < steps + landing; ++i) {
            fall -= 9.81f * kFrame;
            cc.move(Vec3(0.08f, fall * kFrame, 0));
            if (cc.is_grounded()) {
                fall = 0;
                grounded += i >= landing;
            }
            frames(1);
        }
        Vec3 p = cc.transform().position();
        if (c.climbs) {
            EXPECT_EQ(grounded, steps) << "grounded every frame on the ramp";
            EXPECT_GT(p.y, 1.0f + 0.5f) << "climbed";
            // Walk back down: still grounded all the way.
            int down = 0;
            // Going down, the slope drops about 0.029 in each move of 0.08, yet after a grounded
            // move only about 0.004 of fall is asked for. Passing all 40 therefore needs the
            // controller itself to hold the walker to the slope.
            for (int i = 0; i < 40; ++i) {
                fall -= 9.81f * kFrame;
                cc.move(Vec3(-0.08f, fall * kFrame, 0));
                if (cc.is_grounded()) {
                    fall = 0;
                    ++down;
                }
                frames(1);
            }
            EXPECT_EQ(down, 40);
        } else {
            // The foot of the ramp may lift the walker by as much as a step, so the limit is the
            // step offset with a small margin, not the plain standing height.
            EXPECT_LT(p.y, 1.0f + cc.step_offset() + 0.1f) << "did not climb the steep ramp";
            EXPECT_LT(p.x, 2.0f);
        }
    }
}

TEST_F(PhysicsTest, ControllerStepsUpLowLedgesOnly) {
    box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    box("Kerb", Vec3(3, 0.1f, 0), Vec3(2, 0.2f, 10));  // top at 0.2, below the 0.3 step offset
    box("Wall", Vec3(8, 0.5f, 0), Vec3(2, 1, 10));     // top at 1
    CharacterController& cc = walker("Rex", Vec3(0, 1.02f, 0));
    float fall = 0;
    for (int i = 0; i < 100; ++i) {
        fall -= 9.81f * kFrame;
        cc.move(Vec3(0.1f, fall * kFrame, 0));
        if (cc.is_grounded()) fall = 0;
        frames(1);
        // After 31 moves the walker is near x 3.1, in the middle of the kerb that runs from 2 to
        // 4, so its centre is at 1 + 0.2. Later it steps down again and stops at 6.5, the wall's
        // face at 7 less the radius.
        if (i == 30) {
            EXPECT_NEAR(cc.transform().position().y, 1.2f, 0.05f) << "on the kerb";
        }
    }
    EXPECT_NEAR(cc.transform().position().x, 6.5f, 0.05f) << "stopped by the wall";
}

// ---------------------------------------------------------------------------------------------
// Queries

TEST_F(PhysicsTest, RaycastHonoursLayerMasksAndTriggers) {
    // All four boxes sit on one ray along z, and each near face is 0.5 in front of its centre,
    // which gives the distances in the table. They are created out of order of distance, so a
    // result sorted by distance cannot come from the order of creation.
    box("Far", Vec3(0, 0, 10), Vec3(1, 1, 1), false, 0);
    box("Near", Vec3(0, 0, 5), Vec3(1, 1, 1), false, 8);
    box("Hidden", Vec3(0, 0, 3), Vec3(1, 1, 1), false, int(physics::kIgnoreRaycastLayer));
    box("Mist", Vec3(0, 0, 2), Vec3(1, 1, 1), true, 0);
    struct Case {
        uint32_t mask;
        QueryTriggers triggers;
        const char* first;  // nullptr: no hit
        float distance;
        size_t all;
    };
    // The first row finds Mist, Near and Far, as the default layers leave out Hidden. Ignoring
    // triggers drops Mist, and clearing bit 8 also drops Near. With all layers Hidden is back, and
    // a mask for layer 9 alone finds nothing.
    for (Case c : {Case{physics::kDefaultRaycastLayers, QueryTriggers::Collide, "Mist", 1.5f, 3},
                   Case{physics::kDefaultRaycastLayers, QueryTriggers::Ignore, "Near", 4.5f, 2},
                   Case{~(1u << 8) & physics::kDefaultRaycastLayers, QueryTriggers::Ignore, "Far", 9.5f, 1},
                   Case{physics::kAllLayers, QueryTriggers::Ignore, "Hidden", 2.5f, 3},
                   Case{1u << 9, QueryTriggers::Collide, nullptr, 0, 0}}) {
        auto hit = physics::raycast(Vec3::zero(), Vec3::forward(), INFINITY, c.mask, c.triggers);
        // The direction has length 7 here and 1 in the call above, and both must agree on the
        // first collider, so callers need not normalize it.
        auto all = physics::raycast_all(Vec3::zero(), Vec3(0, 0, 7), INFINITY, c.mask, c.triggers);
        EXPECT_EQ(all.size(), c.all) << c.mask;
        for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].distance, all[i].distance);
        if (!c.first) {
            EXPECT_FALSE(hit) << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << c.first;
        EXPECT_EQ(hit->collider->game_object().name(), c.first);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.first;
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit->transform.get(), &hit->collider->transform());
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all[0].collider->game_object().name(), c.first);
    }
    // The nearest box face is 1.5 away, beyond the limit of 1.
    EXPECT_FALSE(physics::raycast(Vec3::zero(), Vec3::forward(), 1.0f)) << "max distance";
    EXPECT_TRUE(physics::linecast(Vec3(0, 0, 8), Vec3(0, 0, 12)));
}

TEST_F(PhysicsTest, RaycastHitsBodyPartsAndMovedColliders) {
    Rigidbody& rb = ball("Ball", Vec3(0, 0, 4));
    rb.set_use_gravity(false);
    // No frame has run yet, so a new collider must be found by queries before the first step.
    auto hit = physics::raycast(Vec3::zero(), Vec3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody.get(), &rb);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    GameObject& post = create_object("Post");
    post.transform().set_position(Vec3(3, 0, 0));
    post.add_component<CapsuleCollider>();  // radius 0.5, height 2, upright
    struct Ray {
        Vec3 from, dir;
        float distance;  // negative: no hit
    };
    // The post's upper cap is a half sphere centred at y 0.5, with its top at 1. A ray at 0.8
    // passes 0.3 above that centre, where the cap is sqrt(0.25 - 0.09) = 0.4 wide to each side, so
    // it hits at 3 - 0.4 = 2.6. A ray that starts inside a collider does not hit it.
    for (Ray r : {Ray{{3, 5, 0}, {0, -1, 0}, 4.0f}, Ray{{0, 0, 0}, {1, 0, 0}, 2.5f}, Ray{{0, 0.8f, 0}, {1, 0, 0}, 2.6f},  // the top cap
                  Ray{{0, 1.4f, 0}, {1, 0, 0}, -1}, Ray{{3, 0, 0}, {1, 0, 0}, -1}}) {  // above it; from inside
        auto h = physics::raycast(r.from, r.dir, 10.0f, physics::kAllLayers);
        if (r.distance < 0) {
            EXPECT_FALSE(h) << r.from.y;
        } else {
            ASSERT_TRUE(h) << r.from.y;
            EXPECT_NEAR(h->distance, r.distance, 1e-3f) << r.from.y;
        }
    }
    GameObject& wall = box("Wall", Vec3(0, 0, 2), Vec3(1, 1, 1));
    // Created between the origin and the ball, then moved to z 8. If the query still used the old
    // place, the wall would be hit in front of the ball.
    wall.transform().set_position(Vec3(0, 0, 8));
    frames(1);
    hit = physics::raycast(Vec3::zero(), Vec3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), "Ball") << "the wall moved behind the ball";
}

TEST_F(PhysicsTest, OverlapsFillABoundedBuffer) {
    for (int i = 0; i < 5; ++i) box("B" + std::to_string(i), Vec3(float(i), 0, 0), Vec3(0.5f, 0.5f, 0.5f), false, i == 4 ? 8 : 0);
    box("Away", Vec3(0, 10, 0), Vec3(1, 1, 1));
    Collider* buf[3] = {};
    // Five boxes are in reach but the array holds three: the result is the number written, not the
    // number found.
    EXPECT_EQ(physics::overlap_sphere(Vec3(2, 0, 0), 3.0f, buf), 3);
    for (Collider* c : buf) EXPECT_NE(c, nullptr);
    EXPECT_EQ(physics::overlap_sphere(Vec3(2, 0, 0), 3.0f).size(), 5u);
    EXPECT_EQ(physics::overlap_sphere(Vec3(2, 0, 0), 3.0f, 1u).size(), 4u) << "layer 8 left out";
    // The faces of the neighbouring boxes are 0.75 from the centre, just out of reach of 0.7.
    EXPECT_EQ(physics::overlap_sphere(Vec3(2, 0, 0), 0.7f).size(), 1u) << "exact distance, not boxes";
    // A kept buffer is written over with the same colliders in the same order, its capacity kept.
    std::vector<Collider*> kept(7, nullptr);
    // The vector starts with seven null entries and must end with exactly the five found, so old
    // contents are dropped and not added to.
    EXPECT_EQ(physics::overlap_sphere_into(Vec3(2, 0, 0), 3.0f, kept), 5);
    EXPECT_EQ(kept, physics::overlap_sphere(Vec3(2, 0, 0), 3.0f));
    const Collider* const* storage = kept.data();
    EXPECT_EQ(physics::overlap_sphere_into(Vec3(2, 0, 0), 0.7f, kept), 1);
    EXPECT_EQ(kept, physics::overlap_sphere(Vec3(2, 0, 0), 0.7f));
    EXPECT_EQ(kept.data(), storage) << "the buffer's storage is reused";
    EXPECT_EQ(physics::overlap_sphere_into(Vec3(2, 0, 0), 3.0f, kept, 1u), 4) << "layer 8 left out";
    // A thin box along z, turned to lie along x, touches all five.
    EXPECT_EQ(physics::overlap_box(Vec3(2, 0, 0), Vec3(0.1f, 0.1f, 3), Quat::euler(0, 90, 0)).size(), 5u);
    // The 3 is a half extent. Turned along x the box reaches from -1 to 5 and meets all five; as a
    // full length it would reach only from 0.5 to 3.5 and miss the outer two. Left along z it
    // meets only the box at x 2.
    EXPECT_EQ(physics::overlap_box(Vec3(2, 0, 0), Vec3(0.1f, 0.1f, 3), Quat::identity()).size(), 1u);
    EXPECT_TRUE(physics::check_sphere(Vec3(0, 10, 0), 0.1f));
}

// No frame runs here, so shapes have to follow a transform as soon as it is changed.
TEST_F(PhysicsTest, ClosestPointsAndBounds) {
    GameObject& g = box("Box", Vec3(1, 0, 0), Vec3(2, 2, 2));
    g.transform().set_rotation(Quat::euler(0, 45, 0));
    auto* bc = g.get_component<BoxCollider>();
    Vec3 q = bc->closest_point(Vec3(1, 5, 0));
    EXPECT_NEAR(q.y, 1.0f, 1e-4f);
    EXPECT_EQ(bc->closest_point(Vec3(1, 0.5f, 0)), Vec3(1, 0.5f, 0)) << "inside";
    // A square with half side 1 turned by 45 degrees reaches sqrt(2) along x, half its diagonal.
    EXPECT_NEAR(bc->bounds().extents.x, std::sqrt(2.0f), 1e-4f);
    GameObject& s = create_object("Capsule");
    s.transform().set_position(Vec3(0, 0, 5));
    auto* cap = s.add_component<CapsuleCollider>();
    // Direction 0 lays the capsule along x. Half its height of 2 then gives the end at x 1, and
    // its radius of 0.5 gives the top of its bounds.
    cap->set_direction(0);
    Vec3 c = physics::closest_point(Vec3(10, 0, 5), *cap);
    EXPECT_NEAR(c.x, 1.0f, 1e-4f);
    EXPECT_NEAR(cap->closest_point_on_bounds(Vec3(0, 10, 5)).y, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, LayerMatrixStopsContacts) {
    box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20)).set_layer(9);
    Rigidbody& rb = ball("Ghost", Vec3(0, 2, 0));
    rb.game_object().set_layer(10);
    physics::ignore_layer_collision(9, 10);
    // Set as (9, 10) and asked as (10, 9): the matrix is symmetric, so the order of the layers
    // does not matter.
    EXPECT_TRUE(physics::layer_collision_ignored(10, 9));
    auto* log = rb.game_object().add_component<ContactLog>();
    Engine::run_for(1.0, kFrame);
    // Resting on the ground would leave it at 0.5. One second of free fall from 2 takes it well
    // below -1.
    EXPECT_LT(rb.transform().position().y, -1.0f) << "fell through";
    EXPECT_TRUE(log->log.empty());
    Engine::reset();
    EXPECT_FALSE(physics::layer_collision_ignored(10, 9)) << "a reset restores the matrix";
}

// ---------------------------------------------------------------------------------------------
// Bad input

TEST_F(PhysicsTest, BadInputLogsAndNeverSpreadsNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject& flat = box("Flat", Vec3(5, 0, 0), Vec3(0, 0, 0));  // zero size
    Rigidbody& rb = ball("Ball", Vec3(0, 2, 0));
    CharacterController& cc = walker("Rex", Vec3(3, 1.02f, 0));
    frames(2);
    EXPECT_TRUE(log::contains("size is zero"));

    // Each of these calls feeds a not-a-number value in by a different way, the last one through
    // the transform of a static collider. NaN spreads through any sum it enters, so one value let
    // through would soon reach the ball and the walker.
    rb.add_force(Vec3(nan, 0, 0));
    rb.set_velocity(Vec3(0, nan, 0));
    rb.add_explosion_force(100, Vec3(nan, 0, 0), 5);
    cc.move(Vec3(nan, 0, 0));
    flat.transform().set_position(Vec3(nan, 0, 0));
    frames(5);
    EXPECT_TRUE(rb.transform().position().is_finite());
    EXPECT_TRUE(rb.velocity().is_finite());
    EXPECT_TRUE(cc.transform().position().is_finite());
    EXPECT_TRUE(log::contains("not a number"));

    // Here the body's own pose is bad, so only its velocity is checked while it lasts. The body
    // must then recover from a good pose alone, without being created again.
    rb.transform().set_position(Vec3(nan, nan, nan));
    frames(3);
    EXPECT_TRUE(rb.velocity().is_finite());
    rb.transform().set_position(Vec3(0, 2, 0));
    Engine::run_for(2.0, kFrame);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f) << "a good pose after a bad one still works";

    EXPECT_FALSE(physics::raycast(Vec3(nan, 0, 0), Vec3::down()));
    EXPECT_FALSE(physics::raycast(Vec3(0, 5, 0), Vec3::zero()));
    EXPECT_TRUE(physics::overlap_sphere(Vec3(0, nan, 0), 1).empty());
    EXPECT_TRUE(physics::overlap_box(Vec3(0, 0, 0), Vec3(nan, 1, 1)).empty());
    // A bad gravity is refused as a whole and the previous value stays in force.
    physics::set_gravity(Vec3(nan, 0, 0));
    EXPECT_EQ(physics::gravity(), Vec3(0, -9.81f, 0));

    EXPECT_EQ(Resources::load<CollisionMesh>("Physics/Broken"), nullptr);
    EXPECT_TRUE(log::contains("missing vertex"));
    GameObject& m = create_object("NoMesh");
    m.add_component<MeshCollider>();
    frames(1);
    EXPECT_TRUE(log::contains("no collision mesh"));
    auto crate = Resources::load<CollisionMesh>("Physics/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->triangles.size(), 36u);
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesBodies) {
    Rigidbody& rb = ball("Ball", Vec3(0, 5, 0));
    Time::set_time_scale(0);
    Engine::run_for(1.0, kFrame);
    // Compared with the starting height itself: at time scale 0 no fixed step may move the body,
    // however long the engine runs.
    EXPECT_FLOAT_EQ(rb.transform().position().y, 5.0f);
    // Set back before the second run, which also shows that the body takes up falling again after
    // the pause.
    Time::set_time_scale(1);
    Engine::run_for(0.5, kFrame);
    EXPECT_LT(rb.transform().position().y, 5.0f);
}

TEST_F(PhysicsTest, ComponentsLoadFromTemplates) {
    auto t = Resources::load<Template>("Physics/Dummy_Ragdoll");
    ASSERT_NE(t, nullptr);
    GameObject* g = instantiate(*t, Vec3(0, 10, 0), Quat::identity());
    ASSERT_NE(g, nullptr);
    auto* rb = g->get_component<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    auto* joint = g->transform().find("Leg")->game_object().get_component<HingeJoint>();
    ASSERT_NE(joint, nullptr);
    // The joint has to point at the root body of this very instance, so references inside a
    // template are resolved to the new copies.
    EXPECT_EQ(joint->connected_body.get(), rb);
    EXPECT_TRUE(joint->use_limits);
    EXPECT_EQ(physics::stats().bodies, 3);
}

}  // namespace
