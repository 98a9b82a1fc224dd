// The match controller `RoomMultiplayerMenu` on every map's object tagged "Room" (active online only):
// the player's and, on the master client, the room's properties when the map wakes, networked food for
// the whole match, the player's creature 2.2 s later, the ping every 5 s, the shared round clock and
// its leader, the end text when the clock runs out, and the way back to the menu.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/rendering.h"
#include "platform/room.h"

namespace eng {
template <class T> class TypeBuilder;
template <class R> class RecordBuilder;
}  // namespace eng

class UIRootControllerMP;

class RoomMultiplayerMenu : public eng::Behaviour {
public:
    struct AllTeams {
        std::string teamName;
        std::vector<eng::Ref<eng::Transform>> spawnPoints;
        static void describe(eng::RecordBuilder<AllTeams>& r);
    };

    eng::Ref<UIRootControllerMP> uiRootControllerMP;
    eng::Ref<eng::GameObject> playerPrefab;
    eng::Ref<eng::GameObject> kocka;       // the local creature's body once spawned
    eng::Ref<eng::GameObject> roomCamera;  // the scene's own camera while no creature of ours exists
    std::vector<std::string> dinousi;      // the 32 networked creature names
    AllTeams team_1, team_2;
    eng::Color team_1_Color{0, 1, 1, 1}, team_2_Color = eng::Color::yellow();
    bool isPaused = false;
    eng::Ref<eng::GameObject> enableHelper;
    std::vector<eng::Resolution> resolutions;
    int resolutionIndex = 3;
    eng::Ref<eng::GameObject> Player;  // the local player's networked creature (root)
    float updateRate = 5;
    float nextUpdateTime = 0;
    std::vector<room::PlayerRef> allPlayers;
    std::vector<eng::Ref<eng::Transform>> allSpawnPoints;
    int roundDuration = 0;
    float referenceTime = 0;
    float currentRoundTime = 0;
    std::string gameMode;
    bool roundEnded = false;
    std::vector<eng::Ref<eng::Transform>> bodyNaZradlo;
    int team1Score = 0, team2Score = 0;
    std::string finalText;
    std::string leadingPlayer;
    bool canCheckTime = false;

    RoomMultiplayerMenu();

    void DestroyZradlo(eng::GameObject* obj);
    void pausezovat() { isPaused = !isPaused; }
    void LeaveRoom();
    void DestroyDum(eng::GameObject* obj);
    void networkDestroy(eng::GameObject* obj);
    void OnLeftRoom();
    void OnDisconnectedFromQuillon();
    static int SortPlayers(room::PlayerRef a, room::PlayerRef b);

    void Join();
    void SpawnPlayer(const std::string& teamName);
    void SwapTeams(const std::string& teamName);
    void zradlo();
    void EnableTimeCheck() { canCheckTime = true; }

    bool set_up() const { return set_up_; }
    bool has_reference_time() const { return has_reference_time_; }

    void awake() override;
    void start() override;
    void update() override;
    void fixed_update() override;
    static void describe(eng::TypeBuilder<RoomMultiplayerMenu>& t);

private:
    eng::Routine RoundEnd();
    eng::Routine Restart();
    eng::Routine LoadMenu();
    void take_reference_time();
    void destroy_player();
    bool set_up_ = false;              // the room had what the match needs
    bool has_reference_time_ = false;  // "RefTime" is known here (the master's own, or the room's)
    bool round_routine_ = false;
};
