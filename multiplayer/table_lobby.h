// The table lobby: the online lobby screen's own pieces next to the city lobby (`WorkerMenu`).
// `connexion` connects to the room service and joins its lobby; `GetRoomList` turns the lobby's room
// list into a column of room buttons (the tables) with seat images and keeps a live count of the
// players waiting outside rooms; `thisRoom` sits on each room button and joins its room; `GlobalUI`
// switches the lobby's three panels; `globalVariables` keeps the nickname typed at login and the
// client's join index for the member list and chat.
//
// Joining at random and creating a room are handed to the scene's `WorkerMenu`, which owns the room
// options; once a room is joined `connexion` starts the member list (`ManageListMembers`).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"
#include "platform/ui.h"

namespace eng {
template <class T> class TypeBuilder;
class Template;
}  // namespace eng

class GetAvatarPlayerInRoom;
class WorkerMenu;

// Connects once (from its per-frame step) and joins the lobby; shows the table panel when the lobby
// is joined and starts the member list when a room is.
class connexion : public eng::Behaviour {
public:
    bool AutoConnect = true;       // connect from the per-frame step
    bool joinlobby = true;         // the room service's automatic lobby joining, set at start
    int Version = 1;               // not read
    bool ConnectInUpdate = true;   // the one connection attempt is still to come

    void start() override;
    void update() override;
    void OnConnectedToMaster();
    void OnJoinedLobby();
    void OnFailedToConnectToQuillon(const room::Args& cause);
    void OnJoinedRoom();
    void OnLeftRoom();
    void ConnexionLogin(std::string pseudo);
    static void describe(eng::TypeBuilder<connexion>& t);

    // How many connection attempts this component made (at most one).
    int attempts() const { return attempts_; }

private:
    int attempts_ = 0;
};

// One room button: the room it joins, the text under it and its seat images.
class thisRoom : public eng::Behaviour {
public:
    std::string roomName;
    eng::Ref<eng::ui::Text> slogan;
    eng::Ref<GetAvatarPlayerInRoom> avat;

    void JoinSpecificRoom();
    static void describe(eng::TypeBuilder<thisRoom>& t);
};

// The lobby's room list as room buttons under `PositBtnRoom`, the players-waiting count, and the
// create, join-random and leave buttons' handlers.
class GetRoomList : public eng::Behaviour {
public:
    static GetRoomList* instance;
    std::vector<eng::Ref<thisRoom>> roomBtn;     // the buttons that existed at the last list update
    eng::Ref<eng::ui::Button> createroom;
    eng::Ref<eng::ui::Button> joinrandomroom;
    std::shared_ptr<eng::Template> btnRoom;      // one room button
    eng::Ref<eng::GameObject> RoomEmpty;         // shown when no room exists
    eng::Ref<eng::ui::RectTransform> PositBtnRoom;
    eng::Ref<eng::ui::Text> nbrCount;            // players on the server outside rooms, "03"
    eng::Ref<eng::ui::InputField> CityNameField;
    std::vector<std::string> imagesAvatarInRoom; // [0] free seat, [1] occupied seat
    int MaxPlayer = 8;                           // not read
    eng::Ref<eng::ui::Text> TextChat;            // the room panel's chat, cleared on leaving
    eng::Ref<eng::ui::Text> ErrorText;           // the city lobby's error text, while it lasts

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

    void OnReceivedRoomListUpdate();
    void JoinRandomRoom();
    void createRoom();
    void leaveRoom();
    // Failed joins (the city lobby shows why): back to the table panel while still in the lobby.
    void OnQuillonRandomJoinFailed(const room::Args& cause);
    void OnQuillonJoinRoomFailed(const room::Args& cause);
    void OnQuillonCreateRoomFailed(const room::Args& cause);
    eng::Routine PlayerCount();

    // Builds the buttons of the service's current room list, then removes the previous ones.
    void rebuild();
    static void describe(eng::TypeBuilder<GetRoomList>& t);

private:
    void add_room_button(const room::RoomInfo& r);  // one listed room's button under `PositBtnRoom`
    void failed_join();
    eng::Ref<WorkerMenu> menu_;  // the scene's lobby model, once found
};

// The lobby's three panels.
class GlobalUI : public eng::Behaviour {
public:
    static GlobalUI* instance;
    eng::Ref<eng::GameObject> TablePanel, RoomPanel, LoginPanel;

    void awake() override;
    void on_destroy() override;
    void ShowTablePanel();
    void ShowRoomPanel();
    void HideAllPanel();
    static void describe(eng::TypeBuilder<GlobalUI>& t);
};

// The nickname stored at login and the local player's join index in the table lobby.
class globalVariables : public eng::Behaviour {
public:
    static int Myglobalid;
    static std::optional<std::string> pseudo;  // absent until the first login
    static void describe(eng::TypeBuilder<globalVariables>& t);
};

// Marks an object of the lobby layout; no behaviour.
class BtnMember : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<BtnMember>& t);
};

namespace multiplayer {

// A count with at least two digits: 3 -> "03", 12 -> "12"; below 0 reads "00".
std::string two_digits(int n);

// Registers the table lobby's types. Idempotent.
void register_table_lobby_types();

}  // namespace multiplayer
