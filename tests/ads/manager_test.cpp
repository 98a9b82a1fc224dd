// The ad manager: one per run, the interstitial after scene loads by scene and game mode, the 10 s
// lock in game time.
#include "ads/reklamy.h"
#include "fixture.h"
#include "platform/describe.h"

namespace ads_test {
namespace {

// The manager comes from a scene snippet, not from add_component, so its ad id is already set when
// it awakes. The pointer is borrowed from the engine, and each test starts with one frame already
// stepped.
struct ManagerTest : AdsTest {
    Reklamy* manager = nullptr;
    // The manager as an early scene holds it; the service is ready 1 s later.
    void SetUp() override {
        AdsTest::SetUp();
        ASSERT_TRUE(eng::scenes::load_now("Boot"));
        auto doc = eng::json::parse(R"({"objects": [{"id": 1, "name": "Reklama", "tag": "reklama",
            "components": [{"type": "Reklamy", "ZeranoAdsID": "3344556"}]}]})");
        auto roots = eng::build_objects(&doc, "test", &eng::scenes::active());
        ASSERT_EQ(roots.size(), 1u);
        manager = roots[0]->get_component<Reklamy>();
        frames(1);
    }
};

TEST_F(ManagerTest, InitialisesOnceAndADuplicateRemovesItself) {
    EXPECT_EQ(eng::ads::count("3344556", "initialize"), 1);
    eng::GameObject& second = eng::create_object("Reklama2");
    second.add_component<Reklamy>();
    // The Ref turns false once its object is destroyed, which a plain C++ reference could not
    // report. The duplicate needs one frame to remove itself.
    eng::Ref<eng::GameObject> dup(&second);
    frames(1);
    EXPECT_FALSE(dup);
    EXPECT_EQ(Reklamy::_instance.get(), manager);
    EXPECT_EQ(eng::ads::records().front().op, "initialize");
    EXPECT_EQ(eng::ads::count("3344556", "initialize"), 1);
    eng::scenes::load_now("menu");
    frames(1);
    EXPECT_EQ(Reklamy::_instance.get(), manager);  // survives scene loads
}

// Sets the stored "single" value, loads a scene and watches the "video" placement. Hra shows an
// interstitial with 1 but not with 0, while Forest shows one with either. Menu_amazon shows one
// although menu does not, so a match on part of the name would break this table.
TEST_F(ManagerTest, InterstitialAfterASceneLoadDependsOnSceneAndMode) {
    struct Case {
        const char* scene;
        int single;
        bool shown;
    } cases[] = {
        {"menu", 1, false},   {"Menu_amazon", 1, true}, {"Hra", 1, true},     {"Hra", 0, false},
        {"Forest", 0, true},  {"Forest", 1, true},      {"ZTMenu", 1, false}, {"Levels", 1, false},
        {"ZTShop", 1, false}, {"ZTEggs", 1, false},     {"LoadingStart", 1, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " single " + std::to_string(c.single));
        eng::prefs::set_int("single", c.single);
        run(11);  // ready, and any earlier lock has run out
        manager->reklama = false;
        // The show count runs on through the whole table, so each row compares with its own
        // starting value.
        int before = shown("video");
        eng::scenes::load(c.scene);
        frames(1);
        // Brackets the delay after a load: with the single frame before it nothing may show by
        // about 0.57 s, and the next 0.1 s must bring the show.
        run(0.55);
        EXPECT_EQ(shown("video"), before);
        run(0.1);
        EXPECT_EQ(shown("video"), before + (c.shown ? 1 : 0));
    }
}

TEST_F(ManagerTest, TwoRequestsWithinTenSecondsShowOne) {
    run(1.1);
    manager->reklam();
    EXPECT_EQ(shown("video"), 1);
    EXPECT_TRUE(manager->reklama);
    run(5);
    manager->reklam();
    EXPECT_EQ(shown("video"), 1);
    // Now 9.8 s after the show. The placement itself was ready again after about 2 s (1 s of show,
    // 1 s of refill), so only the lock can refuse this request.
    run(4.8);
    manager->reklam();
    EXPECT_EQ(shown("video"), 1);
    run(0.3);  // 10 s after the show
    EXPECT_FALSE(manager->reklama);
    manager->reklam();
    EXPECT_EQ(shown("video"), 2);
    EXPECT_TRUE(eng::log::contains("zeranoads"));
}

TEST_F(ManagerTest, ANotReadyRequestSetsNoLock) {
    eng::ads::set_fill(false);
    run(1.1);
    manager->reklam();
    EXPECT_FALSE(manager->reklama);
    EXPECT_EQ(eng::ads::count("video", "show"), 0);
    // The second before readiness has already passed, so turning the fill on is enough. The
    // request right after it succeeds only because the failed one left no lock behind.
    eng::ads::set_fill(true);
    manager->reklam();
    EXPECT_EQ(shown("video"), 1);
}

TEST_F(ManagerTest, TheLockHoldsWhileTheGameIsPaused) {
    run(1.1);
    manager->reklam();
    eng::Time::set_time_scale(0);
    // Twelve seconds of frames pass while game time stands still. The service ignores the time
    // scale and has a video ready, so the refusal comes from the lock, which then still needs its
    // full 10 s.
    run(12);
    manager->reklam();
    EXPECT_EQ(shown("video"), 1);
    EXPECT_TRUE(manager->reklama);
    eng::Time::set_time_scale(1);
    run(10.1);
    manager->reklam();
    EXPECT_EQ(shown("video"), 2);
}

TEST_F(ManagerTest, FurtherNetworksAreEmptyMethodsByName) {
    // These methods are reached by their names as strings, so renaming one breaks its callers
    // without a compile error; here that shows as a false result.
    for (const char* m : {"YarnoxLoad", "LoadFenzar", "LoadDruvell", "LoadTarvish", "InitFenzar",
                          "RequestInterstitial13", "CallEula"})
        EXPECT_TRUE(eng::call_method(*manager, m)) << m;
    EXPECT_TRUE(eng::call_method(*manager, "reklam"));
}

}  // namespace
}  // namespace ads_test
