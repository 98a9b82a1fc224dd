// The camera rig controller and its orbit and transition motors.
#include <cmath>

#include "platform/camera_rig.h"
#include "platform/describe.h"

namespace eng {

namespace {
// late_update() uses this to drop a broken pose before it reaches a transform.
bool finite_pose(const CameraPose& p) {
    return p.position.is_finite() && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
           std::isfinite(p.rotation.z) && std::isfinite(p.rotation.w);
}

// The root counts as inside itself, so a rig that is its own camera is not placed twice.
bool inside(const Transform& t, const Transform& root) { return &t == &root || t.is_child_of(root); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Input source

void RigInputSource::describe(TypeBuilder<RigInputSource>& t) {
    t.name("CameraRig.InputSource").field("is_enabled", &RigInputSource::is_enabled);
}

// ---------------------------------------------------------------------------------------------
// Motors

CameraPose CameraMotor::compute_pose(CameraRig& rig, float) { return rig.current_pose(); }

void CameraMotor::describe(TypeBuilder<CameraMotor>& t) {
    // The data field is called "name" but fills motor_name; left empty, the motor goes by its
    // object's name.
    t.name("CameraRig.Motor").field("name", &CameraMotor::motor_name);
}

void OrbitMotor::clamp_angles() {
    // Angles that are not finite must go first: clamping cannot bring NaN back into range, and it
    // would carry over into every later frame.
    if (!std::isfinite(local_yaw)) local_yaw = 0;
    if (!std::isfinite(local_pitch)) local_pitch = 0;
    float lo = std::isfinite(min_yaw) ? min_yaw : -180.0f, hi = std::isfinite(max_yaw) ? max_yaw : 180.0f;
    // Limits given the wrong way round are swapped, so 60 and -60 work like -60 and 60.
    if (lo > hi) std::swap(lo, hi);
    if (hi - lo >= 360.0f) {
        local_yaw = mathf::delta_angle(0.0f, local_yaw);
    } else {
        // Take the turn of the yaw nearest to the allowed range before clamping, so 350 is -10.
        float mid = (lo + hi) * 0.5f;
        // For limits 100 to 200 the middle is 150; a yaw of -170 lies 40 degrees past it, becomes
        // 190 and is left alone. Clamping the raw -170 would have thrown it to 100.
        local_yaw = mathf::clamp(mid + mathf::delta_angle(mid, local_yaw), lo, hi);
    }
    float plo = std::isfinite(min_pitch) ? min_pitch : -89.0f, phi = std::isfinite(max_pitch) ? max_pitch : 89.0f;
    if (plo > phi) std::swap(plo, phi);
    // The fixed cap of 89 degrees applies even when the limits are wider, keeping the view from
    // reaching straight up or down, where yaw and roll run together.
    local_pitch = mathf::clamp(mathf::clamp(local_pitch, plo, phi), -89.0f, 89.0f);
}

// The camera looks along the rotation and is set back from the anchor point by the distance, so
// the point stays in the middle of the view. A negative or non-finite distance counts as 0.
CameraPose OrbitMotor::pose_for(const CameraRig& rig) const {
    Quat rot = Quat::euler(local_pitch, rig.anchor_yaw() + local_yaw, 0);
    float d = std::isfinite(distance) ? std::max(0.0f, distance) : 0.0f;
    return {rig.anchor_point() - rot * Vec3::forward() * d, rot};
}

CameraPose OrbitMotor::compute_pose(CameraRig& rig, float dt) {
    if (use_input)
        if (RigInputSource* in = rig.input()) {
            Vec2 v = in->view();
            if (std::isfinite(v.x) && std::isfinite(v.y)) {
                // View axes are rates, so dt scales them: half deflection at 120 degrees per
                // second over 0.02 s turns 1.2 degrees. A positive vertical axis lowers the pitch.
                local_yaw += v.x * yaw_speed * dt;
                local_pitch -= v.y * pitch_speed * dt;
            }
        }
    // Done even without input, because the angles and limits are public and may have been changed
    // since the last frame.
    clamp_angles();
    return pose_for(rig);
}

void OrbitMotor::describe(TypeBuilder<OrbitMotor>& t) {
    t.name("CameraRig.OrbitMotor")
        .inherit<CameraMotor>()
        .field("local_yaw", &OrbitMotor::local_yaw)
        .field("local_pitch", &OrbitMotor::local_pitch)
        .field("min_yaw", &OrbitMotor::min_yaw)
        .field("max_yaw", &OrbitMotor::max_yaw)
        .field("min_pitch", &OrbitMotor::min_pitch)
        .field("max_pitch", &OrbitMotor::max_pitch)
        .field("distance", &OrbitMotor::distance)
        .field("yaw_speed", &OrbitMotor::yaw_speed)
        .field("pitch_speed", &OrbitMotor::pitch_speed)
        .field("use_input", &OrbitMotor::use_input);
}

// Starts from the pose last placed, not from the previous motor's own pose, so a transition that
// interrupts another carries on from the blended view without a jump.
void TransitionMotor::on_activated(CameraRig& rig, CameraMotor*) {
    from_ = rig.current_pose();
    elapsed_ = 0;
}

// Finds the target by name every frame, blends towards its pose and hands over when the time is
// up.
CameraPose TransitionMotor::compute_pose(CameraRig& rig, float dt) {
    CameraMotor* to = rig.find_motor(target_motor);
    // A transition that names itself is refused as well; otherwise the call below would recurse
    // without end.
    if (!to || to == this) {
        if (!warned_)
            log::warning("camera rig: transition '" + motor_name_or_object() + "' leads to no motor named '" +
                         target_motor + "'; the camera holds still");
        warned_ = true;
        return from_;
    }
    // The target is computed throughout the blend, so an orbit motor goes on reading input and
    // following the anchor, and the blend aims at a moving goal.
    CameraPose goal = to->compute_pose(rig, dt);
    elapsed_ += std::isfinite(dt) ? std::max(0.0f, dt) : 0.0f;
    // A transition time that is zero, negative or not finite gives 1, which hands over on the
    // first frame. With 2 s and 0.5 s elapsed, t is 0.25.
    float t = transition_time > 0 && std::isfinite(transition_time) ? mathf::clamp01(elapsed_ / transition_time) : 1.0f;
    float s = mathf::smooth_step(0, 1, t);
    CameraPose p{Vec3::lerp(from_.position, goal.position, s), Quat::slerp(from_.rotation, goal.rotation, s)};
    // The trigger goes out while this motor is still the active one; activate_motor() then sends
    // the usual pair of messages. The goal pose is returned for this frame, and the target takes
    // over computing from the next.
    if (t >= 1.0f) {
        on_triggered(rig);
        rig.game_object().send_message("OnCameraMotorTriggered", motor_name_or_object(),
                                       SendOptions::DontRequireReceiver);
        rig.activate_motor(*to);
        p = goal;
    }
    return p;
}

void TransitionMotor::describe(TypeBuilder<TransitionMotor>& t) {
    t.name("CameraRig.TransitionMotor")
        .inherit<CameraMotor>()
        .field("transition_time", &TransitionMotor::transition_time)
        .field("target_motor", &TransitionMotor::target_motor);
}

// ---------------------------------------------------------------------------------------------
// The rig

float CameraRig::anchor_yaw() const {
    // Only the heading counts: the forward vector is flattened, and its angle is measured from +z
    // towards +x, so facing +x gives 90. An anchor looking straight up or down has no heading and
    // reads 0.
    Transform* a = anchor.get();
    if (!a) return 0;
    Vec3 f = a->forward();
    f.y = 0;
    if (f.sqr_magnitude() < 1e-8f) return 0;
    return std::atan2(f.x, f.z) * kRad2Deg;
}

// The offset is turned by yaw alone, so an anchor that leans or tumbles does not swing the point
// about. Without an anchor the rig's own position serves as the base.
Vec3 CameraRig::anchor_point() const {
    Transform* a = anchor.get();
    Vec3 base = a ? a->position() : transform().position();
    Vec3 off = anchor_offset.is_finite() ? anchor_offset : Vec3{};
    return base + Quat::euler(0, anchor_yaw(), 0) * off;
}

// Once a frame has been placed, the stored pose is returned even if something else has moved the
// camera since.
CameraPose CameraRig::current_pose() const {
    if (placed_) return last_pose_;
    const Transform& t = camera ? *camera : transform();
    return {t.position(), t.rotation()};
}

// Searches the hierarchy on each call, so motors added or removed at run time are noticed, at the
// cost of a new list each time.
std::vector<CameraMotor*> CameraRig::motors() const {
    return game_object().get_components_in_children<CameraMotor>(true);
}

// With duplicate names the first in hierarchy order wins, and later ones cannot be reached by
// name.
CameraMotor* CameraRig::find_motor(std::string_view name) const {
    for (CameraMotor* m : motors())
        if (m->motor_name_or_object() == name) return m;
    return nullptr;
}

RigInputSource* CameraRig::input() const {
    if (input_source) return input_source.get();
    // The last source in the subtree (depth first, inactive ones too), found without a list.
    RigInputSource* last = nullptr;
    // The lambda receives itself as an argument because it cannot name itself while it is being
    // defined. Each match overwrites the one before, which leaves the last.
    auto walk = [&](auto&& self, const GameObject& g) -> void {
        for (auto& c : g.components())
            if (!c->is_destroying())
                if (auto* t = dynamic_cast<RigInputSource*>(c.get())) last = t;
        for (Transform* ch : g.transform().children()) self(self, ch->game_object());
    };
    walk(walk, game_object());
    return last;
}

bool CameraRig::activate_motor(std::string_view name) {
    CameraMotor* m = find_motor(name);
    if (!m) {
        log::warning("camera rig " + describe_self() + ": no motor named '" + std::string(name) + "'");
        return false;
    }
    return activate_motor(*m);
}

bool CameraRig::activate_motor(CameraMotor& m) {
    CameraMotor* prev = active_.get();
    // Activating the current motor again succeeds without messages. A transition goes on instead,
    // is told of both its end and its start, and so takes a new starting pose and time.
    if (prev == &m && !dynamic_cast<TransitionMotor*>(&m)) return true;  // a transition restarts
    if (prev) {
        prev->on_deactivated(*this, &m);
        game_object().send_message("OnCameraMotorDeactivated", prev->motor_name_or_object(),
                                   SendOptions::DontRequireReceiver);
    }
    // Set between the two notices, so on_activated() and its message already see the new motor as
    // active, while the outgoing calls still see the old one.
    active_ = &m;
    m.on_activated(*this, prev);
    game_object().send_message("OnCameraMotorActivated", m.motor_name_or_object(), SendOptions::DontRequireReceiver);
    return true;
}

// late_update() calls this too when no motor is active. A motor activated before the rig starts is
// kept.
void CameraRig::start() {
    if (active_) return;
    if (!start_motor.empty()) {
        activate_motor(start_motor);
    } else {
        auto all = motors();
        if (!all.empty()) activate_motor(*all.front());
    }
}

// The rig's object moves first. A camera inside its hierarchy is carried along with its local
// offset intact; one outside is given the same world pose.
void CameraRig::place(const CameraPose& p) {
    last_pose_ = p;
    placed_ = true;
    transform().set_position(p.position);
    transform().set_rotation(p.rotation);
    if (Transform* c = camera.get(); c && !inside(*c, transform())) {
        c->set_position(p.position);
        c->set_rotation(p.rotation);
    }
}

void CameraRig::late_update() {
    if (!anchor) return;  // nothing to follow yet: the camera stays where it is
    if (!active_) start();
    // compute_pose() may activate another motor, as a transition does at its end, so the motor is
    // fetched once and its pose is used for this frame either way.
    CameraMotor* m = active_.get();
    if (!m) return;
    CameraPose p = m->compute_pose(*this, Time::delta_time());
    // A pose that is not finite skips the frame, leaving both the transforms and the stored pose
    // at the last good values.
    if (!finite_pose(p)) return;
    place(p);
}

void CameraRig::describe(TypeBuilder<CameraRig>& t) {
    t.name("CameraRig")
        .field("anchor", &CameraRig::anchor)
        .field("anchor_offset", &CameraRig::anchor_offset)
        .field("camera", &CameraRig::camera)
        .field("input_source", &CameraRig::input_source)
        .field("start_motor", &CameraRig::start_motor)
        .method("ActivateMotor", &CameraRig::ActivateMotor);
}

void register_camera_rig_module() {
    // The guard covers all of the registration here, so repeated calls do nothing. No frame hook
    // is needed, as the rig does its work in late_update().
    static bool done = false;
    if (done) return;
    done = true;
    register_type<RigInputSource>();
    register_type<CameraMotor>();
    register_type<OrbitMotor>();
    register_type<TransitionMotor>();
    register_type<CameraRig>();
}

}  // namespace eng
