// The line puzzle played by the real binary from a fresh data folder: two levels solved with the
// records' solution paths, "Next", restart, the pause panel and the way home; and a board with every
// pair joined but crystals left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "run_dino.h"

namespace {
namespace fs = std::filesystem;

std::string dumped(const std::string& out, const std::string& key) {
    std::string tag = "\n" + key + " = ";
    size_t at = out.find(tag);
    if (at == std::string::npos) return "";
    size_t end = out.find('\n', at + tag.size());
    return out.substr(at + tag.size(), end - at - tag.size());
}

TEST(Puzzle, TwoLevelsSolvedThenRestartPauseAndHome) {
    dino_test::RunResult r = dino_test::run_script(dino_test::test_file("puzzle_levels.txt"), "--quiet");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* key : {"StarCount:GroupID1LevelID0", "StarCount:GroupID1LevelID1"}) {
        int stars = std::atoi(dumped(r.out, key).c_str());
        EXPECT_GE(stars, 1) << key;
        EXPECT_LE(stars, 3) << key;
    }
    EXPECT_EQ(dumped(r.out, "LevelUnlock:GroupID1LevelID1"), "True");
    EXPECT_EQ(dumped(r.out, "LevelUnlock:GroupID1LevelID2"), "True");
    // The puzzle's groups start at 1: the battle's keys of group 0 stay untouched.
    EXPECT_EQ(r.out.find("GroupID0"), std::string::npos) << r.out;
    EXPECT_EQ(dumped(r.out, "AudionSetting_MusiceOff"), "True");
    // The clock stood still while the pause panel was open (two seconds of waiting).
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("puzzle: paused at ([0-9:]+)\npuzzle: play goes on at ([0-9:]+)")))
        << r.out;
    EXPECT_EQ(m[1], m[2]);
    EXPECT_NE(r.out.find("puzzle: level 2 solved"), std::string::npos);
    EXPECT_EQ(r.out.find("asset error"), std::string::npos) << r.out;
}

TEST(Puzzle, ACrystalLeftShowsExclamationMarksAndPlayGoesOn) {
    dino_test::RunResult r = dino_test::run_script(dino_test::test_file("puzzle_crystal_left.txt"), "--quiet");
    ASSERT_EQ(r.code, 0) << r.out;
}

}  // namespace

namespace {

TEST(PuzzleDemo, SolvesTwoLevelsGoesHomeAndPrintsTheKeys) {
    fs::path dir = dino_test::fresh_dir("puzzle-demo");
    dino_test::RunResult r = dino_test::run_command(std::string(DINO_BINARY) + " demo puzzle --data-dir " + dir.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("level 1 solved in "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level 2 solved in "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("now in scene \"Levels\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("LevelUnlock:GroupID1LevelID2 = True"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("StarCount:GroupID1LevelID1 = "), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "demo-puzzle" / "puzzle-level1-complete.png"));
    fs::remove_all(dir);
}

}  // namespace
