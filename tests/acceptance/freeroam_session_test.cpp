// A whole free-roam session played by the real binary on the test map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;
};

Result run_dino(const fs::path& script, const fs::path& data) {
    std::string cmd = std::string(DINO_BINARY) + " --data-dir " + data.string() + " --script " + script.string() + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (size_t k = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), k);
    int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(FreeRoamSession, CountdownAttacksEndBestScoreAndExperience) {
    fs::path data = fs::temp_directory_path() / ("dino-session-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Result r = run_dino(fs::path(DINO_TEST_DIR) / "session_script.txt", data);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("skore = "), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(data / "session-start.png") || fs::exists("session-start.png")) << r.out;
    fs::remove_all(data);
    fs::remove("session-start.png");
    fs::remove("session-end.png");
}

}  // namespace
