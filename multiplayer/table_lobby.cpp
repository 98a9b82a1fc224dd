/*
 * Runs the table lobby: it connects to the room service, lists the open rooms as buttons, sends
 * join, create and leave requests on, and switches between the table, room and login panels.
 * connexion makes the connection and answers its callbacks; once the lobby is joined it shows the
 * table panel and enables the buttons of GetRoomList. Each room list update makes GetRoomList
 * discard the old buttons and build new ones, whose thisRoom part keeps the name to join. The
 * parts find each other through static instance pointers, set in awake and cleared on destruction,
 * so users test them for null.
 */
#include "multiplayer/table_lobby.h"

#include <algorithm>

#include "multiplayer/lobby.h"
#include "multiplayer/members.h"
#include "multiplayer/wire.h"
#include "platform/describe.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/localization.h"
#include "shell/stored_keys.h"

namespace {

constexpr int kSloganText = 9008;  // "{0}/{1}": players and maximum, two digits each

// Looks the menu up afresh on each call and gives null in a scene without one, so callers test the
// result before using it.
WorkerMenu* scene_menu() { return eng::find_object_of_type<WorkerMenu>(true); }

void hide_all_panels() {
    if (GlobalUI::instance) GlobalUI::instance->HideAllPanel();
}

// An unassigned button is skipped, so callers need not test their references first.
void set_interactable(const eng::Ref<eng::ui::Button>& b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace

namespace multiplayer {

// Pads to at least two digits and never cuts: 7 gives "07", 12 gives "12", 120 stays "120". A
// negative count reads as "00".
std::string two_digits(int n) {
    if (n < 0) n = 0;
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace multiplayer

// ---------------------------------------------------------------------------------------------
// connexion

void connexion::start() { room::set_auto_join_lobby(joinlobby); }

void connexion::update() {
    // ConnectInUpdate works as a latch: it stays set through the early returns below, so the
    // attempt is merely postponed to a later frame, and it is cleared just before connecting.
    if (!ConnectInUpdate || !AutoConnect) return;
    // A client still connected under another game (the shooter lobby's version) would list that
    // game's rooms: it goes first, and the attempt follows once it is gone.
    if (room::connected() && room::game_version() != multiplayer::kGameVersion) {
        eng::log::info(describe_self() + ": leaving the connection made under game version \"" +
                       room::game_version() + "\"");
        // Returning with the latch still set lets a later frame connect, once the old connection
        // has closed.
        room::disconnect();
        return;
    }
    // While the old connection is still closing, a new attempt would overlap with it, so this
    // frame does nothing.
    if (room::state() == room::State::Disconnecting) return;
    if (room::connected()) return;
    eng::log::info(
        "Update() was called by Zerano. Scene is loaded. Let's connect to the Quillon Master Server. Calling: "
        "QuillonNetwork.ConnectUsingSettings();");
    // Cleared before the call so that the next frame does not start a second attempt while this
    // one is under way. Another attempt from here needs the flag set again.
    ConnectInUpdate = false;
    ++attempts_;
    room::connect(std::string(multiplayer::kGameVersion));
}

void connexion::OnConnectedToMaster() {
    eng::log::info(
        "OnConnectedToMaster() was called by QZR. Now this client is connected and could join a room. Calling: "
        "QuillonNetwork.JoinRandomRoom();");
    room::join_random_room();
}

// Counterpart of JoinRandomRoom, createRoom and leaveRoom, which switch these buttons off:
// arriving in the lobby is what makes them usable again.
void connexion::OnJoinedLobby() {
    if (GlobalUI::instance) GlobalUI::instance->ShowTablePanel();
    eng::log::info("Connecté au lobby");
    if (GetRoomList* list = GetRoomList::instance) {
        set_interactable(list->createroom, true);
        set_interactable(list->joinrandomroom, true);
    }
    // The status display is looked up on this same object, and its absence is accepted.
    if (auto* status = get_component<ShowStatus>()) status->set_enabled(false);
}

// The cause arrives as an untyped argument list: a string in first place is logged as it is,
// another type is converted to text, and an empty list leaves "unknown".
void connexion::OnFailedToConnectToQuillon(const room::Args& cause) {
    std::string why = "unknown";
    if (!cause.empty()) {
        if (auto* s = std::get_if<std::string>(&cause[0])) why = *s;
        else why = room::to_text(cause[0]);
    }
    eng::log::error("Cause: " + why);
}

void connexion::OnJoinedRoom() {
    // Once inside a room the "no rooms" marker has no meaning; it is touched only if it is
    // currently active.
    if (GetRoomList* list = GetRoomList::instance)
        if (list->RoomEmpty && list->RoomEmpty->active_self()) list->RoomEmpty->set_active(false);
    if (ManageListMembers::instance) ManageListMembers::instance->launch();
}

void connexion::OnLeftRoom() { hide_all_panels(); }

// The name goes to three places: the static read during this session, the stored preferences for
// later ones, and the room service's nickname.
void connexion::ConnexionLogin(std::string pseudo) {
    eng::log::info(describe_self() + " ConnexionLogin() " + pseudo);
    globalVariables::pseudo = pseudo;
    shell::keys::player_name.set(pseudo);
    eng::prefs::save();
    room::set_nickname(pseudo);
}

void connexion::describe(eng::TypeBuilder<connexion>& t) {
    t.name("connexion")
        .field("AutoConnect", &connexion::AutoConnect)
        .field("joinlobby", &connexion::joinlobby)
        .field("Version", &connexion::Version)
        .field("ConnectInUpdate", &connexion::ConnectInUpdate)
        .method("OnConnectedToMaster", &connexion::OnConnectedToMaster)
        .method("OnJoinedLobby", &connexion::OnJoinedLobby)
        .method("OnJoinedRoom", &connexion::OnJoinedRoom)
        .method("OnLeftRoom", &connexion::OnLeftRoom)
        .method("ConnexionLogin", &connexion::ConnexionLogin);
    // Handlers that take the raw argument list are registered through room::handler instead of the
    // builder's method call.
    room::handler(t, "OnFailedToConnectToQuillon", &connexion::OnFailedToConnectToQuillon);
}

// ---------------------------------------------------------------------------------------------
// thisRoom

void thisRoom::JoinSpecificRoom() {
    // The panels go before the request is made. A refusal that arrives later by callback brings
    // the table panel back through GetRoomList::failed_join; an immediate refusal is logged here.
    hide_all_panels();
    if (!room::join_room(roomName))
        eng::log::warning("thisRoom: cannot join '" + roomName + "' now (" + room::state_name(room::state()) + ")");
}

void thisRoom::describe(eng::TypeBuilder<thisRoom>& t) {
    t.name("thisRoom")
        .field("roomName", &thisRoom::roomName)
        .field("slogan", &thisRoom::slogan)
        .field("avat", &thisRoom::avat)
        .method("JoinSpecificRoom", &thisRoom::JoinSpecificRoom);
}

// ---------------------------------------------------------------------------------------------
// GetRoomList

GetRoomList* GetRoomList::instance = nullptr;

// The newest copy to awake takes over the pointer from an earlier one.
void GetRoomList::awake() { instance = this; }

void GetRoomList::on_destroy() {
    // The test matters when a newer copy has already taken over: destroying the older one must not
    // clear the pointer to its successor.
    if (instance == this) instance = nullptr;
}

void GetRoomList::start() {
    if (WorkerMenu* menu = scene_menu()) {
        // Fills the input with the menu's room name as a default; createRoom later reads back
        // whatever the field holds by then.
        if (CityNameField) CityNameField->set_text(menu->roomName);
    } else {
        eng::log::info("GetRoomList: no WorkerMenu in this scene; the city name stays as it is");
    }
    start_routine(PlayerCount(), "PlayerCount");
}

// Endless routine that waits before it writes, so the first count appears half a second after
// start. The label is tested on each round, so it may be missing or go away.
eng::Routine GetRoomList::PlayerCount() {
    for (;;) {
        co_await eng::seconds(0.5f);
        if (nbrCount) nbrCount->set_text(multiplayer::two_digits(room::count_of_players_outside()));
    }
}

void GetRoomList::update() {
    // The city lobby's errors (failed joins and creations) show here for as long as it keeps them.
    if (!ErrorText) return;
    // The menu is kept between frames and searched for again once the reference reads as null.
    if (!menu_) menu_ = scene_menu();
    WorkerMenu* menu = menu_.get();
    std::string text;
    // The message shows up to and including the menu's timeToClearDialog. After that, or with no
    // menu or an empty dialog, text stays empty and the label is blanked.
    if (menu && !menu->ErrorDialog().empty() && eng::Time::time() <= menu->timeToClearDialog)
        text = menu->ErrorDialog();
    // Writes only on a change, so an unchanged message does not touch the label every frame.
    if (ErrorText->text != text) ErrorText->set_text(text);
}

void GetRoomList::OnReceivedRoomListUpdate() {
    // The buttons to remove are collected from the scene, because add_room_button does not record
    // the ones it makes. This also picks up thisRoom objects that were not created here. rebuild
    // relies on roomBtn having been filled this way.
    roomBtn.clear();
    for (thisRoom* b : eng::find_objects_of_type<thisRoom>(true)) roomBtn.emplace_back(b);
    rebuild();
}

void GetRoomList::rebuild() {
    // The previous buttons go at the end of the frame, whatever the new list holds.
    for (auto& old : roomBtn)
        if (thisRoom* b = old.get()) eng::destroy(b->game_object());
    // Drops the references to objects now marked for destruction; the list stays empty until the
    // next update collects again.
    roomBtn.clear();
    const std::vector<room::RoomInfo> rooms = room::room_list();
    // The marker shows only while nothing is listed: "no rooms" beside a listed room would contradict it.
    if (RoomEmpty) RoomEmpty->set_active(rooms.empty());
    if (rooms.empty()) {
        eng::log::info("Aucune chambre");
        return;
    }
    // Tested after the old buttons are gone, so a missing template leaves an empty list instead of
    // outdated rooms.
    if (!btnRoom) {
        eng::log::error("GetRoomList: no room button template; " + std::to_string(rooms.size()) +
                        " room(s) not listed");
        return;
    }
    for (const room::RoomInfo& r : rooms) add_room_button(r);
}

// Builds one button in steps that each tolerate a missing part: name, joinable room name, player
// count, then seats. A room with 3 players and a maximum of 8 reads "03/08".
void GetRoomList::add_room_button(const room::RoomInfo& r) {
    int players = std::max(0, r.players);
    int max = r.max_players;
    eng::GameObject* made = eng::instantiate(*btnRoom, eng::Vec3{}, eng::Quat::identity());
    if (!made) return;
    // Parent first, then position and scale: those are local values, so they must be reset
    // relative to the new parent.
    if (PositBtnRoom) made->transform().set_parent(&PositBtnRoom->game_object().transform(), false);
    made->transform().set_local_position(eng::Vec3{});
    made->transform().set_local_scale(eng::Vec3{1, 1, 1});
    // Only the drawn label is cleaned and cut, by default to 32 characters. The seat holder below
    // gets the untouched r.name, since joining with a shortened name would ask for a different
    // room.
    std::string shown = multiplayer::plain_text(r.name);
    if (auto* text = made->get_component_in_children<eng::ui::Text>(true)) text->set_text(shown);
    auto* seat_holder = made->get_component_in_children<thisRoom>(true);
    if (!seat_holder) {
        eng::log::error("GetRoomList: the room button template has no thisRoom; '" + shown + "' cannot be joined");
        return;
    }
    seat_holder->roomName = r.name;
    if (seat_holder->slogan)
        seat_holder->slogan->set_text(shell::LocalizationManager::Instance().Format(
            kSloganText, multiplayer::two_digits(players), multiplayer::two_digits(max)));
    GetAvatarPlayerInRoom* avat = seat_holder->avat.get();
    // A button without an avatar part counts as having no seats, which makes the loop at the end
    // run zero times.
    int seats = avat ? static_cast<int>(avat->avatar.size()) : 0;
    if (max <= 0) {
        eng::log::info("GetRoomList: room '" + shown + "' lists no maximum of players (" + std::to_string(max) +
                       "); no seats shown");
        return;
    }
    if (max > seats)
        eng::log::warning("GetRoomList: room '" + shown + "' lists " + std::to_string(max) +
                          " players but its button has " + std::to_string(seats) + " seats; " +
                          std::to_string(seats) + " shown");
    // The button is usable while a seat is free; only the seats it has are set.
    if (auto* button = made->get_component_in_children<eng::ui::Button>(true)) button->interactable = players < max;
    // With 3 players, a maximum of 6 and 4 seats, the loop covers seats 0 to 3: the first three
    // get sprite 1 and the last gets sprite 0. Seats beyond the room's maximum keep the template's
    // look.
    for (int j = 0; j < std::min(max, seats); ++j) {
        eng::ui::Image* seat = avat->avatar[static_cast<size_t>(j)].get();
        // imagesAvatarInRoom is ordered: index 0 is a free seat, index 1 a taken one. A shorter
        // array leaves the seat's sprite unchanged.
        size_t sprite = j < players ? 1 : 0;
        if (seat && sprite < imagesAvatarInRoom.size()) seat->sprite = imagesAvatarInRoom[sprite];
    }
}

void GetRoomList::JoinRandomRoom() {
    // Switched off at once so that a second click cannot send another request; OnJoinedLobby
    // switches it on again.
    set_interactable(joinrandomroom, false);
    if (WorkerMenu* menu = scene_menu()) menu->JoinRandom();
    else eng::log::warning("GetRoomList: no WorkerMenu in this scene to join a random room");
    hide_all_panels();
}

void GetRoomList::createRoom() {
    // A missing field gives an empty name, which is passed to the menu like any other.
    std::string name = CityNameField ? CityNameField->text : std::string();
    if (WorkerMenu* menu = scene_menu()) menu->CreateRoom(name);
    else eng::log::warning("GetRoomList: no WorkerMenu in this scene to create a room");
    set_interactable(createroom, false);
    hide_all_panels();
}

void GetRoomList::leaveRoom() {
    room::leave_room(true);
    if (TextChat) TextChat->set_text("");
    // The member list and its text belong to the room being left, so both are emptied here along
    // with the chat.
    if (ManageListMembers* members = ManageListMembers::instance; members && !members->playersList.empty()) {
        members->playersList.clear();
        if (members->ListMemberText) members->ListMemberText->set_text("");
    }
    // Creating stays off between leaving the room and the next OnJoinedLobby.
    set_interactable(createroom, false);
}

// Shared answer to the three failure callbacks. The panels were hidden when the attempt began, so
// the table panel is shown again, provided the client is still in the lobby. The arguments are
// ignored because update shows the error text held by the menu.
void GetRoomList::failed_join() {
    if (room::inside_lobby() && GlobalUI::instance) GlobalUI::instance->ShowTablePanel();
}

void GetRoomList::OnQuillonRandomJoinFailed(const room::Args&) { failed_join(); }
void GetRoomList::OnQuillonJoinRoomFailed(const room::Args&) { failed_join(); }
void GetRoomList::OnQuillonCreateRoomFailed(const room::Args&) { failed_join(); }

void GetRoomList::describe(eng::TypeBuilder<GetRoomList>& t) {
    t.name("GetRoomList")
        .field("createroom", &GetRoomList::createroom)
        .field("joinrandomroom", &GetRoomList::joinrandomroom)
        .field("btnRoom", &GetRoomList::btnRoom)
        .field("RoomEmpty", &GetRoomList::RoomEmpty)
        .field("PositBtnRoom", &GetRoomList::PositBtnRoom)
        .field("nbrCount", &GetRoomList::nbrCount)
        .field("CityNameField", &GetRoomList::CityNameField)
        .field("imagesAvatarInRoom", &GetRoomList::imagesAvatarInRoom)
        .field("MaxPlayer", &GetRoomList::MaxPlayer)
        .field("TextChat", &GetRoomList::TextChat)
        .field("ErrorText", &GetRoomList::ErrorText)
        .method("OnReceivedRoomListUpdate", &GetRoomList::OnReceivedRoomListUpdate)
        .method("JoinRandomRoom", &GetRoomList::JoinRandomRoom)
        .method("createRoom", &GetRoomList::createRoom)
        .method("leaveRoom", &GetRoomList::leaveRoom)
        .routine("PlayerCount", &GetRoomList::PlayerCount);
    room::handler(t, "OnQuillonRandomJoinFailed", &GetRoomList::OnQuillonRandomJoinFailed);
    room::handler(t, "OnQuillonJoinRoomFailed", &GetRoomList::OnQuillonJoinRoomFailed);
    room::handler(t, "OnQuillonCreateRoomFailed", &GetRoomList::OnQuillonCreateRoomFailed);
}

// ---------------------------------------------------------------------------------------------
// GlobalUI

GlobalUI* GlobalUI::instance = nullptr;

void GlobalUI::awake() { instance = this; }

void GlobalUI::on_destroy() {
    if (instance == this) instance = nullptr;
}

namespace {
// Panels not assigned in the scene are skipped, so the three switches below work with a partial
// set.
void show(const eng::Ref<eng::GameObject>& panel, bool on) {
    if (panel) panel->set_active(on);
}
}  // namespace

// Sets all three panels, not just its own, so the result does not depend on which one was showing
// before.
void GlobalUI::ShowTablePanel() {
    show(TablePanel, true);
    show(RoomPanel, false);
    show(LoginPanel, false);
}

void GlobalUI::ShowRoomPanel() {
    show(TablePanel, false);
    show(LoginPanel, false);
    show(RoomPanel, true);
}

void GlobalUI::HideAllPanel() {
    show(TablePanel, false);
    show(RoomPanel, false);
    show(LoginPanel, false);
}

void GlobalUI::describe(eng::TypeBuilder<GlobalUI>& t) {
    t.name("GlobalUI")
        .field("TablePanel", &GlobalUI::TablePanel)
        .field("RoomPanel", &GlobalUI::RoomPanel)
        .field("LoginPanel", &GlobalUI::LoginPanel)
        .method("ShowTablePanel", &GlobalUI::ShowTablePanel)
        .method("ShowRoomPanel", &GlobalUI::ShowRoomPanel)
        .method("HideAllPanel", &GlobalUI::HideAllPanel);
}

// ---------------------------------------------------------------------------------------------
// globalVariables, BtnMember

int globalVariables::Myglobalid = 0;
// Being optional, it tells "no login yet" apart from a login with an empty name.
std::optional<std::string> globalVariables::pseudo;

// Its data is static and so belongs to no instance; only the type name is registered.
void globalVariables::describe(eng::TypeBuilder<globalVariables>& t) { t.name("globalVariables"); }
void BtnMember::describe(eng::TypeBuilder<BtnMember>& t) { t.name("BtnMember"); }

namespace multiplayer {

// May be called repeatedly: the types are registered on every call, while the done flag keeps the
// reset hook from being added twice.
void register_table_lobby_types() {
    static bool done = false;
    eng::register_type<connexion>();
    eng::register_type<thisRoom>();
    eng::register_type<GetRoomList>();
    eng::register_type<GlobalUI>();
    eng::register_type<globalVariables>();
    eng::register_type<BtnMember>();
    if (done) return;
    done = true;
    // Statics outlive an engine reset. Without this hook the next run would start with the
    // previous login name, and the instance pointers could refer to objects that no longer exist.
    eng::Engine::add_reset_hook([] {
        globalVariables::Myglobalid = 0;
        globalVariables::pseudo.reset();
        GetRoomList::instance = nullptr;
        GlobalUI::instance = nullptr;
    });
}

}  // namespace multiplayer
