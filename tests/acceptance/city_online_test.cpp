// Online city play as new players go through it: the room server and two game clients as real
// processes on 127.0.0.1, each with a fresh data folder, driven through the menus by scripts.
#include <signal.h>

#include <gtest/gtest.h>

#include "processes.h"

using dino_test::Harness;

namespace {

// Through the name window and a map to the lobby; `map` is a button of the first map page.
std::string into_lobby(const std::string& name, int map) {
    return "until scene menu within 20\n"
           "click /MenuUI/MainPanelHolder/MainPanel/Online\n"
           "wait 0.2\n"
           "expect active /MenuUI/NameWindow true\n"
           "type /MenuUI/NameWindow/NameCanvas/Cover/Name \"" + name + "\"\n"
           "click /MenuUI/NameWindow/NameCanvas/Cover/Ok\n"
           "expect active /MenuUI/NameWindow false\n"
           "expect pref playerName == \"" + name + "\"\n"
           "wait 2.2\n"
           "click \"/MenuUI/Start/MapChoice/Maps 1/Mapa" + std::to_string(map) + "\"\n"
           "expect active /MenuUI/SelectionLobby/Lobby true\n"
           "until room state in_lobby within 10\n";
}

// A creates a city on map 3 and is in "Hra 3".
std::string creator_in_hra3(const std::string& name) {
    return into_lobby(name, 3) + "until gui \"CREATE CITY\" within 5\n"
                                 "gui \"CREATE CITY\"\n"
                                 "until scene \"Hra 3\" within 20\n";
}

// B waits for the listed city in the lobby of map 1, joins it and follows into "Hra 3".
std::string joiner_in_hra3(const std::string& name) {
    return into_lobby(name, 1) + "until gui \"JOIN\" within 10\n"
                                 "gui \"JOIN\"\n"
                                 "until scene \"Hra 3\" within 20\n";
}

}  // namespace

// A names themself "ALPHA", picks "Hra 3", creates a city and reaches "Hra 3"; B names themself
// "BRAVO", picks a map, waits for A's city in the list, joins it and follows A into "Hra 3".
TEST(CityOnline, TwoPlayersGoThroughTheMenusIntoHraThree) {
    Harness h;
    h.start_server();
    auto a = h.player("a", into_lobby("ALPHA", 3) + R"(until gui "CREATE CITY" within 5
gui "CREATE CITY"
until scene "Hra 3" within 20
expect room state in_room
expect room master ALPHA
expect room prop MapName == "Hra 3"
expect room prop RoundDuration == 300
expect room prop GameMode == "DM"
expect pref single == 0
say "A in Hra 3"
until room players == 2 within 40
say "A sees BRAVO"
wait 5
)");
    ASSERT_TRUE(a->wait_line("A in Hra 3", 40)) << a->text();
    auto b = h.player("b", into_lobby("BRAVO", 1) + R"(until gui "JOIN" within 10
gui "JOIN"
until room state in_room within 10
until scene "Hra 3" within 20
expect room master ALPHA
expect room players == 2
expect pref single == 0
say "B in Hra 3"
)");
    EXPECT_TRUE(b->wait_line("B in Hra 3", 40)) << b->text();
    EXPECT_EQ(b->wait_exit(20), 0) << b->text();
    EXPECT_TRUE(a->wait_line("A sees BRAVO", 20)) << a->text();
    EXPECT_EQ(a->wait_exit(30), 0) << a->text();
}

// B's process is killed: once its place's time-to-live has run out A's scoreboard drops B's row, within
// 8 s of the kill.
TEST(CityOnline, AKilledPlayerLeavesTheOthersScoreboardWithinEightSeconds) {
    Harness h;
    h.start_server();
    auto a = h.player("a", creator_in_hra3("ALPHA") + R"(until shown "BRAVO" within 40
say "A shows BRAVO"
until notshown "BRAVO" within 20
say "A lost BRAVO"
expect shown "ALPHA"
wait 1
)");
    auto b = h.player("b", joiner_in_hra3("BRAVO") + R"(until shown "ALPHA" within 20
say "B shows ALPHA"
wait 120
)");
    ASSERT_TRUE(b->wait_line("B shows ALPHA", 60)) << b->text();
    ASSERT_TRUE(a->wait_line("A shows BRAVO", 20)) << a->text();
    double killed = dino_test::now_s();
    b->kill_now(SIGKILL);
    b->wait_exit(5);
    ASSERT_TRUE(a->wait_line("A lost BRAVO", 20)) << a->text();
    EXPECT_LT(dino_test::now_s() - killed, 8.0) << "B's row outlived the place's time-to-live";
    EXPECT_EQ(a->wait_exit(20), 0) << a->text();
}

// The whole 300 s round (a long test, run on its own with the label "long"): each client shows the
// leader's end text and is back in the menu about 6 s later.
TEST(CityOnlineLong, DISABLED_TheWholeRoundEndsWithTheLeaderAndEveryoneBackInTheMenu) {
    Harness h;
    h.start_server();
    const std::string end = R"(until shown " is Winner... Restarting" within 330
say "sees the end text"
expect shown "ALPHA is Winner... Restarting"
expect scene "Hra 3"
wait 4
expect scene "Hra 3"
until scene menu within 4
say "back in the menu"
)";
    auto a = h.player("a", creator_in_hra3("ALPHA") + "say \"A in Hra 3\"\n" + end);
    ASSERT_TRUE(a->wait_line("A in Hra 3", 40)) << a->text();
    auto b = h.player("b", joiner_in_hra3("BRAVO") + end);
    EXPECT_EQ(a->wait_exit(360), 0) << a->text();
    EXPECT_EQ(b->wait_exit(30), 0) << b->text();
    EXPECT_NE(a->text().find("back in the menu"), std::string::npos) << a->text();
    EXPECT_NE(b->text().find("back in the menu"), std::string::npos) << b->text();
}

namespace {

// From the first spawn point of "Hra 3" (facing away from the camera's start), along the street to the
// block 39 and into its wall, then attacks until it falls.
const char* kSmashBlock39 = R"(axis QvxJoystickHorizontal -1
wait 3.4
axis QvxJoystickHorizontal 0
axis QvxJoystickVertical 1
wait 6
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
key Space
wait 1.2
axis QvxJoystickVertical 0
)";

}  // namespace

// B creates a city and A joins it; each sees the other's creature; A smashes a building: it falls for B
// too, and A's score tops B's scoreboard. C joins at random later and finds the building gone.
TEST(CityOnline, ABuildingSmashedByOneFallsForAllAndForALateJoiner) {
    Harness h;
    h.start_server();
    auto b = h.player("b", R"(until scene menu within 20
pref selectedDino 1
)" + creator_in_hra3("BRAVO") + R"(say "B in Hra 3"
until exists "/carno(Clone)/carnotaurus" within 40
say "B sees A's creature"
expect text "/UIRootMP(Clone)/Leader/LeadingPlayer" "BRAVO"
until missing "/City/Block 39" within 90
say "B saw Block 39 fall"
until player ALPHA Kills > 0 within 20
until text "/UIRootMP(Clone)/Leader/LeadingPlayer" "ALPHA" within 3
expect shown "ALPHA"
say "B's scoreboard puts ALPHA first"
wait 60
)");
    ASSERT_TRUE(b->wait_line("B in Hra 3", 40)) << b->text();
    // A player's own creature carries the player's name; the others' copies their template's.
    auto a = h.player("a", joiner_in_hra3("ALPHA") + R"(until exists "/ALPHA/carnotaurus" within 10
until exists "/ankylo(Clone)/ankylosaurus" within 10
say "A sees B's creature"
wait 1
)" + kSmashBlock39 + R"(until log "building collapsed: Block 39" within 10
until player local Kills > 0 within 10
say "A smashed Block 39"
wait 60
)");
    ASSERT_TRUE(a->wait_line("A sees B's creature", 60)) << a->text();
    ASSERT_TRUE(b->wait_line("B sees A's creature", 10)) << b->text();
    ASSERT_TRUE(a->wait_line("A smashed Block 39", 60)) << a->text();
    ASSERT_TRUE(b->wait_line("B saw Block 39 fall", 20)) << b->text() << "\nA:\n" << a->text();
    ASSERT_TRUE(b->wait_line("B's scoreboard puts ALPHA first", 20)) << b->text();
    // C joins later, at random: the building is gone as soon as C's map runs.
    auto c = h.player("c", into_lobby("CHARLIE", 2) + R"(until gui "-JOIN RANDOM" within 10
gui "-JOIN RANDOM"
until scene "Hra 3" within 20
until missing "/City/Block 39" within 1
say "C finds Block 39 gone"
)");
    EXPECT_TRUE(c->wait_line("C finds Block 39 gone", 60)) << c->text();
    EXPECT_EQ(c->wait_exit(20), 0) << c->text();
}
