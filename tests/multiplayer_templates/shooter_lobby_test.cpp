// The shooter's lobby in real frames over the game's own scenes: this process is the lobby's player,
// the others are client cores on the same in-process server.
#include <regex>

#include "fixture.h"
#include "multiplayer/shooter/lobby.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "shell/stored_keys.h"

using multiplayer::ConnectMenu;
using templates_test::Other;

namespace {

struct ShooterLobbyTest : templates_test::TemplatesTest {
    void SetUp() override {
        enter_online_world();  // the game's own scenes and resources
        room::set_template_folders(multiplayer::kNetworkTemplateFolders);
    }
    ConnectMenu* open_lobby() {
        EXPECT_TRUE(eng::scenes::load_now("ShooterLobby"));
        frames(30);
        auto* m = eng::find_object_of_type<ConnectMenu>();
        EXPECT_NE(m, nullptr);
        return m;
    }
    void press(const std::string& label) {
        eng::ui::press_gui_button(label);
        frames(2);
    }
    static std::string scene() { return eng::scenes::active().name; }
};

bool numbered(const std::string& s, const std::string& prefix) {
    std::smatch m;
    if (!std::regex_match(s, m, std::regex(prefix + "([0-9]+)"))) return false;
    int n = std::stoi(m[1]);
    return n >= 111 && n <= 998;
}

TEST_F(ShooterLobbyTest, BlankNamesBecomeNumberedOnesAndOthersStay) {
    struct Case { std::string in; bool replaced; } cases[] = {
        {"", true}, {" ", true}, {"      ", true}, {" A ", false}, {"ZED", false}, {"\t", false}};
    for (const Case& c : cases) {
        std::string name = c.in;
        ConnectMenu::fill_if_blank(name, "Player ");
        if (c.replaced) EXPECT_TRUE(numbered(name, "Player ")) << "'" << c.in << "' -> '" << name << "'";
        else EXPECT_EQ(name, c.in);
    }
    std::string room_name = "   ";
    ConnectMenu::fill_if_blank(room_name, "Room Name ");
    EXPECT_TRUE(numbered(room_name, "Room Name ")) << room_name;
}

TEST_F(ShooterLobbyTest, MilitaryBaseLoadsSpTwoAndEveryOtherMapSp) {
    std::pair<std::string, std::string> cases[] = {
        {"MILITARY BASE", "SP2"}, {"DESERT CAMP", "SP"}, {"", "SP"}, {"military base", "SP"}, {"MILITARY BASE ", "SP"}};
    for (auto& [map, scene] : cases) EXPECT_EQ(ConnectMenu::arena_of(map), scene) << map;
}

TEST_F(ShooterLobbyTest, StartsWithNumberedNamesTwelvePlayersTeamModeAndTheStoredName) {
    ConnectMenu* m = open_lobby();
    ASSERT_TRUE(m);
    EXPECT_TRUE(numbered(m->playerName, "PLAYER ")) << m->playerName;
    EXPECT_TRUE(numbered(m->newRoomName, "ROOM NAME ")) << m->newRoomName;
    EXPECT_EQ(m->maxPlayersOptions, (std::vector<int>{4, 8, 12, 16}));
    EXPECT_EQ(m->maxPlayers, 12);
    EXPECT_EQ(m->gameMode, "TDM");
    EXPECT_EQ(m->roundDuration, 600);
    EXPECT_TRUE(room::connected());
    EXPECT_EQ(room::game_version(), "v0.0.1");

    eng::prefs::set_string("PlayerName", "ZED");
    m = open_lobby();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->playerName, "ZED");
}

// A team room for 4 on "MILITARY BASE" under a spaces-only name: the room's properties and maximum,
// "single" := 0 for a player who last played alone, and the arena "SP2".
TEST_F(ShooterLobbyTest, CreatingATeamRoomForFourOnMilitaryBaseReachesSpTwo) {
    shell::keys::single.set(1);
    eng::prefs::set_string("PlayerName", "   ");
    ConnectMenu* m = open_lobby();
    ASSERT_TRUE(m);
    press("CREATE ROOM");
    EXPECT_TRUE(m->createRoom);
    EXPECT_TRUE(numbered(m->playerName, "Player ")) << m->playerName;
    press("4");
    press("DEATHMATCH");
    press("TEAMDEATHMATCH");
    press("MILITARY BASE");
    press("CONTINUE");
    frames(5);
    ASSERT_TRUE(room::in_room());
    EXPECT_EQ(room::room_max_players(), 4);
    EXPECT_EQ(std::get<std::string>(room::room_prop("MapName")), "MILITARY BASE");
    EXPECT_EQ(std::get<int32_t>(room::room_prop("RoundDuration")), 600);
    EXPECT_EQ(std::get<std::string>(room::room_prop("GameMode")), "TDM");
    EXPECT_EQ(room::nickname(), m->playerName);
    EXPECT_EQ(shell::keys::single.get(), 0);
    EXPECT_EQ(eng::prefs::get_string("PlayerName"), room::nickname());
    run(2);
    EXPECT_EQ(scene(), "SP2");
}

// Another game's connection goes first; the list shows only the shooter's rooms and follows every
// change of them, a player count included; joining one loads its arena.
TEST_F(ShooterLobbyTest, LeavesAnotherVersionsConnectionListsShooterRoomsAndJoinsOne) {
    room::connect("0.9");
    frames(10);
    ASSERT_TRUE(room::connected());
    Other& city = other("CITY", "0.9");
    city.core.create_room("CITY 5", multiplayer::city_room_options("Hra"));
    Other& host = other("HOST");
    host.core.create_room("CAMP", multiplayer::shooter_room_options("DESERT CAMP", 8, 600, "DM"));
    frames(10);

    ConnectMenu* m = open_lobby();
    ASSERT_TRUE(m);
    frames(30);
    ASSERT_TRUE(room::connected());
    EXPECT_EQ(room::game_version(), "v0.0.1");
    ASSERT_EQ(m->allRooms.size(), 1u);
    EXPECT_EQ(m->allRooms[0].name, "CAMP");
    EXPECT_EQ(m->allRooms[0].players, 1);

    Other& second = other("SECOND");
    second.core.join_room("CAMP");
    frames(30);
    ASSERT_EQ(m->allRooms.size(), 1u);
    EXPECT_EQ(m->allRooms[0].players, 2);
    frames(1);
    bool row = false;
    for (const eng::gui::Item& i : eng::gui::last_pass()) row = row || i.text == "2/8";
    EXPECT_TRUE(row) << "the row shows the new count";

    shell::keys::single.set(1);
    press("JOIN ROOM");
    frames(5);
    ASSERT_TRUE(room::in_room());
    EXPECT_EQ(room::room_name(), "CAMP");
    EXPECT_EQ(shell::keys::single.get(), 0);
    run(2);
    EXPECT_EQ(scene(), "SP");
}

// Nothing to create on an empty map list; a maximum the lobby does not offer becomes the nearest one,
// a map index outside the list the first map.
TEST_F(ShooterLobbyTest, AnEmptyMapListCreatesNothingAndAnOddMaximumIsKeptInRange) {
    ConnectMenu* m = open_lobby();
    ASSERT_TRUE(m);
    m->allMaps.clear();
    EXPECT_FALSE(m->CreateSelectedRoom());
    frames(5);
    EXPECT_FALSE(room::in_room());

    std::pair<int, int> cases[] = {{0, 4}, {99, 16}, {8, 8}, {-3, 4}};
    int n = 0;
    for (auto [asked, made] : cases) {
        m = open_lobby();  // a fresh lobby: the last one's map load goes with its scene
        ASSERT_TRUE(m);
        if (room::in_room()) room::leave_room();
        frames(10);
        m->maxPlayers = asked;
        m->selectedMap = 7;
        m->newRoomName = "ODD " + std::to_string(++n);
        ASSERT_TRUE(m->CreateSelectedRoom());
        frames(5);
        ASSERT_TRUE(room::in_room()) << asked;
        EXPECT_EQ(room::room_max_players(), made) << asked;
        EXPECT_EQ(std::get<std::string>(room::room_prop("MapName")), "MILITARY BASE");
    }
}

// The kill feed's lines cross between the players of an arena the lobby loaded: the room knows the
// arena's own objects, so this player's "connected" and "joined battle" reach a joiner and the
// joiner's lines show here.
TEST_F(ShooterLobbyTest, TheArenasKillFeedReachesTheOtherPlayers) {
    eng::prefs::set_string("PlayerName", "ALPHA");
    ConnectMenu* m = open_lobby();
    ASSERT_TRUE(m);
    m->newRoomName = "FEED";
    m->maxPlayers = 4;
    ASSERT_TRUE(m->CreateSelectedRoom());
    frames(5);
    ASSERT_TRUE(room::in_room());
    Other& b = other("BRAVO");
    ASSERT_TRUE(b.core.join_room("FEED"));
    run(4);
    ASSERT_EQ(scene(), "SP2");
    std::vector<std::string> seen;
    for (auto& e : b.events)
        if (e.kind == room::ClientEvent::Call && e.name == "networkAddMessage" && e.args.size() >= 3)
            seen.push_back(std::get<std::string>(e.args[0]) + " " + std::get<std::string>(e.args[2]));
    EXPECT_EQ(seen, (std::vector<std::string>{"ALPHA connected", "ALPHA joined battle"}));

    eng::GameObject* net = eng::find_with_tag("Network");
    ASSERT_TRUE(net);
    auto* feed = net->get_component<multiplayer::WhoKilledWho>();
    ASSERT_TRUE(feed);
    room::ViewId v = net->get_component<room::RoomView>()->id();
    b.core.send_call(v, "networkAddMessage", room::Target::All,
                     {std::string("BRAVO"), std::string(""), std::string("joined battle"), std::string("")});
    frames(10);
    bool shown = false;
    for (auto& line : feed->whoKillWho) shown = shown || (line.killer == "BRAVO" && line.middleText == "joined battle");
    EXPECT_TRUE(shown) << "the joiner's line is in this player's feed";
}

}  // namespace

namespace {

// In "SP2" a team mate who spawned at any other point of the team's ring is in view, the name over
// the head drawn inside the screen, whichever two points the random spawns picked.
TEST_F(ShooterLobbyTest, FromEverySpawnPointOfATeamEveryOtherPointsMateIsNamedOnScreen) {
    eng::prefs::set_string("PlayerName", "ALPHA");
    ConnectMenu* m = open_lobby();
    ASSERT_TRUE(m);
    m->newRoomName = "RING";
    m->maxPlayers = 4;
    ASSERT_TRUE(m->CreateSelectedRoom());
    run(4);
    ASSERT_EQ(scene(), "SP2");
    eng::GameObject* me = eng::find_with_tag("Player");
    ASSERT_TRUE(me);
    Other& b = other("BRAVO");
    ASSERT_TRUE(b.core.join_room("RING"));
    frames(10);
    room::ViewId v = b.instantiate("ShooterPlayer", {0, 0, 0});
    frames(3);
    auto* mate = of_view<multiplayer::PlayerNetworkController>(v);
    ASSERT_TRUE(mate);
    eng::GameObject* ring = eng::find_object("TeamA Spawns");
    ASSERT_TRUE(ring);
    auto points = ring->transform().children();
    ASSERT_EQ(points.size(), 6u);
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = 0; j < points.size(); ++j) {
            if (i == j) continue;
            SCOPED_TRACE(std::to_string(i + 1) + " sees " + std::to_string(j + 1));
            me->transform().set_position(points[i]->position());
            me->transform().set_rotation(points[i]->rotation());
            b.core.send_stream(v, {points[j]->position(), points[j]->rotation(), std::string("BRAVO"),
                                   points[j]->position() + eng::Vec3(0, 1.5f, 0), eng::Quat::identity(),
                                   std::string("TEAM A")});
            frames(2);
            mate->transform().set_position(points[j]->position());  // no smoothing
            frames(1);
            const eng::gui::Item* label = nullptr;
            for (const eng::gui::Item& it : eng::gui::last_pass())
                if (it.text == "BRAVO" && it.font_size == 25) label = &it;
            ASSERT_TRUE(label) << "no name drawn";
            float mid = label->rect.x + label->rect.width / 2;
            EXPECT_GT(mid, 40);
            EXPECT_LT(mid, eng::screen::width() - 40);
            EXPECT_GT(label->rect.y, 0);
            EXPECT_LT(label->rect.y_max(), eng::screen::height());
        }
}

}  // namespace

namespace {

// A lobby whose map list is empty still draws its creation page (no map buttons, no preview), and
// "CONTINUE" creates nothing, with a log line.
TEST_F(ShooterLobbyTest, TheCreationPageOfAnEmptyMapListDrawsAndCreatesNothing) {
    ConnectMenu* m = open_lobby();
    ASSERT_TRUE(m);
    m->allMaps.clear();
    press("CREATE ROOM");
    ASSERT_TRUE(m->createRoom);
    EXPECT_FALSE(eng::ui::gui_button_seen_last_pass("MILITARY BASE"));
    EXPECT_TRUE(eng::ui::gui_button_seen_last_pass("CONTINUE"));
    eng::log::clear();
    press("CONTINUE");
    frames(10);
    EXPECT_FALSE(room::in_room());
    EXPECT_EQ(scene(), "ShooterLobby");
    EXPECT_TRUE(eng::log::contains("no maps in the list; no room is created"));
    press("MAIN MENU");
    EXPECT_FALSE(m->createRoom);
}

}  // namespace
