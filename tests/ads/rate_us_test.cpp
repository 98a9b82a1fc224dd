// The rate-us panel by battles started and the buttons pressed; the location SDK's start sequence.
#include "ads/rate_us.h"
#include "fixture.h"
#include "platform/android.h"
#include "platform/describe.h"
#include "shell/menu/menu_settings.h"
#include "shell/services.h"
#include "shell/services/battle_rewards.h"

namespace ads_test {
namespace {

// Battle service whose play count the test sets directly; coins and revivals are ignored because
// the panel tests only need the count.
struct Battles : shell::BattleRewards {
    int plays = 0;
    void add_coins(int) override {}
    bool revive_dinos() override { return false; }
    int play_count() const override { return plays; }
    void set_play_count(int c) override { plays = c; }
};

struct RateUsTest : AdsTest {
    Battles battles;
    void SetUp() override {
        AdsTest::SetUp();
        // The service is handed over by reference and lives in the fixture, so it has to be
        // withdrawn in TearDown before the fixture goes away.
        shell::provide<shell::BattleRewards>(battles);
    }
    void TearDown() override {
        shell::withdraw<shell::BattleRewards>();
        AdsTest::TearDown();
    }
    // The panel's scene is created: returns the component; the panel's state is read after.
    RateUs* open() {
        // Clears the objects of the previous opening but not the preferences, so the stored target
        // and display count carry over from one opening to the next. Any earlier component or
        // panel pointer is dead after this.
        eng::Engine::reset();
        auto j = eng::json::parse(R"({"objects": [{"id": 1, "name": "RateUs", "components": [
            {"type": "RateUs", "RateUsPanel": {"object": 2}}]}, {"id": 2, "name": "Panel", "parent": 1}]})");
        auto roots = eng::build_objects(&j, "test", &eng::scenes::active());
        panel = &roots[0]->transform().find("Panel")->game_object();
        return roots[0]->get_component<RateUs>();
    }
    eng::GameObject* panel = nullptr;
};

// The rows build on each other and must keep their order. With the target at 5, 4 battles show
// nothing and 5 show the panel; "later" moves the target to 10. At 10 the panel shows a second
// time, and "later" now stores kNever, so even 500 battles leave it hidden.
TEST_F(RateUsTest, AppearsAtTheTargetAndLaterMovesItOnceThenNever) {
    struct Step {
        int battles;
        bool shown;
        int displayed;
        const char* press;  // "later", "rate" or ""
        int target_after;
    } steps[] = {
        {4, false, 0, "", 5},        {5, true, 1, "later", 10},   {9, false, 1, "", 10},
        {10, true, 2, "later", RateUs::kNever}, {500, false, 2, "", RateUs::kNever},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.battles);
        battles.plays = s.battles;
        RateUs* r = open();
        EXPECT_EQ(panel->active_self(), s.shown);
        // Read before any button is pressed: the count goes up when the panel appears, not when it
        // is answered.
        EXPECT_EQ(eng::prefs::get_int("ztRateUsDisplayedCount"), s.displayed);
        if (std::string(s.press) == "later") r->OnLaterClicked();
        if (std::string(s.press) == "rate") r->OnRateUsClicked();
        EXPECT_FALSE(panel->active_self());
        // The fallback of 5 lets the first row pass whether or not a target has been stored by
        // then.
        EXPECT_EQ(eng::prefs::get_int("ztTargetPlayCount", 5), s.target_after);
    }
}

TEST_F(RateUsTest, RateOpensTheAppsOwnPageAndEndsIt) {
    battles.plays = 5;
    eng::device::set_package_id("com.dinorampage.city");
    open()->OnRateUsClicked();
    ASSERT_EQ(eng::device::opened_urls().size(), 1u);
    EXPECT_EQ(eng::device::opened_urls()[0], "market://details?id=com.dinorampage.city");
    EXPECT_EQ(eng::prefs::get_int("ztTargetPlayCount"), RateUs::kNever);
    EXPECT_EQ(eng::prefs::get_int("ztTargetPlayCount"), 2147483647);  // the largest int: never again
    battles.plays = 1000000;
    open();
    EXPECT_FALSE(panel->active_self());
}

TEST_F(RateUsTest, AnIdThatIsNoStoreIdOpensNothingAndATargetNearTheTopStopsThere) {
    battles.plays = 5;
    eng::device::set_package_id("bad id?x=1");
    open()->OnRateUsClicked();
    EXPECT_TRUE(eng::device::opened_urls().empty());
    // The target sits two below the largest int, so the usual step of 5 would overflow; it has to
    // stop at kNever. The display count goes back to 0 so that "later" takes its first-time path,
    // which moves the target, and not the second-time path, which stores kNever anyway.
    eng::prefs::set_int("ztTargetPlayCount", RateUs::kNever - 2);
    eng::prefs::set_int("ztRateUsDisplayedCount", 0);
    battles.plays = RateUs::kNever;
    open()->OnLaterClicked();
    EXPECT_EQ(eng::prefs::get_int("ztTargetPlayCount"), RateUs::kNever);
}

TEST_F(RateUsTest, TheSdkComponentsConstructEnableAndInitialiseWithTheContext) {
    eng::Resources::set_root(DINO_SOURCE_ASSETS);
    shell::MenuSettings::reload();  // the game's settings name the SDK's classes
    // Drops calls recorded earlier, so the counts of exactly one below belong to this wrapper
    // alone.
    eng::android::clear_calls();
    eng::create_object("Jrv").add_component<JRVPluginWrapper>();
    auto enable = eng::android::calls_to("enable");
    auto init = eng::android::calls_to("initialize");
    ASSERT_EQ(enable.size(), 1u);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_NE(enable[0].args[0].find("object#"), std::string::npos);
    // Both calls must receive the same arguments, the first of which is an object handle and not
    // plain text.
    EXPECT_EQ(enable[0].args, init[0].args);
    EXPECT_FALSE(eng::android::calls_to("getApplicationContext").empty());
    eng::Resources::set_root(DINO_TEST_DIR "/assets");
    // The settings are held in memory, so changing the root alone would leave the game's values in
    // place for later tests.
    shell::MenuSettings::reload();
}

}  // namespace
}  // namespace ads_test
