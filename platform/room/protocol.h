// The room service's wire: values, messages and their encoding. Every packet is
//   [protocol version u8][op u8][the op's fields in a fixed order]
// little-endian, strings as u16 length + bytes, lists as u16 count + items. Decoding checks every
// length against what is left and against the limits, refuses trailing bytes, unknown ops, bad tags
// and non-finite floats, and never throws: it returns false with a reason.
#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace room {

inline constexpr uint8_t kProtocolVersion = 1;

// A player of a room, by its number in the room (1, 2, ...; 0 is nobody).
struct PlayerRef {
    int32_t actor = 0;
    bool operator==(const PlayerRef&) const = default;
};

// A networked object: scene objects carry their scene's key and the scene file's object id;
// instantiated ones scene 0 and a number from their owner's block (owner * kViewBlock + n).
struct ViewId {
    uint32_t scene = 0;
    uint32_t number = 0;
    bool operator==(const ViewId&) const = default;
    auto operator<=>(const ViewId&) const = default;
    bool valid() const { return number != 0; }
};
inline constexpr int32_t kViewBlock = 1000;

// Absent, int, float, bool, string, 3-vector, quaternion, player, networked object.
using Wire = std::variant<std::monostate, int32_t, float, bool, std::string, eng::Vec3, eng::Quat, PlayerRef, ViewId>;
using Args = std::vector<Wire>;
using Props = std::map<std::string, Wire>;  // an absent value in a set removes the key

enum class WireKind : uint8_t { None, Int, Float, Bool, String, Vec3, Quat, Player, View };
inline WireKind kind_of(const Wire& w) { return static_cast<WireKind>(w.index()); }
const char* kind_name(WireKind k);
std::string to_text(const Wire& w);  // for logs and the runner: 3, 1.5, true, "abc", (1, 2, 3), #2, view 5:1001
bool wire_equal(const Wire& a, const Wire& b);
size_t wire_size(const Wire& w);  // encoded bytes

// Stable key of a scene name (never 0), so every process agrees on scene objects' ids.
uint32_t scene_key(std::string_view scene_name);

enum class Target : uint8_t { All = 0, Others = 1, MasterClient = 2, AllBuffered = 3 };
const char* target_name(Target t);

struct RoomInfo {
    std::string name;
    int32_t players = 0, max_players = 0;
    bool open = true;
    Props lobby_props;
};

struct PlayerInfo {
    int32_t actor = 0;
    std::string nick;
    Props props;
};

// Message kinds. C: client to server, S: server to client.
enum class Op : uint8_t {
    Hello = 1,        // C text = game version, text2 = nickname
    Welcome,          // S number = connection number, time = server time
    JoinLobby,        // C
    LobbyJoined,      // S
    RoomList,         // S rooms; number = rooms, number2 = players online, number3 = players outside rooms
    CreateRoom,       // C text = name, number = max players, number2 = player time-to-live (ms),
                      //   names = lobby-visible names, props = initial properties, flag = open, flag2 = visible
    JoinRoom,         // C text = name
    JoinRandom,       // C
    JoinFailed,       // S number = what failed (1 create, 2 join, 3 random), number2 = code, text = message
    Joined,           // S text = room name, number = own actor, number2 = master, number3 = max players,
                      //   flag = created by this client, flag2 = open, props = room properties,
                      //   players (join order), text2 = the room's scene, names = lobby-visible names
    LeaveRoom,        // C flag = keep place
    Left,             // S
    PlayerJoined,     // S players[0]
    PlayerLeft,       // S number = actor, number2 = master afterwards
    SetProps,         // C number = actor (0: the room), props, expected
    PropsChanged,     // S number = actor (0: the room), number2 = sender, props
    SetNick,          // C text
    NickChanged,      // S number = actor, text
    Call,             // C view, text = method, number = target, args
                      // S view, text = method, number = sender, args
    Instantiate,      // C view, text = template, pos, rot, number = group
                      // S the same, number2 = owner
    Destroy,          // C/S view
    Stream,           // C view, number = sequence, args;  S the same, number2 = sender
    LoadScene,        // C/S text = scene name
    SetFlags,         // C/S flag = open, flag2 = visible
    Ping,             // C time = client clock
    Pong,             // S time = the client's clock echoed, time2 = server time
    Refused,          // S text = reason (a refused message; the connection stays unless cut off)
    Bye,              // C disconnecting; S cut off, text = reason
    Count_
};
const char* op_name(Op op);

struct Msg {
    Op op = Op::Ping;
    std::string text, text2;
    int32_t number = 0, number2 = 0, number3 = 0;
    bool flag = false, flag2 = false;
    double time = 0, time2 = 0;
    ViewId view;
    eng::Vec3 pos;
    eng::Quat rot;
    Args args;
    Props props, expected;
    std::vector<std::string> names;
    std::vector<RoomInfo> rooms;
    std::vector<PlayerInfo> players;
};

struct CodecLimits {
    size_t max_packet = 4096;
    size_t max_string = 4096;  // bytes of any one string before cleaning (content limits are the server's)
    size_t max_items = 512;    // entries of any one list or map
};

std::vector<uint8_t> encode(const Msg& m, uint8_t version = kProtocolVersion);
// False with a reason ("truncated", "trailing bytes", "unknown op 77", "bad protocol version 3", ...).
bool decode(std::span<const uint8_t> bytes, Msg& out, std::string& reason, const CodecLimits& lim = {});

// Text cleaning shared by the server and the game: invalid UTF-8 becomes U+FFFD, control characters
// go, and the result is cut to at most max_chars code points. Returns whether anything changed.
bool clean_text(std::string& s, size_t max_chars);
bool valid_utf8(std::string_view s);

}  // namespace room
