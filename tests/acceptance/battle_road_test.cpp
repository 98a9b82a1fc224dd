// The battle mode's road played by the real binary as a new player would, and the battle settings
// kept over a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run_dino.h"

namespace {
namespace fs = std::filesystem;

TEST(BattleRoad, MenuShopMapTwoBattlesReplayAndSettingsFromAFreshStart) {
    dino_test::RunResult r = dino_test::run_script(dino_test::test_file("battle_road.txt"), "--quiet");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dino_test::dumped_int(r.out, "__level"), 1);  // the replay of level 1 kept the campaign at level 2
    EXPECT_EQ(dino_test::dumped_int(r.out, "__level1"), 1);
    EXPECT_GE(dino_test::dumped_int(r.out, "StarCount:GroupID0LevelID0"), 1);
    EXPECT_EQ(dino_test::dumped_int(r.out, "AntiAliasing"), 8);
    EXPECT_EQ(dino_test::dumped_int(r.out, "ztPlayCount"), 1);
    EXPECT_EQ(r.out.find("asset error"), std::string::npos) << r.out;
}

TEST(BattleRoad, SettingsSurviveARestartAndAreAppliedAtStart) {
    fs::path dir = dino_test::fresh_dir("battle-settings");
    for (const char* name : {"battle_settings_first.txt", "battle_settings_second.txt"}) {
        fs::path file = fs::path(DINO_TEST_DIR) / name;
        dino_test::RunResult r = dino_test::run_command(std::string(DINO_BINARY) + " --script " + file.string() +
                                                        " --data-dir " + dir.string() + " --quiet");
        EXPECT_EQ(r.code, 0) << name << "\n" << r.out;
    }
    fs::remove_all(dir);
}

}  // namespace
