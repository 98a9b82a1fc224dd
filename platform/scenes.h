// Scenes (the build list, loading and unloading, the scene-loaded event), resources by path, and the
// per-installation data folder.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine.h"

namespace eng {

struct Scene {
    std::string name;
    int build_index = -1;  // -1 for the persistent scene and scenes made in code
    bool loaded = false;
    std::vector<GameObject*> root_objects() const;
    bool is_valid() const { return loaded; }
};

enum class LoadSceneMode { Single, Additive };

class SceneLoad : public AsyncOperation {
public:
    std::string scene;
    LoadSceneMode mode = LoadSceneMode::Single;
};

namespace scenes {
// The build list (assets/build.json).
int count_in_build();
std::string name_at(int build_index);  // empty when out of range
int index_of(std::string_view name);    // -1 when not in the build

// Loads replace the current scenes (Single) or add to them (Additive). A synchronous load happens at
// the end of the current frame; an asynchronous one reports progress and activates at the end of a
// frame once allowed. Asking for a scene that is already loading does nothing and returns that load.
void load(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
void load(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<SceneLoad> load_async(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<SceneLoad> load_async(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
// Loads at once, inside the call (tests and the runner's start).
bool load_now(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
void unload(std::string_view name);
void unload(int build_index);

Scene& active();
// Makes a loaded scene the active one (new objects land in it; "expect scene" reads it). False when
// the scene is not loaded.
bool set_active(Scene& s);
Scene* find(std::string_view name);
Scene& persistent();  // objects marked to survive scene loads
std::vector<Scene*> loaded();
// Asset problems seen while building objects from files (unknown types or fields, bad references,
// malformed JSON) since start-up or the last reset; the runner fails a run that had any.
int asset_errors();

// Raised after a loaded scene's objects exist and are enabled, before their start. Handlers run in
// the order they subscribed; one added while that very scene was being created is not called for it.
// A handler with an owner is dropped once the owner is destroyed (or is being destroyed).
int on_loaded(std::function<void(Scene&, LoadSceneMode)> fn, const Component* owner = nullptr);
void remove_on_loaded(int id);
}  // namespace scenes

// ---------------------------------------------------------------------------------------------
// Resources under assets/resources/, by the path the game uses ("Characters/Rex", "Texts/en").

// A parsed resource file handed to a type's loader.
struct ResourceFile {
    std::string path;       // as asked, without extension
    std::filesystem::path file;
    std::string text;       // the file's contents
    const void* json = nullptr;  // parsed JSON (nlohmann::json) when the file is .json, else null
    std::string kind;       // the JSON "kind" member, or "text" for plain text files
};

// An object template ("prefab"): objects and components in the scene format.
class Template {
public:
    std::string path;
    std::string name;  // the root object's name
    std::shared_ptr<const void> doc;  // parsed file (nlohmann::json)
    static constexpr const char* kind = "template";
    static std::shared_ptr<Template> load_resource(const ResourceFile& f);
};

class TextAsset {
public:
    std::string name;
    std::string text;
    static constexpr const char* kind = "text";
    static std::shared_ptr<TextAsset> load_resource(const ResourceFile& f);
};

namespace resources_detail {
using Loader = std::function<std::shared_ptr<void>(const ResourceFile&)>;
std::shared_ptr<void> load(std::string_view path, std::type_index type, const char* kind, const Loader& loader);
std::vector<std::shared_ptr<void>> load_all(std::string_view folder, std::type_index type, const char* kind,
                                            const Loader& loader);
std::string path_of(const void* p);
}  // namespace resources_detail

struct Resources {
    // T provides `static constexpr const char* kind` and `static std::shared_ptr<T> load_resource(const ResourceFile&)`.
    // One shared instance per path and type. A missing or unreadable path logs and gives null.
    template <class T>
    static std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(resources_detail::load(path, typeid(T), T::kind, loader<T>()));
    }
    // Every resource of T's kind directly in a folder, ordered by file name.
    template <class T>
    static std::vector<std::shared_ptr<T>> load_all(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& p : resources_detail::load_all(folder, typeid(T), T::kind, loader<T>()))
            out.push_back(std::static_pointer_cast<T>(p));
        return out;
    }
    static std::string path_of(const void* asset) { return resources_detail::path_of(asset); }
    static bool exists(std::string_view path);
    // The one check for every file path that comes from data: `relative` (slash-separated, no "." or ".."
    // parts, not absolute) joined to `root` and resolved, symlinks included. Empty when it is malformed or
    // leads out of `root`; open the path returned, not the one given.
    static std::filesystem::path file_inside(const std::filesystem::path& root, std::string_view relative);
    static void set_root(std::filesystem::path assets_dir);  // the folder holding build.json and resources/
    static const std::filesystem::path& root();
    static void clear_cache();

private:
    template <class T>
    static resources_detail::Loader loader() {
        return [](const ResourceFile& f) -> std::shared_ptr<void> { return T::load_resource(f); };
    }
};

// Instantiating templates; the clone is named after the template with "(Clone)" unless renamed.
GameObject* instantiate(const Template& t, Transform* parent = nullptr);
GameObject* instantiate(const Template& t, Vec3 pos, Quat rot, Transform* parent = nullptr);
GameObject* instantiate(std::string_view resource_path, Vec3 pos, Quat rot);  // logs and gives null when missing

// Builds the objects of a scene-format document into the given scene. Exposed for tests and tools.
// Returns the root objects created, or an empty list after logging what was wrong and where.
std::vector<GameObject*> build_objects(const void* json_doc, std::string_view file, Scene* scene,
                                       Transform* parent = nullptr, bool awaken = true);

// ---------------------------------------------------------------------------------------------
// The per-installation data folder: the preference store, screenshots, caches.

namespace data_dir {
const std::filesystem::path& get();  // created on first use
void set(std::filesystem::path p);
}  // namespace data_dir

}  // namespace eng
