// The Animator: parameters, per-layer state and transitions, events and state behaviours.
//
// Calls out of the animator (behaviour callbacks, events) are queued while a step works out the new
// state and delivered afterwards, so a callback that plays a state, swaps the controller or destroys
// the object never finds the animator half-updated.
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/animation/anim_internal.h"

namespace eng {

using animation_detail::warn_once;

// Runtime of one animator, kept apart from the shared controller. The public methods and the step
// read and write it through ready(), which builds it on demand. Entries of params and layers use
// the same indexes as the controller's own lists, so an index found in one is valid in the other.
struct Animator::Impl {
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
        // Carried from one damped set_float to the next, so the value eases on smoothly; a plain
        // set_float zeroes it.
        float velocity = 0;  // damped set_float
    };
    struct Layer {
        int state = -1;
        // Normalised time in the current state. It is not wrapped or clamped, so a looping state's
        // 2.25 means two full loops plus a quarter.
        float nt = 0;
        bool fresh = true;  // entered and not stepped yet: events at the entry time still fire
        int next = -1;      // target of the running transition
        float next_nt = 0;
        bool next_fresh = true;
        // Both in seconds of the animator's scaled time; the speeds of the two states do not
        // affect them.
        float elapsed = 0, duration = 0;
    };
    enum class Kind { Enter, Update, Exit, Event };
    // What a step queued for delivery. The state's texts are read from the controller when it is
    // delivered (the controller is held meanwhile), so queueing copies no text.
    struct Callout {
        // An Event callout carries a pointer and no behaviour; the other kinds carry a behaviour
        // and no event. The shared pointer keeps the instance alive even if a rebuild empties the
        // instance list during delivery.
        Kind kind;
        std::shared_ptr<StateBehaviour> behaviour;
        int layer = 0;
        int state = -1;
        float nt = 0, speed = 0;                // as they were when queued
        const AnimationEvent* event = nullptr;  // one of the state's events
    };

    // The controller the rest of this struct was built from. It differs from the public field
    // between an assignment there and the next call to ready().
    std::shared_ptr<AnimatorController> bound;
    bool built = false;
    // Counts builds. advance() compares it to notice a rebuild during a callback, even one for the
    // same controller.
    uint64_t generation = 0;
    std::vector<Param> params;
    std::vector<Layer> layers;
    std::vector<std::shared_ptr<StateBehaviour>> instances;
    std::vector<std::vector<std::vector<int>>> state_behaviours;  // [layer][state] -> instances
    // Filled by steps, but also by build() and play() between them; it is emptied only by the next
    // advance(), a rebuild or a disable.
    std::vector<Callout> pending;
    std::vector<Callout> delivering;  // room kept between frames, so steady frames allocate nothing
    std::set<std::string, std::less<>> missing;  // names already warned about on this animator

    // No range check: callers pass indexes taken from layers or from a queued callout.
    const AnimatorStateDef& def(int layer, int state) const { return bound->layers[layer].states[state]; }

    float effective_speed(int layer, int state) const {
        const AnimatorStateDef& s = def(layer, state);
        float v = s.speed;
        if (s.speed_parameter >= 0) v *= params[s.speed_parameter].f;
        // A state speed of 2 with its parameter at 0.5 gives 1. An overflowing product becomes 0,
        // which halts the clock; otherwise one bad value would stay in the normalised time for
        // good.
        return std::isfinite(v) ? v : 0;
    }

    AnimatorStateInfo info(int layer, int state, float nt) const {
        AnimatorStateInfo i;
        // Returns the default info, whose valid flag is false, so is_name() is false for every
        // name.
        if (!bound || layer < 0 || layer >= static_cast<int>(layers.size()) || state < 0) return i;
        const AnimatorStateDef& s = def(layer, state);
        i.name = s.name;
        i.layer = bound->layers[layer].name;
        i.normalized_time = nt;
        i.length = s.length;
        i.speed = effective_speed(layer, state);
        i.loop = s.loop;
        i.valid = true;
        return i;
    }

    void queue_behaviours(Kind k, int layer, int state, float nt) {
        if (layer >= static_cast<int>(state_behaviours.size())) return;
        const auto& list = state_behaviours[layer][state];
        if (list.empty()) return;
        // The speed is fixed at queue time, because a callback delivered earlier may change the
        // parameter that drives it.
        const float speed = effective_speed(layer, state);
        for (int idx : list) pending.push_back({k, instances[idx], layer, state, nt, speed, nullptr});
    }

    void build(Animator& self, const std::shared_ptr<AnimatorController>& c) {
        ++generation;
        bound = c;
        built = true;
        // Undelivered callouts hold indexes and event pointers into the previous controller, so
        // they must go before anything new is queued. States left this way get no exit callback.
        pending.clear();
        params.clear();
        layers.clear();
        instances.clear();
        // The per-state lists are emptied, not dropped: a rebuild of the same controller (an object
        // shown again) reuses their room.
        for (auto& states : state_behaviours)
            for (auto& list : states) list.clear();
        // built stays true here, so an animator without a controller is not rebuilt on every call;
        // it simply has no parameters and no layers.
        if (!c) {
            state_behaviours.clear();
            return;
        }
        for (const AnimatorParameter& p : c->parameters) {
            Param v;
            v.f = p.default_float;
            v.i = p.default_int;
            v.b = p.default_bool;
            params.push_back(v);
        }
        // Maps a type name to its index in instances. It spans all layers, which is what makes one
        // instance serve every state that lists the type.
        std::map<std::string, int, std::less<>> by_type;
        state_behaviours.resize(c->layers.size());
        for (size_t l = 0; l < c->layers.size(); ++l) {
            const AnimatorLayerDef& ld = c->layers[l];
            state_behaviours[l].resize(ld.states.size());
            for (size_t s = 0; s < ld.states.size(); ++s)
                for (const StateBehaviourEntry& e : ld.states[s].behaviours) {
                    int idx;
                    // The first entry of a type creates the instance; later ones reuse its index.
                    if (auto it = by_type.find(e.type); it != by_type.end()) {
                        idx = it->second;
                    } else {
                        const auto* type = animation_detail::find_behaviour_type(e.type);
                        if (!type) {
                            warn_once("behaviour:" + c->file + ":" + e.type,
                                      c->file + ": unknown state behaviour '" + e.type + "' on state '" +
                                          ld.states[s].name + "'; skipped");
                            // Only this entry is dropped; the state and its other behaviours still
                            // work.
                            continue;
                        }
                        idx = static_cast<int>(instances.size());
                        instances.push_back(type->create());
                        by_type[e.type] = idx;
                    }
                    // Fields go into the shared instance in layer and state order, so when two
                    // states set the same field of one type, the later entry's value is the one
                    // that stays.
                    if (e.fields.is_object() && !e.fields.empty()) {
                        const auto* type = animation_detail::find_behaviour_type(e.type);
                        if (type && type->load) {
                            LoadContext ctx;
                            ctx.file = c->file;
                            ctx.object = self.game_object().name();
                            type->load(*instances[idx], e.fields, ctx);
                        } else {
                            warn_once("behaviour-fields:" + c->file + ":" + e.type,
                                      c->file + ": state behaviour '" + e.type + "' has no fields to set; ignored");
                        }
                    }
                    auto& list = state_behaviours[l][s];
                    // A type listed twice on one state still gets a single callback per enter,
                    // update or exit.
                    if (std::find(list.begin(), list.end(), idx) == list.end()) list.push_back(idx);
                }
        }
        layers.resize(c->layers.size());
        for (size_t l = 0; l < layers.size(); ++l) {
            layers[l].state = c->layers[l].default_state;
            // Only queued: the default states' enter callbacks run in the next advance(), which
            // leaves game code time to fetch a behaviour and set it up first.
            queue_behaviours(Kind::Enter, static_cast<int>(l), layers[l].state, 0);
        }
    }

    // -1 with a warning (once) when the controller lacks the parameter or it has another type.
    int param(const Animator& self, std::string_view name, AnimatorParameterType want, bool numeric_ok = false) {
        if (!bound) {
            // The per-animator set is looked up first so that a bad name used every frame does not
            // build the message text again each time.
            if (missing.find(name) == missing.end()) {
                missing.emplace(name);
                warn_once("nocontroller:" + self.describe_self() + ":" + std::string(name),
                          self.describe_self() + ": parameter '" + std::string(name) + "' set with no controller");
            }
            return -1;
        }
        int i = bound->parameter_index(name);
        // Types must match exactly, except that numeric_ok accepts both Float and Int; get_float
        // uses this to read an integer parameter.
        bool fits = i >= 0 && (bound->parameters[i].type == want ||
                               (numeric_ok && (bound->parameters[i].type == AnimatorParameterType::Float ||
                                               bound->parameters[i].type == AnimatorParameterType::Int)));
        if (fits) return i;
        if (missing.find(name) == missing.end()) {
            missing.emplace(name);
            std::string what = i < 0 ? "unknown parameter '" + std::string(name) + "'"
                                     : "parameter '" + std::string(name) + "' has another type";
            warn_once("param:" + bound->file + ":" + std::string(name),
                      bound->file + ": " + what + " (used on " + self.describe_self() + ")");
        }
        return -1;
    }

    bool condition_holds(const AnimatorCondition& c) const {
        // Bools and triggers share the b member, so If and IfNot serve both.
        const Param& p = params[c.parameter];
        bool is_int = bound->parameters[c.parameter].type == AnimatorParameterType::Int;
        float v = is_int ? static_cast<float>(p.i) : p.f;
        switch (c.mode) {
        case ConditionMode::If: return p.b;
        case ConditionMode::IfNot: return !p.b;
        case ConditionMode::Greater: return v > c.threshold;
        case ConditionMode::Less: return v < c.threshold;
        // Thresholds are stored as floats, so they are rounded to the nearest integer: 2.6
        // compares as 3.
        case ConditionMode::Equals: return p.i == static_cast<int>(std::lround(c.threshold));
        case ConditionMode::NotEqual: return p.i != static_cast<int>(std::lround(c.threshold));
        }
        return false;
    }

    // Whether the exit moment e was reached in this step (prev -> cur).
    static bool exit_reached(float prev, float cur, bool loop, float e) {
        // Here the exit time counts from entry rather than per loop, and the test stays true once
        // passed. A transition whose other conditions are met later can therefore still fire.
        if (!loop || e >= 1) return cur >= e;
        // k + e is the first exit moment after prev. With e = 0.9, a step from 1.8 to 1.95 gives k
        // = 1 and the moment 1.9, which is reached; a step from 1.8 to 1.85 is not enough. The
        // lower bound of 0 rules out loops before the state was entered.
        double k = std::max(0.0, std::floor(double(prev) - e) + 1);
        return k + e <= cur;
    }

    // Advances one state's clock, queueing its events and behaviour updates. Returns the old time.
    float advance_state(int layer, int state, float& nt, bool& fresh, float dt) {
        const AnimatorStateDef& s = def(layer, state);
        float speed = effective_speed(layer, state);
        float prev = nt;
        // A crossing excludes its starting point, so an event exactly at the entry time would be
        // missed. Starting a hair earlier, on the side playback comes from, includes it: entering
        // at 0 gives prev = -0.000001, and an event at 0 fires.
        if (fresh) prev = nt - (speed >= 0 ? 1e-6f : -1e-6f);
        fresh = false;
        // Turns seconds into loops: a dt of 0.3 at speed 2 over a length of 1.2 adds 0.5.
        nt += dt * speed / s.length;
        animation_detail::for_each_crossing(s.events, prev, nt, s.loop, [&](const AnimationEvent& e) {
            // The pointer refers to the controller's own event list, which advance() keeps alive
            // until delivery ends.
            pending.push_back({Kind::Event, nullptr, layer, state, nt, 0, &e});
        });
        // Queued after the events, so within a step a state's events are delivered before its
        // update callbacks.
        queue_behaviours(Kind::Update, layer, state, nt);
        return prev;
    }

    void step_layer(int li, float dt) {
        Layer& L = layers[li];
        const AnimatorLayerDef& D = bound->layers[li];
        // During a transition both states run and both send events and updates. No other
        // transition is considered until this one ends, so only play() can interrupt it.
        if (L.next >= 0) {
            advance_state(li, L.state, L.nt, L.fresh, dt);
            advance_state(li, L.next, L.next_nt, L.next_fresh, dt);
            // The absolute value lets a transition finish when the animator's speed is negative;
            // at speed 0 it stands still. With a duration of 0.25 and steps of 0.1 it ends on the
            // third step.
            L.elapsed += std::abs(dt);
            if (L.elapsed >= L.duration) {
                // Only the exit is queued here, since the target's enter went out when the
                // transition began. The target keeps the time it has already played.
                queue_behaviours(Kind::Exit, li, L.state, L.nt);
                L.state = L.next;
                L.nt = L.next_nt;
                L.fresh = L.next_fresh;
                L.next = -1;
            }
            return;
        }
        float prev = advance_state(li, L.state, L.nt, L.fresh, dt);
        const AnimatorStateDef& cur = D.states[L.state];
        const AnimatorTransition* fire = nullptr;
        // The first pass looks at any-state transitions, the second at those leaving the current
        // state. Within a pass the first match in controller order wins.
        for (int pass = 0; pass < 2 && !fire; ++pass)  // any-state transitions take precedence
            for (const AnimatorTransition& t : D.transitions) {
                if ((pass == 0) != (t.from < 0)) continue;
                if (t.from >= 0 && t.from != L.state) continue;
                // Without this, a condition that stays true, such as a bool, would restart the
                // target state on every step.
                if (t.from < 0 && t.to == L.state && !t.to_self) continue;
                if (t.has_exit_time && !exit_reached(prev, L.nt, cur.loop, t.exit_time)) continue;
                // A transition with no conditions passes, so it fires as soon as its exit time, if
                // it has one, is reached.
                bool ok = true;
                for (const AnimatorCondition& c : t.conditions)
                    if (!condition_holds(c)) { ok = false; break; }
                if (ok) { fire = &t; break; }
            }
        if (!fire) return;
        // Only the transition that fires clears triggers; one that failed another condition leaves
        // them set. Parameters are shared by all layers and layers step in order, so a trigger
        // used up in layer 0 is already clear when layer 1 tests it in the same step.
        for (const AnimatorCondition& c : fire->conditions)  // the transition consumes its triggers
            if (bound->parameters[c.parameter].type == AnimatorParameterType::Trigger) params[c.parameter].b = false;
        // An immediate switch: exit and enter are queued back to back, and the new state's clock
        // first moves on the next step.
        if (fire->duration <= 0) {
            queue_behaviours(Kind::Exit, li, L.state, L.nt);
            L.state = fire->to;
            L.nt = 0;
            L.fresh = true;
            queue_behaviours(Kind::Enter, li, L.state, 0);
        } else {
            // The old state stays current until the duration has run. Its exit callback therefore
            // comes after the new state's enter, with updates for both in between.
            L.next = fire->to;
            L.next_nt = 0;
            L.next_fresh = true;
            L.elapsed = 0;
            L.duration = fire->duration;
            queue_behaviours(Kind::Enter, li, L.next, 0);
        }
    }
};

Animator::Animator() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Animator::~Animator() = default;

void Animator::describe(TypeBuilder<Animator>& t) {
    t.name("Animator")
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("update_mode", &Animator::update_mode)
        .method("SetTrigger", &Animator::bound_set_trigger)
        .method("ResetTrigger", &Animator::bound_reset_trigger)
        .method("Play", &Animator::bound_play);
}

namespace {
// Rebuilds the runtime when first used, after a reset, or when the controller field changed.
Animator::Impl& ready(const Animator& a, Animator::Impl& impl) {
    // Comparing with the public field catches a plain assignment to controller, which calls no
    // code of its own. Const getters come through here as well, so even a query may rebuild the
    // runtime and queue enter callbacks.
    if (!impl.built || impl.bound != a.controller) impl.build(const_cast<Animator&>(a), a.controller);
    return impl;
}
}  // namespace

// Only joins the frame hook's list; the runtime is built by the first call that needs it.
void Animator::awake() { animation_detail::track_animator(*this); }

void Animator::on_disable() {
    // Back to the defaults: a hidden and re-shown object plays its animation from the start.
    impl_->built = false;
    // Nothing queued before the disable is delivered, and no exit callbacks are sent. A parameter
    // set while disabled triggers the rebuild at once, so that value is still there when the
    // object is shown again.
    impl_->pending.clear();
}

void Animator::set_float(std::string_view name, float v) {
    Impl& m = ready(*this, *impl_);
    int i = m.param(*this, name, AnimatorParameterType::Float);
    if (i < 0) return;
    // The old value is kept, so a NaN never reaches the conditions or the damping.
    if (!std::isfinite(v)) {
        warn_once("nan:" + m.bound->file + ":" + std::string(name),
                  m.bound->file + ": non-finite value for '" + std::string(name) + "' ignored");
        return;
    }
    m.params[i].f = v;
    // A later damped call then starts from rest instead of carrying on an old movement.
    m.params[i].velocity = 0;
}

void Animator::set_float(std::string_view name, float v, float damp_time, float delta_time) {
    Impl& m = ready(*this, *impl_);
    int i = m.param(*this, name, AnimatorParameterType::Float);
    if (i < 0) return;
    if (!std::isfinite(v) || !std::isfinite(damp_time) || !std::isfinite(delta_time)) {
        warn_once("nan:" + m.bound->file + ":" + std::string(name),
                  m.bound->file + ": non-finite value for '" + std::string(name) + "' ignored");
        return;
    }
    Impl::Param& p = m.params[i];
    // Tested before delta_time, so a call without damping sets the value even when no time has
    // passed.
    if (damp_time <= 0) {
        p.f = v;
        p.velocity = 0;
        return;
    }
    // No time has passed, as in a paused game: value and velocity stay as they are.
    if (delta_time <= 0) return;
    // Each call moves the value by delta_time only, so it takes repeated calls, normally one per
    // frame, to arrive at v.
    p.f = mathf::smooth_damp(p.f, v, p.velocity, damp_time, delta_time);
}

float Animator::get_float(std::string_view name) const {
    Impl& m = ready(*this, *impl_);
    // Reading is more lenient than writing: an Int parameter holding 3 reads as 3.0 here, while
    // set_float rejects it as another type.
    int i = m.param(*this, name, AnimatorParameterType::Float, true);
    if (i < 0) return 0;
    return m.bound->parameters[i].type == AnimatorParameterType::Int ? static_cast<float>(m.params[i].i) : m.params[i].f;
}

void Animator::set_bool(std::string_view name, bool v) {
    Impl& m = ready(*this, *impl_);
    int i = m.param(*this, name, AnimatorParameterType::Bool);
    if (i >= 0) m.params[i].b = v;
}

bool Animator::get_bool(std::string_view name) const {
    Impl& m = ready(*this, *impl_);
    int i = m.param(*this, name, AnimatorParameterType::Bool);
    // False also stands for an unknown name or another type, a trigger included.
    return i >= 0 && m.params[i].b;
}

void Animator::set_integer(std::string_view name, int v) {
    Impl& m = ready(*this, *impl_);
    int i = m.param(*this, name, AnimatorParameterType::Int);
    if (i >= 0) m.params[i].i = v;
}

int Animator::get_integer(std::string_view name) const {
    Impl& m = ready(*this, *impl_);
    int i = m.param(*this, name, AnimatorParameterType::Int);
    return i >= 0 ? m.params[i].i : 0;
}

void Animator::set_trigger(std::string_view name) {
    Impl& m = ready(*this, *impl_);
    int i = m.param(*this, name, AnimatorParameterType::Trigger);
    // Just a flag: setting it twice before a step fires one transition, and it waits as long as
    // needed for one that tests it.
    if (i >= 0) m.params[i].b = true;
}

void Animator::reset_trigger(std::string_view name) {
    Impl& m = ready(*this, *impl_);
    int i = m.param(*this, name, AnimatorParameterType::Trigger);
    if (i >= 0) m.params[i].b = false;
}

bool Animator::has_parameter(std::string_view name) const {
    Impl& m = ready(*this, *impl_);
    // Asks the controller directly instead of going through param(), so probing for a name logs no
    // warning, and any type counts.
    return m.bound && m.bound->parameter_index(name) >= 0;
}

void Animator::play(std::string_view state, int layer, float normalized_time) {
    Impl& m = ready(*this, *impl_);
    int li = -1, si = -1;
    if (m.bound) {
        int n = static_cast<int>(m.layers.size());
        // With a layer given, only that one is searched; an index past the end searches none and
        // ends as an unknown state.
        for (int l = layer < 0 ? 0 : layer; l < n && (layer < 0 || l == layer); ++l)
            if ((si = m.bound->layers[l].state_index(state)) >= 0) { li = l; break; }
    }
    if (si < 0) {
        if (m.missing.find(state) == m.missing.end()) {
            m.missing.emplace(state);
            std::string file = m.bound ? m.bound->file : std::string("no controller");
            warn_once("state:" + file + ":" + std::string(state),
                      file + ": unknown state '" + std::string(state) + "' to play (on " + describe_self() + ")");
        }
        return;
    }
    Impl::Layer& L = m.layers[li];
    // The target of the running transition was already entered, so it gets its exit. This comes
    // before the check below: playing the current state cancels the transition and lets that state
    // run on, while playing the target itself exits it and enters it again from the start.
    if (L.next >= 0) {
        m.queue_behaviours(Impl::Kind::Exit, li, L.next, L.next_nt);
        L.next = -1;
    }
    // Written as a negation so that NaN counts as no time given.
    if (si == L.state && !(normalized_time >= 0)) return;  // already playing: keeps running
    m.queue_behaviours(Impl::Kind::Exit, li, L.state, L.nt);
    L.state = si;
    L.nt = normalized_time >= 0 ? normalized_time : 0;
    L.fresh = true;
    // The state changes at once for queries, but its callbacks wait for delivery in advance().
    m.queue_behaviours(Impl::Kind::Enter, li, si, L.nt);
}

AnimatorStateInfo Animator::current_state_info(int layer) const {
    Impl& m = ready(*this, *impl_);
    if (layer < 0 || layer >= static_cast<int>(m.layers.size())) return {};
    // During a transition this is still the state being left; next_state_info() gives the one
    // being entered.
    return m.info(layer, m.layers[layer].state, m.layers[layer].nt);
}

AnimatorStateInfo Animator::next_state_info(int layer) const {
    Impl& m = ready(*this, *impl_);
    if (layer < 0 || layer >= static_cast<int>(m.layers.size()) || m.layers[layer].next < 0) return {};
    return m.info(layer, m.layers[layer].next, m.layers[layer].next_nt);
}

bool Animator::is_in_transition(int layer) const {
    Impl& m = ready(*this, *impl_);
    return layer >= 0 && layer < static_cast<int>(m.layers.size()) && m.layers[layer].next >= 0;
}

int Animator::layer_count() const { return static_cast<int>(ready(*this, *impl_).layers.size()); }

std::vector<StateBehaviour*> Animator::behaviours() const {
    Impl& m = ready(*this, *impl_);
    // The animator owns the instances and a rebuild replaces them, so these pointers should not be
    // kept across a disable or a controller change.
    std::vector<StateBehaviour*> out;
    for (auto& b : m.instances) out.push_back(b.get());
    return out;
}

void Animator::advance(float dt) {
    Impl& m = ready(*this, *impl_);
    float d = dt * speed;
    // A non-finite step moves no layer, but callouts already waiting are still delivered below.
    if (m.bound && std::isfinite(d))
        for (int l = 0; l < static_cast<int>(m.layers.size()); ++l) m.step_layer(l, d);
    // Deliver what the step queued. Callbacks may queue more (a play() from a behaviour): a few
    // rounds, then the rest waits for the next frame.
    if (m.pending.empty()) return;
    // Tells after each callback whether the animator still exists; its members must not be touched
    // once this tests false.
    Ref<Animator> self(this);
    // Keeps event pointers and state names valid if a callback assigns another controller.
    const std::shared_ptr<AnimatorController> keep = m.bound;  // what the callouts point into
    const std::string_view owner = keep ? std::string_view(keep->file) : std::string_view();
    // The list is the animator's kept room, taken here so a callback that destroys the animator leaves
    // it intact (and one that advances it again finds none and makes its own).
    std::vector<Impl::Callout> list;
    list.swap(m.delivering);
    auto give_back = [&] {
        if (!self) return;
        // Clearing first releases the behaviours the callouts held while keeping the allocated
        // room.
        list.clear();
        impl_->delivering.swap(list);
    };
    // Shared by all callouts so that its strings reuse their storage.
    AnimatorStateInfo info;
    // A behaviour that calls play() whenever it is entered would otherwise loop here forever. self
    // is tested before impl_, which is gone once the animator is destroyed.
    for (int round = 0; round < 4 && self && !impl_->pending.empty(); ++round) {
        uint64_t gen = impl_->generation;
        list.clear();
        // Callbacks now queue into an empty pending list, so the list being walked never changes
        // under the loop.
        list.swap(impl_->pending);
        for (const Impl::Callout& c : list) {
            // Checked before every callout, as the one before may have destroyed, disabled or
            // rebuilt the animator or assigned a controller not built yet. The rest then belongs
            // to a past setup and is dropped. A play() alone changes none of these, so the
            // remaining callouts still go out and its own follow in the next round.
            if (!self || impl_->generation != gen || !impl_->built || impl_->bound != controller) {
                give_back();
                return;
            }
            if (c.kind == Impl::Kind::Event) {
                animation_detail::send_event(game_object(), *c.event, owner);
                continue;
            }
            const AnimatorStateDef& s = keep->layers[c.layer].states[c.state];
            info.name.assign(s.name);
            info.layer.assign(keep->layers[c.layer].name);
            // Time and speed come from the callout, so a callback sees the moment it was queued
            // for, even if an earlier one has since moved the animator on.
            info.normalized_time = c.nt;
            info.length = s.length;
            info.speed = c.speed;
            info.loop = s.loop;
            info.valid = true;
            switch (c.kind) {
            case Impl::Kind::Enter: c.behaviour->on_state_enter(*this, info, c.layer); break;
            case Impl::Kind::Update: c.behaviour->on_state_update(*this, info, c.layer); break;
            case Impl::Kind::Exit: c.behaviour->on_state_exit(*this, info, c.layer); break;
            case Impl::Kind::Event: break;
            }
        }
    }
    give_back();
}

}  // namespace eng
