// The battle menu on the real "ZTMenu" scene: pages built from the level list (by count and by
// scene), the page shown first, its title and arrows, the lock looks, paging, starting a level
// (the chosen level plays; the campaign never goes back), the panels and the settings screen's clock.
#include <gtest/gtest.h>

#include "battle/army.h"
#include "battle/battle_menu.h"
#include "battle/placement.h"
#include "battle/settings.h"
#include "fresh_world.h"
#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace eng;

namespace {

// The tests write a level list into the cached level asset, load the menu scene and then press its
// buttons or call the menu directly, checking pages, looks, the active scene and the saved keys.
// Campaign progress is stored under "__level" and the opening of a single level under "__level"
// plus its index, while the level about to be played is passed on in the static
// EnemyArmy::SelectedLevel. The list and the preferences have to be ready before open(), which
// runs the frame in which the pages are built. The battle's time scale is static too, so it is set
// to 1 on both sides of a test.
struct BattleMenu : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        CharacterPlacement::TimeScale = 1;
    }
    void TearDown() override {
        CharacterPlacement::TimeScale = 1;
        FreshWorld::TearDown();
    }
    // The cached "Level data" the menu reads, with one level per scene name given.
    static void levels(const std::vector<std::string>& scenes) {
        // This changes the shared cached object, not a copy, which is how the menu gets to see the
        // new list. It has to happen before the scene builds its pages.
        auto data = Resources::load<LevelData>("Level data");
        ASSERT_NE(data, nullptr);
        ASSERT_FALSE(data->levels.empty());
        // The first level is copied before the list is cleared, because a reference into the list
        // would not survive that. Each new level repeats this model and differs only in its scene.
        EnemyArmyLevel model = data->levels[0];
        data->levels.clear();
        for (const std::string& s : scenes) {
            data->levels.push_back(model);
            data->levels.back().scene = s;
        }
    }
    static std::vector<std::string> many(int n, const std::string& scene = "Forest") {
        // With one scene throughout, only the number of levels decides where a page ends.
        return std::vector<std::string>(static_cast<size_t>(n), scene);
    }
    // Loads "ZTMenu" and builds the pages with `per_page` buttons at most.
    Menu* open(int per_page = 10) {
        EXPECT_TRUE(scenes::load_now("ZTMenu"));
        Menu* m = find_object_of_type<Menu>(true);
        EXPECT_NE(m, nullptr);
        if (!m) return nullptr;
        // The limit is set between loading and the first frame, because the pages are built in
        // that frame; later it would come too late.
        m->maxLevelsPerPage = per_page;
        Engine::step_frames(1);
        return m;
    }
    static GameObject* button(Menu* m, int level) {
        // Buttons are named after the zero-based index of their level in the whole list, so the
        // search needs no page number. Buttons on hidden pages are found as well, and null means
        // that no page has the level.
        for (auto& p : m->levelPanels)
            if (Transform* b = p->find(std::to_string(level))) return &b->game_object();
        return nullptr;
    }
    static int shown_pages(Menu* m) {
        int n = 0;
        // Exactly one page should be active at a time; the tests compare this sum with 1 to catch
        // a page left on after a change.
        for (auto& p : m->levelPanels) n += p->game_object().active_self();
        return n;
    }
};

TEST_F(BattleMenu, PagesFollowTheLevelListTheStoredLevelAndTheScenes) {
    struct Case {
        std::vector<std::string> scenes;
        int per_page;
        int stored;  // "__level"; -1: absent
        int pages, page;
        std::string title;
        bool left, right;
    };
    // The scenes form runs of 3, 2 and 1 levels, which gives three pages although ten would fit on
    // one. Level 4 is then on the second page and level 5 on the third.
    std::vector<std::string> mixed = {"Forest", "Forest", "Forest", "Desert", "Desert", "Forest"};
    // With 50 levels and 10 a page, stored level 23 falls on page 23 / 10 = 2, counted from zero.
    // The left arrow shows from page 1 on, the right one up to the page before the last.
    std::vector<Case> cases = {
        {many(50), 10, -1, 5, 0, "Forest", false, true},
        {many(50), 10, 23, 5, 2, "Forest", true, true},
        {many(50), 10, 49, 5, 4, "Forest", true, false},
        {many(50), 10, 50, 5, 0, "Forest", false, true},   // past the last level: the first page
        {many(50), 10, 900, 5, 0, "Forest", false, true},
        {many(7), 3, 6, 3, 2, "Forest", true, false},       // 3 + 3 + 1
        {mixed, 10, 4, 3, 1, "Desert", true, true},          // a scene change starts a page, however full
        {mixed, 10, 5, 3, 2, "Forest", true, false},
        {many(1), 10, -1, 1, 0, "Forest", false, false},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh engine and an empty store, otherwise a level saved by the
        // row before would answer for a row that wants the key absent.
        Engine::reset();
        prefs::delete_all();
        levels(c.scenes);
        if (c.stored >= 0) prefs::set_int("__level", c.stored);
        Menu* m = open(c.per_page);
        ASSERT_NE(m, nullptr);
        SCOPED_TRACE(std::to_string(c.scenes.size()) + " levels, " + std::to_string(c.per_page) + " a page, __level " +
                     std::to_string(c.stored));
        EXPECT_EQ(static_cast<int>(m->levelPanels.size()), c.pages);
        EXPECT_EQ(m->page, c.page);
        EXPECT_EQ(shown_pages(m), 1);
        EXPECT_TRUE(m->levelPanels[static_cast<size_t>(c.page)]->game_object().active_self());
        EXPECT_EQ(m->title->text, c.title);
        EXPECT_EQ(m->leftButton->active_self(), c.left);
        EXPECT_EQ(m->rightButton->active_self(), c.right);
        // The level list waits behind the start panel.
        EXPECT_FALSE(m->levelListContainer()->active_self());
    }
}

TEST_F(BattleMenu, MixedScenesNeverShareAPage) {
    levels({"Forest", "Forest", "Desert", "Forest"});
    Menu* m = open(10);
    ASSERT_EQ(m->levelPanels.size(), 3u);
    std::vector<size_t> counts;
    for (auto& p : m->levelPanels) counts.push_back(p->children().size());
    // The last "Forest" level does not join the first page: only neighbours in the list share one,
    // so the order of the levels is kept.
    EXPECT_EQ(counts, (std::vector<size_t>{2, 1, 1}));
    EXPECT_EQ(m->pageScene(1), "Desert");
    // The name counts from zero over all pages and the caption from one, so button "3" reads "4"
    // even though it is alone on its page.
    EXPECT_EQ(m->levelPanels[2]->find("3")->find("Text")->game_object().get_component<ui::Text>()->text, "4");
}

TEST_F(BattleMenu, OpenLevelsLookOpenAndLockedLevelsAreGreyAndDisabled) {
    levels(many(12));
    prefs::set_int("__level", 2);
    prefs::set_int("__level1", 1);
    prefs::set_int("__level2", 1);
    prefs::set_int("__level5", 2);  // not 1: still locked
    Menu* m = open(10);
    // Twelve levels fill one page and start a second, so the looks of buttons on the hidden page
    // are checked too.
    for (int i = 0; i < 12; ++i) {
        GameObject* b = button(m, i);
        ASSERT_NE(b, nullptr) << i;
        // Level 0 is open without a key of its own, while levels 1 and 2 are open through their
        // stored 1.
        bool open = i <= 2;
        SCOPED_TRACE(i);
        EXPECT_EQ(b->get_component<ui::Shadow>()->effect_distance, open ? Vec2(3, -3) : Vec2(1, -1));
        EXPECT_EQ(b->get_component<ui::Image>()->color, open ? m->activeButtonColor : m->disabledButtonColor);
        EXPECT_EQ(b->get_component<ui::Button>()->enabled(), open);
        EXPECT_EQ(b->transform().find("Lock")->game_object().active_self(), !open);
        EXPECT_EQ(b->transform().find("Text")->game_object().get_component<ui::Text>()->text, std::to_string(i + 1));
    }
    // If both colours were equal, the colour checks in the loop would prove nothing.
    EXPECT_NE(m->activeButtonColor, m->disabledButtonColor);
}

TEST_F(BattleMenu, PagingMovesOnePageAndStopsAtTheEnds) {
    levels(many(25));
    Menu* m = open(10);
    // The list starts hidden behind the start panel and has to be shown before its arrows can be
    // clicked.
    m->levelsOpen();
    ASSERT_TRUE(ui::click("/Menu/LevelList/Right"));
    EXPECT_EQ(m->page, 1);
    EXPECT_EQ(shown_pages(m), 1);
    EXPECT_TRUE(m->levelPanels[1]->game_object().active_self());
    EXPECT_TRUE(m->leftButton->active_self());
    EXPECT_TRUE(m->rightButton->active_self());
    // The 25 levels make pages of 10, 10 and 5, so page 2 is the last and the right arrow goes
    // away there.
    m->changePage(1);
    EXPECT_EQ(m->page, 2);
    EXPECT_FALSE(m->rightButton->active_self());
    m->changePage(1);  // beyond the last page: clamped
    EXPECT_EQ(m->page, 2);
    EXPECT_EQ(shown_pages(m), 1);
    EXPECT_TRUE(log::contains("clamped"));
    // A large step back is clamped like one past the end: 2 - 5 ends at page 0, not at a negative
    // index.
    m->changePage(-5);
    EXPECT_EQ(m->page, 0);
    EXPECT_FALSE(m->leftButton->active_self());
    EXPECT_EQ(shown_pages(m), 1);
}

TEST_F(BattleMenu, StartingALevelPlaysItAndNeverLowersTheCampaign) {
    struct Case { int stored; int chosen; int level_after; };
    // Replaying level 0 with the campaign at 2 leaves it at 2, while choosing 7 with the campaign
    // at 3 raises it to 7.
    for (Case c : {Case{2, 0, 2}, Case{2, 2, 2}, Case{0, 0, 0}, Case{3, 7, 7}}) {
        Engine::reset();
        prefs::delete_all();
        // The choice is static, so it is cleared here to keep the row before from passing the
        // check for this one.
        EnemyArmy::SelectedLevel = -1;
        levels(many(12));
        prefs::set_int("__level", c.stored);
        Menu* m = open(10);
        m->openLevel(c.chosen);
        Engine::run_for(0.3);
        EXPECT_EQ(scenes::active().name, "ZTMenu");  // still fading
        // Together with the 0.3 s above this makes 0.7 s, by which time the fade is over and the
        // level's scene is active.
        Engine::run_for(0.4);
        SCOPED_TRACE(std::to_string(c.stored) + " -> " + std::to_string(c.chosen));
        EXPECT_EQ(scenes::active().name, "Forest");
        EXPECT_EQ(EnemyArmy::SelectedLevel, c.chosen);
        EXPECT_EQ(prefs::get_int("__level"), c.level_after);
    }
}

TEST_F(BattleMenu, ALevelButtonStartsTheLevelItNames) {
    levels(many(12));
    prefs::set_int("__level", 1);
    prefs::set_int("__level1", 1);
    Menu* m = open(10);
    ASSERT_TRUE(ui::click("/Menu/StartPanel/Content/Play"));
    EXPECT_TRUE(m->levelListContainer()->active_self());
    std::string why;
    // The button is disabled, so the click is refused. This comes before the fade, which would be
    // another reason for nothing to happen.
    EXPECT_FALSE(ui::click("/Menu/LevelList/Pages/Page 1/5", &why));  // locked
    ASSERT_TRUE(ui::click("/Menu/LevelList/Pages/Page 1/1", &why)) << why;
    // The click itself gets through, but the menu keeps its first choice, so the level selected at
    // the end is 1 and not 0.
    ASSERT_TRUE(ui::click("/Menu/LevelList/Pages/Page 1/0", &why)) << why;  // during the fade: ignored
    Engine::run_for(0.7);
    EXPECT_EQ(scenes::active().name, "Forest");
    EXPECT_EQ(EnemyArmy::SelectedLevel, 1);
}

TEST_F(BattleMenu, BadLevelChoicesAndAnEmptyLevelListChangeNothing) {
    levels(many(5));
    Menu* m = open(10);
    // Five levels have the indices 0 to 4, so 5 is the first one past the end.
    m->openLevel(5);
    m->openLevel(-1);
    // A whole second is longer than the fade, so a scene change started by mistake would be seen.
    Engine::run_for(1);
    EXPECT_EQ(scenes::active().name, "ZTMenu");
    EXPECT_EQ(EnemyArmy::SelectedLevel, -1);
    // A refused choice does not even create the key, so the campaign still counts as not begun.
    EXPECT_FALSE(prefs::has_key("__level"));
    EXPECT_TRUE(log::contains("level 5 is no level"));

    Engine::reset();
    auto data = Resources::load<LevelData>("Level data");
    data->levels.clear();
    m = open(10);
    EXPECT_TRUE(m->levelPanels.empty());
    EXPECT_FALSE(m->leftButton->active_self());
    EXPECT_FALSE(m->rightButton->active_self());
    EXPECT_TRUE(log::contains("no pages"));
    // With no pages there is nothing to clamp to, and the page number has to stay 0.
    m->changePage(1);
    EXPECT_EQ(m->page, 0);
}

TEST_F(BattleMenu, PanelsOpenAfterTheStartPanelLeavesAndCloseBackToIt) {
    Menu* m = open(10);
    Animator* start = m->startPanel.get();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->get_bool("enabled"));
    EXPECT_FALSE(m->howToPlay->active_self());
    EXPECT_FALSE(m->credits->active_self());
    ASSERT_TRUE(Settings::settingsMenu);
    EXPECT_FALSE(Settings::settingsMenu->active_self());

    // The start panel is told to leave at once through its animator's "enabled" flag, but the new
    // panel waits: it is still hidden after 0.6 s and shown by 0.8 s.
    m->howToPlayOpen();
    EXPECT_FALSE(start->get_bool("enabled"));
    Engine::run_for(0.6);
    EXPECT_FALSE(m->howToPlay->active_self());
    Engine::run_for(0.2);
    EXPECT_TRUE(m->howToPlay->active_self());
    // Closing has no such wait, as both checks below hold without another frame.
    m->closeHowToPlay();
    EXPECT_TRUE(start->get_bool("enabled"));
    EXPECT_FALSE(m->howToPlay->active_self());

    m->creditsOpen();
    Engine::run_for(0.8);
    EXPECT_TRUE(m->credits->active_self());
    m->closeCredits();
    EXPECT_FALSE(m->credits->active_self());

    // Options: the settings screen stops the clock; closing it gives back the battle's speed.
    CharacterPlacement::TimeScale = 1.5f;
    Engine::step_frames(1);  // the start panel is back
    ASSERT_TRUE(ui::click("/Menu/StartPanel/Content/Options"));
    Engine::run_for(0.8);
    EXPECT_TRUE(Settings::settingsMenu->active_self());
    EXPECT_FLOAT_EQ(Time::time_scale(), 0);
    ASSERT_TRUE(ui::click("/Menu/Settings menu content/Close"));
    EXPECT_FALSE(Settings::settingsMenu->active_self());
    // A speed of 1.5 tells the two possible results apart: the clock returns to
    // CharacterPlacement::TimeScale and not simply to 1.
    EXPECT_FLOAT_EQ(Time::time_scale(), 1.5f);
    EXPECT_TRUE(start->get_bool("enabled"));
}

TEST_F(BattleMenu, CampaignLeadsToTheShopAndTheWayBackToTheMainMenu) {
    open(10);
    ASSERT_TRUE(ui::click("/Menu/StartPanel/Content/Campaign"));
    // Two frames are enough here because the shop opens without the fade that comes before a
    // level.
    Engine::step_frames(2);
    EXPECT_EQ(scenes::active().name, "ZTShop");
    ASSERT_TRUE(scenes::load_now("ZTMenu"));
    // The newly loaded scene gets one frame to start before its button is clicked.
    Engine::step_frames(1);
    ASSERT_TRUE(ui::click("/Menu/StartPanel/Content/Mainmenu"));
    Engine::run_for(1);
    EXPECT_EQ(scenes::active().name, "menu");
}

TEST_F(BattleMenu, TheMakersLinksOpenTheConfiguredAddresses) {
    Menu* m = open(10);
    // The record of opened addresses is emptied first, so its four entries match the four calls
    // below in their order.
    device::clear_opened_urls();
    m->OpenGPlus();
    m->OpenMoreGames();
    m->OpenFacebook();
    m->OpenYoutube();
    auto urls = device::opened_urls();
    ASSERT_EQ(urls.size(), 4u);
    EXPECT_EQ(urls[0], "https://community.example/dinorampage");
    EXPECT_EQ(urls[1], "market://search?q=pub:Dino Rampage Studio");
    EXPECT_EQ(urls[2], "https://social.example/dinorampage");
    EXPECT_EQ(urls[3], "https://video.example/dinorampage");
}

}  // namespace
