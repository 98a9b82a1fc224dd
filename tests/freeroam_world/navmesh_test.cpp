// The maps' baked navigation meshes: a session on a map takes its bake instead of building a mesh, and
// the bake finds the same paths as a mesh built at run time from the map's surfaces.
#include "platform/navigation.h"
#include "shell/game_controller.h"
#include "shell/scene_prefabs.h"
#include "world_fixture.h"

using namespace eng;
using world_test::WorldTest;

namespace {

struct BakedMapTest : WorldTest {};

// Path corners between pseudo-random points across the map (the same points every run).
std::vector<Vec3> sampled_paths(float half_size) {
    std::vector<Vec3> all;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 16777216.0f * 2 - 1) * half_size;
    };
    for (int i = 0; i < 40; ++i) {
        Vec3 a(next(), 0, next()), b(next(), 0, next());
        auto r = navigation::calculate_path(a, b);
        all.push_back(Vec3(static_cast<float>(r.status), static_cast<float>(r.corners.size()), -1));
        all.insert(all.end(), r.corners.begin(), r.corners.end());
    }
    return all;
}

TEST_F(BakedMapTest, SessionTakesTheBakeAndItFindsTheSamePathsAsABuiltMesh) {
    struct Case {
        const char* map;
        float half_size;  // of the walkable ground
    };
    for (const Case c : {Case{"Hra", 94}, Case{"Hra 19", 182}}) {
        SCOPED_TRACE(c.map);
        enter_fresh_world();
        prefs::set_int("single", 1);
        prefs::set_string("dinoName", "ankylosaurus");
        GameObject& g = create_object("GameController");
        g.add_component<ScenePrefabs>();
        g.add_component<RUzi::Skripty::GameController>();
        Engine::step(1.0f / 60);
        ASSERT_TRUE(scenes::load_now(c.map));
        Engine::step_frames(30, 1.0f / 60);  // the people walk: the mesh is in use
        EXPECT_EQ(navigation::mesh_origin(), std::string("NavMeshes/") + c.map);
        EXPECT_FALSE(log::contains("navigation:"));
        const int polys = navigation::polygon_count();
        const std::vector<Vec3> baked = sampled_paths(c.half_size);
        int found = 0;
        for (size_t i = 0; i < baked.size(); i += static_cast<size_t>(baked[i].y) + 1)
            found += baked[i].x == static_cast<float>(NavPathStatus::Complete) && baked[i].y >= 2;
        EXPECT_GT(found, 30);

        ASSERT_TRUE(navigation::build_from_surfaces());
        EXPECT_EQ(navigation::mesh_origin(), "built");
        EXPECT_EQ(navigation::polygon_count(), polys);
        EXPECT_EQ(sampled_paths(c.half_size), baked);
    }
}

}  // namespace
