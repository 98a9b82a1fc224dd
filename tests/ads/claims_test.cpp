// Daily and timed reward claims on a set clock: one claim per period whatever the clock does, the
// amount into "xp" and the claim texts.
#include "ads/reward_popups.h"
#include "fixture.h"
#include "platform/describe.h"
#include "platform/ui.h"
#include "shell/localization.h"

namespace ads_test {
namespace {

namespace tr = eng::timed_rewards;

// The clock is set by hand, so days and hours pass without waiting. cfg is a small series of three
// daily rewards and one timed reward with a period of an hour; the popup tests further down work
// with the shipped asset instead.
struct ClaimTest : AdsTest {
    tr::Config cfg;
    void SetUp() override {
        AdsTest::SetUp();
        // The root and the language have to be in place before the texts are reloaded, because the
        // popup tests compare whole English sentences. Emptying the cache drops assets loaded
        // under another root.
        eng::Resources::set_root(DINO_SOURCE_ASSETS);
        eng::Resources::clear_cache();
        eng::device::set_language(eng::device::Language::English);
        shell::LocalizationManager::Instance().ReloadLanguage(true);
        std::string err;
        ASSERT_TRUE(tr::Config::parse(R"({"daily": [{"unit": "XP", "reward": 100, "sprite": "d1"},
            {"unit": "XP", "reward": 200, "sprite": "d2"}, {"unit": "XP", "reward": 300, "sprite": "d3"}],
            "timed": [{"unit": "XP", "reward": 500, "sprite": "t"}], "period_seconds": 3600})",
                                      cfg, err))
            << err;
        at("2027-01-01T10:00:00");
    }
    static void at(const char* t) {
        eng::device::LocalTime lt;
        // A fatal failure here leaves at() but not the calling test, which would go on with the
        // old clock; the message names the bad time.
        ASSERT_TRUE(eng::device::parse_local_time(t, lt)) << t;
        eng::device::set_clock(lt);
    }
};

// All steps share one stored state, so their order matters. Setting the clock back pays nothing
// and does not lose the series: after the step in December, 3 January still pays day 3. Day 4
// wraps to 1, and the gap from 4 to 7 January also restarts at 1.
TEST_F(ClaimTest, DailySeriesOnTheSetClock) {
    tr::Daily d(cfg);
    struct Step {
        const char* when;
        bool ready;
        int pays;  // the day a claim now pays; 0: nothing
    } steps[] = {
        {"2027-01-01T10:00:00", true, 1},  {"2027-01-01T23:59:59", false, 0},  // same day
        {"2027-01-01T08:00:00", false, 0},                                     // clock back
        {"2027-01-02T00:00:01", true, 2},  {"2027-01-02T12:00:00", false, 0},  // next day
        {"2026-12-25T12:00:00", false, 0},                                     // far back
        {"2027-01-03T09:00:00", true, 3},  {"2027-01-04T09:00:00", true, 1},   // the series wraps
        {"2027-01-07T09:00:00", true, 1},                                      // a gap restarts it
        {"2027-01-08T09:00:00", true, 2},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.when);
        at(s.when);
        // ready() is asked first, since a successful claim() makes the reward not due.
        EXPECT_EQ(d.ready(), s.ready);
        EXPECT_EQ(d.claim(), s.pays);
    }
}

TEST_F(ClaimTest, DailyTimeLeftRunsToMidnightAndNeverPastADay) {
    tr::Daily d(cfg);
    // Nothing has been claimed yet, so there is nothing to wait for.
    EXPECT_EQ(d.time_left(), 0);
    d.claim();
    at("2027-01-01T22:00:00");
    EXPECT_EQ(d.time_left_text(), "02:00:00");
    at("2026-12-31T10:00:00");  // back a day: not due, and no more than a day to wait
    EXPECT_FALSE(d.ready());
    // Counted plainly, the midnight after the claimed day is 38 hours away from 31 December 10:00.
    // The wait is capped at one day.
    EXPECT_LE(d.time_left(), 86400);
}

// Measured from the first claim, the clock goes to 3599 s, back to -3601 s and then to exactly
// 3600 s, where the reward is due. At -3601 the plain difference would be 7201 s, but the wait
// shown is held at the period of 3600.
TEST_F(ClaimTest, TimedRewardOnePeriodAfterTheLastClaim) {
    tr::Timed t(cfg);
    EXPECT_TRUE(t.ready());
    EXPECT_TRUE(t.claim(0));
    EXPECT_FALSE(t.claim(0));
    eng::device::advance_clock(3599);
    EXPECT_FALSE(t.ready());
    EXPECT_EQ(t.time_left_text(), "00:00:01");
    eng::device::advance_clock(-7200);  // back: nothing due, the wait shown is at most the period
    EXPECT_FALSE(t.ready());
    EXPECT_EQ(t.time_left(), 3600);
    eng::device::advance_clock(7201);
    EXPECT_TRUE(t.ready());
    // A refused index must not use up the reward; the valid claim right after it still succeeds.
    EXPECT_FALSE(t.claim(1));  // no such reward
    EXPECT_TRUE(t.claim(0));
}

// Unusable state is not read as "never claimed", which would pay at once. It counts as if claimed
// today: not ready on 1 January, and a claim on 2 January pays day 1 of a new series.
TEST_F(ClaimTest, CorruptStateRestartsWithNothingDueAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> store;
    } cases[] = {
        {"day outside the series", [] { eng::prefs::set_int("DailyRewardsLastDay", 1), eng::prefs::set_int("DailyRewardsDay", 9); }},
        {"wrong type", [] { eng::prefs::set_string("DailyRewardsLastDay", "x"), eng::prefs::set_int("DailyRewardsDay", 1); }},
        {"claimed years ahead", [] { eng::prefs::set_int("DailyRewardsLastDay", 99999), eng::prefs::set_int("DailyRewardsDay", 1); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::prefs::delete_all();
        at("2027-01-01T10:00:00");
        // The bad values are stored before the Daily object is built, so it meets them as it would
        // after a restart.
        c.store();
        tr::Daily d(cfg);
        EXPECT_FALSE(d.ready());
        at("2027-01-02T10:00:00");
        EXPECT_EQ(d.claim(), 1);
    }
    eng::prefs::set_string("TimedRewardsLast", "not a time");
    tr::Timed t(cfg);
    EXPECT_FALSE(t.ready());
    // The unreadable time leads to a wait, but one of at most a period, so the reward cannot be
    // locked away for good.
    EXPECT_LE(t.time_left(), 3600);
}

// The entries are broken JSON, an empty daily list, a negative reward, a period of 1 second and a
// fractional reward. Each must be refused with an explanation in err.
TEST_F(ClaimTest, BadRewardAssetsAreRefused) {
    const char* bad[] = {
        "{", R"({"daily": [], "timed": [{"unit": "a", "reward": 1, "sprite": ""}], "period_seconds": 100})",
        R"({"daily": [{"unit": "a", "reward": -1, "sprite": ""}], "timed": [{"unit": "a", "reward": 1, "sprite": ""}], "period_seconds": 100})",
        R"({"daily": [{"unit": "a", "reward": 1, "sprite": ""}], "timed": [{"unit": "a", "reward": 1, "sprite": ""}], "period_seconds": 1})",
        R"({"daily": [{"unit": "a", "reward": 1.5, "sprite": ""}], "timed": [{"unit": "a", "reward": 1, "sprite": ""}], "period_seconds": 100})",
    };
    for (const char* b : bad) {
        // A new Config and message per entry, so that nothing left by the previous one can satisfy
        // the checks.
        tr::Config c;
        std::string err;
        EXPECT_FALSE(tr::Config::parse(b, c, err)) << b;
        EXPECT_FALSE(err.empty());
    }
    EXPECT_NE(eng::Resources::load<tr::Config>(ads::kRewardsAsset), nullptr);  // the shipped asset is good
}

// The popups' claim step on real objects.
struct PopupTest : ClaimTest {
    DailyRewardsInterface* daily = nullptr;
    TimedRewardsInterface* timed = nullptr;
    eng::GameObject* root = nullptr;
    void SetUp() override {
        ClaimTest::SetUp();
        // Objects refer to one another by id, so their order in the list is free and id 10 may
        // precede 9. Daily hangs under Timed, which lets both popups be reached from one root,
        // while WEXEL has no parent and is a root of its own.
        auto j = eng::json::parse(R"({"objects": [
          {"id": 1, "name": "Timed", "components": [{"type": "TimedRewardsInterface", "WEXEL": {"object": 9},
             "panelReward": {"object": 2}, "textReward": {"object": 3, "component": "Widget.Label"},
             "textInfo": {"object": 4, "component": "Widget.Label"}, "buttonClaim": {"object": 5, "component": "Widget.Button"}}]},
          {"id": 2, "name": "TimedPanel", "parent": 1, "active": false},
          {"id": 3, "name": "TimedText", "parent": 1, "components": [{"type": "Widget.Label"}]},
          {"id": 4, "name": "TimedInfo", "parent": 1, "components": [{"type": "Widget.Label"}]},
          {"id": 5, "name": "TimedClaim", "parent": 1, "components": [{"type": "Widget.Button"}]},
          {"id": 6, "name": "Daily", "parent": 1, "components": [{"type": "DailyRewardsInterface", "canvas": {"object": 6},
             "panelReward": {"object": 7}, "textReward": {"object": 8, "component": "Widget.Label"},
             "textTimeDue": {"object": 10, "component": "Widget.Label"}}]},
          {"id": 7, "name": "DailyPanel", "parent": 6, "active": false},
          {"id": 8, "name": "DailyText", "parent": 6, "components": [{"type": "Widget.Label"}]},
          {"id": 10, "name": "DailyDue", "parent": 6, "components": [{"type": "Widget.Label"}]},
          {"id": 9, "name": "WEXEL", "active": false}]})");
        auto roots = eng::build_objects(&j, "test", &eng::scenes::active());
        ASSERT_FALSE(roots.empty());
        root = roots[0];
        timed = root->get_component<TimedRewardsInterface>();
        daily = root->transform().find("Daily")->game_object().get_component<DailyRewardsInterface>();
        // One frame passes before the tests call into the components.
        frames(1);
    }
    // Searches the whole subtree, because the daily labels sit a level deeper than the timed ones.
    // The name must exist and carry a label; the result is used without a check.
    static std::string label(eng::GameObject* under, const char* name) {
        return under->transform().find_descendant(name)->game_object().get_component<eng::widget::Label>()->text;
    }
};

// Experience is stored in thousandths: 200 XP add 0.2, so 0.25 becomes 0.45, and the 300 XP of the
// second day bring it to 0.75. The comparisons allow a small tolerance because the values are
// floats.
TEST_F(PopupTest, DailyClaimPaysTheShippedSeriesOncePerDay) {
    // The shipped series: day 1 pays 200, day 2 300.
    eng::prefs::set_float("xp", 0.25f);
    daily->Claim();
    EXPECT_NEAR(eng::prefs::get_float("xp"), 0.45f, 1e-5);
    EXPECT_EQ(label(root, "DailyText"), "You earned 200 XP!");
    daily->Claim();
    EXPECT_NEAR(eng::prefs::get_float("xp"), 0.45f, 1e-5);
    daily->OnClaimPrize(2);  // the event without a claim pays nothing
    EXPECT_NEAR(eng::prefs::get_float("xp"), 0.45f, 1e-5);
    run(1.1);
    // The remaining time varies, so just the start of the text is compared.
    EXPECT_EQ(label(root, "DailyDue").rfind("Next reward in ", 0), 0u);
    at("2027-01-02T09:00:00");
    run(1.1);
    EXPECT_EQ(label(root, "DailyDue"), "Your daily reward is ready!");
    daily->Claim();
    EXPECT_NEAR(eng::prefs::get_float("xp"), 0.75f, 1e-5);
    // Claim state and experience were saved together.
    eng::prefs::close();
    // Reopening drops what was held in memory, so the two checks below see what the claim wrote to
    // the file.
    eng::prefs::open(dir / "prefs.sqlite");
    EXPECT_NEAR(eng::prefs::get_float("xp"), 0.75f, 1e-5);
    EXPECT_EQ(eng::prefs::get_int("DailyRewardsDay"), 2);
}

// The gain again is the amount divided by 1000: 0.1 plus 0.25 for 250 XP. The third reward adds
// nothing and has a text without a number.
TEST_F(PopupTest, TimedClaimTextsByAmount) {
    struct Case {
        int index;
        float gain;
        const char* text;
    } cases[] = {{0, 0.25f, "You earned 250 XP!"}, {1, 0.5f, "You earned 500 XP!"}, {2, 0.0f, "You earned bonus XP!"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.index);
        eng::prefs::set_float("xp", 0.1f);
        // Four hours and a second carry the clock past the shipped wait, so the claim made in the
        // previous round no longer blocks this one.
        eng::device::advance_clock(4 * 3600 + 1);
        timed->ClaimReward(c.index);
        EXPECT_NEAR(eng::prefs::get_float("xp"), 0.1f + c.gain, 1e-5);
        EXPECT_EQ(label(root, "TimedText"), c.text);
        EXPECT_TRUE(root->transform().find("TimedPanel")->game_object().active_self());
        // The second claim comes at the same clock time and must leave the experience alone.
        timed->ClaimReward(c.index);  // not due again
        EXPECT_NEAR(eng::prefs::get_float("xp"), 0.1f + c.gain, 1e-5);
    }
}

TEST_F(PopupTest, TimedInfoLineAndClaimButtonFollowTheClock) {
    run(1.1);
    EXPECT_EQ(label(root, "TimedInfo"), "A reward is ready to claim!");
    timed->OnClaimButton();  // three rewards, random choice: one of them is claimed
    // The random choice may fall on the reward that adds 0, so the check can ask for no more than
    // a value that has not dropped below zero.
    EXPECT_GT(eng::prefs::get_float("xp"), 0.0f - 1e-6f);
    run(2);
    // After the claim the button is hidden and the info line has changed from the ready text to a
    // countdown just under four hours.
    EXPECT_FALSE(root->transform().find("TimedClaim")->game_object().active_self());
    EXPECT_EQ(label(root, "TimedInfo"), "03:59:59");
}

}  // namespace
}  // namespace ads_test
