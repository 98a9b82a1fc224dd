// The screen checks themselves: what each one catches and what it lets stand, on texts laid out by hand.
#include <gtest/gtest.h>

#include "fresh_world.h"
#include "screen_layout.h"
#include "shell/localization.h"

namespace {

using dino_test::SeenControl;

// The checks take plain control records, so a text can be tested without loading a scene. Fields
// not set here keep their defaults.
struct ScreenChecks : test_support::FreshWorld {
    static SeenControl text(const std::string& path, const std::string& shown) {
        SeenControl c;
        c.path = path;
        c.is_text = true;
        c.text = shown;
        c.font_size = 20;
        return c;
    }
};

// A number with only signs or an "x" around it is a fault, as in "03 / 04" or "1x". A word beside
// it explains it, so "Players: 02/04" stands, as do texts with no digit at all.
TEST_F(ScreenChecks, ANumberAloneIsAFaultUnlessTheScreenShowsThatNumber) {
    struct Case {
        const char* shown;
        bool fault;
    } cases[] = {{"0", true},      {"13", true},          {"03 / 04", true},      {"1x", true},  {"3:29", true},
                 {"50%", true},    {"Level 3", false},    {"Score: 0", false},    {"DINO", false}, {"", false},
                 {"<", false},     {"Players: 02/04", false}};
    for (const Case& c : cases) {
        // One text goes in, so the result is either one fault or none. The empty second argument
        // means no path is excused.
        auto faults = dino_test::bare_numbers({text("/UI/Panel/Label", c.shown)}, {});
        EXPECT_EQ(faults.size(), c.fault ? 1u : 0u) << "\"" << c.shown << "\"";
    }
    // Listed: the path's end, or anything below a path listed with "/...".
    EXPECT_TRUE(dino_test::bare_numbers({text("/UI/TopBar/Score", "0")}, {"/TopBar/Score"}).empty());
    EXPECT_TRUE(dino_test::bare_numbers({text("/UI/Pages/Page 1/3/Text", "4")}, {"/UI/Pages/..."}).empty());
    // "/UI/Pages/..." excuses what lies below that path, not siblings whose names merely begin the
    // same way, such as PagesOld.
    EXPECT_EQ(dino_test::bare_numbers({text("/UI/PagesOld/3/Text", "4")}, {"/UI/Pages/..."}).size(), 1u);
    // A path without "..." must match the whole end: "/TopBar/Score" does not cover "Scores".
    EXPECT_EQ(dino_test::bare_numbers({text("/UI/TopBar/Scores", "0")}, {"/TopBar/Score"}).size(), 1u);
}

TEST_F(ScreenChecks, TextIdsKeysAndPlaceholdersAreFaults) {
    shell::LocalizationManager::Instance().ReloadLanguage(false);
    // The cases treat 1001 as a text id, which means something only if the loaded language has a
    // text for it, so the test stops here otherwise.
    ASSERT_FALSE(shell::LocalizationManager::Instance().GetText(1001).empty());
    struct Case {
        const char* shown;
        bool fault;
    } cases[] = {{"1001", true},           {"4005", true},      {"Score: {0}", true}, {"{1:N0} XP", true},
                 {"UI_PLAY", true},        {"menu.play", true}, {"Play", false},      {"Score: 1,001", false},
                 {"7000", false},          {"1.5", false},      {"Wait...", false},   {"Time: 3:29", false},
                 {"{ not a placeholder", false}};
    for (const Case& c : cases) {
        // Shape alone does not make a fault: "7000" stands where "1001" does not, "Wait..." and
        // "1.5" have dots but are not keys like "menu.play", and an unclosed brace is no
        // placeholder.
        auto faults = dino_test::raw_texts({text("/UI/Panel/Label", c.shown)});
        EXPECT_EQ(faults.size(), c.fault ? 1u : 0u) << "\"" << c.shown << "\"";
    }
}

}  // namespace
