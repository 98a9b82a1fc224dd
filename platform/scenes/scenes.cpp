// The build list, scene loading and unloading, and the scene-loaded event.
#include <fstream>

#include "platform/core/world.h"
#include "platform/describe.h"

namespace eng {

void reset_asset_errors();

namespace {
// has_owner tells a handler registered without an owner, which stays until removed, from one whose
// owner has since gone; `owner` alone is empty in both cases. A null fn marks an entry as removed.
struct LoadedHandler {
    int id;
    std::function<void(Scene&, LoadSceneMode)> fn;
    Ref<Component> owner;
    bool has_owner;
};

struct Request {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<SceneLoad> op;  // null for a synchronous request
};

// Calls during a frame only queue work here; scenes_end_of_frame carries it out, so scenes are not
// torn down under code that is still running.
struct SceneState {
    bool build_read = false;
    std::vector<std::string> build;
    std::vector<LoadedHandler> handlers;
    // The last id handed out. It also marks a moment in time: handlers registered later have
    // higher ids.
    int next_handler = 0;
    std::vector<Request> requests;       // synchronous, performed at the end of the frame
    std::vector<Request> async;          // progressing, activated in order
    std::vector<std::string> unloads;
};
SceneState& state() {
    static SceneState s;
    return s;
}

// Called by each function that needs the build list, and does its work once until scenes_reset. It
// also applies the layer names from the same file.
void read_build() {
    auto& s = state();
    if (s.build_read) return;
    // Set before reading, so a missing or broken file is reported once and not on every query.
    s.build_read = true;
    std::filesystem::path f = Resources::root() / "build.json";
    std::ifstream in(f);
    if (!in) {
        log::error("build list missing: " + f.string());
        return;
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        log::error(f.string() + ": expected {\"scenes\": [names...]}");
        return;
    }
    for (auto& n : doc["scenes"]) {
        if (!n.is_string()) {
            log::error(f.string() + ": scene names must be strings");
            continue;
        }
        // A name is a file under scenes/; one that could lead elsewhere is refused (and keeps its place,
        // so the build indexes of the scenes after it do not move).
        std::string name = n.get<std::string>();
        if (Resources::file_inside(Resources::root() / "scenes", name + ".json").empty()) {
            log::error(f.string() + ": scene name refused: '" + name + "' is not a file inside scenes/");
            name.clear();
        }
        s.build.push_back(std::move(name));
    }
    if (doc.contains("layers") && doc["layers"].is_object())
        for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
            // Stays -1 when the key is not a number, which lets the range test below report both
            // cases.
            int l = -1;
            try {
                l = std::stoi(it.key());
            } catch (...) {
            }
            if (l < 0 || l > 31 || !it.value().is_string()) log::error(f.string() + ": bad layer entry " + it.key());
            else layers::set_name(l, it.value().get<std::string>());
        }
}

// Scenes are held by unique_ptr, so the returned pointer survives growth of the list. The
// persistent scene must exist already, or the new one would take its slot 0.
Scene* add_scene(std::string name, int index) {
    auto sc = std::make_unique<Scene>();
    sc->name = std::move(name);
    sc->build_index = index;
    sc->loaded = true;
    world().scenes.push_back(std::move(sc));
    return world().scenes.back().get();
}

// Ids are collected first and resolved one at a time, because destroying an object can change
// w.objects or take another collected root with it. A root that is already gone resolves to null
// and is skipped.
void destroy_scene_objects(Scene* sc, bool immediate) {
    World& w = world();
    std::vector<ObjectId> roots;
    for (GameObject* g : w.objects)
        if (g && g->scene() == sc && !g->transform().parent()) roots.push_back(g->id());
    for (ObjectId id : roots)
        if (auto* g = dynamic_cast<GameObject*>(detail::resolve(id))) {
            if (immediate) EngineAccess::destroy_object_now(*g, false);
            else destroy(g);
        }
}

// Frees the Scene, so `sc` must not be used afterwards; its objects have to be destroyed before.
void remove_scene(Scene* sc) {
    World& w = world();
    sc->loaded = false;
    if (w.active_scene == sc) w.active_scene = nullptr;
    for (auto it = w.scenes.begin(); it != w.scenes.end(); ++it)
        if (it->get() == sc) {
            w.scenes.erase(it);
            break;
        }
    // Slot 0 is the persistent scene, so more than one entry means a real scene remains. Removing
    // B from [persistent, A, B] while B is active makes A active; removing A as well creates a
    // nameless scene with index -1.
    if (!w.active_scene) w.active_scene = w.scenes.size() > 1 ? w.scenes.back().get() : nullptr;
    if (!w.active_scene) w.active_scene = add_scene("", -1);
}

// Calls the handlers that existed before the scene was built. With last_handler 4, a component
// that registers as 5 while being created is not called for its own scene.
void raise_loaded(Scene& sc, LoadSceneMode mode, int last_handler) {
    auto& hs = state().handlers;
    // Walks by index and rereads the size, since a handler may register another and make the
    // vector reallocate.
    for (size_t i = 0; i < hs.size(); ++i) {
        if (hs[i].id > last_handler || !hs[i].fn) continue;
        if (hs[i].has_owner && (!hs[i].owner || EngineAccess::destroying(*hs[i].owner))) {
            hs[i].fn = nullptr;
            continue;
        }
        auto fn = hs[i].fn;  // the handler may unsubscribe itself
        fn(sc, mode);
    }
    // Removed entries are only blanked during the loop, so positions do not shift; they are erased
    // here.
    std::erase_if(hs, [](const LoadedHandler& h) { return !h.fn; });
}

// The common end of all load routes. The file is opened and parsed before anything is destroyed,
// so a false return leaves the loaded scenes as they were.
bool perform(const std::string& name, LoadSceneMode mode) {
    World& w = world();
    int index = scenes::index_of(name);
    if (index < 0) {
        log::error("scene '" + name + "' is not in the build list");
        return false;
    }
    std::filesystem::path f = Resources::file_inside(Resources::root() / "scenes", name + ".json");
    std::ifstream in;
    if (!f.empty()) in.open(f);
    json doc = in ? json::parse(in, nullptr, false) : json();
    if (!in || doc.is_discarded()) {
        // The current scenes stay: a broken file must not leave the player in an empty world.
        LoadContext ctx;
        ctx.file = "scenes/" + name + ".json";
        ctx.fail(in ? "malformed JSON" : "scene file missing");
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        // A copy of the list, because remove_scene edits w.scenes. All objects of the old scenes
        // go first, then compact, then the scenes themselves.
        std::vector<Scene*> old;
        for (auto& sc : w.scenes)
            if (sc.get() != persistent_scene()) old.push_back(sc.get());
        for (Scene* sc : old) destroy_scene_objects(sc, true);
        EngineAccess::compact();
        for (Scene* sc : old) remove_scene(sc);
        // remove_scene leaves an empty placeholder active; the new scene replaces it.
        for (auto it = w.scenes.begin(); it != w.scenes.end();)
            if (it->get() != persistent_scene()) it = w.scenes.erase(it);
            else ++it;
    }
    Scene* sc = add_scene(name, index);
    // For a Single load active_scene refers to a scene just erased, so it has to be replaced
    // before anything reads it. An additive load takes over only if no ordinary scene is active.
    if (mode == LoadSceneMode::Single || !w.active_scene || w.active_scene == persistent_scene()) w.active_scene = sc;
    // Taken before building, so that handlers registered by the new objects can be told apart.
    int last_handler = state().next_handler;
    Scene* prev_active = w.active_scene;
    w.active_scene = sc;  // objects created while building land in the new scene
    auto roots = build_objects(&doc, "scenes/" + name + ".json", sc, nullptr, true);
    // Restored before the event, so handlers of an additive load see the scene that was active
    // before. If the new scene took over above, prev_active is that scene and nothing changes.
    if (mode == LoadSceneMode::Additive) w.active_scene = prev_active;
    raise_loaded(*sc, mode, last_handler);
    return true;
}

// An index out of range and the blank place of a refused entry both give an empty name and an
// error.
std::string resolve_name(int index) {
    std::string n = scenes::name_at(index);
    if (n.empty()) log::error("no scene at build index " + std::to_string(index));
    return n;
}
}  // namespace

// Created on demand as the first scene. Other code finds it by position, so nothing may be
// inserted before it or erase it while other scenes remain.
Scene* persistent_scene() {
    World& w = world();
    if (w.scenes.empty()) {
        auto p = std::make_unique<Scene>();
        p->name = "DontDestroyOnLoad";
        p->loaded = true;
        w.scenes.push_back(std::move(p));
    }
    return w.scenes[0].get();
}

std::vector<GameObject*> Scene::root_objects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : world().objects)
        if (g && g->scene() == this && !g->transform().parent() && !EngineAccess::destroying(*g)) out.push_back(g);
    return out;
}

int scenes::count_in_build() {
    read_build();
    return static_cast<int>(state().build.size());
}
std::string scenes::name_at(int i) {
    read_build();
    auto& b = state().build;
    return i >= 0 && i < static_cast<int>(b.size()) ? b[static_cast<size_t>(i)] : std::string();
}
// Returns the first match if a name is listed twice.
int scenes::index_of(std::string_view name) {
    read_build();
    if (name.empty()) return -1;  // the place of a refused entry, or a scene made in code
    auto& b = state().build;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == name) return static_cast<int>(i);
    return -1;
}

// Takes effect at the end of the frame. Repeating a name already queued does nothing, even with
// another mode: the first request stands.
void scenes::load(std::string_view name, LoadSceneMode mode) {
    auto& s = state();
    for (auto& r : s.requests)
        if (r.name == name) return;  // already asked for
    if (index_of(name) < 0) {
        log::error("cannot load scene '" + std::string(name) + "': not in the build list");
        return;
    }
    s.requests.push_back({std::string(name), mode, nullptr});
}
void scenes::load(int index, LoadSceneMode mode) {
    std::string n = resolve_name(index);
    if (!n.empty()) load(n, mode);
}

// Asking again for a scene still in progress returns the same operation, so its callers share one
// progress and one activation flag.
std::shared_ptr<SceneLoad> scenes::load_async(std::string_view name, LoadSceneMode mode) {
    auto& s = state();
    for (auto& r : s.async)
        if (r.name == name) return r.op;
    auto op = std::make_shared<SceneLoad>();
    op->scene = std::string(name);
    op->mode = mode;
    if (index_of(name) < 0) {
        log::error("cannot load scene '" + std::string(name) + "': not in the build list");
        // Finished at once, so code waiting on `done` does not wait forever. `completed` is not
        // raised on this route.
        op->done = true;
        op->progress = 1;
        return op;
    }
    s.async.push_back({std::string(name), mode, op});
    return op;
}
std::shared_ptr<SceneLoad> scenes::load_async(int index, LoadSceneMode mode) {
    std::string n = resolve_name(index);
    if (n.empty()) {
        auto op = std::make_shared<SceneLoad>();
        op->done = true;
        op->progress = 1;
        return op;
    }
    return load_async(n, mode);
}

// Runs inside the call and skips the queue, so a Single load destroys the current scenes before it
// returns.
bool scenes::load_now(std::string_view name, LoadSceneMode mode) { return perform(std::string(name), mode); }

// The name is not checked until the end of the frame, where one that is not loaded gives a
// warning.
void scenes::unload(std::string_view name) { state().unloads.push_back(std::string(name)); }
void scenes::unload(int index) {
    std::string n = resolve_name(index);
    if (!n.empty()) unload(n);
}

Scene& scenes::active() {
    World& w = world();
    if (!w.active_scene) {
        // Must come first, so that the scene added next does not land in slot 0.
        persistent_scene();
        w.active_scene = add_scene("", -1);
    }
    return *w.active_scene;
}
// The address is matched against the world's list before s.loaded is read. The persistent scene is
// refused.
bool scenes::set_active(Scene& s) {
    World& w = world();
    for (auto& sc : w.scenes)
        if (sc.get() == &s && sc.get() != persistent_scene() && s.loaded) {
            w.active_scene = &s;
            return true;
        }
    return false;
}
Scene* scenes::find(std::string_view name) {
    for (auto& sc : world().scenes)
        if (sc->name == name && sc.get() != persistent_scene()) return sc.get();
    return nullptr;
}
Scene& scenes::persistent() { return *persistent_scene(); }
std::vector<Scene*> scenes::loaded() {
    std::vector<Scene*> out;
    for (auto& sc : world().scenes)
        if (sc.get() != persistent_scene()) out.push_back(sc.get());
    return out;
}

// Ids start at 1 and scenes_reset does not restart them, so an id kept from before a reset cannot
// remove a newer handler.
int scenes::on_loaded(std::function<void(Scene&, LoadSceneMode)> fn, const Component* owner) {
    auto& s = state();
    s.handlers.push_back({++s.next_handler, std::move(fn), Ref<Component>(const_cast<Component*>(owner)), owner != nullptr});
    return s.next_handler;
}
// Blanks the entry instead of erasing it, because it may be called from a handler while
// raise_loaded walks the list.
void scenes::remove_on_loaded(int id) {
    for (auto& h : state().handlers)
        if (h.id == id) h.fn = nullptr;
}

// Frame hooks called by the core.

void scenes_frame() {
    // An asynchronous load reads a quarter of its file per frame, then waits at 0.9 for activation.
    for (auto& r : state().async) {
        // Starting from 0, progress goes 0.3, 0.6, 0.9 over three frames. It is a counter only:
        // the file is read in perform, on activation.
        if (r.op->progress < 0.9f) r.op->progress = std::min(0.9f, r.op->progress + 0.3f);
    }
}

// Unloads run first, then at most one asynchronous load, then the queued loads. A load requested
// by a `completed` listener therefore still runs in this same pass.
void scenes_end_of_frame() {
    auto& s = state();
    World& w = world();
    if (!s.unloads.empty()) {
        // The list is taken out before the loop, since destroying objects may queue further
        // unloads; those wait for the next frame.
        auto names = std::move(s.unloads);
        s.unloads.clear();
        for (auto& n : names) {
            Scene* sc = scenes::find(n);
            if (!sc) {
                log::warning("cannot unload scene '" + n + "': not loaded");
                continue;
            }
            destroy_scene_objects(sc, true);
            EngineAccess::compact();
            remove_scene(sc);
        }
    }
    if (!s.async.empty()) {
        // Only the front is considered, so a load held back by allow_scene_activation also holds
        // back those behind it.
        Request& r = s.async.front();
        if (r.op->progress >= 0.9f && r.op->allow_scene_activation) {
            // Moved out and erased before perform, which may run code that calls load_async and
            // would leave `r` dangling.
            Request done = std::move(r);
            s.async.erase(s.async.begin());
            perform(done.name, done.mode);
            done.op->progress = 1;
            // Set whether or not perform succeeded, and before the listeners run, so they see a
            // finished operation.
            done.op->done = true;
            done.op->completed.invoke(*done.op);
        }
    }
    if (!s.requests.empty()) {
        auto reqs = std::move(s.requests);
        s.requests.clear();
        for (auto& r : reqs) perform(r.name, r.mode);
    }
    (void)w;
}

// Returns to the starting state: the persistent scene in slot 0 and a nameless active scene after
// it. Every Scene pointer from before is invalid, and the build list is read again on next use.
void scenes_reset() {
    World& w = world();
    auto& s = state();
    s.requests.clear();
    s.async.clear();
    s.unloads.clear();
    s.handlers.clear();
    s.build_read = false;
    s.build.clear();
    w.scenes.clear();
    w.active_scene = nullptr;
    persistent_scene();
    w.active_scene = add_scene("", -1);
    reset_asset_errors();
}

}  // namespace eng
