// Handles, values passed by name, objects, components, transforms, lookups, layers and the type
// registry's lookups (the registered types themselves: platform/describe/type_info.h).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/log.h"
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
struct TypeInfo;     // platform/describe/type_info.h
class Routine;       // platform/core/events.h
struct RoutineHandle;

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
    bool owner_active_ = true;  // the owner's active_in_hierarchy, kept here where the frame loops read it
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

    // Grows whenever this transform's world pose or scale may have changed (its own or a parent's
    // pose, or its parent): equal stamps mean an unchanged world pose.
    uint64_t pose_stamp() const {
        uint64_t s = stamp_;
        for (const Transform* p = parent_; p; p = p->parent_) s = p->stamp_ > s ? p->stamp_ : s;
        return s;
    }
    // The world pose worked out from the local poses up the parents every time, as position(),
    // rotation() and lossy_scale() give it from their cache (which holds it while the pose stamp
    // stays the same): for checking the cache.
    Vec3 computed_position() const;
    Quat computed_rotation() const;
    Vec3 computed_lossy_scale() const;

private:
    friend class GameObject;
    friend struct EngineAccess;
    void touched();
    void refresh_world() const;
    uint64_t stamp_ = 0;
    // The world pose as of pose stamp world_stamp_ (none yet: ~0), for a transform with a parent.
    mutable uint64_t world_stamp_ = ~0ull;
    mutable Vec3 world_position_;
    mutable Quat world_rotation_;
    mutable Vec3 world_scale_;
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
    void path_into(std::string& out) const;  // the same path, written over out (its capacity reused)

private:
    friend class Component;
    friend class Transform;
    friend struct EngineAccess;
    void attach(std::unique_ptr<Component> c, const TypeInfo* type);
    void refresh_active(bool parent_active);  // recomputes the cache below; runs enable/disable
    void set_active_hier(bool on);  // the cache below, and its copy in every component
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
void find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out);  // into a kept buffer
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
// Type registry (what a registered type holds: platform/describe/type_info.h)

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

namespace detail {
// Whether a registered type's components are Ts, by the registry's type: asked of the C++ type system
// once per type and T, then read from a table, so the frame's many lookups compare no type names.
int lookup_id();  // a number of its own for each T asked about
// The answer kept for `type` and a T: -1 not yet known, 0 no, 1 yes.
int8_t& type_answer(const TypeInfo& type, int lookup);
bool is_exact_type(const TypeInfo& type, const Component& c);  // the component is of the type's own class

template <class T>
T* component_as(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);  // an interface beside Component: the cast finds its offset
    } else {
        static const int id = lookup_id();
        const TypeInfo* type = c->type();
        if (!type) return dynamic_cast<T*>(c);
        int8_t& answer = type_answer(*type, id);
        if (answer < 0) {
            T* t = dynamic_cast<T*>(c);
            if (!is_exact_type(*type, *c)) return t;  // not what the type makes: never kept
            answer = t ? 1 : 0;
            return t;
        }
        return answer ? static_cast<T*>(c) : nullptr;
    }
}
}  // namespace detail

template <class T>
T* GameObject::get_component() const {
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = detail::component_as<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = detail::component_as<T>(c.get())) out.push_back(t);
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
