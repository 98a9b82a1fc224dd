// The state machine, its stock states and triggers, the tagged-object finder and sight.
#include <cmath>

#include "platform/ai.h"
#include "platform/describe.h"
#include "platform/navigation.h"

namespace eng {

// Runs characters as state machines: a machine gathers the states and triggers below its object,
// then in its updates lets the triggers pick at most one state change before ticking the current
// state. States steer the agent through the machine's move_to and stop, while triggers read its
// health, sight and finder. A finder keeps a snapshot of tagged objects that chasing and sight
// share, so both see only what its last refresh found. Triggers get their machine during
// collection, which is why start collects first, then initialises triggers, then enters the first
// state.
template <>
struct EnumNames<CacheMoment> {
    static inline const std::vector<std::pair<std::string, CacheMoment>> names{
        {"OnAwake", CacheMoment::OnAwake},
        {"OnStateChange", CacheMoment::OnStateChange},
        {"EveryFrame", CacheMoment::EveryFrame},
        {"OnInterval", CacheMoment::OnInterval}};
};

namespace {
// Built on first use and handed out by reference, so the setter and the engine reset hook replace
// the same function. Empty means no test is plugged in.
std::function<bool(Vec3, Vec3)>& default_line_of_sight() {
    static std::function<bool(Vec3, Vec3)> fn;
    return fn;
}

// Null counts as not live, so callers can pass an expired reference straight in.
bool live(const Component* c) { return c && c->game_object().active_in_hierarchy() && c->enabled(); }
}  // namespace

namespace ai {
void set_line_of_sight(std::function<bool(Vec3, Vec3)> test) { default_line_of_sight() = std::move(test); }
}  // namespace ai

// ---------------------------------------------------------------------------------------------
// States

void AiState::describe(TypeBuilder<AiState>& t) { t.name("AI.State").field("name", &AiState::state_name); }

void AiIdleState::on_enter(AiStateMachine& m) { m.stop(); }

void AiIdleState::describe(TypeBuilder<AiIdleState>& t) { t.name("AI.IdleState").inherit<AiState>(); }

// Before the first on_enter machine_ is null, so this only stores the route and walking starts on
// entry. Later the agent is redirected only while this state is current; otherwise a new route
// would pull a chasing character away.
void AiPatrolState::set_route(Transform* root) {
    route = root;
    index_ = 0;
    dir_ = 1;
    if (AiStateMachine* m = machine_.get(); m && m->current_state() == this) go(*m);
}

int AiPatrolState::point_count() const { return route ? route->child_count() : 0; }

Transform* AiPatrolState::current_point() const {
    int n = point_count();
    if (n == 0) return nullptr;
    // The clamp keeps the child index in range if the route has lost points: index 5 with 3
    // children gives child 2.
    return route->child(std::clamp(index_, 0, n - 1));
}

void AiPatrolState::go(AiStateMachine& m) {
    if (Transform* p = current_point()) m.move_to(p->position());
}

// With a single point the index stays put and the agent is sent to that same point again.
void AiPatrolState::GetNextPatrolPoint() {
    int n = point_count();
    if (n == 0) return;
    if (n > 1) {
        if (loop) {
            index_ = (index_ + 1) % n;
        } else {
            // Turns round before stepping past an end, so the end points are not visited twice in
            // a row. With 3 points the indices run 0, 1, 2, 1, 0, 1: at 2 the next would be 3, so
            // dir_ becomes -1.
            if (index_ + dir_ >= n || index_ + dir_ < 0) dir_ = -dir_;
            index_ += dir_;
        }
    }
    if (AiStateMachine* m = machine_.get()) go(*m);
}

// The index is not reset, so a patrol interrupted by another state resumes towards the point it
// was heading for.
void AiPatrolState::on_enter(AiStateMachine& m) {
    machine_ = &m;
    go(m);
}

void AiPatrolState::tick(AiStateMachine& m, float) {
    machine_ = &m;
    NavMeshAgent* a = m.agent();
    if (!a || point_count() == 0) return;
    // Without a path, for instance after stop() or a failed move_to, the same point is requested
    // again on each tick.
    if (!a->has_path()) {
        go(m);
        return;
    }
    // An agent that halts at a stopping distance of 2 would never come within an arrive_distance
    // of 0.5, so the larger value decides.
    float reach = std::max(arrive_distance, a->stopping_distance);
    if (!a->path_pending() && a->remaining_distance() <= reach) GetNextPatrolPoint();
}

void AiPatrolState::describe(TypeBuilder<AiPatrolState>& t) {
    t.name("AI.PatrolState")
        .inherit<AiState>()
        .field("route", &AiPatrolState::route)
        .field("loop", &AiPatrolState::loop)
        .field("arrive_distance", &AiPatrolState::arrive_distance)
        .method("GetNextPatrolPoint", &AiPatrolState::GetNextPatrolPoint);
}

// Infinity marks "no goal sent yet", so the first tick with a target sends the agent even if that
// target has not moved since the last chase.
void AiChaseState::on_enter(AiStateMachine&) { last_goal_ = {INFINITY, INFINITY, INFINITY}; }

void AiChaseState::tick(AiStateMachine& m, float) {
    AiTargetFinder* f = m.finder();
    Transform* t = f ? f->nearest(m.transform().position()) : nullptr;
    if (!t) return;
    Vec3 goal = t->position();
    // Movement is measured from the last goal sent, not from the last tick, so slow drift adds up.
    // At 0.2 per tick and a repath_distance of 0.5, the ticks at 0.2 and 0.4 are skipped and the
    // one at 0.6 asks for a path.
    if (last_goal_.is_finite() && Vec3::distance(goal, last_goal_) < repath_distance) return;
    last_goal_ = goal;
    m.move_to(goal);
}

void AiChaseState::describe(TypeBuilder<AiChaseState>& t) {
    t.name("AI.ChaseState").inherit<AiState>().field("repath_distance", &AiChaseState::repath_distance);
}

// ---------------------------------------------------------------------------------------------
// Triggers

AiTargetFinder* AiTrigger::finder() const {
    if (auto* f = get_component<AiTargetFinder>()) return f;
    return machine_ ? machine_->finder() : nullptr;
}

AiState* AiTrigger::owner_state() const {
    const Transform* stop = machine_ ? &machine_->transform() : nullptr;
    // The walk ends before the machine's own object, so a state component sitting there owns no
    // triggers. With no machine set it goes up to the root.
    for (const Transform* t = &transform(); t && t != stop; t = t->parent())
        if (auto* s = t->game_object().get_component<AiState>()) return s;
    return nullptr;
}

void AiTrigger::describe(TypeBuilder<AiTrigger>& t) {
    t.name("AI.Trigger").field("target", &AiTrigger::target).field("target_state", &AiTrigger::target_state);
}

bool AiSightTrigger::evaluate(AiStateMachine& m) {
    AiSight* s = m.sight();
    AiTargetFinder* f = finder();
    bool seen = false;
    if (s && f)
        for (Transform* t : f->found())
            if (s->can_see(*t)) {
                seen = true;
                break;
            }
    // A missing sight or finder counts as nothing seen: the plain trigger stays quiet and the
    // inverted one fires.
    return invert ? !seen : seen;
}

void AiSightTrigger::describe(TypeBuilder<AiSightTrigger>& t) {
    t.name("AI.SightTrigger").inherit<AiTrigger>().field("invert", &AiSightTrigger::invert);
}

bool AiHealthTrigger::evaluate(AiStateMachine& m) {
    // The two modes are exact complements. At threshold 50, health 50 fires the "below" form and
    // only health over 50 fires the other.
    return below ? m.health <= threshold : m.health > threshold;
}

void AiHealthTrigger::describe(TypeBuilder<AiHealthTrigger>& t) {
    t.name("AI.HealthTrigger")
        .inherit<AiTrigger>()
        .field("threshold", &AiHealthTrigger::threshold)
        .field("below", &AiHealthTrigger::below);
}

// ---------------------------------------------------------------------------------------------
// Finder and sight

void AiTargetFinder::cache_now(CacheMoment m) {
    if (m == moment) refresh();
}

void AiTargetFinder::refresh() {
    // Cleared before the tag check, so an empty tag leaves an empty list, not the previous one.
    found_.clear();
    if (tag.empty()) return;
    static std::vector<GameObject*> tagged;  // kept between refreshes: no allocation once grown
    find_all_with_tag(tag, tagged);
    // A character that carries the tag it looks for must not become its own target.
    for (GameObject* g : tagged)
        if (g != &game_object()) found_.push_back(&g->transform());
}

std::vector<Transform*> AiTargetFinder::found() const {
    std::vector<Transform*> out;
    for (auto& r : found_)
        if (Transform* t = r.get()) out.push_back(t);
    return out;
}

Transform* AiTargetFinder::nearest(Vec3 from) const {
    Transform* best = nullptr;
    float bd = INFINITY;
    for (Transform* t : found()) {
        float d = (t->position() - from).sqr_magnitude();
        // Squared distances sort like real ones without a square root. The strict comparison keeps
        // the earlier target on a tie, and null comes back when nothing was found.
        if (d < bd) {
            bd = d;
            best = t;
        }
    }
    return best;
}

void AiTargetFinder::awake() { cache_now(CacheMoment::OnAwake); }

void AiTargetFinder::update() {
    if (moment == CacheMoment::EveryFrame) {
        refresh();
    } else if (moment == CacheMoment::OnInterval) {
        // The timer starts at 0, so the first update refreshes. Each wait then restarts from the
        // full interval: with interval 1 and steps of 0.3 it refreshes every fourth update. A zero
        // or negative interval refreshes on every update.
        timer_ -= Time::delta_time();
        if (timer_ <= 0) {
            refresh();
            timer_ = std::max(0.0f, interval);
        }
    }
}

void AiTargetFinder::describe(TypeBuilder<AiTargetFinder>& t) {
    t.name("AI.TargetFinder")
        .field("tag", &AiTargetFinder::tag)
        .field("moment", &AiTargetFinder::moment)
        .field("interval", &AiTargetFinder::interval);
}

Vec3 AiSight::eye() const { return transform().position() + Vec3(0, eye_height, 0); }

bool AiSight::can_see(const Transform& target) const {
    Vec3 from = eye(), to = target.position();
    // A NaN distance compares false against the limit and would pass the range check, so such
    // positions are refused first.
    if (!from.is_finite() || !to.is_finite()) return false;
    // Range is measured from the character's position; the eye point is used only for the
    // line-of-sight test.
    Vec3 d = to - transform().position();
    if (d.magnitude() > distance) return false;
    Vec3 flat{d.x, 0, d.z};
    // Height is ignored for the angle. A target straight above or below has no horizontal
    // direction to compare, so it skips the angle check.
    if (flat.sqr_magnitude() > 1e-8f) {
        Vec3 fwd = transform().forward();
        fwd.y = 0;
        // The full angle is split over both sides: 120 allows up to 60 degrees left or right of
        // forward.
        if (Vec3::angle(fwd, flat) > field_of_view * 0.5f) return false;
    }
    const auto& test = line_of_sight ? line_of_sight : default_line_of_sight();
    return !test || test(from, to);
}

void AiSight::describe(TypeBuilder<AiSight>& t) {
    t.name("AI.Sight")
        .field("distance", &AiSight::distance)
        .field("field_of_view", &AiSight::field_of_view)
        .field("eye_height", &AiSight::eye_height);
}

// ---------------------------------------------------------------------------------------------
// The state machine

void AiStateMachine::collect() {
    // Rebuilding from empty keeps repeated calls from listing anything twice. Do not call this
    // from a trigger's initialise or evaluate, because start and update are looping over triggers_
    // then.
    states_.clear();
    triggers_.clear();
    std::vector<Transform*> roots;
    for (Transform* c : transform().children())
        if (c->game_object().name() == "States" || c->game_object().name() == "AnimationStates") roots.push_back(c);
    // "States" first, so the initial state comes from there.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Transform* a, Transform* b) { return a->game_object().name() == "States" && b->game_object().name() != "States"; });
    // With neither group present, the search starts at the character's own object.
    if (roots.empty()) roots.push_back(&transform());
    for (Transform* r : roots) {
        for (AiState* s : r->game_object().get_components_in_children<AiState>(true)) states_.push_back(s);
        for (AiTrigger* t : r->game_object().get_components_in_children<AiTrigger>(true)) {
            // Set here so that machine() and finder() already work inside the trigger's
            // initialise.
            t->machine_ = this;
            triggers_.push_back(t);
        }
    }
}

AiState* AiStateMachine::find_state(std::string_view name) const {
    // The first match wins when names repeat, and states under "States" come before those under
    // "AnimationStates".
    for (auto& s : states_)
        if (s && s->state_name_or_object() == name) return s.get();
    return nullptr;
}

bool AiStateMachine::change_state(AiState* s) {
    AiState* old = current_.get();
    if (old == s) return false;
    // on_exit still sees the old state as current, while on_enter already sees the new one. The
    // finder refreshes last, after on_enter.
    if (old) old->on_exit(*this);
    current_ = s;
    if (s) s->on_enter(*this);
    if (AiTargetFinder* f = finder()) f->cache_now(CacheMoment::OnStateChange);
    return true;
}

bool AiStateMachine::change_state(std::string_view name) {
    AiState* s = find_state(name);
    if (!s) {
        log::warning("ai: " + describe_self() + " has no state named '" + std::string(name) + "'");
        return false;
    }
    return change_state(s);
}

NavMeshAgent* AiStateMachine::agent() const { return get_component<NavMeshAgent>(); }
AiTargetFinder* AiStateMachine::finder() const { return get_component<AiTargetFinder>(); }
AiSight* AiStateMachine::sight() const { return get_component<AiSight>(); }

AiPatrolState* AiStateMachine::patrol_state() const {
    for (auto& s : states_)
        if (auto* p = dynamic_cast<AiPatrolState*>(s.get())) return p;
    // Before start the states are not collected yet: look directly.
    return game_object().get_component_in_children<AiPatrolState>(true);
}

void AiStateMachine::set_patrol_route(Transform* root) {
    if (AiPatrolState* p = patrol_state()) p->set_route(root);
    else log::warning("ai: " + describe_self() + " has no patrol state for a route");
}

bool AiStateMachine::move_to(Vec3 point) {
    NavMeshAgent* a = agent();
    if (!a || !a->is_active_and_enabled()) return false;
    // stop() leaves the brake on, so without this an agent halted by the idle state would get a
    // path but stay put.
    a->is_stopped = false;
    return a->set_destination(point);
}

void AiStateMachine::stop() {
    if (NavMeshAgent* a = agent()) {
        a->is_stopped = true;
        a->reset_path();
    }
}

void AiStateMachine::start() {
    // update() calls start() itself if it comes first, so the guard keeps collection and
    // initialisation to one run.
    if (initialised_) return;
    initialised_ = true;
    collect();
    // Triggers are initialised before any state is entered, so on_enter can rely on them.
    for (auto& t : triggers_)
        if (AiTrigger* p = t.get()) p->initialise(*this);
    AiState* first = initial_state.get();
    if (!first && !states_.empty()) first = states_.front().get();
    if (first) change_state(first);
}

void AiStateMachine::update() {
    if (!initialised_) start();
    float dt = Time::delta_time();
    AiState* cur = current_.get();
    for (auto& ref : triggers_) {
        AiTrigger* t = ref.get();
        if (!live(t)) continue;
        AiState* owner = t->owner_state();
        // cur is read once before the loop, so ownership is judged against the state the update
        // began with.
        if (owner && owner != cur) continue;
        if (!t->evaluate(*this)) continue;
        AiState* to = t->target.get();
        if (!to && !t->target_state.empty()) to = find_state(t->target_state);
        // A trigger that fires but leads nowhere, or back to the current state, does not end the
        // loop; later triggers still get their turn.
        if (to && to != cur) {
            change_state(to);
            break;
        }
    }
    // Read again because a trigger may have moved the machine: a newly entered state gets its
    // first tick in this same update. An inactive state stays current but is not ticked.
    cur = current_.get();
    if (live(cur)) cur->tick(*this, dt);
}

void AiStateMachine::describe(TypeBuilder<AiStateMachine>& t) {
    t.name("AI.StateMachine")
        .field("health", &AiStateMachine::health)
        .field("initial_state", &AiStateMachine::initial_state)
        .method("ChangeState", &AiStateMachine::ChangeState);
}

void register_ai_module() {
    static bool done = false;
    if (done) return;
    done = true;
    register_navigation_module();
    register_type<AiState>();
    register_type<AiIdleState>();
    register_type<AiPatrolState>();
    register_type<AiChaseState>();
    register_type<AiTrigger>();
    register_type<AiSightTrigger>();
    register_type<AiHealthTrigger>();
    register_type<AiTargetFinder>();
    register_type<AiSight>();
    register_type<AiStateMachine>();
    // Drops the game's test on an engine reset, so nothing it captured is kept or called
    // afterwards.
    Engine::add_reset_hook([] { default_line_of_sight() = nullptr; });
}

}  // namespace eng
