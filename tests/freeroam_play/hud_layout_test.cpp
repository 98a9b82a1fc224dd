// What a player sees of a session's HUD, in every language: the countdown's "3" from the first frame,
// the pause panel, and the end panel with its texts drawn over the panel and clear of the level-up
// notification; nothing overlaps, every text fits at the screenshot's font size.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/font.h"
#include "screen_layout.h"

namespace freeroam_test {
namespace {

using dino_test::SeenControl;

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

const SeenControl* seen_text(const std::vector<SeenControl>& controls, const std::string& path) {
    for (const SeenControl& c : controls)
        if (c.path == path && c.is_text) return &c;
    return nullptr;
}

// The HUD's texts that show a number alone: the countdown's 3, 2, 1, the session's score ("0" at the
// start) and its clock ("3:29").
const std::vector<std::string> kNumbersShown = {"/UIRoot(Clone)/CountdownLabel", "/UIRoot(Clone)/TopBar/ScoreLabel",
                                                "/UIRoot(Clone)/TopBar/TimeLabel"};

struct HudLayoutTest : PlayTest {
    std::vector<SeenControl> check(const std::string& what) {
        auto controls = dino_test::seen_controls();
        auto faults = dino_test::layout_faults(controls);
        for (auto& f : dino_test::bare_numbers(controls, kNumbersShown)) faults.push_back(f);
        for (auto& f : dino_test::raw_texts(controls)) faults.push_back(f);
        EXPECT_TRUE(faults.empty()) << "language " << shell::LocalizationManager::Instance().current_language()
                                    << ", " << what << ":" << joined(faults);
        return controls;
    }
    // Where an object's first drawing comes in the screenshot's order; -1 when it is not drawn.
    static int drawn_at(const std::string& path) {
        auto items = eng::ui::drawn_items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].object && dino_test::path_of(*items[i].object) == path) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(HudLayoutTest, CountdownShowsThreeFromTheFirstFrame) {
    start_session();
    auto controls = check("first frame");
    const SeenControl* countdown = seen_text(controls, "/UIRoot(Clone)/CountdownLabel");
    ASSERT_NE(countdown, nullptr) << "the countdown label shows nothing in the first second";
    EXPECT_EQ(countdown->text, "3");
    run(0.9);
    EXPECT_EQ(seen_text(dino_test::seen_controls(), "/UIRoot(Clone)/CountdownLabel")->text, "3");
    run(0.2);
    EXPECT_EQ(seen_text(dino_test::seen_controls(), "/UIRoot(Clone)/CountdownLabel")->text, "2");
}

TEST_F(HudLayoutTest, PausePanelAndEndPanelReadInEveryLanguage) {
    ASSERT_TRUE(eng::font::has_faces()) << "install fonts-dejavu-core and fonts-noto-cjk (run.sh does)";
    for (int number = 0; number < 14; ++number) {
        TearDown();
        SetUp();
        eng::prefs::set_int("language", number);
        eng::prefs::set_int("applicationLanguage1", 1);
        eng::prefs::set_float("xp", 0.9f);  // the end's experience raises a level
        kozaskript& k = start_session();
        check("countdown");
        past_countdown();
        check("running");
        k.pauza();
        ASSERT_TRUE(k.pauzaBool);
        check("paused");
        k.pauza();
        EXPECT_FALSE(k.pauzaBool);

        k.konecnySkore = 5000;
        k.timer = 0.5f;
        run(0.6 + 2.4);
        eng::GameObject* panel = eng::ui::object_at("/UIRoot(Clone)/EndPanel");
        ASSERT_TRUE(panel && panel->active_in_hierarchy()) << number;
        auto controls = check("end panel");
        EXPECT_TRUE(notified(text(4012))) << number;
        for (const char* t : {"/UIRoot(Clone)/EndPanel/Title", "/UIRoot(Clone)/EndPanel/ScoreLabel"}) {
            ASSERT_NE(seen_text(controls, t), nullptr) << t;
            EXPECT_GT(drawn_at(t), drawn_at("/UIRoot(Clone)/EndPanel")) << t << ": drawn under the panel";
        }
        EXPECT_EQ(seen_text(controls, "/UIRoot(Clone)/EndPanel/ScoreLabel")->text,
                  eng::format(text(4005), 5000));
        bool level_up_seen = false;
        for (const SeenControl& c : controls) level_up_seen |= c.is_text && c.text == text(4012);
        EXPECT_TRUE(level_up_seen) << number;
    }
}

}  // namespace
}  // namespace freeroam_test
