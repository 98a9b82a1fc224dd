// The online game's wire facts: game versions, room options, property keys, the networked
// templates and the table of remote calls the room server lets through (handed to it as data).
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/room/client.h"
#include "platform/room/server.h"

namespace multiplayer {

// Game versions passed on connecting; rooms and lobbies are kept apart per version.
inline constexpr std::string_view kGameVersion = "0.9";          // the game's own lobby path, the table lobby
inline constexpr std::string_view kShooterGameVersion = "v0.0.1"; // the shooter-template lobby

// Room properties.
inline constexpr std::string_view kMapName = "MapName", kRoundDuration = "RoundDuration", kGameMode = "GameMode",
                                  kRefTime = "RefTime", kTeam1Score = "Team1Score", kTeam2Score = "Team2Score";
// Player properties.
inline constexpr std::string_view kTeamName = "TeamName", kKills = "Kills", kDeaths = "Deaths", kPing = "Ping",
                                  kSkin = "skn";

// City lobby rooms: 4 players, places kept 5000 ms, lobby-visible "map" and "ai" (never set).
inline constexpr int kCityMaxPlayers = 4;
inline constexpr int kCityPlayerTtlMs = 5000;
inline constexpr int kCityRoundDuration = 300;
inline constexpr std::string_view kCityGameMode = "DM";
room::RoomOptions city_room_options(const std::string& map_scene);

// Shooter-template rooms: 4, 8, 12 or 16 players (12 at first), the service's default time-to-live.
inline constexpr std::array<int, 4> kShooterMaxPlayers = {4, 8, 12, 16};
inline constexpr int kShooterDefaultMaxPlayers = 12;
inline constexpr int kShooterRoundDuration = 600;
inline constexpr std::string_view kShooterGameMode = "TDM";
room::RoomOptions shooter_room_options(const std::string& map_name, int max_players, int round_duration,
                                       const std::string& game_mode);

// Networked creatures, at the index stored in "selectedDino" (the main menu's species order).
inline constexpr std::array<std::string_view, 32> kCreatureNames = {
    "carno", "ankylo", "veloc", "stego", "apato", "tricera", "tirano", "spino",
    "para", "_Dilo", "_Brach", "_Comp", "_Dimo", "_Ovi", "_Para", "_Rap",
    "_Rex", "_Spino", "_Steg", "_Tricera", "_Ankylo", "XTroo", "XStyra", "XProto",
    "XPachy", "XOura", "XKent", "XIgua", "XGalli", "XCarn", "XBary", "XArge"};
// The name at an index; out-of-range indices (a damaged store) give the first creature.
std::string_view creature_name(int selected_dino);
inline constexpr std::string_view kFoodTemplate = "CatMeal";
// Where networked templates are found under the resources, in order.
inline const std::vector<std::string> kNetworkTemplateFolders = {"Network/", "Prefabs/World/", ""};

// The weapon messages "SyncWeaponsRPC" may carry.
inline constexpr std::array<std::string_view, 4> kWeaponMessages = {"syncMachineGun", "syncShotGun",
                                                                    "syncGrenadeLauncher", "syncKnife"};

// Every remote call of the game and its templates, with who may send it.
std::vector<room::CallRule> call_table();
// The server's settings with the call table and the room keys any member adds to.
room::ServerSettings server_settings();

}  // namespace multiplayer
