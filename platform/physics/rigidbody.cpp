// The rigid body component: settings, velocities and forces on its Bullet body.
#include "platform/describe.h"
#include "platform/physics/world.h"

namespace eng {

namespace phys {
// Defined in world.cpp. Registering and marking dirty only set flags; the Bullet body is built
// later, in phys::flush().
void register_body(Rigidbody& rb);
void unregister_body(Rigidbody& rb);
void mark_body_dirty(const Rigidbody& rb);
}  // namespace phys

namespace {
// The Bullet body, built now if the component changed since the last step.
btRigidBody* body_of(const Rigidbody& rb) {
    phys::BodyProxy* p = phys::proxy_of(rb);
    if (!p) return nullptr;
    // flush() rebuilds whatever is dirty in the world, not just this body, so a btRigidBody
    // pointer kept from an earlier call may dangle afterwards.
    if (p->dirty || !p->body) phys::flush();
    return p->body.get();
}

// Guards the vector inputs: one NaN or infinity would spread through the solver. The flag belongs
// to the component, so after its first warning later bad values are dropped silently.
bool check(const Rigidbody& rb, Vec3 v, const char* what) {
    if (v.is_finite()) return true;
    phys::warn_once(PhysicsAccess::warned(rb), rb.describe_self() + ": " + what + " is not a number; ignored");
    return false;
}
}  // namespace

void Rigidbody::on_enable() { phys::register_body(*this); }
void Rigidbody::on_disable() { phys::unregister_body(*this); }
// Harmless after on_disable: unregister_body returns early when the body has no proxy left.
void Rigidbody::on_destroy() { phys::unregister_body(*this); }

void Rigidbody::set_mass(float m) {
    if (!std::isfinite(m) || m <= 0) {
        phys::warn_once(warned_, describe_self() + ": mass must be above zero; kept " + std::to_string(mass_));
        return;
    }
    mass_ = m;
    // Inertia is worked out from the mass when the body is built, so a new mass means a rebuild.
    // rebuild_body carries the velocities and the sleeping state over.
    phys::mark_body_dirty(*this);
}

void Rigidbody::set_drag(float d) {
    if (!std::isfinite(d) || d < 0) return;
    drag_ = d;
    // Maps drag from zero upwards onto Bullet's damping range of 0 to 1: drag 1 gives 0.5, drag 3
    // gives 0.75. setDamping takes both values at once, so the angular one is passed again.
    // rebuild_body uses the same formula; keep them in step.
    if (btRigidBody* b = body_of(*this)) b->setDamping(drag_ / (1 + drag_), angular_drag_ / (1 + angular_drag_));
}

void Rigidbody::set_angular_drag(float d) {
    if (!std::isfinite(d) || d < 0) return;
    angular_drag_ = d;
    if (btRigidBody* b = body_of(*this)) b->setDamping(drag_ / (1 + drag_), angular_drag_ / (1 + angular_drag_));
}

void Rigidbody::set_use_gravity(bool on) {
    use_gravity_ = on;
    if (btRigidBody* b = body_of(*this)) {
        if (on) {
            // The flag decides whether the world's own gravity reaches this body. Without it, a
            // later set_gravity on the Bullet world would overwrite the zero set below.
            b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(phys::bt(physics::gravity()));
        } else {
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would otherwise hang where it is after gravity returns.
        b->activate();
    }
}

void Rigidbody::set_is_kinematic(bool on) {
    if (on == is_kinematic_) return;
    is_kinematic_ = on;
    // A kinematic body is built with zero mass and other collision flags, and mesh colliders use
    // different shapes, so body and colliders are both rebuilt.
    phys::mark_body_dirty(*this);
}

void Rigidbody::set_constraints(uint32_t c) {
    constraints_ = c & kFreezeAll;
    if (btRigidBody* b = body_of(*this)) {
        uint32_t f = constraints_;
        // A factor of 0 cancels the response to forces and impulses along that world axis; 1
        // leaves it whole.
        b->setLinearFactor(btVector3(f & kFreezePositionX ? 0 : 1, f & kFreezePositionY ? 0 : 1, f & kFreezePositionZ ? 0 : 1));
        b->setAngularFactor(btVector3(f & kFreezeRotationX ? 0 : 1, f & kFreezeRotationY ? 0 : 1, f & kFreezeRotationZ ? 0 : 1));
    }
}

void Rigidbody::set_freeze_rotation(bool on) {
    set_constraints(on ? (constraints_ | kFreezeRotation) : (constraints_ & ~uint32_t(kFreezeRotation)));
}

// Velocity lives only in the Bullet body, not in the component: without a proxy it reads as zero
// and set_velocity has no effect.
Vec3 Rigidbody::velocity() const {
    btRigidBody* b = body_of(*this);
    return b ? phys::vec(b->getLinearVelocity()) : Vec3{};
}

void Rigidbody::set_velocity(Vec3 v) {
    if (!check(*this, v, "velocity")) return;
    if (btRigidBody* b = body_of(*this)) {
        if (is_kinematic_) return;
        b->setLinearVelocity(phys::bt(v));
        // Setting zero must not wake a resting body; any other velocity has to, or Bullet would
        // not move it.
        if (v.sqr_magnitude() > 0) b->activate(true);
    }
}

Vec3 Rigidbody::angular_velocity() const {
    btRigidBody* b = body_of(*this);
    return b ? phys::vec(b->getAngularVelocity()) : Vec3{};
}

void Rigidbody::set_angular_velocity(Vec3 w) {
    if (!check(*this, w, "angular velocity")) return;
    if (btRigidBody* b = body_of(*this)) {
        if (is_kinematic_) return;
        b->setAngularVelocity(phys::bt(w));
        if (w.sqr_magnitude() > 0) b->activate(true);
    }
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

// The Bullet body's origin is its centre of mass, which can lie away from the transform's position
// when colliders are off centre.
Vec3 Rigidbody::world_center_of_mass() const {
    btRigidBody* b = body_of(*this);
    return b ? phys::vec(b->getCenterOfMassPosition()) : position();
}

// With a proxy the move only waits until the next sync_from_transforms, so position() still
// returns the old place and a second call before then replaces the first.
void Rigidbody::move_position(Vec3 p) {
    if (!check(*this, p, "position")) return;
    if (phys::BodyProxy* bp = phys::proxy_of(*this)) {
        bp->has_move_pos = true;
        bp->move_pos = p;
    } else {
        transform().set_position(p);
    }
}

void Rigidbody::move_rotation(Quat q) {
    if (!phys::finite(q)) {
        phys::warn_once(warned_, describe_self() + ": rotation is not a number; ignored");
        return;
    }
    if (phys::BodyProxy* bp = phys::proxy_of(*this)) {
        bp->has_move_rot = true;
        bp->move_rot = q.normalized();
    } else {
        transform().set_rotation(q.normalized());
    }
}

void Rigidbody::add_force(Vec3 f, ForceMode mode) {
    if (!check(*this, f, "force")) return;
    btRigidBody* b = body_of(*this);
    if (!b || is_kinematic_) return;
    // Bullet does not wake a sleeping body when a force is applied.
    b->activate(true);
    // Acceleration and VelocityChange are scaled by the mass so that it cancels out: with mass 4,
    // an acceleration of 8 is applied as a force of 32.
    float m = b->getInvMass() > 0 ? 1.0f / float(b->getInvMass()) : 0.0f;
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(phys::bt(f)); break;
        case ForceMode::Acceleration: b->applyCentralForce(phys::bt(f * m)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(phys::bt(f)); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(phys::bt(f * m)); break;
    }
}

void Rigidbody::add_relative_force(Vec3 local_f, ForceMode mode) { add_force(rotation() * local_f, mode); }

void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
    if (!check(*this, t, "torque")) return;
    btRigidBody* b = body_of(*this);
    if (!b || is_kinematic_) return;
    b->activate(true);
    btVector3 bt_t = phys::bt(t);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(bt_t); break;
        case ForceMode::Acceleration: {
            btMatrix3x3 inv = b->getInvInertiaTensorWorld();
            // Multiplying by the world inertia tensor cancels the inverse Bullet applies later,
            // leaving the requested angular acceleration. A singular tensor has no inverse, so the
            // torque goes in unscaled.
            b->applyTorque(inv.determinant() != 0 ? inv.inverse() * bt_t : bt_t);
            break;
        }
        case ForceMode::Impulse: b->applyTorqueImpulse(bt_t); break;
        // setAngularVelocity ignores the angular factor, so frozen axes are masked by hand here.
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + bt_t * b->getAngularFactor()); break;
    }
}

void Rigidbody::add_force_at_position(Vec3 f, Vec3 world_point, ForceMode mode) {
    if (!check(*this, f, "force") || !check(*this, world_point, "force position")) return;
    btRigidBody* b = body_of(*this);
    if (!b || is_kinematic_) return;
    b->activate(true);
    // Bullet wants the offset from the centre of mass, not a world point; the offset is what
    // produces the spin.
    btVector3 rel = phys::bt(world_point) - b->getCenterOfMassPosition();
    float m = b->getInvMass() > 0 ? 1.0f / float(b->getInvMass()) : 0.0f;
    switch (mode) {
        case ForceMode::Force: b->applyForce(phys::bt(f), rel); break;
        case ForceMode::Acceleration: b->applyForce(phys::bt(f * m), rel); break;
        case ForceMode::Impulse: b->applyImpulse(phys::bt(f), rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(phys::bt(f * m), rel); break;
    }
}

void Rigidbody::add_explosion_force(float power, Vec3 centre, float radius, float upwards_modifier, ForceMode mode) {
    if (!std::isfinite(power) || !std::isfinite(radius) || !std::isfinite(upwards_modifier) ||
        !check(*this, centre, "explosion centre"))
        return;
    btRigidBody* b = body_of(*this);
    if (!b || is_kinematic_) return;
    Vec3 com = phys::vec(b->getCenterOfMassPosition());
    // Distance to the body's nearest surface, so large bodies feel a blast beside them.
    Vec3 nearest = com;
    float best = INFINITY;
    if (phys::BodyProxy* bp = phys::proxy_of(*this))
        for (phys::ColliderProxy* part : bp->parts) {
            Vec3 q = part->collider->closest_point(centre);
            float d = (q - centre).sqr_magnitude();
            if (d < best) {
                best = d;
                nearest = q;
            }
        }
    float dist = (nearest - centre).magnitude();
    float scale = 1.0f;
    if (radius > 0) {
        if (dist > radius) return;
        // Linear falloff: radius 10 and distance 4 leave 0.6 of the power, and none is left at the
        // edge. A radius of zero or less skips this, giving full power at any distance.
        scale = 1.0f - dist / radius;
    }
    // Lowering the centre tilts only the push, not the falloff: blast at the origin, body at (3,
    // 0, 0) and modifier 4 give the direction (0.6, 0.8, 0).
    Vec3 from = centre - Vec3(0, upwards_modifier, 0);
    Vec3 dir = (com - from).normalized();
    if (dir.sqr_magnitude() == 0) dir = Vec3::up();
    add_force_at_position(dir * (power * scale), nearest, mode);
}

bool Rigidbody::is_sleeping() const {
    btRigidBody* b = body_of(*this);
    return b && !b->isActive();
}

void Rigidbody::sleep() {
    btRigidBody* b = body_of(*this);
    if (!b || is_kinematic_) return;
    // Cleared first, so that a later wake-up does not resume the old motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wake_up() {
    btRigidBody* b = body_of(*this);
    if (!b || is_kinematic_) return;
    b->activate(true);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    // Fields are bound to the members directly, past the setters' checks; rebuild_body itself
    // clamps mass and drag to usable values.
    t.name("Rigidbody")
        .field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angular_drag", &Rigidbody::angular_drag_)
        .field("use_gravity", &Rigidbody::use_gravity_)
        .field("is_kinematic", &Rigidbody::is_kinematic_)
        .field("kinematic_contacts", &Rigidbody::kinematic_contacts_)
        .field("constraints", &Rigidbody::constraints_);
}

}  // namespace eng
