// Authoring program for the baked navigation meshes: loads each named scene from an assets folder the
// way the game does, builds the navigation mesh from its surfaces (the full build, never an earlier
// bake) and writes the finished mesh as "<out>/<scene name>.json", the resource "NavMeshes/<scene>".
// The same scene and settings write the same bytes.
//
//   navmesh_bake --assets DIR --out DIR SCENE...
//
// tools/gen_navmeshes.py runs it over every scene that holds a NavMeshSurface. Exits 1 naming a scene
// that does not load or gives no mesh.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/services.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

int main(int argc, char** argv) {
    std::string assets, out;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--assets" || a == "--out") && i + 1 < argc) (a == "--assets" ? assets : out) = argv[++i];
        else if (!a.empty() && a[0] != '-') names.push_back(a);
        else {
            std::fprintf(stderr, "usage: navmesh_bake --assets DIR --out DIR SCENE...\n");
            return 2;
        }
    }
    if (assets.empty() || out.empty() || names.empty()) {
        std::fprintf(stderr, "usage: navmesh_bake --assets DIR --out DIR SCENE...\n");
        return 2;
    }
    namespace fs = std::filesystem;
    dino::register_modules();
    eng::log::set_echo(false);
    eng::Resources::set_root(assets);
    const fs::path data = fs::temp_directory_path() / ("dino-navmesh-bake-" + std::to_string(::getpid()));
    eng::data_dir::set(data);
    eng::prefs::open(data / "prefs.sqlite");
    fs::create_directories(out);
    int rc = 0;
    for (const std::string& name : names) {
        eng::Engine::reset();
        if (!eng::scenes::load_now(name)) {
            std::fprintf(stderr, "navmesh_bake: scene '%s' does not load\n", name.c_str());
            rc = 1;
            continue;
        }
        if (!eng::navigation::build_from_surfaces()) {
            std::fprintf(stderr, "navmesh_bake: scene '%s' gives no navigation mesh\n", name.c_str());
            rc = 1;
            continue;
        }
        std::ofstream f(fs::path(out) / (name + ".json"), std::ios::binary);
        f << eng::navigation::baked_mesh_text();
        if (!f) {
            std::fprintf(stderr, "navmesh_bake: cannot write the mesh of '%s'\n", name.c_str());
            rc = 1;
        }
    }
    eng::Engine::reset();
    eng::prefs::close();
    fs::remove_all(data);
    return rc;
}
