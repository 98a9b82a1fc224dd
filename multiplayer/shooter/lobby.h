// The shooter template's own lobby, drawn in immediate-mode GUI: it connects under the shooter's game
// version, lists that version's rooms with their map and player count, joins one under a typed name,
// or creates a room (name, 4 to 16 players, team deathmatch or deathmatch, a map of the scene's list),
// then fades to black and loads the room's arena ("SP2" for "MILITARY BASE", "SP" for any other map).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"
#include "platform/ui/gui.h"

namespace eng {
template <class R> class RecordBuilder;
template <class T> class TypeBuilder;
}  // namespace eng

namespace multiplayer {

class ConnectMenu : public eng::Behaviour {
public:
    struct AllMaps {
        std::string mapName;     // shown and put into the room
        std::string mapPreview;  // optional preview texture
        static void describe(eng::RecordBuilder<AllMaps>& b);
    };

    std::shared_ptr<eng::gui::Skin> guiSKin;
    std::string button1;
    eng::gui::Style guiSKin1;  // main, mode and map buttons
    eng::gui::Style guiSKin2;  // player-count buttons
    std::string blackScreen;
    std::string top, bottom;
    int roundDuration = 600;
    std::vector<int> maxPlayersOptions;
    std::vector<AllMaps> allMaps;
    std::string newRoomName;
    std::string playerName;
    int maxPlayers = 0;
    int selectedMap = 0;
    std::string gameMode;
    eng::Vec2 scroll, mapScroll;
    float fadeValue = 0;
    int fadeDir = 0;
    std::vector<room::RoomInfo> allRooms;
    bool createRoom = false;
    bool connectingToRoom = false;

    void start() override;
    void update() override;
    void on_gui() override;

    // The page's buttons (also what the GUI pass calls).
    void JoinListed(const std::string& room_name);
    void OpenCreationPage();
    bool CreateSelectedRoom();  // false (logged) when there is nothing to create

    // Room-service callbacks.
    void OnJoinedRoom();
    void OnJoinedLobby();
    void OnLeftRoom();
    void OnQuillonJoinRoomFailed(const room::Args& cause);
    void OnQuillonCreateRoomFailed(const room::Args& cause);
    void OnQuillonPlayerConnected(room::PlayerRef other);
    void OnConnectedToQuillon();
    void OnDisconnectedFromQuillon();

    // The arena of a map: "SP2" for "MILITARY BASE", "SP" for any other.
    static std::string arena_of(const std::string& map_name);
    // Fills a name that is empty once its spaces are removed: `prefix` and a number from 111 to 998.
    static void fill_if_blank(std::string& name, const std::string& prefix);
    void FillEmptyNames();
    int connect_attempts() const { return attempts_; }
    static void describe(eng::TypeBuilder<ConnectMenu>& t);

private:
    eng::Routine LoadMap(std::string map_name);
    void room_list_page();
    void creation_page();
    void draw_fade();
    int attempts_ = 0;
};

void register_shooter_lobby_types();

}  // namespace multiplayer
