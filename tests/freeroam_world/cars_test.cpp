#include "freeroam/world/cars.h"
#include "freeroam/world/humans.h"
#include "platform/spline.h"
#include "world_fixture.h"

using namespace eng;
using world_test::kFrame;
using world_test::WorldTest;

namespace {

struct CarTest : WorldTest {
    GameObject* road = nullptr;
    // A sedan on the ground, driving a straight road along x.
    GameObject& car(Vec3 at) {
        ground();
        road = &create_object("Road");
        auto* path = road->add_component<SplinePath>();
        path->points = {Vec3(at.x, 0, at.z), Vec3(at.x + 200, 0, at.z)};
        path->mode = SplineMode::Linear;
        GameObject& g = place("Prefabs/Cars/Sedan", at);
        auto* f = g.add_component<SplineFollower>();
        f->set_spline(path);
        f->speed = 0;  // parked on its path, so the creature stays beside it
        f->orient = false;
        return g;
    }
};

TEST_F(CarTest, KnockedUpOnceButMadeNonKinematicOnEveryEntry) {
    GameObject& g = car(Vec3());
    auto* rb = g.get_component<Rigidbody>();
    auto* follower = g.get_component<SplineFollower>();
    Engine::step(kFrame);
    ASSERT_TRUE(rb->is_kinematic());
    GameObject& dino = creature(Vec3(2.0f, 0, 0));  // in the car's trigger, beside its body
    run(0.3);
    EXPECT_EQ(g.tag(), "Untagged");
    EXPECT_FALSE(follower->enabled());
    EXPECT_FALSE(follower->spline);
    EXPECT_FALSE(rb->is_kinematic());
    EXPECT_GT(g.transform().position().y, 1.0f);  // 550 up
    EXPECT_EQ(played("CarCrash"), 1);

    run(3.0);  // back on the ground
    rb->set_is_kinematic(true);
    dino.transform().set_position(Vec3(g.transform().position().x + 30, 0, 0));
    run(0.2);
    dino.transform().set_position(g.transform().position() + Vec3(2.0f, 0, 0));
    run(0.2);
    EXPECT_FALSE(rb->is_kinematic());  // every entry
    EXPECT_EQ(played("CarCrash"), 1);  // but one knock-up
    EXPECT_LT(g.transform().position().y, 0.5f);
}

TEST_F(CarTest, ChargingExplodesItOnceForTwoHundred) {
    struct Case {
        int utok;
        double seconds;  // enough for 7 hits at the state's gap
    };
    const Case cases[] = {{2, 1.0}, {1, 2.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utok);
        Engine::reset();
        prefs::set_int("SkoreDomy", 0);
        prefs::set_int("utok", c.utok);
        GameObject& g = car(Vec3());
        g.set_tag("Untagged");  // already knocked up: it stays beside the creature
        auto* car = g.get_component<explozeAuta>();
        Engine::step(kFrame);
        creature(Vec3(2.0f, 0, 0));
        run(c.seconds);
        EXPECT_TRUE(car->dead);
        EXPECT_LE(car->zivotnost, 0);
        EXPECT_TRUE(car->exploze->active_self());
        EXPECT_TRUE(g.get_component<Rigidbody>()->is_kinematic());  // the wreck stays
        EXPECT_EQ(played("CarExplosion"), 1);
        int hits = played("CarHit1") + played("CarHit2");
        EXPECT_GE(hits, 3);
        EXPECT_LE(hits, 7);
        run(1.0);
        EXPECT_EQ(prefs::get_int("SkoreDomy"), 200);
        EXPECT_EQ(played("CarExplosion"), 1);
        audio::clear_played();
    }
}

TEST_F(CarTest, ExplosionRemovesItselfAfterItsTimeout) {
    GameObject& g = car(Vec3());
    g.set_tag("Untagged");
    auto* c = g.get_component<explozeAuta>();
    Ref<GameObject> effect = c->exploze;
    Engine::step(kFrame);
    c->KillMP();
    run(1.0);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->get_component<ParticleSystem>()->is_emitting());  // stopped after 0.5 s
    run(2.0);
    EXPECT_FALSE(effect);  // 0.5 s plus its 2 s timeout
}

TEST_F(CarTest, OnlineThereIsNoScore) {
    prefs::set_int("single", 0);
    prefs::set_int("utok", 2);
    GameObject& g = car(Vec3());
    g.set_tag("Untagged");
    Engine::step(kFrame);
    creature(Vec3(2.0f, 0, 0));
    run(1.0);
    EXPECT_TRUE(g.get_component<explozeAuta>()->dead);
    EXPECT_EQ(prefs::get_int("SkoreDomy"), 0);
}

// A creature's tail: a kinematic body that listens for kinematic contacts, moved by the creature.
GameObject& tail_at(Vec3 at) {
    GameObject& tail = create_object("Tail");
    tail.transform().set_position(at);
    auto* body = tail.add_component<Rigidbody>();
    body->set_is_kinematic(true);
    body->set_kinematic_contacts(true);
    tail.add_component<BoxCollider>()->set_size(Vec3(0.6f, 0.6f, 2));
    tail.add_component<ocas>();
    return tail;
}

TEST_F(CarTest, TailStrikeKnocksADrivingCarUpOnce) {
    GameObject& g = car(Vec3());
    auto* rb = g.get_component<Rigidbody>();
    auto* follower = g.get_component<SplineFollower>();
    Engine::step(kFrame);
    ASSERT_TRUE(rb->is_kinematic());
    GameObject& tail = tail_at(Vec3(-6, 0.75f, 0));
    run(0.1);
    tail.transform().set_position(Vec3(-1.2f, 0.75f, 0));  // the tail swings into the car's side
    run(0.3);
    EXPECT_EQ(g.tag(), "wood");                // a smashable thing from now on
    EXPECT_FALSE(follower->spline);            // off its path,
    EXPECT_TRUE(follower->enabled());          // the follower itself left on
    EXPECT_FALSE(rb->is_kinematic());
    EXPECT_GT(g.transform().position().y, 1.0f);  // 550 up
    EXPECT_EQ(played("CarCrash"), 1);
    tail.transform().set_position(Vec3(-6, 0.75f, 0));
    run(2.0);
    tail.transform().set_position(g.transform().position() + Vec3(-1.2f, 0, 0));
    run(0.3);
    EXPECT_EQ(played("CarCrash"), 1);  // a "wood" car is not knocked again
    EXPECT_FALSE(g.get_component<explozeAuta>()->dead);
}

TEST_F(CarTest, TailStrikeKnocksAHumanDownEvenWithoutItsRagdoll) {
    prefs::set_string("male", "Humans/Nobody");  // no "_Ragdoll" beside it: the blow still lands
    GameObject& human = create_object("Man");
    human.set_tag("male");
    human.add_component<AudioSource>()->play_on_awake = false;
    auto* k = human.add_component<vypniPostavu>();
    Engine::step(kFrame);
    GameObject& tail = create_object("Tail");
    Collision hit;
    hit.game_object = &human;
    tail.add_component<ocas>()->on_collision_enter(hit);
    EXPECT_TRUE(k->is_down());
}

}  // namespace
