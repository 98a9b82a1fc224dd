// The menu's rules as tables: experience bands, map buttons, quality steps, memory thresholds, the
// rewarded-video cycle and the rate window's trigger.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/menu/menu_rules.h"

namespace rules = shell::menu_rules;

// The values on either side of each step pin the bands: 0.95 gives nothing and 1 gives one level,
// 1.9 gives one and 1.95 two, 2.9 gives two and 2.95 three. Three is the ceiling, even for 250.
// Negative, NaN and infinite amounts convert nothing.
TEST(MenuRules, ExperienceBandsWithTheGapsJoinedBelow) {
    struct Case {
        float xp;
        bool converts;
        int levels;
    } cases[] = {{0, false, 0},    {0.95f, false, 0}, {1, true, 1},      {1.5f, true, 1},   {1.9f, true, 1},
                 {1.95f, true, 2}, {2.5f, true, 2},   {2.9f, true, 2},   {2.95f, true, 2},  {3, true, 3},
                 {4.2f, true, 3},  {250, true, 3},    {-1, false, 0},    {NAN, false, 0},   {INFINITY, false, 0}};
    for (auto c : cases) {
        // The two functions must agree: an amount converts exactly when it yields at least one
        // level.
        EXPECT_EQ(rules::converts_xp(c.xp), c.converts) << c.xp;
        EXPECT_EQ(rules::levels_for_xp(c.xp), c.levels) << c.xp;
    }
}

TEST(MenuRules, MapButtonNamesGiveMapScenes) {
    struct Case {
        const char* name;
        const char* scene;  // "" : nothing happens
    } cases[] = {{"Mapa1", "Hra"},   {"Mapa2", "Hra 2"},  {"Mapa12", "Hra 12"}, {"Mapa19", "Hra 19"},
                 {"Mapa", ""},       {"Map", ""},         {"Mapa0", ""},        {"Mapa-3", ""},
                 {"Mapa1x", ""},     {"Mapa 5", ""},      {"Mapa99999999999", ""}, {"", ""}};
    for (auto c : cases) {
        // A rejected name gives an empty result, which becomes "" here and is never dereferenced.
        // Map 1 is plain "Hra", without a number. Zero, signs, spaces, trailing letters and a
        // number too large for an int are all rejected.
        auto n = rules::map_number(c.name);
        EXPECT_EQ(n ? rules::map_scene(*n) : std::string(), c.scene) << c.name;
    }
}

TEST(MenuRules, QualityStepsAndTheirPercentages) {
    struct Case {
        float step;
        float stored;
        const char* shown;
    } cases[] = {{1, 0, "0%"}, {2, 0.25f, "25%"}, {3, 0.5f, "50%"}, {4, 0.75f, "75%"}, {5, 1, "100%"}};
    for (auto c : cases) {
        // Storing and reading back must be exact inverses, or the slider would move by itself on
        // the next visit: step 4 stores 0.75, and 0.75 gives step 4. The text is made from the
        // stored value, not from the step.
        EXPECT_FLOAT_EQ(rules::quality_stored_value(c.step), c.stored);
        EXPECT_FLOAT_EQ(rules::quality_slider_from_stored(c.stored), c.step);
        EXPECT_EQ(rules::quality_percent_text(c.stored), c.shown);
    }
}

TEST(MenuRules, TextureLimitByMemory) {
    struct Case {
        int mb;
        int limit;  // -1: unchanged
    } cases[] = {{0, 2}, {300, 2}, {399, 2}, {400, -1}, {401, 1}, {500, 1}, {649, 1}, {650, -1}, {4096, -1}};
    // No value means "leave the limit as it is", written as -1 in the table. Below 400 gives 2 and
    // 401 to 649 gives 1, while 400 itself and 650 upwards change nothing.
    for (auto c : cases) EXPECT_EQ(rules::texture_limit_for_memory(c.mb).value_or(-1), c.limit) << c.mb;
}

TEST(MenuRules, RewardedVideoCycleAndRateWindow) {
    struct Ad {
        int stored;
        bool video;
        int next;
    } ads[] = {{0, true, 1}, {1, false, 2}, {2, true, 0}, {7, true, 1}, {-4, true, 1}};
    // The counter runs 0, 1, 2 and back to 0, with a video at 0 and 2 but not at 1. Stored values
    // outside that range, such as 7 or -4, act like 0: video, then 1.
    for (auto c : ads) {
        EXPECT_EQ(rules::ad_counter_plays_video(c.stored), c.video) << c.stored;
        EXPECT_EQ(rules::next_ad_counter(c.stored), c.next) << c.stored;
    }
    struct Rate {
        int skore, show_toast, remind;
        bool due;
    } rates[] = {{3500, 0, 0, false}, {3501, 0, 0, true}, {3501, 1, 0, false},
                 {5000, 0, 10, true}, {8, 0, 10, false},  {3501, 0, 3501, false}};
    // The score must be above 3500 and also above the remind value, with show_toast still 0. So
    // 5000 against a remind value of 10 is due, but 3501 against 3501 is not.
    for (auto c : rates) EXPECT_EQ(rules::rate_window_due(c.skore, c.show_toast, c.remind), c.due) << c.skore;
}
