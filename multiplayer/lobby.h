// The city lobby: before a match the player names themself, picks a map ("city") in the main menu and
// then has a limited time to create a room or join one. `WorkerMenu` is the lobby model on the main
// menu's own object (the menu switches it through `play2`, `show`, `indexCheckboxu` and `allRooms`); it
// keeps the connection alive, lists, creates and joins rooms and draws its own immediate-mode window
// while `show` is set. Around it: the name window and its confirm gate, the label refresher, the
// "Connecting" overlay and the seat images of a room button.
//
// The table lobby's pieces (`connexion`, the room list, the panels) are in multiplayer/table_lobby.h.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"
#include "platform/ui.h"

namespace eng {
template <class T> class TypeBuilder;
}

// The lobby model on the main menu's object.
class WorkerMenu : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> loadinglabel;           // shown while a room is joined or created
    std::shared_ptr<const eng::gui::Skin> Skin;       // the window's skin, applied when set
    std::string ruskyFont, CartoonFont;               // the window's fonts (language 1 uses the first)
    eng::Vec2 WidthAndHeight{600, 400};
    std::string roomName = "CITY ";                   // a space and a number 0 to 998 are added on creation
    eng::Vec2 scrollPos;
    bool connectFailed = false;                       // the last connection attempt failed: "Try Again"
    std::string errorDialog;
    double timeToClearDialog = 0;
    std::vector<std::string> poleNAzvuLevelu;         // "Hra", "Hra 2" ... "Hra 19"
    int indexCheckboxu = 0;                           // the chosen map
    std::vector<eng::Ref<eng::widget::Sprite>> sprity;  // the map buttons' sprites
    std::vector<std::string> polePrekladu1, polePrekladu3, polePrekladu4, polePrekladu5, polePrekladu6;
    std::vector<room::RoomInfo> allRooms;             // the last room list
    bool play2 = false;                               // the lobby is active (the menu sets it)
    bool show = false;                                // the immediate-mode window is drawn

    WorkerMenu();
    void awake() override;
    void update() override;
    void on_gui() override;

    void CreateRoom(std::string name);
    void JoinRandom();
    std::string TimeToChooseRoomLocalized() const;
    std::string PlayersOnlineLocalized() const;
    std::string PLayerNameLocalized() const;
    const std::string& ErrorDialog() const { return errorDialog; }
    void SetErrorDialog(std::string text);
    void a1() { map_button(1); }
    void a2() { map_button(2); }
    void a3() { map_button(3); }
    void a4() { map_button(4); }
    void a5() { map_button(5); }
    void a6() { map_button(6); }
    void a7() { map_button(7); }
    void a8() { map_button(8); }

    // Room-service callbacks.
    void OnCreatedRoom();
    void OnJoinedRoom();
    void OnLeftRoom();
    void OnQuillonCreateRoomFailed(const room::Args& cause);
    void OnQuillonJoinRoomFailed(const room::Args& cause);
    void OnQuillonRandomJoinFailed(const room::Args& cause);
    void OnDisconnectedFromQuillon();
    void OnFailedToConnectToQuillon(const room::Args& status);

    // The chosen map's scene; "Hra" for an index outside the table (logged).
    std::string chosen_map() const;
    static void describe(eng::TypeBuilder<WorkerMenu>& t);

private:
    void map_button(int k);
    void show_loading(bool on);
    void join_listed(const std::string& name);
    void draw_window();
    std::string label_of(const std::vector<std::string>& table) const;
    bool leaving_ = false;  // leaving a room whose map is not in the build
};

// The player-name window of the menu scene. The menu shows its object and waits until it is hidden.
class PlayerNameWindow : public eng::Behaviour {
public:
    eng::Ref<eng::ui::InputField> InputText;  // holds the name
    static PlayerNameWindow* Instance();
    void awake() override;
    void on_destroy() override;
    void Close() { game_object().set_active(false); }  // the window's confirm button, after the login
    static void describe(eng::TypeBuilder<PlayerNameWindow>& t);
};

// The name window's confirm gate: usable from 4 characters on, unusable when empty; the login.
class VerifLogin : public eng::Behaviour {
public:
    eng::Ref<eng::ui::InputField> textlogin;
    eng::Ref<eng::ui::Button> valider;
    eng::Ref<class connexion> connQuillon;
    void update() override;
    void Login();
    static void describe(eng::TypeBuilder<VerifLogin>& t);
};

// Refreshes the lobby's time-to-choose and players-online labels every 0.5 s while enabled.
class LobbyLabels : public eng::Behaviour {
public:
    eng::Ref<eng::widget::Label> TimeToChooseRoom, PlayersOnline;
    eng::Ref<WorkerMenu> menu;
    void on_enable() override;
    void on_disable() override;
    void Refresh();
    static void describe(eng::TypeBuilder<LobbyLabels>& t);
};

// The "Connecting . . ." overlay; it switches itself off once the client is in a room.
class ShowStatus : public eng::Behaviour {
public:
    std::shared_ptr<const eng::gui::Skin> Skin;
    void awake() override;  // with its scene: the dots count the seconds since the scene loaded
    void on_gui() override;
    static void describe(eng::TypeBuilder<ShowStatus>& t);

private:
    double shown_since_ = 0;
};

// The seat images of one room button of the table lobby.
class GetAvatarPlayerInRoom : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::ui::Image>> avatar;
    static void describe(eng::TypeBuilder<GetAvatarPlayerInRoom>& t);
};

namespace multiplayer {

// What the name window makes of a typed name: invalid UTF-8 and control characters dropped, outer
// spaces trimmed, at most 24 characters.
std::string clean_player_name(std::string_view typed);
// A room name as it is sent: cleaned the same way, at most 32 characters.
std::string clean_room_name(std::string_view typed);
// Outside text (nicknames, room names, causes) made to show as itself in a control that reads markup.
std::string plain_text(std::string_view text);

// The lobby's generated numbers ("DINO " names, room names): a generator of its own, seeded
// differently on every run; tests seed it.
int lobby_number(int min, int max_exclusive);
void seed_lobby_numbers(uint32_t seed);

// Registers the lobby types and provides shell::Lobby. Idempotent.
void register_lobby_types();

}  // namespace multiplayer

#include "multiplayer/table_lobby.h"  // connexion, globalVariables
