// The battle mode's scene flow on real frames and scene loads: the music player that survives the
// battle scenes and ends with the main menu, the pause panel's clock, scene buttons, the fade back
// to the first scene and the start-up display settings.
#include <gtest/gtest.h>

#include <set>

#include "battle/menu_flow.h"
#include "battle/placement.h"
#include "fresh_world.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace eng;

namespace {

// SetUp leaves ZTMenu as the active scene with no music player in it. Tests that call
// Engine::reset lose that scene and have to load what they need themselves.
struct BattleFlow : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        // The speed is a static member that the pause test sets to 2, so it is put back to 1 on
        // both sides of a test.
        CharacterPlacement::TimeScale = 1;
        ASSERT_TRUE(scenes::load_now("ZTMenu"));
        // The scene's own player goes: each test makes the players it looks at.
        if (MusicPlayer* scene_player = MusicPlayer::_instance.get()) destroy_immediate(&scene_player->game_object());
        // The reference has to be empty here: while one player lives, the next one made destroys
        // itself, and player() would then hand out a pointer to a dying component.
        ASSERT_FALSE(MusicPlayer::_instance);
    }
    void TearDown() override {
        CharacterPlacement::TimeScale = 1;
        FreshWorld::TearDown();
    }
    // A music player with `clips` clips named "0", "1", ... of 10 s each.
    static MusicPlayer* player(int clips) {
        GameObject& g = create_object("Music");
        auto* src = g.add_component<AudioSource>();
        // Off, so that a source found playing was started by the music player and not by itself.
        src->play_on_awake = false;
        // Fields are set before creation completes in a scene file; here the clips go in before start.
        auto* m = g.add_component<MusicPlayer>();
        for (int i = 0; i < clips; ++i) m->klipy.push_back(AudioClip::make(std::to_string(i), 10));
        return m;
    }
    // The load is only requested here and the frames carry it out, unlike load_now in SetUp, so
    // nothing may be checked before they have run.
    static void load(const char* scene) {
        scenes::load(scene);
        Engine::step_frames(2);
    }
};

// After a load the test goes through _instance and leaves m and src alone, because the load of
// "menu" destroys the player they point to.
TEST_F(BattleFlow, TheMusicSurvivesBattleScenesAndEndsWhenTheMainMenuLoads) {
    MusicPlayer* m = player(3);
    Engine::step_frames(1);
    AudioSource* src = m->audio.get();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->is_playing());
    EXPECT_TRUE(src->ignore_listener_volume);
    load("ZTShop");
    EXPECT_EQ(scenes::active().name, "ZTShop");
    ASSERT_TRUE(MusicPlayer::_instance);
    EXPECT_TRUE(MusicPlayer::_instance->audio->is_playing());
    load("menu");
    EXPECT_FALSE(MusicPlayer::_instance);
    EXPECT_EQ(audio::playing_count(), 0);
}

// The first player needs a frame to register before the second is made. The Ref turns false once
// the object is destroyed, which a raw pointer could not show.
TEST_F(BattleFlow, ASecondPlayerDestroysItself) {
    MusicPlayer* first = player(2);
    Engine::step_frames(1);
    // Drops what the first player's start has recorded, so that the list checked at the end can
    // only hold clips of the duplicate.
    audio::clear_played();
    MusicPlayer* second = player(2);
    GameObject* second_object = &second->game_object();
    Ref<GameObject> gone = second_object;
    Engine::step_frames(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(MusicPlayer::_instance.get(), first);
    EXPECT_TRUE(audio::played().empty());  // the duplicate played nothing
}

TEST_F(BattleFlow, WhenTheMusicEndsTheNextClipComesFromTheFirstSix) {
    std::set<std::string> drawn;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Each seed begins with an empty engine. A player left from the round before would make
        // the new one a duplicate.
        Engine::reset();
        Random::init_state(seed);
        MusicPlayer* m = player(9);
        Engine::step_frames(1);
        // Stopping the source stands in for the end of its 10 s clip. The run that follows goes
        // just past the check at 1 s, so exactly one new clip is expected.
        m->audio->stop();
        audio::clear_played();
        Engine::run_for(1.05);  // the first "test" after 1 s
        ASSERT_EQ(audio::played().size(), 1u) << seed;
        drawn.insert(audio::played()[0].clip);
    }
    // Clips are named by their index, so with nine of them "6", "7" and "8" must not turn up. More
    // than three different names over 40 seeds shows that the choice varies.
    for (const std::string& c : drawn) EXPECT_LT(std::stoi(c), 6) << c;
    EXPECT_GT(drawn.size(), 3u);
}

// The 4.5 s go well past the first check at 1 s, so the empty list has to be handled there as well
// as at the start.
TEST_F(BattleFlow, APlayerWithoutClipsPlaysNothingAndSaysSo) {
    MusicPlayer* m = player(0);
    Engine::run_for(4.5);
    EXPECT_FALSE(m->audio->is_playing());
    EXPECT_TRUE(log::contains("has no clips"));
}

TEST_F(BattleFlow, ThePausePanelStopsTheClockAndGivesBackTheChosenSpeed) {
    CharacterPlacement::TimeScale = 2;
    GameObject& panel = create_object("PausePanel");
    // The panel is inactive while the component goes in, so the clock stops through the activation
    // below, as it does when the panel is opened in play. No frame is needed for that.
    panel.set_active(false);
    panel.add_component<PauseMenu>();
    panel.set_active(true);
    EXPECT_EQ(Time::time_scale(), 0);
    panel.get_component<PauseMenu>()->ResumeGame();
    EXPECT_FALSE(panel.active_self());
    EXPECT_EQ(Time::time_scale(), 2);  // the battle's chosen speed, not 1
    // Opened again so that QuitGame also starts from a stopped clock. The shop must not inherit a
    // time scale of 0.
    panel.set_active(true);
    panel.get_component<PauseMenu>()->QuitGame();
    Engine::step_frames(1);
    EXPECT_EQ(scenes::active().name, "ZTShop");
    EXPECT_EQ(Time::time_scale(), 2);
}

TEST_F(BattleFlow, ASceneButtonLoadsItsSceneOnlyWhileEnabled) {
    GameObject& canvas = create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    GameObject& b = create_object("Back", &canvas.transform());
    b.add_component<ui::RectTransform>();
    b.add_component<ui::Button>();
    auto* go = b.add_component<GoToSceneButton>();
    go->SceneName = "ZTShop";
    go->set_enabled(false);
    // The click succeeds in both halves because the ui::Button stays enabled. Only the
    // GoToSceneButton is off, so the unchanged scene is due to that component alone.
    ASSERT_TRUE(ui::click("/Canvas/Back"));
    Engine::step_frames(1);
    EXPECT_EQ(scenes::active().name, "ZTMenu");
    go->set_enabled(true);
    ASSERT_TRUE(ui::click("/Canvas/Back"));
    Engine::step_frames(1);
    EXPECT_EQ(scenes::active().name, "ZTShop");
}

// Nothing is loaded after 0.4 s and something is by 0.6 s, so the fade ends between the two.
TEST_F(BattleFlow, BackToMenuFadesThenLoadsTheFirstSceneOfTheBuild) {
    std::vector<std::string> loaded;
    int id = scenes::on_loaded([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name); });
    GameObject& g = create_object("Back");
    g.add_component<BackToMenu>()->back();
    Engine::run_for(0.4);
    EXPECT_TRUE(loaded.empty());
    Engine::run_for(0.2);
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded[0], scenes::name_at(0));
    // The handler holds a reference to the local list, so it is removed before the list goes out
    // of scope.
    scenes::remove_on_loaded(id);
}

TEST_F(BattleFlow, StartUpSettingsThenTheLevelMap) {
    struct Case { int w, h; Resolution after; };
    // Larger screens shrink with their shape kept: 2560x1440 times 0.75 gives 1920x1080, and the
    // upright 1440x2560 gives 1080x1920. 1280x720 is small enough to stay. Only width and height
    // are compared below.
    const Case cases[] = {{2560, 1440, {1920, 1080, 60}}, {1280, 720, {1280, 720, 60}}, {1440, 2560, {1080, 1920, 60}}};
    for (const Case& c : cases) {
        Engine::reset();
        ASSERT_TRUE(scenes::load_now("ZTMenu"));
        screen::set_size(c.w, c.h);
        screen::set_resolution(c.w, c.h, true);
        create_object("Init").add_component<InitController>();
        Engine::step_frames(2);
        EXPECT_EQ(screen::sleep_timeout(), screen::kNeverSleep);
        EXPECT_EQ(Time::target_frame_rate(), 60);
        EXPECT_EQ(screen::current_resolution().width, c.after.width) << c.w;
        EXPECT_EQ(screen::current_resolution().height, c.after.height) << c.w;
        EXPECT_EQ(scenes::active().name, "Levels");
    }
}

}  // namespace
