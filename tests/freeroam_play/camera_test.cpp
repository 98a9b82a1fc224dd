// The game's pieces around the camera rig: the input source's keys-versus-touch rules, the look-up
// switch by pitch, and the component that hands the rig its camera and switches it with its object.
#include "fixture.h"
#include "freeroam/camera/rigmo.h"
#include "platform/camera_rig.h"
#include "platform/rendering.h"

using namespace freeroam_test;

namespace {
struct Held {
    std::vector<const char*> keys;
    float joystick_x, joystick_y, look_x, mouse_x;
};
void hold(const Held& h) {
    eng::input::release_all();
    eng::Engine::step(kFrame);
    for (const char* k : h.keys) eng::input::set_key(k, true);
    eng::input::set_axis("QvxJoystickHorizontal", h.joystick_x);
    eng::input::set_axis("QvxJoystickVertical", h.joystick_y);
    eng::input::set_axis("QvxFreeLookHorizontal", h.look_x);
    eng::input::set_axis("Mouse X", h.mouse_x);
    eng::Engine::step(kFrame);
}
}  // namespace

// Keys give the movement axes and the touch stick counts only when they give 0; the view comes from
// the touch look pad while touch is on, else from the mouse; a switched-off source reads 0.
TEST_F(PlayTest, InputSourceKeysBeatTheStickAndTouchBeatsTheMouse) {
    eng::GameObject& g = eng::create_object("Input");
    auto* src = g.add_component<RigmoInputSource>();
    struct Case {
        const char* what;
        Held held;
        bool touch;
        float move_x, move_y, view_x;
    };
    const Case cases[] = {
        {"stick alone", {{}, 0.4f, -0.7f, 0.3f, 0.9f}, true, 0.4f, -0.7f, 0.3f},
        {"W over the stick", {{"w"}, 0.4f, -0.7f, 0.3f, 0.9f}, true, 0.4f, 1, 0.3f},
        {"Down and Left arrows", {{"DownArrow", "LeftArrow"}, 0.4f, 0.7f, 0, 0}, true, -1, -1, 0},
        {"D and A cancel: the stick again", {{"d", "a"}, 0.4f, 0, 0, 0}, true, 0.4f, 0, 0},
        {"Right arrow and S", {{"RightArrow", "s"}, -0.4f, 0.7f, 0, 0}, true, 1, -1, 0},
        {"touch off: no stick, the mouse looks", {{}, 0.4f, -0.7f, 0.3f, 0.9f}, false, 0, 0, 0.9f},
        {"touch off, keys still move", {{"a"}, 0.4f, -0.7f, 0.3f, 0.9f}, false, -1, 0, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        src->_isTouchControlEnabled = c.touch;
        hold(c.held);
        eng::Vec2 m = src->movement(), v = src->view();
        EXPECT_FLOAT_EQ(m.x, c.move_x);
        EXPECT_FLOAT_EQ(m.y, c.move_y);
        EXPECT_FLOAT_EQ(v.x, c.view_x);
    }
    src->is_enabled = false;
    hold({{"w"}, 0.4f, -0.7f, 0.3f, 0.9f});
    EXPECT_FLOAT_EQ(src->movement().magnitude(), 0);
    EXPECT_FLOAT_EQ(src->view().magnitude(), 0);
    eng::input::release_all();
}

// The pitch control switches to "To3rdLookUp" once the orbit pitch is below 0 and back through
// "To3rdDefault" once it is 0 or more.
TEST_F(PlayTest, PitchControlLooksUpBelowZeroAndBackAtZero) {
    eng::GameObject* rig_obj = eng::instantiate("Camera/Camera Rig", {}, eng::Quat::identity());
    ASSERT_NE(rig_obj, nullptr);
    auto* rig = rig_obj->get_component<eng::CameraRig>();
    auto* pc = rig_obj->get_component<Skripty::Camera::RigmoCameraPitchControl>();
    ASSERT_TRUE(rig && pc);
    rig->anchor = &eng::create_object("Anchor").transform();
    frames(2);
    auto* follow = rig->find_motor<eng::OrbitMotor>("3rd Person Follow");
    ASSERT_EQ(rig->active_motor(), follow);
    EXPECT_TRUE(pc->isDefault);
    follow->local_pitch = 0;  // exactly 0 still counts as the default view
    frames(2);
    EXPECT_EQ(rig->active_motor(), follow);
    follow->local_pitch = -5;
    frames(2);
    EXPECT_TRUE(pc->isUp);
    EXPECT_FALSE(pc->isDefault);
    EXPECT_EQ(rig->active_motor()->motor_name_or_object(), "To3rdLookUp");
    run(0.6);  // the transition hands over to the follow motor
    ASSERT_EQ(rig->active_motor()->motor_name_or_object(), "3rd Person Follow");
    follow->local_pitch = 0;
    frames(2);
    EXPECT_TRUE(pc->isDefault);
    EXPECT_EQ(rig->active_motor()->motor_name_or_object(), "To3rdDefault");
}

// On creation the rig gets its camera and its motors are found; enabling moves the rig to this
// object's pose (which becomes local zero) and switches it on; disabling switches it off.
TEST_F(PlayTest, RigmoCameraHandsTheRigItsCameraAndSwitchesIt) {
    eng::GameObject& rig_obj = eng::create_object("Rig");
    auto* rig = rig_obj.add_component<eng::CameraRig>();
    for (const char* n : {"3rd Person Fixed", "3rd Person Fixed Kinematic"})
        eng::create_object(n, &rig_obj.transform()).add_component<eng::OrbitMotor>();
    for (const char* n : {"Targeting In", "Targeting Out"})
        eng::create_object(n, &rig_obj.transform()).add_component<eng::TransitionMotor>();
    eng::GameObject& cam_obj = eng::create_object("Camera");
    auto* cam = cam_obj.add_component<eng::Camera>();
    rig->set_enabled(false);

    eng::GameObject& parent = eng::create_object("Seat");
    parent.transform().set_position({2, 0, 0});
    eng::GameObject& holder = eng::create_object("Holder", &parent.transform());
    holder.transform().set_local_position({1, 3, -4});
    holder.transform().set_local_rotation(eng::Quat::euler(0, 90, 0));
    holder.set_active(false);
    auto* rc = holder.add_component<Skripty::Camera::RigmoCamera>();
    rc->cameraController = rig;
    rc->mainCamera = cam;
    holder.set_active(true);

    EXPECT_EQ(rig->camera.get(), &cam_obj.transform());
    EXPECT_TRUE(rc->mainMotor && rc->kinematicMotor && rc->targetInMotor && rc->targetOutMotor);
    EXPECT_EQ(rc->targetInMotor->name(), "Targeting In");
    EXPECT_TRUE(rig->enabled());
    EXPECT_EQ(rig_obj.transform().position(), eng::Vec3(3, 3, -4));
    EXPECT_NEAR(rig_obj.transform().rotation().euler_angles().y, 90, 1e-3f);
    EXPECT_EQ(holder.transform().local_position(), eng::Vec3());
    EXPECT_EQ(holder.transform().local_rotation(), eng::Quat::identity());
    rc->set_enabled(false);
    EXPECT_FALSE(rig->enabled());
    rc->set_enabled(true);
    EXPECT_TRUE(rig->enabled());

    // Without a rig it does nothing, and nothing breaks.
    eng::GameObject& lone = eng::create_object("Lone");
    lone.transform().set_position({5, 5, 5});
    lone.add_component<Skripty::Camera::RigmoCamera>();
    frames(1);
    EXPECT_EQ(lone.transform().position(), eng::Vec3(5, 5, 5));
}
