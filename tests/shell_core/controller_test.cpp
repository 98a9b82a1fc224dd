// The persistent game controller and the scene builder: what every load does, the creature hand-over,
// the next-map table and the screen-change window.
#include "fixture.h"

#include "freeroam/camera/camera_anchor.h"
#include "freeroam/player/kozaskript.h"
#include "platform/camera_rig.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "shell/hud.h"
#include "shell/localization.h"
#include "shell/notifications.h"

using namespace shell_test;
using RUzi::Skripty::GameController;

namespace {

// A creature with two direct children tagged "CameraAnchor" and a tagged grandchild; its session
// controller sits on a child.
const char* kCreature = R"({"kind": "template", "objects": [
  {"id": 1, "name": "Testo", "tag": "Player", "components": [], "children": [
    {"id": 2, "name": "AnchorA", "tag": "CameraAnchor", "position": [0, 1, 0]},
    {"id": 3, "name": "AnchorB", "tag": "CameraAnchor", "position": [0, 2, 0]},
    {"id": 4, "name": "Body", "components": [{"type": "kozaskript"}], "children": [
      {"id": 5, "name": "Deep", "tag": "CameraAnchor", "position": [0, 3, 0]}]}]}]})";

struct Controller : ShellTest {};

TEST_F(Controller, SinglePlayerMapBuildsThePiecesAndHandsTheCreatureOver) {
    write_resource("Characters/Testo", kCreature);
    eng::prefs::set_int("single", 1);
    eng::prefs::set_string("dinoName", "testo");  // lower case: the resource's first letter is upper case
    GameController& gc = make_controller();
    eng::input::set_cursor_lock(eng::input::CursorLock::Locked);

    ASSERT_TRUE(eng::scenes::load_now("Hra 3"));
    EXPECT_EQ(eng::scenes::asset_errors(), 0) << [] { std::string o; for (auto& l : eng::log::lines()) o += l.text + "\n"; return o; }();  // the templates load cleanly
    ScenePrefabs& sp = *gc.GetScenePrefabs();
    ASSERT_TRUE(sp.cameraRig && sp.cameraAnchor && sp.touchCanvas && sp.uiPlayer && sp.uiRoot);
    EXPECT_FALSE(sp.uiRootMP);
    EXPECT_EQ(sp.cameraRig->tag(), "CameraRig");
    EXPECT_EQ(sp.touchCanvas->tag(), "TouchCanvas");
    EXPECT_TRUE(sp.GetTouchCanvasHelper() && sp.GetUiRootHelper() && sp.GetUINotificationsController() && sp.uiRootController);
    EXPECT_EQ(sp.cameraRig->get_component<eng::CameraRig>()->anchor.get(), &sp.cameraAnchor->transform());
    EXPECT_EQ(sp.GetUIRoot(), sp.uiRoot.get());

    // The creature was handed over in the same load: the camera is on, the anchor follows the last
    // direct child tagged "CameraAnchor" (not the grandchild), the session controller was found.
    ASSERT_NE(gc.Player(), nullptr);
    EXPECT_EQ(gc.Player()->name(), "Testo(Clone)");
    EXPECT_EQ(gc.Player()->transform().position(), eng::Vec3(0, 0.2f, 0));
    ASSERT_NE(sp.GetCamera(), nullptr);
    EXPECT_TRUE(sp.GetCamera()->enabled());
    auto* anchor = sp.cameraAnchor->get_component<Skripty::Camera::CameraAnchor>();
    ASSERT_TRUE(anchor->target);
    EXPECT_EQ(anchor->target->name(), "AnchorB");
    ASSERT_NE(gc.PlayerKozaskript(), nullptr);
    EXPECT_EQ(gc.PlayerKozaskript()->name(), "Body");
    EXPECT_TRUE(gc.IsLevel());
    EXPECT_FALSE(gc.IsSessionFinished());
    EXPECT_EQ(eng::input::cursor_lock(), eng::input::CursorLock::None);

    // The anchor carries the rig to the creature.
    frames(2);
    // (the map's set-up has moved the creature to a spawn point by now)
    eng::Vec3 want = anchor->target->position(), got = sp.cameraAnchor->transform().position();
    EXPECT_LT(eng::Vec3::distance(want, got), 1e-3f) << got.x << " " << got.y << " " << got.z;

    gc.OnSessionEnd();
    EXPECT_TRUE(gc.IsSessionFinished());

    // Leaving for the menu: not a map, the creature reads as gone, the controller stays.
    eng::Ref<eng::GameObject> creature = gc.player;
    ASSERT_TRUE(eng::scenes::load_now("menu"));
    frames(1);
    EXPECT_FALSE(gc.IsLevel());
    EXPECT_FALSE(creature);
    EXPECT_EQ(gc.Player(), nullptr);
    EXPECT_EQ(GameController::Instance(), &gc);
    EXPECT_FALSE(sp.cameraRig);  // destroyed with the map

    ASSERT_TRUE(eng::scenes::load_now("Hra"));
    EXPECT_FALSE(gc.IsSessionFinished());  // cleared at every map load
}

TEST_F(Controller, WithoutTheCreatureResourceTheMapRunsWithoutPlayerAndCamera) {
    eng::prefs::set_int("single", 1);
    eng::prefs::set_string("dinoName", "nobody");
    GameController& gc = make_controller();
    ASSERT_TRUE(eng::scenes::load_now("Hra"));
    EXPECT_EQ(gc.Player(), nullptr);
    ASSERT_NE(gc.GetScenePrefabs()->GetCamera(), nullptr);
    EXPECT_FALSE(gc.GetScenePrefabs()->GetCamera()->enabled());
    EXPECT_TRUE(eng::log::contains("Characters/Nobody"));
}

TEST_F(Controller, OnlineMapBuildsNoCreatureAndHidesTheSinglePlayerPanelsAtTheEndOfTheFrame) {
    write_resource("Characters/Testo", kCreature);
    eng::prefs::set_int("single", 0);
    eng::prefs::set_string("dinoName", "Testo");
    GameController& gc = make_controller();
    eng::input::set_cursor_lock(eng::input::CursorLock::Locked);
    ASSERT_TRUE(eng::scenes::load_now("Hra 7"));
    ScenePrefabs& sp = *gc.GetScenePrefabs();
    EXPECT_TRUE(gc.IsLevel());
    EXPECT_EQ(gc.Player(), nullptr);
    EXPECT_EQ(eng::input::cursor_lock(), eng::input::CursorLock::None);
    EXPECT_NE(sp.GetOnlineHud(), nullptr);  // the online HUD root is built instead of a creature

    ASSERT_TRUE(sp.uiRootController);
    ASSERT_FALSE(sp.uiRootController->singleplayerUIPanels.empty());
    eng::GameObject* panel = sp.uiRootController->singleplayerUIPanels[0].get();
    EXPECT_TRUE(panel->active_self());
    frames(1);
    for (auto& p : sp.uiRootController->singleplayerUIPanels) EXPECT_FALSE(p->active_self()) << p->name();

    // Which HUD root GetUIRoot gives follows "single" at the time of the call.
    EXPECT_EQ(sp.GetUIRoot(), sp.uiRootMP.get());
    eng::prefs::set_int("single", 1);
    EXPECT_EQ(sp.GetUIRoot(), sp.uiRoot.get());
}

TEST_F(Controller, ThePiecesNeedTheBuilderBeforeTheController) {
    // The boot scene's controller object lists the builder first, so its handler runs first and the
    // controller's SetPlayer finds the anchor of the same load.
    eng::scenes::load_now("Boot");
    eng::GameObject* g = eng::find_object("GameController");
    ASSERT_NE(g, nullptr);
    int builder = -1, controller = -1;
    for (int i = 0; i < static_cast<int>(g->components().size()); ++i) {
        if (dynamic_cast<ScenePrefabs*>(g->components()[i].get())) builder = i;
        if (dynamic_cast<GameController*>(g->components()[i].get())) controller = i;
    }
    ASSERT_GE(builder, 0);
    EXPECT_LT(builder, controller);
}

TEST_F(Controller, ADuplicateControllerObjectRemovesItselfAndTheFirstStaysInCharge) {
    GameController& first = make_controller();
    eng::scenes::load_now("Boot");  // a second copy of the controller's object
    frames(1);
    EXPECT_EQ(GameController::Instance(), &first);
    EXPECT_EQ(eng::find_objects_of_type<GameController>().size(), 1u);
    EXPECT_EQ(eng::find_objects_of_type<ScenePrefabs>().size(), 1u);
}

TEST(NextMap, CyclesThroughTheMaps) {
    struct Case {
        const char* from;
        const char* to;
    };
    for (Case c : {Case{"Hra", "Hra 2"}, Case{"Hra 2", "Hra 3"}, Case{"Hra 9", "Hra 10"}, Case{"Hra 10", "Hra 11"},
                   Case{"Hra 18", "Hra 19"}, Case{"Hra 19", "Hra"}, Case{"menu", ""}, Case{"", ""}})
        EXPECT_EQ(GameController::next_level_name(c.from), c.to) << c.from;
}

TEST(NextMap, FirstLetterUpperCase) {
    EXPECT_EQ(GameController::upper_first("rex"), "Rex");
    EXPECT_EQ(GameController::upper_first("Rex"), "Rex");
    EXPECT_EQ(GameController::upper_first(""), "");
    EXPECT_EQ(GameController::upper_first("\xC3\xA9la"), "\xC3\x89la");  // é -> É
}

TEST_F(Controller, NextLevelLoadsTheNextMapAndIgnoresOtherScenes) {
    GameController& gc = make_controller();
    ASSERT_TRUE(eng::scenes::load_now("Hra 9"));
    gc.NextLevel();
    frames(1);
    EXPECT_EQ(eng::scenes::active().name, "Hra 10");
    ASSERT_TRUE(eng::scenes::load_now("menu"));
    gc.NextLevel();
    frames(1);
    EXPECT_EQ(eng::scenes::active().name, "menu");
    EXPECT_TRUE(eng::log::contains("no next map after 'menu'"));
}

TEST_F(Controller, ScreenChangeWindowRunsOnRealTimeAndClosesAfterTheFirstCall) {
    GameController& gc = make_controller();
    eng::Time::set_time_scale(0);  // paused
    gc.OnScreenChange(true);
    EXPECT_TRUE(gc.WasScreenChange());  // at once
    eng::Engine::step(0.05f);
    gc.OnScreenChange(true);
    eng::Engine::step(0.03f);
    EXPECT_TRUE(gc.WasScreenChange());  // 0.08 s after the first
    eng::Engine::step(0.03f);
    EXPECT_FALSE(gc.WasScreenChange());  // 0.11 s: the first window's end drops the flag
}

TEST_F(Controller, KeepAliveSurvivesLoadsOnce) {
    eng::GameObject& a = eng::create_object("KeepAlive");
    a.add_component<nenicit>();
    frames(1);
    ASSERT_TRUE(eng::scenes::load_now("menu"));
    eng::GameObject& b = eng::create_object("KeepAlive");
    b.add_component<nenicit>();
    frames(2);
    ASSERT_TRUE(eng::scenes::load_now("Hra"));
    frames(1);
    auto all = eng::find_objects_of_type<nenicit>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(&all[0]->game_object(), &a);
    EXPECT_EQ(nenicit::instance(), all[0]);
}

}  // namespace
