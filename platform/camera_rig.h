// The third-person camera rig: a controller that follows an anchor and places a camera through its
// active motor.
//
// Motors are components on the rig's object or its descendants, found by their names:
//   OrbitMotor       circles the anchor at `distance`, with local yaw and pitch clamped to limits and
//                    turned by the input source's view axes.
//   TransitionMotor  blends the camera from where it was to another motor's pose over
//                    `transition_time` seconds, then makes that motor the active one.
// Activating a motor tells the outgoing motor (on_deactivated) and the incoming one (on_activated),
// and sends "OnCameraMotorDeactivated" / "OnCameraMotorActivated" (argument: the motor's name) to the
// rig's object; a transition that hands over sends "OnCameraMotorTriggered" with its own name.
// Nobody has to answer these.
//
// The rig works in late update: motors compute a pose, the rig's object takes it, and a camera that
// is not inside the rig's hierarchy is moved to the same pose.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {

template <class T> class TypeBuilder;
class CameraRig;

struct CameraPose {
    Vec3 position;
    Quat rotation;
};

// What the rig reads its movement and view from. The game's input source overrides the four axes;
// every axis reads 0 while the source is switched off.
class RigInputSource : public Behaviour {
public:
    bool is_enabled = true;

    virtual float movement_x() { return 0; }
    virtual float movement_y() { return 0; }
    virtual float view_x() { return 0; }
    virtual float view_y() { return 0; }
    // The axes with the switch applied: what the rig and movement code read.
    Vec2 movement() { return is_enabled ? Vec2{movement_x(), movement_y()} : Vec2{}; }
    Vec2 view() { return is_enabled ? Vec2{view_x(), view_y()} : Vec2{}; }

    static void describe(TypeBuilder<RigInputSource>& t);
};

class CameraMotor : public Behaviour {
public:
    std::string motor_name;  // empty: the object's name

    const std::string& motor_name_or_object() const { return motor_name.empty() ? name() : motor_name; }
    // The pose this motor wants for the camera this frame (advances the motor's own state by dt).
    virtual CameraPose compute_pose(CameraRig& rig, float dt);

    // Motor messages; the defaults do nothing.
    virtual void on_activated(CameraRig&, CameraMotor* /*previous*/) {}
    virtual void on_deactivated(CameraRig&, CameraMotor* /*next*/) {}
    virtual void on_triggered(CameraRig&) {}

    static void describe(TypeBuilder<CameraMotor>& t);
};

class OrbitMotor : public CameraMotor {
public:
    float local_yaw = 0;     // degrees around the anchor, 0 behind it
    float local_pitch = 15;  // degrees, positive looks down from above
    float min_yaw = -180, max_yaw = 180;
    float min_pitch = -40, max_pitch = 70;
    float distance = 4;
    float yaw_speed = 120;   // degrees per second at full view axis
    float pitch_speed = 80;
    bool use_input = true;

    // Brings the angles within the limits. A yaw range of 360 or more only wraps the yaw.
    void clamp_angles();
    CameraPose compute_pose(CameraRig& rig, float dt) override;
    // The pose for the current angles without reading input.
    CameraPose pose_for(const CameraRig& rig) const;

    static void describe(TypeBuilder<OrbitMotor>& t);
};

class TransitionMotor : public CameraMotor {
public:
    float transition_time = 1;  // seconds of scaled time
    std::string target_motor;   // the motor it leads to

    float elapsed() const { return elapsed_; }
    CameraPose compute_pose(CameraRig& rig, float dt) override;
    void on_activated(CameraRig& rig, CameraMotor* previous) override;

    static void describe(TypeBuilder<TransitionMotor>& t);

private:
    CameraPose from_;
    float elapsed_ = 0;
    bool warned_ = false;
};

class CameraRig : public Behaviour {
public:
    Ref<Transform> anchor;
    Vec3 anchor_offset{0, 1.5f, 0};  // in the anchor's yaw frame
    Ref<Transform> camera;           // the camera's object; empty: the rig's object is the camera
    Ref<RigInputSource> input_source;  // empty: the last one among the rig's descendants
    std::string start_motor;         // motor active at start; empty: the first one found

    // The anchor point the motors circle: the anchor's position plus the offset turned by its yaw.
    Vec3 anchor_point() const;
    float anchor_yaw() const;
    // The camera pose of the last placed frame (the rig's own pose before the first).
    CameraPose current_pose() const;

    CameraMotor* active_motor() const { return active_.get(); }
    template <class T> T* active_motor_as() const { return dynamic_cast<T*>(active_.get()); }
    std::vector<CameraMotor*> motors() const;  // on the rig's object and descendants, inactive included
    CameraMotor* find_motor(std::string_view name) const;
    template <class T> T* find_motor(std::string_view name) const { return dynamic_cast<T*>(find_motor(name)); }
    template <class T> T* find_motor_of_type() const {
        for (CameraMotor* m : motors())
            if (auto* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }
    // False with a log line when no motor has the name.
    bool activate_motor(std::string_view name);
    bool activate_motor(CameraMotor& motor);
    RigInputSource* input() const;
    void set_camera(Component* c) { camera = c ? &c->transform() : nullptr; }

    void ActivateMotor(std::string name) { activate_motor(name); }

    void start() override;
    void late_update() override;
    static void describe(TypeBuilder<CameraRig>& t);

private:
    void place(const CameraPose& p);
    Ref<CameraMotor> active_;
    CameraPose last_pose_;
    bool placed_ = false;
};

void register_camera_rig_module();

}  // namespace eng
