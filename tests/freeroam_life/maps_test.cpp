#include <gtest/gtest.h>

#include <string>

#include "app/services.h"
#include "freeroam/register.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

using namespace eng;

namespace {

struct MapsTest : ::testing::TestWithParam<std::string> {
    void SetUp() override {
        dino::register_modules();
        freeroam::register_types();
        Engine::reset();
        log::clear();
        log::set_echo(false);
        prefs::delete_all();
        prefs::set_int("single", 1);
        prefs::set_string("male", "Humans/Male3");
        prefs::set_string("female", "Humans/Female3");
    }
    void TearDown() override {
        Engine::reset();
        log::set_echo(true);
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
    GameObject* room = nullptr;
    for (GameObject* g : all_objects(true))
        if (g->compare_tag("Room")) room = g;
    ASSERT_TRUE(room) << map;
    EXPECT_FALSE(room->active_self());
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
