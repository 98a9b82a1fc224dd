// Online city play as new players go through it: the room server and two game clients as real
// processes on 127.0.0.1, each with a fresh data folder, driven through the menus by scripts.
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
# The map holds the room's traffic until its match controller has woken; the script lets it through.
room queue on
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
