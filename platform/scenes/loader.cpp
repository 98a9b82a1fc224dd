// Building objects from scene and template documents, field codecs, and copying live objects.
#include <set>

#include "platform/core/world.h"
#include "platform/describe.h"

namespace eng {

namespace {
int g_asset_errors = 0;
}
int scenes::asset_errors() { return g_asset_errors; }
void reset_asset_errors() { g_asset_errors = 0; }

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
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

namespace {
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
    if (j.is_array() && j.size() == 3 && read_floats(j, f, 3)) {
        v = Quat::euler(f[0], f[1], f[2]);
        return true;
    }
    if (!read_floats(j, f, 4)) return false;
    v = Quat(f[0], f[1], f[2], f[3]).normalized();
    return true;
}
bool Codec<Color>::load(Color& v, const json& j, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return false;
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            int a = hex(s[2 * i]), b = hex(s[2 * i + 1]);
            if (a < 0 || b < 0) return false;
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
        return detail::load_object_ref(j, ctx, [slot](GameObject* g) { *slot = Ref<GameObject>(g); });
    } else {
        return false;
    }
    return true;
}
void Codec<Value>::copy(Value& d, const Value& s, CopyContext& c) {
    d = s;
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

bool detail::load_object_ref(const json& j, LoadContext& ctx, std::function<void(GameObject*)> set) {
    if (j.is_null()) {
        set(nullptr);
        return true;
    }
    long long id = 0;
    if (j.is_number_integer()) id = j.get<long long>();
    else if (j.is_object() && j.contains("object") && j["object"].is_number_integer()) id = j["object"].get<long long>();
    else return false;
    std::string obj = ctx.object;
    ctx.fixups.push_back([&ctx, id, obj, set = std::move(set)] {
        GameObject* g = ctx.object_by_id(id);
        std::string saved = ctx.object;
        ctx.object = obj;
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
            if (!g) return;
            // The binding must name something that exists, so a typo shows at load time.
            bool found = false;
            for (auto& c : g->components()) {
                if (!c->type() || (!comp.empty() && c->type()->name != comp)) continue;
                if (c->type()->method(method)) found = true;
            }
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
bool detail::value_to_int(const Value& v, int& out) {
    if (auto* i = std::get_if<int>(&v)) { out = *i; return true; }
    if (auto* f = std::get_if<float>(&v)) { out = static_cast<int>(*f); return true; }
    if (auto* b = std::get_if<bool>(&v)) { out = *b; return true; }
    return false;
}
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
    if (std::holds_alternative<std::monostate>(v)) { out = nullptr; return true; }
    return false;
}
void detail::bad_argument(const Component& c, std::string_view method) {
    log::error("call '" + std::string(method) + "' on " + c.describe_self() + " got an argument of the wrong type");
}

// ---------------------------------------------------------------------------------------------
// Building objects

namespace {
const std::set<std::string>& object_keys() {
    static const std::set<std::string> k = {"id", "name", "tag", "layer", "active", "parent", "position",
                                            "rotation", "scale", "components", "children", "template"};
    return k;
}

struct Builder {
    LoadContext& ctx;
    Scene* scene;
    std::vector<GameObject*> created;  // every object, in creation order
    std::vector<std::pair<const json*, GameObject*>> pending_parent;

    GameObject* build(const json& o, Transform* parent) {
        if (!o.is_object()) {
            ctx.object.clear();
            ctx.fail("an object entry must be a JSON object");
            return nullptr;
        }
        std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "GameObject";
        ctx.object = name;
        GameObject* g = nullptr;
        if (o.contains("template")) {
            g = from_template(o["template"], parent);
            if (!g) return nullptr;
            if (o.contains("name")) g->set_name(name);
        } else {
            g = new GameObject(name);
            EngineAccess::move_to_scene(*g, scene);
            created.push_back(g);
            if (parent) g->transform().set_parent(parent, false);
        }
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!object_keys().count(it.key())) ctx.fail("unknown object key '" + it.key() + "'");
        if (o.contains("id")) {
            if (!o["id"].is_number_integer()) ctx.fail("object id must be an integer");
            else if (!ctx.objects.emplace(o["id"].get<long long>(), g).second)
                ctx.fail("duplicate object id " + std::to_string(o["id"].get<long long>()));
        }
        if (o.contains("tag")) {
            if (o["tag"].is_string()) g->set_tag(o["tag"].get<std::string>());
            else ctx.fail("tag must be a string");
        }
        if (o.contains("layer")) {
            const json& l = o["layer"];
            int layer = l.is_number_integer() ? static_cast<int>(l.get<long long>())
                        : l.is_string()        ? layers::from_name(l.get<std::string>())
                                               : -1;
            if (layer < 0 || layer > 31) ctx.fail("unknown layer " + l.dump());
            else g->set_layer(layer);
        }
        if (o.contains("active")) {
            if (o["active"].is_boolean()) g->set_active(o["active"].get<bool>());
            else ctx.fail("active must be true or false");
        }
        Transform& t = g->transform();
        if (o.contains("position")) {
            Vec3 p;
            if (Codec<Vec3>::load(p, o["position"], ctx)) t.set_local_position(p);
            else ctx.fail("bad position " + o["position"].dump());
        }
        if (o.contains("rotation")) {
            Quat q;
            if (Codec<Quat>::load(q, o["rotation"], ctx)) t.set_local_rotation(q);
            else ctx.fail("bad rotation " + o["rotation"].dump());
        }
        if (o.contains("scale")) {
            Vec3 s;
            if (Codec<Vec3>::load(s, o["scale"], ctx)) t.set_local_scale(s);
            else ctx.fail("bad scale " + o["scale"].dump());
        }
        if (o.contains("parent")) pending_parent.push_back({&o["parent"], g});
        if (o.contains("components")) {
            if (!o["components"].is_array()) ctx.fail("components must be a list");
            else
                for (const json& c : o["components"]) add_component(*g, c);
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) {
                ctx.fail("children must be a list");
            } else {
                for (const json& ch : o["children"]) {
                    build(ch, &g->transform());
                    ctx.object = g->name();
                }
            }
        }
        return g;
    }

    void add_component(GameObject& g, const json& c) {
        ctx.object = g.name();
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.fail("a component entry needs a \"type\" name");
            return;
        }
        std::string type_name = c["type"].get<std::string>();
        const TypeInfo* type = registry::find(type_name);
        if (!type) {
            ctx.fail("unknown component type '" + type_name + "'");
            return;
        }
        Component* comp = nullptr;
        if (type_name == "Transform") {
            comp = &g.transform();
        } else {
            comp = g.add_component(*type);
            if (!comp) {
                ctx.fail("component type '" + type_name + "' cannot be created");
                return;
            }
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& k = it.key();
            if (k == "type") continue;
            if (k == "enabled") {
                if (it->is_boolean()) EngineAccess::enabled_flag(*comp) = it->get<bool>();
                else ctx.fail("enabled must be true or false on " + type_name);
                continue;
            }
            const FieldInfo* f = type->field(k);
            if (!f) {
                ctx.fail("unknown field '" + k + "' on " + type_name);
                continue;
            }
            const json& value = it.value();
            if (!f->load(*comp, &value, ctx)) ctx.fail("bad value for " + type_name + "." + k + ": " + value.dump());
        }
    }

    GameObject* from_template(const json& path, Transform* parent) {
        if (!path.is_string()) {
            ctx.fail("template must be a resource path");
            return nullptr;
        }
        auto t = Resources::load<Template>(path.get<std::string>());
        if (!t) {
            ctx.fail("missing template '" + path.get<std::string>() + "'");
            return nullptr;
        }
        auto roots = build_objects(t->doc.get(), "resources/" + t->path, scene, parent, false);
        if (roots.empty()) {
            ctx.fail("template '" + t->path + "' could not be built");
            return nullptr;
        }
        for (size_t i = 1; i < roots.size(); ++i) destroy_immediate(roots[i]);
        collect(*roots[0]);
        return roots[0];
    }

    void collect(GameObject& g) {
        created.push_back(&g);
        for (Transform* ch : g.transform().children()) collect(ch->game_object());
    }
};
}  // namespace

std::vector<GameObject*> build_objects(const void* doc_ptr, std::string_view file, Scene* scene, Transform* parent,
                                       bool awaken) {
    World& w = world();
    LoadContext ctx;
    ctx.file = std::string(file);
    const json& doc = *static_cast<const json*>(doc_ptr);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.fail("the document needs an \"objects\" list");
        return {};
    }
    if (!scene) scene = w.active_scene;
    Builder b{ctx, scene, {}, {}};
    std::vector<GameObject*> roots;
    ++w.building;
    for (const json& o : doc["objects"])
        if (GameObject* g = b.build(o, parent)) roots.push_back(g);
    // Flat files name parents by id; references resolve once every object exists.
    for (auto& [pj, g] : b.pending_parent) {
        ctx.object = g->name();
        if (!pj->is_number_integer()) {
            ctx.fail("parent must be an object id");
            continue;
        }
        GameObject* p = ctx.object_by_id(pj->get<long long>());
        if (!p) {
            ctx.fail("parent id " + std::to_string(pj->get<long long>()) + " is not in the file");
            continue;
        }
        if (p->transform().is_child_of(g->transform()) || p == g) {
            ctx.fail("parent id would make a cycle");
            continue;
        }
        g->transform().set_parent(&p->transform(), false);
        std::erase(roots, g);
    }
    for (size_t i = 0; i < ctx.fixups.size(); ++i) ctx.fixups[i]();
    --w.building;
    if (awaken && w.building == 0) {
        std::vector<Ref<GameObject>> keep(roots.begin(), roots.end());
        for (auto& r : keep)
            if (r) activate_hierarchy(*r);
    }
    std::vector<GameObject*> out;
    for (GameObject* g : roots)
        if (detail::resolve(g->id()) == g) out.push_back(g);
    return out;
}

GameObject* instantiate(const Template& t, Transform* parent) {
    auto roots = build_objects(t.doc.get(), "resources/" + t.path, world().active_scene, parent, false);
    if (roots.empty()) return nullptr;
    for (size_t i = 1; i < roots.size(); ++i) destroy_immediate(roots[i]);
    GameObject* g = roots[0];
    g->set_name(t.name + "(Clone)");
    if (world().building == 0) {
        Ref<GameObject> keep(g);
        activate_hierarchy(*g);
        if (!keep) return nullptr;
    }
    return g;
}

GameObject* instantiate(const Template& t, Vec3 pos, Quat rot, Transform* parent) {
    World& w = world();
    ++w.building;  // placed before it wakes, so awake sees the pose
    GameObject* g = instantiate(t, parent);
    --w.building;
    if (!g) return nullptr;
    g->transform().set_position(pos);
    g->transform().set_rotation(rot);
    if (w.building == 0) {
        Ref<GameObject> keep(g);
        activate_hierarchy(*g);
        if (!keep) return nullptr;
    }
    return g;
}

GameObject* instantiate(std::string_view path, Vec3 pos, Quat rot) {
    auto t = Resources::load<Template>(path);
    if (!t) {
        log::error("cannot instantiate missing template '" + std::string(path) + "'");
        return nullptr;
    }
    return instantiate(*t, pos, rot);
}

// ---------------------------------------------------------------------------------------------
// Copying live objects

namespace {
GameObject& clone_tree(const GameObject& src, Transform* parent, CopyContext& ctx,
                       std::vector<std::pair<const Component*, Component*>>& comps) {
    auto* g = new GameObject(src.name());
    EngineAccess::move_to_scene(*g, parent ? parent->game_object().scene() : world().active_scene);
    g->set_tag(src.tag());
    g->set_layer(src.layer());
    g->set_active(src.active_self());
    ctx.map[&src] = g;
    ctx.map[&src.transform()] = &g->transform();
    if (parent) g->transform().set_parent(parent, false);
    g->transform().set_local_position(src.transform().local_position());
    g->transform().set_local_rotation(src.transform().local_rotation());
    g->transform().set_local_scale(src.transform().local_scale());
    for (auto& c : src.components()) {
        if (EngineAccess::destroying(*c) || !c->type() || !c->type()->create) continue;
        Component* copy = g->add_component(*c->type());
        if (!copy) continue;
        EngineAccess::enabled_flag(*copy) = c->enabled();
        ctx.map[c.get()] = copy;
        comps.push_back({c.get(), copy});
    }
    for (Transform* ch : src.transform().children()) clone_tree(ch->game_object(), &g->transform(), ctx, comps);
    return *g;
}
}  // namespace

GameObject& instantiate(const GameObject& original, Transform* parent) {
    World& w = world();
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> comps;
    ++w.building;
    GameObject& g = clone_tree(original, parent, ctx, comps);
    g.set_name(original.name() + "(Clone)");
    if (!parent) {
        g.transform().set_position(original.transform().position());
        g.transform().set_rotation(original.transform().rotation());
    }
    for (auto& [s, d] : comps)
        for (auto& f : s->type()->fields) f.copy(*d, *s, ctx);
    --w.building;
    if (w.building == 0) activate_hierarchy(g);
    return g;
}

GameObject& instantiate(const GameObject& original, Vec3 pos, Quat rot, Transform* parent) {
    World& w = world();
    ++w.building;
    GameObject& g = instantiate(original, parent);
    g.transform().set_position(pos);
    g.transform().set_rotation(rot);
    --w.building;
    if (w.building == 0) activate_hierarchy(g);
    return g;
}

}  // namespace eng
