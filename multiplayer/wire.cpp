/*
 * Builds the plain data that the room library is configured with: options for two kinds of room,
 * and the list of remote calls with their argument shapes, targets and senders. server_settings
 * wraps that list together with the two team score keys, and creature_name turns a stored index
 * into a template name. Every function returns a fresh value or a view of a constant, so they
 * share no state and may be called in any order.
 */
#include "multiplayer/wire.h"

namespace multiplayer {

using room::CallRule;
using room::SenderRule;
using room::Target;
using K = room::WireKind;

room::RoomOptions city_room_options(const std::string& map_scene) {
    room::RoomOptions o;
    o.max_players = kCityMaxPlayers;
    o.player_ttl_ms = kCityPlayerTtlMs;
    o.lobby_names = {"map", "ai"};
    o.props = {{std::string(kMapName), map_scene},
               {std::string(kRoundDuration), int32_t{kCityRoundDuration}},
               {std::string(kGameMode), std::string(kCityGameMode)}};
    return o;
}

room::RoomOptions shooter_room_options(const std::string& map_name, int max_players, int round_duration,
                                       const std::string& game_mode) {
    room::RoomOptions o;
    o.max_players = max_players;
    o.player_ttl_ms = 0;
    // The same three keys are filled in props below, so each name listed for the lobby has a
    // value.
    o.lobby_names = {std::string(kMapName), std::string(kRoundDuration), std::string(kGameMode)};
    o.props = {{std::string(kMapName), map_name},
               {std::string(kRoundDuration), int32_t{round_duration}},
               {std::string(kGameMode), game_mode}};
    return o;
}

std::string_view creature_name(int i) {
    // The negative test must come before the cast, since -1 as size_t would be a huge index. With
    // 32 names, 31 gives "XArge", while -1 and 32 both give "carno".
    if (i < 0 || i >= static_cast<int>(kCreatureNames.size())) return kCreatureNames[0];
    return kCreatureNames[static_cast<size_t>(i)];
}

namespace {
constexpr size_t kNick = 24, kChat = 200, kText = 64;

// Starts each rule with the 64 string limit; call_table changes a named copy before pushing it
// when a call needs another limit or an extra check.
CallRule rule(std::string m, std::vector<K> args, Target t, SenderRule s) {
    CallRule r;
    r.method = std::move(m);
    r.args = std::move(args);
    r.target = t;
    r.sender = s;
    r.max_string = kText;
    return r;
}
}  // namespace

std::vector<CallRule> call_table() {
    std::vector<CallRule> t;
    // The game's own path and the world.
    CallRule skore = rule("doSkore", {K::Int, K::Player}, Target::All, SenderRule::Owner);
    // Zero-based position of the K::Player entry in the argument list, so it has to move if the
    // arguments are reordered.
    skore.sender_player_arg = 1;
    t.push_back(skore);  // the creature's and the kitten's: one shape
    for (const char* m : {"Shake", "HitDestroy", "KillMP", "autoMP"})
        t.push_back(rule(m, {}, Target::AllBuffered, SenderRule::Any));
    CallRule nd = rule("networkDestroy", {K::View}, Target::AllBuffered, SenderRule::Any);
    nd.object_arg_own_or_scene = true;
    t.push_back(nd);
    // The table lobby's member list and chat.
    CallRule add = rule("CmdAddPlayerToList", {K::Player, K::String, K::Bool, K::Int}, Target::MasterClient, SenderRule::Any);
    add.sender_player_arg = 0;
    add.max_string = kNick;
    t.push_back(add);
    t.push_back(rule("RpcClearList", {}, Target::Others, SenderRule::Master));
    // Second hop of the member list: members send to the master client, and only the master sends
    // on to the others. The player argument can therefore be someone other than the sender, so no
    // sender_player_arg is set.
    CallRule add2 = rule("RpcAddPlayerToList2", {K::String, K::Player, K::Bool, K::Int}, Target::Others, SenderRule::Master);
    add2.max_string = kNick;
    t.push_back(add2);
    CallRule chat = rule("sendChatMaster", {K::Bool, K::String, K::String}, Target::MasterClient, SenderRule::Any);
    chat.max_string = kChat;
    t.push_back(chat);
    // Chat relays the same way, so both hops carry the same 200 limit; a lower one here would
    // refuse text the first hop let through.
    CallRule msg = rule("SendMsg", {K::Bool, K::String, K::String}, Target::All, SenderRule::Master);
    msg.max_string = kChat;
    t.push_back(msg);
    CallRule conn = rule("SendMsgConnectionMaster", {K::String}, Target::MasterClient, SenderRule::Any);
    conn.max_string = kNick;
    t.push_back(conn);
    CallRule conn_all = rule("SendMsgConnectionAll", {K::String}, Target::All, SenderRule::Master);
    conn_all.max_string = kNick;
    t.push_back(conn_all);
    // The shooter and kitten templates.
    CallRule dmg = rule("DoDamage", {K::Float, K::Player}, Target::All, SenderRule::Any);
    dmg.sender_player_arg = 1;
    dmg.non_negative_floats = true;
    t.push_back(dmg);
    t.push_back(rule("DoSwapTeams", {}, Target::All, SenderRule::Owner));
    CallRule weap = rule("SyncWeaponsRPC", {K::String, K::Float}, Target::Others, SenderRule::Owner);
    for (auto w : kWeaponMessages) weap.string_choices.emplace_back(w);
    t.push_back(weap);
    t.push_back(rule("SkateRPC", {}, Target::AllBuffered, SenderRule::Owner));
    t.push_back(rule("SkateRPCZesednout", {}, Target::AllBuffered, SenderRule::Owner));
    t.push_back(rule("networkAddMessage", {K::String, K::String, K::String, K::String}, Target::All, SenderRule::Any));
    return t;
}

room::ServerSettings server_settings() {
    room::ServerSettings s;
    s.calls = call_table();
    s.shared_room_keys = {std::string(kTeam1Score), std::string(kTeam2Score)};
    return s;
}

}  // namespace multiplayer
