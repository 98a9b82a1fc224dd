/*
 * Runs a camera rig through real engine frames and checks where the camera ends up, which motor is
 * active and which messages were sent. The fixture hangs two orbit motors, a transition between
 * them and an input source under one rig object, with a listener on the rig itself. Motors refer
 * to each other by object name, and the rig takes up its start motor in the first frame, so tests
 * step once before they rely on an active motor. From then on the active motor works out the
 * camera's pose from the anchor in each frame.
 */
#include <gtest/gtest.h>

#include "platform/camera_rig.h"
#include "platform/describe.h"

using namespace eng;

namespace {

// An input source whose axes a test sets by hand. The fixture only places it under the rig and
// assigns it nowhere, so the turning test also shows that it gets found.
struct StickInput : RigInputSource {
    float vx = 0, vy = 0;
    float view_x() override { return vx; }
    float view_y() override { return vy; }
    static void describe(TypeBuilder<StickInput>& t) { t.name("Test.StickInput").inherit<RigInputSource>(); }
};

// Notes the rig's messages in the order they arrive. Messages are matched by the registered
// strings, not by the C++ method names, so those strings must stay as the rig sends them.
struct MotorListener : Behaviour {
    std::vector<std::string> heard;
    void Activated(std::string n) { heard.push_back("on " + n); }
    void Deactivated(std::string n) { heard.push_back("off " + n); }
    void Triggered(std::string n) { heard.push_back("done " + n); }
    static void describe(TypeBuilder<MotorListener>& t) {
        t.name("Test.MotorListener")
            .method("OnCameraMotorActivated", &MotorListener::Activated)
            .method("OnCameraMotorDeactivated", &MotorListener::Deactivated)
            .method("OnCameraMotorTriggered", &MotorListener::Triggered);
    }
};

struct RigTest : ::testing::Test {
    CameraRig* rig = nullptr;
    OrbitMotor* follow = nullptr;
    OrbitMotor* face = nullptr;
    TransitionMotor* to_face = nullptr;
    StickInput* input = nullptr;
    MotorListener* listener = nullptr;
    Transform* anchor = nullptr;
    Transform* camera = nullptr;

    void SetUp() override {
        // Types are registered before the objects below are made from them.
        register_camera_rig_module();
        register_type<StickInput>();
        register_type<MotorListener>();
        Engine::reset();
        log::clear();
        log::set_echo(false);

        anchor = &create_object("Anchor").transform();
        camera = &create_object("Main Camera").transform();
        GameObject& r = create_object("Camera Rig");
        rig = r.add_component<CameraRig>();
        listener = r.add_component<MotorListener>();
        rig->anchor = anchor;
        rig->camera = camera;
        rig->anchor_offset = {0, 1.5f, 0};
        follow = orbit("3rd Person Follow", r.transform());
        face = orbit("Face", r.transform());
        // Half a turn from the default, so this motor looks at the anchor from the front, at z =
        // +4 instead of -4.
        face->local_yaw = 180;
        to_face = create_object("ToFace", &r.transform()).add_component<TransitionMotor>();
        to_face->transition_time = 1;
        // The target is a name that is looked up later, which lets a test point it at a motor that
        // does not exist.
        to_face->target_motor = "Face";
        input = create_object("Input", &r.transform()).add_component<StickInput>();
        rig->start_motor = "3rd Person Follow";
    }
    void TearDown() override {
        Engine::reset();  // frees the objects, so leak checks see a clean exit
        log::set_echo(true);
    }

    static OrbitMotor* orbit(const std::string& name, Transform& parent) {
        auto* m = create_object(name, &parent).add_component<OrbitMotor>();
        // Level and 4 units away, so expected positions can be worked out by hand.
        m->local_pitch = 0;
        m->distance = 4;
        return m;
    }
    static void expect_near(Vec3 a, Vec3 b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};

TEST_F(RigTest, OrbitPlacesTheCameraBehindTheAnchorInLateUpdate) {
    anchor->set_position({5, 0, 5});
    Engine::step(1 / 60.f);
    EXPECT_EQ(rig->active_motor(), follow);
    // The anchor at (5, 0, 5) is raised by the offset of 1.5, and the camera sits 4 behind it
    // along z: 5 - 4 = 1.
    expect_near(camera->position(), {5, 1.5f, 1});
    expect_near(camera->forward(), {0, 0, 1});
    expect_near(rig->transform().position(), camera->position());

    // The yaw is local to the anchor's heading; pitch lifts the camera and looks down.
    anchor->set_rotation(Quat::euler(0, 90, 0));
    follow->local_pitch = 30;
    Engine::step(1 / 60.f);
    float c = std::cos(30 * kDeg2Rad), s = std::sin(30 * kDeg2Rad);
    // The anchor now faces +x, so the distance splits into 4 cos 30 = 3.46 back along x and 4 sin
    // 30 = 2 upwards, giving about (1.54, 3.5, 5).
    expect_near(camera->position(), {5 - 4 * c, 1.5f + 4 * s, 5});
    EXPECT_GT(camera->forward().x, 0.8f);
    EXPECT_LT(camera->forward().y, -0.4f);
}

TEST_F(RigTest, OrbitAnglesStayWithinTheirLimits) {
    struct Case {
        const char* what;
        float yaw, pitch, min_yaw, max_yaw, min_pitch, max_pitch;
        float want_yaw, want_pitch;
    };
    // Yaw is first moved by whole turns to the one nearest its limits and then clamped. So 350
    // within -30 to 30 becomes -10 rather than 30, and 400 stays 400 when the limits lie around
    // it, but becomes 40 on a full circle.
    const Case cases[] = {
        {"inside", 20, 10, -180, 180, -40, 70, 20, 10},
        {"pitch above max", 0, 85, -180, 180, -40, 70, 0, 70},
        {"pitch below min", 0, -60, -180, 180, -40, 70, 0, -40},
        {"yaw squeezed to a sliver", 45, 0, 0, 0.1f, -40, 70, 0.1f, 0},
        {"yaw taken on its nearest turn", 350, 0, -30, 30, -40, 70, -10, 0},
        {"full circle only wraps", 400, 0, -180, 180, -40, 70, 40, 0},
        {"limits around a large yaw", 400, 0, 399.8f, 400.2f, -40, 70, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        follow->local_yaw = c.yaw;
        follow->local_pitch = c.pitch;
        follow->min_yaw = c.min_yaw;
        follow->max_yaw = c.max_yaw;
        follow->min_pitch = c.min_pitch;
        follow->max_pitch = c.max_pitch;
        // The limits are applied during the frame and written back to the motor's own fields,
        // which is what the checks read.
        Engine::step(1 / 60.f);
        EXPECT_NEAR(follow->local_yaw, c.want_yaw, 1e-3f);
        EXPECT_NEAR(follow->local_pitch, c.want_pitch, 1e-3f);
    }

    // The view axis turns the orbit, up to the limit; a switched-off source turns nothing.
    follow->local_yaw = 0;
    follow->min_yaw = -60;
    follow->max_yaw = 60;
    input->vx = 1;
    Engine::run_for(0.25);
    // 30 degrees in a quarter second means 120 a second at full stick. Two more seconds would add
    // 240, so the exact 60 below comes from the limit.
    EXPECT_NEAR(follow->local_yaw, 30, 1.5f);
    Engine::run_for(2);
    EXPECT_FLOAT_EQ(follow->local_yaw, 60);
    input->is_enabled = false;
    // If the source still counted, half a second at -1 would take the yaw from 60 back to about 0.
    input->vx = -1;
    Engine::run_for(0.5);
    EXPECT_FLOAT_EQ(follow->local_yaw, 60);
}

TEST_F(RigTest, TransitionBlendsToItsTargetThenHandsOver) {
    Engine::step(1 / 60.f);
    Vec3 start = camera->position();
    expect_near(start, {0, 1.5f, -4});
    // The first frame has already announced the start motor; clearing leaves only the messages of
    // the transition.
    listener->heard.clear();

    ASSERT_TRUE(rig->activate_motor("ToFace"));
    EXPECT_EQ(rig->active_motor(), to_face);
    Engine::run_for(0.5);
    // Halfway: neither where it was nor where the face motor puts it (in front, at z = +4).
    Vec3 mid = camera->position();
    EXPECT_GT(mid.z, -3.5f);
    EXPECT_LT(mid.z, 3.5f);
    EXPECT_EQ(rig->active_motor(), to_face);

    // Together with the first half second this makes 1.1 s, just past the transition time of 1 s,
    // so the handover has happened.
    Engine::run_for(0.6);
    EXPECT_EQ(rig->active_motor(), face);
    expect_near(camera->position(), {0, 1.5f, 4}, 1e-2f);
    // The order is part of the contract: the transition reports that it is done before it is
    // switched off, and the old motor goes off before the new one comes on.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"off 3rd Person Follow", "on ToFace", "done ToFace",
                                                         "off ToFace", "on Face"}));
    EXPECT_EQ(rig->find_motor<TransitionMotor>("ToFace"), to_face);
    // Name and type must both fit; a motor of the right name but another type gives null.
    EXPECT_EQ(rig->find_motor<OrbitMotor>("ToFace"), nullptr);
    EXPECT_EQ(rig->find_motor_of_type<TransitionMotor>(), to_face);
}

TEST_F(RigTest, MissingMotorsAndAnchorsAreSafe) {
    Engine::step(1 / 60.f);
    EXPECT_FALSE(rig->activate_motor("Targeting In"));
    EXPECT_TRUE(log::contains("no motor named 'Targeting In'"));
    EXPECT_EQ(rig->active_motor(), follow);
    // The same request by method name also leaves the active motor in place when the motor is
    // unknown.
    call_method(*rig, "ActivateMotor", std::string("Nope"));
    EXPECT_EQ(rig->active_motor(), follow);

    // A transition that leads nowhere holds the camera where it was.
    to_face->target_motor = "Gone";
    Vec3 before = camera->position();
    rig->activate_motor(*to_face);
    // Twice the transition time passes, yet the transition stays active because there is no motor
    // to hand over to.
    Engine::run_for(2);
    EXPECT_EQ(rig->active_motor(), to_face);
    expect_near(camera->position(), before);
    EXPECT_TRUE(log::contains("leads to no motor named 'Gone'"));

    // Without an anchor nothing moves; a NaN angle does not spread.
    rig->activate_motor(*follow);
    follow->local_yaw = std::nanf("");
    Engine::step(1 / 60.f);
    EXPECT_TRUE(camera->position().is_finite());
    // The rig is not told, so it has to notice by itself that its anchor is gone. The fixture's
    // own anchor pointer is dead from here on and must not be used again.
    destroy_immediate(&anchor->game_object());
    Vec3 held = camera->position();
    Engine::run_for(0.5);
    expect_near(camera->position(), held);
}

}  // namespace
