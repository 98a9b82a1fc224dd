// Whole sessions on two generated maps, played by the real binary: the creature smashes buildings,
// cars and people, and the session's best score is stored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {
namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;
};

Result run_dino(const fs::path& script, const fs::path& data) {
    std::string cmd = std::string(DINO_BINARY) + " --quiet --data-dir " + data.string() + " --script " +
                      script.string() + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t k = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), k);
    int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The stored value of an int preference in the script's closing `dump prefs`, or -1.
int dumped_int(const std::string& out, const std::string& key) {
    std::smatch m;
    if (std::regex_search(out, m, std::regex("\\n\\s*" + key + " = (-?\\d+)"))) return std::stoi(m[1]);
    return -1;
}

struct WorldSession : ::testing::TestWithParam<const char*> {};

// Each script checks in itself that a building collapsed, a car exploded and a human was knocked
// down (the world's log lines at those moments) and that "skore" passed 1000; a failed check exits 1.
TEST_P(WorldSession, BuildingsCarsAndHumansAllScore) {
    fs::path data = fs::temp_directory_path() /
                    ("dino-world-session-" + std::string(GetParam()) + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Result r = run_dino(fs::path(DINO_TEST_DIR) / (std::string("world_session_") + GetParam() + ".txt"), data);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_GT(dumped_int(r.out, "skore"), 1000) << r.out;
    EXPECT_EQ(r.out.find("asset error"), std::string::npos) << r.out;
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Maps, WorldSession, ::testing::Values("hra", "hra2"));

}  // namespace
