// The runner as a user drives it: real scripts, the real binary, exit codes and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/commands.h"
#include "app/runner.h"
#include "run_dino.h"

namespace {
namespace fs = std::filesystem;

using Result = dino_test::RunResult;

// Writes `extra` after `--quiet`, so a caller can add any command-line options. The tests read two
// things from the Result: `code`, the program's exit code, and `out`, its printed text, which is
// also streamed into failure messages.
Result run_dino(const std::string& script, const std::string& extra = "") {
    return dino_test::run_script(script, "--quiet " + extra);
}

// One exit code covers the whole script, because a failed expectation would end the run with 1.
// The prefs are set before the checks that read them, and cover a whole number, a quoted text with
// spaces and a fraction.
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
    // The exit code says nothing about what `dump prefs` printed, so its `name = value` form is
    // checked separately.
    EXPECT_NE(r.out.find("level = 3"), std::string::npos) << r.out;
}

TEST(Runner, FailedExpectationExitsOneWithTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The last case proves two things at once: the four input commands before it are accepted, and
    // an unknown key name is a failure at run time (1), not a malformed line (2). If an earlier
    // line failed, the message would name that line instead of 5.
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

// Exit code 2 is kept apart from 1 so that a caller can tell a script that could not be read from
// one whose expectation failed. The samples cover an unknown command, a word where a number
// belongs, an unknown operator, a missing `within`, a bad pointer phase, a missing argument and an
// open quote.
TEST(Runner, MalformedScriptsExitTwoBeforeRunning) {
    for (const char* s : {"jump around\n", "wait soon\n", "expect pref level ~ 3\n", "until scene menu\n",
                          "pointer 1 2 sideways\n", "expect text /A\n", "gui \"unterminated\n"}) {
        Result r = run_dino(s);
        EXPECT_EQ(r.code, 2) << s << r.out;
        EXPECT_NE(r.out.find("line 1"), std::string::npos) << r.out;
    }
    // The script is empty here, so the 2 can come from the rejected option alone.
    EXPECT_EQ(run_dino("", "--fps 0").code, 2);
}

TEST(Runner, ScreenshotIsWrittenWhereTheScriptSays) {
    // The process id in the name keeps test processes running at the same time from writing to the
    // same file.
    fs::path shot = fs::temp_directory_path() / ("dino-shot-" + std::to_string(::getpid()) + ".png");
    Result r = run_dino("wait 0.1\nscreenshot " + shot.string() + "\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // A missing file makes `file_size` throw, which also fails the test; the size bound rules out
    // an empty or barely started image.
    EXPECT_GT(fs::file_size(shot), 100u);
    fs::remove(shot);
}

TEST(Runner, BareScreenshotNameGoesToTheDataFolderNotTheWorkingFolder) {
    fs::path dir = dino_test::fresh_dir("shots");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program opens it.
    std::ofstream(dir / "s.txt") << "wait 0.1\nscreenshot bare.png\n";
    // The `cd` makes the working folder differ from the data folder; otherwise the two checks
    // below could not tell them apart. `DINO_BINARY` is a string literal joined to its neighbours,
    // and the shell resolves it after the `cd`, so a relative path there would be looked up from
    // `dir`.
    Result r = dino_test::run_command("cd " + dir.string() + " && " DINO_BINARY " --quiet --data-dir " +
                                      (dir / "data").string() + " --script s.txt");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data" / "bare.png")) << r.out;
    EXPECT_FALSE(fs::exists(dir / "bare.png"));
    fs::remove_all(dir);
}

// The expected text may be a part of the control's text: "Tyran" holds after "Tyrannosaurus" is
// typed, while "T-rex" fails on the label that contains "rex".
TEST(Runner, UiCommandsReachControlsByPath) {
    const std::string assets = std::string("--assets ") + DINO_TEST_DIR "/assets";
    Result ok = run_dino(R"(expect text /Canvas/Label "rex"
type /Canvas/Field "Tyrannosaurus"
expect text /Canvas/Field "Tyran"
click /Canvas/Play
expect active /Canvas/Hidden false
)", assets);
    EXPECT_EQ(ok.code, 0) << ok.out;
    // A failure ends the script, so each bad line gets a run of its own. All three are well formed
    // and fail on what the scene holds, hence 1 and not 2.
    for (const char* bad : {"click /Canvas/Nope\n", "click /Canvas/Hidden\n", "expect text /Canvas/Label \"T-rex\"\n"}) {
        Result r = run_dino(bad, assets);
        EXPECT_EQ(r.code, 1) << bad << r.out;
    }
}

// Numbers that a loose check would let through but that do not convert to what the command needs:
// each is a malformed line (exit 2 before the game runs), never an exception or an abort.
TEST(Runner, EdgeNumbersAreMalformedCommands) {
    // Adding the NUL as a char keeps it inside the string; written in a plain literal passed as
    // `const char*`, the text would end at it. The loop therefore holds `std::string` values as
    // well.
    const std::string nul_number = std::string("wait ") + '\0' + "1\n";
    const std::string nul_pref = std::string("pref k ") + '\0' + "5\n";
    // The limits differ by command. 1e999 overflows a double and 1e-310 is too small for a normal
    // one; 1e39 is past the largest float, about 3.4e38, and 1e-40 is below the smallest normal
    // float, about 1.2e-38. 36000.5 and 36001 lie just past the 36000 that the next test accepts,
    // and -2147483649 is one below the 32-bit range.
    for (const std::string& s : std::vector<std::string>{
             "wait 1e999\n", "wait 1e-400\n", "wait 1e-310\n", "wait nan\n", "wait inf\n", "wait -1\n",
             "wait 36000.5\n", "wait 0x10\n", "wait 1.5s\n", nul_number, nul_pref,
             "hold w 1e999\n", "hold w 36001\n", "hold w -0.5\n",
             "until scene Ui within 36001\n", "until scene Ui within nan\n", "until scene Ui within 1e-310\n",
             "frames 2.5\n", "frames 36001\n", "frames 99999999999\n",
             "axis QvxJoystickVertical 1e39\n", "axis QvxJoystickVertical 1e-40\n", "axis QvxJoystickVertical nan\n",
             "pointer nan 1 down\n", "pointer 1 inf up\n", "slide /Canvas/Volume 1e999\n",
             "pref k 99999999999\n", "pref k -2147483649\n", "pref k 1e999\n", "pref k 1e-40\n", "pref k nan\n",
             "pref k inf\n", "expect pref level == 1e999\n",
             "expect log \"x\" count -1\n", "expect log \"x\" count 1.5\n", "expect log \"x\" count 99999999999\n",
             "expect log \"x\" number 1\n", "expect nolog\n", "expect playing /Music maybe\n", "slide /Canvas/Volume\n"}) {
        std::string err;
        // Calling the parser directly keeps this long list fast, since no game is started. A
        // rejected script gives a result that tests false, with the reason in `err`.
        EXPECT_FALSE(dino::parse_script(s, err)) << s;
        EXPECT_NE(err.find("line 1"), std::string::npos) << s << err;
    }
    // Through the program: the same lines end the run with 2 and say which line.
    for (const std::string& s : {std::string("wait 1e999\n"), std::string("until scene Ui within 1e-400\n"),
                                 std::string("pref k 99999999999\n"), nul_number}) {
        Result r = run_dino(s);
        EXPECT_EQ(r.code, 2) << s << r.out;
        EXPECT_NE(r.out.find("line 1"), std::string::npos) << r.out;
    }
}

// The counterpart of the rejected numbers above: the last accepted value on each side. Quotes turn
// 99999999999 into text, so the integer range does not apply to it, and 1e-30 is small but still a
// normal float.
TEST(Runner, NumbersAtTheEdgesThatDoConvertAreKeptExactly) {
    std::string err;
    for (const char* s : {"wait 36000\n", "hold w 36000\n", "until scene Ui within 36000\n", "frames 36000\n",
                          "wait 0\n", "wait +0.5\n", "axis QvxJoystickVertical -1\n", "pref k 2147483647\n",
                          "pref k -2147483648\n", "pref k \"99999999999\"\n", "pref k 1e-30\n",
                          "expect log \"x\" count 0\n"})
        EXPECT_TRUE(dino::parse_script(s, err)) << s << err;
    // Parsing alone does not show that a value is stored intact, so these go through the
    // preferences and are read back. `tiny > 0` would fail if the small number were rounded to
    // zero on the way.
    Result r = run_dino(R"(pref big 2147483647
pref small -2147483648
pref text "99999999999"
pref tiny 1e-30
expect pref big == 2147483647
expect pref small == -2147483648
expect pref text == "99999999999"
expect pref tiny > 0
dump prefs
)");
    EXPECT_EQ(r.code, 0) << r.out;
    // The dump is compared as text, which does not depend on how `expect pref` converts and
    // compares numbers.
    EXPECT_NE(r.out.find("big = 2147483647"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("small = -2147483648"), std::string::npos) << r.out;
}

// The test scene: the slider "Volume" (1..5, whole numbers, at 3) plays "Music" and sets "Mirror",
// whose change plays "Chime"; "Talk" sets a text with a number, which logs one line per change;
// "Radio" plays on its own; "Locked" is not interactable.
TEST(Runner, SlideMovesASliderAndFiresItsValueEvent) {
    // The slider already stands at 3, so sliding to 3 is no change and must start nothing. 4.4
    // becomes a whole number other than 3, so the event fires: Music starts, Mirror changes, and
    // that change starts Chime.
    const std::string assets = std::string("--assets ") + DINO_TEST_DIR "/assets";
    Result ok = run_dino(R"(expect playing /Music false
expect playing /Radio true
slide /Canvas/Volume 3
expect playing /Music false
slide /Canvas/Volume 4.4
expect playing /Music true
expect playing /Chime true
)", assets);
    EXPECT_EQ(ok.code, 0) << ok.out;
    struct Case {
        const char* script;
        const char* message;
    };
    // The last case fails for the same reason: 3 is the current value, no event fires, and Music
    // stays silent.
    for (Case c : {Case{"slide /Canvas/Locked 0.5\n", "not interactable"}, Case{"slide /Canvas/Play 1\n", "no slider"},
                   Case{"slide /Canvas/Nope 1\n", "no object"}, Case{"expect playing /Radio false\n", "playing"},
                   Case{"expect playing /Canvas/Label true\n", "no audio source"},
                   Case{"slide /Canvas/Volume 3\nexpect playing /Music true\n", "not playing"}}) {
        Result r = run_dino(c.script, assets);
        EXPECT_EQ(r.code, 1) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << r.out;
    }
}

// "Crate" is a world object with a collider whose tap plays "Chime", seen by the main camera away
// from the controls at the screen's centre.
TEST(Runner, PointerAtAndClickTapWorldObjects) {
    const std::string assets = std::string("--assets ") + DINO_TEST_DIR "/assets";
    // The press and the release are two commands, and the tap comes from the pair. The first line
    // shows Chime was silent before, so the last one cannot pass by accident.
    Result ok = run_dino(R"(expect playing /Chime false
pointer at /Crate down
pointer at /Crate up
expect playing /Chime true
)", assets);
    EXPECT_EQ(ok.code, 0) << ok.out;
    // `click` must give the same result in a single command.
    Result clicked = run_dino("click /Crate\nexpect playing /Chime true\n", assets);
    EXPECT_EQ(clicked.code, 0) << clicked.out;
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    // In the first case the press lands on Crate but the release happens at 5,5, so it is no tap
    // and Chime stays silent. The expected code is part of the case because `sideways` is refused
    // while parsing (2), whereas the others fail during the run (1).
    for (Case c : {Case{"pointer at /Crate down\npointer 5 5 move\npointer 5 5 up\nexpect playing /Chime true\n", 1,
                        "not playing"},
                   Case{"pointer at /Nowhere down\n", 1, "no object"},
                   Case{"pointer at /Canvas/Hidden down\n", 1, "inactive"},
                   Case{"pointer at /Crate sideways\n", 2, "line 1"}}) {
        Result r = run_dino(c.script, assets);
        EXPECT_EQ(r.code, c.code) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << r.out;
    }
}

TEST(Runner, LogChecksCountLinesAndSeeAbsence) {
    const std::string assets = std::string("--assets ") + DINO_TEST_DIR "/assets";
    // Sliding Talk to 2 a second time changes nothing, so the count stays at 1; moving it to 7
    // adds the second line. `count` asks for the exact number of matching lines, not a minimum.
    Result ok = run_dino(R"(expect nolog "wrong type"
expect log "wrong type" count 0
slide /Canvas/Talk 2
expect log "wrong type" count 1
slide /Canvas/Talk 2
expect log "wrong type" count 1
slide /Canvas/Talk 7
expect log "wrong type" count 2
until log "on Label" count 2 within 0.1
until nolog "never said" within 0.1
slide /Canvas/Volume 5
until playing /Chime true within 0.5
)", assets);
    EXPECT_EQ(ok.code, 0) << ok.out;
    struct Case {
        const char* script;
        const char* message;
    };
    // A logged line stays in the log, so `until nolog` can never come true after it and has to run
    // out of time. The failure texts show what was found: the first offending line for `nolog`,
    // the number of matches for `count`.
    for (Case c : {Case{"slide /Canvas/Talk 1\nexpect nolog \"wrong type\"\n", "the first: \"call 'set_text'"},
                   Case{"slide /Canvas/Talk 1\nexpect log \"wrong type\" count 2\n", "1 line(s)"},
                   Case{"slide /Canvas/Talk 1\nuntil nolog \"wrong type\" within 0.2\n", "within 0.2 s"},
                   Case{"until log \"wrong type\" count 1 within 0.2\n", "0 line(s)"},
                   Case{"until playing /Music true within 0.2\n", "not playing"}}) {
        Result r = run_dino(c.script, assets);
        EXPECT_EQ(r.code, 1) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << r.out;
    }
}

// Groups add rows from their own files; two rows with the same words and the same number of
// arguments would make one of them unreachable.
TEST(Runner, EveryRowOfTheCommandTablesIsReachable) {
    // The key pairs the words with the number of arguments, because rows may share their words as
    // long as the argument counts differ. `insert` reports false in `second` for a repeated pair.
    std::set<std::pair<std::string, size_t>> seen;
    for (const dino::CommandRow& r : dino::command_rows())
        EXPECT_TRUE(seen.insert({std::string(r.words), r.args.size()}).second) << r.words;
    // Commands and checks are separate tables, so a pair that occurs in both is no clash.
    seen.clear();
    for (const dino::CheckRow& r : dino::check_rows())
        EXPECT_TRUE(seen.insert({std::string(r.words), r.args.size()}).second) << r.words;
    // `command_rows()` is called once for the begin and once for the end of the search, so it must
    // return the same container both times, not a fresh copy.
    for (const char* word : {"wait", "frames", "key", "down", "up", "hold", "axis", "button", "pointer", "click",
                             "gui", "type", "slide", "pref", "load", "app", "screenshot", "dump", "quit", "expect",
                             "until"})
        EXPECT_TRUE(std::any_of(dino::command_rows().begin(), dino::command_rows().end(),
                                [&](const dino::CommandRow& r) { return r.words == word; }))
            << word;
}

TEST(Runner, ScriptTokens) {
    std::string err;
    auto cmds = dino::parse_script("gui \"Play now\"  # start\n\n  type /Canvas/Name \"a \\\"b\\\"\"\n", err);
    ASSERT_TRUE(cmds) << err;
    // The checks below index into the list, so a wrong size has to stop the test here.
    ASSERT_EQ(cmds->size(), 2u);
    EXPECT_EQ((*cmds)[0].args, (std::vector<std::string>{"gui", "Play now"}));
    EXPECT_EQ((*cmds)[1].args, (std::vector<std::string>{"type", "/Canvas/Name", "a \"b\""}));
    EXPECT_EQ((*cmds)[1].line, 3);
}

TEST(Runner, PreferencesSurviveBetweenRunsInTheDataFolder) {
    fs::path dir = fs::temp_directory_path() / ("dino-runner-keep-" + std::to_string(::getpid()));
    // Process ids are reused, and a folder left by an earlier run could already hold `coins`,
    // letting the second script pass without the first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "a.txt") << "pref coins 70\n";
    std::ofstream(dir / "b.txt") << "expect pref coins == 70\n";
    std::string base = std::string(DINO_BINARY) + " --quiet --data-dir " + (dir / "data").string() + " --script ";
    // The order matters: a.txt stores the value and b.txt, in a new process, reads it from the
    // shared data folder. `system` gives 0 only when the command itself ended with 0.
    EXPECT_EQ(std::system((base + (dir / "a.txt").string()).c_str()), 0);
    EXPECT_EQ(std::system((base + (dir / "b.txt").string()).c_str()), 0);
    fs::remove_all(dir);
}

}  // namespace

TEST(Runner, MarkAndMovedMeasureTheDistanceSinceTheMark) {
    // The truck is checked twice, at almost no distance right after the mark and then past 3, so
    // the distance must grow from the mark. The ground acts as the control that stays at exactly
    // 0.
    Result r = run_dino(R"(pref single 1
pref ad 0
load "Hra 3"
wait 1
mark "/Traffic/Truck 1"
mark /Static/Ground
expect moved "/Traffic/Truck 1" < 0.01
until moved "/Traffic/Truck 1" > 3 within 5
expect moved /Static/Ground == 0
)");
    EXPECT_EQ(r.code, 0) << r.out;
    // A path that was never marked is an error even where the comparison with 0 might seem to
    // hold; it does not count as a distance of 0.
    Result none = run_dino("load \"Hra 3\"\nexpect moved /Static/Ground == 0\n");
    EXPECT_EQ(none.code, 1) << none.out;
    EXPECT_NE(none.out.find("no mark for that path"), std::string::npos) << none.out;
}

// The text is meant to be absent. Exit code 1 shows that the check was parsed and run, and the
// message must say where it looked.
TEST(Runner, DrawnLooksForATextInTheLastGuiPass) {
    Result r = run_dino("expect drawn \"nothing like this\"\n");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("drawn in the last GUI pass"), std::string::npos) << r.out;
}

namespace {

// `dump gui` prints the last immediate-mode pass a row per line: the label and the field beside it on
// one line, though their heights differ.
TEST(Runner, DumpGuiPrintsTheLastPassARowPerLine) {
    // The pref is set before the load so that the lobby can show it, and the frames let the scene
    // draw before the dump. The expected pieces end in a newline, so nothing may follow ZED or
    // CREATE ROOM on their rows.
    Result r = run_dino("pref PlayerName \"ZED\"\nload ShooterLobby\nframes 5\ndump gui\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(": PLAYER NAME:   ZED\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": MAIN MENU  CREATE ROOM\n"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// In the lobby test scene on the in-process room server: a room kept in the scene, a message to the
// room panel (its member list registers this player), and its texts printed as the screen shows them.
TEST(Runner, RoomShareSendAndPrintOnTheLobbyTestScene) {
    // Each `until` waits for a state the next command relies on: in the lobby before creating a
    // room, in the room before sharing it. The nickname contains `<b>` on purpose: `until text`
    // sees the raw `<color=...>` tag, while `print` must drop that tag and still keep the `<b>`
    // the player typed.
    Result r = run_dino(R"(room nick "A<b>"
load LobbyTest
until room state in_lobby within 5
room create T1 4 0
until room state in_room within 5
room share
send /Lobby/TableLobby ShowRoomPanel
until text /Lobby/TableLobby/RoomPanel/Members/ListMemberText "<color=#a52a2aff>" within 5
print /Lobby/TableLobby/RoomPanel/Members/ListMemberText
print /Lobby/TableLobby/RoomPanel/TitleRoom
)", "--room local");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("/Lobby/TableLobby/RoomPanel/Members/ListMemberText: A<b>\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/Lobby/TableLobby/RoomPanel/TitleRoom: Table N°T1\n"), std::string::npos) << r.out;
    // These lines are well formed and fail while running, so they give 1: no such object to send
    // to, an object where nothing takes the message, no text to print, and no room to share.
    for (const char* bad : {"send /Nobody launch\n", "load LobbyTest\nsend /Lobby nothing_has_this\n",
                            "print /Nobody\n", "room share\n"}) {
        Result b = run_dino(bad);
        EXPECT_EQ(b.code, 1) << bad << b.out;
    }
}

}  // namespace
