// Time, the frame loop, delayed calls and routines.
#include <algorithm>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

#include "platform/core/world.h"
#include "platform/describe.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Time

float Time::delta_time() { return world().in_fixed ? kFixedStep : world().dt; }
// Inside a fixed step both deltas report the fixed step, so code called from update and from
// fixed_update alike scales by the right amount.
float Time::unscaled_delta_time() { return world().in_fixed ? kFixedStep : world().unscaled_dt; }
double Time::time() { return world().in_fixed ? world().fixed_time : world().time; }
double Time::unscaled_time() { return world().unscaled_time; }
double Time::realtime_since_startup() { return world().realtime; }
float Time::time_scale() { return world().time_scale; }
void Time::set_time_scale(float s) {
    // isfinite also turns away NaN, which the s < 0 test alone would let through. A refused value
    // leaves the old scale in force. An accepted one is capped, so 250 becomes 100, and 0 stops
    // scaled time.
    if (!std::isfinite(s) || s < 0) {
        log::error("time scale must be a finite value >= 0; kept " + std::to_string(world().time_scale));
        return;
    }
    world().time_scale = std::min(s, 100.0f);
}
uint64_t Time::frame_count() { return world().frame; }
float Time::fixed_delta_time() { return kFixedStep; }
int Time::target_frame_rate() { return world().target_fps; }
void Time::set_target_frame_rate(int fps) { world().target_fps = fps; }
bool Time::in_fixed_step() { return world().in_fixed; }

// ---------------------------------------------------------------------------------------------
// Hooks

namespace {
// Callbacks registered with the engine. phase is indexed by the Phase value, so it needs a slot
// for each phase; reset hooks run at the very end of Engine::reset.
struct Hooks {
    std::vector<std::function<void()>> phase[7];
    std::vector<std::function<void()>> reset;
    std::vector<void (*)(Transform&)> parent;
};
// Built on first use, so a hook added during another file's static initialisation finds the lists
// already constructed.
Hooks& hooks() {
    static Hooks h;
    return h;
}

template <class F>
void each_listed(std::vector<Component*>& list, F&& f) {
    // Components added while the list runs wait for the next frame.
    const size_t n = list.size();
    World& w = world();
    // Components live apart on the heap: the loop asks for those a few places ahead while it calls
    // this one, so reading a component's switches seldom waits for memory.
    constexpr size_t kAhead = 8;
    // The walk goes by index because a callback may grow the list and move its storage. An entry
    // is null where a component was destroyed immediately, hence the null tests.
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            if (const Component* next = list[i + kAhead]) EngineAccess::prefetch(*next);
        Component* c = list[i];
        if (c && EngineAccess::runnable(*c)) {
            RunningAs running(w, *c);
            f(*c);
        }
    }
}
}  // namespace

void run_hooks(Phase p) {
    auto& v = hooks().phase[static_cast<int>(p)];
    for (size_t i = 0; i < v.size(); ++i) v[i]();
}

void Engine::add_hook(Phase p, std::function<void()> fn) { hooks().phase[static_cast<int>(p)].push_back(std::move(fn)); }
void Engine::add_reset_hook(std::function<void()> fn) { hooks().reset.push_back(std::move(fn)); }
void Engine::add_parent_hook(void (*fn)(Transform&)) { hooks().parent.push_back(fn); }

void run_parent_hooks(Transform& t) {
    for (auto* fn : hooks().parent) fn(t);
}

// ---------------------------------------------------------------------------------------------
// Starts

void run_pending_starts() {
    World& w = world();
    // Runs until nothing is pending, so a component enabled by another's start gets its own start
    // in this call and not a frame later.
    while (!w.pending_starts.empty()) {
        // The batch takes the pending list; the pending list takes the spare buffer (empty, with its
        // capacity), and the batch's buffer becomes the spare once run. A start that runs starts
        // itself finds no spare and uses a fresh buffer.
        std::vector<Ref<Component>> batch = std::move(w.spare_starts);
        batch.clear();
        batch.swap(w.pending_starts);
        for (auto& r : batch) {
            Component* c = r.get();
            // A component is queued twice when it is switched off and on before its start; the
            // started test drops the second entry. One that is disabled now is dropped too, and
            // deliver_enable queues it again when it is next enabled.
            if (!c || EngineAccess::started(*c) || !c->is_active_and_enabled()) continue;
            // Marked before the call, so a start that toggles its own component does not queue
            // itself again.
            EngineAccess::mark_started(*c);
            RunningAs running(*c);
            c->start();
        }
        batch.clear();
        w.spare_starts = std::move(batch);
    }
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

namespace {
// The standard heap keeps its greatest element in front, so the order is reversed here: the
// earliest due time comes out first, and equal times come out in the order they were scheduled.
// Due/seq pairs 2.0/1, 1.0/3 and 1.0/2 leave the heap as 1.0/2, 1.0/3, 2.0/1.
bool later(const Invocation& a, const Invocation& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

void push_invoke(Invocation inv) {
    auto& h = world().invokes;
    h.push_back(std::move(inv));
    std::push_heap(h.begin(), h.end(), later);
}

// Checks the name when the call is scheduled, so a misspelling is reported at its source and not
// when it falls due. A known id is not enough: the name table is shared by all registered types
// and by routine names, so the id must also be among this type's own methods.
int method_for_call(const Behaviour& b, std::string_view method) {
    int id = method_id(method);
    if (id < 0 || !b.type() || std::find(b.type()->method_ids.begin(), b.type()->method_ids.end(), id) ==
                                   b.type()->method_ids.end()) {
        log::error("delayed call to unknown method '" + std::string(method) + "' on " + b.describe_self());
        return -1;
    }
    return id;
}
}  // namespace

void Behaviour::invoke(std::string_view method, float delay) {
    int id = method_for_call(*this, method);
    if (id < 0) return;
    World& w = world();
    // A negative delay counts as 0, which makes the call due at the next run_invokes, not inside
    // this function. Period 0 marks a one-time call.
    push_invoke({w.time + std::max(0.0f, delay), ++w.invoke_seq, Ref<Behaviour>(this), id, 0, false});
}

void Behaviour::invoke_repeating(std::string_view method, float first, float period) {
    int id = method_for_call(*this, method);
    if (id < 0) return;
    // Negated so that NaN is refused as well. run_invokes takes a period of 0 as a one-time call,
    // so without this test the repetition would be lost silently.
    if (!(period > 0)) {
        log::error("repeating call '" + std::string(method) + "' needs a period above 0 on " + describe_self());
        return;
    }
    World& w = world();
    push_invoke({w.time + std::max(0.0f, first), ++w.invoke_seq, Ref<Behaviour>(this), id, period, false});
}

void Behaviour::cancel_invoke(std::string_view method) {
    int id = eng::method_id(method);
    Ref<Behaviour> me(this);
    // Entries are only flagged, since taking one out of the middle would break the heap order;
    // run_invokes drops them when they reach the front. An unknown name gives id -1, which matches
    // no entry.
    for (auto& i : world().invokes)
        if (i.method == id && i.target == me) i.cancelled = true;
}

void Behaviour::cancel_invoke() {
    Ref<Behaviour> me(this);
    for (auto& i : world().invokes)
        if (i.target == me) i.cancelled = true;
}

bool Behaviour::is_invoking(std::string_view method) const {
    int id = eng::method_id(method);
    Ref<Behaviour> me(const_cast<Behaviour*>(this));
    for (auto& i : world().invokes)
        if (!i.cancelled && i.method == id && i.target == me) return true;
    return false;
}

bool Behaviour::is_invoking() const {
    Ref<Behaviour> me(const_cast<Behaviour*>(this));
    for (auto& i : world().invokes)
        if (!i.cancelled && i.target == me) return true;
    return false;
}

void run_invokes() {
    World& w = world();
    auto& h = w.invokes;
    // Keeps going while the front is due, so a call scheduled without delay by a method run here
    // still runs in this frame.
    while (!h.empty() && h.front().due <= w.time) {
        std::pop_heap(h.begin(), h.end(), later);
        // Taken out of the heap before the call, as the method may schedule more and move the
        // heap's storage.
        Invocation inv = std::move(h.back());
        h.pop_back();
        if (inv.cancelled) continue;
        Behaviour* b = inv.target.get();
        // Only destruction stops a call here; a behaviour that is disabled, or whose object is
        // inactive, still gets it.
        if (!b || EngineAccess::destroying(*b)) continue;
        if (inv.period > 0) {
            Invocation next = inv;
            // The next due time counts from the last one, not from now, so the rate does not drift
            // and a long frame catches up: with period 0.1, first due at 0.1 and time jumping to
            // 0.25, the calls for 0.1 and 0.2 both run and 0.3 stays queued. It is pushed before
            // the call so that cancel_invoke from inside the method finds it.
            next.due += inv.period;
            next.seq = ++w.invoke_seq;
            push_invoke(std::move(next));
        }
        call_method(*b, inv.method);
    }
}

// ---------------------------------------------------------------------------------------------
// Routines

void Routine::promise_type::unhandled_exception() { log::error("a routine threw; it stops here"); }

namespace {
// Ended routines' frames by size class (multiples of 64 bytes), at most kKeptFrames of each class.
// Routines run on the engine's thread only. The store is never torn down: routines still held by
// static objects end after every destructor of this file could have run.
constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kKeptFrames = 64;
struct KeptFrames {
    struct Class {
        std::size_t size = 0;
        std::vector<void*> frames;
    };
    std::vector<Class> classes;
    // Finds or makes the list for one size. The reference holds only until another class is added,
    // which may move them all. Room for kKeptFrames is reserved up front, so the push in operator
    // delete, which is noexcept, does not allocate.
    Class& of(std::size_t size) {
        for (Class& c : classes)
            if (c.size == size) return c;
        classes.push_back({size, {}});
        classes.back().frames.reserve(kKeptFrames);
        return classes.back();
    }
    // Under the address sanitizer a kept frame reads as freed memory until it is taken again.
    static void poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#ifdef __SANITIZE_ADDRESS__
        __asan_poison_memory_region(p, n);
#endif
    }
    static void unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) {
#ifdef __SANITIZE_ADDRESS__
        __asan_unpoison_memory_region(p, n);
#endif
    }
};
KeptFrames& kept_frames() {
    static KeptFrames* k = new KeptFrames;
    return *k;
}
// Rounds up to a multiple of kFrameClass: 200 bytes become (200 + 63) / 64 * 64 = 256, and 256
// stays 256. operator new and operator delete must both use it, or a frame would land in the list
// of another size.
std::size_t frame_class(std::size_t n) { return (n + kFrameClass - 1) / kFrameClass * kFrameClass; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t n) {
    const std::size_t size = frame_class(n);
    KeptFrames::Class& c = kept_frames().of(size);
    if (c.frames.empty()) return ::operator new(size);
    void* p = c.frames.back();
    c.frames.pop_back();
    KeptFrames::unpoison(p, size);
    return p;
}

void Routine::promise_type::operator delete(void* p, std::size_t n) noexcept {
    const std::size_t size = frame_class(n);
    // n is the size that operator new was given for this frame, so the search finds the class made
    // then.
    KeptFrames::Class& c = kept_frames().of(size);
    if (c.frames.size() >= kKeptFrames) {
        ::operator delete(p);
        return;
    }
    KeptFrames::poison(p, size);
    c.frames.push_back(p);
}

bool RoutineHandle::running() const {
    for (auto& r : world().routines)
        if (r.id == id && !r.stopped) return true;
    return false;
}

namespace {
// An id that is no longer listed counts as not alive, so waiting for a routine that has already
// ended does not block.
bool routine_alive(uint64_t id) {
    for (auto& r : world().routines)
        if (r.id == id && !r.stopped) return true;
    return false;
}

// Resumes one routine; false when it has finished.
bool resume(RoutineRec& rec) {
    World& w = world();
    // Saved and restored, not cleared, because a routine may start another one from inside its own
    // step.
    uint64_t prev = w.resuming;
    w.resuming = rec.id;
    // The handle is copied out because the routine may start others, which can move the records
    // and leave rec dangling; rec is not touched after h.resume().
    auto h = rec.h;
    h.promise().wait = Routine::Wait::None;
    Behaviour* owner = rec.owner.get();
    ObjectId prev_running = w.running;
    w.running = owner ? owner->id() : ObjectId{};
    h.resume();
    w.running = prev_running;
    w.resuming = prev;
    return !h.done();
}

// Decides whether a waiting routine may go on in this pass. Engine::step makes two passes a frame,
// and EndOfFrame is the one wait that the second pass serves.
bool ready(const Routine::promise_type& p, bool end_of_frame) {
    World& w = world();
    switch (p.wait) {
        case Routine::Wait::None: return !end_of_frame;
        // Strictly greater: a routine that starts waiting in frame 10 goes on in frame 11, even if
        // the pass of frame 10 is still to come.
        case Routine::Wait::Frame: return !end_of_frame && w.frame > p.frame;
        case Routine::Wait::EndOfFrame: return end_of_frame;
        case Routine::Wait::Scaled: return !end_of_frame && w.time >= p.until;
        case Routine::Wait::Realtime: return !end_of_frame && w.unscaled_time >= p.until;
        // The predicate is asked once in each ordinary pass until it returns true; an empty one
        // never lets the routine go on.
        case Routine::Wait::Until: return !end_of_frame && p.pred && p.pred();
        case Routine::Wait::Async: return !end_of_frame && (!p.op || p.op->done);
        case Routine::Wait::Routine: return !end_of_frame && !routine_alive(p.awaited);
    }
    return false;
}

size_t find_routine(uint64_t id) {
    auto& v = world().routines;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].id == id) return i;
    return v.size();
}
}  // namespace

void run_routines(bool end_of_frame) {
    World& w = world();
    // Routines started during this pass run their first step at once and are not revisited.
    const size_t n = w.routines.size();
    bool any_done = false;
    for (size_t i = 0; i < n && i < w.routines.size(); ++i) {
        RoutineRec& rec = w.routines[i];
        if (rec.stopped) { any_done = true; continue; }
        Behaviour* owner = rec.owner.get();
        // A behaviour that is merely disabled keeps its routines; one that is destroyed, or whose
        // object is inactive, loses them.
        if (!owner || EngineAccess::destroying(*owner) || !owner->game_object().active_in_hierarchy()) {
            rec.stopped = true;
            any_done = true;
            continue;
        }
        if (!ready(rec.h.promise(), end_of_frame)) continue;
        // Read before resuming, as rec may dangle afterwards.
        uint64_t id = rec.id;
        bool alive = resume(rec);
        // Nothing is erased during a pass, so the record stays at i (the vector may have grown).
        size_t at = i < w.routines.size() && w.routines[i].id == id ? i : find_routine(id);
        if (at < w.routines.size() && !alive) w.routines[at].stopped = true;
        any_done |= !alive;
    }
    if (any_done) {
        // A coroutine may be destroyed only while it is suspended, so the one being resumed keeps
        // its record until a later sweep.
        for (auto& r : w.routines)
            if (r.stopped && r.id != w.resuming && r.h) {
                r.h.destroy();
                r.h = {};
            }
        std::erase_if(w.routines, [](const RoutineRec& r) { return !r.h; });
    }
}

RoutineHandle Behaviour::start_routine(Routine r, std::string_view name) {
    auto h = r.release();
    if (!h) return {};
    World& w = world();
    // release() has already taken the coroutine out of r, so a path that does not list it must
    // destroy it.
    if (!game_object().active_in_hierarchy() || EngineAccess::destroying(*this)) {
        log::warning("routine not started: " + describe_self() + " is inactive");
        h.destroy();
        return {};
    }
    uint64_t id = ++w.routine_seq;
    // -1 marks a routine without a name, which stop_routine by name cannot reach, as interned ids
    // start at 0.
    int name_id = name.empty() ? -1 : intern_routine_name(name);
    w.routines.push_back({id, Ref<Behaviour>(this), h, name_id, false});
    // A copy is resumed because the first step may start more routines and move the vector's
    // storage; the record is then found again by id.
    RoutineRec copy = w.routines.back();
    // The first step runs here, up to the first wait, before the caller has its handle. The record
    // is listed beforehand, so the step can already stop its own routine.
    bool alive = resume(copy);
    if (!alive) {
        size_t at = find_routine(id);
        if (at < w.routines.size()) w.routines[at].stopped = true;
        // Finished at once: free it now unless something is iterating.
        if (w.resuming == 0 && at < w.routines.size()) {
            w.routines[at].h.destroy();
            w.routines.erase(w.routines.begin() + static_cast<long>(at));
        }
    }
    // The handle is returned even if the routine has already finished; running() then gives false.
    return {id};
}

RoutineHandle Behaviour::start_routine(std::string_view registered_name) {
    const MethodInfo* m = type() ? type()->method(registered_name) : nullptr;
    if (!m || !m->routine) {
        log::error("no routine named '" + std::string(registered_name) + "' on " + describe_self());
        return {};
    }
    return start_routine(m->routine(*this), registered_name);
}

// The handle alone decides, so a behaviour can stop a routine that belongs to another one.
void Behaviour::stop_routine(RoutineHandle h) {
    for (auto& r : world().routines)
        if (r.id == h.id) r.stopped = true;
    collect_stopped_routines();
}

void Behaviour::stop_routine(std::string_view name) {
    int id = intern_routine_name(name);
    Ref<Behaviour> me(this);
    for (auto& r : world().routines)
        if (r.name == id && r.owner == me) r.stopped = true;
    collect_stopped_routines();
}

void Behaviour::stop_all_routines() { stop_routines_of(this); }

void stop_routines_of(const Behaviour* b) {
    Ref<Behaviour> me(const_cast<Behaviour*>(b));
    bool any = false;
    for (auto& r : world().routines)
        if (r.owner == me && !r.stopped) { r.stopped = true; any = true; }
    if (any) collect_stopped_routines();
}

// Frees stopped routines that are not running right now; the running one is freed once it suspends.
void collect_stopped_routines() {
    World& w = world();
    if (w.resuming != 0 || w.routine_pass) return;  // a pass is iterating; it frees them at its end
    for (auto& r : w.routines)
        if (r.stopped && r.h) {
            r.h.destroy();
            // The empty handle marks the record for the erase below.
            r.h = {};
        }
    std::erase_if(w.routines, [](const RoutineRec& r) { return !r.h; });
}

// Awaiters ---------------------------------------------------------------------------------------

bool detail::WaitAwaiter::await_ready() const noexcept {
    // Waits that are already over do not suspend at all. Timed and frame waits do, so even
    // seconds(0) gives up control until run_routines next reaches the routine.
    switch (kind) {
        case Routine::Wait::Async: return !op || op->done;
        case Routine::Wait::Routine: return !routine_alive(routine);
        default: return false;
    }
}

void detail::WaitAwaiter::await_suspend(Routine::handle_type h) {
    World& w = world();
    auto& p = h.promise();
    // Stores in the promise what ready() will test. Deadlines are fixed now: seconds(0.5) awaited
    // at time 2.0 goes on in the first pass at or after 2.5, so the wait is rounded up to whole
    // frames.
    p.wait = kind;
    p.frame = w.frame;
    switch (kind) {
        case Routine::Wait::Scaled: p.until = w.time + amount; break;
        case Routine::Wait::Realtime: p.until = w.unscaled_time + amount; break;
        case Routine::Wait::Until: p.pred = std::move(pred); break;
        case Routine::Wait::Async: p.op = std::move(op); break;
        case Routine::Wait::Routine: p.awaited = routine; break;
        default: break;
    }
}

detail::WaitAwaiter seconds(double s) { return {Routine::Wait::Scaled, s, {}, {}, 0}; }
detail::WaitAwaiter realtime_seconds(double s) { return {Routine::Wait::Realtime, s, {}, {}, 0}; }
detail::WaitAwaiter next_frame() { return {Routine::Wait::Frame, 0, {}, {}, 0}; }
detail::WaitAwaiter end_of_frame() { return {Routine::Wait::EndOfFrame, 0, {}, {}, 0}; }
detail::WaitAwaiter until(std::function<bool()> pred) { return {Routine::Wait::Until, 0, std::move(pred), {}, 0}; }
detail::WaitAwaiter wait_for(std::shared_ptr<AsyncOperation> op) {
    return {Routine::Wait::Async, 0, {}, std::move(op), 0};
}
detail::WaitAwaiter wait_for(RoutineHandle r) { return {Routine::Wait::Routine, 0, {}, {}, r.id}; }

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::step(float dt) {
    World& w = world();
    // Negated so that NaN is caught too. A bad dt gives a frame in which no time passes; the frame
    // itself still runs.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    ++w.frame;
    w.unscaled_dt = dt;
    w.dt = dt * w.time_scale;
    w.unscaled_time += dt;
    w.realtime += dt;

    run_hooks(Phase::Input);
    run_pending_starts();

    // Fixed steps from accumulated scaled time; none while the time scale is 0.
    w.fixed_accumulator += w.dt;
    int steps = 0;
    w.in_fixed = true;
    // What is left over carries to the next frame: with a step of 0.02 and 0.05 accumulated, two
    // steps run and 0.01 remains. The 1e-9 slack lets a sum that rounding left a hair short count
    // as a full step.
    while (w.fixed_accumulator >= kFixedStep - 1e-9 && steps < kMaxFixedSteps) {
        w.fixed_accumulator -= kFixedStep;
        w.fixed_time += kFixedStep;
        ++steps;
        each_listed(w.fixed_updates, [](Component& c) { c.fixed_update(); });
        run_hooks(Phase::FixedStep);
    }
    if (steps == kMaxFixedSteps) w.fixed_accumulator = 0;  // a long hitch is not replayed
    w.in_fixed = false;
    // Scaled time moves on only after the fixed steps, so delays set by the input hooks, the first
    // batch of starts or the fixed steps count from the previous frame's time.
    w.time += w.dt;

    // Picks up components that the fixed steps enabled, so they start before the updates below.
    run_pending_starts();
    each_listed(w.updates, [](Component& c) { c.update(); });
    run_hooks(Phase::AfterUpdate);
    run_invokes();
    w.routine_pass = true;
    run_routines(false);
    w.routine_pass = false;
    // run_routines sweeps only when its walk met an ended routine; one stopped after its turn is
    // freed here. The flag must be lowered first, or this call would return at once.
    collect_stopped_routines();
    scenes_frame();
    each_listed(w.late_updates, [](Component& c) { c.late_update(); });
    run_hooks(Phase::AfterLateUpdate);
    // The immediate-mode GUI pass: the UI module opens it in its AfterLateUpdate hook and closes it in Render.
    each_listed(w.guis, [](Component& c) { c.on_gui(); });
    run_hooks(Phase::Render);
    w.routine_pass = true;
    run_routines(true);
    w.routine_pass = false;
    collect_stopped_routines();
    run_hooks(Phase::EndOfFrame);
    // Objects given to destroy() without a delay stay in memory up to here, so the frame's
    // callbacks can still reach them.
    process_destruction();
    scenes_end_of_frame();
    run_hooks(Phase::SceneSwitch);
}

void Engine::step_frames(int n, float dt) {
    for (int i = 0; i < n; ++i) step(dt);
}

void Engine::run_for(double seconds, float dt) {
    if (!(dt > 0)) return;
    // For example, 1 second at 0.01f divides to about 100.000002, which a plain ceil would turn
    // into 101 frames; the deduction makes it 100.
    int n = static_cast<int>(std::ceil(seconds / dt - 1e-3));  // float frame times divide a hair high
    step_frames(n, dt);
}

void Engine::application_pause(bool paused) {
    World& w = world();
    // The count is taken first, so components added by a callback are not told. Disabled
    // components are told if their object is active.
    const size_t n = w.pauses.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = w.pauses[i]; c && !EngineAccess::destroying(*c) && c->game_object().active_in_hierarchy())
            c->on_application_pause(paused);
}

void Engine::quit() {
    World& w = world();
    if (w.quit_requested) return;
    // Set before the callbacks, so a callback that calls quit() again returns at once. Unlike a
    // pause, quitting is also told to components on inactive objects.
    w.quit_requested = true;
    const size_t n = w.quits.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = w.quits[i]; c && !EngineAccess::destroying(*c)) c->on_application_quit();
}
bool Engine::quit_requested() { return world().quit_requested; }
bool Engine::development_build() { return world().development; }
void Engine::set_development_build(bool on) { world().development = on; }

void Engine::reset() {
    World& w = world();
    // Tear down every object with its callbacks, so modules drop what they hold.
    for (int pass = 0; pass < 4; ++pass) {
        // Ids are kept, not pointers, since a callback of one root may destroy another. The passes
        // repeat because on_destroy may create new objects, and their number is bounded so that
        // such callbacks cannot hold the reset up for ever.
        std::vector<ObjectId> roots;
        for (GameObject* g : w.objects)
            if (g && !g->transform().parent()) roots.push_back(g->id());
        if (roots.empty()) break;
        for (ObjectId id : roots)
            if (auto* g = dynamic_cast<GameObject*>(detail::resolve(id))) EngineAccess::destroy_object_now(*g, false);
        EngineAccess::compact();
    }
    // A record does not free its coroutine by itself, so the frames are destroyed before the list
    // is cleared.
    for (auto& r : w.routines)
        if (r.h) r.h.destroy();
    w.routines.clear();
    // routine_seq is not wound back here, so a RoutineHandle from before the reset matches no
    // routine started after it.
    w.invokes.clear();
    w.pending_starts.clear();
    w.pending_destroy.clear();
    w.timed_destroy.clear();
    w.dt = w.unscaled_dt = 0;
    w.time_scale = 1;
    w.time = w.unscaled_time = w.realtime = w.fixed_time = 0;
    w.fixed_accumulator = 0;
    w.frame = 0;
    w.target_fps = -1;
    w.in_fixed = false;
    w.quit_requested = false;
    scenes_reset();
    Random::init_state(0);
    for (auto& fn : hooks().reset) fn();
}

}  // namespace eng
