#include <string>

#include "fresh_world.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

using namespace eng;

namespace {

struct MapsTest : test_support::FreshWorld, ::testing::WithParamInterface<std::string> {
    void SetUp() override {
        FreshWorld::SetUp();
        prefs::set_int("single", 1);
        prefs::set_string("male", "Humans/Male3");
        prefs::set_string("female", "Humans/Female3");
    }
};

// The first warning or error line, to say what went wrong.
std::string first_problem() {
    for (const LogLine& l : log::lines())
        if (l.level != LogLevel::Info) return l.text;
    return {};
}

// Objects with the tag that carry a component of the type.
int count(std::string_view tag, std::string_view type) {
    int n = 0;
    for (GameObject* g : all_objects(true))
        if (g->compare_tag(tag) && g->get_component(type)) ++n;
    return n;
}

TEST_P(MapsTest, LoadsCleanAndHoldsTheWorld) {
    const std::string& map = GetParam();
    ASSERT_TRUE(scenes::load_now(map)) << map;
    EXPECT_EQ(scenes::asset_errors(), 0) << map << ": " << first_problem();
    Engine::run_for(1.0);
    EXPECT_EQ(scenes::asset_errors(), 0) << map;

    GameObject* spawn = nullptr;
    for (GameObject* g : all_objects(true))
        if (g->get_component("SpawnController")) spawn = g;
    ASSERT_TRUE(spawn) << map;
    EXPECT_GE(spawn->transform().child_count(), 3) << map;
    EXPECT_GE(count("Rigid", "Destrukce_domu"), 4) << map;
    EXPECT_GE(count("auto", "explozeAuta"), 4) << map;
    EXPECT_GE(count("male", "vypniPostavu") + count("female", "vypniPostavu"), 10) << map;
    // Every spawn point looks down a street into the city: 30 m ahead there is still ground.
    for (Transform* point : spawn->transform().children()) {
        Vec3 ahead = point->position() + point->forward() * 30 + Vec3(0, 5, 0);
        EXPECT_TRUE(physics::raycast(ahead, Vec3(0, -1, 0), 10)) << map << ": " << point->game_object().name();
    }
    // The ground's edge is closed: from just inside each side, a ray outwards meets a wall.
    GameObject* ground = nullptr;
    for (GameObject* g : all_objects(true))
        if (g->name() == "Ground" && g->get_component<BoxCollider>()) ground = g;
    ASSERT_TRUE(ground) << map;
    Bounds b = ground->get_component<BoxCollider>()->bounds();
    for (Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        Vec3 from = Vec3(b.center.x, 1, b.center.z) + Vec3(dir.x * (b.extents.x - 1), 0, dir.z * (b.extents.z - 1));
        EXPECT_TRUE(physics::raycast(from, dir, 5)) << map << ": open edge towards " << dir.x << "," << dir.z;
    }
    GameObject* room = nullptr;
    for (GameObject* g : all_objects(true))
        if (g->compare_tag("Room")) room = g;
    ASSERT_TRUE(room) << map;
    // The match controller sits among the online objects, which single-player play switches off.
    EXPECT_FALSE(room->active_in_hierarchy()) << map;
    EXPECT_TRUE(room->get_component("RoomMultiplayerMenu")) << map;
    EXPECT_TRUE(room->get_component("RoomView")) << map;
    // Every building and car is a networked scene object.
    for (GameObject* g : all_objects(true))
        if (g->get_component("Destrukce_domu") || g->get_component("explozeAuta")) {
            EXPECT_TRUE(g->get_component("RoomView")) << map << ": " << g->name();
        }
}

std::vector<std::string> maps() {
    std::vector<std::string> out{"Hra"};
    for (int i = 2; i <= 19; ++i) out.push_back("Hra " + std::to_string(i));
    return out;
}

INSTANTIATE_TEST_SUITE_P(Every, MapsTest, ::testing::ValuesIn(maps()),
                         [](const auto& info) {
                             std::string s = info.param;
                             for (char& c : s)
                                 if (c == ' ') c = '_';
                             return s;
                         });

}  // namespace
