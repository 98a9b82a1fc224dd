// Rewarded videos: which results pay, for each caller; one video pays every reward on its object;
// the reward button follows the fill.
#include "ads/rewarded.h"
#include "fixture.h"
#include "freeroam/player/kozaskript.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/ui.h"
#include "shell/services.h"
#include "shell/services/battle_rewards.h"
#include "shell/game_controller.h"
#include "shell/scene_prefabs.h"

namespace ads_test {
namespace {

using eng::ads::ShowResult;

// Adds up what the rewards pay, so a test can tell no payment, one payment and a double payment
// apart.
struct RecordingBattle : shell::BattleRewards {
    int coins = 0, revives = 0, plays = 0;
    bool revived_this_battle = false;
    void add_coins(int a) override { coins += a; }
    bool revive_dinos() override {
        ++revives;
        return true;
    }
    int play_count() const override { return plays; }
    void set_play_count(int c) override { plays = c; }
};

struct RewardTest : AdsTest {
    RecordingBattle battle;
    void SetUp() override {
        AdsTest::SetUp();
        shell::provide<shell::BattleRewards>(battle);
        // No manager exists in these tests, so the fixture starts the service itself and waits out
        // its first second. Every reward test therefore begins with a video ready.
        eng::ads::initialize("3344556");
        run(1.1);
    }
    void TearDown() override {
        shell::withdraw<shell::BattleRewards>();
        AdsTest::TearDown();
    }
    // Builds objects from a scene-format snippet (fields set before awake, as in a scene file).
    static eng::GameObject* build(const std::string& objects) {
        auto doc = eng::json::parse("{\"objects\": " + objects + "}");
        auto roots = eng::build_objects(&doc, "test", &eng::scenes::active());
        // Gives the first root only, and null when the snippet builds none; children are reached
        // through its transform.
        return roots.empty() ? nullptr : roots[0];
    }
    // Queues the answer and plays through the 1 s show.
    static void answer_next(ShowResult r) { eng::ads::queue_results({r}); }
};

const ShowResult kResults[] = {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished};

// Plays one menu video per result and measures the change in "xp". The gain can carry the value
// past 1, for example 0.25 + 1.3 = 1.55, and the test relies on it staying in "xp" with no carry
// into a level.
TEST_F(RewardTest, MenuVideoAddsBetweenPointThreeAndOnePointThreeOnFinishOnly) {
    eng::GameObject& g = eng::create_object("ZeranoAds");
    auto* player = g.add_component<ZeranoAdsPlay>();
    for (ShowResult r : kResults) {
        SCOPED_TRACE(std::string(eng::ads::result_name(r)));
        eng::prefs::set_float("xp", 0.25f);
        answer_next(r);
        player->ShowRewardedAd();
        EXPECT_FLOAT_EQ(eng::prefs::get_float("xp"), 0.25f);  // nothing inside the call
        // Just over the 1 s show, so the answer has arrived but the next video is not ready yet.
        // The 1.1 s at the end of the loop covers that refill; without it the next round would
        // fail for want of a video.
        run(1.05);
        float gain = eng::prefs::get_float("xp") - 0.25f;
        if (r == ShowResult::Finished) {
            EXPECT_GE(gain, 0.3f - 1e-5f);
            EXPECT_LE(gain, 1.3f + 1e-5f);
            EXPECT_TRUE(eng::log::contains("The ad was successfully shown."));
        } else {
            EXPECT_FLOAT_EQ(gain, 0.0f);
        }
        run(1.1);
    }
    EXPECT_TRUE(eng::log::contains("The ad was skipped before reaching the end."));
    EXPECT_TRUE(eng::log::contains("The ad failed to be shown."));
    EXPECT_TRUE(eng::log::contains("zeranoadsReward"));
}

// Over many finished menu videos the gains spread over the whole of [0.3, 1.3] and never past it.
TEST_F(RewardTest, MenuVideoGainsSpreadOverPointThreeToOnePointThree) {
    eng::GameObject& g = eng::create_object("ZeranoAds");
    auto* player = g.add_component<ZeranoAdsPlay>();
    // A fixed seed makes the 150 draws the same on each run, so the spread checks below cannot
    // fail by chance.
    eng::Random::init_state(31);
    // Both start outside the possible range on the wrong side, so the first gain replaces each of
    // them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 150; ++i) {
        eng::prefs::set_float("xp", 0);
        answer_next(ShowResult::Finished);
        player->ShowRewardedAd();
        run(1.05);
        float gain = eng::prefs::get_float("xp");
        lo = std::min(lo, gain);
        hi = std::max(hi, gain);
        run(1.1);
    }
    EXPECT_GE(lo, 0.3f - 1e-5f);
    // With an even spread over a range of width 1, the chance that 150 draws all miss the lowest
    // tenth is 0.9 to the power 150, about 1 in 7 million. A miss therefore points to a narrower
    // range.
    EXPECT_LT(lo, 0.4f);
    EXPECT_GT(hi, 1.2f);
    EXPECT_LE(hi, 1.3f + 1e-5f);
}

TEST_F(RewardTest, MenuVideoNotReadyShowsNothing) {
    eng::ads::set_fill(false);
    eng::GameObject& g = eng::create_object("ZeranoAds");
    g.add_component<ZeranoAdsPlay>()->ShowRewardedAd();
    run(1.1);
    EXPECT_EQ(eng::ads::count("rewardedVideoZone", "show"), 0);
    // Asks for the key and not the value, so even writing an unchanged 0 would be caught.
    EXPECT_FALSE(eng::prefs::has_key("xp"));
}

// Each round builds a fresh object with two rewards beside the player. A finished video must pay
// 500 coins and one revival together; a failed or skipped one pays neither.
TEST_F(RewardTest, OneFinishedVideoPaysEveryRewardOnItsObjectOnce) {
    for (ShowResult r : kResults) {
        SCOPED_TRACE(std::string(eng::ads::result_name(r)));
        // Assigns into the same object, so the reference held by the service registry stays valid
        // while the totals return to zero.
        battle = {};
        eng::GameObject* g = build(R"([{"id": 1, "name": "CoinVideo", "components": [
            {"type": "RewardedAdPlayer"}, {"type": "CoinReward"}, {"type": "ReviveDinosaursReward"},
            {"type": "AudioSource", "play_on_awake": false}]}])");
        ASSERT_NE(g, nullptr);
        auto* p = g->get_component<RewardedAdPlayer>();
        answer_next(r);
        p->PlayZeranoAd();
        run(1.05);
        bool paid = r == ShowResult::Finished;
        EXPECT_EQ(battle.coins, paid ? 500 : 0);
        EXPECT_EQ(battle.revives, paid ? 1 : 0);
        // Long enough for a repeated payment to show up, and it also covers the refill, so the
        // next round finds a video ready.
        run(2);
        EXPECT_EQ(battle.coins, paid ? 500 : 0);  // a show pays once
        eng::destroy_immediate(g);
    }
}

TEST_F(RewardTest, ARewardRemovedBeforeTheEndIsNotPaidTheOthersAre) {
    eng::GameObject* g = build(R"([{"id": 1, "name": "CoinVideo", "components": [
        {"type": "RewardedAdPlayer"}, {"type": "CoinReward"}, {"type": "ReviveDinosaursReward"}]}])");
    auto* p = g->get_component<RewardedAdPlayer>();
    p->PlayZeranoAd();
    // The reward goes away while the video is still running. No answer was queued, so the show
    // ends as Finished, and the payout must cope with a component that was there at the start and
    // is gone at the end.
    eng::destroy(g->get_component<CoinReward>());
    run(1.05);
    EXPECT_EQ(battle.coins, 0);
    EXPECT_EQ(battle.revives, 1);
    EXPECT_TRUE(eng::log::contains("reward: reviving dinos"));
}

// Runs the same two hooks twice with the fill off. In an ordinary build they change nothing; in a
// development build one pays the 500 coins without a video and the other makes the player report
// ready although the service has nothing to show.
TEST_F(RewardTest, DebugHooksActOnlyInDevelopmentBuilds) {
    eng::GameObject* g = build(R"([{"id": 1, "name": "CoinVideo", "components": [
        {"type": "RewardedAdPlayer"}, {"type": "CoinReward"}]}])");
    auto* p = g->get_component<RewardedAdPlayer>();
    eng::ads::set_fill(false);
    p->DebugGrantReward();
    p->DebugReady();
    EXPECT_EQ(battle.coins, 0);
    EXPECT_FALSE(p->IsAdReady());
    eng::Engine::set_development_build(true);
    p->DebugGrantReward();
    p->DebugReady();
    EXPECT_EQ(battle.coins, 500);
    EXPECT_TRUE(p->IsAdReady());
}

TEST_F(RewardTest, RewardButtonFollowsTheFill) {
    eng::GameObject* g = build(R"([
        {"id": 1, "name": "Video", "components": [{"type": "RewardedAdPlayer"},
            {"type": "EnableRewardButton", "AdPlayer": {"object": 1, "component": "RewardedAdPlayer"},
             "RewardButton": {"object": 2}, "EnableRepeatedly": true}]},
        {"id": 2, "name": "RewardButton", "parent": 1}])");
    ASSERT_NE(g, nullptr);
    eng::GameObject* button = g->transform().find("RewardButton") ? &g->transform().find("RewardButton")->game_object() : nullptr;
    ASSERT_NE(button, nullptr);
    // Set before the first frame, so the button never gets the chance to appear from the video
    // that the fixture made ready.
    eng::ads::set_fill(false);
    frames(1);
    EXPECT_FALSE(button->active_self());
    run(2.5);
    EXPECT_FALSE(button->active_self());
    eng::ads::set_fill(true);
    // The button has to react within about a second of the fill coming back; the longer wait
    // further down builds on this limit.
    run(1.05);
    EXPECT_TRUE(button->active_self());
    // Used: hidden, and shown again as soon as a video is ready (after the show and 1 s).
    g->get_component<RewardedAdPlayer>()->PlayZeranoAd();
    button->set_active(false);
    // Half a second in, the video is still playing and nothing is ready, so a button that came
    // back now would have ignored readiness.
    run(0.5);
    EXPECT_FALSE(button->active_self());
    // Brings the total to 3.1 s: 1 s of show, 1 s of refill and up to about 1 s until the button
    // notices.
    run(2.6);
    EXPECT_TRUE(button->active_self());
}

TEST_F(RewardTest, RewardButtonWithoutRepeatStaysHiddenAfterUse) {
    // EnableRepeatedly is left out here, so this also fixes its default: the button is offered
    // once.
    eng::GameObject* g = build(R"([
        {"id": 1, "name": "Video", "components": [{"type": "RewardedAdPlayer"},
            {"type": "EnableRewardButton", "AdPlayer": {"object": 1, "component": "RewardedAdPlayer"},
             "RewardButton": {"object": 2}}]},
        {"id": 2, "name": "RewardButton", "parent": 1}])");
    eng::GameObject* button = &g->transform().find("RewardButton")->game_object();
    frames(2);
    EXPECT_TRUE(button->active_self());
    button->set_active(false);
    // No video was played, so one stays ready for all 5 s. The button stays hidden because it does
    // not repeat, not because there is nothing to show.
    run(5);
    EXPECT_FALSE(button->active_self());
}

// DoubleReward against a real session controller on the test map.
struct DoubleRewardTest : RewardTest {
    // Refs and not raw pointers, because one test destroys session objects while a video is still
    // running.
    eng::Ref<RUzi::Skripty::GameController> gc;
    eng::Ref<DoubleReward> button;
    void SetUp() override {
        RewardTest::SetUp();
        eng::Resources::set_root(DINO_SOURCE_ASSETS);
        // Assets cached under the test root would otherwise still be served after the switch to
        // the game's own assets.
        eng::Resources::clear_cache();
        eng::GameObject& g = eng::create_object("GameController");
        g.add_component<ScenePrefabs>();
        gc = g.add_component<RUzi::Skripty::GameController>();
        frames(1);
        // These are stored before the map loads, so code that starts with the scene already finds
        // them.
        eng::prefs::set_int("single", 1);
        eng::prefs::set_int("sound", 0);
        eng::prefs::set_string("dinoName", "Dime");
        ASSERT_TRUE(eng::scenes::load_now("TestHra"));
        frames(1);
        // Stops the set-up unless the controller outlived the scene load and has found its player.
        ASSERT_NE(gc->PlayerKozaskript(), nullptr);
        eng::GameObject* b = build(R"([{"id": 1, "name": "DoubleReward", "components": [
            {"type": "Widget.Sprite"}, {"type": "Widget.Button"}, {"type": "DoubleReward"}]},
            {"id": 2, "name": "Label", "parent": 1, "components": [{"type": "Widget.Label", "text": "x2"}]}])");
        ASSERT_NE(b, nullptr);
        button = b->get_component<DoubleReward>();
        run(1.1);  // the service, initialised in the fixture, is ready
    }
    // Level and xp are added so that a gain crossing a level still measures correctly: from level
    // 3 with 0.9 to level 4 with 0.2 is 4.2 - 3.9 = 0.3, where xp alone would seem to fall.
    static double progress() { return eng::prefs::get_int("level") + eng::prefs::get_float("xp"); }
};

TEST_F(DoubleRewardTest, RepeatsTheGainOnFinishOnly) {
    for (ShowResult r : kResults) {
        SCOPED_TRACE(std::string(eng::ads::result_name(r)));
        // Each press leaves 1 here, and a press at 1 shows no video, so without this reset the
        // second round would measure nothing.
        eng::prefs::set_int("ad", 0);
        double before = progress();
        answer_next(r);
        button->PlayAd();
        EXPECT_EQ(eng::prefs::get_int("ad"), 1);
        // The press disables the button, its sprite and the label on its child at once, before the
        // result is known. Later rounds still work because the test calls PlayAd directly and not
        // through the button.
        EXPECT_FALSE(button->get_component<eng::widget::Button>()->enabled());
        EXPECT_FALSE(button->get_component<eng::widget::Sprite>()->enabled());
        EXPECT_FALSE(button->get_component_in_children<eng::widget::Label>()->enabled());
        run(1.05);
        double gain = progress() - before;
        if (r == ShowResult::Finished) {
            EXPECT_GE(gain, 0.3 - 1e-5);
            EXPECT_LE(gain, 1.499 + 1e-5);
            EXPECT_TRUE(eng::log::contains(" AddRewardBonus()"));
        } else {
            EXPECT_NEAR(gain, 0.0, 1e-6);
        }
        run(1.1);
    }
}

// A stored 1 becomes 0 and every other value in the table becomes 1. A show does not follow from
// that alone: 2 also becomes 1 but shows nothing, while 0, 7 and -3 do show.
TEST_F(DoubleRewardTest, CounterOneShowsNothingAndGoesBackToZero) {
    struct Case {
        int stored;
        int shows;
        int next;
    } cases[] = {{1, 0, 0}, {0, 1, 1}, {2, 0, 1}, {7, 1, 1}, {-3, 1, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        int before = eng::ads::count("rewardedVideoZone", "show");
        eng::prefs::set_int("ad", c.stored);
        button->PlayAd();
        EXPECT_EQ(eng::ads::count("rewardedVideoZone", "show") - before, c.shows);
        EXPECT_EQ(eng::prefs::get_int("ad"), c.next);
        // Covers a 1 s show and its 1 s refill, so a row without a show is down to the counter and
        // not to an unready video.
        run(2.2);
    }
}

TEST_F(DoubleRewardTest, NoPayOnceTheSessionControllerIsGone) {
    eng::prefs::set_int("ad", 0);
    button->PlayAd();
    double before = progress();
    // The object is destroyed after the show has started, so the video still finishes and its
    // answer arrives with no session to pay into.
    eng::destroy(gc->Player());
    run(1.05);
    EXPECT_NEAR(progress() - before, 0.0, 1e-6);
    // Unchanged progress could also mean that no answer came; the log line proves that the payout
    // was reached and turned down.
    EXPECT_TRUE(eng::log::contains("the bonus is not paid"));
}

}  // namespace
}  // namespace ads_test
