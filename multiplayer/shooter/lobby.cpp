/*
 * Runs the shooter's lobby from connection to arena. Each frame update() keeps the client
 * connected under the right game version and copies the room list, and on_gui() draws one of two
 * pages from that copy. The buttons only ask the room service to join or create; the outcome comes
 * back through the On... callbacks, and OnJoinedRoom starts LoadMap for creators and joiners
 * alike. `connectingToRoom` ties the parts together: it is set when a join begins, cleared by the
 * failure and leaving callbacks, and makes draw_fade() cover the window.
 */
#include "multiplayer/shooter/lobby.h"

#include <algorithm>

#include "multiplayer/wire.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "shell/stored_keys.h"

namespace multiplayer {

using namespace eng;
namespace layout = eng::gui::layout;

namespace {

constexpr const char* kPlayerNamePref = "PlayerName";
constexpr const char* kMilitaryBase = "MILITARY BASE";

int name_number() { return Random::range(111, 999); }

// A room whose map property is missing or is not text gives an empty string, so its row is still
// listed, with a blank map column.
std::string map_of(const room::RoomInfo& r) {
    auto m = room::get<std::string>(r.lobby_props, std::string(kMapName));
    return m ? *m : std::string();
}

// Whether two room lists show the same rows (names, counts, maxima, maps).
bool same_rooms(const std::vector<room::RoomInfo>& a, const std::vector<room::RoomInfo>& b) {
    // Rows are compared by position, so the same rooms in another order count as a change. Whether
    // a room is open is compared as well, although the page does not draw it.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].players != b[i].players || a[i].max_players != b[i].max_players ||
            a[i].open != b[i].open || map_of(a[i]) != map_of(b[i]))
            return false;
    return true;
}

const Color kGreen{0, 1, 0, 1};

}  // namespace

void ConnectMenu::AllMaps::describe(RecordBuilder<AllMaps>& b) {
    b.field("mapName", &AllMaps::mapName).field("mapPreview", &AllMaps::mapPreview);
}

std::string ConnectMenu::arena_of(const std::string& map_name) { return map_name == kMilitaryBase ? "SP2" : "SP"; }

// Only spaces count as blank, and only a copy is stripped: "  " with prefix "Player " may become
// "Player 431", while " Bob " keeps its spaces.
void ConnectMenu::fill_if_blank(std::string& name, const std::string& prefix) {
    std::string stripped = name;
    stripped.erase(std::remove(stripped.begin(), stripped.end(), ' '), stripped.end());
    if (stripped.empty()) name = prefix + std::to_string(name_number());
}

void ConnectMenu::FillEmptyNames() {
    fill_if_blank(playerName, "Player ");
    fill_if_blank(newRoomName, "Room Name ");
}

// ---------------------------------------------------------------------------------------------
// Start and frames

void ConnectMenu::start() {
    // LoadMap() stops the message queue before leaving for an arena, so it has to be started again
    // when this menu comes back. The cursor is released for the same reason: the window is worked
    // with the mouse.
    room::set_message_queue(true);
    input::set_cursor_lock(input::CursorLock::None);
    allRooms = room::room_list();
    newRoomName = "ROOM NAME " + std::to_string(name_number());
    playerName = "PLAYER " + std::to_string(name_number());
    maxPlayersOptions.assign(kShooterMaxPlayers.begin(), kShooterMaxPlayers.end());
    // The third offered size is the default, so kShooterMaxPlayers needs at least three entries.
    maxPlayers = maxPlayersOptions[2];
    selectedMap = 0;
    // A duration set in the scene is kept; only 0 is replaced by the shooter's default.
    if (roundDuration == 0) roundDuration = kShooterRoundDuration;
    gameMode = std::string(kShooterGameMode);
    // Runs after the generated name has been set, so a name stored by an earlier join or creation
    // wins over it.
    if (prefs::has_key(kPlayerNamePref)) playerName = prefs::get_string(kPlayerNamePref);
    if (allMaps.empty()) log::error(describe_self() + ": no maps to offer; rooms can be joined but not created");
}

void ConnectMenu::update() {
    // A client still connected for another game (the city lobby's version) would list and join that
    // game's rooms: it goes first, and the next frames connect under the shooter's version.
    if (room::connected() && room::game_version() != kShooterGameVersion) {
        log::info(describe_self() + ": leaving the connection made under game version \"" + room::game_version() +
                  "\"");
        room::disconnect();
        return;
    }
    if (!room::connected()) {
        double now = Time::time();
        double t = now > 3 ? now - Time::delta_time() : 0;
        while (t < now) {
            t += 3;
            room::State s = room::state();
            // connect() is called only from a settled state. While the client is still connecting,
            // disconnecting or initialising, another call would interfere with the change already
            // under way. The state is read again on each pass, so a call made in the previous pass
            // is seen here.
            if (s != room::State::Connecting && s != room::State::Disconnecting && s != room::State::Initialising) {
                log::error("! check game version");
                ++attempts_;
                room::connect(std::string(kShooterGameVersion));
            }
        }
        return;
    }
    // The list is copied only when a visible row differs, so the page goes on drawing the same
    // rows between changes.
    const std::vector<room::RoomInfo>& now = room::room_list();
    if (!same_rooms(now, allRooms)) allRooms = now;
}

// ---------------------------------------------------------------------------------------------
// The window

void ConnectMenu::on_gui() {
    if (guiSKin) gui::set_skin(guiSKin);
    gui::set_color(Color::white());
    gui::set_depth(-2);
    // Until the connection stands, the window is drawn but its buttons and fields do not react.
    // The GUI is enabled again after the area ends, so that "Connecting..." and whatever is drawn
    // later are not greyed out.
    gui::set_enabled(room::connected());
    int w = screen::width(), h = screen::height();
    // The halves are whole-number divisions: on a 1280 by 720 screen the window starts at 640 -
    // 247 = 393 and 360 - 160 = 200, and with its size of 490 by 330 sits about the middle.
    layout::begin_area(Rect(static_cast<float>(w / 2 - 247), static_cast<float>(h / 2 - 160), 490, 330), "",
                       &gui::skin().window);
    layout::space(10);
    if (createRoom) creation_page();
    else room_list_page();
    layout::end_area();
    gui::set_enabled(true);
    if (!room::connected())
        gui::box(Rect(static_cast<float>(w / 2 - 75), static_cast<float>(h / 2 - 15), 150, 30), "Connecting...");
    draw_fade();
}

void ConnectMenu::room_list_page() {
    scroll = layout::begin_scroll_view(scroll, false, false, {gui::width(465), gui::height(225)});
    if (allRooms.empty()) {
        layout::label("NO ROOMS CREATED...");
    } else {
        std::string join;
        for (const room::RoomInfo& r : allRooms) {
            layout::begin_horizontal(&gui::skin().box);
            layout::label(r.name, nullptr, {gui::width(150)});
            layout::label(map_of(r), nullptr, {gui::width(135)});
            layout::label(std::to_string(r.players) + "/" + std::to_string(r.max_players), nullptr, {gui::width(60)});
            layout::flexible_space();
            // The click is only remembered here and acted on after the loop, so the row's
            // horizontal group is closed and the walk over allRooms is finished before joining
            // starts. The name is copied and does not depend on the list staying unchanged.
            if (layout::button("JOIN ROOM", &guiSKin1, {gui::width(100)})) join = r.name;
            layout::end_horizontal();
        }
        if (!join.empty()) JoinListed(join);
    }
    layout::end_scroll_view();

    layout::space(5);
    layout::begin_horizontal();
    layout::label("PLAYER NAME: ");
    playerName = layout::text_field(playerName, 15, nullptr, {gui::height(25)});
    layout::end_horizontal();

    layout::flexible_space();
    layout::begin_horizontal();
    bool menu = layout::button("MAIN MENU", &guiSKin1, {gui::width(130), gui::height(25)});
    layout::flexible_space();
    bool create = layout::button("CREATE ROOM", &guiSKin1, {gui::width(130), gui::height(25)});
    layout::end_horizontal();
    // Both buttons act after their group has been closed, so the layout calls stay paired in the
    // pass that handles the click.
    if (menu) scenes::load(1);
    if (create) OpenCreationPage();
}

void ConnectMenu::creation_page() {
    layout::begin_horizontal();
    layout::label("ROOM NAME: ", nullptr, {gui::width(130)});
    newRoomName = layout::text_field(newRoomName, 15, nullptr, {gui::height(25)});
    layout::end_horizontal();
    layout::space(5);

    layout::begin_horizontal();
    layout::label("MAX PLAYERS: ", nullptr, {gui::width(130)});
    for (int n : maxPlayersOptions) {
        // The tint set for one button would carry over to the next, so it is chosen anew for each
        // and put back to white after the row. The mode and map buttons below follow the same
        // pattern.
        gui::set_color(n == maxPlayers ? kGreen : Color::white());
        if (layout::button(std::to_string(n), &guiSKin2, {gui::width(27), gui::height(25)})) maxPlayers = n;
    }
    layout::end_horizontal();
    gui::set_color(Color::white());
    layout::space(5);

    layout::begin_horizontal();
    layout::label("GAME MODE: ", nullptr, {gui::width(130)});
    gui::set_color(gameMode == "TDM" ? kGreen : Color::white());
    if (layout::button("TEAMDEATHMATCH", &guiSKin1, {gui::width(160), gui::height(25)})) gameMode = "TDM";
    gui::set_color(gameMode == "DM" ? kGreen : Color::white());
    if (layout::button("DEATHMATCH", &guiSKin1, {gui::width(140), gui::height(25)})) gameMode = "DM";
    layout::end_horizontal();
    gui::set_color(Color::white());
    layout::space(5);

    layout::begin_horizontal();
    mapScroll = layout::begin_scroll_view(mapScroll, false, true, {gui::width(240), gui::height(160)});
    for (size_t i = 0; i < allMaps.size(); ++i) {
        gui::set_color(static_cast<int>(i) == selectedMap ? kGreen : Color::white());
        if (layout::button(allMaps[i].mapName, &guiSKin1, {gui::height(25)})) selectedMap = static_cast<int>(i);
    }
    gui::set_color(Color::white());
    layout::end_scroll_view();
    layout::space(10);
    // selectedMap is a scene field and may point outside the list, so its range is checked before
    // the entry is read. A map without a preview leaves the space beside the list empty.
    if (selectedMap >= 0 && selectedMap < static_cast<int>(allMaps.size()) &&
        !allMaps[static_cast<size_t>(selectedMap)].mapPreview.empty())
        layout::draw_texture(allMaps[static_cast<size_t>(selectedMap)].mapPreview,
                             {gui::width(230), gui::height(160)});
    layout::end_horizontal();

    layout::flexible_space();
    layout::begin_horizontal();
    bool back = layout::button("MAIN MENU", &guiSKin1, {gui::width(130), gui::height(25)});
    layout::flexible_space();
    bool go = layout::button("CONTINUE", &guiSKin1, {gui::width(130), gui::height(25)});
    layout::end_horizontal();
    // On this page "MAIN MENU" goes back to the room list; the button of the same name on the list
    // page is the one that loads another scene.
    if (back) createRoom = false;
    if (go) CreateSelectedRoom();
}

// Draws nothing unless a join is under way. Each call adds 15 times the frame time to the opacity:
// at 1/60 s that is 0.25, so the fourth call reaches 1, where the clamp holds it. It must be drawn
// last in on_gui() to lie over the window.
void ConnectMenu::draw_fade() {
    if (!connectingToRoom) return;
    fadeDir = 1;
    fadeValue = std::clamp(fadeValue + Time::delta_time() * 15, 0.0f, 1.0f);
    gui::set_color(Color(1, 1, 1, fadeValue));
    int w = screen::width(), h = screen::height();
    gui::draw_texture(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), blackScreen);
    gui::set_color(Color::white());
    gui::label(Rect(static_cast<float>(w / 2 - 75), static_cast<float>(h / 2 - 15), 150, 30), "Loading...");
}

// ---------------------------------------------------------------------------------------------
// Joining and creating

void ConnectMenu::JoinListed(const std::string& room_name) {
    room::join_room(room_name);
    room::set_nickname(playerName);
    connectingToRoom = true;
    FillEmptyNames();
    room::set_nickname(playerName);  // the filled name, when the typed one was blank
    prefs::set_string(kPlayerNamePref, playerName);
}

// Fills blank names before the page opens, so its room-name field never starts out empty, and
// stores the player name for the next visit.
void ConnectMenu::OpenCreationPage() {
    createRoom = true;
    FillEmptyNames();
    prefs::set_string(kPlayerNamePref, playerName);
}

// The return value tells only whether the request went out; the room itself is reported later
// through OnJoinedRoom or the failure callback. The names are filled here too, because the player
// can clear the room name on the creation page after it was opened.
bool ConnectMenu::CreateSelectedRoom() {
    FillEmptyNames();
    room::set_nickname(playerName);
    if (allMaps.empty()) {
        log::error(describe_self() + ": no maps in the list; no room is created");
        return false;
    }
    if (selectedMap < 0 || selectedMap >= static_cast<int>(allMaps.size())) {
        log::warning(describe_self() + ": map index " + std::to_string(selectedMap) + " outside the " +
                     std::to_string(allMaps.size()) + " maps; the first map is used");
        selectedMap = 0;
    }
    int most = maxPlayers;
    // The size comes from a public field, so it may be one the buttons never offered. Clamping
    // only pulls it inside the offered range: with sizes from 4 to 16, a request for 20 becomes 16
    // and one for 2 becomes 4. The list must therefore be in ascending order.
    if (std::find(kShooterMaxPlayers.begin(), kShooterMaxPlayers.end(), most) == kShooterMaxPlayers.end()) {
        most = std::clamp(most, kShooterMaxPlayers.front(), kShooterMaxPlayers.back());
        log::warning(describe_self() + ": a room for " + std::to_string(maxPlayers) + " players is not offered; " +
                     std::to_string(most) + " it is");
    }
    return room::create_room(newRoomName, shooter_room_options(allMaps[static_cast<size_t>(selectedMap)].mapName,
                                                                most, roundDuration, gameMode));
}

// ---------------------------------------------------------------------------------------------
// Callbacks

void ConnectMenu::OnJoinedRoom() {
    log::info("Joined room: " + newRoomName);
    // Online from here on, as the city lobby's creators and joiners are: the arena's match controller
    // stays idle for a player whose last game was single-player.
    shell::keys::single.set(0);
    connectingToRoom = true;
    std::string map;
    // The map is read from the room and not from selectedMap, because a joiner never chose one on
    // this client. When the property is missing, `map` stays empty and arena_of() turns it into
    // "SP".
    room::Wire w = room::room_prop(std::string(kMapName));
    if (auto* s = std::get_if<std::string>(&w)) map = *s;
    else log::warning(describe_self() + ": the room has no text \"MapName\"; loading \"SP\"");
    start_routine(LoadMap(map), "LoadMap");
}

// Takes the name by value because the routine goes on after OnJoinedRoom() has returned and its
// local string is gone. The queue stops before the wait, so room messages are held back instead of
// reaching this scene while it is on its way out. The one-second wait leaves the fade ample time
// to turn fully black.
Routine ConnectMenu::LoadMap(std::string map_name) {
    connectingToRoom = true;
    room::set_message_queue(false);
    fadeDir = 1;
    co_await seconds(1);
    std::string arena = arena_of(map_name);
    if (room::in_room() && room::is_master_client()) {
        // The room's master loads the arena through the room service: the arena's own networked
        // objects (the kill feed on the match object) belong to the room's scene only then, and their
        // calls reach the other players. The load ends with this frame.
        if (room::load_level(arena)) {
            log::info("Loading complete");
            co_return;
        }
    }
    // Reached by every player who is not the master, and by the master when load_level() refuses.
    // A null load means it could not start, and the routine simply ends.
    std::shared_ptr<SceneLoad> load = scenes::load_async(arena);
    if (!load) co_return;
    // The load replaces this scene, which ends this routine with it; the line comes from the load.
    load->completed.add([](AsyncOperation&) { log::info("Loading complete"); });
}

void ConnectMenu::OnJoinedLobby() { log::info("Joined master server"); }
void ConnectMenu::OnLeftRoom() { connectingToRoom = false; }

// Clearing the flag ends the fade, so the player sees the window again and can pick another room.
void ConnectMenu::OnQuillonJoinRoomFailed(const room::Args&) {
    log::info("Failed on connecting to room");
    connectingToRoom = false;
}

void ConnectMenu::OnQuillonCreateRoomFailed(const room::Args&) {
    log::info("Failed on creating room");
    connectingToRoom = false;
}

void ConnectMenu::OnQuillonPlayerConnected(room::PlayerRef) { log::info("Player connected"); }

// A client that arrives here still inside a room leaves it first, so the lobby starts with no room
// joined and no fade showing.
void ConnectMenu::OnConnectedToQuillon() {
    log::info("We connected to Quillon Cloud");
    if (room::in_room()) room::leave_room(true);
    connectingToRoom = false;
}

void ConnectMenu::OnDisconnectedFromQuillon() { log::info("We disconencted from Quillon Cloud"); }

// Callbacks without arguments are registered as plain methods, while those that receive room data
// go through room::handler. The strings are the names they are found by, so a renamed function
// needs its old string kept. Scroll positions, the fade and the copied room list are left out
// because they are rebuilt while the menu runs.
void ConnectMenu::describe(TypeBuilder<ConnectMenu>& t) {
    t.name("ConnectMenu")
        .field("guiSKin", &ConnectMenu::guiSKin)
        .field("button1", &ConnectMenu::button1)
        .field("guiSKin1", &ConnectMenu::guiSKin1)
        .field("guiSKin2", &ConnectMenu::guiSKin2)
        .field("blackScreen", &ConnectMenu::blackScreen)
        .field("top", &ConnectMenu::top)
        .field("bottom", &ConnectMenu::bottom)
        .field("roundDuration", &ConnectMenu::roundDuration)
        .field("maxPlayersOptions", &ConnectMenu::maxPlayersOptions)
        .field("allMaps", &ConnectMenu::allMaps)
        .field("newRoomName", &ConnectMenu::newRoomName)
        .field("playerName", &ConnectMenu::playerName)
        .field("maxPlayers", &ConnectMenu::maxPlayers)
        .field("selectedMap", &ConnectMenu::selectedMap)
        .field("gameMode", &ConnectMenu::gameMode)
        .field("createRoom", &ConnectMenu::createRoom)
        .field("connectingToRoom", &ConnectMenu::connectingToRoom)
        .method("OnJoinedRoom", &ConnectMenu::OnJoinedRoom)
        .method("OnJoinedLobby", &ConnectMenu::OnJoinedLobby)
        .method("OnLeftRoom", &ConnectMenu::OnLeftRoom)
        .method("OnConnectedToQuillon", &ConnectMenu::OnConnectedToQuillon)
        .method("OnDisconnectedFromQuillon", &ConnectMenu::OnDisconnectedFromQuillon);
    room::handler(t, "OnQuillonJoinRoomFailed", &ConnectMenu::OnQuillonJoinRoomFailed);
    room::handler(t, "OnQuillonCreateRoomFailed", &ConnectMenu::OnQuillonCreateRoomFailed);
    room::handler(t, "OnQuillonPlayerConnected", &ConnectMenu::OnQuillonPlayerConnected);
}

void register_shooter_lobby_types() { register_type<ConnectMenu>(); }

}  // namespace multiplayer
