// Combo scoring by contacts, the stamina and power-up timelines, the movement's input rules, the rig
// transitions and the follow camera's pull-in.
#include <cmath>

#include "fixture.h"
#include "freeroam/camera/follow_camera.h"
#include "freeroam/camera/rigmo.h"
#include "platform/camera_rig.h"
#include "platform/describe.h"
#include "platform/physics.h"

using namespace freeroam_test;
using Skripty::Player::PlayerMovement;
using Skripty::Player::PowerUp;
using Skripty::Player::Stamina;

// Plays one combo from its first contact to the bank. Contacts are handed straight to
// on_collision_enter, so the score depends on the stick, attack and slide-out state and not on
// where the crates stand.
TEST_F(PlayTest, ComboMultiplierByNewNamesAndBankTimings) {
    kozaskript& k = start_session();
    past_countdown();
    eng::GameObject& a = prop("Crate A", "wood", {30, 0.5f, 30});
    eng::GameObject& b = prop("Crate B", "wood", {32, 0.5f, 30});
    eng::GameObject& h = prop("Walker", "male", {34, 0.5f, 30});

    // Walking (stick at most 0.6) scores nothing.
    eng::input::set_axis("QvxJoystickVertical", 0.5f);
    // A frame must pass between setting the stick and sending the contact, so that the creature
    // has taken in the new stick value.
    frames(1);
    k.on_collision_enter(contact(a));
    EXPECT_EQ(k.aktualniSkore, 0);

    eng::input::set_axis("QvxJoystickVertical", 1);
    frames(1);
    k.on_collision_enter(contact(a));
    EXPECT_EQ(k.nasobek, 2);
    EXPECT_GE(k.aktualniSkore, 2);
    EXPECT_LE(k.aktualniSkore, 19);
    int first = k.aktualniSkore;
    k.on_collision_enter(contact(a));  // the same object: points, no multiplier
    EXPECT_EQ(k.nasobek, 2);
    EXPECT_GT(k.aktualniSkore, first);
    k.on_collision_enter(contact(h));
    EXPECT_EQ(k.nasobek, 3);
    // The difference also holds the repeated crate contact's points, so it has only a lower bound:
    // a human alone gives at least 50.
    EXPECT_GE(k.aktualniSkore - first, 50);
    k.OnDestroying(false);  // a building hit keeps the multiplier and moves the bank
    EXPECT_EQ(k.nasobek, 3);
    EXPECT_EQ(k.labely[0]->text, "3X" + std::to_string(k.aktualniSkore));

    eng::input::set_axis("QvxJoystickVertical", 0);  // no more contacts with the map's crates
    // The combo slides out 2 s after its last hit, so 2.05 s lands just inside the slide-out,
    // before the bank that follows 1 s later.
    run(2.05);  // slide-out: contacts score nothing
    EXPECT_TRUE(k.posun);
    int combo = k.aktualniSkore;
    // An attacking contact counts even with the stick at rest, so with attackk set only the
    // slide-out can be what refuses these points.
    k.attackk = true;
    k.on_collision_enter(contact(b));
    k.attackk = false;
    EXPECT_EQ(k.aktualniSkore, combo);
    run(1.0);
    EXPECT_FALSE(k.posun);
    // The bank takes points times multiplier, so a combo of 80 at 3X adds 240. Multiplier and
    // running score then go back to 1 and 0 for the next combo.
    EXPECT_EQ(k.konecnySkore, 3 * combo);
    EXPECT_EQ(k.nasobek, 1);
    EXPECT_EQ(k.aktualniSkore, 0);
}

TEST_F(PlayTest, ContactWithoutBodyOrSoundIsSkippedSafely) {
    kozaskript& k = start_session("Dime", 1);
    past_countdown();
    eng::GameObject& bare = eng::create_object("Bare");
    bare.set_tag("voda");
    eng::Collision c;
    c.game_object = &bare;
    k.attackk = true;  // an attacking contact pushes the other's body: there is none
    k.on_collision_enter(c);
    k.attackk = false;
    EXPECT_TRUE(eng::log::contains("audiosource null on: Bare tag: voda"));
    EXPECT_EQ(bare.tag(), "wood");  // the water effect comes once
    // The contact still raises the multiplier from 1 to 2: a missing body or sound skips only the
    // push or the sound, not the scoring.
    EXPECT_EQ(k.nasobek, 2);
}

TEST_F(PlayTest, StaminaRefillTimeline) {
    kozaskript& k = start_session();
    past_countdown();
    Stamina* s = k.stamina.get();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->value(), 1);
    eng::input::press_key("Space");
    frames(2);
    EXPECT_TRUE(k.attackk);
    EXPECT_NEAR(s->value(), 0.1f, 0.01f);
    eng::input::press_key("Space");  // refused while refilling; the gauge is untouched
    frames(2);
    float v = s->value();
    // Asking CanAttack during the refill must not change the gauge, hence the value read before
    // and after with no frame between.
    EXPECT_FALSE(s->CanAttack());
    EXPECT_FLOAT_EQ(s->value(), v);
    run(0.98);  // the 1 s attack of "Dime" is 0.6 s; 0.1/s until its end, then 0.6/s
    EXPECT_FALSE(k.attackk);
    // The gauge leaves the attack at about 0.1 + 0.6 x 0.1 = 0.16 and gains roughly 0.23 in the
    // 0.4 s since, so it is near 0.4 and still refilling.
    EXPECT_TRUE(s->flag);
    run(1.6);
    EXPECT_FALSE(s->flag);
    EXPECT_FLOAT_EQ(s->value(), 1);
    EXPECT_TRUE(notified(text(4011)));
    EXPECT_TRUE(s->CanAttack());
}

TEST_F(PlayTest, PowerUpStartsAfterFoodAndDrainsInAboutTwentyFiveSeconds) {
    kozaskript& k = start_session();
    past_countdown();
    PowerUp* p = k.powerUp.get();
    Stamina* s = k.stamina.get();
    ASSERT_TRUE(p && s);
    eng::GameObject* food = eng::find_object("Food");
    ASSERT_NE(food, nullptr);
    // The food's collider is passed in by hand, so the creature need not walk to it and the delay
    // is timed from this call.
    p->on_trigger_enter(*food->get_component<eng::Collider>());
    EXPECT_TRUE(notified(text(4010)));
    run(0.7);
    // Together with the check 0.15 s later this places the start between 0.7 and 0.85 s after the
    // food.
    EXPECT_FALSE(p->flag);
    run(0.15);
    EXPECT_TRUE(p->flag);
    EXPECT_GE(k.playerMovement->powerUpSpeed, 1.2f);
    EXPECT_LE(k.playerMovement->powerUpSpeed, 1.4f);
    EXPECT_FLOAT_EQ(s->regenerationSpeed, 0.5f);
    run(24.5);
    // Still on at 25.35 s after the food and off at 25.75 s. Whatever the exact start, the drain
    // takes between 24.5 and 25.05 s.
    EXPECT_TRUE(p->flag);
    run(0.4);
    EXPECT_FALSE(p->flag);
    // The end has to undo both effects: speed factor back to 1, extra stamina regeneration back to
    // 0.
    EXPECT_FLOAT_EQ(k.playerMovement->powerUpSpeed, 1);
    EXPECT_FLOAT_EQ(s->regenerationSpeed, 0);
}

TEST(MovementInput, DeadZoneAndHoldBonus) {
    struct Case { eng::Vec2 in; float out_len; };
    // Past the dead zone the length is rescaled as (length - 0.5) / 0.5, so 1.35 gives 0.85 / 0.5
    // = 1.7 with no clamp at 1. The zone goes by the vector's length: (0.3, 0.4) is exactly 0.5
    // long and gives 0.
    const Case cases[] = {{{0.4f, 0}, 0}, {{0, 0.5f}, 0}, {{0, 1}, 1}, {{0, 1.35f}, 1.7f}, {{0.3f, 0.4f}, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(PlayerMovement::apply_dead_zone(c.in, 0.5f).magnitude(), c.out_len, 1e-4) << c.in.x << "," << c.in.y;
    // The bonus grows in proportion, 0.05 for each 0.9 held, and stops at 0.3, which 5.4 already
    // reaches; 9 adds nothing more.
    const float held[][2] = {{0, 0}, {0.9f, 0.05f}, {1.8f, 0.1f}, {5.4f, 0.3f}, {9, 0.3f}};
    for (auto& h : held) EXPECT_NEAR(PlayerMovement::hold_bonus(h[0]), h[1], 1e-5) << h[0];
}

TEST_F(PlayTest, StickMovesAlongTheCameraAndPauseHoldsTheCreature) {
    kozaskript& k = start_session();
    past_countdown();
    // Movement shifts the parent of the controller's object, so positions are read there.
    eng::Transform& root = *k.transform().parent();
    eng::Vec3 start = root.position();
    eng::input::set_axis("QvxJoystickVertical", 0.3f);  // inside the dead zone after scaling
    run(0.5);
    EXPECT_NEAR(eng::Vec3::distance(root.position(), start), 0, 0.05f);
    eng::input::set_axis("QvxJoystickVertical", 1);
    run(1.0);
    eng::Vec3 moved = root.position() - start;
    EXPECT_GT(moved.z, 0.5f);  // the camera looks along +z at the start
    EXPECT_TRUE(k.hejbeSe);
    EXPECT_TRUE(std::isfinite(k.playerMovement->verticalValue));
    k.pauza();
    eng::Vec3 at = root.position();
    frames(30);
    EXPECT_EQ(root.position(), at);
    EXPECT_EQ(eng::Time::time_scale(), 0);
    // pauza is a toggle: this second call ends the pause.
    k.pauza();
    eng::input::set_axis("QvxJoystickVertical", 0);
}

TEST_F(PlayTest, RigFacesTheCreatureAndComesBack) {
    kozaskript& k = start_session();
    past_countdown();
    auto* rig = eng::find_object_of_type<eng::CameraRig>();
    auto* tr = rig->get_component<Skripty::Camera::RigmoCameraTransitions>();
    ASSERT_TRUE(rig && tr);
    auto* face = rig->find_motor<eng::OrbitMotor>("Face");
    auto* follow = rig->find_motor<eng::OrbitMotor>("3rd Person Follow");
    // A yaw other than 0 shows that the angle is really remembered and restored, not merely reset.
    follow->local_yaw = 12;
    tr->ToFace(k.transform().rotation());
    EXPECT_FLOAT_EQ(tr->yaw, 12);
    // ToFace turns the motor by squeezing its yaw limits to newYaw plus or minus 0.2. The limits
    // must open to the full circle afterwards, or the player could not turn the view.
    EXPECT_NEAR(face->max_yaw - face->min_yaw, 0.4f, 1e-4);
    EXPECT_NEAR((face->max_yaw + face->min_yaw) / 2, tr->newYaw, 1e-4);
    run(0.85);
    EXPECT_FLOAT_EQ(face->min_yaw, -180);
    EXPECT_FLOAT_EQ(face->max_yaw, 180);
    tr->ToDefault(k.transform().rotation());
    // The way back pins the follow motor to the yaw saved by ToFace, in a window of 0.002 degrees;
    // 1.1 s later the upper limit is open again.
    EXPECT_NEAR(follow->min_yaw, 12 - 0.001f, 1e-4);
    EXPECT_NEAR(follow->max_yaw, 12 + 0.001f, 1e-4);
    run(0.9);
    EXPECT_NEAR(follow->local_yaw, 12, 0.01f);
    run(0.2);
    EXPECT_FLOAT_EQ(follow->max_yaw, 180);
}

TEST_F(PlayTest, FollowCameraPullsInFrontOfAWall) {
    eng::GameObject& target = eng::create_object("Target");
    eng::GameObject& cam = eng::create_object("Cam");
    auto* f = cam.add_component<CameraFollowTarget>();
    f->target = &target.transform();
    f->distance = 6;
    f->height = 1;
    f->Angle = 0;
    run(0.5);
    // Height lifts the point looked at, so the 6 units are measured from (0, 1, 0), not from the
    // target's own position.
    EXPECT_NEAR(eng::Vec3::distance(cam.transform().position(), {0, 1, 0}), 6, 0.01f);
    eng::GameObject& wall = eng::create_object("Wall");
    // Centred at the height of the sight line and 3 units from the target, the wall cuts the 6
    // unit distance in half.
    wall.transform().set_position({0, 1, -3});
    wall.add_component<eng::BoxCollider>()->set_size({4, 4, 0.2f});
    f->lineOfSightMask = 1u;  // the default layer
    run(0.1);
    float z = cam.transform().position().z;
    // The wall is 0.2 thick, so its near face is at z = -2.9. The camera must stop on the target's
    // side yet stay close to the wall, less than 0.5 from its centre.
    EXPECT_GT(z, -3);
    EXPECT_LT(z, -2.5f);
}
