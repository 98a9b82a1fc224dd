// A whole free-roam session played by the real binary on the test map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_dino.h"

namespace {
namespace fs = std::filesystem;

using Result = dino_test::RunResult;

// The exit code and the printed text both come back in the Result, so a failed check can show the
// run's whole output.
Result run_dino(const fs::path& script, const fs::path& data) {
    return dino_test::run_command(std::string(DINO_BINARY) + " --data-dir " + data.string() + " --script " + script.string());
}

TEST(FreeRoamSession, CountdownAttacksEndBestScoreAndExperience) {
    // The process id keeps runs going on at the same time in separate folders; the removal below
    // clears what an earlier process with the same id left.
    fs::path data = fs::temp_directory_path() / ("dino-session-" + std::to_string(::getpid()));
    fs::remove_all(data);
    Result r = run_dino(fs::path(DINO_TEST_DIR) / "session_script.txt", data);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("skore = "), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(data / "session-start.png") || fs::exists("session-start.png")) << r.out;
    fs::remove_all(data);
    // fs::remove returns false for a file that isn't there, so this works wherever the picture was
    // written.
    fs::remove("session-start.png");
    fs::remove("session-end.png");
}

}  // namespace
