// The real "menu" scene in a fresh world: first-run defaults, locks, browsing and the stored choice,
// experience, panels, map loading, the rewarded-video button, the rate window and the back key.
#include "tests/shell_menu/fixture.h"

#include "ads/menu_standins.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "shell/game_controller.h"

namespace menu_test {
namespace {

using eng::prefs::get_int;
using eng::prefs::get_string;

constexpr const char* kSelection = "/MenuUI/Selection";
constexpr const char* kName = "/MenuUI/Selection/NameRow/Name";
// This row is active only while the shown species or pair is locked; its "Label" child holds the
// sentence naming the level.
constexpr const char* kLock = "/MenuUI/Selection/NameRow/LevelRequired";

// The store has no "ad" key here, and that absence is what makes this creation a first run. The
// leftover "dinoSkin" shows that the defaults overwrite values already stored, not just fill in
// missing ones.
TEST_F(MenuTest, FirstRunStoresTheDefaultsAndOpensOnTheFirstSpecies) {
    eng::prefs::set_string("dinoSkin", "leftover");
    menuskript* m = load();
    ASSERT_NE(m, nullptr);
    // The fallback -99 tells a stored 0 from a missing key, since most of these defaults are 0
    // themselves. The -1 for "xp" below does the same.
    for (auto [key, value] : {std::pair{"ad", 0}, {"showToast", 0}, {"remindValue", 0}, {"skore", 0}, {"level", 0},
                              {"selectedDino", 0}, {"amazon", 0}, {"single", 1}, {"selectedPair", 0}})
        EXPECT_EQ(get_int(key, -99), value) << key;
    EXPECT_FLOAT_EQ(eng::prefs::get_float("SetQualityLevel"), 0.5f);
    EXPECT_FLOAT_EQ(eng::prefs::get_float("xp", -1), 0);
    EXPECT_EQ(get_string("dinoSkin"), "");
    EXPECT_EQ(get_string("dinoName"), "carnotaurus");
    EXPECT_EQ(get_string("male"), "Humans/Male1");
    EXPECT_EQ(get_string("female"), "Humans/Female1");
    // Skin variants start at index 32, so browsing the base species ends at 32 - 1 = 31.
    EXPECT_EQ(m->m_FirstVipDinoIndex, 32);
    EXPECT_EQ(m->browse_upper_bound(), 31);
    EXPECT_TRUE(eng::scenes::find("menu")->loaded);
}

TEST_F(MenuTest, StoreVariantFlagIsStoredFromTheSecondCreationOn) {
    load("Menu_amazon");
    EXPECT_EQ(get_int("amazon"), 0);  // the first run's defaults come after the flag
    // The reset rebuilds the world but keeps the stored preferences. The second creation therefore
    // finds "ad", skips the first-run defaults and leaves the flag at 1.
    eng::Engine::reset();
    load("Menu_amazon");
    EXPECT_EQ(get_int("amazon"), 1);
}

TEST_F(MenuTest, LockDisplayFollowsTheLevel) {
    struct Case {
        int level;
        int steps;  // next() presses from the first species
        bool locked;
        // Compared only when the row is locked; the unlocked cases leave it empty.
        const char* notice;
    } cases[] = {{0, 0, false, ""}, {0, 1, false, ""}, {0, 2, true, "Reach level 2 to unlock"},
                 {2, 3, false, ""}, {59, 31, true, "Reach level 60 to unlock"}, {60, 31, false, ""}};
    // The cases sit on both sides of a limit: index 31 needs level 60, so 59 is locked and 60 is
    // open. Index 2 needs level 2, while index 1 is open at level 0.
    for (auto c : cases) {
        eng::Engine::reset();
        eng::prefs::close();
        eng::prefs::set_int("ad", 0);  // not a first run, which would store level 0
        eng::prefs::set_int("level", c.level);
        menuskript* m = load();
        m->Play();
        // The camera move takes 2 s, and the selection screen appears only after it.
        run(2.1);
        // No frame runs between the last press and the checks, so next() has to update the lock
        // display itself and cannot leave it to the periodic refresh.
        for (int i = 0; i < c.steps; ++i) m->next();
        EXPECT_EQ(active(kLock), c.locked) << c.level << " " << c.steps;
        EXPECT_EQ(active("/MenuUI/Start"), !c.locked) << c.level << " " << c.steps;
        if (c.locked) {
            EXPECT_EQ(text(std::string(kLock) + "/Label"), c.notice);
        }
    }
}

// "selectedDino" holds the index of the base species even while a variant is shown; the variant
// itself is told apart by "dinoSkin". The last variant, a Spinosaurus skin, thus stores 7 and not
// its own position past 31.
TEST_F(MenuTest, BrowsingWrapsAndStoresTheBaseOfAVariant) {
    menuskript* m = load();
    m->Play();
    run(2.1);
    m->prev();  // from the first species to the last
    EXPECT_EQ(get_int("selectedDino"), 31);
    EXPECT_EQ(get_string("dinoName"), "Arge");
    EXPECT_EQ(text(kName), "ARGENTINOSAURUS");
    m->next();
    EXPECT_EQ(get_int("selectedDino"), 0);

    m->ToggleVIP();  // the skin variants: the first is a Carnotaurus skin
    EXPECT_EQ(get_int("selectedDino"), 0);
    EXPECT_EQ(get_string("dinoSkin"), "Materials/Carnotaurus Lava");
    EXPECT_EQ(text(kName), "LAVA CARNOTAURUS");
    m->prev();  // wraps to the last variant, a Spinosaurus skin
    EXPECT_EQ(get_int("selectedDino"), 7);
    EXPECT_EQ(get_string("dinoSkin"), "Materials/Spinosaurus Lava");
    EXPECT_EQ(get_string("dinoName"), "spinosaurus");
    // The variant has a model of its own in the scene, and the species shown before it must be
    // switched off.
    EXPECT_TRUE(active("/Dinosaurs/Spinosaurus Lava"));
    EXPECT_FALSE(active("/Dinosaurs/carnotaurus"));

    // The next creation opens on the first variant of the stored skin's part of the list.
    eng::Engine::reset();
    load();
    EXPECT_EQ(get_string("dinoSkin"), "Materials/Carnotaurus Lava");
    EXPECT_EQ(get_int("selectedDino"), 0);
}

// Both bad values fall back to 0, even 77, which lies nearer to the upper end 31. Each correction
// is logged with its key and the rejected number.
TEST_F(MenuTest, StoredIndicesOutOfRangeAreClamped) {
    eng::prefs::set_int("ad", 0);  // not a first run
    eng::prefs::set_int("selectedDino", 77);
    eng::prefs::set_int("selectedPair", -3);
    load();
    EXPECT_EQ(get_int("selectedDino"), 0);  // the base list opens at its first entry
    EXPECT_EQ(get_int("selectedPair"), 0);
    EXPECT_EQ(get_string("male"), "Humans/Male1");
    EXPECT_TRUE(eng::log::contains("selectedDino 77"));
    EXPECT_TRUE(eng::log::contains("selectedPair -3"));
}

// Browsing stores a choice even when it is locked; switching views is what puts it back to entry
// 0. The test does this once in each direction, first with species 4, then with pair 10.
TEST_F(MenuTest, PairsBrowseAndALockedChoiceFallsBackWhenSwitchingViews) {
    eng::prefs::set_int("ad", 0);
    eng::prefs::set_int("level", 2);
    menuskript* m = load();
    m->Play();
    run(2.1);
    m->next();
    m->next();
    m->next();  // species 3, level 2: unlocked
    m->next();  // species 4 needs level 3
    m->OnHumanDinoSwitchClicked();
    EXPECT_EQ(get_int("selectedDino"), 0);
    EXPECT_EQ(get_string("dinoName"), "carnotaurus");
    EXPECT_EQ(text(kName), "Pair 1");
    m->prev();  // wraps to pair 10 (level 17)
    EXPECT_EQ(get_int("selectedPair"), 9);
    // Indices count from 0 and the asset names from 1, so index 9 gives "Female10".
    EXPECT_EQ(get_string("female"), "Humans/Female10");
    EXPECT_TRUE(active(kLock));
    m->OnHumanDinoSwitchClicked();
    EXPECT_EQ(get_int("selectedPair"), 0);
    EXPECT_EQ(get_string("male"), "Humans/Male1");
}

// Whole points of "xp" become levels and the rest is dropped: 1.9 gives one level and leaves 0,
// not 0.9. Below 1 nothing changes, so 0.95 stays and can grow. One conversion gives at most three
// levels in these cases, as 4.2 shows.
TEST_F(MenuTest, ExperienceTurnsIntoLevelsEveryHalfSecond) {
    menuskript* m = load();
    struct Case {
        float xp;
        int levels;
        float left;
    } cases[] = {{0.95f, 0, 0.95f}, {1.5f, 1, 0}, {1.9f, 1, 0}, {2.5f, 2, 0}, {2.95f, 2, 0}, {4.2f, 3, 0}};
    for (auto c : cases) {
        eng::prefs::set_int("level", 5);
        eng::prefs::set_float("xp", c.xp);
        // Just over one half-second period, so at least one conversion falls inside. A second one
        // would change nothing, because the first leaves either 0 or less than 1.
        run(0.55);
        EXPECT_EQ(get_int("level"), 5 + c.levels) << c.xp;
        EXPECT_FLOAT_EQ(eng::prefs::get_float("xp"), c.left) << c.xp;
    }
    // The last case ends at 5 + 3 = 8, and the caption has followed the stored level.
    EXPECT_EQ(text("/MenuUI/MainPanelHolder/MainPanel/Level"), "Level 8");
    (void)m;
}

TEST_F(MenuTest, PlayTransitionRunsOnceAndASecondLoadIsRefused) {
    menuskript* m = load();
    m->Play();
    m->Play();  // within the 2 s camera move: no second transition
    EXPECT_TRUE(eng::Camera::main()->get_component<eng::Animation>()->is_playing("MenuKamera"));
    EXPECT_FALSE(active("/MenuUI/MainPanelHolder/MainPanel"));
    run(2.1);
    EXPECT_TRUE(active(kSelection));
    EXPECT_TRUE(active("/Options/OptionsCanvas/SettingsButton"));
    auto* button = at("/MenuUI/Start/MapChoice/Maps 3/Mapa12");
    ASSERT_NE(button, nullptr);
    m->LoadLevel(button);
    EXPECT_TRUE(m->scene_load_started());
    EXPECT_TRUE(active("/MenuUI/Loading"));
    m->LoadLevel(at("/MenuUI/Start/MapChoice/Maps 1/Mapa1"));  // ignored while "Hra 12" loads
    m->DinoBattleMenu();
    // "New" marks the battle mode as opened; it stays unset because the call is refused while a
    // scene is loading.
    EXPECT_EQ(get_int("New", 0), 0);
    // Loading is spread over frames. The limit of 600 frames, 10 s of game time, ends the loop if
    // the scene never arrives, and the check below then fails.
    for (int i = 0; i < 600 && eng::scenes::active().name != "Hra 12"; ++i) eng::Engine::step(kFrame);
    EXPECT_EQ(eng::scenes::active().name, "Hra 12");
}

// "ad" counts the presses modulo three, starting from the first run's 0. A press that finds 0 or 2
// plays a video, one that finds 1 only counts: 0 to 1 plays, 1 to 2 does not, 2 to 0 plays, and
// the fourth press starts over.
TEST_F(MenuTest, RewardedVideoButtonPlaysOnTwoPressesOfThree) {
    menuskript* m = load();
    run(0.4);  // the ad objects are looked up 0.3 s after start
    auto* player = eng::find_with_tag("zeranoads")->get_component<ZeranoAdsPlay>();
    struct Case {
        // Total since the start, not per press.
        int shown;
        int stored;
    } presses[] = {{1, 1}, {1, 2}, {2, 0}, {3, 1}};
    for (auto c : presses) {
        m->reklamaReward();
        EXPECT_EQ(player->rewarded_shown, c.shown);
        EXPECT_EQ(get_int("ad"), c.stored);
    }
}

TEST_F(MenuTest, RateWindowOpensAboveThirtyFiveHundred) {
    for (auto [skore, shown] : {std::pair{3500, false}, {3501, true}}) {
        eng::Engine::reset();
        eng::prefs::close();
        eng::prefs::set_int("ad", 0);
        eng::prefs::set_int("skore", skore);
        load();
        EXPECT_EQ(active("/MenuUI/RateWindow"), shown) << skore;
        if (shown) {
            EXPECT_EQ(text("/MenuUI/BestRow/Best"), "Best score: 3,501");
        }
    }
    // Still the world of the loop's last pass, the one with 3501, so that case has to stay last.
    menuskript* m = eng::find_object_of_type<menuskript>();
    // The first reminder keeps "showToast" at 0 and sets "remindValue" to 10; the second sets
    // "showToast" to 1, the value that keeps the window from opening.
    m->remind();
    EXPECT_EQ(get_int("showToast"), 0);
    EXPECT_EQ(get_int("remindValue"), 10);
    m->remind();
    EXPECT_EQ(get_int("showToast"), 1);
    m->rateOdkaz();
    ASSERT_FALSE(eng::device::opened_urls().empty());
    EXPECT_EQ(eng::device::opened_urls().back(), "market://details?id=com.dinorampage.city");
}

TEST_F(MenuTest, BackKeyWalksTheWindowsOneAtATime) {
    auto& gc_object = eng::create_object("GameController");
    gc_object.add_component<RUzi::Skripty::GameController>();
    menuskript* m = load();
    m->lang();
    // One press takes two frames, about 0.033 s. Two presses in a row therefore fall within the
    // 0.1 s in which the key is ignored, and the 0.15 s runs between the others get past it.
    auto press = [] {
        eng::input::press_key("Escape");
        eng::Engine::step(kFrame);
        eng::Engine::step(kFrame);
    };
    // The open language window uses up this press, so the exit window must not appear as well.
    press();
    EXPECT_FALSE(active("/MenuUI/LanguageWindow"));
    EXPECT_FALSE(active("/MenuUI/ExitWindow"));
    run(0.15);
    press();
    EXPECT_TRUE(active("/MenuUI/ExitWindow"));
    press();  // inside the 0.1 s window: nothing
    EXPECT_TRUE(active("/MenuUI/ExitWindow"));
    run(0.15);
    press();
    EXPECT_FALSE(active("/MenuUI/ExitWindow"));
}

TEST_F(MenuTest, OnlineEntryCountsDownAndLeaves) {
    menuskript* m = load();
    m->playMP();
    eng::Engine::step(kFrame);
    EXPECT_TRUE(active("/MenuUI/NameWindow"));
    // The entry goes on to the selection screen once the name window is hidden.
    eng::ui::object_at("/MenuUI/NameWindow")->set_active(false);
    run(2.2);
    EXPECT_EQ(get_int("single"), 1 - 1);
    EXPECT_TRUE(active(kSelection));
    // With "single" at 0 a map button opens the lobby and starts the countdown; it does not load
    // the scene.
    m->LoadLevel(at("/MenuUI/Start/MapChoice/Maps 1/Mapa2"));
    EXPECT_FALSE(m->scene_load_started());
    EXPECT_TRUE(active("/MenuUI/SelectionLobby/Lobby"));
    EXPECT_EQ(get_int("single"), 0);
    EXPECT_TRUE(m->odpocet);
    // The countdown lasts 38 s, so it still runs after 20 s and has ended after 40 s.
    run(20);
    EXPECT_TRUE(m->odpocet);
    run(20);
    EXPECT_FALSE(m->odpocet);
    EXPECT_FALSE(active("/MenuUI/SelectionLobby/Lobby"));
    EXPECT_TRUE(active("/MenuUI/Selection/Browse"));
}

// The data window stays open until the permission requests are answered, and a refusal closes it
// just as a grant does. Only the location is refused here, yet all three requests are made.
TEST_F(MenuTest, ConsentWaitsForTheAnswers) {
    menuskript* m = load();
    at("/MenuUI/DataWindow")->set_active(true);
    // Set before the call, so that the answer is in place when the request is made.
    eng::device::set_permission_answer("android.permission.ACCESS_FINE_LOCATION", eng::device::PermissionAnswer::Denied);
    m->SbiratData();
    EXPECT_TRUE(active("/MenuUI/DataWindow"));
    run(0.7);
    EXPECT_TRUE(eng::log::contains("Permission state: Denied"));
    EXPECT_TRUE(eng::log::contains("sbirani dat vypnuto!"));
    EXPECT_TRUE(eng::log::contains("Mas opraveni k GET_ACCOUNTS!"));
    EXPECT_FALSE(active("/MenuUI/DataWindow"));
    EXPECT_EQ(eng::device::permission_requests().size(), 3u);
}

}  // namespace
}  // namespace menu_test
