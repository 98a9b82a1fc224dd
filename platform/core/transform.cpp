/*
 * Stores each transform's pose relative to its parent and works out the world pose on demand.
 * World setters convert into the parent's space, store the local value and call touched(); world
 * getters return local values for a root and otherwise go through refresh_world(), which
 * recomputes only when the pose stamp has changed. The computed_ variants walk up the parents
 * without that cache. Reparenting edits both child lists, then updates scene, pose and active
 * state before the parent hooks run.
 */
#include <algorithm>

#include "platform/core/world.h"

namespace eng {

namespace {
// The setters call this for its log line only and return at once, so a rejected value leaves the
// pose as it was.
Vec3 safe(Vec3 v, const char* what, const Transform& t) {
    if (v.is_finite()) return v;
    log::error(std::string("non-finite ") + what + " ignored on " + t.game_object().name());
    return Vec3{};
}
Vec3 div(Vec3 a, Vec3 b) {
    // A collapsed axis yields 0, not infinity: (4, 3, 5) divided by (2, 0, 1) gives (2, 0, 5).
    auto d = [](float x, float y) { return std::fabs(y) > 1e-12f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

namespace {
uint64_t g_pose_seq = 0;
}
void Transform::touched() { stamp_ = ++g_pose_seq; }

// A transform with a parent keeps its world pose until its pose stamp moves on (its own pose, a
// parent's, or a parent changed): the values are those the parents give when asked afresh.
void Transform::refresh_world() const {
    // Callers have checked that parent_ is set. The parent's getters used below refresh its own
    // cache first, so the update runs from the top down.
    const uint64_t s = pose_stamp();
    if (s == world_stamp_) return;
    world_position_ = parent_->transform_point(local_position_);
    world_rotation_ = parent_->rotation() * local_rotation_;
    world_scale_ = Vec3::scale(parent_->lossy_scale(), local_scale_);
    world_stamp_ = s;
}

Vec3 Transform::position() const {
    if (!parent_) return local_position_;
    refresh_world();
    return world_position_;
}
Vec3 Transform::computed_position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}
Quat Transform::computed_rotation() const {
    return parent_ ? parent_->computed_rotation() * local_rotation_ : local_rotation_;
}
Vec3 Transform::computed_lossy_scale() const {
    return parent_ ? Vec3::scale(parent_->computed_lossy_scale(), local_scale_) : local_scale_;
}
void Transform::set_position(Vec3 p) {
    if (!p.is_finite()) { safe(p, "position", *this); return; }
    local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
    touched();
}
Quat Transform::rotation() const {
    if (!parent_) return local_rotation_;
    refresh_world();
    return world_rotation_;
}
void Transform::set_rotation(Quat q) {
    q = q.normalized();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    local_rotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
    touched();
}
void Transform::set_local_position(Vec3 p) {
    if (!p.is_finite()) { safe(p, "position", *this); return; }
    local_position_ = p;
    touched();
}
void Transform::set_local_rotation(Quat q) {
    local_rotation_ = q.normalized();
    touched();
}
void Transform::set_local_scale(Vec3 s) {
    if (!s.is_finite()) { safe(s, "scale", *this); return; }
    local_scale_ = s;
    touched();
}
Vec3 Transform::lossy_scale() const {
    if (!parent_) return local_scale_;
    refresh_world();
    return world_scale_;
}

Vec3 Transform::transform_point(Vec3 p) const {
    // Scale, then rotate, then move; the result lies in the parent's space, so the parent carries
    // on. With scale 2, no rotation and position (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0).
    Vec3 r = local_position_ + local_rotation_ * Vec3::scale(local_scale_, p);
    return parent_ ? parent_->transform_point(r) : r;
}
Vec3 Transform::inverse_transform_point(Vec3 w) const {
    // The ancestors are undone first, then this transform's move, rotation and scale: (7 - 1) / 2
    // gives back 3.
    Vec3 local = parent_ ? parent_->inverse_transform_point(w) : w;
    return div(local_rotation_.inverse() * (local - local_position_), local_scale_);
}
Vec3 Transform::transform_vector(Vec3 v) const {
    Vec3 r = local_rotation_ * Vec3::scale(local_scale_, v);
    return parent_ ? parent_->transform_vector(r) : r;
}

void Transform::translate(Vec3 d, Space s) {
    set_position(position() + (s == Space::Self ? transform_direction(d) : d));
}
void Transform::rotate(Vec3 e, Space s) {
    Quat q = Quat::euler(e);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (s == Space::Self) set_local_rotation(local_rotation_ * q);
    else set_rotation(q * rotation());
}
void Transform::rotate(Vec3 axis, float degrees, Space s) {
    if (s == Space::Self) set_local_rotation(local_rotation_ * Quat::angle_axis(degrees, axis));
    else set_rotation(Quat::angle_axis(degrees, axis) * rotation());
}
void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angle_axis(degrees, axis);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}
void Transform::look_at(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    if (d.sqr_magnitude() < 1e-12f) return;
    set_rotation(Quat::look_rotation(d, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::is_child_of(const Transform& t) const {
    // The walk starts at this transform, so it counts as its own child; set_parent relies on that
    // to refuse a transform as its own parent.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &t) return true;
    return false;
}

void Transform::set_parent(Transform* p, bool keep_world_pose) {
    if (p == parent_) return;
    if (p && p->is_child_of(*this)) {
        log::error("cannot parent " + game_object().name() + " under its own descendant");
        return;
    }
    // Read before parent_ changes, because afterwards the getters answer through the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    if (parent_) {
        auto& k = parent_->children_;
        k.erase(std::remove(k.begin(), k.end(), this), k.end());
    }
    parent_ = p;
    touched();
    if (p) {
        p->children_.push_back(this);
        if (p->game_object().scene() != game_object().scene())
            EngineAccess::move_to_scene(game_object(), p->game_object().scene());
    }
    if (keep_world_pose) {
        set_position(wp);
        set_rotation(wr);
        // Written directly, so touched() must follow. World scale (2, 2, 2) under a parent of (4,
        // 1, 1) becomes (0.5, 2, 2).
        local_scale_ = p ? div(ws, p->lossy_scale()) : ws;
        touched();
    }
    if (world().building > 0) EngineAccess::recompute_active(game_object());
    else game_object().refresh_active(p ? p->game_object().active_in_hierarchy() : true);
    run_parent_hooks(*this);
}

Transform* Transform::child(int i) const {
    if (i < 0 || i >= child_count()) {
        log::error("child index " + std::to_string(i) + " out of range on " + game_object().name());
        return nullptr;
    }
    return children_[static_cast<size_t>(i)];
}

int Transform::sibling_index() const {
    if (!parent_) {
        // A root's index is the number of roots of its scene that come before it in the world's
        // object list.
        int i = 0;
        for (GameObject* g : world().objects) {
            if (!g) continue;
            if (&g->transform() == this) return i;
            if (!g->transform().parent() && g->scene() == game_object().scene()) ++i;
        }
        return 0;
    }
    auto& k = parent_->children_;
    return static_cast<int>(std::find(k.begin(), k.end(), this) - k.begin());
}

void Transform::set_sibling_index(int i) {
    if (!parent_) return;
    auto& k = parent_->children_;
    k.erase(std::remove(k.begin(), k.end(), this), k.end());
    // The transform is already out of the list, so the index counts the others: in A, B, C, moving
    // A to 1 gives B, A, C, and any index above 2 puts it last.
    i = std::clamp(i, 0, static_cast<int>(k.size()));
    k.insert(k.begin() + i, this);
}
void Transform::set_as_last_sibling() { set_sibling_index(1 << 30); }

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first child with the name is taken, with no return to a later namesake if the rest
        // of the path fails there.
        for (Transform* c : t->children_)
            if (c->game_object().name() == seg) { next = c; break; }
        t = next;
    }
    // An empty path leaves t at the start, which counts as not found.
    return const_cast<Transform*>(t == this ? nullptr : t);
}

Transform* Transform::find_descendant(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->game_object().name() == name) return c;
        if (Transform* d = c->find_descendant(name)) return d;
    }
    return nullptr;
}

// Each set_parent call removes the child from children_, which ends the loop; going from the back
// avoids shifting the others.
void Transform::detach_children() {
    while (!children_.empty()) children_.back()->set_parent(nullptr, true);
}

}  // namespace eng
