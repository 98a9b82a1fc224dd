// The level map built from a scene document: icons along the path pattern, unlocks rewritten from the
// stored campaign level, the marker, camera and scroll bounds, clouds, culling by distance, and taps
// that start an open level (and only one).
#include <gtest/gtest.h>

#include "battle/army.h"
#include "battle/level_map.h"
#include "fresh_world.h"
#include "platform/describe.h"
#include "platform/prefs.h"

using namespace eng;

namespace {

// A map whose group 0 holds `records` level records; the path pattern has three points.
std::string map_scene(int records, bool with_curtain = true) {
    // Record k becomes object 100 + k, clear of the fixed ids, which end at 60. Both of its level
    // numbers are k, and the manager's list and the child objects are built in the same order.
    std::string levels, children;
    for (int k = 0; k < records; ++k) {
        levels += std::string(k ? ", " : "") + "{\"object\": " + std::to_string(100 + k) + "}";
        children += std::string(k ? ", " : "") + "{ \"id\": " + std::to_string(100 + k) + ", \"name\": \"L" +
                    std::to_string(k) + "\", \"components\": [ {\"type\": \"GameLevel\", \"_levelID\": " +
                    std::to_string(k) + ", \"_levelInGroupID\": " + std::to_string(k) + "} ] }";
    }
    // The text starts with a comma because it is added behind the last object of the list. Without
    // a curtain the list simply ends there and stays valid JSON.
    std::string curtain = with_curtain ? R"(,
  { "id": 60, "name": "Curtain", "components": [
      { "type": "Animation", "play_automatically": false, "clips": [ {"name": "LoadGUIAnimation", "length": 0.5} ] },
      { "type": "GUI_LoadingUI" } ] })" : "";
    // The map must stay the first object, since the tests take it from roots[0]. The icon template
    // is inactive, so it does not show up as an icon of its own.
    return R"({ "objects": [
  { "id": 1, "name": "Map", "components": [ { "type": "LevelUI_Main", "mainCamera": {"object": 2, "component": "Camera"},
      "levelManger": {"object": 3, "component": "GameLevelManger"}, "levelIconAsset": {"object": 10, "component": "LevelUI_LevelIcon"},
      "lineRender": {"object": 20, "component": "LineRenderer"}, "playerIcon": {"object": 30}, "cloudMask": {"object": 31} } ] },
  { "id": 2, "name": "MapCamera", "tag": "MainCamera", "position": [0, 10, -4], "components": [ {"type": "Camera"}, {"type": "CameraInputMove"} ] },
  { "id": 3, "name": "Levels", "components": [ { "type": "GameLevelManger", "groups": [ { "name": "Battle", "ID": 0, "levels": [ )" +
           levels + R"( ] } ] } ], "children": [ )" + children + R"( ] },
  { "id": 10, "name": "IconTemplate", "active": false, "components": [ {"type": "BoxCollider"},
      { "type": "LevelUI_LevelIcon", "textMesh": {"object": 11, "component": "TextMesh"}, "openUI": {"object": 12}, "lockUI": {"object": 13},
        "clickAudio": {"asset": "Sound/LevelIconClick"} } ],
    "children": [ { "id": 11, "name": "Number", "components": [ {"type": "TextMesh"} ] }, { "id": 12, "name": "Open" }, { "id": 13, "name": "Lock" } ] },
  { "id": 20, "name": "Path", "components": [ { "type": "LineRenderer", "positions": [ [0, 0, 0], [3, 0, 8], [-3, 0, 16] ] } ] },
  { "id": 30, "name": "Marker" },
  { "id": 31, "name": "Clouds" })" + curtain + R"(
] })";
}

// The document is a member because build_objects takes its address; this way it lives as long as
// the fixture.
struct Map : test_support::FreshWorld {
    // Builds the scene and runs one frame, in which the map makes its icons. Stored values such as
    // "__level" must be set before the call, as the map uses them while it starts. Returns null if
    // nothing was built.
    LevelUI_Main* build(int records, bool with_curtain = true) {
        doc = json::parse(map_scene(records, with_curtain));
        auto roots = build_objects(&doc, "map_test", &scenes::active());
        EXPECT_FALSE(roots.empty());
        Engine::step_frames(1);
        return roots.empty() ? nullptr : roots[0]->get_component<LevelUI_Main>();
    }
    static Vec3 at(LevelUI_Main* m, int k) { return m->levelIcons[static_cast<size_t>(k)]->transform().position(); }
    json doc;
};

// Icon k takes pattern point k % 3, moved along z by 24 for each full round. For k = 49 that is
// point 1 after 16 rounds: z = 8 + 24 * 16 = 392. The line itself is extended from three points to
// one per icon, so its point 4 lies at 8 + 24 = 32.
TEST_F(Map, IconsFollowThePathPatternRepeatedEvery24Units) {
    LevelUI_Main* m = build(50);
    ASSERT_EQ(m->levelIcons.size(), 50u);  // "Level data" holds 50 battle levels
    struct Case { int k; Vec3 pos; };
    for (Case c : {Case{0, {0, 0, 0}}, Case{1, {3, 0, 8}}, Case{2, {-3, 0, 16}}, Case{3, {0, 0, 24}},
                   Case{5, {-3, 0, 40}}, Case{49, {3, 0, 8 + 24 * 16}}})
        EXPECT_EQ(at(m, c.k), c.pos) << c.k;
    EXPECT_EQ(m->lineRender->position_count(), 50);
    EXPECT_EQ(m->lineRender->get_position(4), Vec3(3, 0, 32));
    EXPECT_EQ(m->levelIcons[7]->textMesh->text, "8");
    EXPECT_EQ(m->levelIcons[7]->Index, 7);
}

// A stored level of 2 opens icons 0, 1 and 2. The other keys are written as "False", not just left
// out, which is how the old "True" of level 7 goes away.
TEST_F(Map, UnlocksAreRewrittenFromTheStoredCampaignLevel) {
    prefs::set_int("__level", 2);
    prefs::set_string("LevelUnlock:GroupID0LevelID7", "True");  // stale: the campaign is at 2
    LevelUI_Main* m = build(12);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(prefs::get_string("LevelUnlock:GroupID0LevelID" + std::to_string(k)), k <= 2 ? "True" : "False") << k;
        EXPECT_EQ(m->levelIcons[static_cast<size_t>(k)]->openUI->active_self(), k <= 2) << k;
    }
    // The marker on the furthest open icon, the camera four units before it.
    EXPECT_EQ(m->playerIcon->position(), Vec3(-3, 0, 16));
    // Icon 2 has z 16, so the camera stands at 16 - 4 = 12 and keeps its own x and height.
    EXPECT_EQ(m->mainCamera->transform().position(), Vec3(0, 10, 12));
}

TEST_F(Map, TheScrollRangeReachesTheFurthestOpenIconButAtLeastTheEleventh) {
    struct Case { int icons; int stored; int b; };
    // b is the larger of the stored level and 10, cut to the last icon. Five icons give 4; 50
    // icons with level 20 give 20, whose z is 16 + 24 * 6 = 160, so maxZ is 170 and the clouds lie
    // at 176.
    for (Case c : {Case{5, 0, 4}, Case{11, 0, 10}, Case{50, 0, 10}, Case{50, 20, 20}}) {
        Engine::reset();
        // Stored after the reset and before build, so that each case starts its map with its own
        // level.
        prefs::set_int("__level", c.stored);
        LevelUI_Main* m = build(c.icons);
        ASSERT_EQ(m->levelIcons.size(), static_cast<size_t>(c.icons));
        const float zb = at(m, c.b).z;
        EXPECT_FLOAT_EQ(m->mainCameraMove->maxZ, zb + 10) << c.icons << " " << c.stored;
        EXPECT_FLOAT_EQ(m->mainCameraMove->minZ, 0) << c.icons;
        EXPECT_EQ(m->cloudMask->position(), Vec3(0, 4, zb + 16)) << c.icons << " " << c.stored;
    }
}

TEST_F(Map, OnlyIconsNearTheCameraAreShown) {
    prefs::set_int("__level", 4);  // the camera centres on icon 4 (z 32): at z 28
    LevelUI_Main* m = build(20);
    for (int k = 0; k < 20; ++k) {
        // Only the distance along z counts. The icons lie 8 apart, so 2 to 5 (z 16 to 40) are at
        // most 12 away and shown, while 1 and 6 are 20 away and hidden.
        float dz = std::abs(at(m, k).z - 28);
        EXPECT_EQ(m->levelIcons[static_cast<size_t>(k)]->game_object().active_self(), dz < 17) << k;
    }
}

// The order matters: the locked icon is tried while nothing is loading, so only its lock can stop
// it. Icon 0 is open, so later only m_IsLoading can stop that one.
TEST_F(Map, TappingAnOpenIconPlaysItOnceAndLockedIconsIgnoreTaps) {
    prefs::set_int("__level", 1);
    LevelUI_Main* m = build(12);
    Engine::run_for(0.6);  // the curtain has opened
    m->OnIconClick(m->levelIcons[5].get());  // locked
    EXPECT_EQ(EnemyArmy::SelectedLevel, -1);
    EXPECT_FALSE(m->m_IsLoading);
    // Object names count from one: "Icon 2" is index 1, the furthest open icon at stored level 1.
    ASSERT_TRUE(ui::click("Map/Icon 2"));
    EXPECT_EQ(EnemyArmy::SelectedLevel, 1);
    EXPECT_TRUE(m->m_IsLoading);
    m->OnIconClick(m->levelIcons[0].get());  // while the curtain closes
    EXPECT_EQ(EnemyArmy::SelectedLevel, 1);
    EXPECT_EQ(GUI_LoadingUI::loadLevelName, "Forest");
    // Longer than the curtain's 0.5 s clip, which has to finish before the scene changes.
    Engine::run_for(0.7);
    EXPECT_EQ(scenes::active().name, "Forest");
}

// The map has no level manager, camera or line here, so its start has to cope with empty
// references. The marker must keep its place, as there is no icon to put it on.
TEST_F(Map, AMapWithoutGroupZeroHasNoIconsAndSaysSo) {
    doc = json::parse(R"({ "objects": [
      { "id": 1, "name": "Map", "components": [ { "type": "LevelUI_Main", "playerIcon": {"object": 2} } ] },
      { "id": 2, "name": "Marker", "position": [1, 2, 3] } ] })");
    build_objects(&doc, "map_test", &scenes::active());
    Engine::step_frames(1);
    EXPECT_TRUE(log::contains("no level group 0"));
    EXPECT_TRUE(log::contains("no scroll bounds"));
    EXPECT_EQ(ui::object_at("Marker")->transform().position(), Vec3(1, 2, 3));
}

}  // namespace

namespace {

// Has its own test because the scene text is changed before it is parsed, which build() leaves no
// room for.
struct BareMap : Map {};

TEST_F(BareMap, APathWithoutPointsPutsIconsEvery24UnitsAlongZ) {
    std::string scene = map_scene(4);
    const std::string points = R"("positions": [ [0, 0, 0], [3, 0, 8], [-3, 0, 16] ])";
    size_t at = scene.find(points);
    // The replaced text must match map_scene letter for letter. If the pattern there is edited,
    // this stops the test before it runs on a path that still has points.
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, points.size(), R"("positions": [])");
    doc = json::parse(scene);
    auto roots = build_objects(&doc, "map_test", &scenes::active());
    ASSERT_FALSE(roots.empty());
    Engine::step_frames(1);
    LevelUI_Main* m = roots[0]->get_component<LevelUI_Main>();
    ASSERT_EQ(m->levelIcons.size(), 4u);
    // With no points each icon counts as a full round of its own: 0, 24, 48 and 72 on z, with x
    // and y at 0.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Map::at(m, k), Vec3(0, 0, 24.0f * static_cast<float>(k))) << k;
    EXPECT_TRUE(log::contains("the path line has no points"));
}

}  // namespace
