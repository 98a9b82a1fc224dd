// Baked navigation meshes: a bake made from a scene's surfaces is taken as it is when that scene loads;
// one made from other surfaces, or one that does not read, is logged and the mesh is built instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/describe.h"
#include "platform/navigation.h"
#include "platform/scenes.h"

using namespace eng;

namespace {

namespace fs = std::filesystem;

const char* kWalk = R"({"objects": [
  {"id": 1, "name": "Ground", "position": [0, -0.1, 0],
   "components": [{"type": "NavMeshSurface", "size": [40, 0.2, 30]}]},
  {"id": 2, "name": "Block", "position": [0, 1, 0],
   "components": [{"type": "NavMeshSurface", "size": [4, 2, 18], "walkable": false}]}
]})";

struct BakedTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        register_navigation_module();
        root = fs::temp_directory_path() / ("dino-nav-baked-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "resources" / "NavMeshes");
        write("build.json", R"({"scenes": ["Walk"]})");
        write("scenes/Walk.json", kWalk);
        Resources::set_root(root);
        Engine::reset();
        navigation::settings() = NavBuildSettings{};
        log::clear();
        log::set_echo(false);
    }
    void TearDown() override {
        Engine::reset();
        navigation::settings() = NavBuildSettings{};
        Resources::set_root(DINO_TEST_DIR "/assets");
        log::set_echo(true);
        fs::remove_all(root);
    }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel, std::ios::binary) << text;
        Resources::clear_cache();
    }
    // Loads the scene afresh and bakes what the full build makes of it.
    std::string bake() {
        EXPECT_TRUE(scenes::load_now("Walk"));
        EXPECT_TRUE(navigation::build_from_surfaces());
        EXPECT_EQ(navigation::mesh_origin(), "built");
        return navigation::baked_mesh_text();
    }
    // Corners of paths across the floor and round the block, as one list to compare.
    static std::vector<Vec3> paths() {
        std::vector<Vec3> all;
        const Vec3 ends[][2] = {{{-15, 0, 0}, {15, 0, 0}}, {{-15, 0, -10}, {12, 0, 11}}, {{5, 0, 5}, {-6, 0, -12}}};
        for (auto& e : ends) {
            auto r = navigation::calculate_path(e[0], e[1]);
            EXPECT_EQ(r.status, NavPathStatus::Complete);
            all.insert(all.end(), r.corners.begin(), r.corners.end());
            all.push_back(Vec3(-1, -1, -1));  // between paths
        }
        return all;
    }
};

TEST_F(BakedTest, BakeMadeFromTheSceneIsTakenAndFindsTheSamePaths) {
    const std::string text = bake();
    ASSERT_FALSE(text.empty());
    const std::vector<Vec3> built = paths();
    EXPECT_GT(built.size(), 6u);  // round the block: more than start and end
    const int built_polys = navigation::polygon_count();

    write("resources/NavMeshes/Walk.json", text);
    ASSERT_TRUE(scenes::load_now("Walk"));
    EXPECT_EQ(navigation::mesh_origin(), "NavMeshes/Walk");
    EXPECT_EQ(navigation::polygon_count(), built_polys);
    EXPECT_EQ(paths(), built);
    EXPECT_EQ(navigation::baked_mesh_text(), text);  // what was read is what was written
    EXPECT_FALSE(log::contains("navigation:"));

    // The full build on demand ignores the bake and makes the same mesh.
    EXPECT_TRUE(navigation::build_from_surfaces());
    EXPECT_EQ(navigation::mesh_origin(), "built");
    EXPECT_EQ(navigation::baked_mesh_text(), text);
}

// The map changed after baking (the block moved), or the build's settings did: the bake is logged as
// made from other surfaces and the mesh is built from what the scene holds now.
TEST_F(BakedTest, BakeOfOtherSurfacesOrSettingsIsLoggedAndTheMeshBuilt) {
    const std::string text = bake();
    write("resources/NavMeshes/Walk.json", text);

    std::string moved = kWalk;
    moved.replace(moved.find("\"position\": [0, 1, 0]"), 21, "\"position\": [6, 1, 0]");
    write("scenes/Walk.json", moved);
    const std::string fresh = bake();
    ASSERT_NE(fresh, text);
    const std::vector<Vec3> built = paths();
    log::clear();

    ASSERT_TRUE(scenes::load_now("Walk"));
    EXPECT_EQ(navigation::mesh_origin(), "built");
    EXPECT_TRUE(log::contains("navigation: the baked mesh 'NavMeshes/Walk' was made from other surfaces"));
    EXPECT_EQ(paths(), built);

    write("scenes/Walk.json", kWalk);
    log::clear();
    navigation::settings().agent_radius = 0.8f;
    ASSERT_TRUE(scenes::load_now("Walk"));
    EXPECT_EQ(navigation::mesh_origin(), "built");
    EXPECT_TRUE(log::contains("navigation: the baked mesh 'NavMeshes/Walk' was made from other surfaces"));
}

// A bake that does not read (broken text, an index out of range, a count that does not add up) is
// refused with a line naming what is wrong; the scene still gets its mesh, built.
TEST_F(BakedTest, BrokenBakeIsRefusedAndTheMeshBuilt) {
    const json good = json::parse(bake());
    const std::vector<Vec3> built = paths();
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* line;
    };
    const Case cases[] = {
        {"polygon vertex past the vertices", [](json& j) { j["polys"][0] = 60000; }, "vertex is out of range"},
        {"neighbour past the polygons", [](json& j) { j["polys"][j["nvp"].get<int>()] = 30000; },
         "neighbour is out of range"},
        {"two vertices only", [](json& j) { j["polys"][2] = 0xffff; }, "fewer than three vertices"},
        {"areas short", [](json& j) { j["areas"].erase(0); }, "bad \"areas\""},
        {"detail mesh past its vertices", [](json& j) { j["detail_meshes"][0] = 1u << 30; },
         "detail mesh is out of range"},
        {"detail triangle past its vertices", [](json& j) { j["detail_tris"][0] = 250; },
         "detail triangle's vertex is out of range"},
        {"too many slots", [](json& j) { j["nvp"] = 7; }, "\"nvp\" out of range"},
        {"no cell size", [](json& j) { j["cs"] = 0; }, "bad cell sizes"},
        {"a text for a number", [](json& j) { j["detail_verts"][1] = "up"; }, "bad \"detail_verts\""},
        {"a negative index", [](json& j) { j["verts"][0] = -3; }, "bad \"verts\""},
        {"no fingerprint", [](json& j) { j.erase("source"); }, "no \"source\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json spoilt = good;
        c.spoil(spoilt);
        write("resources/NavMeshes/Walk.json", spoilt.dump());
        log::clear();
        ASSERT_TRUE(scenes::load_now("Walk"));
        EXPECT_EQ(navigation::mesh_origin(), "built");
        EXPECT_TRUE(log::contains(c.line));
        EXPECT_TRUE(log::contains("navigation: the baked mesh 'NavMeshes/Walk' does not read; building the mesh"));
        EXPECT_EQ(paths(), built);
    }
    write("resources/NavMeshes/Walk.json", "{\"kind\": \"navmesh\", \"polys\": [1, 2");
    log::clear();
    ASSERT_TRUE(scenes::load_now("Walk"));
    EXPECT_EQ(navigation::mesh_origin(), "built");
    EXPECT_EQ(paths(), built);
}

}  // namespace
