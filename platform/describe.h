// Registering component types: one `describe` function per type names it for asset files and lists
// its fields and its methods callable by name. Include this in the .cpp that defines `describe`.
//
//   void PlayerMovement::describe(eng::TypeBuilder<PlayerMovement>& t) {
//       t.name("Skripty.Player.PlayerMovement")
//        .field("speed", &PlayerMovement::speed)
//        .method("OnHit", &PlayerMovement::OnHit);
//   }
//   ...at start-up: eng::register_type<PlayerMovement>();
#pragma once
#include <nlohmann/json.hpp>
#include <map>
#include <type_traits>
#include <utility>

#include "platform/describe/type_info.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace eng {

using json = nlohmann::json;

// Asset loading state: which file, the file's object ids, and reference fix-ups that run once every
// object of the file exists.
struct LoadContext {
    std::string file;
    std::string object;  // name of the object being loaded, for messages
    std::map<long long, GameObject*> objects;
    // They may hold addresses of fields being loaded, so those fields must stay where they are
    // until the fix-ups have run.
    std::vector<std::function<void()>> fixups;
    bool ok = true;
    void fail(std::string_view what);  // logs "file: object: what" and marks the load bad
    GameObject* object_by_id(long long id);
};

// Cloning state: originals mapped to their copies, so references inside a copied hierarchy follow it.
struct CopyContext {
    // Each copy must have the same type as its original, since remap casts it back without a
    // check.
    std::map<const Object*, Object*> map;
    template <class T>
    T* remap(T* p) const {
        if (!p) return nullptr;
        auto it = map.find(static_cast<const Object*>(p));
        // A pointer to something outside the copied hierarchy is kept, so the copy shares that
        // target with the original.
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

// Enum names: specialise EnumNames<E>::names to let asset files spell enum values as strings.
template <class E>
struct EnumNames {
    // While this list is empty, the enum codec takes any number that fits the underlying type and
    // no string.
    static inline const std::vector<std::pair<std::string, E>> names{};
};

// Declared early because the Record concept below names it before its definition.
template <class R> class RecordBuilder;

// Each codec has load, copy and save. load returns false for a value of the wrong form and leaves
// the message to its caller; a codec that has already reported through ctx.fail returns true, so
// that one mistake is not logged twice. The second parameter lets specialisations select whole
// families of types with enable_if.
template <class T, class = void>
struct Codec;

namespace detail {
template <class T> struct is_vector : std::false_type {};
template <class T, class A> struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T> struct is_ref : std::false_type {};
template <class T> struct is_ref<Ref<T>> : std::true_type {};
template <class T> struct is_shared : std::false_type {};
template <class T> struct is_shared<std::shared_ptr<T>> : std::true_type {};
// Holds for a type whose static describe accepts a RecordBuilder of that type; this is what
// selects the record codec further down.
template <class T>
concept Record = requires(RecordBuilder<T>& b) { T::describe(b); };
bool read_float(const json& j, float& out);
}  // namespace detail

// Plain values: bool, numbers, strings.
template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static bool load(T& v, const json& j, LoadContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) { v = j.get<bool>(); return true; }
            // Integers also serve as flags: 0 is false, any other integer is true. A fraction such
            // as 1.0 is refused.
            if (j.is_number_integer()) { v = j.get<long long>() != 0; return true; }
            return false;
        } else if constexpr (std::is_integral_v<T>) {
            // A number the field cannot hold is a bad value, not one cut to fit.
            if (j.is_number_unsigned()) {
                // Unsigned numbers are read separately because those above the long long range
                // would change value if read as signed. 300 for an int8_t field is refused, not
                // stored as 44.
                auto u = j.get<unsigned long long>();
                if (!std::in_range<T>(u)) return false;
                v = static_cast<T>(u);
                return true;
            }
            if (!j.is_number_integer()) return false;
            long long x = j.get<long long>();
            // Only negative or signed-stored numbers get here, so -1 for an unsigned field is
            // refused.
            if (!std::in_range<T>(x)) return false;
            v = static_cast<T>(x);
            return true;
        } else {
            if (!j.is_number()) return false;
            // Whole numbers are accepted too: 3 loads as 3.0.
            v = j.get<T>();
            return std::isfinite(v);
        }
    }
    static void copy(T& d, const T& s, CopyContext&) { d = s; }
    static json save(const T& v) { return v; }
};

template <>
struct Codec<std::string> {
    static bool load(std::string& v, const json& j, LoadContext&) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
    static void copy(std::string& d, const std::string& s, CopyContext&) { d = s; }
    static json save(const std::string& v) { return v; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool load(E& v, const json& j, LoadContext&) {
        if (j.is_number_integer()) {
            // A number names a value only when it is one of the named values (or, without names, fits).
            if (j.is_number_unsigned() && j.get<unsigned long long>() > 0x7fffffffffffffffull) return false;
            // The check above keeps this conversion exact, since a larger unsigned number would
            // turn negative and might then match a negative enum value.
            long long x = j.get<long long>();
            const auto& names = EnumNames<E>::names;
            if (names.empty()) {
                // Tested against the underlying type, because the cast would otherwise cut a large
                // number down to some other value.
                if (!std::in_range<std::underlying_type_t<E>>(x)) return false;
                v = static_cast<E>(x);
                return true;
            }
            for (auto& [n, e] : names)
                if (static_cast<long long>(e) == x) { v = e; return true; }
            return false;
        }
        // Names must match exactly, including case; an enum without names therefore refuses each
        // string.
        if (j.is_string())
            for (auto& [n, e] : EnumNames<E>::names)
                if (n == j.get<std::string>()) { v = e; return true; }
        return false;
    }
    static void copy(E& d, const E& s, CopyContext&) { d = s; }
    // Saved as its number, which load compares with the named values, so a value missing from a
    // non-empty name list does not load back.
    static json save(const E& v) { return static_cast<long long>(v); }
};

// Vectors: [x, y] / [x, y, z]; Quat: [x, y, z, w] or Euler degrees [x, y, z]; Color: [r, g, b(, a)] or "#RRGGBB(AA)".
template <> struct Codec<Vec2> {
    static bool load(Vec2& v, const json& j, LoadContext&);
    static void copy(Vec2& d, const Vec2& s, CopyContext&) { d = s; }
    static json save(const Vec2& v) { return json::array({v.x, v.y}); }
};
template <> struct Codec<Vec3> {
    static bool load(Vec3& v, const json& j, LoadContext&);
    static void copy(Vec3& d, const Vec3& s, CopyContext&) { d = s; }
    static json save(const Vec3& v) { return json::array({v.x, v.y, v.z}); }
};
template <> struct Codec<Quat> {
    static bool load(Quat& v, const json& j, LoadContext&);
    static void copy(Quat& d, const Quat& s, CopyContext&) { d = s; }
    static json save(const Quat& v) { return json::array({v.x, v.y, v.z, v.w}); }
};
template <> struct Codec<Color> {
    static bool load(Color& v, const json& j, LoadContext&);
    static void copy(Color& d, const Color& s, CopyContext&) { d = s; }
    static json save(const Color& v) { return json::array({v.r, v.g, v.b, v.a}); }
};
template <> struct Codec<Rect> {
    static bool load(Rect& v, const json& j, LoadContext&);
    static void copy(Rect& d, const Rect& s, CopyContext&) { d = s; }
    static json save(const Rect& v) { return json::array({v.x, v.y, v.width, v.height}); }
};
template <> struct Codec<Value> {
    static bool load(Value& v, const json& j, LoadContext& ctx);
    static void copy(Value& d, const Value& s, CopyContext& c);
    static json save(const Value& v);
};

namespace detail {
// {"object": id} or {"object": id, "component": "Type"}; null clears. Resolved after the file's objects exist.
bool load_object_ref(const json& j, LoadContext& ctx, std::function<void(GameObject*)> set);
Component* component_of(GameObject* g, std::string_view type_name);
}  // namespace detail

// Handles to objects and components.
template <class T>
struct Codec<Ref<T>> {
    static bool load(Ref<T>& v, const json& j, LoadContext& ctx) {
        // Without a component name the string stays empty, and the fix-up takes the object's
        // component of type T.
        std::string comp = j.is_object() && j.contains("component") && j["component"].is_string()
                               ? j["component"].get<std::string>() : std::string();
        // The field's address is kept for the fix-up, so its owner must neither move nor be
        // destroyed before then. Likewise ctx is captured by reference and has to outlive the
        // fix-ups.
        Ref<T>* slot = &v;
        std::string file = ctx.file, obj = ctx.object;
        return detail::load_object_ref(j, ctx, [slot, comp, &ctx](GameObject* g) {
            // A null object clears the handle and is not reported here.
            if (!g) { *slot = nullptr; return; }
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = g;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *slot = &g->transform();
            } else {
                T* found = nullptr;
                // A component found by name but of another type gives null from the cast and is
                // reported just like a missing one.
                if (!comp.empty()) found = dynamic_cast<T*>(detail::component_of(g, comp));
                else found = g->get_component<T>();
                if (!found) ctx.fail("reference to a missing component on object '" + g->name() + "'");
                *slot = found;
            }
        });
    }
    // A handle to something inside the copied hierarchy ends up on the copy's counterpart; one to
    // something outside keeps its target.
    static void copy(Ref<T>& d, const Ref<T>& s, CopyContext& c) { d = c.remap(s.get()); }
    static json save(const Ref<T>& v) {
        if (!v) return nullptr;
        return json{{"object", v.id().index}};
    }
};

// Shared assets by resource path: {"asset": "Sound/roar"}.
template <class A>
struct Codec<std::shared_ptr<A>> {
    static bool load(std::shared_ptr<A>& v, const json& j, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return true; }
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) return false;
        v = Resources::load<A>(j["asset"].get<std::string>());
        // The missing asset is reported here and true is returned, so the caller adds no second
        // message; the pointer stays null.
        if (!v) ctx.fail("missing asset '" + j["asset"].get<std::string>() + "'");
        return true;
    }
    static void copy(std::shared_ptr<A>& d, const std::shared_ptr<A>& s, CopyContext&) { d = s; }
    static json save(const std::shared_ptr<A>& v) { return v ? json{{"asset", Resources::path_of(v.get())}} : json(); }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool load(std::vector<T>& v, const json& j, LoadContext& ctx) {
        if (!j.is_array()) return false;
        // Emptying first makes resize create fresh elements, so nothing from the field's default
        // list shows through in members the file leaves out.
        v.clear();
        v.resize(j.size());  // sized once: fix-ups keep pointers into it
        for (size_t i = 0; i < j.size(); ++i)
            if (!Codec<T>::load(v[i], j[i], ctx)) return false;
        return true;
    }
    static void copy(std::vector<T>& d, const std::vector<T>& s, CopyContext& c) {
        d.resize(s.size());
        // Elements go through their codec rather than plain vector assignment, so that handles
        // inside them are remapped to the copied hierarchy.
        for (size_t i = 0; i < s.size(); ++i) Codec<T>::copy(d[i], s[i], c);
    }
    static json save(const std::vector<T>& v) {
        json a = json::array();
        for (auto& e : v) a.push_back(Codec<T>::save(e));
        return a;
    }
};

template <>
struct Codec<Event> {
    static bool load(Event& v, const json& j, LoadContext& ctx);
    static void copy(Event& d, const Event& s, CopyContext& c);
    static json save(const Event& v);
};

// Nested plain records: a struct with `static void describe(eng::RecordBuilder<R>&)`.
template <class R>
class RecordBuilder {
public:
    // The functions hide the member's type, so fields of different types can share one list and
    // the record codec can treat them alike.
    struct Field {
        std::string name;
        std::function<bool(R&, const json&, LoadContext&)> load;
        std::function<void(R&, const R&, CopyContext&)> copy;
        std::function<json(const R&)> save;
    };
    template <class M>
    RecordBuilder& field(std::string name, M R::*m) {
        // The lambdas capture only the member pointer, not a record, so one list serves all
        // records of type R.
        fields.push_back({std::move(name),
                          [m](R& r, const json& j, LoadContext& c) { return Codec<M>::load(r.*m, j, c); },
                          [m](R& d, const R& s, CopyContext& c) { Codec<M>::copy(d.*m, s.*m, c); },
                          [m](const R& r) { return Codec<M>::save(r.*m); }});
        return *this;
    }
    std::vector<Field> fields;
    static const std::vector<Field>& get() {
        // describe runs once, at first use, on a temporary builder. The list never changes after
        // that, so pointers to its entries stay valid.
        static const std::vector<Field> f = [] { RecordBuilder b; R::describe(b); return b.fields; }();
        return f;
    }
};

template <detail::Record R>
struct Codec<R> {
    static bool load(R& v, const json& j, LoadContext& ctx) {
        if (!j.is_object()) return false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const typename RecordBuilder<R>::Field* f = nullptr;
            for (auto& x : RecordBuilder<R>::get())
                if (x.name == it.key()) f = &x;
            // An unknown key ends the loading of this record: keys visited before it have been
            // applied, those after it are not looked at. The result is true because the message
            // has been given.
            if (!f) { ctx.fail("unknown record field '" + it.key() + "'"); return true; }
            // A bad value is reported with its field's name and the loop goes on, so one load can
            // show several mistakes. The failure is kept in ctx, not in the return value.
            if (!f->load(v, it.value(), ctx)) { ctx.fail("bad value for record field '" + it.key() + "'"); }
        }
        return true;
    }
    static void copy(R& d, const R& s, CopyContext& c) {
        // Only described fields are copied; a member left out of describe keeps the value the
        // destination had.
        for (auto& f : RecordBuilder<R>::get()) f.copy(d, s, c);
    }
    static json save(const R& v) {
        json o = json::object();
        for (auto& f : RecordBuilder<R>::get()) o[f.name] = f.save(v);
        return o;
    }
};

namespace detail {
template <class P> constexpr int value_index() {
    using D = std::decay_t<P>;
    // bool has to be tested before the integral case, which would also accept it and give 2. Decay
    // removes const and references first, so const Vec3& gives 5 just like Vec3.
    if constexpr (std::is_same_v<D, bool>) return 1;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return 2;
    else if constexpr (std::is_floating_point_v<D>) return 3;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return 4;
    else if constexpr (std::is_same_v<D, Vec3>) return 5;
    else if constexpr (std::is_same_v<D, Ref<GameObject>> || std::is_same_v<D, GameObject*>) return 6;
    else static_assert(sizeof(D) == 0, "unsupported parameter type for a method called by name");
}
// Converts a Value to a parameter; numbers convert among themselves. False when it cannot.
bool value_to_bool(const Value& v, bool& out);
bool value_to_int(const Value& v, int& out);
bool value_to_float(const Value& v, float& out);
bool value_to_string(const Value& v, std::string& out);
bool value_to_vec3(const Value& v, Vec3& out);
bool value_to_object(const Value& v, GameObject*& out);
void bad_argument(const Component& c, std::string_view method);

// The output has the decayed type, so a method taking const std::string& gets a real string to
// bind to. Enums and integers go through int, floating-point types through float; on failure these
// branches leave out unchanged.
template <class P>
bool convert(const Value& v, std::decay_t<P>& out) {
    using D = std::decay_t<P>;
    if constexpr (std::is_same_v<D, bool>) return value_to_bool(v, out);
    else if constexpr (std::is_enum_v<D>) { int i; if (!value_to_int(v, i)) return false; out = D(i); return true; }
    else if constexpr (std::is_integral_v<D>) { int i; if (!value_to_int(v, i)) return false; out = D(i); return true; }
    else if constexpr (std::is_floating_point_v<D>) { float f; if (!value_to_float(v, f)) return false; out = D(f); return true; }
    else if constexpr (std::is_same_v<D, std::string>) return value_to_string(v, out);
    else if constexpr (std::is_same_v<D, Vec3>) return value_to_vec3(v, out);
    else if constexpr (std::is_same_v<D, GameObject*>) return value_to_object(v, out);
    else if constexpr (std::is_same_v<D, Ref<GameObject>>) { GameObject* g; if (!value_to_object(v, g)) return false; out = g; return true; }
}
}  // namespace detail

// The bounds of a numeric field whose size drives work (a radius, an extent, a count): a value an
// asset gives outside them is an asset error, and the field keeps the value it had.
struct Limits {
    // Both bounds are inclusive: with {0, 10}, the values 0 and 10 pass.
    double lo, hi;
};

namespace detail {
template <class M>
bool within(const M& v, Limits l) {
    // NaN fails both comparisons and so counts as outside. Vectors are tested per component, not
    // by length: with {0, 10}, (1, 5, 20) fails because of z.
    if constexpr (std::is_arithmetic_v<M>) return static_cast<double>(v) >= l.lo && static_cast<double>(v) <= l.hi;
    else if constexpr (std::is_same_v<M, Vec2>) return within(v.x, l) && within(v.y, l);
    else if constexpr (std::is_same_v<M, Vec3>) return within(v.x, l) && within(v.y, l) && within(v.z, l);
    else static_assert(std::is_arithmetic_v<M>, "limits apply to numbers and vectors");
}
std::string limits_text(Limits l);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    // Keeps a reference and writes straight into info, which must outlive the builder.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& name(std::string n) { info_.name = std::move(n); return *this; }

    // Takes the fields and methods of an already registered base type.
    template <class B>
    TypeBuilder& inherit() {
        // Call this before adding the type's own entries. Base entries are appended without a name
        // check, while a later field or method with the same name replaces the inherited one; in
        // the reverse order both would stay in the list.
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& b = registry::of<B>();
        for (auto& f : b.fields) info_.fields.push_back(f);
        for (auto& m : b.methods) info_.methods.push_back(m);
        return *this;
    }

    template <class M>
    TypeBuilder& field(std::string n, M T::*m) {
        FieldInfo f;
        f.name = std::move(n);
        f.load = [m](Component& c, const void* j, LoadContext& ctx) {
            // The component is cast without a check, so this entry may be used only on a T or a
            // type derived from it. j must point to a json object of the library's type, since the
            // void pointer hides what it is.
            return Codec<M>::load(static_cast<T&>(c).*m, *static_cast<const json*>(j), ctx);
        };
        f.copy = [m](Component& d, const Component& s, CopyContext& ctx) {
            Codec<M>::copy(static_cast<T&>(d).*m, static_cast<const T&>(s).*m, ctx);
        };
        // save is used here to give the field's current value as JSON text.
        f.show = [m](const Component& c) { return Codec<M>::save(static_cast<const T&>(c).*m).dump(); };
        replace_or_add(info_.fields, std::move(f));
        return *this;
    }

    // A field whose value must lie within `limits` (checked at load, with a log line).
    template <class M>
    TypeBuilder& field(std::string n, M T::*m, Limits limits) {
        // The plain overload supplies name, copy and show; only load is replaced below. n is
        // passed by copy because it is still needed.
        field(n, m);
        // A new field is the last entry, but one that replaced an inherited field of the same name
        // kept the old position and has to be searched for.
        FieldInfo& f = info_.fields.back().name == n ? info_.fields.back() : *find_field(n);
        // The type's name is read now for later messages, so name() must come before fields with
        // limits.
        f.load = [m, limits, what = info_.name + "." + n](Component& c, const void* j, LoadContext& ctx) {
            // Loading goes into a local value, so the component's field changes only after both
            // the form and the limits have been accepted.
            M v = static_cast<T&>(c).*m;
            if (!Codec<M>::load(v, *static_cast<const json*>(j), ctx)) return false;
            if (!detail::within(v, limits)) {
                ctx.fail(what + " must lie within " + detail::limits_text(limits) + "; it keeps its default");
                return true;  // said here, more precisely than "bad value"
            }
            static_cast<T&>(c).*m = v;
            return true;
        };
        return *this;
    }

    // C may be a base of T, because the address of an inherited method has the base's type; this
    // lets T list methods it did not declare itself.
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& method(std::string n, void (C::*fn)()) {
        MethodInfo mi;
        mi.name = std::move(n);
        // A method without parameters ignores the value sent with the call.
        mi.call = [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); };
        replace_or_add(info_.methods, std::move(mi));
        return *this;
    }

    template <class C, class P>
        requires std::is_base_of_v<C, T>
    TypeBuilder& method(std::string n, void (C::*fn)(P)) {
        MethodInfo mi;
        mi.name = n;
        // Records which kind of argument the method takes; a type value_index does not list stops
        // compilation here.
        mi.param = detail::value_index<P>();
        mi.call = [fn, n](Component& c, const Value& v) {
            std::decay_t<P> p{};
            // When the value cannot be converted, the method is not called at all.
            if (!detail::convert<P>(v, p)) { detail::bad_argument(c, n); return; }
            (static_cast<T&>(c).*fn)(p);
        };
        replace_or_add(info_.methods, std::move(mi));
        return *this;
    }

    // A routine started by name (start_routine("Name")); also callable as a message, which starts it.
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& routine(std::string n, Routine (C::*fn)()) {
        MethodInfo mi;
        mi.name = n;
        // This only creates the routine and hands it to the caller, whereas call below also starts
        // it on the component.
        mi.routine = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        mi.call = [fn, n](Component& c, const Value&) {
            // Only a Behaviour can run routines, so for another component the call does nothing.
            // Passing n along starts the routine under its registered name.
            if (auto* b = dynamic_cast<Behaviour*>(&c)) b->start_routine((static_cast<T&>(c).*fn)(), n);
        };
        replace_or_add(info_.methods, std::move(mi));
        return *this;
    }

private:
    FieldInfo* find_field(const std::string& n) {
        for (auto& f : info_.fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    template <class X>
    static void replace_or_add(std::vector<X>& v, X x) {
        // Replacing in place keeps the entry's position, so an overridden base field stays where
        // the base listed it and names added this way are not doubled.
        for (auto& e : v)
            if (e.name == x.name) { e = std::move(x); return; }
        v.push_back(std::move(x));
    }
    TypeInfo& info_;
};

namespace detail {
// Finds out at compile time which callbacks T overrides. The type of &T::update names the class
// that declares it: it is a Component member pointer when nobody overrides it, and a different
// type once T or a base in between does. Overloading one of these names in T makes its address
// ambiguous and fails to compile.
template <class T>
uint32_t callback_bits() {
    uint32_t b = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) b |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>) b |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>) b |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::on_gui), void (Component::*)()>) b |= kOnGui;
    if constexpr (!std::is_same_v<decltype(&T::on_application_pause), void (Component::*)(bool)>) b |= kAppPause;
    if constexpr (!std::is_same_v<decltype(&T::on_application_quit), void (Component::*)()>) b |= kAppQuit;
    using OnTrigger = void (Component::*)(Collider&);
    using OnCollision = void (Component::*)(const Collision&);
    // The same test with the contact signatures, each compared with the exact form declared in
    // Component.
    if constexpr (!std::is_same_v<decltype(&T::on_trigger_enter), OnTrigger>) b |= kTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::on_trigger_stay), OnTrigger>) b |= kTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::on_trigger_exit), OnTrigger>) b |= kTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::on_collision_enter), OnCollision>) b |= kCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::on_collision_stay), OnCollision>) b |= kCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::on_collision_exit), OnCollision>) b |= kCollisionExit;
    return b;
}
}  // namespace detail

// Registers T once (later calls do nothing). T::describe must set the name.
template <class T>
const TypeInfo& register_type() {
    static_assert(std::is_base_of_v<Component, T>);
    // Found by C++ type, not by the described name, so describe does not run again.
    if (auto* t = registry::find(std::type_index(typeid(T)))) return *t;
    auto info = std::make_unique<TypeInfo>();
    info->type = std::type_index(typeid(T));
    // An abstract type gets no create function but can still be registered, for instance as a base
    // for inherit().
    if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->callbacks = detail::callback_bits<T>();
    TypeBuilder<T> b(*info);
    // The description is filled in before the type is added, so the registry receives a complete
    // entry.
    T::describe(b);
    // Taken before the move, which leaves info empty; the TypeInfo itself stays at the same
    // address under its new owner.
    const TypeInfo& ref = *info;
    registry::add(std::move(info));
    return ref;
}

}  // namespace eng
