// The maps' small pieces, driven by real frames: objects and effects shown only while the player is
// inside a trigger, timed removal, the static batching root, the game's AI triggers and set-up
// helpers, and an explosion effect's damage messages.
#include <gtest/gtest.h>

#include <vector>

#include "app/services.h"
#include "freeroam/register.h"
#include "freeroam/world/cars.h"
#include "freeroam/world/humans.h"
#include "freeroam/world/switches.h"
#include "platform/ai.h"
#include "platform/describe.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"

using namespace eng;

namespace {

constexpr float kStep = 0.02f;

struct PiecesTest : ::testing::Test {
    void SetUp() override {
        dino::register_modules();
        freeroam::register_types();
        Engine::reset();
        log::clear();
        log::set_echo(false);
        prefs::delete_all();
        prefs::set_int("single", 1);
    }
    void TearDown() override {
        Engine::reset();
        log::set_echo(true);
    }
    static void run(double seconds) { Engine::run_for(seconds, kStep); }

    // Something that walks in and out of triggers: a small kinematic body with a tag.
    static GameObject& walker(const char* tag, Vec3 at) {
        GameObject& g = create_object(std::string("Walker ") + tag);
        g.set_tag(tag);
        g.transform().set_position(at);
        g.add_component<SphereCollider>()->set_radius(0.3f);
        g.add_component<Rigidbody>()->set_is_kinematic(true);
        return g;
    }
    static GameObject& zone(const char* name) {
        GameObject& z = create_object(name);
        auto* box = z.add_component<BoxCollider>();
        box->set_size({4, 4, 4});
        box->set_is_trigger(true);
        return z;
    }
};

// The objects of a trigger show while the player's presence is inside and hide when it leaves;
// other tags change nothing. A "Shop" hides its objects a second after creation.
TEST_F(PiecesTest, TriggerShowsItsObjectsOnlyWhileThePlayerIsInside) {
    GameObject& lamp = create_object("Lamp");
    GameObject& sign = create_object("Sign");
    GameObject& z = zone("Corner");
    z.set_active(false);
    z.add_component<zapniPrefab_trigger>()->Hideobjects = {&lamp, &sign};
    z.set_active(true);
    EXPECT_FALSE(lamp.active_self());  // hidden at once on creation
    GameObject& car = walker("auto", {10, 0, 0});
    GameObject& me = walker("PlayerNinja", {10, 0, 5});
    run(0.1);
    car.transform().set_position({0, 0, 0});
    run(0.1);
    EXPECT_FALSE(lamp.active_self());  // not the player
    me.transform().set_position({0.5f, 0, 0});
    run(0.1);
    EXPECT_TRUE(lamp.active_self());
    EXPECT_TRUE(sign.active_self());
    car.transform().set_position({10, 0, 0});
    run(0.1);
    EXPECT_TRUE(lamp.active_self());  // the car leaving does not hide them
    me.transform().set_position({10, 0, 5});
    run(0.1);
    EXPECT_FALSE(lamp.active_self());
    EXPECT_FALSE(sign.active_self());

    GameObject& goods = create_object("Goods");
    GameObject& shop = zone("Shop");
    shop.transform().set_position({50, 0, 0});
    shop.set_active(false);
    shop.add_component<zapniPrefab_trigger>()->Hideobjects = {&goods};
    shop.set_active(true);
    run(0.9);
    EXPECT_TRUE(goods.active_self());
    run(0.2);
    EXPECT_FALSE(goods.active_self());
}

// The trigger's effect is stopped from creation, plays while the player is inside and stops when
// the player leaves.
TEST_F(PiecesTest, TriggerPlaysItsEffectOnlyWhileThePlayerIsInside) {
    GameObject& z = zone("Fountain");
    auto* ps = z.add_component<ParticleSystem>();
    ps->play();
    auto* p = z.add_component<zapniParticle>();
    EXPECT_FALSE(ps->is_playing());
    EXPECT_FALSE(ps->emission_enabled);
    GameObject& me = walker("PlayerNinja", {10, 0, 0});
    GameObject& other = walker("male", {10, 0, 5});
    run(0.1);
    other.transform().set_position({0, 0, 0});
    run(0.1);
    EXPECT_FALSE(ps->is_playing());
    me.transform().set_position({0.5f, 0, 0});
    run(0.1);
    EXPECT_TRUE(ps->is_playing());
    EXPECT_TRUE(ps->emission_enabled);
    me.transform().set_position({10, 0, 0});
    run(0.1);
    EXPECT_FALSE(ps->is_playing());
    EXPECT_FALSE(ps->emission_enabled);
    (void)p;
}

// An object goes `cas` whole seconds after its start (1 by default).
TEST_F(PiecesTest, TimedRemovalAfterItsSeconds) {
    struct Case {
        int cas;
        bool set;
    };
    for (Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.cas);
        Engine::reset();
        GameObject& g = create_object("Smoke");
        g.set_active(false);
        auto* t = g.add_component<Time_destroy>();
        if (c.set) t->cas = c.cas;
        g.set_active(true);
        Ref<GameObject> alive(&g);
        run(c.cas - 0.1);
        EXPECT_TRUE(alive);
        run(0.2);
        EXPECT_FALSE(alive);
    }
}

// Batching takes the listed objects when there are any, else the root's own children.
TEST_F(PiecesTest, StaticBatchingTakesTheListOrElseTheChildren) {
    auto renderers = [](GameObject& parent, int n) {
        for (int i = 0; i < n; ++i) create_object("Part", &parent.transform()).add_component<MeshRenderer>();
    };
    GameObject& listed = create_object("Listed");
    renderers(listed, 3);
    GameObject& root = create_object("Root");
    GameObject& child = create_object("Child", &root.transform());
    renderers(child, 2);
    root.set_active(false);
    auto* with_list = root.add_component<StaticBatching>();
    with_list->gos = {&listed};
    root.set_active(true);
    GameObject& bare = create_object("Bare root");
    GameObject& own = create_object("Own", &bare.transform());
    renderers(own, 4);
    auto* without = bare.add_component<StaticBatching>();
    run(0.05);
    EXPECT_EQ(with_list->batched, 3);
    EXPECT_EQ(without->batched, 4);
}

// A character whose agent stands at its goal: a patroller is sent to its next point, anyone else
// jams for good.
struct JamTest : PiecesTest {
    AiStateMachine* fsm = nullptr;
    AiState *walk = nullptr, *stuck = nullptr;
    IsOnJammedTrigger* jam = nullptr;
    std::vector<std::string> next_points;

    void build(bool patrol) {
        GameObject& ground = create_object("Ground");
        ground.transform().set_position({0, -0.1f, 0});
        ground.add_component<NavMeshSurface>()->size = {40, 0.2f, 40};
        GameObject& man = create_object("Man");
        man.add_component<NavMeshAgent>();
        fsm = man.add_component<AiStateMachine>();
        GameObject& states = create_object("States", &man.transform());
        walk = create_object("Walk", &states.transform()).add_component<AiIdleState>();
        stuck = create_object("Stuck", &states.transform()).add_component<AiIdleState>();
        GameObject& t = create_object("Jam", &walk->transform());
        t.set_active(false);
        jam = t.add_component<IsOnJammedTrigger>();
        jam->IsPatrol = patrol;
        jam->target = stuck;
        t.set_active(true);
    }
};

TEST_F(JamTest, AnAgentStandingAtItsGoalJamsUnlessItPatrols) {
    for (bool patrol : {false, true}) {
        SCOPED_TRACE(patrol);
        Engine::reset();
        log::clear();
        build(patrol);
        run(0.5);
        EXPECT_EQ(fsm->current_state(), walk);  // nothing is checked in the first second
        run(1.0);
        EXPECT_TRUE(jam->hasNavMeshAgent);
        EXPECT_EQ(jam->jammed, !patrol);
        EXPECT_EQ(fsm->current_state(), patrol ? walk : stuck);
        EXPECT_EQ(log::contains("zaseknuti patrol"), patrol);
        if (!patrol) {
            EXPECT_TRUE(log::contains("zaseknuti"));
        }
    }
}

// The same-layer trigger fires when a found target stands on the character's layer.
TEST_F(PiecesTest, SameLayerTriggerFiresOnTheCharactersOwnLayer) {
    for (int layer : {8, 0}) {
        SCOPED_TRACE(layer);
        Engine::reset();
        GameObject& target = create_object("Target");
        target.set_tag("PlayerNinja");
        target.set_layer(layer);
        GameObject& man = create_object("Man");
        man.set_layer(8);
        auto* finder = man.add_component<AiTargetFinder>();
        finder->tag = "PlayerNinja";
        auto* fsm = man.add_component<AiStateMachine>();
        GameObject& states = create_object("States", &man.transform());
        AiState* idle = create_object("Idle", &states.transform()).add_component<AiIdleState>();
        AiState* alert = create_object("Alert", &states.transform()).add_component<AiIdleState>();
        GameObject& t = create_object("Same", &idle->transform());
        auto* same = t.add_component<InSameLayerTrigger>();
        same->target = alert;
        finder->refresh();
        run(0.1);
        EXPECT_EQ(same->display_name(), "In Same Layer");
        EXPECT_EQ(fsm->current_state(), layer == 8 ? alert : idle);
    }
}

// On creation the character on the same object gets its patrol route.
TEST_F(PiecesTest, PatrolPointsBecomeTheRouteOnCreation) {
    GameObject& route = create_object("Route");
    for (Vec3 p : {Vec3{3, 0, 0}, Vec3{3, 0, 3}}) create_object("Point", &route.transform()).transform().set_position(p);
    GameObject& man = create_object("Man");
    man.set_active(false);
    auto* fsm = man.add_component<AiStateMachine>();
    GameObject& states = create_object("States", &man.transform());
    auto* patrol = create_object("Patrol", &states.transform()).add_component<AiPatrolState>();
    man.add_component<SetPatrolPoints>()->patrolPoints = &route.transform();
    man.set_active(true);
    EXPECT_EQ(patrol->route.get(), &route.transform());
    EXPECT_EQ(patrol->point_count(), 2);
    (void)fsm;
}

// On creation every character's finder is filled, whichever of the three moments it caches at;
// a finder on an interval is left to its interval.
TEST_F(PiecesTest, PlayerTagsAreCachedOnCreationForEveryMoment) {
    struct Case {
        CacheMoment moment;
        bool filled;
    };
    const Case cases[] = {{CacheMoment::OnAwake, true}, {CacheMoment::OnStateChange, true},
                          {CacheMoment::EveryFrame, true}, {CacheMoment::OnInterval, false}};
    std::vector<AiTargetFinder*> finders;
    for (const Case& c : cases) {
        GameObject& man = create_object("Man");
        man.add_component<AiStateMachine>();
        auto* f = man.add_component<AiTargetFinder>();
        f->tag = "PlayerNinja";
        f->moment = c.moment;
        f->interval = 60;
        finders.push_back(f);
    }
    GameObject& me = create_object("Me");  // after the finders' own creation
    me.set_tag("PlayerNinja");
    for (AiTargetFinder* f : finders) ASSERT_TRUE(f->found().empty());
    create_object("Cache").add_component<CachePlayerTagsOnAwake>();
    for (size_t i = 0; i < finders.size(); ++i) EXPECT_EQ(finders[i]->found().size(), cases[i].filled ? 1u : 0u) << i;
}

// An explosion effect: "ApplyDamage" upwards with (1 - d / radius) x damage by the distance d to each
// collider's bounds, none when remote; then it removes itself after its timeout.
struct DamageLog : Behaviour {
    std::vector<float> taken;
    void ApplyDamage(float d) { taken.push_back(d); }
    static void describe(TypeBuilder<DamageLog>& t) { t.name("Test.DamageLog").method("ApplyDamage", &DamageLog::ApplyDamage); }
};

TEST_F(PiecesTest, ExplosionEffectSendsDamageByDistanceUpwards) {
    register_type<DamageLog>();
    for (bool remote : {false, true}) {
        SCOPED_TRACE(remote);
        Engine::reset();
        struct Target {
            float gap, damage;
            DamageLog* log;
        };
        std::vector<Target> targets = {{0.0f, 100, nullptr}, {2.5f, 50, nullptr}, {4.0f, 20, nullptr},
                                       {5.5f, 0, nullptr}};
        for (Target& t : targets) {
            GameObject& holder = create_object("Holder");
            t.log = holder.add_component<DamageLog>();
            GameObject& part = create_object("Part", &holder.transform());
            part.transform().set_position({0, 0, t.gap + 0.5f});
            part.add_component<BoxCollider>();
        }
        GameObject& fx = create_object("Explosion");
        fx.set_active(false);
        auto* e = fx.add_component<ExplosionDamage>();
        e->isRemote = remote;
        fx.set_active(true);
        Ref<GameObject> alive(&fx);
        run(0.05);
        for (const Target& t : targets) {
            if (remote || t.damage == 0) {
                EXPECT_TRUE(t.log->taken.empty()) << t.gap;
                continue;
            }
            ASSERT_EQ(t.log->taken.size(), 1u) << t.gap;
            EXPECT_NEAR(t.log->taken[0], t.damage, 0.5f) << t.gap;
        }
        run(1.9);
        EXPECT_TRUE(alive);
        run(0.2);
        EXPECT_FALSE(alive);  // 2 s after its start
    }
}

}  // namespace
