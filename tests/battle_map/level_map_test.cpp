// Level map pieces on real frames: an icon's look, stars and number from its level record, taps on
// its collider through the camera, the drag scroller's bounds and decay, and the music and sound popup.
#include <gtest/gtest.h>

#include "battle/level_map.h"
#include "battle/template/sound_manager.h"
#include "fresh_world.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"

using namespace eng;

namespace {

// One icon (collider, number, three stars, open and lock looks) and its level record (place 2 of group 0).
const char* kIcon = R"({ "objects": [
  { "id": 1, "name": "Icon", "components": [ {"type": "BoxCollider"},
      { "type": "LevelUI_LevelIcon", "textMesh": {"object": 2, "component": "TextMesh"},
        "stars": [ {"object": 3, "component": "SpriteRenderer"}, {"object": 4, "component": "SpriteRenderer"},
                   {"object": 5, "component": "SpriteRenderer"} ],
        "openUI": {"object": 6}, "lockUI": {"object": 7}, "clickAudio": {"asset": "Sound/LevelIconClick"} } ],
    "children": [
      { "id": 2, "name": "Number", "components": [ {"type": "TextMesh"} ] },
      { "id": 3, "name": "Star0", "components": [ {"type": "SpriteRenderer"} ] },
      { "id": 4, "name": "Star1", "components": [ {"type": "SpriteRenderer"} ] },
      { "id": 5, "name": "Star2", "components": [ {"type": "SpriteRenderer"} ] },
      { "id": 6, "name": "Open" },
      { "id": 7, "name": "Lock" } ] },
  { "id": 10, "name": "Record", "components": [ { "type": "GameLevel", "_levelID": 2, "_levelInGroupID": 2 } ] }
] })";

// Holds one icon and one level record that are not yet joined: a test calls SetLevel itself once
// the stored values it needs are in place.
struct LevelMap : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        doc = json::parse(kIcon);
        auto roots = build_objects(&doc, "icon_test", &scenes::active());
        // The icon is root 0 and the record root 1, in the order of kIcon. A failure here also
        // keeps the test body from running with null pointers.
        ASSERT_EQ(roots.size(), 2u);
        icon = roots[0]->get_component<LevelUI_LevelIcon>();
        level = roots[1]->get_component<GameLevel>();
    }
    SpriteRenderer* star(int i) { return icon->stars[static_cast<size_t>(i)].get(); }
    json doc;
    LevelUI_LevelIcon* icon = nullptr;
    GameLevel* level = nullptr;
};

// SetLevel reads the stored count on every call, so one icon serves all the cases. With a count of
// 0 the star objects are hidden, yet their colour is still set to dark. Counts above 3 light all
// three stars.
TEST_F(LevelMap, StarsLightByTheStoredCount) {
    const Color white = Color::white(), dark(0, 0, 0, 0.5f);
    struct Case { int stored; bool shown; Color s0, s1, s2; };
    const Case cases[] = {
        {0, false, dark, dark, dark},
        {1, true, white, dark, dark},
        {2, true, dark, white, white},  // the second and third, not the first
        {3, true, white, white, white},
        {7, true, white, white, white},  // read as 3
    };
    for (const Case& c : cases) {
        // The key is made of group 0 and the record's level number 2, so it has to change together
        // with the record in kIcon.
        prefs::set_int("StarCount:GroupID0LevelID2", c.stored);
        icon->SetLevel(level);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(star(i)->game_object().active_self(), c.shown) << c.stored;
        EXPECT_EQ(star(0)->color, c.s0) << c.stored;
        EXPECT_EQ(star(1)->color, c.s1) << c.stored;
        EXPECT_EQ(star(2)->color, c.s2) << c.stored;
    }
}

TEST_F(LevelMap, AnIconShowsItsNumberAndItsOpenOrLockLook) {
    icon->SetLevel(level);
    // The shown number counts from one: level 2 reads "3".
    EXPECT_EQ(icon->textMesh->text, "3");
    EXPECT_EQ(icon->gameLevel(), level);
    // No unlock value is stored yet, and a missing one counts as locked.
    EXPECT_FALSE(icon->openUI->active_self());
    EXPECT_TRUE(icon->lockUI->active_self());
    prefs::set_string("LevelUnlock:GroupID0LevelID2", "True");
    // The look is taken from the store when SetLevel runs, so it is called again after the value
    // has changed.
    icon->SetLevel(level);
    EXPECT_TRUE(icon->openUI->active_self());
    EXPECT_FALSE(icon->lockUI->active_self());
}

// Takes the long way from pointer events through the camera to the collider, and then the short
// way through ui::click. Both must end in onClick with the icon as its argument.
TEST_F(LevelMap, ATapOnTheIconsColliderReachesItsCallbacks) {
    GameObject& cam = create_object("Camera");
    cam.set_tag("MainCamera");
    cam.add_component<Camera>();
    // The icon lies at the origin, so the camera stands back from it to have it in view. The
    // screen point below is dereferenced unchecked and needs that.
    cam.transform().set_position({0, 0, -6});
    int clicks = 0;
    LevelUI_LevelIcon* seen = nullptr;
    icon->onClick.add([&](LevelUI_LevelIcon* i) { ++clicks; seen = i; });
    Engine::step_frames(1);
    Vec2 at = *ui::screen_point_of(icon->game_object());
    // Press and release fall in separate frames at the same point, which makes a tap and not a
    // drag.
    input::pointer(at.x, at.y, input::PointerPhase::Down);
    Engine::step_frames(1);
    input::pointer(at.x, at.y, input::PointerPhase::Up);
    Engine::step_frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, icon);
    ASSERT_TRUE(ui::click("Icon"));
    // No frame is stepped after ui::click, so the callback has to run within the call.
    EXPECT_EQ(clicks, 2);
}

// ---------------------------------------------------------------------------------------------
// The scroller

struct Scroller : test_support::FreshWorld {
    // The camera starts at z 5, inside the range 0 to 20, so neither bound acts until a test moves
    // it. SetMaxMinZ takes the upper bound first.
    void SetUp() override {
        FreshWorld::SetUp();
        GameObject& g = create_object("MapCamera");
        g.transform().set_position({0, 8, 5});
        move = g.add_component<CameraInputMove>();
        move->SetMaxMinZ(20, 0);
    }
    float z() const { return move->transform().position().z; }
    // Press, move and release each get a frame of their own, so the scroller sees the full
    // distance as one step. A smaller to_y is a drag down the screen. The speed has already
    // decayed a little when this returns.
    static void drag(float from_y, float to_y) {
        input::pointer(300, from_y, input::PointerPhase::Down);
        Engine::step_frames(1);
        input::pointer(300, to_y, input::PointerPhase::Move);
        Engine::step_frames(1);
        input::pointer(300, to_y, input::PointerPhase::Up);
        Engine::step_frames(1);
    }
    CameraInputMove* move = nullptr;
};

TEST_F(Scroller, ADownwardDragScrollsForwardAndTheSpeedDecays) {
    drag(400, 300);  // 100 pixels down
    EXPECT_TRUE(move->isMove());
    float speed = move->zMoveSpeed;
    // The drag of 100 pixels gives a speed of 100, which then loses 4/60 of itself in each of two
    // frames: 100 * 0.933 * 0.933 is about 87.1.
    EXPECT_NEAR(speed, 100 * (1 - 4.0f / 60) * (1 - 4.0f / 60), 0.5f);
    EXPECT_GT(z(), 5);
    Engine::run_for(0.5);
    // Half a second is 30 more frames, and 0.933 to the power of 30 is about 0.13, below the limit
    // of 0.2. As the speed is multiplied down, it gets small but stays above zero.
    EXPECT_LT(move->zMoveSpeed, speed * 0.2f);  // decays by dt x 4 each frame
    EXPECT_GT(move->zMoveSpeed, 0);
}

// The step is dropped as a whole: the camera stays at 19.9 and is not moved up to the bound at 20.
// The speed is kept, unlike in the next test, where the camera is already outside.
TEST_F(Scroller, AStepBeyondABoundIsNotApplied) {
    move->transform().set_position({0, 8, 19.9f});
    drag(600, 100);  // fast: the next step would pass maxZ
    EXPECT_FLOAT_EQ(z(), 19.9f);
    EXPECT_GT(move->zMoveSpeed, 0);
}

TEST_F(Scroller, ACameraOutsideTheBoundsIsPutBackOnTheBoundItPassed) {
    struct Case { Vec3 at; Vec3 back; };
    // Only z is set to the bound, -2 to 0 and 25 to 20. x returns to 0 and the height stays as it
    // was, which is why the second case uses 7.
    for (Case c : {Case{{3, 8, -2}, {0, 8, 0}}, Case{{-1, 7, 25}, {0, 7, 20}}}) {
        // A speed is set first, so that the zero found below shows that the correction stopped the
        // scroll.
        move->zMoveSpeed = 50;
        move->transform().set_position(c.at);
        Engine::step_frames(1);
        EXPECT_EQ(move->transform().position(), c.back);
        EXPECT_EQ(move->zMoveSpeed, 0);
    }
}

// z becomes 14 - 4 = 10. The target's x of 3 is not taken over, and the camera keeps its height of
// 8. The move is done within the call, with no frame needed.
TEST_F(Scroller, CenterOnStandsFourUnitsBeforeTheTarget) {
    GameObject& target = create_object("Icon 7");
    target.transform().set_position({3, 0, 14});
    move->CenterOn(target.transform());
    EXPECT_EQ(move->transform().position(), Vec3(0, 8, 10));
}

// ---------------------------------------------------------------------------------------------
// The music and sound popup

const char* kPopup = R"({ "objects": [
  { "id": 1, "name": "Canvas", "components": [ {"type": "UI.Canvas"}, {"type": "UI.RectTransform"} ], "children": [
    { "id": 2, "name": "Settings", "components": [ {"type": "UI.RectTransform"}, {"type": "UI.Image"}, {"type": "GUI_Button"} ] },
    { "id": 3, "name": "Popup", "components": [ {"type": "UI.RectTransform"} ], "children": [
      { "id": 4, "name": "Close", "components": [ {"type": "UI.RectTransform"}, {"type": "UI.Image"}, {"type": "GUI_Button"} ] },
      { "id": 5, "name": "Music", "components": [ {"type": "UI.RectTransform"}, {"type": "UI.Image"},
          {"type": "GUI_Button", "target_graphic": {"object": 5, "component": "UI.Image"}} ] },
      { "id": 6, "name": "Sound", "components": [ {"type": "UI.RectTransform"}, {"type": "UI.Image"},
          {"type": "GUI_Button", "target_graphic": {"object": 6, "component": "UI.Image"}} ] } ] } ] },
  { "id": 10, "name": "SettingGUI", "components": [ { "type": "LevelUI_SettingGUI",
      "settingButton": {"object": 2}, "closeButton": {"object": 4}, "settingPanel": {"object": 3},
      "musicButton": {"object": 5}, "soundButton": {"object": 6},
      "musicOffIcon": "music_off", "musicOnIcon": "music_on", "soundOffIcon": "sound_off", "soundOnIcon": "sound_on" } ] }
] })";

struct Popup : test_support::FreshWorld {};

TEST_F(Popup, TheButtonsToggleTheSwitchesAndShowTheirIcons) {
    // Stored before the objects are built, so that the popup starts with one switch off and the
    // other, which has no value yet, on. The two clicks below then cover both directions.
    prefs::set_string("AudionSetting_SoundOff", "True");
    json doc = json::parse(kPopup);
    ASSERT_EQ(build_objects(&doc, "popup_test", &scenes::active()).size(), 2u);
    // The popup is active in the document; it is the first frame that hides it and sets the icons.
    Engine::step_frames(1);
    // Looks the image up anew on each call, and works while the popup is closed, as the two checks
    // before it opens need.
    auto sprite = [](const char* p) { return ui::object_at(p)->get_component<ui::Image>()->sprite; };
    EXPECT_FALSE(ui::object_at("/Canvas/Popup")->active_self());
    EXPECT_EQ(sprite("/Canvas/Popup/Music"), "music_on");
    EXPECT_EQ(sprite("/Canvas/Popup/Sound"), "sound_off");
    ASSERT_TRUE(ui::click("/Canvas/Settings"));
    EXPECT_TRUE(ui::object_at("/Canvas/Popup")->active_self());
    // The click must change the switch, its stored value and the icon together, or the popup would
    // show a state that the next start does not have.
    ASSERT_TRUE(ui::click("/Canvas/Popup/Music"));
    EXPECT_TRUE(AudionManger::musiceOff());
    EXPECT_EQ(prefs::get_string("AudionSetting_MusiceOff"), "True");
    EXPECT_EQ(sprite("/Canvas/Popup/Music"), "music_off");
    ASSERT_TRUE(ui::click("/Canvas/Popup/Sound"));
    EXPECT_FALSE(AudionManger::soundOff());
    EXPECT_EQ(sprite("/Canvas/Popup/Sound"), "sound_on");
    ASSERT_TRUE(ui::click("/Canvas/Popup/Close"));
    EXPECT_FALSE(ui::object_at("/Canvas/Popup")->active_self());
}

}  // namespace
