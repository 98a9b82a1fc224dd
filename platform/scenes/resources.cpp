// Resources by path, the data folder and layer names.
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/world.h"
#include "platform/describe.h"

namespace eng {

namespace {
// Shared state behind every resource lookup. by_path owns the loaded assets and paths is its
// reverse index, so the two are filled together and cleared together.
struct ResourceCache {
    std::filesystem::path root = DINO_SOURCE_ASSETS;
    // Keyed by path and type, so one file asked for as two types gives two separate assets.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> by_path;
    // Keys are bare addresses. They stay meaningful because by_path holds the asset alive, so its
    // address cannot be reused while the entry stands.
    std::map<const void*, std::string> paths;
    std::map<std::string, bool> reported;  // missing paths already logged
};
ResourceCache& cache() {
    static ResourceCache c;
    return c;
}

// Binary mode keeps the bytes as they are on disk, with no line-end translation. An empty file
// counts as success and leaves `out` empty; `out` is untouched when the file cannot be opened.
bool read_file(const std::filesystem::path& f, std::string& out) {
    std::ifstream in(f, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A path from data names files below a folder: relative, slash-separated, no "." or ".." parts.
bool safe_path(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        std::string_view part = p.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == ".." || part == ".") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

// Is `inner` (resolved) `outer` itself or below it?
bool within(const std::filesystem::path& outer, const std::filesystem::path& inner) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        // Iterating a path that ends in a separator yields a last empty part, which `inner` would
        // not have at that position.
        if (o->empty() && std::next(o) == outer.end()) break;  // a trailing separator
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

std::filesystem::path resources_dir() { return cache().root / "resources"; }

// The resource file for a path: the first extension that exists, resolved inside the resources folder.
std::filesystem::path locate(std::string_view path) {
    for (const char* ext : {".json", ".txt", ".bytes"}) {
        // The extension is appended, not replaced, so the path "level.1" looks for "level.1.json"
        // and keeps its own dot.
        std::string name = std::string(path) + ext;
        std::filesystem::path f = resources_dir() / name;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f, ec)) continue;
        std::filesystem::path inside = Resources::file_inside(resources_dir(), name);
        if (inside.empty()) log::error("resource path refused: '" + name + "' leads out of the resources folder");
        return inside;
    }
    return {};
}

// Reads one file, checks its kind and hands it to the type's loader. Each failure is logged here
// and returned as null; storing the result in the cache is left to the callers.
std::shared_ptr<void> load_file(const std::filesystem::path& f, std::string_view path, const char* kind,
                                const resources_detail::Loader& loader) {
    ResourceFile rf;
    rf.path = std::string(path);
    rf.file = f;
    if (!read_file(f, rf.text)) {
        log::error("resource '" + rf.path + "': cannot read " + f.string());
        return nullptr;
    }
    json doc;
    if (f.extension() == ".json") {
        // With exceptions turned off the parser returns a discarded value for bad input, which is
        // tested next.
        doc = json::parse(rf.text, nullptr, false);
        if (doc.is_discarded()) {
            log::error("resource '" + rf.path + "': malformed JSON in " + f.string());
            return nullptr;
        }
        // Points at a local, so a loader may use rf.json only during the call and must copy
        // whatever it wants to keep.
        rf.json = &doc;
        rf.kind = doc.is_object() && doc.contains("kind") && doc["kind"].is_string() ? doc["kind"].get<std::string>()
                                                                                       : std::string();
    } else {
        rf.kind = "text";
    }
    // A null kind turns into "", which matches JSON without a string \"kind\" field. Wanting
    // "text" skips the comparison, so a JSON file can also be read as plain text.
    std::string want = kind ? kind : "";
    if (want != "text" && rf.kind != want) {
        log::error("resource '" + rf.path + "' is of kind '" + rf.kind + "', not '" + want + "'");
        return nullptr;
    }
    std::shared_ptr<void> p;
    try {
        p = loader(rf);
    } catch (const std::exception& e) {  // a typed read that no check caught: the file is at fault
        log::error("resource '" + rf.path + "': a field of the wrong type in " + f.string() + " (" + e.what() + ")");
        return nullptr;
    }
    if (!p) log::error("resource '" + rf.path + "' could not be loaded as '" + want + "'");
    return p;
}
}  // namespace

// The cache is consulted first, then the path is checked, located and loaded. Failures are not
// cached, so a file that is repaired or added later is picked up by the next call.
std::shared_ptr<void> resources_detail::load(std::string_view path, std::type_index type, const char* kind,
                                             const Loader& loader) {
    auto& c = cache();
    auto key = std::make_pair(std::string(path), type);
    if (auto it = c.by_path.find(key); it != c.by_path.end()) return it->second;
    if (!safe_path(path)) {
        log::error("resource path refused: '" + std::string(path) + "'");
        return nullptr;
    }
    std::filesystem::path f = locate(path);
    if (f.empty()) {
        // The lookup inserts false for a new path, so the warning appears once per path until
        // clear_cache, while the disk is still searched on each call.
        if (!c.reported[key.first]) log::warning("resource not found: '" + std::string(path) + "'");
        c.reported[key.first] = true;
        return nullptr;
    }
    std::shared_ptr<void> p = load_file(f, path, kind, loader);
    if (p) {
        c.by_path[key] = p;
        c.paths[p.get()] = key.first;
    }
    return p;
}

// Looks at one folder without descending into subfolders; an empty name means the resources folder
// itself. A file that fails to load is left out and the rest still load.
std::vector<std::shared_ptr<void>> resources_detail::load_all(std::string_view folder, std::type_index type,
                                                              const char* kind, const Loader& loader) {
    std::vector<std::shared_ptr<void>> out;
    if (!folder.empty() && !safe_path(folder)) {
        log::error("resource folder refused: '" + std::string(folder) + "'");
        return out;
    }
    std::filesystem::path dir = folder.empty() ? resources_dir() : resources_dir() / std::string(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        log::warning("resource folder not found: '" + std::string(folder) + "'");
        return out;
    }
    // The text check above cannot see links, so the folder is resolved as well before it is
    // listed.
    if (!folder.empty() && Resources::file_inside(resources_dir(), folder).empty()) {
        log::error("resource folder refused: '" + std::string(folder) + "' leads out of the resources folder");
        return out;
    }
    std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string name = prefix + e.path().filename().string();
        std::filesystem::path inside = Resources::file_inside(resources_dir(), name);
        if (inside.empty()) log::error("resource path refused: '" + name + "' leads out of the resources folder");
        else files.push_back(e.path());
    }
    // Directory iteration has no defined order; sorting makes the result the same from run to run.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::string path = prefix + f.stem().string();
        auto key = std::make_pair(path, type);
        auto& c = cache();
        if (auto it = c.by_path.find(key); it != c.by_path.end()) {
            out.push_back(it->second);
            continue;
        }
        // Only files of the wanted kind belong to the list; others in the folder are skipped quietly.
        if (f.extension() == ".json" && std::string(kind) != "text") {
            // The kind is peeked at before load_file, which would log an error for each file of
            // another kind. The price is that a wanted JSON file is parsed twice on its first
            // load.
            std::string text;
            if (!read_file(f, text)) continue;
            json doc = json::parse(text, nullptr, false);
            if (doc.is_discarded()) {
                log::error("resource '" + path + "': malformed JSON in " + f.string());
                continue;
            }
            if (!doc.is_object() || !doc.contains("kind") || doc["kind"] != kind) continue;
        }
        if (auto p = load_file(f, path, kind, loader)) {
            // Same key form as in load, so a later load("folder/name") of this type returns this
            // very object.
            c.by_path[key] = p;
            c.paths[p.get()] = path;
            out.push_back(p);
        }
    }
    return out;
}

// Gives an empty string for a pointer that did not come from the cache, and for assets loaded
// before the last clear_cache.
std::string resources_detail::path_of(const void* p) {
    auto& m = cache().paths;
    auto it = m.find(p);
    return it == m.end() ? std::string() : it->second;
}

bool Resources::exists(std::string_view path) { return safe_path(path) && !locate(path).empty(); }

// Returns the resolved path, or an empty one on refusal or error. The file need not exist:
// weakly_canonical resolves the part that does, so callers must still handle a failed open.
std::filesystem::path Resources::file_inside(const std::filesystem::path& root, std::string_view relative) {
    if (!safe_path(relative)) return {};
    std::error_code ec;
    std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
    if (ec) return {};
    // Links are followed here, so a link inside root that points elsewhere resolves to its target
    // and then fails the within test.
    std::filesystem::path full = std::filesystem::weakly_canonical(root / std::string(relative), ec);
    if (ec || !within(base, full)) return {};
    return full;
}
// Cached assets are keyed by path relative to the root, so without the clear, old ones would be
// returned for the new folder.
void Resources::set_root(std::filesystem::path dir) {
    cache().root = std::move(dir);
    clear_cache();
}
const std::filesystem::path& Resources::root() { return cache().root; }
// Drops the cache's own references only: assets still held elsewhere live on, but a new load of
// the same path creates a second object.
void Resources::clear_cache() {
    auto& c = cache();
    c.by_path.clear();
    c.paths.clear();
    c.reported.clear();
}

std::shared_ptr<TextAsset> TextAsset::load_resource(const ResourceFile& f) {
    auto t = std::make_shared<TextAsset>();
    t->name = f.file.stem().string();
    t->text = f.text;
    return t;
}

// Needs f.json to be set. The name falls back from the first object's \"name\" to the file stem,
// and a name of the wrong type is logged without failing the load.
std::shared_ptr<Template> Template::load_resource(const ResourceFile& f) {
    const json& j = *static_cast<const json*>(f.json);
    if (!j.contains("objects") || !j["objects"].is_array() || j["objects"].empty() || !j["objects"][0].is_object()) {
        log::error(f.file.string() + ": a template needs a non-empty \"objects\" list");
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->path = f.path;
    t->name = f.file.stem().string();
    const json& first = j["objects"][0];
    if (first.contains("name")) {
        if (first["name"].is_string()) t->name = first["name"].get<std::string>();
        else log::error(f.file.string() + ": object #0: field 'name' must be a string, not " +
                        std::string(first["name"].type_name()) + "; using '" + t->name + "'");
    }
    // A deep copy, since the document behind f.json ends with load_file.
    t->doc = std::make_shared<json>(j);
    return t;
}

// ---------------------------------------------------------------------------------------------
// The data folder

namespace {
std::filesystem::path& data_path() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

// The location is chosen on the first call and then kept, so later changes to the environment have
// no effect. With XDG_DATA_HOME unset and HOME=/home/u it is /home/u/.local/share/dino.
const std::filesystem::path& data_dir::get() {
    auto& p = data_path();
    if (p.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) p = std::filesystem::path(xdg) / "dino";
        else if (home && *home) p = std::filesystem::path(home) / ".local/share/dino";
        else p = std::filesystem::temp_directory_path() / "dino";
    }
    // Runs on every call, so a folder deleted meanwhile is created again. On failure the path is
    // still returned, and the caller's own file access will fail.
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec) log::error("cannot create the data folder " + p.string() + ": " + ec.message());
    return p;
}

// Setting an empty path makes the next get() choose from the environment again.
void data_dir::set(std::filesystem::path p) { data_path() = std::move(p); }

// ---------------------------------------------------------------------------------------------
// Layers

namespace {
// 32 slots, one for each bit of the mask. Slots without a name, such as 3, hold an empty string.
std::array<std::string, 32>& layer_names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

// Empty slots are skipped so that "" gives -1 instead of the first unnamed layer. If two layers
// share a name, the lower index wins.
int layers::from_name(std::string_view name) {
    auto& n = layer_names();
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}
// The reference is to the live table entry, so a later set_name on that layer changes what it
// reads.
const std::string& layers::to_name(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? layer_names()[layer] : none;
}
void layers::set_name(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        log::error("layer index out of range: " + std::to_string(layer));
        return;
    }
    layer_names()[layer] = std::move(name);
}
// Unknown names are warned about and add no bit. With the default names, {"Water", "UI"} gives
// 1<<4 | 1<<5 = 48.
uint32_t layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = from_name(n);
        if (l < 0) log::warning("unknown layer name '" + std::string(n) + "'");
        else m |= 1u << l;
    }
    return m;
}

}  // namespace eng
