// Contact events reach only the components that listen, in the pairs' order, without allocating.
#include <gtest/gtest.h>

#include "alloc_count.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/scenes.h"

using namespace eng;

namespace {

// Every contact it hears goes into one log shared by all listeners, so the order across objects shows.
std::vector<std::string>* g_order = nullptr;

struct Listener : Behaviour {
    void note(const char* what, const GameObject& other) {
        if (g_order) g_order->push_back(game_object().name() + " " + what + " " + other.name());
    }
    void on_trigger_enter(Collider& c) override { note("enter", c.game_object()); }
    void on_trigger_stay(Collider& c) override { note("stay", c.game_object()); }
    void on_trigger_exit(Collider& c) override { note("exit", c.game_object()); }
    void on_collision_enter(const Collision& c) override { note("hit", *c.game_object); }
    void on_collision_stay(const Collision& c) override { note("touch", *c.game_object); }
    void on_collision_exit(const Collision& c) override { note("leave", *c.game_object); }
    static void describe(TypeBuilder<Listener>& t) { t.name("Test.Listener"); }
};

// Hears only trigger entries, and counts them without allocating.
struct EntryCounter : Behaviour {
    int entries = 0;
    void on_trigger_enter(Collider&) override { ++entries; }
    static void describe(TypeBuilder<EntryCounter>& t) { t.name("Test.EntryCounter"); }
};

// Counts collision stays without allocating.
struct StayCounter : Behaviour {
    int stays = 0;
    void on_collision_stay(const Collision& c) override { stays += c.contacts.empty() ? 0 : 1; }
    static void describe(TypeBuilder<StayCounter>& t) { t.name("Test.StayCounter"); }
};

// Overrides no contact callback.
struct Bystander : Behaviour {
    int n = 0;
    void update() override { ++n; }
    static void describe(TypeBuilder<Bystander>& t) { t.name("Test.Bystander"); }
};

constexpr float kFrame = 0.02f;

struct ContactsTest : ::testing::Test {
    std::vector<std::string> order;
    void SetUp() override {
        register_physics_module();
        register_type<Listener>();
        register_type<EntryCounter>();
        register_type<StayCounter>();
        register_type<Bystander>();
        log::set_echo(false);
        Engine::reset();
        g_order = &order;
    }
    void TearDown() override {
        physics::set_skip_unchanged_pairs(true);
        g_order = nullptr;
        Engine::reset();
        log::set_echo(true);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Engine::step(kFrame);
    }
    static GameObject& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger) {
        GameObject& g = create_object(name);
        g.transform().set_position(pos);
        auto* b = g.add_component<BoxCollider>();
        b->set_size(size);
        b->set_is_trigger(trigger);
        return g;
    }
    // A kinematic body with a solid box: it moves only when game code moves it.
    static GameObject& cart(const std::string& name, Vec3 pos) {
        GameObject& g = box(name, pos, Vec3(1, 1, 1), false);
        g.add_component<Rigidbody>()->set_is_kinematic(true);
        return g;
    }
};

TEST_F(ContactsTest, TypesRecordWhichContactCallbacksTheyOverride) {
    const uint32_t all = kTriggerEnter | kTriggerStay | kTriggerExit | kCollisionEnter | kCollisionStay | kCollisionExit;
    EXPECT_EQ(registry::of<Listener>().callbacks & all, all);
    EXPECT_EQ(registry::of<EntryCounter>().callbacks & all, uint32_t(kTriggerEnter));
    EXPECT_EQ(registry::of<StayCounter>().callbacks & all, uint32_t(kCollisionStay));
    EXPECT_EQ(registry::of<Bystander>().callbacks & all, 0u);
}

TEST_F(ContactsTest, APairWithNoListenerRaisesNothingAndALateListenerHearsTheStay) {
    GameObject& zone = box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    zone.add_component<Bystander>();
    GameObject& c = cart("Cart", Vec3(0, 0, 0));
    c.add_component<Bystander>();
    frames(3);
    EXPECT_EQ(physics::stats().trigger_pairs, 1);  // the pair is known...
    EXPECT_EQ(physics::stats().contact_events, 0);  // ...but nobody listens
    EXPECT_TRUE(order.empty());

    // A listener added while the pair already touches hears it stay (it entered before), then leave.
    zone.add_component<Listener>();
    frames(2);
    EXPECT_EQ(physics::stats().contact_events, 1);  // the zone's side only
    c.transform().set_position(Vec3(20, 0, 0));
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"Zone stay Cart", "Zone stay Cart", "Zone exit Cart"}));
    EXPECT_EQ(physics::stats().trigger_pairs, 0);
}

TEST_F(ContactsTest, OnlyTheOverriddenCallbackIsRaised) {
    GameObject& zone = box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    auto* counter = zone.add_component<EntryCounter>();
    cart("Cart", Vec3(0, 0, 0));
    Engine::step(kFrame);
    EXPECT_EQ(counter->entries, 1);
    EXPECT_EQ(physics::stats().contact_events, 1);
    frames(3);  // stays: nobody listens for them
    EXPECT_EQ(physics::stats().contact_events, 0);
    EXPECT_EQ(counter->entries, 1);
}

TEST_F(ContactsTest, AColliderMovedIntoAZoneIsTestedInTheStepItMoves) {
    GameObject& zone = box("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    zone.add_component<Listener>();
    GameObject& c = cart("Cart", Vec3(10, 0, 0));
    frames(10);  // resting, untouched
    ASSERT_TRUE(order.empty());
    c.transform().set_position(Vec3(0, 0, 0));
    Engine::step(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"Zone enter Cart"}));
    c.transform().set_position(Vec3(-10, 0, 0));
    Engine::step(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"Zone enter Cart", "Zone exit Cart"}));
}

TEST_F(ContactsTest, EventOrderIsThePairsOrderWhicheverPairsHaveNoListener) {
    // Zones C, A, B over one cart, with or without pairs nobody listens to created between them.
    auto run = [&](bool with_silent) {
        Engine::reset();
        order.clear();
        std::vector<GameObject*> moving;
        for (const char* name : {"C", "A", "B"}) {
            if (with_silent) {
                // Pairs nobody listens to, created between the heard ones.
                GameObject& far = cart(std::string("far ") + name, Vec3(50, 0, 0));
                box(std::string("far zone ") + name, Vec3(50, 0, 0), Vec3(4, 4, 4), true).add_component<Bystander>();
                moving.push_back(&far);
            }
            box(name, Vec3(0, 0, 0), Vec3(4, 4, 4), true).add_component<Listener>();
        }
        GameObject& c = cart("Cart", Vec3(0, 0, 0));
        c.add_component<Listener>();
        frames(2);
        c.transform().set_position(Vec3(0, 20, 0));
        for (GameObject* m : moving) m->transform().set_position(Vec3(50, 20, 0));
        frames(1);
        return order;
    };
    std::vector<std::string> plain = run(false);
    std::vector<std::string> expected = {
        "C enter Cart", "Cart enter C", "A enter Cart", "Cart enter A", "B enter Cart", "Cart enter B",
        "C stay Cart",  "Cart stay C",  "A stay Cart",  "Cart stay A",  "B stay Cart",  "Cart stay B",
        "C exit Cart",  "Cart exit C",  "A exit Cart",  "Cart exit A",  "B exit Cart",  "Cart exit B",
    };
    EXPECT_EQ(plain, expected);
    EXPECT_EQ(run(true), expected);
}

TEST_F(ContactsTest, ASteadyFrameAllocatesNothing) {
    box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), false);
    for (int i = 0; i < 10; ++i) {
        // Idle props: a kinematic body with a trigger lying on the ground.
        GameObject& prop = cart("Prop " + std::to_string(i), Vec3(float(i * 3 - 15), 0.5f, 5));
        auto* t = prop.add_component<BoxCollider>();
        t->set_size(Vec3(1.2f, 1.2f, 1.2f));
        t->set_is_trigger(true);
        prop.add_component<EntryCounter>();
        // Boxes that rest on the ground and listen to their contacts.
        GameObject& crate = box("Crate " + std::to_string(i), Vec3(float(i * 3 - 15), 0.5f, -5), Vec3(1, 1, 1), false);
        crate.add_component<Rigidbody>();
        crate.add_component<StayCounter>();
    }
    GameObject& zone = box("Zone", Vec3(0, 1, 0), Vec3(6, 2, 6), true);
    zone.add_component<EntryCounter>();
    cart("Cart", Vec3(0, 1, 0)).add_component<EntryCounter>();
    frames(200);  // everything settles
    long long before = alloc_count::allocations.load();
    frames(60);
    EXPECT_EQ(alloc_count::allocations.load() - before, 0);
    EXPECT_GT(physics::stats().trigger_pairs, 0);
    EXPECT_GT(physics::stats().collision_pairs, 0);
    EXPECT_GT(physics::stats().contact_events, 0);  // the crates' stays were raised meanwhile
}

// Idle props lying on the ground: once settled, their pairs are left as they were (they still raise
// their stays), and a prop that moves is tested again in the very step it moves.
TEST_F(ContactsTest, IdlePairsAreLeftAsTheyWereUntilOneSideMoves) {
    box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), false);
    std::vector<GameObject*> props;
    for (int i = 0; i < 6; ++i) {
        GameObject& prop = cart("Prop " + std::to_string(i), Vec3(float(i * 3 - 9), 0.5f, 5));
        auto* t = prop.add_component<BoxCollider>();
        t->set_size(Vec3(1.2f, 1.2f, 1.2f));
        t->set_is_trigger(true);
        props.push_back(&prop);
    }
    props[2]->add_component<Listener>();
    frames(3);
    const physics::Stats idle = physics::stats();
    EXPECT_GE(idle.pairs_skipped, 6);  // each prop's trigger on the ground, at least
    EXPECT_EQ(idle.pairs_tested, 0);
    EXPECT_EQ(idle.trigger_pairs, 6);
    ASSERT_EQ(order.size(), 3u);  // enter, then a stay each step although nothing was tested
    EXPECT_EQ(order[0], "Prop 2 enter Ground");
    EXPECT_EQ(order[2], "Prop 2 stay Ground");

    // Lifted clear of the ground: tested in that step, and it leaves.
    order.clear();
    props[2]->transform().set_position(Vec3(-3, 5, 5));
    Engine::step(kFrame);
    EXPECT_GT(physics::stats().pairs_tested, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"Prop 2 exit Ground"}));
    // Put back: it enters again in the step it lands.
    props[2]->transform().set_position(Vec3(-3, 0.5f, 5));
    Engine::step(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"Prop 2 exit Ground", "Prop 2 enter Ground"}));
    EXPECT_EQ(physics::stats().trigger_pairs, 6);
}

// Leaving unchanged pairs as they were gives the very same steps as testing every pair every step:
// bodies falling among idle props and a moving cart end where they end, with the same events.
TEST_F(ContactsTest, LeavingUnchangedPairsGivesTheSameSteps) {
    auto run = [&](bool skip) {
        physics::set_skip_unchanged_pairs(skip);
        Engine::reset();
        order.clear();
        box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), false).add_component<Listener>();
        for (int i = 0; i < 5; ++i) {
            GameObject& prop = cart("Prop " + std::to_string(i), Vec3(float(i * 3 - 6), 0.5f, 0));
            auto* t = prop.add_component<BoxCollider>();
            t->set_size(Vec3(1.4f, 1.4f, 1.4f));
            t->set_is_trigger(true);
            prop.add_component<Listener>();
        }
        std::vector<GameObject*> crates;
        for (int i = 0; i < 5; ++i) {
            GameObject& crate = box("Crate " + std::to_string(i), Vec3(float(i * 3 - 6) + 0.3f, 3.0f + i, 0.2f),
                                    Vec3(1, 1, 1), false);
            crate.add_component<Rigidbody>();
            crate.add_component<Listener>();
            crates.push_back(&crate);
        }
        GameObject& mover = cart("Mover", Vec3(-12, 0.5f, 0));
        mover.add_component<Listener>();
        std::vector<Vec3> poses;
        int skipped = 0;
        for (int f = 0; f < 300; ++f) {
            if (f >= 100 && f < 200) mover.transform().set_position(Vec3(-12 + (f - 100) * 0.24f, 0.5f, 0));
            Engine::step(kFrame);
            skipped += physics::stats().pairs_skipped;
        }
        EXPECT_EQ(skipped > 0, skip);
        for (GameObject* c : crates) {
            poses.push_back(c->transform().position());
            Quat q = c->transform().rotation();
            poses.push_back(Vec3(q.x, q.y, q.z));
        }
        return std::make_pair(order, poses);
    };
    auto tested = run(false);
    auto skipped = run(true);
    EXPECT_GT(tested.first.size(), 100u);
    EXPECT_EQ(skipped.first, tested.first);
    EXPECT_EQ(skipped.second, tested.second);  // exactly: the same floating-point steps
}

}  // namespace

// Contacts take a collider's body from the physics world, so the world must hold each collider in
// the body attached_rigidbody() names after every kind of change: a body added, disabled, enabled,
// destroyed or made kinematic, a collider's object moved under another object (with or without a
// body) or out from under one, an object in between deactivated.
TEST_F(ContactsTest, TheWorldHoldsEveryColliderInItsAttachedBody) {
    box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), false);
    GameObject& holder = create_object("Holder");
    holder.transform().set_position(Vec3(0, 3, 0));
    GameObject& mid = create_object("Mid");
    mid.transform().set_parent(&holder.transform(), false);
    GameObject& blade = box("Blade", Vec3(0, 3, 0), Vec3(0.5f, 0.5f, 0.5f), false);
    blade.transform().set_parent(&mid.transform(), true);
    GameObject& sensor = box("Sensor", Vec3(0, 3, 1), Vec3(1, 1, 1), true);
    sensor.transform().set_parent(&mid.transform(), true);
    GameObject& other = cart("Other", Vec3(5, 1, 0));
    GameObject& loose = box("Loose", Vec3(-5, 1, 0), Vec3(1, 1, 1), false);
    std::vector<Collider*> colliders;
    for (GameObject* g : {&blade, &sensor, &other, &loose}) colliders.push_back(g->get_component<Collider>());

    int checks = 0;
    auto check = [&](const char* after) {
        frames(2);
        for (Collider* c : colliders) {
            EXPECT_EQ(physics::body_in_world(*c), c->attached_rigidbody()) << c->game_object().name() << " after " << after;
            ++checks;
        }
    };
    check("start");
    EXPECT_EQ(physics::body_in_world(*colliders[0]), nullptr);
    auto* rb = holder.add_component<Rigidbody>();
    check("a body added on a parent");
    EXPECT_EQ(physics::body_in_world(*colliders[0]), rb);
    EXPECT_EQ(physics::body_in_world(*colliders[1]), rb);
    auto* inner = mid.add_component<Rigidbody>();
    inner->set_is_kinematic(true);
    check("a body added between");
    EXPECT_EQ(physics::body_in_world(*colliders[0]), inner);
    inner->set_enabled(false);
    check("the inner body disabled");
    EXPECT_EQ(physics::body_in_world(*colliders[0]), rb);
    inner->set_enabled(true);
    check("the inner body enabled");
    inner->set_is_kinematic(false);
    check("the inner body made moving");
    destroy(inner);
    check("the inner body destroyed");
    EXPECT_EQ(physics::body_in_world(*colliders[0]), rb);
    blade.transform().set_parent(&other.transform(), true);
    check("a collider moved under another body");
    EXPECT_EQ(physics::body_in_world(*colliders[0]), other.get_component<Rigidbody>());
    blade.transform().set_parent(nullptr, true);
    check("a collider moved out");
    EXPECT_EQ(physics::body_in_world(*colliders[0]), nullptr);
    loose.transform().set_parent(&mid.transform(), true);
    check("a static collider moved under a body");
    EXPECT_EQ(physics::body_in_world(*colliders[3]), rb);
    mid.transform().set_parent(&other.transform(), true);
    check("a subtree moved under another body");
    EXPECT_EQ(physics::body_in_world(*colliders[1]), other.get_component<Rigidbody>());
    mid.transform().set_parent(&holder.transform(), true);
    check("the subtree moved back");
    mid.set_active(false);
    mid.set_active(true);
    check("an object between deactivated and activated");
    holder.get_component<Rigidbody>()->set_enabled(false);
    check("the outer body disabled");
    EXPECT_EQ(physics::body_in_world(*colliders[1]), nullptr);
    destroy(&other);
    frames(1);
    colliders.erase(colliders.begin() + 2);
    check("a body's object destroyed");
    EXPECT_GE(checks, 40);
}

// A collider moved under a moving body during play is part of that body from the next step: it
// falls with it and its contacts name that body.
TEST_F(ContactsTest, AColliderMovedUnderAFallingBodyFallsWithItAndReportsIt) {
    box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), false);
    GameObject& faller = box("Faller", Vec3(0, 4, 0), Vec3(1, 1, 1), false);
    auto* rb = faller.add_component<Rigidbody>();
    GameObject& rider = box("Rider", Vec3(0, 4.8f, 0), Vec3(0.5f, 0.5f, 0.5f), false);
    rider.add_component<Listener>();
    frames(1);
    rider.transform().set_parent(&faller.transform(), true);
    frames(120);
    EXPECT_LT(rider.transform().position().y, 2.0f);  // carried down to the ground
    EXPECT_EQ(physics::body_in_world(*rider.get_component<Collider>()), rb);
}
