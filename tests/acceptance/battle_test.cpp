// Whole battles played by the real binary from a fresh data folder: a victory on the first level, a
// defeat on a late one, and the desktop pointer path on the test scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "run_dino.h"

namespace {
namespace fs = std::filesystem;

int count_of(const std::string& out, const std::string& line) {
    int n = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++n;
    return n;
}

TEST(Battle, VictoryOnTheFirstLevelStoresStarsProgressAndCoins) {
    dino_test::RunResult r = dino_test::run_script(dino_test::test_file("battle_victory.txt"), "--quiet");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dino_test::dumped_int(r.out, "ztPlayCount"), 1);
    EXPECT_GE(dino_test::dumped_int(r.out, "StarCount:GroupID0LevelID0"), 1);
    EXPECT_EQ(dino_test::dumped_int(r.out, "__level"), 1);
    EXPECT_EQ(dino_test::dumped_int(r.out, "__level1"), 1);
    EXPECT_GT(dino_test::dumped_int(r.out, "zt_coins"), 7000);
    // The log is dumped once at the end: each loss shows once there; owned counts went down by them.
    EXPECT_EQ(dino_test::dumped_int(r.out, "zt_raptor"), 3 - count_of(r.out, "unit lost: raptor"));
    EXPECT_EQ(dino_test::dumped_int(r.out, "zt_carno"), 3 - count_of(r.out, "unit lost: carno"));
    EXPECT_EQ(r.out.find("asset error"), std::string::npos) << r.out;
}

TEST(Battle, DefeatOnALateLevelListsTheLossAndSwitchesRetryOff) {
    dino_test::RunResult r = dino_test::run_script(dino_test::test_file("battle_defeat.txt"), "--quiet");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dino_test::dumped_int(r.out, "zt_comp"), 0);
    EXPECT_EQ(dino_test::dumped_int(r.out, "__level"), 40);
}

TEST(Battle, DesktopPointerPlacesTurnsErasesAndSnaps) {
    dino_test::RunResult r = dino_test::run_script(dino_test::test_file("battle_desktop.txt"), "--quiet");
    ASSERT_EQ(r.code, 0) << r.out;
    std::regex placed(R"(placed raptor at (-?[0-9.]+) (-?[0-9.]+) facing (-?[0-9]+))");
    std::vector<std::smatch> lines;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), placed); it != std::sregex_iterator(); ++it)
        lines.push_back(*it);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0][3], "-90");
    EXPECT_EQ(lines[1][3], "-45");  // one right click: one rotation step of 45
    float x = std::stof(lines[2][1]), z = std::stof(lines[2][2]);
    EXPECT_FLOAT_EQ(std::fmod(std::fabs(x), 2.0f), 1.0f) << x;  // snapped onto odd whole metres
    EXPECT_FLOAT_EQ(std::fmod(std::fabs(z), 2.0f), 1.0f) << z;
    EXPECT_GT(x, 0);
}

}  // namespace

namespace {

TEST(BattleDemo, ShopsOpensAnEggPlaysTwoLevelsAndPrintsTheStoredKeys) {
    fs::path dir = dino_test::fresh_dir("battle-demo");
    dino_test::RunResult r = dino_test::run_command(std::string(DINO_BINARY) + " demo battle --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("demo finished: every check held"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level reached: 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("__level = 2"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "demo-battle" / "battle-victory.png"));  // the demo plays in its own folder
    // It starts in the shop and opens an egg before the battles.
    EXPECT_NE(r.out.find("scene \"ZTShop\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("zt_levraptor = 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("eggs opened: ["), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("eggs owned now: "), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "demo-battle" / "shop-tier1.png"));
    EXPECT_TRUE(fs::exists(dir / "demo-battle" / "egg-opened.png"));
    fs::remove_all(dir);
}

}  // namespace
