// Every screen the game shows, read as a player sees it, in each of the languages a player can choose
// (long texts in German and French, CJK scripts in Chinese, Japanese and Korean): no two controls overlap, every text
// fits its rectangle at the screenshot's size, nothing reaches past the screen's edge, no text shows a
// text id, a key or an unformatted placeholder, and a number stands alone only where the number is what
// the screen shows (a count, a price, a level's number, a clock).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "multiplayer/wire.h"
#include "online_world.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "screen_layout.h"
#include "shell/localization.h"

namespace {

using dino_test::SeenControl;

struct Screen {
    const char* name;
    const char* scene;
    // What the player does in the scene to reach the screen (run after the scene's first second).
    std::function<void()> reach;
    // Texts whose number is what the screen shows (see dino_test::bare_numbers).
    std::vector<std::string> numbers_shown;
    // Panels whose controls must lie within them.
    std::vector<std::string> panels = {};
    // Stored values the player has before the scene loads.
    std::function<void()> before = nullptr;
};

// The battle's speed choice ("1x").
const char* const kSpeed = "/UI/GamePanel/Speed/Caption";

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

struct ScreensTest : test_support::OnlineWorld {
    // The scene in language `number` as stored, a returning player with the rate window and the data
    // window answered, so nothing else opens over the screen.
    void enter(int number, const char* scene, const std::function<void()>& before) {
        for (auto& o : others) o.reset();
        others.clear();
        eng::Engine::reset();
        eng::prefs::close();
        eng::prefs::set_int("language", number);
        eng::prefs::set_int("applicationLanguage1", 1);
        eng::prefs::set_int("ad", 0);
        eng::prefs::set_int("showToast", 1);
        eng::prefs::set_int("zt_raptor", 3);
        eng::prefs::set_int("zt_carno", 2);
        if (before) before();
        shell::LocalizationManager::Instance().ReloadLanguage(false);
        ASSERT_TRUE(eng::scenes::load_now(scene)) << scene;
        EXPECT_EQ(eng::scenes::asset_errors(), 0) << scene;
        run(1.0);
    }
    static void click(const std::string& path) {
        std::string why;
        EXPECT_TRUE(eng::ui::click(path, &why)) << path << ": " << why;
    }
    // A stroke of the pointer over the puzzle's cells ("3_4" is column 3, row 4), a frame per cell.
    void stroke(const std::vector<const char*>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            std::string path = std::string("/GameController/ItemUI/LatticeGUIRoot/LatticeGUI(") + cells[i] + ")";
            eng::GameObject* cell = eng::ui::object_at(path);
            ASSERT_NE(cell, nullptr) << path;
            auto at = eng::ui::screen_point_of(*cell);
            ASSERT_TRUE(at.has_value()) << path;
            eng::input::pointer(at->x, at->y, i == 0 ? eng::input::PointerPhase::Down : eng::input::PointerPhase::Move);
            frames(1);
        }
        eng::input::pointer(eng::input::mouse_position().x, eng::input::mouse_position().y, eng::input::PointerPhase::Up);
        frames(1);
    }
    static bool active(const std::string& path) {
        auto* g = eng::ui::object_at(path);
        return g && g->active_in_hierarchy();
    }

    void check(const Screen& s, int number) {
        SCOPED_TRACE(std::string(s.name) + ", language " + std::to_string(number));
        enter(number, s.scene, s.before);
        if (s.reach) s.reach();
        auto controls = dino_test::seen_controls();
        ASSERT_FALSE(controls.empty() && eng::gui::last_pass().empty()) << s.name << ": nothing on screen";
        auto faults = dino_test::layout_faults(controls);
        for (auto& f : dino_test::gui_faults()) faults.push_back(f);
        for (auto& f : dino_test::bare_numbers(controls, s.numbers_shown)) faults.push_back(f);
        for (auto& f : dino_test::raw_texts(controls)) faults.push_back(f);
        for (const std::string& panel : s.panels)
            for (auto& f : dino_test::outside_panel(controls, panel)) faults.push_back(f);
        EXPECT_TRUE(faults.empty()) << "language " << shell::LocalizationManager::Instance().current_language()
                                    << ", " << s.name << ":" << joined(faults);
    }

    std::vector<Screen> screens() {
        return {
            // The main menu's road to a session and online.
            {"map choice", "menu", [this] { click("/MenuUI/MainPanelHolder/MainPanel/Play"); run(2.1); }, {}},
            {"more maps", "menu",
             [this] {
                 click("/MenuUI/MainPanelHolder/MainPanel/Play");
                 run(2.1);
                 click("/MenuUI/Start/MapChoice/MoreMaps");
                 run(0.3);
             },
             {}},
            {"daily rewards", "menu",
             [this] {
                 run(0.3);
                 click("/MenuUI/MainPanelHolder/MainPanel/TimedReward/DailyButton");
                 run(0.3);
             },
             {}},
            {"daily reward claimed", "menu",
             [this] {
                 run(0.3);
                 click("/MenuUI/MainPanelHolder/MainPanel/TimedReward/DailyButton");
                 run(0.3);
                 click("/MenuUI/Daily/DailyRewards/Claim");
                 run(0.3);
             },
             {}},
            {"timed reward", "menu",
             [this] {
                 run(0.3);
                 click("/MenuUI/MainPanelHolder/MainPanel/TimedReward/TimedClaim");
                 run(0.3);
             },
             {}},
            {"name window", "menu", [this] { click("/MenuUI/MainPanelHolder/MainPanel/Online"); run(0.3); }, {}},
            {"online map choice", "menu",
             [this] {
                 click("/MenuUI/MainPanelHolder/MainPanel/Online");
                 run(0.3);
                 std::string why;
                 EXPECT_TRUE(eng::ui::set_input_text("/MenuUI/NameWindow/NameCanvas/Cover/Name", "Ann", &why)) << why;
                 click("/MenuUI/NameWindow/NameCanvas/Cover/Ok");
                 run(2.2);
             },
             {}},
            {"city lobby", "menu",
             [this] {
                 click("/MenuUI/MainPanelHolder/MainPanel/Online");
                 run(0.3);
                 eng::ui::set_input_text("/MenuUI/NameWindow/NameCanvas/Cover/Name", "Ann");
                 click("/MenuUI/NameWindow/NameCanvas/Cover/Ok");
                 run(2.2);
                 click("/MenuUI/Start/MapChoice/Maps 1/Mapa1");
                 run(1.5);
                 EXPECT_TRUE(active("/MenuUI/SelectionLobby/Lobby"));
             },
             // the count of players waiting on the server, "01"
             {"/TablePanel/nbrCount"}},
            {"city lobby, two tables listed", "menu",
             [this] {
                 // "ZEBRA CITY" with two of four seats taken and a full table for two.
                 Other& a = other("ZEBRA-0");
                 room::RoomOptions four = multiplayer::city_room_options("Hra 2");
                 four.max_players = 4;
                 a.core.create_room("ZEBRA CITY", four);
                 frames();
                 other("ZEBRA-1").core.join_room("ZEBRA CITY");
                 Other& c = other("PAIR-0");
                 room::RoomOptions two = multiplayer::city_room_options("Hra 5");
                 two.max_players = 2;
                 c.core.create_room("PAIR", two);
                 frames();
                 other("PAIR-1").core.join_room("PAIR");
                 frames();
                 click("/MenuUI/MainPanelHolder/MainPanel/Online");
                 run(0.3);
                 eng::ui::set_input_text("/MenuUI/NameWindow/NameCanvas/Cover/Name", "Ann");
                 click("/MenuUI/NameWindow/NameCanvas/Cover/Ok");
                 run(2.2);
                 click("/MenuUI/Start/MapChoice/Maps 1/Mapa1");
                 run(2);
                 int rows = 0;
                 for (const auto& c : dino_test::seen_controls()) rows += c.is_text && c.text == "ZEBRA CITY";
                 EXPECT_EQ(rows, 1) << "the listed table";
             },
             {"/TablePanel/nbrCount"},
             {"/MenuUI/SelectionLobby/Lobby/TableLobby/TablePanel"}},
            // The battle mode.
            {"battle menu", "ZTMenu", nullptr, {}},
            {"battle level list", "ZTMenu", [this] { click("/Menu/StartPanel/Content/Play"); run(1.5); },
             {"/Menu/LevelList/Pages/..."}},
            {"battle options", "ZTMenu", [this] { click("/Menu/StartPanel/Content/Options"); run(3); }, {}},
            {"battle how to play", "ZTMenu", [this] { click("/Menu/StartPanel/Content/Howtoplay"); run(3); }, {}},
            {"battle credits", "ZTMenu", [this] { click("/Menu/StartPanel/Content/Credits"); run(3); }, {}},
            {"shop", "ZTShop", nullptr, {}},
            {"shop, tier 3", "ZTShop", [this] { click("/Carousel/Canvas/Tier3"); run(0.5); }, {}},
            {"egg shop", "ZTEggs", nullptr, {}},
            {"egg opening", "ZTEggs", [this] { click("/Canvas/OpenTab"); run(0.5); }, {}},
            {"egg opening, owned eggs", "ZTEggs", [this] { click("/Canvas/OpenTab"); run(0.5); },
             {}, {}, [] { eng::prefs::set_string("zt_eggs", R"({"ConfigIds":[0,1,2]})"); }},
            {"egg opened", "ZTEggs",
             [this] {
                 click("/Canvas/OpenTab");
                 run(0.5);
                 click("/Canvas/Opening/Open");
                 run(3);
             },
             {}, {}, [] { eng::prefs::set_string("zt_eggs", R"({"ConfigIds":[2]})"); }},
            {"battle rate us", "ZTMenu", [this] { EXPECT_TRUE(active("/RateUs/RateUsPanel")); }, {}, {},
             [] { eng::prefs::set_int("ztPlayCount", 5); }},
            {"level map", "Levels", nullptr, {}},
            {"level map, three levels won", "Levels", nullptr, {}, {},
             [] {
                 eng::prefs::set_int("__level", 3);
                 for (int n = 1; n <= 3; ++n) {
                     eng::prefs::set_int("__level" + std::to_string(n), 1);
                     eng::prefs::set_int("StarCount:GroupID0LevelID" + std::to_string(n), 4 - n);
                 }
             }},
            {"battle placement", "Forest", nullptr, {"/UI/LeftPanel/Troops/...", kSpeed}},
            {"battle troops", "Forest", [this] { click("/UI/Buttons/PanelButton"); run(0.5); },
             {"/UI/LeftPanel/Troops/...", kSpeed}},
            {"battle pause", "Forest", [this] { click("/UI/Pause"); run(0.5); }, {}},
            {"battle fight", "Forest",
             [this] {
                 click("/UI/GridView/GridPanel/3");
                 click("/UI/Buttons/Start");
                 run(2);
             },
             {kSpeed}},
            {"battle end", "Forest",
             [this] {
                 for (const char* cell : {"/UI/GridView/GridPanel/3", "/UI/GridView/GridPanel/4",
                                          "/UI/GridView/GridPanel/9"})
                     click(cell);
                 click("/UI/Buttons/Start");
                 auto ended = [this] { return active("/UI/EndPanel/Victory") || active("/UI/EndPanel/Defeat"); };
                 for (int i = 0; i < 240 && !ended(); ++i) run(0.5);
                 ASSERT_TRUE(ended());
                 run(2);
             },
             // the eggs won ("0x" beside each egg) and the units lost ("2x" beside each kind)
             {kSpeed, "/UI/RewardPanel/Eggs/...", "/UI/Casualties/..."}},
            {"battle settings", "Forest",
             [this] {
                 click("/UI/GridView/GridPanel/3");
                 click("/UI/Buttons/Start");
                 run(1);
                 click("/UI/GamePanel/SettingsButton");
                 run(3);
             },
             {kSpeed}},
            // The line puzzle.
            {"puzzle", "Game", nullptr,
             {"/GameGUI/GamingUI/Time", "/GameGUI/GamingUI/Target", "/GameGUI/GamingUI/Link"}},
            {"puzzle pause", "Game", [this] { click("/GameGUI/GamingUI/Pause"); run(0.5); }, {}},
            {"puzzle level complete", "Game",
             [this] {
                 // The first record's solution, as `tools/puzzle_strokes.py 0` draws it.
                 stroke({"1_4", "0_4", "0_3", "0_2", "0_1", "0_0", "1_0", "2_0", "2_1", "3_1"});
                 stroke({"3_0", "4_0", "4_1", "4_2", "4_3", "4_4", "3_4", "2_4"});
                 stroke({"2_2", "3_2", "3_3", "2_3", "1_3", "1_2", "1_1"});
                 for (int i = 0; i < 20 && !active("/GameGUI/LevelComplete"); ++i) run(0.5);
                 ASSERT_TRUE(active("/GameGUI/LevelComplete"));
                 run(2);
             },
             {"/GameGUI/LevelComplete/Dialog/Time", "/GameGUI/LevelComplete/Dialog/Target"}},
            // The shooter template's lobby, drawn by the immediate-mode GUI.
            {"shooter lobby", "ShooterLobby",
             [this] {
                 run(2);
                 EXPECT_TRUE(eng::ui::gui_button_seen_last_pass("CREATE ROOM"));
             },
             {}},
            // The table lobby's test scene.
            {"table lobby", "LobbyTest", [this] { run(1); }, {"/TablePanel/nbrCount"},
             {"/Lobby/TableLobby/TablePanel"}},
            {"table lobby room panel", "LobbyTest",
             [this] {
                 run(1);
                 click("/Lobby/TableLobby/TablePanel/Members");
                 run(0.3);
                 EXPECT_TRUE(active("/Lobby/TableLobby/RoomPanel"));
             },
             {},
             {"/Lobby/TableLobby/RoomPanel"}},
        };
    }
};

TEST_F(ScreensTest, EveryScreenReadsRightInEveryLanguage) {
    ASSERT_TRUE(eng::font::has_faces()) << "install fonts-dejavu-core and fonts-noto-cjk (run.sh does)";
    for (Screen s : screens()) {
        for (int number = 0; number < 14; ++number) check(s, number);
        if (std::string(s.scene) == "menu") {  // the store variant of the menu has the same screens
            s.scene = "Menu_amazon";
            check(s, 0);
            check(s, 2);
        }
    }
}

}  // namespace
