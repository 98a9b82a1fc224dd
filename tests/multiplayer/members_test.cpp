// The room panel's member list and chat in the real lobby test scene on the in-process room server:
// this process is one member (the engine's room client, its panel's components), the others are
// client cores on the same server that speak the panel's remote calls by hand, as the game's own
// panel on their side would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "multiplayer/table_lobby.h"
#include "multiplayer/members.h"
#include "multiplayer/wire.h"
#include "online_world.h"
#include "platform/input.h"
#include "platform/room.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace {

using namespace eng;
using ::testing::HasSubstr;
using ::testing::Not;

// The rich-text pieces as the panel is to show them.
const std::string kMasterOpen = "<color=#a52a2aff>", kClose = "</color>";

struct Other : test_support::RoomPlayer {
    using RoomPlayer::RoomPlayer;
    std::vector<room::ClientEvent> calls(const std::string& method) const {
        std::vector<room::ClientEvent> out;
        for (auto& e : events)
            if (e.kind == room::ClientEvent::Call && e.name == method) out.push_back(e);
        return out;
    }
    // The member list this player's panel shows after the master's re-broadcasts: cleared, then one
    // line per entry, the master's coloured.
    std::string mirrored_list() const {
        std::string text;
        for (auto& e : events) {
            if (e.kind != room::ClientEvent::Call) continue;
            if (e.name == "RpcClearList") text.clear();
            if (e.name == "RpcAddPlayerToList2") {
                const std::string& name = std::get<std::string>(e.args.at(0));
                text += std::get<bool>(e.args.at(2)) ? kMasterOpen + name + kClose + "\n" : name + "\n";
            }
        }
        return text;
    }
};

struct MembersTest : test_support::OnlineWorldOf<Other> {
    ManageListMembers* list = nullptr;
    Chat* chat = nullptr;
    room::ViewId panel, chat_view;  // the member list's view and the chat's

    void SetUp() override {
        OnlineWorldOf::SetUp();
        room::set_automatically_sync_scene(true);
        room::set_nickname("Ann");
        scenes::load("LobbyTest");  // its table lobby connects at once
        frames(10);
        list = ManageListMembers::instance;
        ASSERT_NE(list, nullptr);
        auto chats = find_objects_of_type<Chat>(true);
        ASSERT_EQ(chats.size(), 1u);
        chat = chats[0];
        panel = room::RoomView::get(*list)->id();
        chat_view = room::RoomView::get(*chat)->id();
        ASSERT_TRUE(panel.valid());
        ASSERT_TRUE(chat_view.valid());
    }
    // The room panel, as its button shows it (joining hides the lobby's panels).
    void show_room_panel() {
        ASSERT_NE(GlobalUI::instance, nullptr);
        GlobalUI::instance->ShowRoomPanel();
        frames(2);
    }
    void TearDown() override {
        if (HasFailure() || std::getenv("DINO_TEST_LOG"))
            for (auto& l : log::lines()) std::fprintf(stderr, "log: %s\n", l.text.c_str());
        room::disconnect();
        frames(3);
        OnlineWorldOf::TearDown();
    }
    // This process makes the table and keeps it in the lobby test scene; joining it registers it.
    void host(int max_players = 4) {
        ASSERT_EQ(room::state(), room::State::InLobby);
        room::RoomOptions o;
        o.max_players = max_players;
        ASSERT_TRUE(room::create_room("T1", o));
        frames();
        ASSERT_TRUE(room::share_scene());
        show_room_panel();
        frames();
    }
    // Another player joins and registers as the panel's Join does: its handle, name, master flag and
    // the room's player count.
    Other& member(const std::string& nick, bool register_too = true) {
        Other& o = other(nick);
        o.core.join_room("T1");
        frames();
        if (register_too) {
            int count = static_cast<int>(o.core.room()->players.size());
            o.core.send_call(panel, "CmdAddPlayerToList", room::Target::MasterClient,
                             {o.me(), nick, false, int32_t{count}});
            frames();
        }
        return o;
    }
    // Another player makes the table and is its master; this process joins it later.
    Other& other_host(const std::string& nick) {
        Other& o = other(nick);
        room::RoomOptions opts;
        opts.max_players = 4;
        o.core.create_room("T1", opts);
        frames();
        o.core.load_scene("LobbyTest");
        frames();
        return o;
    }
    // Joins the table (its registration goes to the master at once) and shows the room panel.
    void join_here() {
        room::join_room("T1");
        frames();
        ASSERT_TRUE(room::in_room());
        show_room_panel();
    }
    // The master's re-broadcast, sent by hand by a master core: (name, handle, master) in order.
    void rebroadcast(Other& master, const std::vector<std::tuple<std::string, room::PlayerRef, bool>>& entries) {
        master.core.send_call(panel, "RpcClearList", room::Target::Others, {});
        int id = 1;
        for (auto& [name, who, m] : entries)
            master.core.send_call(panel, "RpcAddPlayerToList2", room::Target::Others, {name, who, m, int32_t{id++}});
        frames();
    }
    std::string list_text() const { return list->ListMemberText->text; }
    std::string chat_text() const { return chat->TextChat->text; }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (auto& p : list->playersList) out.push_back(p.id);
        return out;
    }
    void press_return() {
        input::press_key("Return");
        frames(2);
    }
    ui::InputField& field() { return *chat->TextSend; }
};

TEST_F(MembersTest, ThreeJoinTheMasterIsColouredAndEveryListIsTheSameAfterEachRebroadcast) {
    host();
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Ann</color>\n");
    EXPECT_EQ(list->TitleRoom->text, "Table N°T1");
    EXPECT_EQ(globalVariables::Myglobalid, 1);
    Other& bob = member("Bob");
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Ann</color>\nBob\n");
    EXPECT_EQ(bob.mirrored_list(), list_text());
    Other& cid = member("Cid");
    const std::string three = "<color=#a52a2aff>Ann</color>\nBob\nCid\n";
    EXPECT_EQ(list_text(), three);
    EXPECT_EQ(bob.mirrored_list(), three);
    EXPECT_EQ(cid.mirrored_list(), three);
    // The re-broadcast: the clear first, then the entries in list order with their join indices.
    auto adds = cid.calls("RpcAddPlayerToList2");
    ASSERT_EQ(adds.size(), 3u);
    EXPECT_EQ(std::get<int32_t>(adds[2].args[3]), 3);
    EXPECT_EQ(std::get<room::PlayerRef>(adds[2].args[1]), cid.me());
    EXPECT_EQ(list->PlayersInRoom, 3);
    // The master never takes its own re-broadcast.
    EXPECT_EQ(list->playersList.size(), 3u);
}

TEST_F(MembersTest, TheFourthFillsTheTableWhichHidesAndALeaverReopensItAndRenumbers) {
    host();
    member("Bob");
    Other& cid = member("Cid");
    EXPECT_TRUE(room::room_open());
    member("Dan");
    EXPECT_FALSE(room::room_open());
    EXPECT_FALSE(room::room_visible());
    Other& outside = other("Eve");
    frames(30);
    for (auto& r : outside.core.room_list()) EXPECT_NE(r.name, "T1");

    cid.core.leave_room(false);
    frames(30);
    EXPECT_TRUE(room::room_open());
    EXPECT_TRUE(room::room_visible());
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Ann</color>\nBob\nDan\n");
    EXPECT_EQ(others[0]->mirrored_list(), list_text());  // Bob
    bool listed = false;
    for (auto& r : outside.core.room_list()) listed = listed || r.name == "T1";
    EXPECT_TRUE(listed);
}

TEST_F(MembersTest, WhenTheMasterLeavesOnlyTheNewMastersLineIsColoured) {
    Other& zed = other_host("Zed");
    join_here();
    Other& bob = member("Bob", false);
    // Zed's panel listed the three of them.
    room::PlayerRef ann = room::local_player();
    rebroadcast(zed, {{"Zed", zed.me(), true}, {"Ann", ann, false}, {"Bob", bob.me(), false}});
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Zed</color>\nAnn\nBob\n");
    bob.events.clear();
    zed.core.leave_room(false);
    frames(30);
    ASSERT_TRUE(room::is_master_client());
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Ann</color>\nBob\n");
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(bob.mirrored_list(), list_text());
}

TEST_F(MembersTest, JoiningSendsTheRegistrationToTheMasterAndTheMastersListIsMirrored) {
    Other& zed = other_host("Zed");
    globalVariables::pseudo = "Ann";
    join_here();  // the table lobby starts the member list
    auto regs = zed.calls("CmdAddPlayerToList");
    ASSERT_EQ(regs.size(), 1u);
    EXPECT_EQ(regs[0].args, (room::Args{room::local_player(), std::string("Ann"), false, int32_t{2}}));
    EXPECT_EQ(globalVariables::Myglobalid, 2);
    rebroadcast(zed, {{"Zed", zed.me(), true}, {"Ann", room::local_player(), false}});
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Zed</color>\nAnn\n");
    // A registration on a client that is not the master is dropped.
    list->CmdAddPlayerToList(zed.me(), "Zed", true, 1, room::MessageInfo{zed.me()});
    EXPECT_EQ(list->playersList.size(), 2u);
    globalVariables::pseudo.reset();
}

TEST_F(MembersTest, AForgedRegistrationShowsTheRealSender) {
    host();
    Other& bob = member("Bob", false);
    // Bob claims to be the master under another name.
    bob.core.send_call(panel, "CmdAddPlayerToList", room::Target::MasterClient, {bob.me(), std::string("Ann"), true, int32_t{1}});
    frames();
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Ann</color>\nBob\n");
    // And a handle of someone else, straight into the handler: the list names the sender.
    list->CmdAddPlayerToList(room::local_player(), "Mallory", true, 9, room::MessageInfo{bob.me()});
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Ann</color>\nBob\n");
    ASSERT_EQ(list->playersList.size(), 2u);
    EXPECT_EQ(list->playersList[1].IDquillon, bob.me());
    EXPECT_FALSE(list->playersList[1].Master);
}

TEST_F(MembersTest, TheMastersHandlersAreIgnoredFromAnyoneElse) {
    Other& zed = other_host("Zed");
    join_here();
    Other& bob = member("Bob", false);
    rebroadcast(zed, {{"Zed", zed.me(), true}, {"Ann", room::local_player(), false}});
    const std::string before = list_text();
    room::MessageInfo from_bob{bob.me()};
    list->RpcClearList(from_bob);
    list->RpcAddPlayerToList2("Bob", bob.me(), true, 1, from_bob);
    chat->SendMsg(true, "fake", "Zed", from_bob);
    chat->SendMsgConnectionAll("fake", from_bob);
    EXPECT_EQ(list_text(), before);
    EXPECT_EQ(list->playersList.size(), 2u);
    EXPECT_EQ(chat_text(), "");
    // Through the server too: those calls from a member do not get through.
    bob.core.send_call(panel, "RpcClearList", room::Target::Others, {});
    bob.core.send_call(chat_view, "SendMsg", room::Target::All, {true, std::string("x"), std::string("Zed")});
    frames();
    EXPECT_EQ(list_text(), before);
    EXPECT_EQ(chat_text(), "");
}

TEST_F(MembersTest, LeavingOrDisconnectingPlayersWhoWereNotListedIsSafe) {
    host();
    Other& bob = member("Bob");
    Other& cid = member("Cid", false);  // its registration never came
    (void)bob;
    list->CheckList(room::PlayerRef{4242});
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Ann</color>\nBob\nCid\n");  // listed from the room
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    cid.core.leave_room(false);
    frames(30);
    EXPECT_EQ(list_text(), "<color=#a52a2aff>Ann</color>\nBob\n");
    list->OnDisconnectedFromQuillon();
    EXPECT_EQ(list_text(), "");
    EXPECT_TRUE(list->playersList.empty());
}

TEST_F(MembersTest, ChatLinesOfTheMasterAndOfAMember) {
    host();
    Other& bob = member("Bob");
    chat->sendChatOfMaster("hello");
    frames();
    chat->sendChatOfMaster("");  // an empty line sends nothing
    frames();
    bob.core.send_call(chat_view, "sendChatMaster", room::Target::MasterClient, {false, std::string("hi"), std::string("Bob")});
    frames();
    const std::string lines = "<color=#a52a2aff>Ann : </color><color=#ffffffff>hello</color>\n"
                              "<color=#add8e6ff>Bob : </color><color=#ffffffff>hi</color>\n";
    EXPECT_THAT(chat_text(), HasSubstr(lines));
    auto got = bob.calls("SendMsg");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].args, (room::Args{true, std::string("hello"), std::string("Ann")}));
    EXPECT_EQ(got[1].args, (room::Args{false, std::string("hi"), std::string("Bob")}));
    EXPECT_EQ(chat->myScrollRect->vertical_normalized_position(), 0);
    // A line that claims the master's name and colour goes out under the sender's.
    bob.core.send_call(chat_view, "sendChatMaster", room::Target::MasterClient, {true, std::string("x"), std::string("Ann")});
    frames();
    EXPECT_THAT(chat_text(), HasSubstr("<color=#add8e6ff>Bob : </color><color=#ffffffff>x</color>\n"));
}

TEST_F(MembersTest, ANewMemberIsAnnouncedByTheMaster) {
    host();
    Other& bob = member("Bob");
    const std::string notice = "<color=#ffa500ff><i>New connection </i></color><color=#add8e6ff><i>Bob</i></color>\n";
    EXPECT_EQ(chat_text(), notice);
    Other& cid = member("Cid");
    EXPECT_EQ(bob.calls("SendMsgConnectionAll").size(), 2u);  // Bob's own and Cid's
    EXPECT_EQ(cid.calls("SendMsgConnectionAll").size(), 1u);
    // Announcing through the master uses the sender's own name.
    cid.core.send_call(chat_view, "SendMsgConnectionMaster", room::Target::MasterClient, {std::string("Zorro")});
    frames();
    EXPECT_THAT(chat_text(), HasSubstr("<i>Cid</i></color>\n"));
    EXPECT_THAT(chat_text(), Not(HasSubstr("Zorro")));
}

TEST_F(MembersTest, TheReturnKeyFocusesSendsAndUnfocuses) {
    host();
    struct Step {
        const char* what;
        std::string typed;       // in the field before Return
        bool focused_after, select_after;
        std::string sent;        // the chat line's text, "" for none
    };
    const Step steps[] = {
        {"unfocused: only focuses", "ready", true, true, ""},
        {"focused with text: sends and unfocuses", "hello", false, false, "hello"},
        {"unfocused and empty: focuses", "", true, true, ""},
        {"focused and empty: only unfocuses", "", false, false, ""},
    };
    size_t lines = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        field().set_text(s.typed);
        press_return();
        EXPECT_EQ(field().is_focused(), s.focused_after);
        EXPECT_EQ(chat->isSelect, s.select_after);
        if (!s.sent.empty()) {
            ++lines;
            EXPECT_THAT(chat_text(), HasSubstr("<color=#a52a2aff>Ann : </color><color=#ffffffff>" + s.sent + "</color>\n"));
            EXPECT_EQ(field().text, "");
        }
        size_t n = 0;
        for (size_t at = chat_text().find("Ann : "); at != std::string::npos; at = chat_text().find("Ann : ", at + 1)) ++n;
        EXPECT_EQ(n, lines);
    }
    // The first Return leaves the typed text in place ("ready" was not sent).
    EXPECT_THAT(chat_text(), Not(HasSubstr("ready")));
    // A click on the field sets the flag too; the send button sends the field's text.
    chat->SelectInputByClick();
    EXPECT_TRUE(chat->isSelect);
    field().set_text("via button");
    chat->sendChatOfMasterViaBtn();
    frames();
    EXPECT_THAT(chat_text(), HasSubstr("<color=#ffffffff>via button</color>\n"));
    EXPECT_EQ(field().text, "");
}

TEST_F(MembersTest, MarkupInNamesAndMessagesShowsAsTyped) {
    host();
    Other& bob = member("<b>Bob</b>");
    bob.core.send_call(chat_view, "sendChatMaster", room::Target::MasterClient,
                       {false, std::string("hi <b>x</b> </color><color=#a52a2aff>"), std::string("<b>Bob</b>")});
    frames();
    EXPECT_EQ(ui::shown_text(list_text()), "Ann\n<b>Bob</b>\n");
    EXPECT_THAT(ui::shown_text(chat_text()), HasSubstr("<b>Bob</b> : hi <b>x</b> </color><color=#a52a2aff>\n"));
    // The rest of the line keeps its own colours.
    EXPECT_THAT(chat_text(), HasSubstr("<color=#add8e6ff>"));
    // Closing the escape from inside the text does not end it.
    bob.core.send_call(chat_view, "sendChatMaster", room::Target::MasterClient,
                       {false, std::string("a</noparse><b>z</b>"), std::string("")});
    frames();
    EXPECT_THAT(ui::shown_text(chat_text()), HasSubstr(" : a</noparse><b>z</b>\n"));
    // What the screen shows is the same.
    bool seen = false;
    for (const ui::DrawnItem& d : ui::drawn_items())
        seen = seen || (d.kind == ui::DrawnItem::Kind::Text && d.text.find("hi <b>x</b>") != std::string::npos);
    EXPECT_TRUE(seen);
}

TEST_F(MembersTest, OverLongAndControlCharactersAreCutAndDropped) {
    host();
    Other& bob = member("Bob");
    chat->sendChatOfMaster("a\x01" "b\x1b" + std::string(300, 'c'));
    frames();
    auto got = bob.calls("SendMsg");
    ASSERT_EQ(got.size(), 1u);
    const std::string& sent = std::get<std::string>(got[0].args[1]);
    EXPECT_EQ(sent, "ab" + std::string(198, 'c'));
    bool logged = false;
    for (auto& l : log::lines()) logged = logged || l.text.find("chat message cleaned") != std::string::npos;
    EXPECT_TRUE(logged);
    // A room name with markup, in the title.
    EXPECT_EQ(ui::shown_text(list->TitleRoom->text), "Table N°T1");
}

}  // namespace
