// Whole sessions on two generated maps, played by the real binary: the creature smashes buildings,
// cars and people, and the session's best score is stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "run_dino.h"

namespace {
namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stored value of an int preference in the script's closing `dump prefs`, or -1.
int dumped_int(const std::string& out, const std::string& key) {
    std::string tag = "\n" + key + " = ";
    size_t at = out.find(tag);
    if (at == std::string::npos) {
        tag = " " + key + " = ";
        at = out.find(tag);
    }
    if (at == std::string::npos) return -1;
    try {
        return std::stoi(out.substr(at + tag.size()));
    } catch (const std::exception&) {
        return -1;
    }
}

struct WorldSession : ::testing::TestWithParam<const char*> {};

// Each script checks in itself that a building collapsed, a car exploded and a human was knocked
// down (the world's log lines at those moments) and that "skore" passed 1000; a failed check exits 1.
// On the second map the creature's tail also knocks up a van that is still driving its path.
TEST_P(WorldSession, BuildingsCarsAndHumansAllScore) {
    std::string script = read_file(fs::path(DINO_TEST_DIR) / (std::string("world_session_") + GetParam() + ".txt"));
    ASSERT_FALSE(script.empty()) << GetParam();
    dino_test::RunResult r = dino_test::run_script(script, "--quiet");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_GT(dumped_int(r.out, "skore"), 1000) << r.out;
    EXPECT_EQ(r.out.find("asset error"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Maps, WorldSession, ::testing::Values("hra", "hra2"));

}  // namespace
