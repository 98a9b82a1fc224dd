// The shooter template online as two new players go through it: the room server and two game clients
// as real processes on 127.0.0.1, each with a fresh data folder, driven through the shooter's lobby.
#include <gtest/gtest.h>

#include "processes.h"

using dino_test::Harness;

namespace {

std::string into_lobby(const std::string& name) {
    return "pref PlayerName \"" + name + "\"\n"
           "load ShooterLobby\n"
           "until room state in_lobby within 15\n";
}

}  // namespace

// A creates a team room for 4 on "MILITARY BASE"; B joins it from its list; both play in "SP2" for
// "TEAM A", see each other's name and the kill feed's "connected" and "joined battle" lines. Each
// game has a seed of its own, as two devices would, so they spawn at different points of the team.
TEST(ShooterOnline, TwoPlayersMeetInSpTwoForTeamA) {
    Harness h;
    h.start_server();
    auto a = h.player("a", into_lobby("ALPHA") + R"(until gui "CREATE ROOM" within 5
gui "CREATE ROOM"
until gui "MILITARY BASE" within 5
gui "4"
gui "MILITARY BASE"
wait 0.1
gui "CONTINUE"
until scene SP2 within 20
expect room master ALPHA
expect room prop MapName == "MILITARY BASE"
expect room prop GameMode == "TDM"
expect room prop RoundDuration == 600
expect pref single == 0
until player ALPHA TeamName == "TEAM A" within 10
say "A in SP2"
until room players == 2 within 40
until player BRAVO TeamName == "TEAM A" within 20
until drawn "BRAVO" within 20
until drawn "joined battle" within 10
expect drawn "connected"
say "A sees BRAVO"
wait 3
)", 0, {"--seed", "11"});
    ASSERT_TRUE(a->wait_line("A in SP2", 40)) << a->text();
    auto b = h.player("b", into_lobby("BRAVO") + R"(until gui "JOIN ROOM" within 15
expect drawn "MILITARY BASE"
expect drawn "1/4"
gui "JOIN ROOM"
until room state in_room within 10
until scene SP2 within 20
expect room players == 2
expect pref single == 0
until player BRAVO TeamName == "TEAM A" within 10
expect player ALPHA TeamName == "TEAM A"
until drawn "ALPHA" within 20
until drawn "joined battle" within 10
expect drawn "connected"
say "B in SP2"
)", 0, {"--seed", "12"});
    EXPECT_TRUE(b->wait_line("B in SP2", 60)) << b->text();
    EXPECT_EQ(b->wait_exit(20), 0) << b->text();
    EXPECT_TRUE(a->wait_line("A sees BRAVO", 20)) << a->text();
    EXPECT_EQ(a->wait_exit(30), 0) << a->text();
}
