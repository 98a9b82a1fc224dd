// The table lobby as new players go through it: the room server and two game clients as real
// processes on 127.0.0.1, each with a fresh data folder, driven through the menus by scripts.
#include <gtest/gtest.h>

#include "processes.h"

using dino_test::Harness;

namespace {

const std::string kTable = "/MenuUI/SelectionLobby/Lobby/TableLobby/TablePanel/";
const std::string kButton = kTable + "PositBtnRoom/btnRoom(Clone)/";

// Through the name window and a map to the lobby's table panel; `map` is a button of the first page.
std::string into_tables(const std::string& name, int map) {
    return "until scene menu within 20\n"
           "click /MenuUI/MainPanelHolder/MainPanel/Online\n"
           "wait 0.2\n"
           "type /MenuUI/NameWindow/NameCanvas/Cover/Name \"" + name + "\"\n"
           "click /MenuUI/NameWindow/NameCanvas/Cover/Ok\n"
           "wait 2.2\n"
           "click \"/MenuUI/Start/MapChoice/Maps 1/Mapa" + std::to_string(map) + "\"\n"
           "until room state in_lobby within 10\n"
           "until active \"" + kTable.substr(0, kTable.size() - 1) + "\" true within 5\n"
           "until interactable \"" + kTable + "CreateRoom\" true within 5\n";
}

}  // namespace

// A types a city name on the table panel and creates it, reaching its map; B's table panel lists it
// as a table with "01" of "04" and one occupied seat; B presses it and follows A into the map.
TEST(TableOnline, ACreatesANamedCityFromTheTablePanelAndBJoinsItsTable) {
    Harness h;
    h.start_server();
    auto a = h.player("a", into_tables("ALPHA", 3) + "type \"" + kTable + "CityNameField\" \"Dino Town\"\n" +
                               "click \"" + kTable + "CreateRoom\"\n" + R"(until scene "Hra 3" within 20
expect room name "Dino Town"
expect room master ALPHA
say "A in Hra 3"
until room players == 2 within 40
say "A sees BRAVO"
wait 5
)");
    ASSERT_TRUE(a->wait_line("A in Hra 3", 40)) << a->text();
    auto b = h.player("b", into_tables("BRAVO", 1) + "until text \"" + kButton + "Name\" \"Dino Town\" within 10\n" +
                               "expect text \"" + kButton + "Slogan\" \"01/04\"\n" +
                               "expect sprite \"" + kButton + "Seats/Seat1\" \"Lobby/SeatTaken\"\n" +
                               "expect sprite \"" + kButton + "Seats/Seat2\" \"Lobby/SeatFree\"\n" +
                               "expect sprite \"" + kButton + "Seats/Seat3\" \"Lobby/SeatFree\"\n" +
                               "expect sprite \"" + kButton + "Seats/Seat4\" \"Lobby/SeatFree\"\n" +
                               "say \"B sees the table\"\n" + "click \"" + kButton.substr(0, kButton.size() - 1) + "\"\n" +
                               R"(until scene "Hra 3" within 20
expect room name "Dino Town"
expect room master ALPHA
expect room players == 2
say "B in Hra 3"
)");
    EXPECT_TRUE(b->wait_line("B sees the table", 40)) << b->text();
    EXPECT_TRUE(b->wait_line("B in Hra 3", 40)) << b->text();
    EXPECT_EQ(b->wait_exit(20), 0) << b->text();
    EXPECT_TRUE(a->wait_line("A sees BRAVO", 20)) << a->text();
    EXPECT_EQ(a->wait_exit(30), 0) << a->text();
}
