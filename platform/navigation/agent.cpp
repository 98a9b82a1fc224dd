// Agents: a Detour path corridor per agent, steered with acceleration and braking, moved after update.
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "platform/describe.h"
#include "platform/navigation/nav_world.h"

namespace eng {

namespace {
// Polygons per path. A longer route is cut off at this many and reported as Partial.
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 32;
// How far from a point the mesh is searched for the polygon under it.
constexpr Vec3 kNearExtents{2.0f, 4.0f, 2.0f};
// A destination off the mesh still gets a path to the nearest place within this reach.
constexpr Vec3 kFarExtents{60.0f, 60.0f, 60.0f};
// A path that ends farther than this (horizontally) from the asked point did not reach it.
constexpr float kReachTolerance = 0.5f;
}  // namespace

// What one agent keeps between steps. The corridor's polygon references belong to the mesh build
// in `generation`, so step and set_destination call NavAgentAccess::locate before they use it.
struct NavAgentState {
    dtPathCorridor corridor;
    uint32_t generation = 0;   // mesh build the corridor belongs to
    bool located = false;      // the corridor starts at the agent's place on the mesh
    bool has_path = false;
    bool wants_destination = false;  // re-path after a rebuild
    // Limits the log to one line while the position stays non-finite, since step asks every frame;
    // a successful placing clears it.
    bool warned_nan = false;
    NavPathStatus status = NavPathStatus::Invalid;
    float remaining = 0;
    Vec3 steering;
    NavAgentState() { corridor.init(kMaxPath); }
};

// Puts the agent's corridor on the polygon `ref` at `at`, on the current mesh.
static void settle_on(NavAgentState& s, dtPolyRef ref, Vec3 at) {
    float p[3];
    nav::to_f(at, p);
    s.corridor.reset(ref, p);
    s.generation = nav::world().generation;
    s.located = true;
}

struct NavAgentAccess {
    // Makes sure the agent stands on the current mesh, and returns at once when it already does.
    // After a rebuild, or for an agent not placed yet, it searches around the object's position,
    // sets the corridor there, snaps the object to the surface and plans the remembered
    // destination again. On false the object stays where it is.
    static bool locate(NavMeshAgent& a) {
        NavAgentState& s = *a.state_;
        if (!nav::ensure_mesh()) {
            s.located = false;
            return false;
        }
        if (s.located && s.generation == nav::world().generation) return true;
        s.located = false;
        s.has_path = false;
        Vec3 pos = a.transform().position();
        if (!pos.is_finite()) {
            if (!s.warned_nan) log::warning("navigation: " + a.describe_self() + " has a non-finite position");
            s.warned_nan = true;
            return false;
        }
        Vec3 ext{std::max(kNearExtents.x, a.radius * 2), std::max(kNearExtents.y, a.height), std::max(kNearExtents.z, a.radius * 2)};
        Vec3 nearest;
        dtPolyRef ref = nav::nearest_poly(pos, ext, &nearest);
        if (!ref) return false;
        settle_on(s, ref, nearest);
        s.warned_nan = false;
        if (Vec3::distance(pos, nearest) > 1e-4f) a.transform().set_position(nearest);
        // set_destination calls locate again; that call returns at once because settle_on has
        // already stored the current generation. The result is not passed on: the agent is on the
        // mesh even when no path is found.
        if (s.wants_destination) a.set_destination(a.destination_);
        return true;
    }

    // Recomputes the next corner and the distance left by adding up the straight stretches between
    // corners: 3 m to the first and 4 m on to the second make 7. Without corners, steering is the
    // agent's own place and remaining is 0, which step takes as arrival. At most kMaxCorners
    // corners are counted, so a very winding path can read short.
    static void refresh_remaining(NavMeshAgent& a) {
        NavAgentState& s = *a.state_;
        s.remaining = 0;
        s.steering = nav::from_f(s.corridor.getPos());
        if (!s.has_path) return;
        float corners[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        dtPolyRef polys[kMaxCorners];
        int n = s.corridor.findCorners(corners, flags, polys, kMaxCorners, nav::world().query, &nav::world().filter);
        Vec3 at = nav::from_f(s.corridor.getPos());
        if (n > 0) s.steering = nav::from_f(corners);
        for (int i = 0; i < n; ++i) {
            Vec3 c = nav::from_f(corners + i * 3);
            s.remaining += Vec3::distance(at, c);
            at = c;
        }
    }
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<NavAgentState>()) {}
NavMeshAgent::~NavMeshAgent() = default;

bool NavMeshAgent::set_destination(Vec3 target) {
    if (!target.is_finite()) {
        log::warning("navigation: " + describe_self() + ": destination is not a finite point; ignored");
        return false;
    }
    NavAgentState& s = *state_;
    // Stored before locate so that a request made while there is no mesh is not lost: once step
    // manages to place the agent, locate plans this destination.
    destination_ = target;
    s.wants_destination = true;
    if (!NavAgentAccess::locate(*this)) {
        log::warning("navigation: " + describe_self() + " is not on a navigation mesh; cannot set a destination");
        s.status = NavPathStatus::Invalid;
        return false;
    }
    nav::World& w = nav::world();
    Vec3 end;
    bool near = true;
    dtPolyRef end_ref = nav::nearest_poly(target, kNearExtents, &end);
    // The wider search finds somewhere to go for a point far off the mesh, but such a path never
    // counts as Complete.
    if (!end_ref) {
        near = false;
        end_ref = nav::nearest_poly(target, kFarExtents, &end);
    }
    if (!end_ref) {
        s.has_path = false;
        s.status = NavPathStatus::Invalid;
        return false;
    }
    dtPolyRef path[kMaxPath];
    int n = 0;
    float sp[3], ep[3];
    nav::to_f(nav::from_f(s.corridor.getPos()), sp);
    nav::to_f(end, ep);
    dtStatus st = w.query->findPath(s.corridor.getFirstPoly(), end_ref, sp, ep, &w.filter, path, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) {
        s.has_path = false;
        s.status = NavPathStatus::Invalid;
        return false;
    }
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || path[n - 1] != end_ref || !near;
    if (path[n - 1] != end_ref) {
        // The last polygon reached is the one nearest to the goal: aim at its closest point.
        float c[3];
        if (dtStatusSucceed(w.query->closestPointOnPoly(path[n - 1], ep, c, nullptr))) end = nav::from_f(c);
    }
    // Height is ignored, so a point 1.5 m above the floor can still be Complete. A point 0.8 m
    // outside the edge can be found by the small search, yet ends as Partial because 0.8 exceeds
    // the tolerance.
    Vec3 flat = end - target;
    flat.y = 0;
    if (flat.magnitude() > kReachTolerance) partial = true;
    nav::to_f(end, ep);
    s.corridor.setCorridor(ep, path, n);
    s.has_path = true;
    s.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    NavAgentAccess::refresh_remaining(*this);
    return true;
}

// Forgets the destination as well, so a rebuild does not bring the path back. The velocity stays
// and step brakes it down. The corridor shrinks to the polygon under the agent.
void NavMeshAgent::reset_path() {
    NavAgentState& s = *state_;
    s.has_path = false;
    s.wants_destination = false;
    s.remaining = 0;
    if (s.located) {
        float p[3];
        nav::to_f(nav::from_f(s.corridor.getPos()), p);
        s.corridor.reset(s.corridor.getFirstPoly(), p);
    }
}

// The way to jump across gaps, since step only slides the corridor along the surface after an
// object that was moved. On false the agent's state is unchanged; on success its path, destination
// and velocity are dropped.
bool NavMeshAgent::warp(Vec3 position) {
    if (!position.is_finite()) {
        log::warning("navigation: " + describe_self() + ": warp to a non-finite point; ignored");
        return false;
    }
    NavAgentState& s = *state_;
    if (!nav::ensure_mesh()) return false;
    Vec3 nearest;
    dtPolyRef ref = nav::nearest_poly(position, kNearExtents, &nearest);
    if (!ref) return false;
    settle_on(s, ref, nearest);
    s.has_path = false;
    s.wants_destination = false;
    s.remaining = 0;
    velocity_ = Vec3{};
    transform().set_position(nearest);
    return true;
}

NavPathStatus NavMeshAgent::path_status() const { return state_->has_path ? state_->status : NavPathStatus::Invalid; }
bool NavMeshAgent::has_path() const { return state_->has_path; }
float NavMeshAgent::remaining_distance() const { return state_->has_path ? state_->remaining : 0.0f; }
Vec3 NavMeshAgent::steering_target() const { return state_->steering; }

void NavMeshAgent::set_velocity(Vec3 v) {
    if (v.is_finite()) velocity_ = v;
}

// Can change the agent although it is const: locate may move the object onto the surface and plan
// its path again.
bool NavMeshAgent::is_on_nav_mesh() const {
    if (!is_active_and_enabled()) return false;
    return NavAgentAccess::locate(const_cast<NavMeshAgent&>(*this));
}

void NavMeshAgent::step(float dt) {
    NavAgentState& s = *state_;
    // Written as !(dt > 0) so that NaN is turned away together with zero and negative times.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (!NavAgentAccess::locate(*this)) {
        velocity_ = Vec3{};
        return;
    }
    nav::World& w = nav::world();
    Transform& t = transform();

    // Someone else moved the object (a script, a parent): follow it along the surface.
    Vec3 here = t.position();
    Vec3 cpos = nav::from_f(s.corridor.getPos());
    // The corridor slides along the surface and stops at its borders, so cpos may still differ
    // from here; the object is put back at the corridor's place at the end of the step. Gaps up to
    // 0.1 mm are ignored.
    if (here.is_finite() && (here - cpos).sqr_magnitude() > 1e-8f) {
        float p[3];
        nav::to_f(here, p);
        s.corridor.movePosition(p, w.query, &w.filter);
        cpos = nav::from_f(s.corridor.getPos());
    }

    // Without a path, desired stays zero and max_step unlimited, so a velocity given by
    // set_velocity fades at the rate of acceleration.
    Vec3 desired;
    float max_step = INFINITY;
    if (s.has_path) {
        NavAgentAccess::refresh_remaining(*this);
        Vec3 dir = s.steering - cpos;
        dir.y = 0;
        dir = dir.normalized();
        float to_stop = s.remaining - std::max(0.0f, stopping_distance);
        if (to_stop <= 1e-3f) {
            velocity_ = Vec3{};
            max_step = 0;
        } else {
            float v = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
            // The speed from which the agent can still stop in the distance left: with
            // acceleration 8 and 0.25 m to go it is 2 m/s, and from 3.5 m/s braking starts about
            // 0.77 m before the stop.
            if (acceleration > 0) v = std::min(v, std::sqrt(2 * acceleration * to_stop));  // brakes in time
            if (is_stopped) v = 0;
            desired = dir * v;
            max_step = to_stop;
        }
    }
    if (max_step > 0) {
        if (acceleration > 0 && std::isfinite(acceleration))
            velocity_ = Vec3::move_towards(velocity_, desired, acceleration * dt);
        else
            velocity_ = desired;
    }
    if (!velocity_.is_finite()) velocity_ = Vec3{};

    Vec3 move = velocity_ * dt;
    float len = move.magnitude();
    // Keeps a long frame from passing the stop point: 2 m/s for 0.016 s is 0.032 m, and with 0.02
    // m left the move is scaled by 0.625.
    if (len > max_step) move = move * (max_step / len);
    if (move.sqr_magnitude() > 0) {
        float p[3];
        nav::to_f(cpos + move, p);
        s.corridor.movePosition(p, w.query, &w.filter);
    }
    Vec3 npos = nav::from_f(s.corridor.getPos());
    t.set_position(npos);
    if (s.has_path) NavAgentAccess::refresh_remaining(*this);

    Vec3 flat{velocity_.x, 0, velocity_.z};
    // Very slow motion does not turn the object. At 120 degrees/s a step of 0.016 s turns it by at
    // most 1.92 degrees.
    if (update_rotation && flat.magnitude() > 0.05f && angular_speed > 0) {
        Quat want = Quat::look_rotation(flat.normalized());
        t.set_rotation(Quat::rotate_towards(t.rotation(), want, angular_speed * dt));
    }
}

void NavMeshAgent::on_enable() {
    auto& list = nav::world().agents;
    Ref<NavMeshAgent> me(this);
    if (std::find(list.begin(), list.end(), me) == list.end()) list.push_back(me);
}

// The destination goes too, so an agent enabled again has no path until it is given a new one.
// Clearing located makes the next locate search from wherever the object is by then.
void NavMeshAgent::on_disable() {
    auto& list = nav::world().agents;
    Ref<NavMeshAgent> me(this);
    std::erase(list, me);
    velocity_ = Vec3{};
    reset_path();
    state_->located = false;
}

void NavMeshAgent::on_destroy() {
    std::erase(nav::world().agents, Ref<NavMeshAgent>(this));
}

// An agent's size sets how far the navigation library searches around it; a huge one stalls the frame.
constexpr Limits kAgentSize{0, 100};

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    t.name("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angular_speed", &NavMeshAgent::angular_speed)
        .field("stopping_distance", &NavMeshAgent::stopping_distance)
        .field("radius", &NavMeshAgent::radius, kAgentSize)
        .field("height", &NavMeshAgent::height, kAgentSize)
        .field("update_rotation", &NavMeshAgent::update_rotation)
        .field("is_stopped", &NavMeshAgent::is_stopped)
        .method("SetDestination", &NavMeshAgent::SetDestination)
        .method("ResetPath", &NavMeshAgent::reset_path)
        .method("Stop", &NavMeshAgent::Stop)
        .method("Resume", &NavMeshAgent::Resume);
}

// ---------------------------------------------------------------------------------------------

namespace navigation {
// Plans like set_destination but without an agent or a corridor. The start must lie near the mesh,
// while the end may fall back to the wide search. Early returns give Invalid and no corners.
PathResult calculate_path(Vec3 from, Vec3 to) {
    PathResult r;
    if (!from.is_finite() || !to.is_finite()) {
        log::warning("navigation: calculate_path with a non-finite point");
        return r;
    }
    if (!nav::ensure_mesh()) return r;
    nav::World& w = nav::world();
    Vec3 a, b;
    dtPolyRef sref = nav::nearest_poly(from, kNearExtents, &a);
    bool near = true;
    dtPolyRef eref = nav::nearest_poly(to, kNearExtents, &b);
    if (!eref) {
        near = false;
        eref = nav::nearest_poly(to, kFarExtents, &b);
    }
    if (!sref || !eref) return r;
    dtPolyRef path[kMaxPath];
    int n = 0;
    float sp[3], ep[3];
    nav::to_f(a, sp);
    nav::to_f(b, ep);
    dtStatus st = w.query->findPath(sref, eref, sp, ep, &w.filter, path, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) return r;
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || path[n - 1] != eref || !near;
    if (path[n - 1] != eref) {
        float c[3];
        if (dtStatusSucceed(w.query->closestPointOnPoly(path[n - 1], ep, c, nullptr))) nav::to_f(nav::from_f(c), ep);
    }
    Vec3 flat = nav::from_f(ep) - to;
    flat.y = 0;
    if (flat.magnitude() > kReachTolerance) partial = true;
    float corners[kMaxPath * 3];
    int nc = 0;
    w.query->findStraightPath(sp, ep, path, n, corners, nullptr, nullptr, &nc, kMaxPath);
    for (int i = 0; i < nc; ++i) r.corners.push_back(nav::from_f(corners + i * 3));
    r.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return r;
}
}  // namespace navigation

// ---------------------------------------------------------------------------------------------

void register_navigation_module() {
    // A second pass would add the hooks again and step the agents twice per frame.
    static bool done = false;
    if (done) return;
    done = true;
    register_type<NavMeshSurface>();
    register_type<NavMeshSource>();
    register_type<NavMeshAgent>();
    Engine::add_hook(Phase::AfterUpdate, [] {
        // A copy: an agent may be disabled or destroyed by another's move. Its room is kept.
        nav::World& w = nav::world();
        w.stepping.assign(w.agents.begin(), w.agents.end());
        float dt = Time::delta_time();
        for (auto& a : w.stepping)
            if (NavMeshAgent* p = a.get(); p && p->is_active_and_enabled()) p->step(dt);
    });
    Engine::add_reset_hook([] {
        nav::World& w = nav::world();
        nav::free_mesh();
        w.agents.clear();
        w.stepping.clear();
        w.dirty = true;
        w.settings = NavBuildSettings{};
        // Corridors still held by agents carry an older number, so locate places them afresh
        // instead of using polygons of the freed mesh.
        ++w.generation;
    });
}

}  // namespace eng
