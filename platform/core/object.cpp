// Objects, components, the lifecycle, lookups, messages and the type registry.
#include <algorithm>
#include <cstdlib>
#include <deque>

#include "platform/core/world.h"
#include "platform/describe.h"

namespace eng {

// Built on first use, so an object constructed during another file's static initialisation finds
// it ready.
World& world() {
    static World w;
    return w;
}

// ---------------------------------------------------------------------------------------------
// Handles

Object::Object() {
    World& w = world();
    uint32_t index;
    // Reuses a freed slot if there is one, so the table grows only to the largest number of
    // objects alive at once.
    if (!w.free_slots.empty()) {
        index = w.free_slots.back();
        w.free_slots.pop_back();
    } else {
        index = static_cast<uint32_t>(w.slots.size());
        w.slots.push_back({});
    }
    w.slots[index].ptr = this;
    id_ = {index, w.slots[index].generation};
}

Object::~Object() {
    World& w = world();
    auto& s = w.slots[id_.index];
    s.ptr = nullptr;
    // Makes old ids of this slot stale: if it was slot 5 at generation 3, the next object there
    // gets {5, 4}, and resolve({5, 3}) gives null although the slot is in use again.
    ++s.generation;
    w.free_slots.push_back(id_.index);
}

Object* detail::resolve(ObjectId id) {
    World& w = world();
    if (id.index >= w.slots.size()) return nullptr;
    const auto& s = w.slots[id.index];
    return s.generation == id.generation ? s.ptr : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Registry

namespace {
// Names are looked up as they come (a string view) without making a string of them.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
// Lookup by string view needs both is_transparent in the hash and the typeless std::equal_to<>;
// with either missing, find() would demand a std::string.
template <class V>
using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

// types owns the entries and the two maps point to them. Each entry sits behind a unique_ptr, so
// growing the vector does not move a TypeInfo that a map or a component refers to.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    ByName<const TypeInfo*> by_name;
    std::unordered_map<std::type_index, const TypeInfo*> by_type;
    ByName<int> method_ids;
};
Registry& reg() {
    static Registry r = [] {
        Registry x;
        // The transform is part of every object; it is registered so handles and lookups can name it.
        auto t = std::make_unique<TypeInfo>();
        t->name = "Transform";
        t->type = std::type_index(typeid(Transform));
        x.by_name[t->name] = t.get();
        x.by_type[t->type] = t.get();
        x.types.push_back(std::move(t));
        return x;
    }();
    return r;
}
// The new id is the number of names so far and names are not removed, so ids run 0, 1, 2 without
// gaps, and one name has the same id in all types.
int intern_method(const std::string& n) {
    auto& ids = reg().method_ids;
    auto it = ids.find(n);
    if (it != ids.end()) return it->second;
    int id = static_cast<int>(ids.size());
    ids.emplace(n, id);
    return id;
}
}  // namespace

int intern_routine_name(std::string_view name) { return intern_method(std::string(name)); }

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

const TypeInfo* registry::find(std::string_view name) {
    auto& m = reg().by_name;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}
const TypeInfo* registry::find(std::type_index t) {
    auto& m = reg().by_type;
    auto it = m.find(t);
    return it == m.end() ? nullptr : it->second;
}
void registry::add(std::unique_ptr<TypeInfo> t) {
    if (t->name.empty()) {
        log::error(std::string("component type registered without a name: ") + t->type.name());
        std::abort();
    }
    // A second type under a taken name would silently replace the first in by_name, so
    // registration ends the program instead.
    if (find(t->name)) {
        log::error("component type name registered twice: " + t->name);
        std::abort();
    }
    // Filled in the order of methods: call_method finds a position in method_ids and uses it as
    // the index into methods, so the two must keep the same length and order.
    t->method_ids.clear();
    for (auto& m : t->methods) t->method_ids.push_back(intern_method(m.name));
    // The maps take the raw pointer while t still holds the entry; the move below empties t.
    reg().by_name[t->name] = t.get();
    reg().by_type[t->type] = t.get();
    reg().types.push_back(std::move(t));
}
const std::vector<std::unique_ptr<TypeInfo>>& registry::all() { return reg().types; }

// Unlike intern_method this does not add the name. -1 says that no method or routine has used it,
// and call_method takes -1 as no such method.
int method_id(std::string_view name) {
    auto& ids = reg().method_ids;
    auto it = ids.find(name);
    return it == ids.end() ? -1 : it->second;
}

// Runs the first method of the component's type that carries this id. False means that the type
// has none, which is how the message functions learn whether there was a receiver. It does not ask
// whether the component is enabled or being destroyed; callers that care test that first.
bool call_method(Component& c, int id, const Value& arg) {
    const TypeInfo* t = c.type();
    if (!t || id < 0) return false;
    const auto& ids = t->method_ids;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) {
            RunningAs running(c);
            t->methods[i].call(c, arg);
            return true;
        }
    return false;
}

bool call_method(Component& c, std::string_view method, const Value& arg) {
    return call_method(c, method_id(method), arg);
}

// ---------------------------------------------------------------------------------------------
// Components

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compare_tag(std::string_view t) const { return owner_->compare_tag(t); }
namespace detail {
// Hands out 0, 1, 2 in turn; type_answer uses the number as a position in a type's is_a table.
int lookup_id() {
    static int next = 0;
    return next++;
}
int8_t& type_answer(const TypeInfo& type, int lookup) {
    // The table grows on demand, and -1 fills the places that hold no answer yet. The returned
    // reference holds only until a higher lookup number makes the same table grow.
    if (static_cast<size_t>(lookup) >= type.is_a.size()) type.is_a.resize(static_cast<size_t>(lookup) + 1, -1);
    return type.is_a[static_cast<size_t>(lookup)];
}
// typeid of the reference gives the component's real class, so a class derived from type.type does
// not match.
bool is_exact_type(const TypeInfo& type, const Component& c) { return type.type == std::type_index(typeid(c)); }
}  // namespace detail

std::string Component::describe_self() const {
    return owner_->name() + " (" + (type_ ? type_->name : std::string("?")) + ")";
}
void Component::send_message(std::string_view m, Value arg, SendOptions o) { owner_->send_message(m, std::move(arg), o); }
void Component::broadcast_message(std::string_view m, Value arg, SendOptions o) {
    owner_->broadcast_message(m, std::move(arg), o);
}

// owner_active_ is a copy of the object's active_hier_, kept up to date by attach and
// set_active_hier, so the test need not read the owner's memory.
bool Component::is_active_and_enabled() const {
    return enabled_ && !destroying_ && owner_ && owner_active_;
}

namespace {
// Calls on_enable and queues the first start, which run_pending_starts makes later. Callers set
// enable_called_ beforehand, so that on_enable and on_disable stay paired.
void deliver_enable(Component& c) {
    World& w = world();
    if (EngineAccess::destroying(c)) return;
    {
        RunningAs running(c);
        c.on_enable();
    }
    if (!EngineAccess::started(c)) w.pending_starts.push_back(Ref<Component>(&c));
}
}  // namespace

void Component::set_enabled(bool on) {
    if (this == &owner_->transform()) return;  // the transform has no switch
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object only the switch is stored; refresh_active or wake delivers the
    // callbacks once the object is active.
    if (!owner_->active_hier_ || destroying_) return;
    if (on) {
        if (!awoken_) {
            // Set before awake(), so an awake() that switches its own component off and on is not
            // entered again.
            awoken_ = true;
            RunningAs running(*this);
            awake();
        }
        // Asked again because awake() may have switched the component off, marked it for
        // destruction, or already caused on_enable through a nested call.
        if (enabled_ && !enable_called_ && !destroying_) {
            enable_called_ = true;
            deliver_enable(*this);
        }
    } else if (enable_called_) {
        enable_called_ = false;
        on_disable();
    }
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    World& w = world();
    order_ = ++w.object_seq;
    transform_.owner_ = this;
    transform_.type_ = registry::find(std::type_index(typeid(Transform)));
    // From here on the engine can find the object. The list is in creation order, which decides
    // which of several matches a lookup returns.
    w.objects.push_back(this);
    scene_ = w.active_scene;
}

GameObject::~GameObject() {
    // Components go before the transform (a member) so their destructors still see the object.
    while (!components_.empty()) components_.pop_back();
}

// Writes the flag to each place that caches it and calls no callbacks; delivering those is left to
// refresh_active and wake.
void GameObject::set_active_hier(bool on) {
    active_hier_ = on;
    transform_.owner_active_ = on;
    for (auto& c : components_) c->owner_active_ = on;
}

void GameObject::set_layer(int l) {
    if (l < 0 || l > 31) {
        log::error("layer out of range on " + name_ + ": " + std::to_string(l));
        return;
    }
    layer_ = l;
}

void GameObject::attach(std::unique_ptr<Component> c, const TypeInfo* type) {
    World& w = world();
    Component* p = c.get();
    // Owner, type and active flag are set before the component is listed or woken, as its
    // callbacks and the frame loop rely on them.
    p->owner_ = this;
    p->type_ = type;
    p->order_ = ++w.component_seq;
    p->owner_active_ = active_hier_;
    // The type's callback bits decide which lists the component joins, so one without an update
    // costs the update loop nothing. Without a type it joins none.
    uint32_t cb = type ? type->callbacks : 0;
    if (cb & kUpdate) w.updates.push_back(p);
    if (cb & kFixedUpdate) w.fixed_updates.push_back(p);
    if (cb & kLateUpdate) w.late_updates.push_back(p);
    if (cb & kOnGui) w.guis.push_back(p);
    if (cb & kAppPause) w.pauses.push_back(p);
    if (cb & kAppQuit) w.quits.push_back(p);
    components_.push_back(std::move(c));
    ++w.components_epoch;
}

Component* GameObject::add_component(const TypeInfo& type) {
    if (!type.create) {
        log::error("cannot add abstract component type " + type.name + " to " + name_);
        return nullptr;
    }
    attach(type.create(), &type);
    // Fetched before awake(), which may add further components and so change what back() gives.
    Component* c = components_.back().get();
    // A component added at run time to a live object wakes at once; objects being built wake later.
    if (active_hier_ && !destroying_ && world().building == 0) {
        c->awoken_ = true;
        {
            RunningAs running(*c);
            c->awake();
        }
        if (c->enabled_ && !c->destroying_ && !c->enable_called_) {
            c->enable_called_ = true;
            deliver_enable(*c);
        }
    }
    return c;
}

Component* GameObject::add_component(std::string_view type_name) {
    const TypeInfo* t = registry::find(type_name);
    if (!t) {
        log::error("unknown component type '" + std::string(type_name) + "' added to " + name_);
        return nullptr;
    }
    return add_component(*t);
}

Component* GameObject::get_component(std::string_view type_name) const {
    // Compares the component's own registered type name, so the name of a base class finds
    // nothing. The transform is a member and not in components_, hence the separate test after the
    // loop.
    for (auto& c : components_)
        if (!c->destroying_ && c->type_ && c->type_->name == type_name) return c.get();
    if (type_name == "Transform") return const_cast<Transform*>(&transform_);
    return nullptr;
}

namespace {
// Sets the cached flags of a subtree first and lists the objects whose flag changed, parents before
// children, so every callback that follows sees the whole hierarchy in its new state.
void collect_changes(GameObject& g, bool parent_active, std::vector<Ref<GameObject>>& changed,
                     void (*set)(GameObject&, bool)) {
    // An object is active when its own switch and those of all its ancestors are on. The walk also
    // goes on below an object whose flag did not change, as a descendant's flag may still be out
    // of date.
    bool now = parent_active && g.active_self();
    if (now != g.active_in_hierarchy()) {
        set(g, now);
        changed.push_back(&g);
    }
    for (Transform* ch : g.transform().children()) collect_changes(ch->game_object(), now, changed, set);
}

// The lists of changed objects, one per nesting depth (an awake, on_enable or on_disable may switch
// other objects while a list is walked), kept with their room so that switching allocates nothing.
// A deque keeps each list where it is while deeper ones are added.
struct ChangeLists {
    std::deque<std::vector<Ref<GameObject>>> lists;
    size_t depth = 0;
};
ChangeLists& change_lists() {
    static ChangeLists c;
    return c;
}
// Takes the list of the next depth for the scope, empty, and leaves it empty with its room.
struct ChangeList {
    // Must be declared before list: members are initialised in the order of declaration, and
    // take(all) needs this one.
    ChangeLists& all = change_lists();
    std::vector<Ref<GameObject>>& list;
    ChangeList() : list(take(all)) {}
    ~ChangeList() {
        list.clear();
        --all.depth;
    }
    ChangeList(const ChangeList&) = delete;
    ChangeList& operator=(const ChangeList&) = delete;
    static std::vector<Ref<GameObject>>& take(ChangeLists& a) {
        // The outermost switch uses lists[0]; an on_enable that switches another object gets
        // lists[1] while the first list is still being walked. A list is added only when a depth
        // is reached for the first time.
        if (a.depth == a.lists.size()) a.lists.emplace_back();
        return a.lists[a.depth++];
    }
};
}  // namespace

void GameObject::refresh_active(bool parent_active) {
    ChangeList scope;
    std::vector<Ref<GameObject>>& changed = scope.list;
    collect_changes(*this, parent_active, changed, [](GameObject& g, bool on) { g.set_active_hier(on); });
    const bool waking = world().building == 0;  // objects being built wake together afterwards
    for (auto& ref : changed) {
        // A callback for one object may destroy another further down the list, which then gives
        // null here.
        GameObject* g = ref.get();
        if (!g) continue;
        // The present flag decides, not the one from when the list was made, since a callback may
        // have switched the object again. awoken_ and enable_called_ keep the callbacks from being
        // repeated in that case.
        if (g->active_hier_) {
            if (!waking) continue;
            // By index, with the size read each time, as awake() may add components.
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->destroying_) continue;
                if (!c->awoken_) {
                    c->awoken_ = true;
                    RunningAs running(*c);
                    c->awake();
                }
                if (g->destroying_ || !g->active_hier_) break;  // destroyed or switched off during its own awake
                if (c->enabled_ && !c->enable_called_ && !c->destroying_) {
                    c->enable_called_ = true;
                    deliver_enable(*c);
                }
            }
        } else {
            for (auto& up : g->components_) {
                Component* c = up.get();
                if (c->enable_called_) {
                    c->enable_called_ = false;
                    c->on_disable();
                }
                // Switching the object off ends the routines of all its behaviours, disabled ones
                // included. Switching off only the component through set_enabled leaves its
                // routines running.
                if (auto* b = dynamic_cast<Behaviour*>(c)) stop_routines_of(b);
            }
        }
    }
}

void GameObject::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    Transform* p = transform_.parent_;
    // Under an inactive parent no cached flag changes, so the call only stores active_self_ and no
    // callback runs.
    refresh_active(p ? p->game_object().active_hier_ : true);
}

std::string GameObject::path() const {
    std::string p;
    path_into(p);
    return p;
}

void GameObject::path_into(std::string& p) const {
    // Sized first, then filled from the end: one allocation at most, none when out is big enough.
    size_t n = name_.size() + 1;
    for (const Transform* t = transform_.parent_; t; t = t->parent_) n += t->game_object().name_.size() + 1;
    p.assign(n, '/');
    // For C under B under A, n is 2 + 2 + 2 = 6 and the text starts as six slashes. C is copied to
    // position 5, B to 3 and A to 1, which gives /A/B/C; the slashes between them are simply left
    // standing.
    size_t at = n - name_.size();
    name_.copy(p.data() + at, name_.size());
    for (const Transform* t = transform_.parent_; t; t = t->parent_) {
        const std::string& part = t->game_object().name_;
        at -= part.size() + 1;
        part.copy(p.data() + at, part.size());
    }
}

// Messages -------------------------------------------------------------------------------------

namespace {
// Offers the message to the components of one object without stopping at the first that takes it.
// Disabled components get it too, while an inactive object gets nothing.
bool deliver(GameObject& g, int id, const Value& arg) {
    if (!g.active_in_hierarchy()) return false;
    bool handled = false;
    const auto& comps = g.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (EngineAccess::destroying(*c)) continue;
        if (call_method(*c, id, arg)) handled = true;
    }
    return handled;
}
// Goes depth first, each object before its children. An inactive object cuts off its whole
// subtree. |= does not short-circuit, so the siblings after a child that handled the message are
// still asked.
bool deliver_down(GameObject& g, int id, const Value& arg) {
    if (!g.active_in_hierarchy()) return false;
    bool handled = deliver(g, id, arg);
    Ref<GameObject> keep(&g);
    auto& kids = g.transform().children();
    for (size_t i = 0; i < kids.size() && keep; ++i) handled |= deliver_down(kids[i]->game_object(), id, arg);
    return handled;
}
void no_receiver(const GameObject& g, std::string_view method, SendOptions o) {
    if (o == SendOptions::RequireReceiver)
        log::error("message '" + std::string(method) + "' has no receiver on " + g.name());
}
}  // namespace

bool GameObject::send_message(std::string_view method, Value arg, SendOptions o) {
    // An unknown name becomes id -1, which no component accepts, so it ends in the same report as
    // a message that nobody handles.
    bool h = deliver(*this, eng::method_id(method), arg);
    if (!h) no_receiver(*this, method, o);
    return h;
}

bool GameObject::send_message_upwards(std::string_view method, Value arg, SendOptions o) {
    int id = eng::method_id(method);
    bool h = false;
    // Climbs to the root whether or not the message has been handled. Inactive objects on the way
    // are passed over, but active ones above them still get it.
    for (Transform* t = &transform_; t; t = t->parent()) h |= deliver(t->game_object(), id, arg);
    if (!h) no_receiver(*this, method, o);
    return h;
}

bool GameObject::broadcast_message(std::string_view method, Value arg, SendOptions o) {
    bool h = deliver_down(*this, eng::method_id(method), arg);
    if (!h) no_receiver(*this, method, o);
    return h;
}

// Events -----------------------------------------------------------------------------------------

void invoke_bound_calls(const std::vector<BoundCall>& calls, const Value& value, GameObject* sender) {
    // Held as a Ref because a handler may destroy the sender before a later call needs it.
    Ref<GameObject> from = sender;
    for (size_t i = 0; i < calls.size(); ++i) {
        BoundCall call = calls[i];  // a handler may edit the list
        GameObject* g = call.target.get();
        // A target that is gone earns a warning and the remaining calls still run; a live target
        // without a fitting method is logged as an error below.
        if (!g) {
            log::warning("bound call '" + call.method + "' has no target object");
            continue;
        }
        if (call.component == "GameObject" && call.method == "SetActive") {
            // The object's own switch: the bound bool (or the event's value) shows or hides it.
            const Value& v = std::holds_alternative<std::monostate>(call.arg) ? value : call.arg;
            if (const bool* b = std::get_if<bool>(&v)) g->set_active(*b);
            else if (const int* n = std::get_if<int>(&v)) g->set_active(*n != 0);
            else log::warning("bound call GameObject.SetActive on " + g->name() + " has no bool");
            continue;
        }
        bool done = false;
        for (size_t k = 0; k < g->components().size(); ++k) {
            Component* c = g->components()[k].get();
            const TypeInfo* type = c->type();
            if (!type || EngineAccess::destroying(*c)) continue;
            // With an empty component name, all components that have the method take the call;
            // with a name, the search ends at the first one that takes it.
            if (!call.component.empty() && type->name != call.component) continue;
            const MethodInfo* m = type->method(call.method);
            if (!m) continue;
            Value arg = call.arg;
            // A bound argument wins. Without one the method gets the event's value, or the sender
            // if its param is 6 and there is a sender.
            if (std::holds_alternative<std::monostate>(arg)) arg = (m->param == 6 && from) ? Value(from) : value;
            {
                RunningAs running(*c);
                m->call(*c, arg);
            }
            done = true;
            if (!call.component.empty()) break;
        }
        if (!done) log::error("bound call " + call.component + "." + call.method + " found no receiver on " + g->name());
    }
}

void Event::invoke() {
    invoke_bound_calls(calls);
    listeners_.invoke();
}

// Creation, destruction ---------------------------------------------------------------------------

GameObject& create_object(std::string name, Transform* parent) {
    // The constructor enters the object in the world's list, so the caller gets a reference and no
    // ownership; the destruction functions delete it.
    auto* g = new GameObject(std::move(name));
    if (parent) g->transform().set_parent(parent, false);
    return *g;
}

void destroy(Object* o, float delay) {
    if (!o) return;
    World& w = world();
    // A delayed object is not marked yet, so it goes on working until process_destruction finds it
    // due. If it is destroyed earlier, the stored id resolves to null and the entry is dropped.
    if (delay > 0) {
        w.timed_destroy.push_back({o->id(), w.time + delay});
        return;
    }
    // The mark hides the object from the lookups at once, but teardown waits for
    // process_destruction. A second destroy() gets false from mark_destroying, so the object is
    // queued once.
    if (EngineAccess::mark_destroying(o)) w.pending_destroy.push_back(o->id());
}

void destroy_immediate(Object* o) {
    if (!o) return;
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        EngineAccess::destroy_object_now(*g, true);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c == &c->game_object().transform()) {
            log::error("the transform cannot be destroyed on its own: " + c->name());
            return;
        }
        EngineAccess::destroy_component_now(*c, true);
    }
}

// Marks just the object it is given. The components and children of a game object get their own
// marks later, in teardown and destroy_object_now.
bool EngineAccess::mark_destroying(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        if (g->destroying_) return false;
        g->destroying_ = true;
        return true;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->destroying_) return false;
        if (c == &c->game_object().transform()) {
            log::error("the transform cannot be destroyed on its own: " + c->name());
            return false;
        }
        c->destroying_ = true;
        return true;
    }
    return false;
}

void EngineAccess::unlist(Component& c, bool immediate) {
    World& w = world();
    uint32_t cb = c.type_ ? c.type_->callbacks : 0;
    // attach put a component without callback bits in no list, so there is nothing to remove.
    if (!cb) return;
    if (!immediate) {
        w.lists_dirty = true;  // compacted at the end of the frame, before memory is freed
        return;
    }
    // A loop may be walking one of these lists by index, so entries are set to null in place;
    // erasing would shift the later ones and make that loop skip a component.
    for (auto* list : {&w.updates, &w.fixed_updates, &w.late_updates, &w.guis, &w.pauses, &w.quits})
        for (auto& p : *list)
            if (p == &c) p = nullptr;
}

// Ends a component's life in order: on_disable if on_enable was delivered, on_destroy if it ever
// woke, then its routines. Each flag is cleared before its callback, so a nested teardown does not
// repeat the callback.
void EngineAccess::teardown(Component& c) {
    c.destroying_ = true;
    if (c.enable_called_) {
        c.enable_called_ = false;
        c.on_disable();
    }
    if (c.awoken_) {
        c.awoken_ = false;
        c.on_destroy();
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) stop_routines_of(b);
}

void EngineAccess::destroy_component_now(Component& c, bool immediate) {
    GameObject& g = *c.owner_;
    if (g.torn_down_) return;  // goes with its object
    teardown(c);
    // Immediate in both cases, because the component is freed just below and compact() must not
    // find its pointer in a list afterwards.
    unlist(c, true);
    (void)immediate;
    auto& v = g.components_;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == &c) {
            // Moved out first, so the component's destructor runs when components_ is in order
            // again and no longer holds it.
            auto keep = std::move(v[i]);
            v.erase(v.begin() + static_cast<long>(i));
            ++world().components_epoch;
            keep.reset();
            break;
        }
}

void EngineAccess::destroy_object_now(GameObject& g, bool immediate) {
    World& w = world();
    if (g.torn_down_) return;
    // Set before any callback, so an on_destroy that destroys this object again is turned back by
    // the test above.
    g.torn_down_ = true;
    g.destroying_ = true;
    ++w.components_epoch;
    // Children first, last to first, so sibling indices stay valid.
    while (!g.transform_.children_.empty())
        destroy_object_now(g.transform_.children_.back()->game_object(), immediate);
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        teardown(*c);
        unlist(*c, immediate);
    }
    // Leaving the parent's children_ is what moves the parent's loop above on to its next child.
    if (Transform* p = g.transform_.parent_) {
        auto& kids = p->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), &g.transform_), kids.end());
        g.transform_.parent_ = nullptr;
        g.transform_.touched();
    }
    w.lists_dirty = true;  // compaction drops torn-down objects from the list before freeing them
    if (immediate) {
        // Leaves a null in w.objects, which is why loops over that list test for it; compact()
        // takes the null out later.
        for (auto& p : w.objects)
            if (p == &g) { p = nullptr; break; }
        delete &g;
    } else {
        // Freed by compact(), once the lists no longer point to the object or its components.
        w.doomed.push_back(&g);
    }
}

void process_destruction() {
    World& w = world();
    // Timed destruction that fell due.
    if (!w.timed_destroy.empty()) {
        for (size_t i = 0; i < w.timed_destroy.size();) {
            // After an erase i stays as it is, because the next entry has moved into its place.
            if (w.timed_destroy[i].due <= w.time) {
                Object* o = detail::resolve(w.timed_destroy[i].id);
                w.timed_destroy.erase(w.timed_destroy.begin() + static_cast<long>(i));
                if (o && EngineAccess::mark_destroying(o)) w.pending_destroy.push_back(o->id());
            } else {
                ++i;
            }
        }
    }
    // Callbacks may destroy more; keep going until nothing is pending.
    while (!w.pending_destroy.empty()) {
        // Two buffers take turns, as with the start batches.
        std::vector<ObjectId> batch = std::move(w.spare_destroy);
        batch.clear();
        batch.swap(w.pending_destroy);
        for (ObjectId id : batch) {
            Object* o = detail::resolve(id);
            // Null if a callback of an earlier entry has already freed it. An object that is torn
            // down but not yet freed still resolves, as when a child is queued together with its
            // parent; the torn_down_ tests then turn it back.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                EngineAccess::destroy_object_now(*g, false);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                EngineAccess::destroy_component_now(*c, false);
            }
        }
        batch.clear();
        w.spare_destroy = std::move(batch);
    }
    EngineAccess::compact();
}

void EngineAccess::compact() {
    World& w = world();
    if (w.lists_dirty) {
        // Reads destroying_ from the components themselves, so the lists must be cleaned before
        // the doomed objects are deleted along with their components.
        auto gone = [](Component* c) { return c == nullptr || c->destroying_; };
        for (auto* list : {&w.updates, &w.fixed_updates, &w.late_updates, &w.guis, &w.pauses, &w.quits})
            std::erase_if(*list, gone);
        std::erase_if(w.objects, [](GameObject* g) { return g == nullptr || g->torn_down_; });
        w.lists_dirty = false;
    }
    for (GameObject* g : w.doomed) delete g;
    w.doomed.clear();
}

void dont_destroy_on_load(GameObject& o) {
    GameObject* root = &o.transform().root()->game_object();
    if (root != &o) log::warning("only root objects survive scene loads; keeping the root of " + o.name());
    EngineAccess::move_to_scene(*root, persistent_scene());
}

void EngineAccess::move_to_scene(GameObject& g, Scene* s) {
    g.scene_ = s;
    g.persistent_ = s == persistent_scene();
    // The scene is stored in each object, so the whole subtree has to be rewritten.
    for (Transform* ch : g.transform_.children_) move_to_scene(ch->game_object(), s);
}

// Lifecycle of freshly built objects ---------------------------------------------------------------

void EngineAccess::recompute_active(GameObject& g) {
    // Works from parent to child, since each child reads its parent's active_hier_. No callbacks
    // run here.
    Transform* p = g.transform_.parent_;
    g.set_active_hier(g.active_self_ && (!p || p->game_object().active_hier_));
    for (Transform* ch : g.transform_.children_) recompute_active(ch->game_object());
}

void EngineAccess::wake(GameObject& g) {
    if (g.destroying_ || !g.active_hier_) return;
    // A callback below may free g, so keep has to be tested before g is read again.
    Ref<GameObject> keep(&g);
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        if (c->destroying_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            RunningAs running(*c);
            c->awake();
        }
        if (!keep || g.destroying_) return;  // destroyed during its own awake
        // If awake() switched off the component or its object, on_enable is left out here; a later
        // set_enabled or refresh_active delivers it.
        if (c->enabled_ && !c->enable_called_ && !c->destroying_ && g.active_hier_) {
            c->enable_called_ = true;
            deliver_enable(*c);
        }
        if (!keep) return;
    }
    // By index, as waking one child may add or remove others.
    for (size_t i = 0; i < g.transform_.children_.size(); ++i) {
        Ref<GameObject> ch(&g.transform_.children_[i]->game_object());
        if (ch) wake(*ch);
        if (!keep) return;
    }
}

void activate_hierarchy(GameObject& root) {
    // All flags are settled before the first callback, so an awake() that asks about another
    // object of the tree gets its final state.
    EngineAccess::recompute_active(root);
    EngineAccess::wake(root);
}

// Lookups ----------------------------------------------------------------------------------------

std::vector<GameObject*> all_objects(bool include_inactive) {
    std::vector<GameObject*> out;
    // The result holds plain pointers, which are good only until the objects are freed, so it
    // should not be kept from one frame to the next.
    for (GameObject* g : world().objects)
        if (g && !EngineAccess::destroying(*g) && (include_inactive || g->active_in_hierarchy())) out.push_back(g);
    return out;
}

GameObject* find_with_tag(std::string_view tag) {
    for (GameObject* g : world().objects)
        if (g && !EngineAccess::destroying(*g) && g->active_in_hierarchy() && g->tag() == tag) return g;
    return nullptr;
}

void find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) {
    // Clearing keeps the vector's room, so a caller that passes the same one again needs new
    // memory only for a larger result.
    out.clear();
    for (GameObject* g : world().objects)
        if (g && !EngineAccess::destroying(*g) && g->active_in_hierarchy() && g->tag() == tag) out.push_back(g);
}

std::vector<GameObject*> find_all_with_tag(std::string_view tag) {
    std::vector<GameObject*> out;
    find_all_with_tag(tag, out);
    return out;
}

GameObject* find_object(std::string_view name_or_path) {
    if (name_or_path.empty()) return nullptr;
    // A slash selects the path search, which starts at root objects and does not ask whether the
    // root is active. A plain name matches active objects only, at any depth.
    if (name_or_path.find('/') != std::string_view::npos) {
        std::string_view p = name_or_path;
        if (p.front() == '/') p.remove_prefix(1);
        // For /A/B/C the leading slash is gone, root becomes A and rest B/C. For /A there is no
        // further slash, so rest is empty and the root itself is returned.
        size_t slash = p.find('/');
        std::string_view root = p.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
        for (GameObject* g : world().objects) {
            if (!g || EngineAccess::destroying(*g) || g->transform().parent() || g->name() != root) continue;
            if (rest.empty()) return g;
            // If this root has no such descendant the search goes on, since several roots may
            // share a name.
            if (Transform* t = g->transform().find(rest)) return &t->game_object();
        }
        return nullptr;
    }
    for (GameObject* g : world().objects)
        if (g && !EngineAccess::destroying(*g) && g->active_in_hierarchy() && g->name() == name_or_path) return g;
    return nullptr;
}

}  // namespace eng
