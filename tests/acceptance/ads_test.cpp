// Adverts, rewards and promotion played by the real binary: the menu's video, a session's
// interstitials and end-panel video, the boot on a local promotion server, the banners, the rewards.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/promotion_server.h"
#include "run_dino.h"

namespace {
namespace fs = std::filesystem;

std::string script(const char* name) { return (fs::path(DINO_TEST_DIR) / name).string(); }

// The seed is fixed and the data folder is the caller's, so runs given the same folder see what
// earlier ones stored. Extra arguments go at the end of the command line.
dino_test::RunResult run_in(const fs::path& data, const char* name, const std::string& args = "") {
    return dino_test::run_command(std::string(DINO_BINARY) + " --quiet --seed 7 --data-dir " + data.string() +
                                  " --script " + script(name) + " " + args);
}

// GoogleTest builds a new fixture for each test, so no stored key passes from one test to another.
// TearDown also runs after a failed ASSERT, so the folder is still removed.
struct AdsAcceptance : ::testing::Test {
    fs::path data;
    void SetUp() override { data = dino_test::fresh_dir("ads"); }
    void TearDown() override { fs::remove_all(data); }
};

TEST_F(AdsAcceptance, MenuVideoPlaysOnTwoPressesOfThreeAndPaysWhenFinished) {
    auto r = run_in(data, "ads_menu_video.txt");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(AdsAcceptance, SessionInterstitialsKeepTheirLockAndTheEndPanelVideoPaysWhenFinished) {
    auto r = run_in(data, "ads_session.txt");
    EXPECT_EQ(r.code, 0) << r.out;
}

// The four boots share one data folder and their order matters: each starts from what the one
// before left on disk.
TEST_F(AdsAcceptance, BootCachesTwoPicturesPerRunAndMovesOnWithoutTheServer) {
    dino::PromotionServer server;
    // Stops the test here, as the runs below need a live server's address.
    ASSERT_TRUE(server.running());
    std::string setting = "--setting promotion_url=" + server.url();
    auto first = run_in(data, "ads_boot_first.txt", setting);
    EXPECT_EQ(first.code, 0) << first.out;
    auto second = run_in(data, "ads_boot_second.txt", setting);
    EXPECT_EQ(second.code, 0) << second.out;
    server.set_delay("/promo.json", 60);  // a server past the timeout
    auto silent = run_in(data, "ads_boot_silent.txt", setting);
    EXPECT_EQ(silent.code, 0) << silent.out;
    // Unlike the delayed answer above, nothing serves the address any more, though the setting
    // still names it.
    server.stop();
    auto gone = run_in(data, "ads_boot_gone.txt", setting);
    EXPECT_EQ(gone.code, 0) << gone.out;
}

// The same script exits with 0 in the boot test, so the code 2 here comes from the setting. The
// output must also name the refused key.
TEST_F(AdsAcceptance, AnUnknownSettingIsRefused) {
    auto r = run_in(data, "ads_boot_gone.txt", "--setting no_such_key=1");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("no_such_key"), std::string::npos) << r.out;
}

TEST_F(AdsAcceptance, BannersRotateAndAClickedOneIsSkippedNextTime) {
    auto r = run_in(data, "ads_banners.txt");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(AdsAcceptance, DailyAndTimedRewardsPayOncePerPeriodWhateverTheClockDoes) {
    auto r = run_in(data, "ads_rewards.txt");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(AdsAcceptance, BattleVideosPayCoinsAndReviveOnceAndRateUsComesAtItsTargets) {
    auto r = run_in(data, "ads_battle.txt");
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
