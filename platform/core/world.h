// Engine-internal state shared by the core's source files. Not for game code.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/scenes.h"

namespace eng {

struct Invocation {
    double due;
    uint64_t seq;
    Ref<Behaviour> target;
    int method;     // interned name
    float period;   // > 0 for repeating calls
    bool cancelled;
};

struct RoutineRec {
    uint64_t id;
    Ref<Behaviour> owner;
    Routine::handle_type h;
    int name;  // interned, -1 for unnamed
    bool stopped;
};

inline constexpr float kFixedStep = 0.02f;
inline constexpr int kMaxFixedSteps = 17;  // about a third of a second of catching up per frame

struct World {
    // Slot table behind handles.
    struct Slot {
        Object* ptr = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots{Slot{}};  // slot 0 unused
    std::vector<uint32_t> free_slots;

    std::vector<GameObject*> objects;  // creation order; null after destruction until compaction
    std::vector<Component*> updates, fixed_updates, late_updates, guis, pauses, quits;
    std::vector<Ref<Component>> pending_starts;
    std::vector<ObjectId> pending_destroy;
    // Emptied buffers of the last start and destruction batches, kept to take the next batch.
    std::vector<Ref<Component>> spare_starts;
    std::vector<ObjectId> spare_destroy;
    std::vector<GameObject*> doomed;  // torn down this frame, freed after the lists are compacted
    int building = 0;  // > 0 while a loader builds objects: components wake afterwards, all at once
    struct TimedDestroy {
        ObjectId id;
        double due;
    };
    std::vector<TimedDestroy> timed_destroy;
    bool lists_dirty = false;
    uint64_t object_seq = 0, component_seq = 0;
    // Grows whenever a component joins or leaves an object: what is cached from objects' component
    // lists (physics' contact listeners) is good while it stays the same.
    uint64_t components_epoch = 0;

    // Delayed calls: a binary heap ordered by (due, seq).
    std::vector<Invocation> invokes;
    uint64_t invoke_seq = 0;

    std::vector<RoutineRec> routines;
    uint64_t routine_seq = 0;
    uint64_t resuming = 0;  // id of the routine running now, 0 when none
    ObjectId running{};     // the component whose callback runs now (none: zero), see RunningAs
    bool routine_pass = false;

    // Time.
    float dt = 0, unscaled_dt = 0, time_scale = 1;
    double time = 0, unscaled_time = 0, realtime = 0;
    double fixed_accumulator = 0, fixed_time = 0;
    uint64_t frame = 0;
    int target_fps = -1;
    bool in_fixed = false;

    std::vector<std::unique_ptr<Scene>> scenes;  // [0] is the persistent scene
    Scene* active_scene = nullptr;

    bool quit_requested = false;
    bool development = false;
};

World& world();

// Marks the component whose callback (awake, start, update, a message, a delayed call, a routine)
// runs in this scope, so the engine knows who asks when a callback copies objects.
struct RunningAs {
    World& w;
    ObjectId prev;
    explicit RunningAs(const Object& c) : RunningAs(world(), c) {}
    RunningAs(World& in, const Object& c) : w(in), prev(in.running) { in.running = c.id(); }
    ~RunningAs() { w.running = prev; }
    RunningAs(const RunningAs&) = delete;
    RunningAs& operator=(const RunningAs&) = delete;
};

// Hooks.
void run_hooks(Phase p);
void run_parent_hooks(Transform& t);  // after t moved under another parent

// Lifecycle helpers shared between files.
void activate_hierarchy(GameObject& root);  // awake + on_enable for a freshly built hierarchy
void run_pending_starts();
void process_destruction();
void stop_routines_of(const Behaviour* b);
void collect_stopped_routines();
int intern_routine_name(std::string_view name);
void run_invokes();
void run_routines(bool end_of_frame);
Scene* persistent_scene();
void scenes_end_of_frame();  // performs a requested scene switch
void scenes_reset();
void scenes_frame();         // advances asynchronous loads

struct EngineAccess {
    static bool mark_destroying(Object* o);
    static void teardown(Component& c);
    static void unlist(Component& c, bool immediate);
    static void destroy_component_now(Component& c, bool immediate);
    static void destroy_object_now(GameObject& g, bool immediate);
    static void compact();
    static void move_to_scene(GameObject& g, Scene* s);
    static void recompute_active(GameObject& g);
    static void wake(GameObject& g);
    static bool& enabled_flag(Component& c) { return c.enabled_; }
    static Scene*& scene_of(GameObject& g) { return g.scene_; }
    static bool& persistent(GameObject& g) { return g.persistent_; }
    static bool destroying(const Component& c) { return c.destroying_; }
    static bool destroying(const GameObject& g) { return g.destroying_; }
    static bool started(const Component& c) { return c.started_; }
    // Started, enabled, not being destroyed, its object active: what the update loops run.
    static bool runnable(const Component& c) {
        return c.started_ && c.enabled_ && !c.destroying_ && c.owner_ && c.owner_active_;
    }
    static void mark_started(Component& c) { c.started_ = true; }
    // Brings in the memory the frame loops read of a component: its type's table and its switches.
    static void prefetch(const Component& c) {
        __builtin_prefetch(&c);
        __builtin_prefetch(&c.owner_active_);
    }
    static bool awoken(const Component& c) { return c.awoken_; }
    static uint64_t order(const Component& c) { return c.order_; }
};

}  // namespace eng
