// The engine core: objects, transforms, components, handles, the type registry, messages by name,
// delayed calls, routines, time, random numbers and the log.
//
// Frame order (Engine::step): input -> fixed steps (fixed_update, physics, contacts) -> update ->
// due delayed calls and routines -> late_update -> GUI and rendering -> end-of-frame routines ->
// deferred destruction -> a requested scene switch. Components run in creation order.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace eng {

class Object;
class GameObject;
class Component;
class Behaviour;
class Transform;
class Collider;
struct Collision;
struct Scene;
struct TypeInfo;

// ---------------------------------------------------------------------------------------------
// Log

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);
// Every line is kept (the last 20,000) so tests and the runner can read what was said.
const std::vector<LogLine>& lines();
bool contains(std::string_view sub);
void clear();
void set_echo(bool to_stderr);  // false: keep lines without printing them
}  // namespace log

// C#-style composite formatting: "{0}", "{1:00}", "{0:N0}", "{0:0.0}". A stray brace prints as written.
using FormatArg = std::variant<int, long long, float, double, std::string_view>;
std::string format_text(std::string_view pattern, std::span<const FormatArg> args);
template <class... A>
std::string format(std::string_view pattern, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return format_text(pattern, std::span<const FormatArg>(list, sizeof...(A)));
}
// Upper case that ignores the locale (ASCII and the common Latin/Greek/Cyrillic letters).
std::string to_upper_invariant(std::string_view utf8);

// ---------------------------------------------------------------------------------------------
// Handles

struct ObjectId {
    uint32_t index = 0;  // 0 is never used
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

namespace detail {
Object* resolve(ObjectId id);
}

// A handle that reads as empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p);
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        if (!id_.index) return nullptr;
        Object* o = detail::resolve(id_);
        return o ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    ObjectId id_{};
};

// ---------------------------------------------------------------------------------------------
// Values passed by name (messages, delayed calls, UI bindings, animation events, remote calls)

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, Ref<GameObject>>;

enum class SendOptions { DontRequireReceiver, RequireReceiver };

// ---------------------------------------------------------------------------------------------
// Multicast callbacks raised by game code

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    int add(Fn fn) {
        slots_.push_back({++next_, std::move(fn)});
        return next_;
    }
    void remove(int id) {
        for (auto& s : slots_)
            if (s.id == id) s.fn = nullptr;
        dirty_ = true;
    }
    void remove_all() {
        for (auto& s : slots_) s.fn = nullptr;
        dirty_ = true;
    }
    // Handlers added while invoking are not called this time; removed ones are skipped.
    void invoke(Args... args) {
        ++depth_;
        size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i)
            if (slots_[i].fn) slots_[i].fn(args...);
        if (--depth_ == 0 && dirty_) {
            std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
            dirty_ = false;
        }
    }
    void operator()(Args... args) { invoke(args...); }
    size_t count() const {
        size_t n = 0;
        for (auto& s : slots_) n += s.fn != nullptr;
        return n;
    }
    bool empty() const { return count() == 0; }

private:
    struct Slot {
        int id;
        Fn fn;
    };
    std::vector<Slot> slots_;
    int next_ = 0, depth_ = 0;
    bool dirty_ = false;
};

// ---------------------------------------------------------------------------------------------
// Persistent call lists: a button's or an event's scene-bound targets plus listeners added in code.

struct BoundCall {
    Ref<GameObject> target;
    std::string component;  // registered type name; empty: every component with the method
    std::string method;
    Value arg;
};

// Calls each bound method. A call without an argument of its own gets `value`, or `sender` when the
// method takes an object (a control passes itself).
void invoke_bound_calls(const std::vector<BoundCall>& calls, const Value& value = {}, GameObject* sender = nullptr);

class Event {
public:
    std::vector<BoundCall> calls;  // set from asset files
    int add_listener(std::function<void()> fn) { return listeners_.add(std::move(fn)); }
    void remove_listener(int id) { listeners_.remove(id); }
    void remove_all_listeners() { listeners_.remove_all(); }
    void invoke();
    size_t listener_count() const { return listeners_.count(); }

private:
    Signal<> listeners_;
};

// ---------------------------------------------------------------------------------------------
// Routines (C++20 coroutines owned by a behaviour)

class AsyncOperation;

class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    enum class Wait : uint8_t { None, Frame, EndOfFrame, Scaled, Realtime, Until, Async, Routine };
    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;      // Scaled/Realtime: resume time
        uint64_t frame = 0;    // Frame: frame in which it suspended
        std::function<bool()> pred;
        std::shared_ptr<AsyncOperation> op;
        uint64_t awaited = 0;  // Routine: id of the routine awaited
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    handle_type release() { return std::exchange(h_, {}); }

private:
    handle_type h_;
};

// What start_routine gives back: stop it, ask whether it runs, or co_await it from another routine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool running() const;
};

namespace detail {
struct WaitAwaiter {
    Routine::Wait kind;
    double amount = 0;
    std::function<bool()> pred;
    std::shared_ptr<AsyncOperation> op;
    uint64_t routine = 0;
    bool await_ready() const noexcept;
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter seconds(double s);           // scaled game time
detail::WaitAwaiter realtime_seconds(double s);  // unscaled
detail::WaitAwaiter next_frame();
detail::WaitAwaiter end_of_frame();
detail::WaitAwaiter until(std::function<bool()> pred);
detail::WaitAwaiter wait_for(std::shared_ptr<AsyncOperation> op);
detail::WaitAwaiter wait_for(RoutineHandle r);
inline detail::WaitAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) { return wait_for(std::move(op)); }
inline detail::WaitAwaiter operator co_await(RoutineHandle r) { return wait_for(r); }

// Something that finishes later: a scene load, a download.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    float progress = 0;  // 0..1
    bool done = false;
    bool allow_scene_activation = true;
    Signal<AsyncOperation&> completed;
};

// ---------------------------------------------------------------------------------------------
// Objects

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

class Component : public Object {
public:
    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compare_tag(std::string_view t) const;
    const TypeInfo* type() const { return type_; }
    std::string describe_self() const;  // "object name (TypeName)" for log lines

    template <class T> T* get_component() const;
    template <class T> std::vector<T*> get_components() const;
    template <class T> T* get_component_in_children(bool include_inactive = false) const;
    template <class T> T* get_component_in_parent(bool include_inactive = false) const;

    void send_message(std::string_view method, Value arg = {}, SendOptions o = SendOptions::RequireReceiver);
    void broadcast_message(std::string_view method, Value arg = {}, SendOptions o = SendOptions::RequireReceiver);

    // Lifecycle; the engine calls only what a type overrides (see TypeBuilder).
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void late_update() {}
    virtual void on_gui() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_application_quit() {}
    // Contacts reach a component even while it is disabled.
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_collision_stay(const Collision&) {}
    virtual void on_collision_exit(const Collision&) {}

    // Enabled switch; Transform is the one component that has none.
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool is_active_and_enabled() const;
    // Destroyed at the end of this frame (or now): reachable still, but no longer part of the game.
    bool is_destroying() const { return destroying_; }
    uint64_t creation_order() const { return order_; }  // components run in this order

private:
    friend class GameObject;
    friend struct EngineAccess;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t order_ = 0;  // creation sequence
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_called_ = false;  // on_enable delivered, on_disable owed
    bool destroying_ = false;
};

// A scripted component: delayed calls and routines on top of the enabled switch.
class Behaviour : public Component {
public:
    // Delayed calls run on scaled time, keep running while disabled or inactive, end with the object.
    void invoke(std::string_view method, float delay);
    void invoke_repeating(std::string_view method, float first, float period);
    void cancel_invoke(std::string_view method);
    void cancel_invoke();
    bool is_invoking(std::string_view method) const;
    bool is_invoking() const;

    // Routines stop when the object is deactivated or destroyed.
    RoutineHandle start_routine(Routine r, std::string_view name = {});
    RoutineHandle start_routine(std::string_view registered_name);  // a method registered with .routine()
    void stop_routine(RoutineHandle h);
    void stop_routine(std::string_view name);
    void stop_all_routines();
};

class Transform final : public Component {
public:
    Vec3 position() const;
    void set_position(Vec3 p);
    Quat rotation() const;
    void set_rotation(Quat q);
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p);
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat q);
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s);
    Vec3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vec3 e) { set_rotation(Quat::euler(e)); }
    Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_local_euler_angles(Vec3 e) { set_local_rotation(Quat::euler(e)); }
    Vec3 lossy_scale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void set_forward(Vec3 f) { set_rotation(Quat::look_rotation(f)); }

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }
    Vec3 transform_vector(Vec3 local) const;

    enum class Space { Self, World };
    void translate(Vec3 d, Space s = Space::Self);
    void rotate(Vec3 euler_deg, Space s = Space::Self);
    void rotate(Vec3 axis, float degrees, Space s = Space::Self);
    void rotate_around(Vec3 point, Vec3 axis, float degrees);
    void look_at(Vec3 world_point, Vec3 up = Vec3::up());
    void look_at(const Transform& t, Vec3 up = Vec3::up()) { look_at(t.position(), up); }

    Transform* parent() const { return parent_; }
    Transform* root();
    void set_parent(Transform* p, bool keep_world_pose = true);
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int sibling_index() const;
    void set_sibling_index(int i);
    void set_as_last_sibling();
    void set_as_first_sibling() { set_sibling_index(0); }
    Transform* find(std::string_view name_or_path) const;  // direct child, or "a/b/c"
    Transform* find_descendant(std::string_view name) const;  // depth first
    bool is_child_of(const Transform& t) const;
    void detach_children();

private:
    friend class GameObject;
    friend struct EngineAccess;
    Vec3 local_position_;
    Quat local_rotation_;
    Vec3 local_scale_ = Vec3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l);
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool is_destroying() const { return destroying_; }
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_hier_; }
    void set_active(bool on);

    // Components in the order they were added (the transform first).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* add_component();
    Component* add_component(const TypeInfo& type);
    Component* add_component(std::string_view type_name);

    template <class T> T* get_component() const;
    template <class T> std::vector<T*> get_components() const;
    template <class T> T* get_component_in_children(bool include_inactive = false) const;
    template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    template <class T> T* get_component_in_parent(bool include_inactive = false) const;
    Component* get_component(std::string_view type_name) const;

    // Messages by method name; the receiver-required form logs when nobody had the method.
    bool send_message(std::string_view method, Value arg = {}, SendOptions o = SendOptions::RequireReceiver);
    bool send_message_upwards(std::string_view method, Value arg = {},
                              SendOptions o = SendOptions::RequireReceiver);
    bool broadcast_message(std::string_view method, Value arg = {},
                           SendOptions o = SendOptions::RequireReceiver);

    // "Scene root/child/grandchild" style path, for logs and the runner.
    std::string path() const;

private:
    friend class Component;
    friend class Transform;
    friend struct EngineAccess;
    void attach(std::unique_ptr<Component> c, const TypeInfo* type);
    void refresh_active(bool parent_active);  // recomputes the cache below; runs enable/disable
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_hier_ = true;  // cached: this and every parent active
    bool destroying_ = false;
    bool torn_down_ = false;
    bool persistent_ = false;
    Scene* scene_ = nullptr;
    uint64_t order_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Creation and destruction.
GameObject& create_object(std::string name = "GameObject", Transform* parent = nullptr);
void destroy(Object* o, float delay = 0);  // deferred to the end of the frame; twice is harmless
inline void destroy(Object& o, float delay = 0) { destroy(&o, delay); }
void destroy_immediate(Object* o);
void dont_destroy_on_load(GameObject& o);  // moves a root object to the persistent scene

// Copies a live object (its components' current fields; references inside the copy point into the copy).
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, Vec3 pos, Quat rot, Transform* parent = nullptr);

// Lookups. Active objects only unless said otherwise; the persistent scene is searched as well.
GameObject* find_with_tag(std::string_view tag);
std::vector<GameObject*> find_all_with_tag(std::string_view tag);
GameObject* find_object(std::string_view name_or_path);
std::vector<GameObject*> all_objects(bool include_inactive);  // creation order
template <class T> T* find_object_of_type(bool include_inactive = false);
template <class T> std::vector<T*> find_objects_of_type(bool include_inactive = false);

// Layers 0..31 with names (assets/layers.json fills the free ones).
namespace layers {
int from_name(std::string_view name);  // -1 when unknown
const std::string& to_name(int layer);
void set_name(int layer, std::string name);
uint32_t mask(std::initializer_list<std::string_view> names);
}  // namespace layers

// ---------------------------------------------------------------------------------------------
// Type registry

struct LoadContext;  // asset loading state (platform/describe.h)
struct CopyContext;  // cloning state (platform/describe.h)
struct Json;         // opaque here

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const void* json, LoadContext&)> load;  // false: bad value (logged)
    std::function<void(Component& dst, const Component& src, CopyContext&)> copy;
    std::function<std::string(const Component&)> show;  // for "dump scene"
};

struct MethodInfo {
    std::string name;
    int param = 0;  // index of the Value alternative it takes; 0 = none
    std::function<void(Component&, const Value&)> call;
    std::function<Routine(Component&)> routine;  // set for routine methods
};

enum CallbackBits : uint32_t {
    kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kOnGui = 8, kAppPause = 16, kAppQuit = 32,
};

struct TypeInfo {
    std::string name;  // as asset files spell it, e.g. "Skripty.Player.PlayerMovement"
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    uint32_t callbacks = 0;
    std::vector<int> method_ids;  // interned method names, parallel to methods (filled on registration)
    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

template <class T> class TypeBuilder;  // platform/describe.h

namespace registry {
const TypeInfo* find(std::string_view name);
const TypeInfo* find(std::type_index t);
template <class T> const TypeInfo& of();
void add(std::unique_ptr<TypeInfo> t);
const std::vector<std::unique_ptr<TypeInfo>>& all();
}  // namespace registry

// Calls a registered method by name on one component. False when the type has no such method.
bool call_method(Component& c, std::string_view method, const Value& arg = {});
// Method names are interned once; -1 when no registered type has the name.
int method_id(std::string_view name);
bool call_method(Component& c, int method_id, const Value& arg = {});

// ---------------------------------------------------------------------------------------------
// Time

struct Time {
    static float delta_time();           // scaled frame time (fixed step inside fixed_update)
    static float unscaled_delta_time();
    static double time();                // scaled game time since start
    static double unscaled_time();
    static double realtime_since_startup();
    static float time_scale();
    static void set_time_scale(float s);  // 0 freezes scaled waits and fixed steps
    static uint64_t frame_count();
    static float fixed_delta_time();      // 0.02 s
    static int target_frame_rate();
    static void set_target_frame_rate(int fps);
    static bool in_fixed_step();
};

// ---------------------------------------------------------------------------------------------
// Shared random generator: the results depend only on the seed and the sequence of calls.

struct Random {
    static void init_state(uint32_t seed);
    static int range(int min, int max_exclusive);  // min when max <= min
    static float range(float min, float max_inclusive);
    static float value();  // [0, 1]
    static Vec3 inside_unit_sphere();
    static Vec3 on_unit_sphere();
    static Vec2 inside_unit_circle();
    static Quat rotation();
};

// ---------------------------------------------------------------------------------------------
// The engine: owns the objects, runs frames, and lets engine modules hook into the frame.

enum class Phase { Input, FixedStep, AfterUpdate, AfterLateUpdate, Render, EndOfFrame, SceneSwitch };

struct Engine {
    // A fresh world: every object destroyed, time at zero, the persistent scene empty, hooks kept.
    static void reset();
    // Runs one frame of the given unscaled length.
    static void step(float dt);
    static void step_frames(int n, float dt = 1.0f / 60.0f);
    static void run_for(double seconds, float dt = 1.0f / 60.0f);
    // Engine modules hook into the frame in a phase; hooks run in registration order.
    static void add_hook(Phase p, std::function<void()> fn);
    // Reset hooks: modules drop their state when the world is reset.
    static void add_reset_hook(std::function<void()> fn);
    static void application_pause(bool paused);
    static void quit();
    static bool quit_requested();
    static bool development_build();
    static void set_development_build(bool on);
};

// ---------------------------------------------------------------------------------------------
// Templates and inline definitions

template <class T>
Ref<T>::Ref(T* p) {
    if (p) {
        ptr_ = p;
        id_ = static_cast<const Object*>(p)->id();
    }
}

template <class T>
T* GameObject::add_component() {
    return static_cast<T*>(add_component(registry::of<T>()));
}

template <class T>
T* GameObject::get_component() const {
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy()) return nullptr;
    if (auto* t = get_component<T>()) return t;
    for (Transform* ch : transform_.children())
        if (auto* t = ch->game_object().get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    auto walk = [&](auto&& self, const GameObject& g) -> void {
        if (!include_inactive && !g.active_in_hierarchy()) return;
        for (T* t : g.get_components<T>()) out.push_back(t);
        for (Transform* ch : g.transform().children()) self(self, ch->game_object());
    };
    walk(walk, *this);
    return out;
}

template <class T>
T* GameObject::get_component_in_parent(bool include_inactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& g = t->game_object();
        if (!include_inactive && !g.active_in_hierarchy()) continue;
        if (auto* c = g.get_component<T>()) return c;
    }
    return nullptr;
}

template <class T> T* Component::get_component() const { return owner_->get_component<T>(); }
template <class T> std::vector<T*> Component::get_components() const { return owner_->get_components<T>(); }
template <class T> T* Component::get_component_in_children(bool inc) const {
    return owner_->get_component_in_children<T>(inc);
}
template <class T> T* Component::get_component_in_parent(bool inc) const {
    return owner_->get_component_in_parent<T>(inc);
}

template <class T>
T* find_object_of_type(bool include_inactive) {
    for (GameObject* g : all_objects(include_inactive))
        if (auto* t = g->get_component<T>()) {
            if constexpr (std::is_base_of_v<Component, T>)
                if (!include_inactive && !static_cast<Component*>(t)->enabled()) continue;
            return t;
        }
    return nullptr;
}

template <class T>
std::vector<T*> find_objects_of_type(bool include_inactive) {
    std::vector<T*> out;
    for (GameObject* g : all_objects(include_inactive))
        for (T* t : g->get_components<T>()) out.push_back(t);
    return out;
}

template <class T>
const TypeInfo& registry::of() {
    const TypeInfo* t = find(std::type_index(typeid(T)));
    if (!t) {
        log::error(std::string("type not registered: ") + typeid(T).name());
        std::abort();  // a programming error: every component type is registered at start-up
    }
    return *t;
}

}  // namespace eng
