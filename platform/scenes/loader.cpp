// Building objects from scene and template documents, and copying live objects.
#include <set>

#include "platform/core/world.h"
#include "platform/describe.h"

namespace eng {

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
