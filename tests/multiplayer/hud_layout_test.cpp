// What a player sees of the online HUD in a city room with another player, in every language of the
// game: the scoreboard's rows, the leader, the clock, the kill feed's arrivals and the pause screen;
// nothing overlaps, every text fits, no text shows a text id, a key or an unformatted placeholder, and
// the numbers that stand alone are the clock, the combo and the score; then the round's end screen.
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "platform/font.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "screen_layout.h"
#include "shell/localization.h"

using namespace match_test;

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

struct OnlineHudLayout : MatchWorld {
    void check(const std::string& what, const std::vector<std::string>& numbers_shown) {
        auto controls = dino_test::seen_controls();
        ASSERT_FALSE(controls.empty()) << what;
        auto faults = dino_test::layout_faults(controls);
        for (auto& f : dino_test::gui_faults()) faults.push_back(f);  // the kill feed
        for (auto& f : dino_test::bare_numbers(controls, numbers_shown)) faults.push_back(f);
        for (auto& f : dino_test::raw_texts(controls)) faults.push_back(f);
        EXPECT_TRUE(faults.empty()) << "language " << shell::LocalizationManager::Instance().current_language()
                                    << ", " << what << ":" << joined(faults);
    }
};

TEST_F(OnlineHudLayout, TheHudAndItsPauseScreenReadInEveryLanguage) {
    ASSERT_TRUE(eng::font::has_faces()) << "install fonts-dejavu-core and fonts-noto-cjk (run.sh does)";
    for (int number = 0; number < 14; ++number) {
        SCOPED_TRACE(number);
        TearDown();
        SetUp();
        eng::prefs::set_int("language", number);
        eng::prefs::set_int("applicationLanguage1", 1);
        shell::LocalizationManager::Instance().ReloadLanguage(false);
        Other& bob = other("BOB");
        host("ANN");
        ASSERT_TRUE(bob.core.join_room("City ANN"));
        run(4);
        ASSERT_TRUE(match().Player);
        // The clock ("04:56"), the combo bar and the pause button's bars are numbers and signs alone.
        check("running", {"/TopBar/...", "/BottomBar/...", "/Countdown", "/Timer/..."});
        run(4);
        bool feed = false;
        for (const auto& it : eng::gui::last_pass()) feed |= it.text == "joined battle";
        std::string seen;
        for (const auto& it : eng::gui::last_pass()) seen += " [" + it.text + "]";
        EXPECT_TRUE(feed) << "the kill feed shows the arrival:" << seen;
        check("a few seconds in", {"/TopBar/...", "/BottomBar/...", "/Countdown", "/Timer/..."});
        std::string why;
        ASSERT_TRUE(eng::ui::click("/UIRootMP(Clone)/PauseButton", &why)) << why;
        run(0.5);
        ASSERT_TRUE(eng::ui::object_at("/UIRootMP(Clone)/PauseScreen")->active_in_hierarchy());
        check("pause screen", {"/Countdown"});
        ASSERT_TRUE(eng::ui::click("/UIRootMP(Clone)/PauseScreen/Resume", &why)) << why;
        run(0.5);
        // The round's end screen with the longest winner's text a nickname of the name window allows.
        hud().OnRoundEnded("DINO 9998 is Winner... Restarting");
        run(0.5);
        bool shown = false;
        for (const auto& c : dino_test::seen_controls()) shown |= c.is_text && c.text == "DINO 9998 is Winner... Restarting";
        EXPECT_TRUE(shown);
        check("round end", {"/TopBar/...", "/BottomBar/...", "/Countdown", "/Timer/..."});
    }
}

}  // namespace
