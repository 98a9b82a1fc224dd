// Building objects from scene and template documents, and copying live objects.
#include <algorithm>
#include <set>
#include <unordered_map>

#include "platform/core/world.h"
#include "platform/describe.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Building objects

namespace {
// Limits on what one document or one copy may build. Our deepest hierarchy is a few levels; a file
// that nests far deeper (or includes itself) is hostile or broken, and recursion on it would overflow
// the stack.
constexpr int kMaxDepth = 100;             // levels from a root object down, templates included
// Compared with >= against the chain of templates in progress, so sixteen may be open at once and
// a seventeenth is refused.
constexpr int kMaxTemplateNesting = 16;    // templates inside templates
constexpr int kMaxObjectsPerCall = 50000;  // objects made by one load or copy, what it wakes included

// What is being built right now, outermost first.
struct Making {
    // Pushed and popped by TemplateScope, and searched by from_template and instantiate to catch a
    // template that asks for itself.
    std::vector<std::string> templates;  // template paths being built or woken
    int calls = 0;                       // nested building calls
    int created = 0;                     // objects made since the outermost call began
    bool capped = false;                 // the object cap was hit (said once)
    // Objects instantiated from each template path, so a copy cannot ask for its own template.
    std::unordered_map<uint32_t, std::pair<uint32_t, std::string>> origin;  // object slot -> generation, path
};
// One record shared by all building calls, which is how a nested call sees the chain, count and
// cap flag of the call around it. There is no lock, so building must stay on one thread.
Making& making() {
    static Making m;
    return m;
}

// Marks one building call for as long as it is in scope. Only the outermost resets the count:
// instantiate raises calls from 0 to 1 and clears it, then build_objects inside goes from 1 to 2
// and keeps adding to the same budget. The template chain and the origins are not reset here.
struct MakingScope {
    MakingScope() {
        if (making().calls++ == 0) {
            making().created = 0;
            making().capped = false;
        }
    }
    // Being a destructor, this also runs on early returns; a missed decrement would mean the count
    // is never reset again.
    ~MakingScope() { --making().calls; }
    MakingScope(const MakingScope&) = delete;
    MakingScope& operator=(const MakingScope&) = delete;
};

// Keeps a template path on the chain while its scope lives. Scopes nest, so the path popped is the
// one this scope pushed.
struct TemplateScope {
    explicit TemplateScope(std::string path) { making().templates.push_back(std::move(path)); }
    ~TemplateScope() { making().templates.pop_back(); }
    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;
};

// An asset error outside a document's own load: logged as "where: what" and counted.
void asset_error(const std::string& where, const std::string& what) {
    // A throwaway context, so these errors go through the same fail() as errors inside a document,
    // with `where` in the file's place.
    LoadContext ctx;
    ctx.file = where;
    ctx.fail(what);
}

// One more object may be made (false, said once per outermost call, past the cap).
bool may_create(const std::string& where) {
    Making& m = making();
    // The slot is taken before the object is made. With 49,999 made the call succeeds and the
    // count becomes 50,000; the next call is refused.
    if (m.created < kMaxObjectsPerCall) {
        ++m.created;
        return true;
    }
    // instantiate shares this flag when it refuses a copy, so whichever hits a limit first is the
    // one that reports it.
    if (!m.capped) {
        m.capped = true;
        asset_error(where, "more than " + std::to_string(kMaxObjectsPerCall) +
                               " objects made by one load or copy; the rest are skipped");
    }
    return false;
}

// Null gives 0, so depth_of(parent) + 1 is the level of a new object, and 1 for a root.
int depth_of(const Transform* t) {  // t and its ancestors
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}
// A childless object has height 1. depth_of(parent) + height_of(t) is therefore the level of the
// deepest object once t hangs under parent: a parent at level 3 and a tree of height 2 reach level
// 5.
int height_of(const Transform& t) {  // t and its deepest line of descendants
    int h = 0;
    for (Transform* c : t.children()) h = std::max(h, height_of(*c));
    return h + 1;
}

// For a chain of A and B with A asked for again, this gives "A > B > A".
std::string chain_text(const std::vector<std::string>& chain, const std::string& last) {
    std::string out;
    for (auto& c : chain) out += c + " > ";
    return out + last;
}

// The component running now, when it lies on `root` or below it: copying `root` would copy the very
// component that asks, and the copy would ask again.
const Component* asker_inside(const GameObject& root) {
    // Null when no component is running or the one recorded no longer exists; the caller then
    // takes the copy as allowed.
    auto* c = dynamic_cast<Component*>(detail::resolve(world().running));
    if (!c) return nullptr;
    // Walks up from the component's own object, so a component on the root itself counts as
    // inside.
    for (const Transform* t = &c->transform(); t; t = t->parent())
        if (&t->game_object() == &root) return c;
    return nullptr;
}

// The template the running component's object (or one of its ancestors) was instantiated from,
// when it is `path`.
const Component* asker_made_from(const std::string& path) {
    auto* c = dynamic_cast<Component*>(detail::resolve(world().running));
    if (!c) return nullptr;
    auto& origin = making().origin;
    // Only the root of an instantiated template is recorded, so a component on one of its children
    // is recognised by climbing to that root.
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
        ObjectId id = t->game_object().id();
        auto it = origin.find(id.index);
        // The generation must match too: an entry for slot 7, generation 2 says nothing about a
        // later object in slot 7, generation 3.
        if (it != origin.end() && it->second.first == id.generation && it->second.second == path) return c;
    }
    return nullptr;
}

void remember_origin(const GameObject& g, const std::string& path) {
    auto& origin = making().origin;
    // The map is swept only once it has grown past this size, which keeps the usual call cheap.
    // Entries of living objects stay, so the map can remain larger.
    if (origin.size() > 4096)  // forget objects that are gone
        std::erase_if(origin, [](const auto& e) {
            return detail::resolve(ObjectId{e.first, e.second.first}) == nullptr;
        });
    // Assignment, not emplace: a stale entry left by an earlier object in the same slot has to be
    // replaced.
    origin[g.id().index] = {g.id().generation, path};
}

// A value as a message shows it: short, and never by recursing into a deeply nested one.
bool shallow(const json& v, int depth, int& budget) {
    // The budget is passed by reference and shared by the whole walk, so a wide value fails as
    // well as a deep one. The top value is at depth 0, and the walk stops at the first value past
    // either limit, so its own recursion stays small.
    if (depth > 8 || --budget < 0) return false;
    if (v.is_structured())
        for (const json& e : v)
            if (!shallow(e, depth + 1, budget)) return false;
    return true;
}
std::string brief(const json& v) {
    int budget = 256;
    // This must come before dump(), which recurses through the whole value.
    if (!shallow(v, 0, budget)) return std::string("(a ") + v.type_name() + " too large to show)";
    std::string s = v.dump();
    return s.size() > 200 ? s.substr(0, 200) + "..." : s;
}

// The keys that build() reads. A key newly handled there must be added here too, or each use of it
// is reported as unknown.
const std::set<std::string>& object_keys() {
    static const std::set<std::string> k = {"id", "name", "tag", "layer", "active", "parent", "position",
                                            "rotation", "scale", "components", "children", "template"};
    return k;
}

// Builds the entries of one document. A template inside it goes through its own build_objects call
// with its own context, so object ids are local to a document and may repeat between a file and
// its templates.
struct Builder {
    LoadContext& ctx;
    Scene* scene;
    std::vector<GameObject*> created;  // every object, in creation order
    // Points into the parsed document, which must outlive the builder.
    std::vector<std::pair<const json*, GameObject*>> pending_parent;

    // depth: the new object's level (1 for a root).
    GameObject* build(const json& o, Transform* parent, int depth) {
        // Null is returned only where no object results. A bad field further down is reported and
        // skipped, and the rest of the entry still applies.
        if (!o.is_object()) {
            ctx.object.clear();
            ctx.fail("an object entry must be a JSON object");
            return nullptr;
        }
        std::string name = "GameObject";
        bool named = o.contains("name");
        if (named && !o["name"].is_string()) {
            // Without a usable name the message identifies the entry by how many objects exist so
            // far: after three it is "#3". The object is still built, under the default name.
            ctx.object = "#" + std::to_string(created.size());
            ctx.fail("field 'name' must be a string, not " + std::string(o["name"].type_name()));
            named = false;
        } else if (named) {
            name = o["name"].get<std::string>();
        }
        ctx.object = name;
        // An entry at level 100 is built and one at 101 is refused; its children are never
        // visited.
        if (depth > kMaxDepth) {
            ctx.fail("nested deeper than " + std::to_string(kMaxDepth) + " levels; skipped");
            return nullptr;
        }
        GameObject* g = nullptr;
        if (o.contains("template")) {
            // No may_create here, since the nested build counts the template's objects one by one.
            // The keys below then apply on top of what the template set.
            g = from_template(o["template"], parent);
            if (!g) return nullptr;
            // Only an explicit name replaces the template root's own; the default must not.
            if (named) g->set_name(name);
        } else {
            if (!may_create(ctx.file)) return nullptr;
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
            // The range is tested on the unsigned 64-bit value before narrowing, so a number such
            // as 4294967297 cannot wrap round to layer 1. An integer that reaches the second test
            // is negative, and a fraction such as 3.0 is refused as well.
            int layer = l.is_number_unsigned() ? (l.get<unsigned long long>() <= 31 ? static_cast<int>(l.get<long long>()) : -1)
                        : l.is_number_integer() ? -1
                        : l.is_string()        ? layers::from_name(l.get<std::string>())
                                               : -1;
            if (layer < 0 || layer > 31) ctx.fail("unknown layer " + brief(l));
            else g->set_layer(layer);
        }
        if (o.contains("active")) {
            if (o["active"].is_boolean()) g->set_active(o["active"].get<bool>());
            else ctx.fail("active must be true or false");
        }
        // The pose is local to the parent. A value that fails to load leaves what was there
        // before, which for a template is the template's own pose.
        Transform& t = g->transform();
        if (o.contains("position")) {
            Vec3 p;
            if (Codec<Vec3>::load(p, o["position"], ctx)) t.set_local_position(p);
            else ctx.fail("bad position " + brief(o["position"]));
        }
        if (o.contains("rotation")) {
            Quat q;
            if (Codec<Quat>::load(q, o["rotation"], ctx)) t.set_local_rotation(q);
            else ctx.fail("bad rotation " + brief(o["rotation"]));
        }
        if (o.contains("scale")) {
            Vec3 s;
            if (Codec<Vec3>::load(s, o["scale"], ctx)) t.set_local_scale(s);
            else ctx.fail("bad scale " + brief(o["scale"]));
        }
        // The parent may come later in the file, so the link waits until build_objects has made
        // every entry.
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
                // Building a child can run code that destroys this object. The Ref then turns
                // false and the loop stops instead of handing out the transform of a dead parent.
                Ref<GameObject> self(g);
                for (const json& ch : o["children"]) {
                    build(ch, &g->transform(), depth + 1);
                    if (!self) break;
                    // The child's build left its own name in the context; later messages about
                    // this object need it back.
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
        // An object has its Transform from the start, so this entry sets fields on the existing
        // one instead of adding a second.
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
                // Writes the flag directly, without going through a call on the component while it
                // is still half loaded.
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
            bool loaded = false;
            // One bad value must cost only its own field. An exception that escaped would also
            // skip the --w.building in build_objects, and with the counter stuck above zero later
            // builds would not wake their objects.
            try {
                loaded = f->load(*comp, &value, ctx);
            } catch (const std::exception&) {  // a typed read inside a codec that no check caught
                loaded = false;
            }
            if (!loaded) ctx.fail("bad value for " + type_name + "." + k + ": " + brief(value));
        }
        // Runs after all fields have been tried, including when some of them failed to load.
        if (type->after_load) type->after_load(*comp, ctx);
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
        auto& chain = making().templates;
        // The chain holds the templates around this one, so indirect loops are caught too: when A
        // includes B and B includes A, the second A is refused. Using one template twice side by
        // side is fine, as its path is popped in between.
        if (std::find(chain.begin(), chain.end(), t->path) != chain.end()) {
            ctx.fail("template '" + t->path + "' includes itself (" + chain_text(chain, t->path) + "); skipped");
            return nullptr;
        }
        if (static_cast<int>(chain.size()) >= kMaxTemplateNesting) {
            ctx.fail("templates nested deeper than " + std::to_string(kMaxTemplateNesting) + " (" +
                     chain_text(chain, t->path) + "); skipped");
            return nullptr;
        }
        TemplateScope in_template(t->path);
        // Not awakened here: the outer call wakes the finished tree. Passing the parent lets the
        // nested build go on counting levels from where this entry sits.
        auto roots = build_objects(t->doc.get(), "resources/" + t->path, scene, parent, false);
        if (roots.empty()) {
            ctx.fail("template '" + t->path + "' could not be built");
            return nullptr;
        }
        // An entry stands for one object, so the first root is kept and any others are removed.
        for (size_t i = 1; i < roots.size(); ++i) destroy_immediate(roots[i]);
        collect(*roots[0]);
        return roots[0];
    }

    // Adds the template's objects parent first, so they count in the "#" numbers of later
    // messages.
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
    // The caller must pass a nlohmann json value; the type is erased in the header and cannot be
    // checked here.
    const json& doc = *static_cast<const json*>(doc_ptr);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.fail("the document needs an \"objects\" list");
        return {};
    }
    if (!scene) scene = w.active_scene;
    MakingScope scope;
    Builder b{ctx, scene, {}, {}};
    std::vector<GameObject*> roots;
    // While this counter is above zero, nested calls build without waking. Each level raises and
    // lowers it once, and the level that brings it back to zero may wake the result.
    ++w.building;
    const int depth = depth_of(parent) + 1;
    for (const json& o : doc["objects"])
        if (GameObject* g = b.build(o, parent, depth)) roots.push_back(g);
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
        // Linking g under itself or under one of its own descendants would make a loop that
        // depth_of and the other upward walks never leave.
        if (p->transform().is_child_of(g->transform()) || p == g) {
            ctx.fail("parent id would make a cycle");
            continue;
        }
        // The whole subtree moves with g: under a parent at level 98, a tree of height 3 would
        // reach 101 and is refused, although g itself would fit at 99.
        if (depth_of(&p->transform()) + height_of(g->transform()) > kMaxDepth) {
            ctx.fail("parent id would nest objects deeper than " + std::to_string(kMaxDepth) + " levels");
            continue;
        }
        g->transform().set_parent(&p->transform(), false);
        // It now has a parent in the file, so it is neither woken nor returned as a root. For an
        // entry that was already nested this removes nothing.
        std::erase(roots, g);
    }
    // References between objects are settled after the parent links and before anything wakes, so
    // awake finds them in place.
    for (size_t i = 0; i < ctx.fixups.size(); ++i) ctx.fixups[i]();
    --w.building;
    if (awaken && w.building == 0) {
        // Waking one root can run code that destroys another, so each is held by a Ref and tested
        // just before its turn.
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
    // A copy of a template whose component asks for that same template again would never end.
    auto& chain = making().templates;
    // Two cases are covered: the chain shows a template still in progress, while the origin record
    // shows that the running component belongs to a finished copy, long after the chain was
    // emptied.
    const Component* asker = asker_made_from(t.path);
    if (asker || std::find(chain.begin(), chain.end(), t.path) != chain.end()) {
        asset_error("resources/" + t.path,
                    "refusing to instantiate it from " +
                        (asker ? asker->describe_self() + ", a copy of it"
                               : "its own building (" + chain_text(chain, t.path) + ")"));
        return nullptr;
    }
    if (static_cast<int>(chain.size()) >= kMaxTemplateNesting) {
        asset_error("resources/" + t.path, "templates instantiated inside each other deeper than " +
                                               std::to_string(kMaxTemplateNesting) + "; refused");
        return nullptr;
    }
    MakingScope scope;
    TemplateScope in_template(t.path);
    auto roots = build_objects(t.doc.get(), "resources/" + t.path, world().active_scene, parent, false);
    if (roots.empty()) return nullptr;
    for (size_t i = 1; i < roots.size(); ++i) destroy_immediate(roots[i]);
    GameObject* g = roots[0];
    g->set_name(t.name + "(Clone)");
    // Recorded before waking, so a component that asks for this same template in its awake is
    // already recognised.
    remember_origin(*g, t.path);
    // Inside a larger build the object is left asleep, and whoever lowers the counter to zero
    // wakes it.
    if (world().building == 0) {
        Ref<GameObject> keep(g);
        activate_hierarchy(*g);
        // Its own awake may have destroyed it; the caller gets null, not a dangling pointer.
        if (!keep) return nullptr;
    }
    return g;
}

GameObject* instantiate(const Template& t, Vec3 pos, Quat rot, Transform* parent) {
    World& w = world();
    // Held until after the waking below, so objects made by awake count against the same cap as
    // the template's own.
    MakingScope scope;
    ++w.building;  // placed before it wakes, so awake sees the pose
    GameObject* g = instantiate(t, parent);
    --w.building;
    if (!g) return nullptr;
    // World pose, set after parenting: it replaces the root's pose from the template and does not
    // depend on where the parent stands.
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
// First pass of a copy: makes the objects and bare components, and notes in ctx.map which copy
// stands for which original. Field values wait for the caller's second pass, because a field may
// refer to something later in the tree that has no copy yet.
GameObject& clone_tree(const GameObject& src, Transform* parent, CopyContext& ctx,
                       std::vector<std::pair<const Component*, Component*>>& comps) {
    ++making().created;  // counted by the caller beforehand, against the cap
    auto* g = new GameObject(src.name());
    // A copy without a parent lands in the active scene, which need not be the original's.
    EngineAccess::move_to_scene(*g, parent ? parent->game_object().scene() : world().active_scene);
    g->set_tag(src.tag());
    g->set_layer(src.layer());
    g->set_active(src.active_self());
    // Object and transform are both entered, since a field may refer to either.
    ctx.map[&src] = g;
    ctx.map[&src.transform()] = &g->transform();
    if (parent) g->transform().set_parent(parent, false);
    g->transform().set_local_position(src.transform().local_position());
    g->transform().set_local_rotation(src.transform().local_rotation());
    g->transform().set_local_scale(src.transform().local_scale());
    for (auto& c : src.components()) {
        // Components on their way out, or of a type that cannot be created, are left out of the
        // copy and get no map entry.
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

// Counts the object itself and all its descendants, inactive ones included.
int count_tree(const GameObject& g) {
    int n = 1;
    for (Transform* ch : g.transform().children()) n += count_tree(ch->game_object());
    return n;
}

// What a refused copy gives instead: an empty, inactive object, so the caller has something to hold
// and nothing of the original runs again.
GameObject& stand_in(const GameObject& original, Transform* parent) {
    GameObject& g = create_object(original.name() + "(Clone)", parent);
    g.set_active(false);
    return g;
}
}  // namespace

GameObject& instantiate(const GameObject& original, Transform* parent) {
    World& w = world();
    if (const Component* asker = asker_inside(original)) {
        asset_error(original.name(), "refusing to copy it from " + asker->describe_self() +
                                         ", which lies inside it (the copy would copy itself again)");
        return stand_in(original, parent);
    }
    MakingScope scope;
    const int objects = count_tree(original);
    // Checked for the whole tree before anything is made, so a copy is complete or refused,
    // whereas a document stops part way. With 49,990 objects made, a tree of 11 would reach 50,001
    // and is refused; one of 10 just fits.
    if (making().created + objects > kMaxObjectsPerCall ||
        depth_of(parent) + height_of(original.transform()) > kMaxDepth) {
        if (!making().capped) {
            making().capped = true;
            asset_error(original.name(), "copying it would pass " + std::to_string(kMaxObjectsPerCall) +
                                             " objects in one call or " + std::to_string(kMaxDepth) +
                                             " levels; refused");
        }
        return stand_in(original, parent);
    }
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> comps;
    ++w.building;
    GameObject& g = clone_tree(original, parent, ctx, comps);
    g.set_name(original.name() + "(Clone)");
    // clone_tree copied local values, which mean something else once the original's parent is
    // gone. An original at local x 1 under an unrotated, unscaled parent at x 10 must give a copy
    // at x 11, not 1. With a parent given, the local pose is kept.
    if (!parent) {
        g.transform().set_position(original.transform().position());
        g.transform().set_rotation(original.transform().rotation());
    }
    // Second pass: the map is complete, so a field's copy function can look up the counterpart of
    // any object or component copied above.
    for (auto& [s, d] : comps)
        for (auto& f : s->type()->fields) f.copy(*d, *s, ctx);
    --w.building;
    if (w.building == 0) activate_hierarchy(g);
    return g;
}

GameObject& instantiate(const GameObject& original, Vec3 pos, Quat rot, Transform* parent) {
    World& w = world();
    // Keeps the inner call from waking the copy, so its awake sees the pose set here and not the
    // original's.
    ++w.building;
    GameObject& g = instantiate(original, parent);
    g.transform().set_position(pos);
    g.transform().set_rotation(rot);
    --w.building;
    if (w.building == 0) activate_hierarchy(g);
    return g;
}

}  // namespace eng
