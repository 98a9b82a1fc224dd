// Asset loading state, the field codecs of describe.h, arguments of methods called by name, and the
// count of asset load errors (scenes::asset_errors).
#include "platform/describe.h"

namespace eng {

namespace {
// Turns JSON values from asset files into typed fields and back, and converts stored argument
// values for calls made by name. Each codec's load returns false on a malformed value and leaves
// reporting to its caller. References to game objects can't be resolved while objects are still
// being read, so load_object_ref queues a fixup on the LoadContext, and the fixup looks the id up
// later. Problems found by fixups go through LoadContext::fail, which marks that load as failed
// and raises one counter shared by all loads.
int g_asset_errors = 0;
}
std::string detail::limits_text(Limits l) { return format("{0} .. {1}", l.lo, l.hi); }

int scenes::asset_errors() { return g_asset_errors; }
// Clears only the shared count; the ok flag of a LoadContext that has already failed stays false.
void reset_asset_errors() { g_asset_errors = 0; }

// Reports and carries on: it neither throws nor stops the load, so one load can log and count
// several errors. The object part of the message is left out while no object name is set.
void LoadContext::fail(std::string_view what) {
    ok = false;
    ++g_asset_errors;
    log::error(file + ": " + (object.empty() ? std::string() : "object '" + object + "': ") + std::string(what));
}

GameObject* LoadContext::object_by_id(long long id) {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Codecs

bool detail::read_float(const json& j, float& out) {
    // Strings and booleans are refused, not converted. The finite check comes after narrowing to
    // float, so a number too large for float, such as 1e39, fails too. By then out has been
    // overwritten.
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

namespace {
// The length must match exactly. A bad element in the middle leaves the earlier ones written,
// which is why the codecs read into a local array and assign their target only on success.
bool read_floats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!detail::read_float(j[i], out[i])) return false;
    return true;
}
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Codec<Vec2>::load(Vec2& v, const json& j, LoadContext&) {
    float f[2];
    if (!read_floats(j, f, 2)) return false;
    v = {f[0], f[1]};
    return true;
}
bool Codec<Vec3>::load(Vec3& v, const json& j, LoadContext&) {
    float f[3];
    if (!read_floats(j, f, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}
bool Codec<Quat>::load(Quat& v, const json& j, LoadContext&) {
    float f[4];
    // Three numbers are Euler angles, four are the raw components. The size test keeps a
    // four-element array away from the three-element read.
    if (j.is_array() && j.size() == 3 && read_floats(j, f, 3)) {
        v = Quat::euler(f[0], f[1], f[2]);
        return true;
    }
    if (!read_floats(j, f, 4)) return false;
    // Scaled to unit length, so a file may give rounded or unscaled components.
    v = Quat(f[0], f[1], f[2], f[3]).normalized();
    return true;
}
bool Codec<Color>::load(Color& v, const json& j, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        // Counted after the optional '#': six digits for RGB, eight for RGBA. With six, alpha
        // keeps its preset 1.
        if (s.size() != 6 && s.size() != 8) return false;
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            int a = hex(s[2 * i]), b = hex(s[2 * i + 1]);
            if (a < 0 || b < 0) return false;
            // Two hex digits make one channel: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about
            // 0.502.
            c[i] = static_cast<float>(a * 16 + b) / 255.0f;
        }
        v = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float f[4] = {0, 0, 0, 1};
    if (!(j.is_array() && j.size() == 3 && read_floats(j, f, 3)) && !read_floats(j, f, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
bool Codec<Rect>::load(Rect& v, const json& j, LoadContext&) {
    float f[4];
    if (!read_floats(j, f, 4)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// The JSON type picks the alternative held. Integers are tested before numbers in general because
// is_number() is true for both: 3 becomes an int, 3.0 a float. An array must be a valid Vec3.
bool Codec<Value>::load(Value& v, const json& j, LoadContext& ctx) {
    if (j.is_null()) v = std::monostate{};
    else if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = static_cast<int>(j.get<long long>());
    else if (j.is_number()) v = j.get<float>();
    else if (j.is_string()) v = j.get<std::string>();
    else if (j.is_array()) {
        Vec3 x;
        if (!Codec<Vec3>::load(x, j, ctx)) return false;
        v = x;
    } else if (j.is_object() && j.contains("object")) {
        Value* slot = &v;
        // The slot is filled when the fixup runs, so v must stay at the same address until then.
        return detail::load_object_ref(j, ctx, [slot](GameObject* g) { *slot = Ref<GameObject>(g); });
    } else {
        return false;
    }
    return true;
}
void Codec<Value>::copy(Value& d, const Value& s, CopyContext& c) {
    d = s;
    // Plain assignment would leave the copy pointing at the source's object, so a reference goes
    // through the remap. The new Ref is built before d is assigned, so d and s may be the same
    // value, as Codec<Event>::copy relies on.
    if (auto* r = std::get_if<Ref<GameObject>>(&s)) d = Ref<GameObject>(c.remap(r->get()));
}
json Codec<Value>::save(const Value& v) {
    struct V {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(bool b) const { return b; }
        json operator()(int i) const { return i; }
        json operator()(float f) const { return f; }
        json operator()(const std::string& s) const { return s; }
        json operator()(Vec3 x) const { return Codec<Vec3>::save(x); }
        json operator()(const Ref<GameObject>& g) const { return g ? json(g->path()) : json(); }
    };
    return std::visit(V{}, v);
}

// Null calls set at once; an id, either bare or as {"object": 12}, is only queued. True therefore
// means the form was right, not that the object exists.
bool detail::load_object_ref(const json& j, LoadContext& ctx, std::function<void(GameObject*)> set) {
    if (j.is_null()) {
        set(nullptr);
        return true;
    }
    long long id = 0;
    if (j.is_number_integer()) id = j.get<long long>();
    else if (j.is_object() && j.contains("object") && j["object"].is_number_integer()) id = j["object"].get<long long>();
    else return false;
    // By the time the fixup runs, ctx.object may name another object. The name is copied now and
    // swapped in around the lookup, so an error names the object that holds the reference. The
    // fixup keeps ctx by reference, so ctx must outlive it.
    std::string obj = ctx.object;
    ctx.fixups.push_back([&ctx, id, obj, set = std::move(set)] {
        GameObject* g = ctx.object_by_id(id);
        std::string saved = ctx.object;
        ctx.object = obj;
        // For an unknown id, set is never called and the target keeps the value it had.
        if (!g) ctx.fail("reference to object id " + std::to_string(id) + ", which the file does not have");
        else set(g);
        ctx.object = saved;
    });
    return true;
}

Component* detail::component_of(GameObject* g, std::string_view type_name) {
    return g ? g->get_component(type_name) : nullptr;
}

bool Codec<Event>::load(Event& v, const json& j, LoadContext& ctx) {
    if (!j.is_array()) return false;
    v.calls.clear();
    // Sized once before the loop because the fixups keep pointers to the elements. Growing or
    // replacing the vector before they run would leave those pointers dangling.
    v.calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string() || !e.contains("target")) return false;
        BoundCall* call = &v.calls[i];
        call->method = e["method"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) return false;
            call->component = e["component"].get<std::string>();
        }
        if (e.contains("arg") && !Codec<Value>::load(call->arg, e["arg"], ctx)) return false;
        std::string comp = call->component, method = call->method;
        bool ok = detail::load_object_ref(e["target"], ctx, [call, comp, method, &ctx](GameObject* g) {
            call->target = g;
            // A null target is accepted, and its method name is not checked.
            if (!g) return;
            // The binding must name something that exists, so a typo shows at load time.
            // The object's own switch, as a bound call "GameObject.SetActive" with a bool.
            bool found = comp == "GameObject" && method == "SetActive";
            for (auto& c : g->components()) {
                // With no component named, a method on any typed component of the target will do.
                if (!c->type() || (!comp.empty() && c->type()->name != comp)) continue;
                if (c->type()->method(method)) found = true;
            }
            // The call stays bound even when nothing matches; the load is just marked as failed.
            if (!found)
                ctx.fail("bound call " + (comp.empty() ? std::string() : comp + ".") + method + " on '" + g->name() +
                         "' names no registered method");
        });
        if (!ok) return false;
    }
    return true;
}
void Codec<Event>::copy(Event& d, const Event& s, CopyContext& c) {
    d.calls = s.calls;
    for (auto& call : d.calls) {
        call.target = c.remap(call.target.get());
        Codec<Value>::copy(call.arg, call.arg, c);
    }
}
json Codec<Event>::save(const Event& v) {
    json a = json::array();
    for (auto& c : v.calls)
        a.push_back({{"target", c.target ? c.target->path() : std::string()}, {"component", c.component},
                     {"method", c.method}});
    return a;
}

// Arguments for methods called by name.
bool detail::value_to_bool(const Value& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v)) { out = *b; return true; }
    if (auto* i = std::get_if<int>(&v)) { out = *i != 0; return true; }
    return false;
}
// Floats are cut toward zero, so 2.9 gives 2 and -2.9 gives -2; a bool gives 0 or 1.
bool detail::value_to_int(const Value& v, int& out) {
    if (auto* i = std::get_if<int>(&v)) { out = *i; return true; }
    if (auto* f = std::get_if<float>(&v)) { out = static_cast<int>(*f); return true; }
    if (auto* b = std::get_if<bool>(&v)) { out = *b; return true; }
    return false;
}
// Unlike value_to_int, this refuses a bool.
bool detail::value_to_float(const Value& v, float& out) {
    if (auto* f = std::get_if<float>(&v)) { out = *f; return true; }
    if (auto* i = std::get_if<int>(&v)) { out = static_cast<float>(*i); return true; }
    return false;
}
bool detail::value_to_string(const Value& v, std::string& out) {
    if (auto* s = std::get_if<std::string>(&v)) { out = *s; return true; }
    return false;
}
bool detail::value_to_vec3(const Value& v, Vec3& out) {
    if (auto* x = std::get_if<Vec3>(&v)) { out = *x; return true; }
    return false;
}
bool detail::value_to_object(const Value& v, GameObject*& out) {
    if (auto* r = std::get_if<Ref<GameObject>>(&v)) { out = r->get(); return true; }
    // An empty value counts as a null object, so a JSON null can be passed where an object is
    // expected.
    if (std::holds_alternative<std::monostate>(v)) { out = nullptr; return true; }
    return false;
}
// Only logs; the asset error count is not raised.
void detail::bad_argument(const Component& c, std::string_view method) {
    log::error("call '" + std::string(method) + "' on " + c.describe_self() + " got an argument of the wrong type");
}

}  // namespace eng
