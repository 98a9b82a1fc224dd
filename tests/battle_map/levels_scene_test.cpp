// The authored level map "Levels": one icon per battle level, the popup, the curtain that opens and
// closes on its clip, the way back to the shop, and taps that play a level in "Forest".
#include <gtest/gtest.h>

#include "battle/army.h"
#include "battle/level_map.h"
#include "battle/menu_flow.h"
#include "fresh_world.h"
#include "platform/animation.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace eng;

namespace {

struct LevelsScene : test_support::FreshWorld {
    LevelUI_Main* open() {
        EXPECT_TRUE(scenes::load_now("Levels"));
        Engine::step_frames(1);
        return find_object_of_type<LevelUI_Main>();
    }
};

TEST_F(LevelsScene, EveryBattleLevelHasItsIconNumberedAlongThePath) {
    prefs::set_int("__level", 12);
    LevelUI_Main* m = open();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->levelIcons.size(), 50u);  // "Level data" holds 50 levels
    EXPECT_EQ(m->lineRender->position_count(), 50);
    for (int k = 0; k < 50; ++k) {
        LevelUI_LevelIcon* icon = m->levelIcons[static_cast<size_t>(k)].get();
        ASSERT_NE(icon->gameLevel(), nullptr);
        EXPECT_EQ(icon->gameLevel()->levelID(), k);
        EXPECT_EQ(icon->gameLevel()->levelInGroupID(), k);
        EXPECT_EQ(icon->textMesh->text, std::to_string(k + 1));
        EXPECT_EQ(icon->openUI->active_self(), k <= 12) << k;
    }
    // The marker on icon 13, the scroll range to it plus 10, the clouds 16 beyond it.
    const float z12 = m->levelIcons[12]->transform().position().z;
    EXPECT_EQ(m->playerIcon->position(), m->levelIcons[12]->transform().position());
    EXPECT_FLOAT_EQ(m->mainCameraMove->maxZ, z12 + 10);
    EXPECT_FLOAT_EQ(m->cloudMask->position().z, z12 + 16);
}

TEST_F(LevelsScene, TheCurtainOpensAtStartAndClosesBeforeTheBattle) {
    open();
    GUI_LoadingUI* curtain = GUI_LoadingUI::instance();
    ASSERT_NE(curtain, nullptr);
    GameObject* cover = ui::object_at("/UI/LoadingUI/Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->active_self());
    Engine::run_for(0.6);
    EXPECT_TRUE(curtain->isHide());
    EXPECT_FALSE(cover->active_self());
    EXPECT_FALSE(ui::object_at("/UI/SettingPanel")->active_self());
    ASSERT_TRUE(ui::click("/Map/Icon 1"));
    EXPECT_EQ(EnemyArmy::SelectedLevel, 0);
    Engine::run_for(0.25);
    EXPECT_TRUE(cover->active_self());  // closing
    EXPECT_EQ(scenes::active().name, "Levels");
    Engine::run_for(0.4);
    EXPECT_EQ(scenes::active().name, "Forest");
}

TEST_F(LevelsScene, TheWayBackLeadsToTheShop) {
    open();
    Engine::run_for(0.6);
    ASSERT_TRUE(ui::click("/UI/Back"));
    Engine::step_frames(2);
    EXPECT_EQ(scenes::active().name, "ZTShop");
    EXPECT_TRUE(MusicPlayer::_instance);  // the battle music plays on
}

}  // namespace
