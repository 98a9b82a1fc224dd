/*
 * Moves the game's cameras and feeds them input. One group of components steers a motor-based
 * camera rig: one switches the rig on and off and gives it a starting pose, one swings the view
 * round to the creature's face and back, and one swaps motors when the orbit pitch changes sign.
 * They find motors by name once at the beginning, keep references, and do nothing when the rig is
 * absent. The input source supplies movement and view axes from keys, mouse or touch, while the
 * follow camera works without a rig and places itself behind its target in the fixed update.
 */
#include <cmath>

#include "freeroam/camera/camera_anchor.h"
#include "freeroam/camera/follow_camera.h"
#include "freeroam/camera/rigmo.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/rendering.h"

using namespace eng;

namespace Skripty::Camera {

// ---------------------------------------------------------------------------------------------
// Anchor: follows in update (so the rig sees this frame's position when it runs after it) and again
// in late update (the creature may move after the anchor's update).

void CameraAnchor::follow() {
    // With no target, or one that has gone, the anchor stays where it last was.
    if (Transform* t = target.get()) transform().set_position(t->position());
}
void CameraAnchor::update() { follow(); }
void CameraAnchor::late_update() { follow(); }

void CameraAnchor::describe(TypeBuilder<CameraAnchor>& t) {
    // The registered name can differ from the member's: "Target" stands for the member target.
    t.name("Skripty.Camera.CameraAnchor")
        .field("remainDistance", &CameraAnchor::remainDistance)
        .field("respawned", &CameraAnchor::respawned)
        .field("Target", &CameraAnchor::target);
}

// ---------------------------------------------------------------------------------------------
// RigmoCamera

void RigmoCamera::awake() {
    CameraRig* rig = cameraController.get();
    if (!rig) return;
    if (mainCamera) rig->set_camera(mainCamera.get());
    // The rig is on only while its motors are looked up and is switched off again below; on_enable
    // turns it on for use. Were awake to run after on_enable, the rig would stay off.
    rig->set_enabled(true);
    mainMotor = rig->find_motor("3rd Person Fixed");
    kinematicMotor = rig->find_motor("3rd Person Fixed Kinematic");
    targetInMotor = rig->find_motor<TransitionMotor>("Targeting In");
    targetOutMotor = rig->find_motor<TransitionMotor>("Targeting Out");
    rig->set_enabled(false);
}

void RigmoCamera::on_enable() {
    CameraRig* rig = cameraController.get();
    if (!rig) return;
    // The rig takes over this object's world pose before the local pose is cleared. In the other
    // order the pose would be lost, and if this object hangs under the rig, it ends up where it
    // started. The rig is enabled last, so it begins from the new pose.
    rig->transform().set_position(transform().position());
    rig->transform().set_rotation(transform().rotation());
    transform().set_local_position(Vec3::zero());
    transform().set_local_rotation(Quat::identity());
    rig->set_enabled(true);
}

void RigmoCamera::on_disable() {
    if (CameraRig* rig = cameraController.get()) rig->set_enabled(false);
}

void RigmoCamera::describe(TypeBuilder<RigmoCamera>& t) {
    t.name("Skripty.Camera.RigmoCamera")
        .field("cameraController", &RigmoCamera::cameraController)
        .field("mainCamera", &RigmoCamera::mainCamera)
        .field("firstFrame", &RigmoCamera::firstFrame);
}

// ---------------------------------------------------------------------------------------------
// Transitions: facing the creature and back

namespace {
// Tries the active motor, then the given name, then the rig's start motor. The last resort, any
// orbit motor, is taken only when no motor is active, so the result can be null while a motor of
// another kind runs.
OrbitMotor* active_orbit(const Ref<CameraRig>& rig, const std::string& fallback_name = {}) {
    CameraRig* r = rig.get();
    if (!r) return nullptr;
    if (auto* m = r->active_motor_as<OrbitMotor>()) return m;
    if (!fallback_name.empty())
        if (auto* m = r->find_motor<OrbitMotor>(fallback_name)) return m;
    if (!r->start_motor.empty())
        if (auto* m = r->find_motor<OrbitMotor>(r->start_motor)) return m;
    return r->active_motor() ? nullptr : r->find_motor_of_type<OrbitMotor>();
}

// The rig on the component's own object; logs when there is none.
CameraRig* own_rig(Behaviour& self, Ref<CameraRig>& slot) {
    // Replaces whatever the slot held, including a rig set from outside. A missing rig leaves it
    // null, which makes the component's later calls return early.
    slot = self.get_component<CameraRig>();
    if (!slot) log::warning(self.describe_self() + ": no camera rig on this object");
    return slot.get();
}
}  // namespace

void RigmoCameraTransitions::start() {
    CameraRig* rig = own_rig(*this, cameraController);
    if (!rig) return;
    // Must come after own_rig, which fills the reference that active_orbit reads.
    yawPitchMotor = active_orbit(cameraController);
    anchorOffsetDefault = rig->anchor_offset;
    cameramotorTransitionToDefault = rig->find_motor<TransitionMotor>("ToDefault");
    cameraMotorTransitionToFace = rig->find_motor<TransitionMotor>("ToFace");
    cameraMotorDefault = rig->find_motor<OrbitMotor>("3rd Person Follow");
    cameraMotorFace = rig->find_motor<OrbitMotor>("Face");
    // The limits are recorded before ToFace or ToDefault can narrow them.
    if (OrbitMotor* m = yawPitchMotor.get()) {
        minYawDefault = m->min_yaw;
        maxYawDefault = m->max_yaw;
        yawDefault = m->local_yaw;
        pitch = m->local_pitch;
    }
}

void RigmoCameraTransitions::ToFace(Quat playerRotation) {
    CameraRig* rig = cameraController.get();
    if (!rig) return;
    // Remembers where the player was looking so that ToDefault can go back there. When the active
    // motor is not an orbit, the earlier value is kept.
    if (auto* m = rig->active_motor_as<OrbitMotor>()) yaw = m->local_yaw;
    float target_y = 0;  // the raw quaternion component of the anchor's target, as the game adds it
    if (Transform* a = rig->anchor.get())
        if (auto* anchor = a->game_object().get_component<CameraAnchor>())
            if (Transform* tgt = anchor->Target()) target_y = tgt->rotation().y;
    // The half turn puts the camera in front of the creature, looking at it. A player yaw of 30
    // with target_y 0 gives 210.
    newYaw = target_y + playerRotation.euler_angles().y + 180;
    if (OrbitMotor* face = cameraMotorFace.get()) {
        // Nearly equal limits force the orbit to the wanted yaw: for 210 they are 209.8 and 210.2.
        // They are set before the transition starts, so it already heads for that angle.
        face->min_yaw = newYaw - 0.2f;
        face->max_yaw = newYaw + 0.2f;
    }
    if (TransitionMotor* to = cameraMotorTransitionToFace.get()) {
        rig->activate_motor(*to);
        // Once the transition time has passed, the limits open again and the player can turn the
        // view.
        start_routine(WidenLater(cameraMotorFace, to->transition_time));
    }
}

// The rotation is ignored; the way back uses the yaw that ToFace saved, so ToFace is expected to
// have run first.
void RigmoCameraTransitions::ToDefault(Quat) {
    CameraRig* rig = cameraController.get();
    if (!rig) return;
    if (OrbitMotor* def = cameraMotorDefault.get()) {
        def->min_yaw = yaw - 0.001f;
        def->max_yaw = yaw + 0.001f;
    }
    if (TransitionMotor* to = cameramotorTransitionToDefault.get()) {
        rig->activate_motor(*to);
        // Waits 0.2 s beyond the transition, so the default motor is still held at the saved yaw
        // when it takes over.
        start_routine(WidenLater(cameraMotorDefault, to->transition_time + 0.2f));
    }
}

// The reference is passed by value, so the routine owns its copy across the wait. The motor may
// disappear meanwhile and is checked again afterwards. The limits become the full circle, not the
// ones recorded in start.
Routine RigmoCameraTransitions::WidenLater(Ref<OrbitMotor> motor, float delay) {
    co_await seconds(delay);
    if (OrbitMotor* m = motor.get()) {
        m->min_yaw = -180;
        m->max_yaw = 180;
    }
}

void RigmoCameraTransitions::describe(TypeBuilder<RigmoCameraTransitions>& t) {
    t.name("Skripty.Camera.RigmoCameraTransitions")
        .field("anchorOffsetYOnLookHigh", &RigmoCameraTransitions::anchorOffsetYOnLookHigh)
        .field("pitchLowLimitForAnchorTransition", &RigmoCameraTransitions::pitchLowLimitForAnchorTransition)
        .field("yawAutoAlignSpeed", &RigmoCameraTransitions::yawAutoAlignSpeed)
        .field("yaw", &RigmoCameraTransitions::yaw)
        .field("newYaw", &RigmoCameraTransitions::newYaw)
        .method("OnCameraMotorTriggered", &RigmoCameraTransitions::OnCameraMotorTriggered)
        .method("OnCameraMotorActivated", &RigmoCameraTransitions::OnCameraMotorActivated)
        .method("OnCameraMotorDeactivated", &RigmoCameraTransitions::OnCameraMotorDeactivated);
}

// ---------------------------------------------------------------------------------------------
// Pitch control: look-up motor while the orbit pitch is negative

void RigmoCameraPitchControl::start() {
    CameraRig* rig = own_rig(*this, cameraController);
    if (!rig) return;
    yawPitchMotor = active_orbit(cameraController);
    anchorOffsetDefault = rig->anchor_offset;
    cameraMotorDefault = rig->find_motor<TransitionMotor>("To3rdDefault");
    cameraMotorUp = rig->find_motor<TransitionMotor>("To3rdLookUp");
    if (OrbitMotor* m = yawPitchMotor.get()) pitch = m->local_pitch;
}

// Switches only when the pitch crosses zero: -0.1 in the default state activates the look-up motor
// once, and 0 or more brings the default back. The two flags stop the motor from being activated
// again each frame.
void RigmoCameraPitchControl::update() {
    CameraRig* rig = cameraController.get();
    if (!rig) return;
    // While a motor that is not an orbit runs, such as a transition, the last pitch stands and the
    // state does not flip.
    if (auto* m = rig->active_motor_as<OrbitMotor>()) pitch = m->local_pitch;
    if (isDefault && pitch < 0) CameraViewUp();
    else if (isUp && pitch >= 0) CameraViewDefault();
}

void RigmoCameraPitchControl::CameraViewUp() {
    // The flags change even if the motor is missing, so update does not try again every frame.
    isUp = true;
    isDefault = false;
    if (cameraController && cameraMotorUp) cameraController->activate_motor(*cameraMotorUp);
}

void RigmoCameraPitchControl::CameraViewDefault() {
    isUp = false;
    isDefault = true;
    if (cameraController && cameraMotorDefault) cameraController->activate_motor(*cameraMotorDefault);
}

void RigmoCameraPitchControl::describe(TypeBuilder<RigmoCameraPitchControl>& t) {
    t.name("Skripty.Camera.RigmoCameraPitchControl")
        .field("anchorOffsetYOnLookHigh", &RigmoCameraPitchControl::anchorOffsetYOnLookHigh)
        .field("pitchLowLimitForAnchorTransition", &RigmoCameraPitchControl::pitchLowLimitForAnchorTransition)
        .field("isUp", &RigmoCameraPitchControl::isUp)
        .field("isDefault", &RigmoCameraPitchControl::isDefault)
        .method("CameraViewUp", &RigmoCameraPitchControl::CameraViewUp)
        .method("CameraViewDefault", &RigmoCameraPitchControl::CameraViewDefault);
}

}  // namespace Skripty::Camera

// ---------------------------------------------------------------------------------------------
// Input source

namespace {
// Gives -1, 0 or 1. Two keys for the same direction count once, and opposite directions cancel
// out.
float key_axis(const char* plus, const char* plus2, const char* minus, const char* minus2) {
    float v = 0;
    if (input::get_key(plus) || input::get_key(plus2)) v += 1;
    if (input::get_key(minus) || input::get_key(minus2)) v -= 1;
    return v;
}
}  // namespace

float RigmoInputSource::movement_x() {
    float k = key_axis("d", "RightArrow", "a", "LeftArrow");
    // Keys win over the joystick, which is read only when they add up to 0; holding both
    // directions counts as 0 too.
    if (k == 0 && _isTouchControlEnabled) return input::get_axis("QvxJoystickHorizontal");
    return k;
}

float RigmoInputSource::movement_y() {
    float k = key_axis("w", "UpArrow", "s", "DownArrow");
    if (k == 0 && _isTouchControlEnabled) return input::get_axis("QvxJoystickVertical");
    return k;
}

float RigmoInputSource::view_x() {
    // Touch replaces the mouse here and is not added to it, unlike movement, where keys still work
    // with touch enabled.
    return input::get_axis(_isTouchControlEnabled ? "QvxFreeLookHorizontal" : "Mouse X");
}

float RigmoInputSource::view_y() {
    return input::get_axis(_isTouchControlEnabled ? "QvxFreeLookVertical" : "Mouse Y");
}

void RigmoInputSource::describe(TypeBuilder<RigmoInputSource>& t) {
    t.inherit<RigInputSource>().name("RigmoInputSource").field("_isTouchControlEnabled", &RigmoInputSource::_isTouchControlEnabled);
}

// ---------------------------------------------------------------------------------------------
// Follow camera

namespace {
float smooth_damp_angle(float current, float target, float& velocity, float smooth, float dt) {
    // Moves the target to the nearest equivalent angle, so damping takes the short way round: from
    // 350 to 10 the target becomes 370, a turn of 20 and not of -340.
    target = current + mathf::delta_angle(current, target);
    return mathf::smooth_damp(current, target, velocity, smooth, dt);
}
}  // namespace

void CameraFollowTarget::fixed_update() {
    Transform* tgt = target.get();
    if (!tgt) return;
    float dt = Time::delta_time();
    Vec3 cur = transform().euler_angles();
    Vec3 te = tgt->euler_angles();
    float pitch = cur.x, yaw = cur.y;
    // With no time passed the angles stay as they are, but the position is still updated below.
    if (dt > 0) {
        // Angle tilts the camera relative to the target's own pitch. The velocities are members
        // because damping carries them from one step to the next.
        pitch = smooth_damp_angle(cur.x, te.x + Angle, xVelocity, smooth, dt);
        yaw = smooth_damp_angle(cur.y, te.y, yVelocity, smooth, dt);
    }
    // The current angles are read back from the transform, so a NaN written once would come back
    // in every later step. Skipping the step keeps the last good pose.
    if (!std::isfinite(pitch) || !std::isfinite(yaw)) return;
    Quat rot = Quat::euler(pitch, yaw, 0);
    transform().set_rotation(rot);
    Vec3 back = rot * Vec3::back();
    // The camera looks at a point height above the target's origin, and the ray starts from there
    // too.
    Vec3 look = tgt->position() + Vec3{0, height, 0};
    float d = distance;
    // A mask of 0 turns the obstacle test off. Otherwise a hit pulls the camera in: with distance
    // 10 and a wall at 4, it sits 4 from the look point. The rotation does not change.
    if (lineOfSightMask != 0)
        if (auto hit = physics::raycast(look, back, distance, lineOfSightMask)) d = hit->distance;
    transform().set_position(look + back * d);
}

void CameraFollowTarget::describe(TypeBuilder<CameraFollowTarget>& t) {
    t.name("CameraFollowTarget")
        .field("target", &CameraFollowTarget::target)
        .field("smooth", &CameraFollowTarget::smooth)
        .field("distance", &CameraFollowTarget::distance)
        .field("height", &CameraFollowTarget::height)
        .field("Angle", &CameraFollowTarget::Angle)
        .field("lineOfSightMask", &CameraFollowTarget::lineOfSightMask);
}

void PlayerCamera::describe(TypeBuilder<PlayerCamera>& t) {
    t.name("PlayerCamera")
        .field("lineOfSightMask", &PlayerCamera::lineOfSightMask)
        .field("smoothTime", &PlayerCamera::smoothTime)
        .field("smoothRotate", &PlayerCamera::smoothRotate)
        .field("xSpeed", &PlayerCamera::xSpeed)
        .field("ySpeed", &PlayerCamera::ySpeed)
        .field("yMinLimit", &PlayerCamera::yMinLimit)
        .field("yMaxLimit", &PlayerCamera::yMaxLimit)
        .field("cameraDistance", &PlayerCamera::cameraDistance)
        .field("targetOffset", &PlayerCamera::targetOffset)
        .field("visibleMouseCursor", &PlayerCamera::visibleMouseCursor)
        .field("controlled", &PlayerCamera::controlled);
}
