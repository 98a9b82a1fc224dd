// The runner as a user drives it: real scripts, the real binary, exit codes and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/runner.h"
#include "run_dino.h"

namespace {
namespace fs = std::filesystem;

using Result = dino_test::RunResult;

Result run_dino(const std::string& script, const std::string& extra = "") {
    return dino_test::run_script(script, "--quiet " + extra);
}

TEST(Runner, ExpectFormsHoldOnABootedGame) {
    Result r = run_dino(R"(# boot reaches the loading scene
expect scene Boot
until scene LoadingStart within 2
pref ad 0
pref level 3
pref name "Rex the Great"
pref xp 0.5
expect pref level >= 3
expect pref level != 4
expect pref xp < 0.6
expect pref name == "Rex the Great"
expect nopref missing_key
expect missing /Poutac
load menu
expect scene menu
wait 0.5
frames 3
dump prefs
)");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("level = 3"), std::string::npos) << r.out;
}

TEST(Runner, FailedExpectationExitsOneWithTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (Case c : {Case{"pref level 1\nexpect pref level > 1\n", "line 2 failed: expect pref level > 1"},
                   Case{"expect pref nothing == 1\n", "(absent)"},
                   Case{"until scene menu within 0.5\n", "within 0.5 s"},
                   Case{"expect exists /Nobody/Here\n", "it is missing"},
                   Case{"expect log \"never said\"\n", "not in the log"},
                   Case{"key Space\nhold w 0.2\naxis QvxJoystickVertical 1\nbutton Jump\nkey NoSuchKey\n",
                        "line 5 failed"}}) {
        Result r = run_dino(c.script);
        EXPECT_EQ(r.code, 1) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST(Runner, MalformedScriptsExitTwoBeforeRunning) {
    for (const char* s : {"jump around\n", "wait soon\n", "expect pref level ~ 3\n", "until scene menu\n",
                          "pointer 1 2 sideways\n", "expect text /A\n", "gui \"unterminated\n"}) {
        Result r = run_dino(s);
        EXPECT_EQ(r.code, 2) << s << r.out;
        EXPECT_NE(r.out.find("line 1"), std::string::npos) << r.out;
    }
    EXPECT_EQ(run_dino("", "--fps 0").code, 2);
}

TEST(Runner, ScreenshotIsWrittenWhereTheScriptSays) {
    fs::path shot = fs::temp_directory_path() / ("dino-shot-" + std::to_string(::getpid()) + ".png");
    Result r = run_dino("wait 0.1\nscreenshot " + shot.string() + "\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_GT(fs::file_size(shot), 100u);
    fs::remove(shot);
}

TEST(Runner, BareScreenshotNameGoesToTheDataFolderNotTheWorkingFolder) {
    fs::path dir = dino_test::fresh_dir("shots");
    std::ofstream(dir / "s.txt") << "wait 0.1\nscreenshot bare.png\n";
    Result r = dino_test::run_command("cd " + dir.string() + " && " DINO_BINARY " --quiet --data-dir " +
                                      (dir / "data").string() + " --script s.txt");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data" / "bare.png")) << r.out;
    EXPECT_FALSE(fs::exists(dir / "bare.png"));
    fs::remove_all(dir);
}

TEST(Runner, UiCommandsReachControlsByPath) {
    const std::string assets = std::string("--assets ") + DINO_TEST_DIR "/assets";
    Result ok = run_dino(R"(expect text /Canvas/Label "rex"
type /Canvas/Field "Tyrannosaurus"
expect text /Canvas/Field "Tyran"
click /Canvas/Play
expect active /Canvas/Hidden false
)", assets);
    EXPECT_EQ(ok.code, 0) << ok.out;
    for (const char* bad : {"click /Canvas/Nope\n", "click /Canvas/Hidden\n", "expect text /Canvas/Label \"T-rex\"\n"}) {
        Result r = run_dino(bad, assets);
        EXPECT_EQ(r.code, 1) << bad << r.out;
    }
}

TEST(Runner, ScriptTokens) {
    std::string err;
    auto cmds = dino::parse_script("gui \"Play now\"  # start\n\n  type /Canvas/Name \"a \\\"b\\\"\"\n", err);
    ASSERT_TRUE(cmds) << err;
    ASSERT_EQ(cmds->size(), 2u);
    EXPECT_EQ((*cmds)[0].args, (std::vector<std::string>{"gui", "Play now"}));
    EXPECT_EQ((*cmds)[1].args, (std::vector<std::string>{"type", "/Canvas/Name", "a \"b\""}));
    EXPECT_EQ((*cmds)[1].line, 3);
}

TEST(Runner, PreferencesSurviveBetweenRunsInTheDataFolder) {
    fs::path dir = fs::temp_directory_path() / ("dino-runner-keep-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "a.txt") << "pref coins 70\n";
    std::ofstream(dir / "b.txt") << "expect pref coins == 70\n";
    std::string base = std::string(DINO_BINARY) + " --quiet --data-dir " + (dir / "data").string() + " --script ";
    EXPECT_EQ(std::system((base + (dir / "a.txt").string()).c_str()), 0);
    EXPECT_EQ(std::system((base + (dir / "b.txt").string()).c_str()), 0);
    fs::remove_all(dir);
}

}  // namespace
