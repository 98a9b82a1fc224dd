// Scene queries: rays, sphere and box overlaps, closest points.
#include <algorithm>

#include "platform/physics/world.h"

namespace eng {

namespace {
using phys::bt;
using phys::vec;

// Layer 3 passes when bit 3 of the mask is set. A layer outside 0 to 31 has no bit, and shifting
// by it would be undefined, so it passes whatever the mask is.
bool passes(const Collider* c, uint32_t mask, QueryTriggers q) {
    if (!c) return false;
    if (q == QueryTriggers::Ignore && c->is_trigger()) return false;
    int l = c->game_object().layer();
    return l < 0 || l > 31 || ((mask >> l) & 1u);
}

// A proxy may hold colliders the query wants (per-collider checks come later for bodies).
bool may_pass(const btCollisionObject* o, uint32_t mask, QueryTriggers q) {
    // The user pointer is read as an Owner, and owner_kind decides which proxy type it may be cast
    // to. An object put in this world with any other kind of user pointer would break these casts.
    auto* owner = static_cast<const phys::Owner*>(o->getUserPointer());
    if (!owner) return false;
    if (owner->owner_kind == phys::Owner::Collider)
        return passes(static_cast<const phys::ColliderProxy*>(owner)->collider, mask, q);
    return !static_cast<const phys::BodyProxy*>(owner)->parts.empty();
}

// Returns true when the input must be refused. The flag is shared by rays, spheres and boxes, so a
// warning from one kind of query can silence a later one from another.
bool bad_input(bool ok, const char* what) {
    if (ok) return false;
    static bool warned = false;
    phys::warn_once(warned, std::string("physics: ") + what + " with a value that is not a number; nothing found");
    return true;
}

// Casts and overlaps get the world through here, so flush() has run before they read it. Null
// means there is no world, and they then find nothing.
phys::World* ready_world() {
    phys::World* w = phys::world();
    if (w) phys::flush();
    return w;
}

// Rays are cut where the world ends: Bullet needs finite rays, and short ones keep hit points exact.
float usable_length(phys::World& w, Vec3 origin, float max_distance) {
    btVector3 mn, mx;
    w.broadphase.getBroadphaseAabb(mn, mx);
    float reach = 1e6f;
    // If the bounds are not finite or are inverted, the fixed reach stays, so even an infinite
    // max_distance ends up finite.
    if (vec(mn).is_finite() && vec(mx).is_finite() && mn.x() <= mx.x()) {
        Vec3 a = vec(mn), b = vec(mx);
        // On each axis this takes the farther side of the world's box, which gives the distance to
        // its farthest corner. From the centre of a box running from -10 to 10 that is about 17.3,
        // so the ray is cut at about 18.3 with the extra unit.
        Vec3 far{std::max(std::fabs(origin.x - a.x), std::fabs(origin.x - b.x)),
                 std::max(std::fabs(origin.y - a.y), std::fabs(origin.y - b.y)),
                 std::max(std::fabs(origin.z - a.z), std::fabs(origin.z - b.z))};
        reach = std::min(reach, far.magnitude() + 1.0f);
    }
    return std::min(max_distance, reach);
}

// Gathers the objects whose broadphase boxes the ray may cross, with no filtering and no exact
// test. Bullet's tree walk reads the inverse direction, signs and length from the base class, so
// the constructor has to fill them in.
struct BroadRay : btBroadphaseRayCallback {
    BroadRay(const btVector3& from, const btVector3& to) {
        btVector3 d = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero.
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = d.dot(to - from);
    }
    bool process(const btBroadphaseProxy* p) override {
        objects.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> objects;
};

// t is a distance in world units, which holds only because cast passes a unit direction. The
// normal is in world space.
struct RayHit {
    float t;
    Vec3 normal;
};

// Rays that start inside a shape do not hit it.
std::optional<RayHit> ray_box(const btBoxShape& box, const btTransform& xf, Vec3 from, Vec3 dir, float len) {
    btVector3 half = box.getHalfExtentsWithMargin();
    btMatrix3x3 basis = xf.getBasis();
    // The ray is moved into the box's own space, where the box is three pairs of planes around the
    // origin. For a rotation the transpose is the inverse.
    Vec3 o = vec(basis.transpose() * (bt(from) - xf.getOrigin()));
    Vec3 d = vec(basis.transpose() * bt(dir));
    float tmin = -INFINITY, tmax = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        float h = float(half[i]);
        // The ray runs parallel to this pair of planes: it either misses outright or the pair sets
        // no bound.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h || o[i] > h) return std::nullopt;
            continue;
        }
        float inv = 1.0f / d[i];
        // Distances at which the ray enters and leaves this pair. With h 1, start -5 and direction
        // 1 they are 4 and 6. The latest entry over the axes is the hit, and its axis names the
        // face.
        float t0 = (-h - o[i]) * inv, t1 = (h - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tmin) {
            tmin = t0;
            axis = i;
        }
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return std::nullopt;
    }
    // A negative entry means the ray starts inside the box or the box lies behind it.
    if (axis < 0 || tmin < 0 || tmin > len) return std::nullopt;
    Vec3 n;
    // The normal points against the ray: moving along +x hits the face whose normal is -x.
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return RayHit{tmin, vec(basis * bt(n))};
}

// Solves t*t + 2*b*t + cc = 0, which needs dir to be of unit length. For a unit sphere at the
// origin and a ray from (-5,0,0) along +x, b is -5, cc is 24 and disc is 1, so t is 4. A negative
// cc means the start is inside.
std::optional<RayHit> ray_sphere(Vec3 c, float r, Vec3 from, Vec3 dir, float len) {
    Vec3 oc = from - c;
    float b = Vec3::dot(oc, dir), cc = oc.sqr_magnitude() - r * r;
    if (cc < 0) return std::nullopt;
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > len) return std::nullopt;
    return RayHit{t, (from + dir * t - c) / r};
}

// Treats the capsule as a segment with a radius: the nearest hit on the round side or on either
// end sphere wins.
std::optional<RayHit> ray_capsule(const btCapsuleShape& cap, const btTransform& xf, Vec3 from, Vec3 dir, float len) {
    float r = float(cap.getRadius()), half = float(cap.getHalfHeight());
    Vec3 axis = vec(xf.getBasis().getColumn(cap.getUpAxis()));
    Vec3 c = vec(xf.getOrigin());
    Vec3 pa = c - axis * half, pb = c + axis * half;
    Vec3 ba = pb - pa, oa = from - pa;
    float baba = ba.sqr_magnitude();
    auto on_segment = [&](Vec3 p) {
        if (baba < 1e-12f) return pa;
        return pa + ba * std::clamp(Vec3::dot(p - pa, ba) / baba, 0.0f, 1.0f);
    };
    // Checked against the whole capsule. Otherwise a ray starting in the middle, outside both end
    // spheres, could hit one of them from within.
    if ((from - on_segment(from)).sqr_magnitude() < r * r) return std::nullopt;
    float best = INFINITY;
    if (baba > 1e-12f) {
        float bard = Vec3::dot(ba, dir), baoa = Vec3::dot(ba, oa), rdoa = Vec3::dot(dir, oa);
        float a = baba - bard * bard;
        // a is near zero when the ray runs along the axis; then only the end spheres can be hit.
        if (a > 1e-8f) {
            // The side's quadratic, scaled by baba to avoid a division. For ends (0,-1,0) and
            // (0,1,0), radius 0.5 and a ray from (-5,0,0) along +x: a is 4, b is -20, cc is 99 and
            // h is 4, so t is 4.5.
            float b = baba * rdoa - baoa * bard;
            float cc = baba * oa.sqr_magnitude() - baoa * baoa - r * r * baba;
            float h = b * b - a * cc;
            if (h >= 0) {
                float t = (-b - std::sqrt(h)) / a;
                // Position along the axis, also scaled by baba: 0 is at pa and baba at pb. A hit
                // outside that range belongs to the end spheres.
                float y = baoa + t * bard;
                if (t >= 0 && y > 0 && y < baba) best = t;
            }
        }
    }
    for (Vec3 end : {pa, pb})
        if (auto h = ray_sphere(end, r, from, dir, len)) best = std::min(best, h->t);
    // Also catches best still being infinite, when no part was hit.
    if (!(best <= len)) return std::nullopt;
    Vec3 p = from + dir * best;
    // The direction away from the nearest segment point is right for both the side and the ends.
    return RayHit{best, (p - on_segment(p)).normalized()};
}

// One shape to test, its world pose and the collider to report. The pointers are borrowed and are
// used only within one cast.
struct Candidate {
    Collider* collider;
    const btCollisionObject* object;
    const btCollisionShape* shape;
    btTransform xf;
};

// The broadphase gives objects, each object is split into its shapes, and each shape that passes
// the filter gets an exact test. With `all` unset, each hit shortens the ray for the shapes after
// it.
std::vector<RaycastHit> cast(Vec3 origin, Vec3 direction, float max_distance, uint32_t mask, QueryTriggers q,
                             bool all) {
    if (bad_input(origin.is_finite() && direction.is_finite() && !std::isnan(max_distance), "raycast")) return {};
    Vec3 dir = direction.normalized();
    // Unit length makes every t a distance. A zero direction or a distance of zero or less finds
    // nothing.
    if (dir.sqr_magnitude() == 0 || !(max_distance > 0)) return {};
    phys::World* w = ready_world();
    if (!w) return {};
    float len = usable_length(*w, origin, max_distance);
    Vec3 to = origin + dir * len;
    BroadRay broad(bt(origin), bt(to));
    w->broadphase.rayTest(bt(origin), bt(to), broad);

    std::vector<RaycastHit> hits;
    float reach = len;  // single hits shorten the ray as they go
    auto add = [&](Collider* c, float t, Vec3 n) {
        RaycastHit h;
        h.point = origin + dir * t;
        h.normal = n;
        h.distance = t;
        h.collider = c;
        h.rigidbody = c->attached_rigidbody();
        h.transform = &c->transform();
        hits.push_back(h);
        if (!all) reach = t;
    };
    std::vector<Candidate> shapes;
    for (const btCollisionObject* o : broad.objects) {
        auto* owner = static_cast<const phys::Owner*>(o->getUserPointer());
        if (!owner) continue;
        shapes.clear();
        if (owner->owner_kind == phys::Owner::Collider) {
            Collider* c = static_cast<const phys::ColliderProxy*>(owner)->collider;
            shapes.push_back({c, o, o->getCollisionShape(), o->getWorldTransform()});
        } else {
            auto* b = static_cast<const phys::BodyProxy*>(owner);
            const btCompoundShape* cs = b->compound.get();
            // Child shape i must belong to parts[i], so both lists have to keep the same order.
            // The loop stops at the shorter one, and a body without a compound adds nothing.
            for (size_t i = 0; i < b->parts.size() && cs && int(i) < cs->getNumChildShapes(); ++i)
                shapes.push_back({b->parts[i]->collider, o, cs->getChildShape(int(i)),
                                  o->getWorldTransform() * cs->getChildTransform(int(i))});
        }
        for (const Candidate& k : shapes) {
            // Filtering comes before the exact test, so an ignored collider cannot shorten the ray
            // and hide one that counts.
            if (!passes(k.collider, mask, q)) continue;
            std::optional<RayHit> h;
            switch (k.shape->getShapeType()) {
                case BOX_SHAPE_PROXYTYPE:
                    h = ray_box(*static_cast<const btBoxShape*>(k.shape), k.xf, origin, dir, reach);
                    break;
                case SPHERE_SHAPE_PROXYTYPE:
                    h = ray_sphere(vec(k.xf.getOrigin()), float(static_cast<const btSphereShape*>(k.shape)->getRadius()),
                                   origin, dir, reach);
                    break;
                case CAPSULE_SHAPE_PROXYTYPE:
                    h = ray_capsule(*static_cast<const btCapsuleShape*>(k.shape), k.xf, origin, dir, reach);
                    break;
                default: {
                    // Meshes and hulls: Bullet's own test.
                    Vec3 end = origin + dir * reach;
                    btCollisionWorld::ClosestRayResultCallback cb(bt(origin), bt(end));
                    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), bt(origin)),
                                                    btTransform(btQuaternion::getIdentity(), bt(end)),
                                                    const_cast<btCollisionObject*>(k.object), k.shape, k.xf, cb);
                    // Bullet reports a fraction of the ray it was given, which is `reach` long:
                    // 0.25 of a reach of 8 is a distance of 2.
                    if (cb.hasHit()) h = RayHit{float(cb.m_closestHitFraction) * reach, vec(cb.m_hitNormalWorld).normalized()};
                }
            }
            if (h) add(k.collider, h->t, h->normal);
        }
    }
    auto nearer = [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; };
    if (all) {
        // Hits at equal distance keep the order in which they were found.
        std::stable_sort(hits.begin(), hits.end(), nearer);
    } else if (hits.size() > 1) {
        // Earlier, farther hits are still in the list; only the nearest is kept.
        RaycastHit h = *std::min_element(hits.begin(), hits.end(), nearer);
        hits = {h};
    }
    return hits;
}

// What the box and sphere queries work in, kept between queries so a steady query allocates nothing.
struct QueryBuffers {
    std::vector<const btCollisionObject*> objects;
    btNodeStack stack;
    std::vector<Collider*> candidates;
    std::vector<Collider*> hits;
};
// The sphere queries share this one set, so they must run one at a time.
QueryBuffers& buffers() {
    static QueryBuffers b;
    return b;
}

// Each tree leaf holds a broadphase proxy, which points to its collision object. `out` must be set
// before the walk.
struct LeafCollector : btDbvt::ICollide {
    std::vector<const btCollisionObject*>* out = nullptr;
    void Process(const btDbvtNode* n) override {
        out->push_back(static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(n->data)->m_clientObject));
    }
};

// Colliders whose objects' boxes touch the given box, filtered, in id order, into `out`. Both of the
// broadphase's trees are walked as its own box test walks them, on a kept stack.
void candidates(phys::World& w, Vec3 mn, Vec3 mx, uint32_t mask, QueryTriggers q, std::vector<Collider*>& out) {
    QueryBuffers& b = buffers();
    b.objects.clear();
    LeafCollector leaves;
    leaves.out = &b.objects;
    const btDbvtVolume box = btDbvtVolume::FromMM(bt(mn), bt(mx));
    for (btDbvt& tree : w.broadphase.m_sets) tree.collideTVNoStackAlloc(tree.m_root, box, b.stack, leaves);
    out.clear();
    for (const btCollisionObject* o : b.objects) {
        auto* owner = static_cast<const phys::Owner*>(o->getUserPointer());
        if (!owner) continue;
        if (owner->owner_kind == phys::Owner::Collider) {
            Collider* c = static_cast<const phys::ColliderProxy*>(owner)->collider;
            if (passes(c, mask, q)) out.push_back(c);
        } else {
            // The object's box covers the whole body, so some parts added here may lie far from
            // the query box. The caller has to test each one exactly.
            for (phys::ColliderProxy* part : static_cast<const phys::BodyProxy*>(owner)->parts)
                if (passes(part->collider, mask, q)) out.push_back(part->collider);
        }
    }
    // Sorting makes the order independent of the tree layout and puts duplicates side by side,
    // which unique needs.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return phys::key(*a) < phys::key(*b); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// The colliders within the sphere, in id order, in a kept buffer (valid until the next query).
const std::vector<Collider*>& sphere_hits(Vec3 center, float radius, uint32_t mask, QueryTriggers q) {
    QueryBuffers& b = buffers();
    // Cleared first, so each early return below hands back an empty list.
    b.hits.clear();
    if (bad_input(center.is_finite() && std::isfinite(radius), "sphere overlap")) return b.hits;
    if (radius < 0) return b.hits;
    phys::World* w = ready_world();
    if (!w) return b.hits;
    Vec3 r(radius, radius, radius);
    candidates(*w, center - r, center + r, mask, q, b.candidates);
    // The box around the sphere lets in too much: with radius 2, a point at (1.9,1.9,1.9) is
    // inside the box but about 3.3 from the centre. Colliders that just touch the sphere count.
    for (Collider* c : b.candidates)
        if ((c->closest_point(center) - center).sqr_magnitude() <= radius * radius) b.hits.push_back(c);
    return b.hits;
}

// Bullet asks needsCollision for each object near the box, then calls addSingleResult for each
// contact point. One collider can therefore land in `found` several times.
struct BoxCallback : btCollisionWorld::ContactResultCallback {
    BoxCallback(const btCollisionObject* self, uint32_t mask, QueryTriggers q) : self_(self), mask_(mask), q_(q) {}
    // Replaces Bullet's own group and mask check, so the layer mask and trigger setting decide
    // here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self_ && may_pass(o, mask_, q_);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // The query box can come as either side of the pair; the other side's object and index
        // lead to the collider.
        bool first_is_self = w0->getCollisionObject() == self_;
        const btCollisionObject* o = first_is_self ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = phys::collider_of(o, first_is_self ? i1 : i0);
        if (passes(c, mask_, q_)) found.push_back(c);
        return 0;
    }
    const btCollisionObject* self_;
    uint32_t mask_;
    QueryTriggers q_;
    std::vector<Collider*> found;
};

std::vector<Collider*> box_hits(Vec3 center, Vec3 half, Quat rot, uint32_t mask, QueryTriggers q) {
    if (bad_input(center.is_finite() && half.is_finite() && phys::finite(rot), "box overlap")) return {};
    phys::World* w = ready_world();
    if (!w) return {};
    // Signs are dropped and a flat box gets a little thickness: (1,0,1) becomes (1,0.0001,1).
    btVector3 he(std::max(std::fabs(half.x), 1e-4f), std::max(std::fabs(half.y), 1e-4f),
                 std::max(std::fabs(half.z), 1e-4f));
    btBoxShape box(he);
    // Keeps the margin below the box's smallest half extent: 0.02 gives a margin of 0.01, while 1
    // gives 0.04.
    box.setMargin(std::min(btScalar(0.04), he[he.minAxis()] * btScalar(0.5)));
    // This object is never added to the world; it and its shape need to live only until
    // contactTest returns.
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(btTransform(bt(rot.normalized()), bt(center)));
    BoxCallback cb(&query, mask, q);
    w->world.contactTest(&query, cb);
    auto out = std::move(cb.found);
    // Removes the repeats left by several contacts on one collider and gives the same id order as
    // the sphere queries.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return phys::key(*a) < phys::key(*b); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Returns the number written, not the number found: five hits into a span of three give 3, and
// those last in id order are dropped. A full span may mean there were more.
int copy_out(const std::vector<Collider*>& found, std::span<Collider*> out) {
    size_t n = std::min(found.size(), out.size());
    std::copy_n(found.begin(), n, out.begin());
    return int(n);
}
}  // namespace

namespace physics {

std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask,
                                  QueryTriggers triggers) {
    auto hits = cast(origin, direction, max_distance, layer_mask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// Nearest first, with at most one hit for each shape tested.
std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask,
                                    QueryTriggers triggers) {
    return cast(origin, direction, max_distance, layer_mask, triggers, true);
}

std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, uint32_t layer_mask, QueryTriggers triggers) {
    Vec3 d = to - from;
    float len = d.magnitude();
    // Equal points give no direction to cast along. Written this way, the test also stops a length
    // that is not a number, without a warning.
    if (!(len > 0)) return std::nullopt;
    return raycast(from, d, len, layer_mask, triggers);
}

int overlap_sphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layer_mask, QueryTriggers triggers) {
    return copy_out(sphere_hits(center, radius, layer_mask, triggers), out);
}

// Copies the hits out of the shared buffer, so the result outlives the next query.
std::vector<Collider*> overlap_sphere(Vec3 center, float radius, uint32_t layer_mask, QueryTriggers triggers) {
    const std::vector<Collider*>& hits = sphere_hits(center, radius, layer_mask, triggers);
    return std::vector<Collider*>(hits.begin(), hits.end());
}

int overlap_sphere_into(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layer_mask,
                        QueryTriggers triggers) {
    const std::vector<Collider*>& hits = sphere_hits(center, radius, layer_mask, triggers);
    // Old contents are replaced and the vector's capacity is reused. Assigning a vector from its
    // own range is not allowed, hence the check.
    if (&hits != &out) out.assign(hits.begin(), hits.end());
    return static_cast<int>(out.size());
}

int overlap_box(Vec3 center, Vec3 half_extents, Quat rotation, std::span<Collider*> out, uint32_t layer_mask,
                QueryTriggers triggers) {
    return copy_out(box_hits(center, half_extents, rotation, layer_mask, triggers), out);
}

std::vector<Collider*> overlap_box(Vec3 center, Vec3 half_extents, Quat rotation, uint32_t layer_mask,
                                   QueryTriggers triggers) {
    return box_hits(center, half_extents, rotation, layer_mask, triggers);
}

// Gathers the full hit list just to see whether it is empty, so it costs as much as an overlap.
bool check_sphere(Vec3 center, float radius, uint32_t layer_mask, QueryTriggers triggers) {
    return !sphere_hits(center, radius, layer_mask, triggers).empty();
}

// Goes straight to the collider, without the number check or flush() that the other queries do
// here.
Vec3 closest_point(Vec3 point, const Collider& c) { return c.closest_point(point); }

}  // namespace physics
}  // namespace eng
