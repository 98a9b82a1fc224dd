// The table lobby's room panel with real processes on 127.0.0.1: the room server and game clients in
// the lobby test scene, each with a fresh data folder. A table keeps its members in that scene; they
// see each other in the member list (the master's name in its colour) and chat through the master.
#include <signal.h>

#include <gtest/gtest.h>

#include "processes.h"

using dino_test::Harness;

namespace {

const std::string kLobby = "/Lobby/TableLobby";
const std::string kList = kLobby + "/RoomPanel/Members/ListMemberText";
const std::string kInput = kLobby + "/RoomPanel/Chat/TextSend";
const std::string kTable = "\"" + kLobby + "/TablePanel/PositBtnRoom/btnRoom(Clone)\"";

// Into the lobby test scene under NICK: its table lobby connects and shows the tables.
std::string online(const std::string& nick) {
    return "until scene menu within 20\n"
           "room nick " + nick + "\n"
           "load LobbyTest\n"
           "until scene LobbyTest within 5\n"
           "until room state in_lobby within 10\n";
}

// Makes the table and keeps it in this scene; the table lobby registers this player.
std::string makes(const std::string& nick, const std::string& table) {
    return online(nick) + "room create " + table + " 4 3000\n"
                          "until room state in_room within 5\n"
                          "room share\n"
                          "send " + kLobby + " ShowRoomPanel\n"
                          "until text " + kList + " \"" + nick + "\" within 5\n";
}

// Joins the table from its button in the table panel; the table lobby registers this player.
std::string joins(const std::string& nick, const std::string& table) {
    return online(nick) + "until room listed " + table + " within 20\n"
                          "until exists " + kTable + " within 5\n"
                          "click " + kTable + "\n"
                          "until room state in_room within 10\n"
                          "send " + kLobby + " ShowRoomPanel\n"
                          "until text " + kList + " \"" + nick + "\" within 10\n";
}

// A line typed into the chat and sent with Return (the first Return takes the field into focus).
std::string says(const std::string& text) {
    return "key Return\n"
           "type " + kInput + " \"" + text + "\"\n"
           "key Return\n";
}

}  // namespace

// A makes "CHAT1"; B and C join. All three lists show A in the master's colour; B's line with markup
// shows as typed everywhere. A is killed: B becomes the master, lists B and C, and C's next line
// reaches both.
TEST(LobbyChat, ThreeMembersChatThroughTheMasterAndTheNextMasterTakesOver) {
    Harness h;
    h.start_server();
    const std::string master_alpha = "text " + kList + " \"<color=#a52a2aff>ALPHA</color>\"";
    auto a = h.player("a", makes("ALPHA", "CHAT1") + "expect " + master_alpha + "\n"
                           "say \"A in CHAT1\"\n"
                           "until text " + kList + " \"CHARLIE\" within 60\n"
                           "expect " + master_alpha + "\n"
                           "until shown \"BRAVO : hi <b>x</b>\" within 60\n"
                           "say \"A saw the line\"\n"
                           "wait 120\n");
    ASSERT_TRUE(a->wait_line("A in CHAT1", 40)) << a->text();
    auto b = h.player("b", joins("BRAVO", "CHAT1") + "expect " + master_alpha + "\n"
                           "say \"B in CHAT1\"\n"
                           "until text " + kList + " \"CHARLIE\" within 60\n"
                           "expect " + master_alpha + "\n" + says("hi <b>x</b>") +
                           "until shown \"BRAVO : hi <b>x</b>\" within 10\n"
                           "say \"B sent the line\"\n"
                           "until room master BRAVO within 60\n"
                           "until text " + kList + " \"<color=#a52a2aff>BRAVO</color>\" within 10\n"
                           "expect text " + kList + " \"CHARLIE\"\n"
                           "expect notshown \"ALPHA\"\n"
                           "say \"B is the master\"\n"
                           "until shown \"CHARLIE : after A\" within 30\n"
                           "say \"B got C's line\"\n");
    ASSERT_TRUE(b->wait_line("B in CHAT1", 40)) << b->text();
    auto c = h.player("c", joins("CHARLIE", "CHAT1") + "expect " + master_alpha + "\n"
                           "say \"C in CHAT1\"\n"
                           "until shown \"BRAVO : hi <b>x</b>\" within 60\n"
                           "say \"C saw the line\"\n"
                           "until room master BRAVO within 60\n"
                           "until text " + kList + " \"<color=#a52a2aff>BRAVO</color>\" within 10\n"
                           "expect notshown \"ALPHA\"\n" + says("after A") +
                           "until shown \"CHARLIE : after A\" within 10\n"
                           "say \"C sent its line\"\n");
    ASSERT_TRUE(c->wait_line("C in CHAT1", 40)) << c->text();
    EXPECT_TRUE(b->wait_line("B sent the line", 40)) << b->text();
    EXPECT_TRUE(c->wait_line("C saw the line", 40)) << c->text();
    ASSERT_TRUE(a->wait_line("A saw the line", 40)) << a->text();
    a->kill_now(SIGKILL);
    EXPECT_TRUE(b->wait_line("B is the master", 40)) << b->text();
    EXPECT_TRUE(c->wait_line("C sent its line", 40)) << c->text();
    EXPECT_TRUE(b->wait_line("B got C's line", 40)) << b->text();
    EXPECT_EQ(b->wait_exit(20), 0) << b->text();
    EXPECT_EQ(c->wait_exit(20), 0) << c->text();
}

// A member who stays until the table was full and someone left.
const std::string kStays = "until room players == 4 within 90\nuntil room players == 3 within 90\nwait 3\n";

// Four members fill "FULL1": a fifth client in the lobby stops seeing it; one member leaves and the
// table is listed again.
TEST(LobbyChat, AFullTableLeavesTheListUntilSomeoneLeaves) {
    Harness h;
    h.start_server();
    auto a = h.player("a", makes("ALPHA", "FULL1") + "say \"A in FULL1\"\n"
                           "until room players == 4 within 60\n"
                           "until room players == 3 within 60\n"
                           "say \"A has three\"\n");
    ASSERT_TRUE(a->wait_line("A in FULL1", 40)) << a->text();
    auto e = h.player("e", online("ECHO") + "until room listed FULL1 within 20\n"
                           "until exists " + kTable + " within 5\n"
                           "say \"E sees FULL1\"\n"
                           "until room notlisted FULL1 within 60\n"
                           "until missing " + kTable + " within 5\n"
                           "say \"E lost FULL1\"\n"
                           "until room listed FULL1 within 60\n"
                           "until exists " + kTable + " within 5\n"
                           "say \"E sees FULL1 again\"\n");
    ASSERT_TRUE(e->wait_line("E sees FULL1", 40)) << e->text();
    auto b = h.player("b", joins("BRAVO", "FULL1") + "say \"B in\"\n" + kStays);
    ASSERT_TRUE(b->wait_line("B in", 40)) << b->text();
    auto c = h.player("c", joins("CHARLIE", "FULL1") + "say \"C in\"\n" + kStays);
    ASSERT_TRUE(c->wait_line("C in", 40)) << c->text();
    auto d = h.player("d", joins("DELTA", "FULL1") + "say \"D in\"\n"
                           "expect room players == 4\n"
                           "wait 4\n"
                           "room leave\n"
                           "until room state in_lobby within 10\n"
                           "say \"D left\"\n");
    EXPECT_TRUE(d->wait_line("D in", 40)) << d->text();
    EXPECT_TRUE(e->wait_line("E lost FULL1", 40)) << e->text();
    EXPECT_TRUE(d->wait_line("D left", 40)) << d->text();
    EXPECT_TRUE(e->wait_line("E sees FULL1 again", 40)) << e->text();
    EXPECT_EQ(e->wait_exit(20), 0) << e->text();
    EXPECT_EQ(a->wait_exit(20), 0) << a->text();
    EXPECT_EQ(d->wait_exit(20), 0) << d->text();
}
