// The menu's banner set on real frames: which banner shows first, rotation, switch-offs, clicks.
#include "ads/poutac.h"
#include "fixture.h"
#include "platform/describe.h"

namespace ads_test {
namespace {

// Raw pointers in this fixture belong to the scene objects built by the latest make(). A test that
// resets the engine has to call make() again before it uses set, banners, frame or reward_ui.
struct BannerTest : AdsTest {
    eng::Ref<Poutac> set;
    std::vector<eng::GameObject*> banners;
    eng::GameObject* frame = nullptr;
    eng::GameObject* reward_ui = nullptr;

    void SetUp() override {
        AdsTest::SetUp();
        eng::prefs::set_int("Updateee", 1);  // the post-installation reset is done
    }
    // The set as the menu holds it: banners and frame outside the component's object, which is
    // authored switched off. ids: store ids of the three banners.
    void make(std::vector<std::string> ids = {"com.example.a", "com.example.b", "com.example.c"}) {
        // Banner ids start at 10 to keep clear of ids 1 to 3 used below for the set, its frame and
        // the reward object. Banners are written inactive, so whatever shown() finds was switched
        // on by the component.
        std::string list, id_list, objs;
        for (size_t i = 0; i < ids.size(); ++i) {
            list += (i ? "," : "") + std::string("{\"object\": ") + std::to_string(10 + i) + "}";
            id_list += (i ? "," : "") + ("\"" + ids[i] + "\"");
            objs += ",{\"id\": " + std::to_string(10 + i) + ", \"name\": \"Banner" + std::to_string(i) +
                    "\", \"active\": false}";
        }
        std::string doc = R"({"objects": [
            {"id": 1, "name": "Poutac", "components": [{"type": "Poutac", "enabled": false, "poutac": [)" + list +
                          R"(], "ID_hry": [)" + id_list + R"(], "GUI2D": {"object": 2}, "rewardUI": {"object": 3}}]},
            {"id": 2, "name": "GUI2D", "active": false}, {"id": 3, "name": "RewardUI"})" + objs + "]}";
        auto j = eng::json::parse(doc);
        // The roots come back in document order, and the indices below rely on it: 0 is the set, 1
        // the frame, 2 the reward object, and from 3 on the banners, so banners[i] matches ids[i].
        auto roots = eng::build_objects(&j, "test", &eng::scenes::active());
        ASSERT_FALSE(roots.empty());
        set = roots[0]->get_component<Poutac>();
        frame = roots[1];
        reward_ui = roots[2];
        banners.assign(roots.begin() + 3, roots.end());
    }
    // Gives the index of the active banner, or -1 when none is. A second active banner fails the
    // test here, so callers check exclusivity simply by asking.
    int shown() const {
        int s = -1;
        for (size_t i = 0; i < banners.size(); ++i)
            if (banners[i]->active_self()) {
                EXPECT_EQ(s, -1) << "two banners shown";
                s = static_cast<int>(i);
            }
        return s;
    }
    static void off(int i) { eng::prefs::set_int("vypnout" + std::to_string(i), 1); }
};

// With "poutac" 1 the search starts one past the stored index: 1 gives 2, while 2 gives 3, which
// wraps to 0. Indices outside the set end at 0, and "poutac" 0 ignores the index. Switched-off
// banners are then passed over with the same wrap: index 1 tries 2, finds it off and lands on 0.
TEST_F(BannerTest, FirstBannerAndStoredIndexByStoredKeys) {
    struct Case {
        const char* what;
        int index, poutac;
        std::vector<int> switched_off;
        int first;
    } cases[] = {
        {"index 1, poutac 1", 1, 1, {}, 2},
        {"index 2, poutac 1 (wraps)", 2, 1, {}, 0},
        {"index -1 from the boot, poutac 1", -1, 1, {}, 0},
        {"index 5 outside the set, poutac 1", 5, 1, {}, 0},
        {"index -7 outside the set, poutac 1", -7, 1, {}, 0},
        {"poutac 0 starts at 0", 2, 0, {}, 0},
        {"banner 0 off, poutac 0", 0, 0, {0}, 1},
        {"index 0, poutac 1, banner 1 off", 0, 1, {1}, 2},
        {"index 1, poutac 1, banner 2 off", 1, 1, {2}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Engine::reset();
        eng::prefs::delete_all();
        // delete_all has just removed the mark written by SetUp. Without it the set would treat
        // this as a first run and clear the very keys the case is about to store.
        eng::prefs::set_int("Updateee", 1);
        eng::prefs::set_int("index", c.index);
        eng::prefs::set_int("poutac", c.poutac);
        for (int i : c.switched_off) off(i);
        make();
        EXPECT_TRUE(frame->active_self());
        // The two runs bracket the opening delay: nothing is visible 0.15 s after creation, and
        // the first banner is there by 0.25 s.
        run(0.15);
        EXPECT_EQ(shown(), -1);
        run(0.1);
        EXPECT_EQ(shown(), c.first);
        EXPECT_EQ(eng::prefs::get_int("index"), c.first);
        EXPECT_FALSE(reward_ui->active_self());
    }
}

// Time since make() adds up over the runs: 0.25 s shows banner 0, 7.05 s still does, and 7.35 s
// shows 2 because 1 is off. Seven seconds later the search wraps from 2 to 0.
TEST_F(BannerTest, NextEverySevenSecondsSkippingSwitchedOffOnes) {
    off(1);
    make();
    run(0.25);
    EXPECT_EQ(shown(), 0);
    run(1);
    EXPECT_EQ(eng::prefs::get_int("poutac"), 1);
    run(5.8);
    EXPECT_EQ(shown(), 0);
    run(0.3);  // 7 s after the first banner
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(eng::prefs::get_int("index"), 2);
    run(7);
    EXPECT_EQ(shown(), 0);
}

TEST_F(BannerTest, ClickOpensTheStorePageSwitchesTheBannerOffAndClosesASecondLater) {
    eng::prefs::set_int("index", 1);
    eng::prefs::set_int("poutac", 1);
    make();
    run(0.25);
    ASSERT_EQ(shown(), 2);
    set->Odkliknuto();
    // A fatal check, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(eng::device::opened_urls().size(), 1u);
    EXPECT_EQ(eng::device::opened_urls()[0], "market://details?id=com.example.c");
    EXPECT_EQ(eng::prefs::get_int("vypnout2"), 1);
    run(0.9);
    EXPECT_TRUE(frame->active_self());
    run(0.2);
    EXPECT_FALSE(frame->active_self());
    EXPECT_TRUE(reward_ui->active_self());
    EXPECT_FALSE(set->game_object().active_self());
    // Ten seconds is longer than the seven-second rotation, so a timer still running would have
    // changed the banner.
    run(10);
    EXPECT_EQ(shown(), 2);  // nothing rotates any more (the shown banner lies outside the set's object)
    // The next visit skips it.
    eng::Engine::reset();
    // Index 1 would lead to banner 2 again, but the click left "vypnout2" stored, so the search
    // wraps to 0.
    eng::prefs::set_int("index", 1);
    make();
    run(0.25);
    EXPECT_EQ(shown(), 0);
}

TEST_F(BannerTest, TizenFormAndBadIdsOpenNothingElse) {
    make({"com.example.a", "bad id/../x", "com.example.c"});
    set->tizen = true;
    run(0.25);
    set->Odkliknuto();
    EXPECT_EQ(eng::device::opened_urls().back(), "tizenstore://ProductDetail/com.example.a");
    EXPECT_TRUE(eng::log::contains("tizenstore://ProductDetail/com.example.a"));
    eng::Engine::reset();
    eng::device::clear_opened_urls();
    // Index 0 with "poutac" 1 selects banner 1, the one with the malformed id. Its click opens no
    // page but still switches the banner off.
    eng::prefs::set_int("index", 0);
    eng::prefs::set_int("poutac", 1);
    make({"com.example.a", "bad id/../x", "com.example.c"});
    run(0.25);
    ASSERT_EQ(shown(), 1);
    set->Odkliknuto();
    EXPECT_TRUE(eng::device::opened_urls().empty());
    EXPECT_EQ(eng::prefs::get_int("vypnout1"), 1);
}

TEST_F(BannerTest, EveryBannerOffHidesTheSetAndItsFrameOnCreation) {
    off(0);
    off(1);
    off(2);
    make();
    // Checked before any frame has run: the set closes while it is being created, not on a later
    // update.
    EXPECT_FALSE(set->game_object().active_self());
    EXPECT_FALSE(frame->active_self());
    run(8);
    EXPECT_EQ(shown(), -1);
    EXPECT_TRUE(eng::log::contains("vypnuto"));
}

TEST_F(BannerTest, BackKeyMovesOnOnlyWhileTheComponentRuns) {
    make();
    run(0.25);
    ASSERT_EQ(shown(), 0);
    set->NextReklama();
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(eng::prefs::get_int("index"), 1);
}

TEST_F(BannerTest, ASetWithNoBannerObjectsClosesInsteadOfSearchingForEver) {
    make();
    for (auto* b : banners) eng::destroy_immediate(b);
    // The destroyed objects leave dangling pointers here, and shown() would follow them.
    banners.clear();
    run(0.25);  // returns: the search ends
    EXPECT_FALSE(frame->active_self());
    EXPECT_TRUE(eng::log::contains("no banner to show"));
}

// Everything the reset has to undo is stored first: all three banners off, index 2 and an old
// "Updates" string. Had the switch-offs survived, the set would have closed itself instead of
// showing banner 0.
TEST_F(BannerTest, FirstRunAfterInstallationResetsTheBannerKeys) {
    eng::prefs::set_int("Updateee", 0);
    eng::prefs::set_string("Updates", "old");
    off(0);
    off(1);
    off(2);
    eng::prefs::set_int("index", 2);
    make();
    EXPECT_EQ(eng::prefs::get_int("Updateee"), 1);
    EXPECT_FALSE(eng::prefs::has_key("Updates"));
    // The default of 9 tells a key written as 0 from a key that is merely absent.
    EXPECT_EQ(eng::prefs::get_int("vypnout0", 9), 0);
    run(0.25);
    EXPECT_EQ(shown(), 0);
}

TEST_F(BannerTest, BuiltLiterallyTheSetClosesOnItsFirstFrame) {
    make();
    set->set_enabled(true);  // a scene that enables the component: its start hides the set
    frames(1);
    EXPECT_FALSE(set->game_object().active_self());
    run(1.1);
    // The reference turns false once its component is destroyed, so it can be tested here without
    // touching the dead object.
    EXPECT_FALSE(set);  // destroyed 1 s later
}

}  // namespace
}  // namespace ads_test
