// The table lobby in the real "menu" scene on the in-process room server: the connection made once,
// the panels each room-service result shows, the room list turned into table buttons with their
// slogans and seats, the players-waiting count, and leaving a room. Other players are client cores
// on the same server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "online_world.h"
#include "multiplayer/lobby.h"
#include "multiplayer/members.h"
#include "multiplayer/table_lobby.h"
#include "multiplayer/wire.h"
#include "platform/rendering.h"
#include "platform/room.h"
#include "platform/ui.h"
#include "shell/localization.h"
#include "shell/menu/menuskript.h"

namespace {

using namespace eng;
const std::string kZwsp = "\xE2\x80\x8B";
const std::string kPanels = "/MenuUI/SelectionLobby/Lobby/TableLobby/";
constexpr const char* kConnectLine =
    "Update() was called by Zerano. Scene is loaded. Let's connect to the Quillon Master Server. Calling: "
    "QuillonNetwork.ConnectUsingSettings();";

int log_count(std::string_view sub) {
    int n = 0;
    for (const auto& l : log::lines()) n += l.text.find(sub) != std::string::npos;
    return n;
}

struct TableLobbyTest : test_support::OnlineWorld {
    // A room of `players` other players (the first makes it) with the given maximum.
    void table(const std::string& name, int players, int max_players) {
        Other& maker = other(name + "-0");
        room::RoomOptions opts = multiplayer::city_room_options("Hra 2");
        opts.max_players = max_players;
        maker.core.create_room(name, opts);
        frames();
        for (int i = 1; i < players; ++i) {
            Other& o = other(name + "-" + std::to_string(i));
            o.core.join_room(name);
            frames();
        }
    }
    // Online from the menu's online button, through the name window, to the lobby of map 3.
    menuskript* into_lobby() {
        EXPECT_TRUE(scenes::load_now("menu"));
        EXPECT_EQ(scenes::asset_errors(), 0);
        Engine::step(kFrame);
        menuskript* m = find_object_of_type<menuskript>();
        m->playMP();
        frames(1);
        EXPECT_TRUE(ui::click("/MenuUI/NameWindow/NameCanvas/Cover/Ok"));
        run(2.2);
        std::string why;
        EXPECT_TRUE(ui::click("/MenuUI/Start/MapChoice/Maps 1/Mapa3", &why)) << why;
        frames(20);
        EXPECT_TRUE(room::inside_lobby());
        return m;
    }
    static GetRoomList* list() { return GetRoomList::instance; }
    static GlobalUI* panels() { return GlobalUI::instance; }
    static GameObject* at(const std::string& path) { return ui::object_at(path); }
    // Which panels are on: table, room, login.
    static std::array<bool, 3> shown() {
        GlobalUI* g = panels();
        return {g->TablePanel->active_self(), g->RoomPanel->active_self(), g->LoginPanel->active_self()};
    }
    static std::vector<thisRoom*> buttons() {
        std::vector<thisRoom*> out;
        for (thisRoom* b : find_objects_of_type<thisRoom>(true))
            if (!b->game_object().is_destroying()) out.push_back(b);
        return out;
    }
    static thisRoom* button(const std::string& room) {
        for (thisRoom* b : buttons())
            if (b->roomName == room) return b;
        return nullptr;
    }
    static std::vector<std::string> seats(thisRoom* b) {
        std::vector<std::string> out;
        for (auto& s : b->avat->avatar) out.push_back(s->sprite);
        return out;
    }
    // Sends the game's client a room list as the server would (a server of another make may list a
    // maximum of 0 for "no limit").
    static void list_from_server(const std::vector<room::RoomInfo>& rooms) {
        room::Msg m;
        m.op = room::Op::RoomList;
        m.rooms = rooms;
        m.number = static_cast<int32_t>(rooms.size());
        m.number2 = 1;
        m.number3 = 1;
        room::local_network()->send(1, room::encode(m), true);  // the game's client connected first
    }
};

}  // namespace

// The seat sprites and the slogan follow each room's players and maximum: 3 of 4 reads "03" and
// "04" with three occupied seats then a free one and can be pressed; 4 of 4 cannot.
TEST_F(TableLobbyTest, EachTableShowsItsSloganSeatsAndWhetherItCanBeJoined) {
    table("Three", 3, 4);
    table("Full", 4, 4);
    table("Pair", 2, 4);
    into_lobby();
    GetRoomList* l = list();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->imagesAvatarInRoom.size(), 2u);
    const std::string free = l->imagesAvatarInRoom[0], taken = l->imagesAvatarInRoom[1];
    ASSERT_NE(free, taken);
    struct Row {
        const char* room;
        const char* slogan;
        std::vector<std::string> seats;
        bool usable;
    };
    const Row rows[] = {
        {"Three", "Players: 03/04", {taken, taken, taken, free}, true},
        {"Full", "Players: 04/04", {taken, taken, taken, taken}, false},
        {"Pair", "Players: 02/04", {taken, taken, free, free}, true},
    };
    ASSERT_EQ(buttons().size(), 3u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.room);
        thisRoom* b = button(r.room);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->slogan->text, r.slogan);
        EXPECT_EQ(seats(b), r.seats);
        EXPECT_EQ(b->get_component<ui::Button>()->interactable, r.usable);
        // The first text of the button names the room; the buttons sit under the list's holder.
        EXPECT_EQ(b->get_component_in_children<ui::Text>(true)->text, r.room);
        EXPECT_EQ(b->transform().parent(), &l->PositBtnRoom->transform());
        EXPECT_EQ(b->transform().local_scale(), (Vec3{1, 1, 1}));
    }
    EXPECT_FALSE(l->RoomEmpty->active_self());
}

// The slogan is text 9008 of the player's language.
TEST_F(TableLobbyTest, TheSloganIsInThePlayersLanguage) {
    table("Three", 3, 4);
    into_lobby();
    shell::LocalizationManager::Instance().Load("fr");
    list()->OnReceivedRoomListUpdate();
    frames(1);
    ASSERT_NE(button("Three"), nullptr);
    EXPECT_EQ(button("Three")->slogan->text, "Joueurs : 03/04");
}

// A listed maximum of 0 (no limit) touches no seat and leaves the template's usable state; a
// maximum above the button's seats fills the seats there are. Both are logged.
TEST_F(TableLobbyTest, AMaximumOfZeroOrAboveTheSeatsIsLoggedAndFillsOnlyTheSeatsThereAre) {
    into_lobby();
    ASSERT_TRUE(room::local_server()->connection_open(1));
    ASSERT_EQ(room::count_of_players(), 1);
    log::clear();
    list_from_server({{"Open", 3, 0, true, {}}, {"Big", 5, 6, true, {}}, {"Wide", 6, 6, true, {}},
                      {"Huge", 1, 2147483647, true, {}}});
    frames(2);
    ASSERT_EQ(buttons().size(), 4u);
    const std::string free = list()->imagesAvatarInRoom[0], taken = list()->imagesAvatarInRoom[1];
    thisRoom* open = button("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(seats(open), (std::vector<std::string>{free, free, free, free}));  // as in the template
    EXPECT_TRUE(open->get_component<ui::Button>()->interactable);
    EXPECT_EQ(open->slogan->text, "Players: 03/00");
    EXPECT_EQ(seats(button("Big")), (std::vector<std::string>{taken, taken, taken, taken}));
    EXPECT_TRUE(button("Big")->get_component<ui::Button>()->interactable);  // 5 of 6
    EXPECT_FALSE(button("Wide")->get_component<ui::Button>()->interactable);  // 6 of 6
    EXPECT_EQ(seats(button("Huge")), (std::vector<std::string>{taken, free, free, free}));
    EXPECT_TRUE(button("Huge")->get_component<ui::Button>()->interactable);
    EXPECT_TRUE(log::contains("room 'Open' lists no maximum of players (0)"));
    EXPECT_TRUE(log::contains("room 'Big' lists 6 players but its button has 4 seats"));
}

// Every update builds the new buttons and removes the ones that were there before it: two in a
// row (also in one frame) leave one button per room. When the last room goes the marker shows,
// "Aucune chambre" is logged and no button is left; rooms coming back hide the marker again.
TEST_F(TableLobbyTest, UpdatesReplaceTheButtonsAndTheLastRoomGoneShowsTheMarker) {
    table("A", 1, 4);
    table("B", 1, 4);
    into_lobby();
    ASSERT_EQ(buttons().size(), 2u);
    list()->OnReceivedRoomListUpdate();
    list()->OnReceivedRoomListUpdate();
    frames(1);
    EXPECT_EQ(buttons().size(), 2u);
    // A joiner changes B's count: the list is rebuilt, still one button per room.
    Other& joiner = other("joiner");
    joiner.core.join_room("B");
    frames();
    ASSERT_EQ(buttons().size(), 2u);
    EXPECT_EQ(button("B")->slogan->text, "Players: 02/04");
    log::clear();
    for (auto& o : others) o->core.leave_room();
    frames();
    EXPECT_TRUE(buttons().empty());
    EXPECT_TRUE(list()->RoomEmpty->active_self());
    EXPECT_TRUE(log::contains("Aucune chambre"));
    others[0]->core.create_room("C", multiplayer::city_room_options("Hra 2"));
    frames();
    ASSERT_EQ(buttons().size(), 1u);
    EXPECT_FALSE(list()->RoomEmpty->active_self());  // no "no rooms" beside a listed room
    std::string why;
    ASSERT_TRUE(ui::click(kPanels + "TablePanel/PositBtnRoom/btnRoom(Clone)", &why)) << why;
    frames();
    EXPECT_TRUE(room::in_room());
    EXPECT_EQ(room::room_name(), "C");
    EXPECT_FALSE(list()->RoomEmpty->active_self());
}

// Without a button template the listed rooms are logged as not listed, the marker stays off (rooms
// exist) and the buttons of the last update still go.
TEST_F(TableLobbyTest, WithoutAButtonTemplateTheRoomsAreLoggedAndTheOldButtonsGo) {
    table("A", 1, 4);
    table("B", 1, 4);
    into_lobby();
    ASSERT_EQ(buttons().size(), 2u);
    log::clear();
    list()->btnRoom = nullptr;
    list()->OnReceivedRoomListUpdate();
    frames(1);
    EXPECT_TRUE(buttons().empty());
    EXPECT_FALSE(list()->RoomEmpty->active_self());
    EXPECT_TRUE(log::contains("GetRoomList: no room button template; 2 room(s) not listed"));
}

// A room's name is drawn as text, markup and all; the button still joins the room by its name.
TEST_F(TableLobbyTest, RoomNamesAreDrawnPlain) {
    table("<b>Big</b>", 1, 4);
    into_lobby();
    thisRoom* b = button("<b>Big</b>");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_component_in_children<ui::Text>(true)->text, "<" + kZwsp + "b>Big<" + kZwsp + "/b>");
    b->JoinSpecificRoom();
    frames();
    EXPECT_EQ(room::room_name(), "<b>Big</b>");
}

// The panels follow the connection: the table panel once the lobby is joined (with the create and
// join-random buttons usable and the "Connecting" overlay off), none while joining, creating or
// after leaving, the table again after a failed join with the city lobby's error for 4 s.
TEST_F(TableLobbyTest, ThePanelsFollowEachResult) {
    EXPECT_TRUE(scenes::load_now("menu"));
    Engine::step(kFrame);
    auto* c = find_object_of_type<connexion>(true);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->get_component<ShowStatus>(), nullptr);
    Engine::reset();
    into_lobby();
    c = find_object_of_type<connexion>();
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(list()->createroom->interactable);
    EXPECT_TRUE(list()->joinrandomroom->interactable);
    EXPECT_FALSE(c->get_component<ShowStatus>()->enabled());
    EXPECT_TRUE(log::contains("Connecté au lobby"));

    // Join at random with no room: the panels go, the failure brings the table back with the error.
    std::string why;
    ASSERT_TRUE(ui::click(kPanels + "TablePanel/JoinRandom", &why)) << why;
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(list()->joinrandomroom->interactable);
    frames();
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));
    EXPECT_FALSE(list()->joinrandomroom->interactable);  // until the next lobby join
    auto* error = at(kPanels + "TablePanel/Error")->get_component<ui::Text>();
    EXPECT_EQ(error->text, "Error: Can't join random room (none found).");
    run(4.2);
    EXPECT_EQ(error->text, "");

    // Create a room under a name in use: the same, with the creation's error.
    table("Taken", 1, 4);
    list()->CityNameField->set_text("Taken");
    ASSERT_TRUE(ui::click(kPanels + "TablePanel/CreateRoom", &why)) << why;
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(list()->createroom->interactable);
    frames();
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(error->text, "Error: Can't create room (room name maybe already used).");

    // The room panel only through its button; a room button hides everything and joins.
    ASSERT_TRUE(ui::click(kPanels + "TablePanel/Members", &why)) << why;
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, true, false}));
    panels()->ShowTablePanel();
    ASSERT_NE(button("Taken"), nullptr);
    ASSERT_TRUE(ui::click(kPanels + "TablePanel/PositBtnRoom/btnRoom(Clone)", &why)) << why;
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, false}));
    frames();
    EXPECT_TRUE(room::in_room());
    panels()->ShowRoomPanel();
    c->OnLeftRoom();
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, false}));
    // Leaving for real: the panels go, and the service's return to the lobby shows the table again.
    room::leave_room();
    frames();
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));
}

// A full room refuses the join: back on the table panel with the reason, the client still in the
// lobby.
TEST_F(TableLobbyTest, AFailedJoinOfAListedRoomReturnsToTheTablePanel) {
    table("Busy", 1, 4);
    into_lobby();
    for (int i = 1; i < 4; ++i) {
        Other& o = other("late" + std::to_string(i));
        o.core.join_room("Busy");
        frames();
    }
    thisRoom* b = button("Busy");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->get_component<ui::Button>()->interactable);
    b->JoinSpecificRoom();  // pressed all the same (a list not yet updated)
    frames();
    EXPECT_TRUE(room::inside_lobby());
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(at(kPanels + "TablePanel/Error")->get_component<ui::Text>()->text.starts_with(
        "Error: Can't join room (full or unknown room name). "));
}

// The players-waiting count shows, every 0.5 s, the players online and in no room, two digits.
TEST_F(TableLobbyTest, TheWaitingCountShowsPlayersOutsideRoomsWithTwoDigits) {
    other("o1");
    other("o2");
    table("Busy", 2, 4);  // two more online, in a room
    into_lobby();
    run(0.6);
    auto* count = list()->nbrCount.get();
    EXPECT_EQ(count->text, "03");
    Other& o = other("o3");
    (void)o;
    run(0.6);
    EXPECT_EQ(count->text, "04");
    EXPECT_EQ(multiplayer::two_digits(7), "07");
    EXPECT_EQ(multiplayer::two_digits(12), "12");
    EXPECT_EQ(multiplayer::two_digits(0), "00");
    EXPECT_EQ(multiplayer::two_digits(-3), "00");
}

// Leaving a room clears the chat; the member list and its text only when the list has entries.
TEST_F(TableLobbyTest, LeavingClearsTheChatAndAFilledMemberList) {
    table("Den", 1, 4);
    into_lobby();
    ManageListMembers* members = ManageListMembers::instance;  // from the moment the lobby opens
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(members->ListMemberText && list()->TextChat);
    struct Case {
        bool listed;
        const char* member_text_after;
    };
    for (const Case& k : {Case{false, "kept"}, Case{true, ""}}) {
        SCOPED_TRACE(k.listed);
        ASSERT_TRUE(room::join_room("Den"));
        frames();
        ASSERT_TRUE(room::in_room());
        members->playersList.clear();
        if (k.listed) members->playersList.push_back(MPPlayer{1, "Ann", true, room::local_player()});
        members->ListMemberText->set_text("kept");
        list()->TextChat->set_text("hello\n");
        list()->createroom->interactable = true;
        list()->leaveRoom();
        EXPECT_EQ(list()->TextChat->text, "");
        EXPECT_EQ(members->ListMemberText->text, k.member_text_after);
        EXPECT_TRUE(members->playersList.empty());
        EXPECT_FALSE(list()->createroom->interactable);
        frames();
        EXPECT_FALSE(room::in_room());
    }
}

// The component connects once in its lifetime, under the table lobby's version; a client still
// connected under another version (the shooter lobby's) is disconnected first. A connection lost
// later is not made again here.
TEST_F(TableLobbyTest, OneConnectionAttemptPerLifetimeUnderVersionZeroNine) {
    ASSERT_TRUE(room::connect(std::string(multiplayer::kShooterGameVersion)));
    frames();
    ASSERT_TRUE(room::connected());
    EXPECT_EQ(room::game_version(), "v0.0.1");  // the version connected under
    EXPECT_FALSE(room::connect("0.9"));         // refused while connected: the version stays
    EXPECT_EQ(room::game_version(), "v0.0.1");
    log::clear();
    auto& g = create_object("Lobby");
    auto* c = g.add_component<connexion>();
    frames(30);
    EXPECT_TRUE(room::connected());
    EXPECT_EQ(room::game_version(), "0.9");
    EXPECT_EQ(c->attempts(), 1);
    EXPECT_EQ(log_count(kConnectLine), 1);
    EXPECT_TRUE(log::contains("leaving the connection made under game version \"v0.0.1\""));
    room::disconnect();
    frames(60);
    EXPECT_FALSE(room::connected());
    EXPECT_EQ(c->attempts(), 1);
    EXPECT_EQ(log_count(kConnectLine), 1);
    // A failure is logged with its cause.
    c->OnFailedToConnectToQuillon({std::string("ServerTimeout")});
    EXPECT_TRUE(log::contains("Cause: ServerTimeout"));
}

// Without the automatic lobby join, reaching the master server joins a random room.
TEST_F(TableLobbyTest, WithoutTheLobbyJoinTheMasterServerLeadsToARandomRoom) {
    table("Any", 1, 4);
    auto& g = create_object("Lobby");
    auto* c = g.add_component<connexion>();
    c->joinlobby = false;
    frames(30);
    EXPECT_TRUE(log::contains("OnConnectedToMaster() was called by QZR."));
    EXPECT_TRUE(room::in_room());
    EXPECT_EQ(room::room_name(), "Any");
    room::set_auto_join_lobby(true);
}

// A picture of the table panel with two rooms, for a look (written to the temporary folder).
TEST_F(TableLobbyTest, TheTablePanelWithTwoRoomsDraws) {
    table("CITY  517", 3, 4);
    table("Raptors", 4, 4);
    into_lobby();
    run(0.6);
    auto file = own_folder("table-lobby") / "table-panel.png";
    ASSERT_TRUE(rendering::capture_screenshot(file));
    EXPECT_TRUE(std::filesystem::exists(file));
    std::printf("table panel: %s\n", file.c_str());
}

// Both menu scenes carry the table lobby under the online section: `connexion` with its overlay, the
// three panels hidden, the room list wired (a 32-character city name, the two seat sprites, a room
// button template with four seats), and the room panel's member list and chat (a 200-character input).
TEST_F(TableLobbyTest, BothMenuScenesCarryTheTableLobbyWired) {
    for (const char* scene : {"menu", "Menu_amazon"}) {
        SCOPED_TRACE(scene);
        Engine::reset();
        ASSERT_TRUE(scenes::load_now(scene));
        EXPECT_EQ(scenes::asset_errors(), 0);
        Engine::step(kFrame);
        GameObject* lobby = at("/MenuUI/SelectionLobby/Lobby");
        ASSERT_NE(lobby, nullptr);
        EXPECT_FALSE(lobby->active_self());  // nothing shows until the player goes online
        ASSERT_NE(lobby->get_component<connexion>(), nullptr);
        ASSERT_NE(lobby->get_component<ShowStatus>(), nullptr);
        find_object_of_type<menuskript>()->MPObjekty[4]->set_active(true);
        at("/MenuUI/SelectionLobby")->set_active(true);
        Engine::step(kFrame);
        ASSERT_NE(panels(), nullptr);
        EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, false}));
        GetRoomList* l = list();
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->createroom && l->joinrandomroom && l->RoomEmpty && l->PositBtnRoom && l->nbrCount &&
                    l->TextChat);
        EXPECT_FALSE(l->createroom->interactable);
        EXPECT_FALSE(l->joinrandomroom->interactable);
        ASSERT_TRUE(l->CityNameField);
        EXPECT_EQ(l->CityNameField->max_length, 32);
        EXPECT_TRUE(l->CityNameField->text.starts_with("CITY  ")) << l->CityNameField->text;
        EXPECT_EQ(l->imagesAvatarInRoom, (std::vector<std::string>{"Lobby/SeatFree", "Lobby/SeatTaken"}));
        ASSERT_NE(l->btnRoom, nullptr);
        GameObject* b = eng::instantiate(*l->btnRoom, Vec3{}, Quat::identity());
        ASSERT_NE(b, nullptr);
        auto* room = b->get_component<thisRoom>();
        ASSERT_NE(room, nullptr);
        EXPECT_NE(b->get_component<room::RoomView>(), nullptr);
        EXPECT_NE(b->get_component<ui::Button>(), nullptr);
        ASSERT_TRUE(room->avat && room->slogan);
        EXPECT_EQ(room->avat->avatar.size(), 4u);
        destroy_immediate(b);
        ManageListMembers* members = ManageListMembers::instance;
        ASSERT_NE(members, nullptr);
        EXPECT_TRUE(members->ListMemberText && members->TitleRoom);
        EXPECT_NE(room::RoomView::get(*members), nullptr);
        Chat* chat = find_object_of_type<Chat>(true);
        ASSERT_NE(chat, nullptr);
        EXPECT_NE(room::RoomView::get(*chat), nullptr);
        ASSERT_TRUE(chat->TextSend && chat->TextChat && chat->myScrollRect);
        EXPECT_EQ(chat->TextSend->max_length, 200);
        EXPECT_EQ(chat->TextChat.get(), l->TextChat.get());
        // The input's click takes it into focus for the Return key; the send button sends.
        panels()->ShowRoomPanel();
        Engine::step(kFrame);
        std::string why;
        EXPECT_TRUE(ui::click(kPanels + "RoomPanel/Chat/TextSend", &why)) << why;
        EXPECT_TRUE(chat->isSelect);
    }
}
