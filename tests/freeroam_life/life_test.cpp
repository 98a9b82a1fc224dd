/*
 * Tests the free-roam world's humans, distance switches, expiring food, destroying trigger and far
 * billboards by building small scenes and running simulated time. Each test adds the component
 * under study to fresh objects, advances the engine in fixed frames and then reads back what is
 * active, alive or turned. Time limits are checked from both sides, just before and just after
 * they fall due. Most tests rely on the "single" preference that the fixture sets to 1; the
 * distance test switches it to 0 for a while and must put it back.
 */
#include "freeroam/world/humans.h"
#include "freeroam/world/switches.h"
#include "fresh_world.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"

using namespace eng;

namespace {

struct LifeTest : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        prefs::set_int("single", 1);
    }
    // The seconds are simulated in frames of 0.02 s, so a run of 50 s does not take that long in
    // real time.
    static void run(double seconds) { Engine::run_for(seconds, 0.02f); }
};

// A standing human: capsule, dynamic body, state machine, and a model holder with two parts.
struct Human {
    // The pointers are borrowed from the scene, and nothing in this struct destroys what they
    // point to.
    GameObject* obj;
    vypniPostavu* knock;
    std::vector<GameObject*> parts;
    AiStateMachine* fsm;

    Human() {
        GameObject& spot = create_object("Spot");
        spot.transform().set_position({5, 0, 5});
        obj = &create_object("Man", &spot.transform());
        obj->set_tag("male");
        // One unit away from the parent, so that being laid at the parent's place is a visible
        // move.
        obj->transform().set_position({6, 0, 5});
        obj->add_component<CapsuleCollider>();
        auto* body = obj->add_component<Rigidbody>();
        // The scene has no floor, so gravity would carry the body away during the long runs.
        body->set_use_gravity(false);
        fsm = obj->add_component<AiStateMachine>();
        GameObject& holder = create_object("Model", &obj->transform());
        for (const char* n : {"Body", "Head"}) parts.push_back(&create_object(n, &holder.transform()));
        knock = obj->add_component<vypniPostavu>();
        // The holder's direct children are the parts that a knock-down hides.
        knock->child = &holder;
    }
    // Besides answering, this checks that the state is consistent: both parts switch together, the
    // capsule is enabled only while they show, and the body is kinematic only while they are
    // hidden. Every call is therefore an assertion too.
    bool standing() const {
        bool shown = parts[0]->active_self() && parts[1]->active_self();
        bool hidden = !parts[0]->active_self() && !parts[1]->active_self();
        EXPECT_TRUE(shown || hidden) << "parts switch together";
        EXPECT_EQ(obj->get_component<CapsuleCollider>()->enabled(), shown);
        EXPECT_EQ(obj->get_component<Rigidbody>()->is_kinematic(), !shown);
        return shown;
    }
};

TEST_F(LifeTest, KnockedDownHumanStandsUpTenSecondsAfterTheFirstBlow) {
    Human h;
    run(0.1);
    ASSERT_TRUE(h.standing());

    h.knock->vypni();
    EXPECT_FALSE(h.standing());
    EXPECT_EQ(h.fsm->health, 0);
    EXPECT_EQ(h.obj->transform().position(), Vec3(5, 0, 5)) << "laid where its parent stands";

    run(5);
    h.knock->vypni();  // a second blow while down
    // The 10 s count from the first blow, so after 5 + 4.8 s he is still down and 0.3 s more gets
    // him up. If the second blow restarted the count, he would lie until 15 s.
    run(4.8);
    EXPECT_FALSE(h.standing()) << "9.9 s after the first blow";
    run(0.3);
    EXPECT_TRUE(h.standing()) << "10.2 s after the first blow";
    EXPECT_EQ(h.fsm->health, 2);

    // A fresh knock-down gets its full 10 s, not cut short by the second blow's call.
    run(2);
    // This blow comes at 12.1 s. A call left over from the second blow would fall due at 15 s and
    // raise him after only 2.9 s, which the check after 9.8 s would catch.
    h.knock->vypni();
    run(9.8);
    EXPECT_FALSE(h.standing());
    run(0.3);
    EXPECT_TRUE(h.standing());
}

TEST_F(LifeTest, InstantiatedModelPartsAreOneLevelDeeper) {
    Human h;
    // The plain parts go first, leaving the instance as the holder's single child. h.parts now
    // points to destroyed objects, so standing() must not be called in this test.
    for (GameObject* part : h.parts) destroy_immediate(part);
    GameObject& instance = create_object("Male1(Clone)", &h.knock->child->transform());
    GameObject& arm = create_object("Arm", &instance.transform());
    // With this flag the knock-down reaches one level further, to the children of the holder's
    // child.
    h.knock->InstantiatedCharacter = true;
    h.knock->vypni();
    EXPECT_FALSE(arm.active_self());
    EXPECT_TRUE(instance.active_self()) << "the instance itself stays; its parts go";
}

TEST_F(LifeTest, DistanceSwitches) {
    GameObject& player = create_object("Rex");
    player.set_tag("Player");
    GameObject& ninja = create_object("Body");
    ninja.set_tag("PlayerNinja");

    struct Case {
        float distance;
        bool near, far;
    };
    // Near shows at 39 and is off at exactly 40; far shows at 55 and is off at exactly 80.
    const Case scenery[] = {{39, true, true}, {55, false, true}, {80, false, false}, {40, false, true}};
    for (const Case& c : scenery) {
        GameObject& piece = create_object("Block");
        GameObject& near = create_object("Near", &piece.transform());
        GameObject& far = create_object("Far", &piece.transform());
        // Everything else stays at the origin, so the far object alone carries the distance. As
        // near goes off too when only far is moved, the distance is measured to the far object.
        far.transform().set_position({c.distance, 0, 0});
        auto* sw = piece.add_component<zapniPrefab>();
        sw->BlizkyObjekt = &near;
        sw->VzdalenyObjekt = &far;
        run(1.1);
        EXPECT_EQ(near.active_self(), c.near) << c.distance;
        EXPECT_EQ(far.active_self(), c.far) << c.distance;
        // Removed at once, so the next case runs with a single switch in the scene.
        destroy_immediate(&piece);
    }

    // Online, until the room's own creature exists, scenery stays hidden even next to a player.
    prefs::set_int("single", 0);
    {
        GameObject& piece = create_object("Block");
        GameObject& near = create_object("Near", &piece.transform());
        GameObject& far = create_object("Far", &piece.transform());
        auto* sw = piece.add_component<zapniPrefab>();
        sw->BlizkyObjekt = &near;
        sw->VzdalenyObjekt = &far;
        run(3);
        // At distance 0 both would show in single play, so being online is what keeps them hidden.
        EXPECT_FALSE(near.active_self() || far.active_self());
        destroy_immediate(&piece);
    }
    prefs::set_int("single", 1);

    // Characters wake within 15 units; exactly 15 leaves them as they are.
    struct Char {
        float distance;
        bool on;
    };
    for (const Char& c : {Char{14.9f, true}, Char{15, false}, Char{30, false}}) {
        GameObject& man = create_object("Man");
        man.transform().set_position({c.distance, 0, 0});
        // New objects start active, so a false below means that the component has hidden this one.
        GameObject& states = create_object("States", &man.transform());
        man.add_component<zapniEnemy>();
        run(0.1);
        EXPECT_EQ(states.active_self(), c.on) << c.distance;
        destroy_immediate(&man);
    }
}

TEST_F(LifeTest, FoodExpiresAfterFiftySeconds) {
    GameObject& food = create_object("CatMeal");
    food.add_component<destroyMP>();
    // A Ref turns false once its object is destroyed, whereas the plain reference would be left
    // dangling.
    Ref<GameObject> ref(food);
    run(49.9);
    EXPECT_TRUE(ref);
    run(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifeTest, DestroyTriggerSparesThePlayersCreature) {
    GameObject& pit = create_object("Pit");
    pit.add_component<BoxCollider>()->set_is_trigger(true);
    // The box reaches 5 units from the origin along x and z, so the bodies waiting at x = 20 are
    // clear of it.
    pit.get_component<BoxCollider>()->set_size({10, 2, 10});
    pit.add_component<Destroy>();

    GameObject& rex = create_object("Rex");
    rex.set_tag("Player");
    rex.add_component<Rigidbody>()->set_use_gravity(false);
    rex.add_component<SphereCollider>();
    // The tail has a collider but no tag or body of its own, so it tests that a part of the
    // player's creature is spared as well.
    GameObject& tail = create_object("Tail", &rex.transform());
    tail.add_component<SphereCollider>();
    GameObject& crate = create_object("Crate");
    crate.add_component<Rigidbody>()->set_use_gravity(false);
    crate.add_component<SphereCollider>();
    Ref<GameObject> r(rex), t(tail), c(crate);
    for (GameObject* g : {&rex, &crate}) g->transform().set_position({20, 0, 0});
    run(0.1);
    // Moving the bodies in after a short run outside makes them enter the trigger; the tail
    // follows its parent.
    for (GameObject* g : {&rex, &crate}) g->transform().set_position({0, 0, 0});
    run(0.1);
    EXPECT_TRUE(r);
    EXPECT_TRUE(t);
    EXPECT_FALSE(c);
}

TEST_F(LifeTest, EveryPairHasAModelAndARagdoll) {
    for (int pair = 1; pair <= 10; ++pair)
        for (const char* sex : {"Male", "Female"}) {
            std::string path = "Humans/" + std::string(sex) + std::to_string(pair);
            auto model = Resources::load<Template>(path);
            // Stops the test here, because the next line dereferences the template.
            ASSERT_TRUE(model) << path;
            GameObject* m = instantiate(*model);
            ASSERT_TRUE(m) << path;
            EXPECT_EQ(m->transform().child_count(), 3) << path << ": legs, torso, head";
            GameObject* doll = physics::instantiate_ragdoll(path + "_Ragdoll", {0, 5, 0}, Quat::identity());
            ASSERT_TRUE(doll) << path;
            EXPECT_EQ(doll->get_components_in_children<Joint>().size(), 6u) << path;
        }
    EXPECT_EQ(scenes::asset_errors(), 0);
    run(0.5);
    // The ragdolls are all kept alive: 10 pairs times 2 sexes times 6 joints is 120.
    EXPECT_EQ(physics::stats().joints, 120);
}

TEST_F(LifeTest, FarBillboardTurnsEvery120thFrame) {
    GameObject& eye = create_object("Camera");
    eye.set_tag("MainCamera");
    eye.add_component<Camera>();
    for (float d : {10.0f, 60.0f}) {
        GameObject& board = create_object("Billboard");
        board.transform().set_position({0, 0, d});
        board.add_component<MeshRenderer>();
        board.add_component<RotateAround>();
        Engine::step(1.0f / 60);  // start, and the first turn
        int turns = 0;
        for (int f = 0; f < 240; ++f) {
            // With the camera standing still, a repeated turn would give the same rotation and go
            // uncounted.
            eye.transform().set_position({1 + f * 0.02f, 0, 0});  // keeps moving sideways
            Quat before = board.transform().rotation();
            Engine::step(1.0f / 60);
            if (!(board.transform().rotation() == before)) ++turns;
        }
        // The near board turns in all 240 frames, the far one in 240 / 120 = 2.
        EXPECT_EQ(turns, d < 50 ? 240 : 2) << d;
        destroy_immediate(&board);
    }
}

}  // namespace
