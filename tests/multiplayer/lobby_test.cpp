// The city lobby in the real "menu" scene on the in-process room server: the name window and its
// gate, the map buttons, room creation with the match settings, the window's create button and room
// list, its errors, and the labels and overlay around it. Other players are client cores on the
// same server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "online_world.h"
#include "multiplayer/lobby.h"
#include "multiplayer/wire.h"
#include "platform/prefs.h"
#include "platform/room.h"
#include "platform/ui.h"
#include "shell/menu/menuskript.h"

namespace {

using namespace eng;
const std::string kZwsp = "\xE2\x80\x8B";

struct LobbyTest : test_support::OnlineWorld {
    // Another player in a room of its own making.
    Other& creator(const std::string& nick, const std::string& room_name, int max_players = 4) {
        Other& o = other(nick);
        room::RoomOptions opts = multiplayer::city_room_options("Hra 2");
        opts.max_players = max_players;
        o.core.create_room(room_name, opts);
        frames();
        return o;
    }
    menuskript* load_menu() {
        EXPECT_TRUE(scenes::load_now("menu"));
        EXPECT_EQ(scenes::asset_errors(), 0);
        Engine::step(kFrame);
        return find_object_of_type<menuskript>();
    }
    static WorkerMenu* lobby() { return find_object_of_type<WorkerMenu>(); }
    static GameObject* at(const std::string& path) { return ui::object_at(path); }
    static ui::InputField* name_input() {
        return at("/MenuUI/NameWindow/NameCanvas/Cover/Name")->get_component<ui::InputField>();
    }
    static ui::Button* confirm() { return at("/MenuUI/NameWindow/NameCanvas/Cover/Ok")->get_component<ui::Button>(); }
    // Online through the name window to the lobby of map button n. The menus carry the lobby model's
    // window switched off (the table lobby is the screen players see); these tests draw it.
    menuskript* into_lobby(int map = 3) {
        menuskript* m = load_menu();
        lobby()->show = true;
        m->playMP();
        frames(1);
        EXPECT_TRUE(ui::click("/MenuUI/NameWindow/NameCanvas/Cover/Ok"));
        run(2.2);
        std::string button = "/MenuUI/Start/MapChoice/Maps 1/Mapa" + std::to_string(map);
        std::string why;
        EXPECT_TRUE(ui::click(button, &why)) << why;
        frames(20);
        EXPECT_TRUE(room::connected());
        return m;
    }
    static const gui::Item* drawn(const std::string& text) {
        for (const gui::Item& i : gui::last_pass())
            if (i.text == text) return &i;
        return nullptr;
    }
    static bool drawn_containing(const std::string& part) {
        for (const gui::Item& i : gui::last_pass())
            if (i.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LobbyTest, WithoutAStoredNameTheWindowStoresADinoNameBeforeAnythingIsTyped) {
    load_menu();
    std::string name = prefs::get_string("playerName");
    ASSERT_TRUE(name.starts_with("DINO ")) << name;
    int number = std::stoi(name.substr(5));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 9998);
    EXPECT_EQ(name_input()->text, name);
    EXPECT_FALSE(at("/MenuUI/NameWindow")->active_self());  // hidden until the menu shows it

    Engine::reset();
    prefs::set_string("playerName", "Rexy");
    load_menu();
    EXPECT_EQ(prefs::get_string("playerName"), "Rexy");
    EXPECT_EQ(name_input()->text, "Rexy");
}

// The confirm button is usable from four characters on and unusable when the input is empty; one
// to three characters keep what it was.
TEST_F(LobbyTest, ConfirmIsUsableFromFourCharactersAndUnusableWhenEmpty) {
    load_menu();
    at("/MenuUI/NameWindow")->set_active(true);
    struct Step {
        std::string text;
        bool usable;
    };
    const Step steps[] = {{"ABCD", true}, {"ABC", true}, {"A", true}, {"", false}, {"AB", false},
                          {"ABC", false}, {"ABCD", true}, {"\xC3\x89" "t\xC3\xA9" "s", true}, {"", false},
                          {"\xC3\x89t\xC3\xA9", false}};
    for (const Step& s : steps) {
        name_input()->set_text(s.text);
        frames(1);
        EXPECT_EQ(confirm()->interactable, s.usable) << "'" << s.text << "'";
    }
}

// Confirming logs the cleaned name in (stored, saved, the nickname, the table lobby's pseudo) and
// hides the window, which lets the menu go on to the map choice.
TEST_F(LobbyTest, ConfirmLogsTheCleanedNameInAndHidesTheWindow) {
    menuskript* m = load_menu();
    m->playMP();
    frames(1);
    ASSERT_TRUE(at("/MenuUI/NameWindow")->active_self());
    EXPECT_EQ(name_input()->max_length, 24);
    name_input()->set_text("  AL\x01PHA\x7F ");
    frames(1);
    ASSERT_TRUE(ui::click("/MenuUI/NameWindow/NameCanvas/Cover/Ok"));
    EXPECT_EQ(prefs::get_string("playerName"), "ALPHA");
    EXPECT_EQ(room::nickname(), "ALPHA");
    ASSERT_TRUE(globalVariables::pseudo.has_value());
    EXPECT_EQ(*globalVariables::pseudo, "ALPHA");
    EXPECT_TRUE(log::contains(" ConnexionLogin() ALPHA"));
    EXPECT_FALSE(at("/MenuUI/NameWindow")->active_self());
    run(2.2);
    EXPECT_EQ(prefs::get_int("single"), 0);
    EXPECT_TRUE(at("/MenuUI/Start")->active_in_hierarchy());
}

TEST(LobbyNames, PlayerNamesAreCleanedAndCutTo24RoomNamesTo32) {
    struct Case {
        std::string typed, player, room;
    };
    const std::string long_name(40, 'x');
    const std::string e_acute = "\xC3\xA9";
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += e_acute;
    std::string accents24, accents32;
    for (int i = 0; i < 24; ++i) accents24 += e_acute;
    for (int i = 0; i < 32; ++i) accents32 += e_acute;
    const Case cases[] = {
        {"ALPHA", "ALPHA", "ALPHA"},
        {"  Rex  ", "Rex", "Rex"},
        {"A\tB\nC\x1B" "D", "ABCD", "ABCD"},
        {"bad\xFF\xC3utf", "badutf", "badutf"},
        {"\xE2\x82", "", ""},
        {long_name, long_name.substr(0, 24), long_name.substr(0, 32)},
        {accents, accents24, accents32},
        {"<b>Big</b>", "<b>Big</b>", "<b>Big</b>"},  // markup is kept, and shown as text where it is drawn
    };
    for (const Case& c : cases) {
        EXPECT_EQ(multiplayer::clean_player_name(c.typed), c.player) << c.typed;
        EXPECT_EQ(multiplayer::clean_room_name(c.typed), c.room) << c.typed;
    }
    EXPECT_EQ(multiplayer::plain_text("<color=red>X</color> <b>Y</b> <size=40>Z</size> a<b c>d <i>"),
              "<" + kZwsp + "color=red>X<" + kZwsp + "/color> <" + kZwsp + "b>Y<" + kZwsp + "/b> <" + kZwsp +
                  "size=40>Z<" + kZwsp + "/size> a<b c>d <" + kZwsp + "i>");
    EXPECT_EQ(multiplayer::plain_text("A < B > C"), "A < B > C");
}

// Map button 3 turns its sprite blue and the others red, and chooses "Hra 3".
TEST_F(LobbyTest, MapButtonThreeMarksItsSpriteAndChoosesHraThree) {
    load_menu();
    WorkerMenu* w = lobby();
    ASSERT_EQ(w->sprity.size(), 8u);
    w->a5();
    w->a3();
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(w->sprity[i]->sprite_name, i == 2 ? "Button Blue A" : "Button Red A") << i;
    EXPECT_EQ(w->indexCheckboxu, 2);
    EXPECT_EQ(w->chosen_map(), "Hra 3");
    const char* maps[] = {"Hra", "Hra 2", "Hra 3", "Hra 4", "Hra 5", "Hra 6", "Hra 7", "Hra 8", "Hra 9", "Hra 10",
                          "Hra 11", "Hra 12", "Hra 13", "Hra 14", "Hra 15", "Hra 16", "Hra 17", "Hra 18", "Hra 19"};
    ASSERT_EQ(w->poleNAzvuLevelu.size(), 19u);
    for (size_t i = 0; i < 19; ++i) EXPECT_EQ(w->poleNAzvuLevelu[i], maps[i]);
    // The scene's button does the same on the sprite of its own object.
    at("/MenuUI/Start")->set_active(true);
    ASSERT_TRUE(ui::click("/MenuUI/Start/MapChoice/Maps 1/Mapa4"));
    EXPECT_EQ(at("/MenuUI/Start/MapChoice/Maps 1/Mapa4")->get_component<widget::Sprite>()->sprite_name, "Button Blue A");
    EXPECT_EQ(at("/MenuUI/Start/MapChoice/Maps 1/Mapa3")->get_component<widget::Sprite>()->sprite_name, "Button Red A");
    EXPECT_EQ(w->indexCheckboxu, 3);
}

// With no name given the room takes the generated one: the default base "CITY ", a space and the
// number (517 here), so two spaces in a row; the room carries the match settings and the creator
// loads the chosen map for the room.
TEST_F(LobbyTest, CreateRoomWithNoNameUsesTheGeneratedNameAndTheMatchSettings) {
    uint32_t seed = 0;
    for (;; ++seed) {
        multiplayer::seed_lobby_numbers(seed);
        if (multiplayer::lobby_number(0, 999) == 517) break;
    }
    multiplayer::seed_lobby_numbers(seed);
    into_lobby(3);
    WorkerMenu* w = lobby();
    EXPECT_EQ(w->roomName, "CITY  517");
    w->CreateRoom("");
    frames(5);
    auto rooms = room::local_server()->rooms();
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].name, "CITY  517");
    EXPECT_EQ(rooms[0].max_players, 4);
    EXPECT_EQ(room::get<std::string>(rooms[0].props, "MapName"), "Hra 3");
    EXPECT_EQ(room::get<int32_t>(rooms[0].props, "RoundDuration"), 300);
    EXPECT_EQ(room::get<std::string>(rooms[0].props, "GameMode"), "DM");
    EXPECT_EQ(prefs::get_int("single"), 0);
    run(3);
    EXPECT_EQ(scenes::active().name, "Hra 3");
}

TEST_F(LobbyTest, CreateRoomWithANameCutsItTo32Characters) {
    into_lobby(2);
    lobby()->CreateRoom("  " + std::string(40, 'R') + "  ");
    frames(5);
    auto rooms = room::local_server()->rooms();
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].name, std::string(32, 'R'));
    EXPECT_EQ(room::get<std::string>(rooms[0].props, "MapName"), "Hra 2");
}

// The window offers the create button while the service counts 50 rooms and hides it at 51.
TEST_F(LobbyTest, TheCreateButtonShowsAtFiftyRoomsAndNotAtFiftyOne) {
    for (int i = 0; i < 50; ++i) creator("p" + std::to_string(i), "R" + std::to_string(i));
    into_lobby();
    frames(5);
    EXPECT_EQ(room::count_of_rooms(), 50);
    EXPECT_TRUE(ui::gui_button_seen_last_pass("CREATE CITY"));
    creator("p50", "R50");
    frames(5);
    EXPECT_EQ(room::count_of_rooms(), 51);
    EXPECT_FALSE(ui::gui_button_seen_last_pass("CREATE CITY"));
    EXPECT_TRUE(ui::gui_button_seen_last_pass("-JOIN RANDOM"));
}

// The list follows the service's list whenever it changes, also when only a room's player count does;
// a room's name is shown as text, markup and all.
TEST_F(LobbyTest, TheRoomListFollowsEveryChangeAndShowsNamesAsText) {
    into_lobby();
    EXPECT_TRUE(drawn("NO CITIES CREATED..."));
    creator("Ann", "<b>Big</b>");
    frames(5);
    WorkerMenu* w = lobby();
    ASSERT_EQ(w->allRooms.size(), 1u);
    EXPECT_EQ(w->allRooms[0].players, 1);
    EXPECT_TRUE(drawn("<" + kZwsp + "b>Big<" + kZwsp + "/b>"));
    EXPECT_TRUE(drawn("1/4"));
    EXPECT_TRUE(ui::gui_button_seen_last_pass("JOIN"));
    Other& bob = other("Bob");
    bob.core.join_room("<b>Big</b>");
    frames(10);
    ASSERT_EQ(w->allRooms.size(), 1u);
    EXPECT_EQ(w->allRooms[0].players, 2);
    EXPECT_TRUE(drawn("2/4"));
}

// A failed join shows its error (with the server's cause) for 4 s of game time, then it is gone.
TEST_F(LobbyTest, AJoinErrorShowsForFourSeconds) {
    creator("Ann", "Small", 1);
    into_lobby();
    frames(5);
    ASSERT_TRUE(ui::gui_button_seen_last_pass("JOIN"));
    ui::press_gui_button("JOIN");
    frames(10);
    WorkerMenu* w = lobby();
    EXPECT_THAT(w->ErrorDialog(), ::testing::StartsWith("Error: Can't join room (full or unknown room name). "));
    EXPECT_GT(w->ErrorDialog().size(), std::string("Error: Can't join room (full or unknown room name). ").size());
    EXPECT_TRUE(drawn(w->ErrorDialog()));
    EXPECT_FALSE(at("/MenuUI/LobbyLoading")->active_self());
    EXPECT_EQ(prefs::get_int("single"), 0);
    run(3.8);
    EXPECT_TRUE(drawn_containing("Error: Can't join room"));
    run(0.4);
    EXPECT_FALSE(drawn_containing("Error: Can't join room"));
    EXPECT_EQ(w->ErrorDialog(), "");

    // A random join with no open room, and a name already in use.
    ui::press_gui_button("-JOIN RANDOM");
    frames(10);
    EXPECT_EQ(w->ErrorDialog(), "Error: Can't join random room (none found).");
    w->CreateRoom("Small");
    frames(10);
    EXPECT_EQ(w->ErrorDialog(), "Error: Can't create room (room name maybe already used).");
    EXPECT_TRUE(drawn("Error: Can't create room (room name maybe already used)."));
}

// The labels read the menu's seconds left and the service's counts every 0.5 s.
TEST_F(LobbyTest, TheLobbyLabelsShowTheTimeLeftAndTheCounts) {
    creator("Ann", "One");
    menuskript* m = into_lobby();
    run(0.6);
    auto text = [](const char* p) { return ui::text_of(p).value_or("<none>"); };
    EXPECT_EQ(text("/MenuUI/SelectionLobby/Lobby/TimeToChoose"), "Time to choose a city: " +
                                                                      std::to_string(static_cast<int>(m->cas2)) + " s");
    EXPECT_EQ(text("/MenuUI/SelectionLobby/Lobby/PlayersOnline"), "Players online: 2  Cities: 1");
    EXPECT_EQ(lobby()->PLayerNameLocalized(), "PLAYER NAME");
    prefs::set_int("language", 2);
    EXPECT_EQ(lobby()->PLayerNameLocalized(), "SPIELERNAME");
    prefs::set_int("language", 12);  // no entry of its own: English
    EXPECT_EQ(lobby()->PLayerNameLocalized(), "PLAYER NAME");
}

// The overlay counts its dots with the seconds and switches itself off once the client is in a room.
TEST_F(LobbyTest, TheConnectingOverlayGoesOffInARoom) {
    into_lobby();
    ui::press_gui_button("-JOIN RANDOM");  // nothing to join: the overlay shows, then the error hides it
    frames(1);
    creator("Ann", "Open");
    at("/MenuUI/LobbyLoading")->set_active(true);
    frames(1);
    bool dots[4] = {};
    for (int i = 0; i < 90; ++i) {
        frames(1);
        for (int d = 0; d < 4; ++d) {
            std::string t = "Connecting";
            for (int k = 0; k < d; ++k) t += " .";
            if (drawn(t)) dots[d] = true;
        }
    }
    EXPECT_TRUE(dots[0] && dots[1] && dots[2] && dots[3]);
    auto* status = at("/MenuUI/LobbyLoading")->get_component<ShowStatus>();
    room::join_room("Open");
    frames(10);
    EXPECT_TRUE(room::in_room());
    EXPECT_FALSE(status->enabled());
}

}  // namespace

namespace {

// Both menu scenes carry the whole lobby: the model with its fields, the name window and its gate
// wired to the table lobby's login, the labels and the overlay.
TEST_F(LobbyTest, BothMenuScenesCarryTheLobbyWired) {
    for (const char* scene : {"menu", "Menu_amazon"}) {
        SCOPED_TRACE(scene);
        Engine::reset();
        ASSERT_TRUE(scenes::load_now(scene));
        EXPECT_EQ(scenes::asset_errors(), 0);
        Engine::step(kFrame);
        WorkerMenu* w = lobby();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(&w->game_object(), &find_object_of_type<menuskript>()->game_object());
        EXPECT_FALSE(w->show);  // the table lobby is the lobby screen
        EXPECT_FALSE(w->play2);
        ASSERT_TRUE(w->loadinglabel);
        EXPECT_NE(w->loadinglabel->get_component<ShowStatus>(), nullptr);
        EXPECT_FALSE(w->loadinglabel->active_self());
        ASSERT_EQ(w->sprity.size(), 8u);
        for (auto& s : w->sprity) {
            ASSERT_TRUE(s);
            EXPECT_EQ(s->sprite_name, "Button Red A");
        }
        EXPECT_EQ(w->WidthAndHeight.x, 600);
        EXPECT_EQ(w->WidthAndHeight.y, 400);
        EXPECT_TRUE(w->roomName.starts_with("CITY  ")) << w->roomName;
        ASSERT_NE(PlayerNameWindow::Instance(), nullptr);
        auto* gate = PlayerNameWindow::Instance()->get_component<VerifLogin>();
        ASSERT_NE(gate, nullptr);
        EXPECT_TRUE(gate->textlogin && gate->valider && gate->connQuillon);
        auto* labels = find_object_of_type<LobbyLabels>(true);
        ASSERT_NE(labels, nullptr);
        EXPECT_TRUE(labels->TimeToChooseRoom && labels->PlayersOnline);
        EXPECT_EQ(labels->menu.get(), w);
    }
}

// A room whose map is not in the build is not loaded: the creator says so and leaves the room.
TEST_F(LobbyTest, ACreatedRoomWhoseMapIsNotInTheBuildIsLeft) {
    into_lobby(2);
    WorkerMenu* w = lobby();
    w->poleNAzvuLevelu[1] = "Nowhere";
    w->CreateRoom("Lost");
    frames(10);
    EXPECT_TRUE(log::contains("the room's map 'Nowhere' is not in the build"));
    EXPECT_FALSE(room::in_room());
    EXPECT_EQ(scenes::active().name, "menu");
    EXPECT_FALSE(w->loadinglabel->active_self());
    // An index outside the maps (a damaged field) falls back to the first map, with a log line.
    w->indexCheckboxu = 40;
    EXPECT_EQ(w->chosen_map(), "Hra");
    EXPECT_TRUE(log::contains("map index 40 outside the 19 maps"));
}

}  // namespace
