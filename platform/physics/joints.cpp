// Joints between bodies, and ragdolls made of them.
#include "platform/describe.h"
#include "platform/physics/world.h"
#include "platform/scenes.h"

namespace eng {

namespace phys {
// make_joint_constraint only builds constraints. The Joint hooks further down hand the joint
// itself to these two.
void register_joint(Joint& j);
void unregister_joint(Joint& j);

namespace {
btTransform body_pose(const BodyProxy& b) { return b.body->getWorldTransform(); }
}  // namespace

// The constraint for a joint on a's object, towards b (or the world when b is null).
btTypedConstraint* make_joint_constraint(const Joint& j, BodyProxy& a, BodyProxy* b) {
    const Transform& t = j.transform();
    Vec3 scale = t.lossy_scale();
    Vec3 pos;
    Quat rot;
    object_pose(t, pos, rot);
    // One bad number here would spread into both pivots and axes, so no constraint is built and
    // the caller must handle null.
    if (!pos.is_finite() || !finite(rot) || !j.anchor.is_finite() || !j.axis.is_finite()) {
        warn_once(PhysicsAccess::warned(*a.rb), j.describe_self() + ": anchor or pose is not a number; no joint");
        return nullptr;
    }
    // The anchor is in the object's scaled local space: anchor (0,1,0) at scale 2, unrotated at
    // (5,0,0), gives a pivot of (5,2,0).
    Vec3 world_pivot = pos + rot * Vec3::scale(j.anchor, scale);
    Vec3 world_axis = (rot * j.axis).normalized();
    // A zero axis stays zero after normalizing; the object's own right axis takes its place.
    if (world_axis.sqr_magnitude() == 0) world_axis = rot * Vec3::right();
    btTransform ta = body_pose(a);
    btTransform ia = ta.inverse();
    // Bullet wants pivots and axes in each body's own space. Points take the full inverse pose,
    // directions only its rotation. Both sides start from the same world point, so the joint
    // begins without a gap.
    btVector3 pivot_a = ia * bt(world_pivot);
    btVector3 axis_a = ia.getBasis() * bt(world_axis);
    // With no b these stay world values, and the one-body constructors below don't use them.
    btTransform tb = b ? body_pose(*b) : btTransform::getIdentity();
    btTransform ib = tb.inverse();
    btVector3 pivot_b = ib * bt(world_pivot);
    btVector3 axis_b = ib.getBasis() * bt(world_axis);
    btRigidBody& ra = *a.body;

    if (auto* h = dynamic_cast<const HingeJoint*>(&j)) {
        btHingeConstraint* c = b ? new btHingeConstraint(ra, *b->body, pivot_a, pivot_b, axis_a, axis_b)
                                 : new btHingeConstraint(ra, pivot_a, axis_a);
        // Limits are kept in degrees and Bullet takes radians, so 90 becomes about 1.571.
        if (h->use_limits) c->setLimit(h->min_angle * kDeg2Rad, h->max_angle * kDeg2Rad);
        return c;
    }
    if (auto* cj = dynamic_cast<const CharacterJoint*>(&j)) {
        // Cone-twist frames twist about their x axis.
        btQuaternion q = shortestArcQuat(btVector3(1, 0, 0), bt(world_axis));
        // The frame sits at the pivot with its x axis along world_axis; for an up axis (0,1,0), q
        // is a quarter turn about z. Each body then gets this same frame in its own space.
        btTransform world_frame(q, bt(world_pivot));
        btTransform fa = ia * world_frame;
        btConeTwistConstraint* c = b ? new btConeTwistConstraint(ra, *b->body, fa, ib * world_frame)
                                     : new btConeTwistConstraint(ra, fa);
        float swing = std::clamp(cj->swing_limit, 0.0f, 180.0f) * kDeg2Rad;
        float twist = std::clamp(cj->twist_limit, 0.0f, 180.0f) * kDeg2Rad;
        // The same swing goes to both swing directions, which makes the cone round.
        c->setLimit(swing, swing, twist);
        return c;
    }
    (void)axis_b;
    // Other joints only pin the shared point and leave rotation free, so the axis has no effect on
    // them.
    return b ? new btPoint2PointConstraint(ra, *b->body, pivot_a, pivot_b) : new btPoint2PointConstraint(ra, pivot_a);
}
}  // namespace phys

void Joint::on_enable() { phys::register_joint(*this); }
void Joint::on_disable() { phys::unregister_joint(*this); }
// When on_disable has run before this, unregister_joint sees the same joint twice and has to cope
// with that.
void Joint::on_destroy() { phys::unregister_joint(*this); }

void Joint::describe(TypeBuilder<Joint>& t) {
    t.name("Joint")
        .field("connected_body", &Joint::connected_body)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis);
}

void HingeJoint::describe(TypeBuilder<HingeJoint>& t) {
    t.name("HingeJoint")
        .inherit<Joint>()
        .field("use_limits", &HingeJoint::use_limits)
        .field("min_angle", &HingeJoint::min_angle)
        .field("max_angle", &HingeJoint::max_angle);
}

// Both limits are in degrees and are clamped to 0 to 180 when the constraint is built.
void CharacterJoint::describe(TypeBuilder<CharacterJoint>& t) {
    t.name("CharacterJoint")
        .inherit<Joint>()
        .field("twist_limit", &CharacterJoint::twist_limit)
        .field("swing_limit", &CharacterJoint::swing_limit);
}

namespace physics {

GameObject* instantiate_ragdoll(std::string_view resource_path, Vec3 position, Quat rotation) {
    if (!position.is_finite() || !phys::finite(rotation)) {
        log::warning(std::string("physics: ragdoll '") + std::string(resource_path) +
                     "' asked at a pose that is not a number; placed at the origin");
        // Both parts are reset even when only one of them is bad.
        position = Vec3::zero();
        rotation = Quat::identity();
    }
    // A finite rotation need not have unit length, so it is normalized first.
    GameObject* g = instantiate(resource_path, position, rotation.normalized());
    if (!g) return nullptr;
    sync_transforms();
    for (Rigidbody* rb : g->get_components_in_children<Rigidbody>(true)) {
        // Each body starts at rest but awake, so the ragdoll begins to fall instead of sleeping in
        // its spawn pose.
        rb->set_velocity(Vec3::zero());
        rb->set_angular_velocity(Vec3::zero());
        rb->wake_up();
    }
    return g;
}

}  // namespace physics
}  // namespace eng
