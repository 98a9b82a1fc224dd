// The character controller: a capsule moved by collide-and-slide with Bullet convex sweeps.
//
// A move runs in three phases, each a series of sweeps: up (a jump, plus the step offset when
// walking), across (sliding along walls; walkable slopes are climbed), and down (the fall, the
// step taken back, and a snap to the ground the controller stood on, so walking down a slope or a
// stair stays grounded).
#include "platform/physics/world.h"

namespace eng {

namespace {
using phys::bt;
using phys::vec;

constexpr float kContactOffset = 0.01f;  // the gap kept between the capsule and what it touches
// Each pass of slide costs one sweep, and motion still left after the fourth hit is dropped for
// that call.
constexpr int kMaxSlides = 4;

// Finds who a Bullet object belongs to through the phys::Owner in its user pointer. A body answers
// with its rigid body's object and transform, a lone collider with its own. On a null return layer
// and t are left untouched, so test the result before reading them.
const GameObject* owner_object(const btCollisionObject* o, int& layer, const Transform*& t) {
    auto* owner = static_cast<const phys::Owner*>(o->getUserPointer());
    if (!owner) return nullptr;
    if (owner->owner_kind == phys::Owner::Body) {
        auto* b = static_cast<const phys::BodyProxy*>(owner);
        if (b->parts.empty()) return nullptr;
        layer = b->layer();
        t = &b->rb->transform();
        return &b->rb->game_object();
    }
    auto* c = static_cast<const phys::ColliderProxy*>(owner);
    layer = c->layer();
    t = &c->collider->transform();
    return &c->collider->game_object();
}

// What a controller may bump into: solid colliders of other objects on layers it collides with,
// not its own children.
bool blocks(const btCollisionObject* o, const btCollisionObject* self, const CharacterController& cc) {
    if (o == self) return false;
    // Bullet objects with this flag report overlaps but push nothing, so the controller passes
    // through them.
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    int layer = 0;
    const Transform* t = nullptr;
    const GameObject* g = owner_object(o, layer, t);
    // Comparing game objects rather than colliders also rules out a second collider on the
    // controller's own object.
    if (!g || g == &cc.game_object()) return false;
    if (t->is_child_of(cc.transform())) return false;
    return phys::layers_collide(cc.game_object().layer(), layer);
}

// The defaults mean a free path: no hit, and the whole distance available. The normal has a
// meaning only when hit is true.
struct SweepHit {
    bool hit = false;
    float fraction = 1;
    Vec3 normal;
};

// Keeps the nearest blocking surface of one sweep. dir_ is normalised from the two end points, so
// they must differ; Mover::sweep returns early for moves too short to have a direction.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                  const CharacterController& cc)
        : ClosestConvexResultCallback(from, to), self_(self), cc_(cc), dir_((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, cc_);
    }
    // Returning the current closest fraction leaves the search range as it was, so surfaces behind
    // an ignored one are still found. Moving sideways over a floor gives a dot product of 0 and
    // the floor is skipped; falling onto it gives -1 and it counts.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the capsule moves along or away from do not stop it.
        if (n.dot(dir_) > -1e-4f) return m_closestHitFraction;
        // The normal is in world space by now, so it is stored back and passed on with true;
        // otherwise the base class would rotate it a second time.
        r.m_hitNormalLocal = n;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
    const btCollisionObject* self_;
    const CharacterController& cc_;
    btVector3 dir_;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* self, const CharacterController& cc) : self_(self), cc_(cc) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, cc_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = float(cp.getDistance());
        if (d >= -1e-4f || d <= deepest) return 0;
        deepest = d;
        // The normal points from the second object towards the first.
        btVector3 n = cp.m_normalWorldOnB;
        push = w0->getCollisionObject() == self_ ? n * -d : n * d;
        return 0;
    }
    const btCollisionObject* self_;
    const CharacterController& cc_;
    float deepest = 0;
    btVector3 push{0, 0, 0};
};

// Working state for a single move. The object and shape are borrowed from the controller's proxy,
// so the proxy must not be rebuilt while a Mover is in use.
struct Mover {
    phys::World& w;
    btCollisionObject* obj;
    const btConvexShape* shape;
    const CharacterController& cc;
    float cos_limit;

    // The sweep runs between the two given points and not from the object's current pose, so the
    // phases can chain sweeps without placing the object in between. The fraction is relative to
    // the length from start to end.
    SweepHit sweep(Vec3 from, Vec3 to) {
        SweepHit h;
        if ((to - from).sqr_magnitude() < 1e-12f) return h;
        btTransform a(btQuaternion::getIdentity(), bt(from)), b(btQuaternion::getIdentity(), bt(to));
        SweepCallback cb(a.getOrigin(), b.getOrigin(), obj, cc);
        w.world.convexSweepTest(shape, a, b, cb, 0);
        if (cb.hasHit()) {
            h.hit = true;
            h.fraction = float(cb.m_closestHitFraction);
            h.normal = vec(cb.m_hitNormalWorld).normalized();
        }
        return h;
    }

    void place(Vec3 p) {
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(p)));
    }

    Vec3 depenetrate(Vec3 pos) {
        for (int i = 0; i < 4; ++i) {
            place(pos);
            PenetrationCallback cb(obj, cc);
            w.world.contactTest(obj, cb);
            if (cb.deepest >= 0) break;
            pos += vec(cb.push) * 1.001f;
        }
        return pos;
    }

    // For a unit normal, y is the cosine of the slope angle. With a limit of 45 degrees cos_limit
    // is about 0.707: a 30 degree slope (0.866) passes, a 60 degree one (0.5) does not.
    bool walkable(Vec3 n) const { return n.y >= cos_limit; }

    // Moves up to each hit, bends the rest along the surface and sweeps again, adding to flags
    // what was touched. The across flag picks the rule for bending: walking climbs walkable
    // ground, falling stops on it.
    Vec3 slide(Vec3 pos, Vec3 move, uint32_t& flags, bool across) {
        Vec3 first = move.normalized();
        Vec3 remaining = move;
        for (int i = 0; i < kMaxSlides && remaining.sqr_magnitude() > 1e-12f; ++i) {
            float len = remaining.magnitude();
            Vec3 dir = remaining / len;
            SweepHit h = sweep(pos, pos + remaining);
            if (!h.hit) {
                pos += remaining;
                break;
            }
            // With 1.0 to go and a hit at fraction 0.5, the capsule advances 0.49 and 0.51 is left
            // to bend. The clamp keeps a hit closer than the gap from moving it backwards.
            float d = std::max(0.0f, h.fraction * len - kContactOffset);
            pos += dir * d;
            Vec3 left = dir * (len - d);
            Vec3 n = h.normal;
            if (across) {
                if (walkable(n)) {
                    // No flag is set here, because standing on the slope is decided by the
                    // downward sweep in move.
                    left = Vec3::project_on_plane(left, n);  // up the slope
                } else {
                    flags |= n.y < -0.1f ? kCollidedAbove : kCollidedSides;
                    // Only the horizontal part of the normal is used, so a steep normal such as
                    // (0.8, 0.6, 0) acts like the upright wall (1, 0, 0). A straight up or down
                    // normal has no horizontal part, and then n itself serves.
                    Vec3 flat = Vec3(n.x, 0, n.z).normalized();
                    if (flat.sqr_magnitude() == 0) flat = n;
                    left = Vec3::project_on_plane(left, flat);  // along the wall, never up it
                }
            } else {
                // Ending the fall on walkable ground keeps the controller from creeping downhill
                // while it stands there.
                if (walkable(n)) {
                    flags |= kCollidedBelow;
                    break;
                }
                flags |= kCollidedSides;
                left = Vec3::project_on_plane(left, n);
            }
            // Compared with the first direction and not the latest, so several small turns cannot
            // add up to a reversal.
            if (Vec3::dot(left, first) <= 1e-6f) break;  // into a corner: stop rather than bounce back
            remaining = left;
        }
        return pos;
    }
};
}  // namespace

// Returns what was touched. A motion that is not finite or is below the minimum distance returns
// the flags of the last full move, so a controller that barely moves keeps its grounded state.
uint32_t CharacterController::move(Vec3 motion) {
    if (!is_active_and_enabled()) {
        phys::warn_once(warned_, describe_self() + ": move on a controller that is switched off");
        return kCollidedNone;
    }
    if (!motion.is_finite()) {
        phys::warn_once(warned_, describe_self() + ": move by a motion that is not a number; ignored");
        return flags_;
    }
    phys::ColliderProxy* p = phys::proxy_of(*this);
    if (p && p->dirty) phys::flush();
    // Looked up again so that the checks below see the proxy as the flush left it.
    p = phys::proxy_of(*this);
    Transform& t = transform();
    Vec3 origin = t.position();
    if (!p || !p->object || !origin.is_finite()) {
        if (!origin.is_finite())
            phys::warn_once(warned_, describe_self() + ": position is not a number; the controller does not move");
        return kCollidedNone;
    }
    if (motion.magnitude() < min_move_distance_) {
        velocity_ = Vec3::zero();
        return flags_;
    }
    phys::World& w = *phys::world();
    // start is the capsule's centre while origin is the object's position. They differ by the
    // collider's centre offset, so only the difference moved is carried over to the transform at
    // the end.
    Vec3 start = vec(phys::shape_pose(*this).getOrigin());
    Mover m{w, p->object.get(), static_cast<const btConvexShape*>(p->shape.get()), *this,
            std::cos(std::clamp(slope_limit_, 0.0f, 90.0f) * kDeg2Rad)};

    bool was_grounded = is_grounded();
    uint32_t flags = kCollidedNone;
    Vec3 pos = m.depenetrate(start);
    Vec3 across(motion.x, 0, motion.z);
    float up_move = std::max(0.0f, motion.y);
    float down_move = std::max(0.0f, -motion.y);
    // The step lift applies only to horizontal motion without a jump, so up_move and step are
    // never both above zero.
    float step = across.sqr_magnitude() > 0 && up_move == 0 ? std::clamp(step_offset_, 0.0f, height_) : 0.0f;

    // Up: a jump, and the step offset so low ledges are walked over.
    float raised = 0;
    if (up_move + step > 0) {
        float total = up_move + step;
        SweepHit h = m.sweep(pos, pos + Vec3::up() * total);
        raised = h.hit ? std::max(0.0f, h.fraction * total - kContactOffset) : total;
        // A low ceiling that merely cuts the step lift short sets no flag, since up_move is 0
        // then.
        if (h.hit && raised < up_move) flags |= kCollidedAbove;
        pos.y += raised;
    }
    float step_raise = std::max(0.0f, raised - up_move);

    // Across.
    pos = m.slide(pos, across, flags, true);

    // Down: the fall, the step taken back, and the snap to the ground.
    float snap = was_grounded && up_move == 0 ? std::max(step_offset_, kContactOffset * 2) : 0.0f;
    // With a step offset of 0.3 and no fall, asked is 0.3 and snap 0.3, so the sweep covers 0.6.
    // Level ground brings the capsule back down by 0.3, and ground 0.2 lower is reached by going
    // down 0.5.
    float asked = down_move + step_raise;
    float total = asked + snap;
    if (total > 0) {
        SweepHit h = m.sweep(pos, pos - Vec3::up() * total);
        if (!h.hit) {
            // Nothing within reach, so the snap distance is not applied: the controller has walked
            // off an edge and drops only by its real fall and the step lift.
            pos.y -= asked;
        } else {
            float d = std::max(0.0f, h.fraction * total - kContactOffset);
            pos.y -= d;
            if (m.walkable(h.normal)) {
                flags |= kCollidedBelow;
            } else {
                flags |= kCollidedSides;
                // The rest of the fall runs down the steep surface. It is zero when the hit lay in
                // the snap range, so snapping alone causes no sliding.
                float left = std::max(0.0f, asked - d);
                pos = m.slide(pos, Vec3::project_on_plane(Vec3::down() * left, h.normal), flags, false);
            }
        }
    }

    m.place(pos);
    // The broadphase box has to follow the new pose, or later queries would look for the capsule
    // at its old place.
    w.world.updateSingleAabb(p->object.get());
    Vec3 moved = pos - start;
    t.set_position(origin + moved);
    phys::object_pose(t, p->pos, p->rot);  // the next step need not move it again
    float dt = Time::delta_time();
    velocity_ = dt > 0 ? moved / dt : Vec3::zero();
    flags_ = flags;
    return flags;
}

// Horizontal speed comes from the caller and speed.y is ignored; falling builds up in fall_speed_
// between calls. Gravity is added even right after the reset, so a grounded controller still
// presses down and finds its ground again. With gravity -10 and a 0.02 s frame that is a speed of
// -0.2 and a motion of -0.004.
bool CharacterController::simple_move(Vec3 speed) {
    if (!speed.is_finite()) {
        phys::warn_once(warned_, describe_self() + ": walking speed is not a number; ignored");
        return is_grounded();
    }
    float dt = Time::delta_time();
    if (is_grounded()) fall_speed_ = 0;
    fall_speed_ += physics::gravity().y * dt;
    move(Vec3(speed.x * dt, fall_speed_ * dt, speed.z * dt));
    return is_grounded();
}

}  // namespace eng
