// The options screen on the real menu scene, the memory probe and the sound controller.
#include "tests/shell_menu/fixture.h"

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "shell/game_controller.h"
#include "shell/localization.h"
#include "shell/menu/options.h"

namespace menu_test {
namespace {

// The cases start at 5 because the slider already stands at 3. Each step differs from the one
// before it (3, 5, 1, 2, 4, 3), so every set_value is a real change.
TEST_F(MenuTest, QualitySliderStepsStoreAndShowTheirValue) {
    load();
    auto* slider = at("/Options/OptionsCanvas/SettingsScreen/Quality")->get_component<eng::ui::Slider>();
    EXPECT_FLOAT_EQ(slider->value, 3);  // first run: 0.5 stored
    EXPECT_EQ(eng::quality::level(), 3);
    struct Case {
        float step;
        float stored;
        const char* shown;
    } cases[] = {{5, 1, "100%"}, {1, 0, "0%"}, {2, 0.25f, "25%"}, {4, 0.75f, "75%"}, {3, 0.5f, "50%"}};
    for (auto c : cases) {
        // One set_value must reach three places: the stored fraction, (step - 1) / 4, the label
        // and the engine's quality level. Step 2 stores 0.25 and shows "25%", while the level is
        // the step itself, 2.
        slider->set_value(c.step);
        EXPECT_FLOAT_EQ(eng::prefs::get_float("SetQualityLevel"), c.stored) << c.step;
        EXPECT_EQ(text("/Options/OptionsCanvas/SettingsScreen/QualityValue"), c.shown) << c.step;
        EXPECT_EQ(eng::quality::level(), static_cast<int>(c.step));
    }
}

// An expected limit of 0 means the menu left the limit alone: 400 MB and 2048 MB fall in neither
// of the bands that change it.
TEST_F(MenuTest, DeviceMemorySetsTheTextureLimit) {
    struct Case {
        int mb;
        int limit;
    } cases[] = {{500, 1}, {300, 2}, {400, 0}, {2048, 0}};
    for (auto c : cases) {
        eng::Engine::reset();
        eng::prefs::close();  // a fresh installation: no memory measured yet
        // The limit outlasts a case, so it is put back by hand. Without this the 400 MB case would
        // still read the 2 set by the 300 MB case before it.
        eng::quality::set_master_texture_limit(0);
        // The memory size must be in place before load(), since the value stored under "ram" is
        // checked straight after it.
        eng::device::set_memory_mb(c.mb);
        load();
        EXPECT_EQ(eng::prefs::get_int("ram"), c.mb);
        EXPECT_EQ(eng::quality::master_texture_limit(), c.limit) << c.mb;
    }
}

TEST_F(MenuTest, OptionsScreenOpensClosesAndPicksTheLanguage) {
    load();
    auto* options = eng::find_object_of_type<UIOptionsController>();
    options->OnSettingsOpen();
    EXPECT_TRUE(active("/Options/OptionsCanvas/SettingsScreen"));
    EXPECT_FALSE(active("/MenuUI/MainPanelHolder"));
    // The number passed is both the index of the language's button and the value stored under
    // "language".
    options->OnLanguageClick(11);  // Czech
    EXPECT_EQ(eng::prefs::get_int("language"), 11);
    EXPECT_EQ(eng::prefs::get_int("applicationLanguage1"), 1);
    EXPECT_EQ(shell::LocalizationManager::Instance().current_language(), "cs");
    // The chosen language's button is opaque and the others are dimmed; button 0 stands for the
    // rest here.
    EXPECT_FLOAT_EQ(options->languageButtonImages[11]->alpha(), 1);
    EXPECT_FLOAT_EQ(options->languageButtonImages[0]->alpha(), 0.3f);
    // The key is held for exactly one frame, so the screen sees it in that step and no later frame
    // sees it still down.
    eng::input::set_key("Escape", true);
    eng::Engine::step(kFrame);
    eng::input::set_key("Escape", false);
    EXPECT_FALSE(active("/Options/OptionsCanvas/SettingsScreen"));
    EXPECT_TRUE(active("/MenuUI/MainPanelHolder"));
    EXPECT_EQ(text("/MenuUI/MainPanelHolder/MainPanel/Play/Caption"), "Hrát");  // relabelled
    // The language change must not disturb the value shown: the first run's stored 0.5 still reads
    // "50%".
    EXPECT_EQ(text("/Options/OptionsCanvas/SettingsScreen/QualityValue"), "50%");
}

struct SoundTest : MenuTest {
    SoundController* sound = nullptr;
    eng::AudioSource* music = nullptr;
    // The music source and SoundController share one object that survives scene loads, so the
    // sound and music pointers stay usable after load() and after a change to a map. With
    // play_on_awake off, music that is heard was started by code and not by the source itself.
    void make_controller() {
        auto& gc = eng::create_object("GameController");
        gc.add_component<RUzi::Skripty::GameController>();
        auto& keep = eng::create_object("KeepAlive");
        music = keep.add_component<eng::AudioSource>();
        music->play_on_awake = false;
        sound = keep.add_component<SoundController>();
        eng::dont_destroy_on_load(keep);
    }
};

// Both switches are stored as off before the controller exists; its first frame must overwrite
// them with 1. Quitting does the same for music, so a player's "off" lasts for one session.
TEST_F(SoundTest, SwitchesAreOnAgainAtEveryStart) {
    eng::prefs::set_int("music", 0);
    eng::prefs::set_int("sound", 0);
    make_controller();
    eng::Engine::step(kFrame);
    EXPECT_EQ(eng::prefs::get_int("music"), 1);
    EXPECT_EQ(eng::prefs::get_int("sound"), 1);
    EXPECT_EQ(eng::prefs::get_int("LevelClipsCount"), 3);
    load();  // the menu's music starts at once
    EXPECT_TRUE(music->is_playing());
    auto* options = eng::find_object_of_type<UIOptionsController>();
    options->OnMusicClick(false);
    EXPECT_FALSE(music->is_playing());
    EXPECT_EQ(eng::prefs::get_int("music"), 0);
    options->on_application_quit();
    EXPECT_EQ(eng::prefs::get_int("music"), 1);
}

TEST_F(SoundTest, MapMusicWaitsThreeSecondsWhileSoundIsOn) {
    make_controller();
    eng::Engine::step(kFrame);
    // With sound on (1) the music must still be silent after the map loads; with sound off (0) it
    // must already play. Both passes must have music once the wait is over.
    for (int sound_on : {1, 0}) {
        eng::prefs::set_int("sound", sound_on);
        eng::scenes::load("Hra 3");
        eng::Engine::step(kFrame);
        eng::Engine::step(kFrame);
        // A scene load takes effect during later steps, so this stops the test if the map is not
        // yet active, when the music check would say nothing about it.
        ASSERT_EQ(eng::scenes::active().name, "Hra 3");
        EXPECT_EQ(music->is_playing(), sound_on == 0) << sound_on;
        run(3.1);
        EXPECT_TRUE(music->is_playing()) << sound_on;
        // Back to the menu, so that the second pass enters the map afresh.
        eng::scenes::load("menu");
        eng::Engine::step(kFrame);
    }
}

}  // namespace
}  // namespace menu_test
