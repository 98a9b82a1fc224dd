// Collider components: their shapes in Bullet, bounds and closest points, and collision meshes.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/describe.h"
#include "platform/physics/world.h"

namespace eng {

namespace phys {
void register_collider(eng::Collider& c);
void unregister_collider(eng::Collider& c);
void mark_collider_dirty(const eng::Collider& c);
}  // namespace phys

// ---------------------------------------------------------------------------------------------
// Collision meshes

namespace {
// Accepts exactly three numbers. The final check refuses values that do not fit a float. On
// failure v may be partly written, so callers drop it.
bool read_vec3(const json& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[size_t(i)].is_number()) return false;
        v[i] = j[size_t(i)].get<float>();
    }
    return v.is_finite();
}

// bounds() works from this stored box instead of the vertices, so it must be computed again
// whenever the vertices change.
void compute_bounds(CollisionMesh& m) {
    if (m.vertices.empty()) {
        m.local_bounds = Bounds();
        return;
    }
    Vec3 mn = m.vertices[0], mx = m.vertices[0];
    for (Vec3 v : m.vertices) {
        mn = Vec3::min(mn, v);
        mx = Vec3::max(mx, v);
    }
    m.local_bounds.set_min_max(mn, mx);
}
}  // namespace

std::shared_ptr<CollisionMesh> CollisionMesh::box(Vec3 center, Vec3 size) {
    auto m = std::make_shared<CollisionMesh>();
    // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is z, and a set bit means the
    // positive side. Corner 5 is therefore (+x, -y, +z). The triangle list relies on this
    // numbering.
    Vec3 e = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back(center + Vec3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z));
    // Two triangles per face, wound outwards.
    m->triangles = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                    2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    compute_bounds(*m);
    return m;
}

// Reads a mesh in one of two forms, a vertex list with triangles or a plain box. Any error is
// logged with the file's path and gives null, never a half-read mesh. When "vertices" is present
// it decides the form, and a fault in it does not fall back to "bounds".
std::shared_ptr<CollisionMesh> CollisionMesh::load_resource(const ResourceFile& f) {
    if (!f.json) {
        log::error(f.path + ": a collision mesh must be a JSON file");
        return nullptr;
    }
    const json& j = *static_cast<const json*>(f.json);
    auto m = std::make_shared<CollisionMesh>();
    if (j.contains("vertices")) {
        const json& vs = j["vertices"];
        if (!vs.is_array()) {
            log::error(f.path + ": \"vertices\" must be a list");
            return nullptr;
        }
        // The first element tells the layouts apart: a number means a flat list, where
        // [0,0,0,1,0,0] holds two vertices, and anything else means one array of three per vertex.
        // An empty list takes the second path and yields no vertices.
        if (!vs.empty() && vs[0].is_number()) {
            if (vs.size() % 3) {
                log::error(f.path + ": \"vertices\" must hold three numbers per vertex");
                return nullptr;
            }
            for (size_t i = 0; i + 2 < vs.size(); i += 3) {
                Vec3 v;
                if (!read_vec3(json::array({vs[i], vs[i + 1], vs[i + 2]}), v)) {
                    log::error(f.path + ": bad vertex " + std::to_string(i / 3));
                    return nullptr;
                }
                m->vertices.push_back(v);
            }
        } else {
            for (size_t i = 0; i < vs.size(); ++i) {
                Vec3 v;
                if (!read_vec3(vs[i], v)) {
                    log::error(f.path + ": bad vertex " + std::to_string(i));
                    return nullptr;
                }
                m->vertices.push_back(v);
            }
        }
        const json* ts = j.contains("triangles") ? &j["triangles"] : nullptr;
        if (!ts || !ts->is_array() || ts->size() % 3) {
            log::error(f.path + ": \"triangles\" must list three vertex indices per triangle");
            return nullptr;
        }
        for (size_t i = 0; i < ts->size(); i += 3) {
            int idx[3];
            bool ok = true;
            // Once ok turns false the index becomes -1 and the JSON value is no longer read,
            // because get<int>() throws on a value that is not a number. The range check matters
            // because Bullet and closest_point use these indices without checking them.
            for (int k = 0; k < 3; ++k) {
                const json& e = (*ts)[i + size_t(k)];
                ok = ok && e.is_number_integer();
                idx[k] = ok ? e.get<int>() : -1;
                ok = ok && idx[k] >= 0 && idx[k] < int(m->vertices.size());
            }
            if (!ok) {
                log::error(f.path + ": triangle " + std::to_string(i / 3) + " names a missing vertex");
                return nullptr;
            }
            m->triangles.insert(m->triangles.end(), idx, idx + 3);
        }
        compute_bounds(*m);
        return m;
    }
    if (j.contains("bounds") && j["bounds"].is_object()) {
        Vec3 c, s;
        const json& b = j["bounds"];
        if (!b.contains("center") || !read_vec3(b["center"], c) || !b.contains("size") || !read_vec3(b["size"], s)) {
            log::error(f.path + ": \"bounds\" needs \"center\" and \"size\"");
            return nullptr;
        }
        return box(c, s);
    }
    log::error(f.path + ": a collision mesh needs \"vertices\" and \"triangles\", or \"bounds\"");
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Shapes

namespace phys {
namespace {
// Swaps a size that is negative, tiny, infinite or NaN for a small usable one and records that in
// bad, which is never reset here. So one flag can gather the result of several calls: 0.5 passes
// as it is, 0 becomes 0.001.
float clamp_size(float v, bool& bad) {
    if (!std::isfinite(v) || v < 1e-4f) {
        bad = true;
        return 1e-3f;
    }
    return v;
}

Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float max3(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Capsule numbers in world units: radius, straight middle part, axis.
struct CapsuleDims {
    float radius, middle;
    int axis;
};

// Radius follows the larger scale across the axis and height the scale along it. capsule_world
// repeats this arithmetic for bounds and closest points, so a change to one belongs in both.
CapsuleDims capsule_dims(const eng::Collider& c, Vec3 scale, bool& bad) {
    scale = abs3(scale);
    CapsuleDims d{};
    float r, h;
    if (c.kind() == Collider::Kind::Character) {
        auto& cc = static_cast<const CharacterController&>(c);
        d.axis = 1;
        r = cc.radius() * std::max(scale.x, scale.z);
        h = cc.height() * scale.y;
    } else {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        // The setter refuses other values, but the registered field carries no limits, so the axis
        // is clamped before it is used as an index.
        d.axis = std::clamp(cap.direction(), 0, 2);
        float other = d.axis == 0 ? std::max(scale.y, scale.z) : d.axis == 1 ? std::max(scale.x, scale.z)
                                                                             : std::max(scale.x, scale.y);
        r = cap.radius() * other;
        h = cap.height() * scale[d.axis];
    }
    d.radius = clamp_size(r, bad);
    if (!std::isfinite(h)) {
        bad = true;
        h = 0;
    }
    // Bullet's capsule height leaves out the two round caps. Radius 0.5 and height 2 give a middle
    // of 1; height 0.8 gives 0, which is a sphere of radius 0.5.
    d.middle = std::max(0.0f, h - 2 * d.radius);
    return d;
}

}  // namespace

// World pose of the shape's centre. build_shape puts the scale into the shape itself, so the
// transform holds only rotation and position.
btTransform shape_pose(const eng::Collider& c) {
    const Transform& t = c.transform();
    Vec3 pos;
    Quat rot;
    object_pose(t, pos, rot);
    // This must come before the rotation is dropped for a character: its centre offset still turns
    // with the object although the capsule stays upright.
    Vec3 offset = rot * Vec3::scale(c.center(), t.lossy_scale());
    if (c.kind() == Collider::Kind::Character) rot = Quat::identity();  // always upright
    return btTransform(bt(rot), bt(pos + offset));
}

// Rebuilds the proxy's shape from the collider's current values. Afterwards p.shape may still be
// null, for a mesh collider with no triangles, and callers have to allow for that. The proxy owns
// the shape and the arrays it reads.
void build_shape(ColliderProxy& p, Vec3 scale, bool convex_only) {
    eng::Collider& c = *p.collider;
    // The shape goes first because a triangle mesh shape points into mesh_data, which in turn
    // points into the vertex and index arrays.
    p.shape.reset();
    p.mesh_data.reset();
    p.mesh_vertices.clear();
    p.mesh_indices.clear();
    bool bad = !scale.is_finite();
    // A scale that is not finite is replaced by one, so a shape is still built; bad then leads to
    // the warning at the end.
    if (bad) scale = Vec3::one();
    Vec3 s = abs3(scale);
    switch (c.kind()) {
        case Collider::Kind::Box: {
            Vec3 size = Vec3::scale(static_cast<const BoxCollider&>(c).size(), s);
            // Bullet takes half extents. A box of size (2, 1, 4) at scale 1 becomes (1, 0.5, 2),
            // and a flat side of 0 becomes a thin 0.001.
            btVector3 he(clamp_size(std::fabs(size.x) * 0.5f, bad), clamp_size(std::fabs(size.y) * 0.5f, bad),
                         clamp_size(std::fabs(size.z) * 0.5f, bad));
            auto box = std::make_unique<btBoxShape>(he);
            // The default margin would eat small boxes from the inside.
            box->setMargin(std::min(btScalar(0.04), he[he.minAxis()] * btScalar(0.5)));
            p.shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale
            // (1, 3, 2) gives 1.5.
            float r = clamp_size(static_cast<const SphereCollider&>(c).radius() * max3(s), bad);
            p.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case Collider::Kind::Capsule:
        case Collider::Kind::Character: {
            CapsuleDims d = capsule_dims(c, s, bad);
            if (d.axis == 0) p.shape = std::make_unique<btCapsuleShapeX>(d.radius, d.middle);
            else if (d.axis == 2) p.shape = std::make_unique<btCapsuleShapeZ>(d.radius, d.middle);
            else p.shape = std::make_unique<btCapsuleShape>(d.radius, d.middle);
            break;
        }
        case Collider::Kind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c).mesh();
            if (!mesh || mesh->triangles.empty()) {
                warn_once(PhysicsAccess::warned(c), c.describe_self() + ": no collision mesh; the collider is left out");
                return;
            }
            for (Vec3 v : mesh->vertices) {
                // Uses the signed scale, unlike the other shapes, so a mesh under a negative scale
                // is mirrored.
                Vec3 w = Vec3::scale(v, scale);
                p.mesh_vertices.emplace_back(w.x, w.y, w.z);
            }
            if (convex_only) {
                auto hull = std::make_unique<btConvexHullShape>();
                // The false puts off updating the hull's box, which would otherwise be redone for
                // each point; the call after the loop does it once.
                for (auto& v : p.mesh_vertices) hull->addPoint(v, false);
                hull->recalcLocalAabb();
                p.shape = std::move(hull);
                break;
            }
            // The indices are copied into the proxy because Bullet reads both arrays in place.
            // Neither vector may grow or be freed while the shape exists.
            p.mesh_indices = mesh->triangles;
            btIndexedMesh im;
            im.m_numTriangles = int(p.mesh_indices.size() / 3);
            im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(p.mesh_indices.data());
            im.m_triangleIndexStride = 3 * sizeof(int);
            im.m_numVertices = int(p.mesh_vertices.size());
            im.m_vertexBase = reinterpret_cast<const unsigned char*>(p.mesh_vertices.data());
            // A btVector3 is padded to four floats, so the stride is its full size and not that of
            // three floats.
            im.m_vertexStride = sizeof(btVector3);
            im.m_indexType = PHY_INTEGER;
            im.m_vertexType = PHY_FLOAT;
            auto arr = std::make_unique<btTriangleIndexVertexArray>();
            arr->addIndexedMesh(im, PHY_INTEGER);
            p.shape = std::make_unique<btBvhTriangleMeshShape>(arr.get(), true);
            // The shape keeps a plain pointer to this array, so the proxy must hold it as long as
            // the shape.
            p.mesh_data = std::move(arr);
            break;
        }
    }
    if (bad)
        warn_once(PhysicsAccess::warned(c), c.describe_self() + ": size is zero or not a number; using a tiny shape");
}

}  // namespace phys

// ---------------------------------------------------------------------------------------------
// Collider

void Collider::on_enable() { phys::register_collider(*this); }
void Collider::on_disable() { phys::unregister_collider(*this); }
void Collider::on_destroy() { phys::unregister_collider(*this); }
// Only marks the collider. The shape is rebuilt by a later flush, which CharacterController::move
// asks for itself when its proxy is dirty.
void Collider::changed() { phys::mark_collider_dirty(*this); }

void Collider::set_is_trigger(bool on) {
    if (on == is_trigger_) return;
    is_trigger_ = on;
    changed();
}

void Collider::set_center(Vec3 c) {
    if (!c.is_finite()) {
        phys::warn_once(warned_, describe_self() + ": centre is not a number; kept as it was");
        return;
    }
    center_ = c;
    changed();
}

// The search starts at the collider's own object and climbs the parents. A disabled rigid body is
// passed over and the climb goes on, so an enabled one further up can still be the answer. A
// character controller moves itself and never belongs to a body.
Rigidbody* Collider::attached_rigidbody() const {
    if (kind() == Kind::Character) return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->game_object().get_component<Rigidbody>())
            if (rb->enabled()) return rb;
    return nullptr;
}

namespace {
// What the geometry queries below work from. It is computed from the transform on each call, so
// bounds() and closest_point() follow recent changes without waiting for a flush.
struct ShapeFrame {
    Vec3 center;  // world centre of the shape
    Quat rot;
    Vec3 scale;
};

ShapeFrame frame_of(const Collider& c) {
    btTransform t = phys::shape_pose(c);
    ShapeFrame f{phys::vec(t.getOrigin()), phys::quat(t.getRotation()), c.transform().lossy_scale()};
    // Each part that is not finite is replaced separately, so one bad value does not spread NaN
    // into the results.
    if (!f.center.is_finite()) f.center = Vec3::zero();
    if (!phys::finite(f.rot)) f.rot = Quat::identity();
    if (!f.scale.is_finite()) f.scale = Vec3::one();
    return f;
}

Vec3 closest_on_segment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float l2 = ab.sqr_magnitude();
    // A capsule no taller than its two caps has both ends in one place; returning a avoids
    // dividing by zero.
    if (l2 < 1e-12f) return a;
    // t is the position along the segment, held between the ends. From (0,0,0) to (2,0,0) a point
    // at x = 3 gives 1.5, clamped to 1, which is the end b.
    float t = std::clamp(Vec3::dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * t;
}

// Nearest point of triangle abc to p.
Vec3 closest_on_triangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    // Tests the corners and edges in turn and reaches the inside only when none of them is
    // nearest. Each test relies on the earlier ones having failed, so their order matters.
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vec3::dot(ab, ap), d2 = Vec3::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = Vec3::dot(ab, bp), d4 = Vec3::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. For a (0,0,0), b (1,0,0), c (0,1,0) and p (0.5,-1,0), d1 is 0.5, d3 is
    // -0.5 and vc is -1, so the result is a + ab * 0.5.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = Vec3::dot(ab, cp), d6 = Vec3::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The point projects inside the triangle, and va, vb and vc are its weights before scaling.
    // With the same triangle and p (0.25,0.25,1) they are 0.5, 0.25 and 0.25, which gives
    // (0.25,0.25,0).
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// A capsule as a segment between the centres of its caps, plus a radius: a point is inside when it
// lies within the radius of the segment.
struct CapsuleWorld {
    Vec3 a, b;
    float radius;
};

CapsuleWorld capsule_world(const Collider& c, const ShapeFrame& f) {
    bool bad = false;
    float r, h;
    int axis;
    Vec3 s = Vec3(std::fabs(f.scale.x), std::fabs(f.scale.y), std::fabs(f.scale.z));
    if (c.kind() == Collider::Kind::Character) {
        auto& cc = static_cast<const CharacterController&>(c);
        axis = 1;
        r = cc.radius() * std::max(s.x, s.z);
        h = cc.height() * s.y;
    } else {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        axis = std::clamp(cap.direction(), 0, 2);
        float other = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        r = cap.radius() * other;
        h = cap.height() * s[axis];
    }
    if (!std::isfinite(r) || r < 1e-3f) r = 1e-3f;
    if (!std::isfinite(h)) h = 0;
    (void)bad;
    // Half the distance between the cap centres. Height 2 and radius 0.5 give 0.5; a height below
    // twice the radius gives 0, and both ends meet at the centre.
    float half = std::max(0.0f, h * 0.5f - r);
    Vec3 ax = f.rot * (axis == 0 ? Vec3::right() : axis == 1 ? Vec3::up() : Vec3::forward());
    return {f.center - ax * half, f.center + ax * half, r};
}

// The absolute value lets a mirrored scale give the same box, and the lower bound keeps a flat one
// from having no thickness.
Vec3 box_half(const Collider& c, const ShapeFrame& f) {
    Vec3 size = Vec3::scale(static_cast<const BoxCollider&>(c).size(), f.scale);
    return {std::max(std::fabs(size.x) * 0.5f, 1e-3f), std::max(std::fabs(size.y) * 0.5f, 1e-3f),
            std::max(std::fabs(size.z) * 0.5f, 1e-3f)};
}

float sphere_radius(const Collider& c, const ShapeFrame& f) {
    float m = std::max(std::fabs(f.scale.x), std::max(std::fabs(f.scale.y), std::fabs(f.scale.z)));
    float r = static_cast<const SphereCollider&>(c).radius() * m;
    return std::isfinite(r) && r > 1e-3f ? r : 1e-3f;
}
}  // namespace

// World box around the shape, worked out from the component and not from Bullet, so it needs no
// registered shape.
Bounds Collider::bounds() const {
    ShapeFrame f = frame_of(*this);
    Bounds b;
    switch (kind()) {
        case Kind::Box: {
            Vec3 he = box_half(*this, f);
            Vec3 ax = f.rot * Vec3::right(), ay = f.rot * Vec3::up(), az = f.rot * Vec3::forward();
            // Each world axis adds up what the three turned box axes reach along it. A cube with
            // half size 1 turned 45 degrees about y gives 0.707 + 0.707, so about 1.414 along x
            // and z, and 1 along y.
            Vec3 e{std::fabs(ax.x) * he.x + std::fabs(ay.x) * he.y + std::fabs(az.x) * he.z,
                   std::fabs(ax.y) * he.x + std::fabs(ay.y) * he.y + std::fabs(az.y) * he.z,
                   std::fabs(ax.z) * he.x + std::fabs(ay.z) * he.y + std::fabs(az.z) * he.z};
            b.center = f.center;
            b.extents = e;
            break;
        }
        case Kind::Sphere: {
            float r = sphere_radius(*this, f);
            b.center = f.center;
            b.extents = Vec3(r, r, r);
            break;
        }
        case Kind::Capsule:
        case Kind::Character: {
            CapsuleWorld cw = capsule_world(*this, f);
            Vec3 r(cw.radius, cw.radius, cw.radius);
            b.set_min_max(Vec3::min(cw.a, cw.b) - r, Vec3::max(cw.a, cw.b) + r);
            break;
        }
        case Kind::Mesh: {
            const auto& m = static_cast<const MeshCollider*>(this)->mesh();
            if (!m || m->vertices.empty()) {
                b.center = f.center;
                break;
            }
            // Turns the eight corners of the local box instead of every vertex. The cost does not
            // grow with the mesh, but the result can be larger than the tightest box around a
            // rotated mesh.
            Vec3 mn = m->local_bounds.min(), mx = m->local_bounds.max();
            bool first = true;
            for (int i = 0; i < 8; ++i) {
                Vec3 corner(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z);
                Vec3 w = f.center + f.rot * Vec3::scale(corner, f.scale);
                // The first corner starts the box, since growing a default one could wrongly take
                // in the world origin.
                if (first) b = Bounds(w, Vec3::zero()), first = false;
                else b.encapsulate(w);
            }
            break;
        }
    }
    return b;
}

// For boxes, spheres and capsules a point inside is its own answer. A mesh is treated as a
// surface, so there even an enclosed point is moved onto the nearest triangle.
Vec3 Collider::closest_point(Vec3 p) const {
    if (!p.is_finite()) {
        phys::warn_once(warned_, describe_self() + ": closest point asked for a point that is not a number");
        return bounds().center;
    }
    ShapeFrame f = frame_of(*this);
    switch (kind()) {
        case Kind::Box: {
            Vec3 he = box_half(*this, f);
            // In the box's own frame the nearest point is found by clamping each axis, and the
            // result is turned back into world space. With half size 1, local (3, 0.5, 0) becomes
            // (1, 0.5, 0).
            Vec3 local = f.rot.inverse() * (p - f.center);
            Vec3 cl{std::clamp(local.x, -he.x, he.x), std::clamp(local.y, -he.y, he.y), std::clamp(local.z, -he.z, he.z)};
            return f.center + f.rot * cl;
        }
        case Kind::Sphere: {
            float r = sphere_radius(*this, f);
            Vec3 d = p - f.center;
            float m = d.magnitude();
            // The radius is above zero, so a point at the very centre takes the first branch and m
            // is never zero in the division. A point 4 away from a sphere of radius 1 is pulled in
            // to a quarter of the way.
            return m <= r ? p : f.center + d * (r / m);
        }
        case Kind::Capsule:
        case Kind::Character: {
            CapsuleWorld cw = capsule_world(*this, f);
            Vec3 s = closest_on_segment(cw.a, cw.b, p);
            Vec3 d = p - s;
            float m = d.magnitude();
            return m <= cw.radius ? p : s + d * (cw.radius / m);
        }
        case Kind::Mesh: {
            const auto& m = static_cast<const MeshCollider*>(this)->mesh();
            if (!m || m->triangles.empty()) return f.center;
            Vec3 best = f.center;
            float best_d = INFINITY;
            // Vertices are moved to world space one triangle at a time, and every triangle is
            // tested, so the cost grows with the size of the mesh.
            auto w = [&](int i) { return f.center + f.rot * Vec3::scale(m->vertices[size_t(i)], f.scale); };
            for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
                Vec3 q = closest_on_triangle(p, w(m->triangles[i]), w(m->triangles[i + 1]), w(m->triangles[i + 2]));
                float d = (q - p).sqr_magnitude();
                if (d < best_d) {
                    best_d = d;
                    best = q;
                }
            }
            return best;
        }
    }
    return p;
}

// The result is a reference, so the empty string is static and stays valid when there is no game
// object to ask.
const std::string& Collision::name() const {
    static const std::string empty;
    return game_object ? game_object->name() : empty;
}

const std::string& Collision::tag() const {
    static const std::string empty;
    return game_object ? game_object->tag() : empty;
}

// ---------------------------------------------------------------------------------------------
// Shape setters

void BoxCollider::set_size(Vec3 s) {
    // The sizes in these setters are stored unchecked; build_shape replaces an unusable one by a
    // tiny value and warns when the shape is next built.
    size_ = s;
    changed();
}
void SphereCollider::set_radius(float r) {
    radius_ = r;
    changed();
}
void CapsuleCollider::set_radius(float r) {
    radius_ = r;
    changed();
}
void CapsuleCollider::set_height(float h) {
    height_ = h;
    changed();
}
void CapsuleCollider::set_direction(int axis) {
    // Refused instead of clamped, so a wrong axis leaves the capsule as it was and the collider is
    // not marked for rebuilding.
    if (axis < 0 || axis > 2) {
        phys::warn_once(warned_, describe_self() + ": capsule direction must be 0, 1 or 2");
        return;
    }
    direction_ = axis;
    changed();
}
void MeshCollider::set_mesh(std::shared_ptr<CollisionMesh> m) {
    // Null is allowed and leaves the collider without a shape once it is rebuilt. Several
    // colliders may share one mesh; changing its contents directly marks none of them, only this
    // call does.
    mesh_ = std::move(m);
    changed();
}
void CharacterController::set_height(float h) {
    height_ = h;
    changed();
}
void CharacterController::set_radius(float r) {
    radius_ = r;
    changed();
}

// ---------------------------------------------------------------------------------------------
// Registration

// A shape far larger than any map overlaps everything and sends the broadphase through every pair.
constexpr Limits kShapeSize{0, 100000};

void Collider::describe(TypeBuilder<Collider>& t) {
    t.name("Collider").field("is_trigger", &Collider::is_trigger_).field("center", &Collider::center_);
}
void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    // The lower limit lets a size of zero through, and build_shape then turns it into a thin shape
    // with a warning.
    t.name("BoxCollider").inherit<Collider>().field("size", &BoxCollider::size_, kShapeSize);
}
void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.name("SphereCollider").inherit<Collider>().field("radius", &SphereCollider::radius_, kShapeSize);
}
void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.name("CapsuleCollider")
        .inherit<Collider>()
        .field("radius", &CapsuleCollider::radius_, kShapeSize)
        .field("height", &CapsuleCollider::height_, kShapeSize)
        .field("direction", &CapsuleCollider::direction_);
}
void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    t.name("MeshCollider").inherit<Collider>().field("mesh", &MeshCollider::mesh_);
}
void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    // Slope limit and step offset are registered without limits, so move clamps them itself: the
    // slope to 0 to 90 degrees, the step to the controller's height.
    t.name("CharacterController")
        .inherit<Collider>()
        .field("height", &CharacterController::height_, kShapeSize)
        .field("radius", &CharacterController::radius_, kShapeSize)
        .field("step_offset", &CharacterController::step_offset_)
        .field("slope_limit", &CharacterController::slope_limit_)
        .field("skin_width", &CharacterController::skin_width_, Limits{0, 100})
        .field("min_move_distance", &CharacterController::min_move_distance_);
}

void register_physics_types() {
    // Collider is listed ahead of the five types whose describe inherits from it.
    register_type<Collider>();
    register_type<BoxCollider>();
    register_type<SphereCollider>();
    register_type<CapsuleCollider>();
    register_type<MeshCollider>();
    register_type<CharacterController>();
    register_type<Rigidbody>();
    register_type<Joint>();
    register_type<HingeJoint>();
    register_type<CharacterJoint>();
}

}  // namespace eng
