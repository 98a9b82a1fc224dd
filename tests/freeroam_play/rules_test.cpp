// The session's rules against the game's own numbers: the attack table row by row, the end panel and
// its delay, the combo's bank after its slide-out, the blast, the stamina refill, the camera's pitch
// while running, the far clip by quality, and the way back to the menu.
#include <cmath>
#include <vector>

#include "fixture.h"
#include "freeroam/world/cars.h"
#include "platform/camera_rig.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "shell/hud.h"
#include "shell/services.h"
#include "shell/services/rooms.h"

using namespace freeroam_test;
using eng::prefs::get_int;
using Skripty::Player::Stamina;

namespace {

// Every row of the attack table: the creature's object name, its attack speed and duration (s).
struct AttackRow {
    const char* name;
    float speed, duration;
};
const AttackRow kAttackRows[] = {
    {"carnotaurus", 13, 1},     {"ankylosaurus", 5, 1},    {"velociraptor", 6, 1.083f}, {"stegosaurus", 6, 1.05f},
    {"apatosaurus", 6, 1.35f},  {"triceratops", 7, 0.8f},  {"tiranosaurus", 8, 0.6f},   {"spinosaurus", 9, 1},
    {"parasaurolophus", 11, 0.7f}, {"Dilo", 14, 0.6f},     {"Brach", 10, 1.5f},         {"Triceratops2", 20, 0.5f},
    {"Steg2", 16, 1.15f},       {"Spino2", 18, 1.3f},      {"Rex2", 17, 1.3f},          {"Rap2", 20, 1.4f},
    {"Para2", 18, 1.2f},        {"Comp", 17, 0.5f},        {"Anky", 19, 0.9f},          {"Dime", 18, 0.6f},
    {"Ovi", 20, 1.5f},          {"Troo", 23, 1.5f},        {"Styra", 20, 0.5f},         {"Pachy", 24, 0.5f},
    {"Proto", 21, 0.4f},        {"Oura", 19, 1},           {"Kent", 20, 1},             {"Igua", 22, 1},
    {"Galli", 29, 0.9f},        {"Carn", 25, 0.9f},        {"Bary", 27, 0.9f},          {"Arge", 21, 0.8f},
};

std::string resource_name(std::string key) {
    key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

// Records the blast's damage messages, sent upwards by method name.
struct DamageLog : eng::Behaviour {
    std::vector<float> taken;
    void ApplyDamage(float d) { taken.push_back(d); }
    static void describe(eng::TypeBuilder<DamageLog>& t) {
        t.name("Test.DamageLog").method("ApplyDamage", &DamageLog::ApplyDamage);
    }
};

// A box of size 1 centred at a point, with a damage log on its parent.
DamageLog& target_at(eng::Vec3 centre, const char* name) {
    eng::GameObject& holder = eng::create_object(std::string(name) + " holder");
    auto* log = holder.add_component<DamageLog>();
    eng::GameObject& g = eng::create_object(name, &holder.transform());
    g.transform().set_position(centre);
    g.add_component<eng::BoxCollider>();
    return *log;
}

}  // namespace

// The creature templates carry the attack table's keys; each creature gets its own row.
TEST_F(PlayTest, EveryCreatureAttacksAtItsOwnSpeedForItsOwnTime) {
    for (const AttackRow& row : kAttackRows) {
        SCOPED_TRACE(row.name);
        eng::GameObject* g = eng::instantiate("Characters/" + resource_name(row.name), {}, eng::Quat::identity());
        ASSERT_NE(g, nullptr);
        auto* k = g->get_component_in_children<kozaskript>();
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->nameDino, row.name);
        EXPECT_FLOAT_EQ(k->rychlostUtoku, row.speed);
        EXPECT_FLOAT_EQ(k->dobaUtoku, row.duration);
        eng::destroy_immediate(g);
    }
    // A name outside the table, a copy's suffix and another case among them, attacks at 10 for 1 s.
    for (const char* other : {"Dime(Clone)", "dime", "DIME", "Raptor", ""}) {
        eng::GameObject& g = eng::create_object(other);
        auto* k = g.add_component<kozaskript>();
        EXPECT_FLOAT_EQ(k->rychlostUtoku, 10) << other;
        EXPECT_FLOAT_EQ(k->dobaUtoku, 1) << other;
    }
}

// Every creature keeps the session controller's camera distance of 7 and blast radius of 2, and
// carries its tail: an untagged collider with `ocas` on a kinematic body of its own that hears other
// kinematic bodies (cars still driving their paths).
TEST_F(PlayTest, EveryCreatureHasTheGamesCameraAndBlastAndATail) {
    for (const AttackRow& row : kAttackRows) {
        SCOPED_TRACE(row.name);
        eng::GameObject* g = eng::instantiate("Characters/" + resource_name(row.name), {}, eng::Quat::identity());
        ASSERT_NE(g, nullptr);
        auto* k = g->get_component_in_children<kozaskript>();
        ASSERT_NE(k, nullptr);
        EXPECT_FLOAT_EQ(k->cameraDistance, 7);
        EXPECT_FLOAT_EQ(k->GetCameraDistance(), 7);
        EXPECT_FLOAT_EQ(k->explosionRadius, 2);
        EXPECT_FLOAT_EQ(k->explosionPower, 1200);
        EXPECT_FLOAT_EQ(k->explosionDamage, 300);
        auto tails = g->get_components_in_children<ocas>(true);
        ASSERT_EQ(tails.size(), 1u);
        eng::GameObject& tail = tails[0]->game_object();
        EXPECT_EQ(tail.tag(), "Untagged");
        auto* body = tail.get_component<eng::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->is_kinematic());
        EXPECT_TRUE(body->kinematic_contacts());
        auto* box = tail.get_component<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->is_trigger());
        // Behind the creature, clear of its own capsule.
        auto* cc = g->get_component<eng::CharacterController>();
        ASSERT_NE(cc, nullptr);
        EXPECT_LT(tail.transform().position().z + box->size().z / 2, -cc->radius());
        eng::destroy_immediate(g);
    }
}

// 2.3 s after the clock runs out the best score is stored and the end panel shows text 4005 with the
// stored best, not this session's score.
TEST_F(PlayTest, EndPanelShowsTheStoredBestTwoPointThreeSecondsAfterTheEnd) {
    struct Case {
        int best_before, session, shown;
    };
    const Case cases[] = {{5000, 1200, 5000}, {5, 1200, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best_before);
        TearDown();
        SetUp();
        eng::prefs::set_int("skore", c.best_before);
        kozaskript& k = start_session();
        auto* hud = gc->GetScenePrefabs()->GetUiRootHelper();
        ASSERT_NE(hud, nullptr);
        eng::GameObject* panel = hud->GetKonecHry()[0].get();
        ASSERT_NE(panel, nullptr);
        past_countdown();
        k.konecnySkore = c.session;
        k.timer = 0.5f;
        for (int i = 0; i < 120 && !k.konec; ++i) frames(1);
        ASSERT_TRUE(k.konec);
        run(2.2);
        EXPECT_FALSE(panel->active_self());
        EXPECT_EQ(get_int("skore"), c.best_before);
        run(0.15);
        EXPECT_TRUE(panel->active_self());
        run(0.5);  // and it stays so once the panel's pieces have started
        EXPECT_EQ(get_int("skore"), std::max(c.best_before, c.session));
        auto* label = hud->GetKonecHry()[1]->get_component_in_children<eng::widget::Label>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, "Score: " + std::to_string(c.shown));
    }
}

// A combo slides out 2 s after its last hit and is banked 1 s later; the session's end banks the
// running combo in time for the stored best.
TEST_F(PlayTest, ComboIsBankedOneSecondAfterItSlidesOut) {
    kozaskript& k = start_session();
    past_countdown();
    k.OnDestroying(true);
    int combo = k.aktualniSkore;
    ASSERT_GT(combo, 0);
    double slid = -1, banked = -1;
    for (int i = 0; i < 300 && banked < 0; ++i) {
        frames(1);
        if (slid < 0 && k.posun) slid = eng::Time::time();
        if (k.konecnySkore != 0) banked = eng::Time::time();
    }
    ASSERT_GE(slid, 0);
    ASSERT_GE(banked, 0);
    EXPECT_NEAR(banked - slid, 1.0, 1.5 * kFrame);
    EXPECT_EQ(k.konecnySkore, 2 * combo);

    k.OnDestroying(false);  // still running when the clock ends
    int last = k.aktualniSkore;
    k.timer = 0.1f;
    run(2.6);
    EXPECT_EQ(get_int("skore"), 2 * combo + last);
}

// Each attack blasts its surroundings: damage (1 - d / 2) x 300 by the distance d to a collider's
// bounds, within radius 2, and a push of 1200 from the creature with an upward modifier of 3.
TEST_F(PlayTest, TheBlastDamagesByDistanceAndPushesAwayAndUp) {
    eng::register_type<DamageLog>();
    const eng::Vec3 p(0, 10, 0);
    eng::GameObject& dino = eng::create_object("Dime");
    dino.transform().set_position(p);
    auto* k = dino.add_component<kozaskript>();
    struct Case {
        const char* name;
        eng::Vec3 side;
        float gap, damage;
    };
    const Case cases[] = {{"Near", {1, 0, 0}, 0.5f, 225}, {"Middle", {-1, 0, 0}, 1.0f, 150},
                          {"Far", {0, 0, 1}, 1.5f, 75}};
    std::vector<DamageLog*> logs;
    for (const Case& c : cases) logs.push_back(&target_at(p + c.side * (c.gap + 0.5f), c.name));
    DamageLog& beyond = target_at(p + eng::Vec3(0, 0, -2.7f), "Beyond");  // 2.2 away
    frames(1);
    k->exploze();
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(logs[i]->taken.size(), 1u) << cases[i].name;
        EXPECT_NEAR(logs[i]->taken[0], cases[i].damage, 0.5f) << cases[i].name;
    }
    EXPECT_TRUE(beyond.taken.empty());

    // The push: what the engine's explosion force of 1200 at radius 2 with modifier 3 gives a body.
    auto pushed = [&](bool by_blast) {
        eng::Engine::reset();
        eng::GameObject& crate = eng::create_object("Crate");
        crate.transform().set_position(p + eng::Vec3(1.2f, 0, 0));
        crate.add_component<eng::BoxCollider>()->set_size(eng::Vec3(0.5f, 0.5f, 0.5f));
        auto* rb = crate.add_component<eng::Rigidbody>();
        rb->set_use_gravity(false);
        frames(1);
        if (by_blast) {
            eng::GameObject& d = eng::create_object("Dime");
            d.transform().set_position(p);
            d.add_component<kozaskript>()->exploze();
        } else {
            rb->add_explosion_force(1200, p, 2, 3);
        }
        frames(1);
        return rb->velocity();
    };
    eng::Vec3 by_blast = pushed(true);
    eng::Vec3 expected = pushed(false);
    EXPECT_GT(by_blast.x, 1.0f);  // away from the creature
    EXPECT_GT(by_blast.y, 0.0f);  // and up
    EXPECT_NEAR(by_blast.x, expected.x, 1e-3f);
    EXPECT_NEAR(by_blast.y, expected.y, 1e-3f);
}

// An attack drops the gauge to 0.1; it refills at 0.1/s until the attack ends and at 0.6/s after
// (the modifier 0.5), so it is full about 2.0 s after a 0.6 s attack and 2.3 s after a 1 s one.
TEST_F(PlayTest, StaminaIsFullAgainOnTheGamesTimeline) {
    struct Case {
        const char* creature;
        double attack, full_after;
    };
    const Case cases[] = {{"Dime", 0.6, 0.6 + (0.99 - 0.16) / 0.6}, {"carnotaurus", 1.0, 1.0 + (0.99 - 0.2) / 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creature);
        TearDown();
        SetUp();
        kozaskript& k = start_session(c.creature);
        past_countdown();
        Stamina* s = k.stamina.get();
        ASSERT_NE(s, nullptr);
        ASSERT_FLOAT_EQ(k.dobaUtoku, static_cast<float>(c.attack));
        eng::input::press_key("Space");
        frames(1);
        ASSERT_TRUE(k.attackk);
        double started = eng::Time::time();
        double ended = -1, full = -1;
        for (int i = 0; i < 400 && full < 0; ++i) {
            frames(1);
            if (ended < 0 && !k.attackk) {
                ended = eng::Time::time();
                EXPECT_NEAR(s->value(), 0.1f + 0.1f * static_cast<float>(c.attack), 0.02f);
            }
            if (!s->flag) full = eng::Time::time();
        }
        ASSERT_GE(full, 0);
        EXPECT_NEAR(ended - started, c.attack, 2 * kFrame);
        EXPECT_NEAR(full - started, c.full_after, 0.05);
        EXPECT_FLOAT_EQ(s->value(), 1);
    }
}

// Running forward eases the camera's pitch from the 30 degrees of the first view to 27.
TEST_F(PlayTest, RunningPullsTheCameraPitchToTwentySevenDegrees) {
    kozaskript& k = start_session();
    past_countdown();
    auto* rig = eng::find_object_of_type<eng::CameraRig>();
    ASSERT_NE(rig, nullptr);
    auto* motor = rig->active_motor_as<eng::OrbitMotor>();
    ASSERT_NE(motor, nullptr);
    EXPECT_NEAR(motor->local_pitch, 30, 0.3f);
    eng::input::set_axis("QvxJoystickVertical", 1);
    run(4.0);
    EXPECT_NEAR(motor->local_pitch, 27, 0.25f);
    EXPECT_TRUE(k.hejbeSe);
    eng::input::set_axis("QvxJoystickVertical", 0);
}

// The scene camera's far clip by quality level; other levels leave the camera's own.
TEST_F(PlayTest, FarClipFollowsTheQualityLevel) {
    const std::pair<int, float> cases[] = {{1, 50}, {2, 55}, {3, 65}, {4, 70}, {5, 80}, {0, 600}};
    for (auto [level, far] : cases) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        eng::quality::set_level(level);
        start_session();
        eng::Camera* cam = gc->GetScenePrefabs()->GetCamera();
        ASSERT_NE(cam, nullptr);
        EXPECT_FLOAT_EQ(cam->far_clip, far);
    }
    eng::quality::set_level(3);
}

// The way back: "Menu_amazon" for the store variant, "menu" otherwise.
TEST_F(PlayTest, ToMenuPicksTheStoreVariantsMenu) {
    for (auto [amazon, scene] : {std::pair{1, "Menu_amazon"}, std::pair{0, "menu"}, std::pair{2, "menu"}}) {
        SCOPED_TRACE(amazon);
        TearDown();
        SetUp();
        kozaskript& k = start_session();
        eng::prefs::set_int("amazon", amazon);
        k.tomenu();
        frames(2);
        EXPECT_EQ(eng::scenes::active().name, scene);
    }
}

namespace {
// A room service in which this client owns every networked copy, or none.
struct OwningRooms final : shell::Rooms {
    bool owns = true;
    bool connected() const override { return true; }
    bool never_connected() const override { return false; }
    void set_automatic_scene_sync(bool) override {}
    void set_message_queue_running(bool) override {}
    void connect(std::string_view) override {}
    void set_nickname(std::string_view) override {}
    void leave_room() override {}
    void disconnect() override {}
    std::vector<std::string> room_list() const override { return {}; }
    eng::GameObject* local_creature() const override { return nullptr; }
    bool owns_view(const eng::GameObject&) const override { return owns; }
    bool remote_copy(const eng::GameObject&) const override { return false; }
    void destroy_food(eng::GameObject&) override {}
    void call_all_buffered(eng::Component&, std::string_view) override {}
    bool set_player_property(std::string_view, std::string_view) override { return false; }
};
}  // namespace

// Online, the movement and the session controller of a copy this client does not own stay off; the
// owned copy steers.
TEST_F(PlayTest, OnlineOnlyTheOwnedCopyMoves) {
    start_session();
    static OwningRooms rooms;
    struct Case {
        const char* what;
        bool provided, owns;
        bool moves;
    };
    const Case cases[] = {{"no room service", false, false, false},
                          {"another client's copy", true, false, false},
                          {"this client's copy", true, true, true}};
    eng::prefs::set_int("single", 0);
    shell::Rooms* run_rooms = shell::Service<shell::Rooms>::provided() ? &shell::service<shell::Rooms>() : nullptr;
    auto give_back = [&] {
        if (run_rooms) shell::provide<shell::Rooms>(*run_rooms);
        else shell::withdraw<shell::Rooms>();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rooms.owns = c.owns;
        if (c.provided) shell::provide<shell::Rooms>(rooms);
        else shell::withdraw<shell::Rooms>();
        eng::GameObject* g = eng::instantiate("Characters/Dime", {5, 0, 5}, eng::Quat::identity());
        ASSERT_NE(g, nullptr);
        auto* move = g->get_component_in_children<Skripty::Player::PlayerMovement>();
        auto* k = g->get_component_in_children<kozaskript>();
        ASSERT_TRUE(move && k);
        frames(3);
        EXPECT_EQ(move->enabled(), c.moves);
        EXPECT_EQ(move->isInitialized, c.moves);
        EXPECT_EQ(k->isInitialized, c.moves);
        give_back();
        eng::destroy_immediate(g);
    }
}
