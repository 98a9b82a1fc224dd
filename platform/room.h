// The room service client: what the game's online code calls. Rooms hold players; inside a room,
// networked objects (a RoomView on their root) share remote calls by method name and state streams.
// Everything arrives on the main thread at the start of a frame, while the message queue is on.
//
//   room::connect("0.9");                          -> OnConnectedToQuillon, OnJoinedLobby (or OnConnectedToMaster)
//   room::create_room("T1", {.max_players = 4, .player_ttl_ms = 5000, .props = {{"MapName", "Hra"}}});
//                                                  -> OnCreatedRoom, OnJoinedRoom (OnQuillonCreateRoomFailed)
//   room::join_room("T1") / room::join_random_room() -> OnJoinedRoom (OnQuillonJoinRoomFailed(cause) /
//                                                     OnQuillonRandomJoinFailed(cause): cause[0] code, [1] message)
//   room::set_room_props({{"RefTime", 12.5f}});      merged, every member gets it (only the master writes
//                                                  room properties after creation, bar the shared keys)
//   room::local_props({{"Kills", 0}});               the local player's own properties
//   GameObject* me = room::instantiate("carno", pos, Quat::identity());   on every client, later joiners too
//   RoomView::get(*this)->rpc("doSkore", room::Target::All, {total, room::local_player()});
//                                                  reaches the components of the view's object and of its
//                                                  children below no other view
//   room::leave_room(); room::disconnect();          -> OnLeftRoom, then OnJoinedLobby / OnDisconnectedFromQuillon
//
// Handlers of remote calls and of the stream are registered in `describe`:
//   room::handler(t, "doSkore", &prenosinfa2::doSkore);   // void doSkore(int, room::PlayerRef, const room::MessageInfo&)
//   room::serializer(t, &skriptnaMP::OnQuillonSerializeView);  // void (room::Stream&, const room::MessageInfo&)
// Callbacks go by name to every component that has the method, in creation order: plain methods
// registered with `.method(...)`, or handlers registered as above when they take values.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/room/client.h"
#include "platform/room/protocol.h"
#include "platform/room/server.h"

namespace eng {
template <class T> class TypeBuilder;
}

namespace room {

class RoomView;
eng::GameObject* instantiate(const std::string& template_name, eng::Vec3 pos, eng::Quat rot, int group);
bool destroy(eng::GameObject& object);

// What a handler may learn about the message that reached it.
struct MessageInfo {
    PlayerRef sender;       // the real sender, as the server saw it
    double server_time = 0; // when it was delivered, on the shared clock
    RoomView* view = nullptr;
};

// One object's state stream: written in order on the owner, read in the same order elsewhere.
class Stream {
public:
    explicit Stream(bool writing, Args values = {}) : writing_(writing), values_(std::move(values)) {}
    bool is_writing() const { return writing_; }
    bool is_reading() const { return !writing_; }
    void send_next(Wire v) { values_.push_back(std::move(v)); }
    // False (and the value untouched) when the next value is missing or of another kind.
    template <class T>
    bool receive_next(T& out) {
        if (at_ >= values_.size()) return false;
        const Wire& w = values_[at_++];
        if (auto* p = std::get_if<T>(&w)) {
            out = *p;
            return true;
        }
        return false;
    }
    const Args& values() const { return values_; }

private:
    bool writing_;
    Args values_;
    size_t at_ = 0;
};

// ---- Where the server is (the app decides; the default is an in-process server).
void use_local_server(ServerSettings s);          // on the engine's clock, over the in-memory transport
void use_remote_server(std::string host, uint16_t port);  // ENet
bool uses_remote_server();
Server* local_server();                            // null with a remote one (or before the first connect)
MemoryNetwork* local_network();                    // the in-process server's transport, for tests

// ---- Connection
bool connect(const std::string& game_version);
void disconnect();
State state();
bool connected();
bool connecting();
const std::string& game_version();
void set_auto_join_lobby(bool on);
void set_automatically_sync_scene(bool on);
bool automatically_sync_scene();
// The message queue: while off, everything waits in order (streams keep their newest update).
void set_message_queue(bool on);
bool message_queue();
void set_nickname(const std::string& nick);
const std::string& nickname();

// ---- Lobby (rooms of the client's game version)
const std::vector<RoomInfo>& room_list();
bool inside_lobby();
int count_of_rooms();
int count_of_players();          // online
int count_of_players_outside();  // online and in no room

// ---- Rooms
bool create_room(const std::string& name, const RoomOptions& options);
bool join_room(const std::string& name);
bool join_random_room();
bool leave_room(bool keep_place = true);
bool load_level(const std::string& scene);  // the master loads; with scene sync every member follows
// The master names the scene it is in as the room's, without loading it: a room that stays in the
// scene where it was made (a lobby's room panel). Members already there stay; its objects' views work.
bool share_scene();
bool in_room();
std::string room_name();
int room_max_players();
int room_player_count();
bool room_open();
bool room_visible();
bool set_room_open(bool open);  // master only
bool set_room_visible(bool visible);
const Props& room_props();
bool set_room_props(Props changes, Props expected = {});
Wire room_prop(const std::string& key);  // absent: monostate
// How many of this client's changes of a key the server has accepted since joining the room
// (`actor` 0: the room's properties, else that player's), for writes made with expected values.
uint32_t own_prop_writes(int32_t actor, const std::string& key);
template <class T>
std::optional<T> get(const Props& p, const std::string& key) {
    auto it = p.find(key);
    if (it == p.end()) return std::nullopt;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

// ---- Players
PlayerRef local_player();
std::vector<PlayerRef> players();  // join order, the local one included
PlayerRef master_client();
bool is_master_client();
std::string nick_of(PlayerRef p);
const Props* props_of(PlayerRef p);
bool set_local_props(Props changes, Props expected = {});
double server_time();  // seconds since the server started
int ping();            // ms

// ---- Networked objects
class RoomView : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::Component>> observed;  // stream writers and readers, in order
    int viewID = 0;  // scene files may name the id; else the file's object id is used

    ViewId id() const { return id_; }
    PlayerRef owner() const { return {owner_}; }
    bool is_mine() const;
    bool is_scene_object() const { return id_.scene != 0; }
    const std::string& template_name() const { return template_; }
    // Runs the named handler on this object's copies on the target clients.
    bool rpc(const std::string& method, Target target, const Args& args = {});

    // The view of a component's object or of its nearest ancestor.
    static RoomView* get(const eng::Component& c);
    static RoomView* get(const eng::GameObject& g);
    static RoomView* find(ViewId id);

    void on_destroy() override;
    static void describe(eng::TypeBuilder<RoomView>& t);

private:
    friend struct Binding;
    friend eng::GameObject* instantiate(const std::string&, eng::Vec3, eng::Quat, int);
    friend bool destroy(eng::GameObject&);
    ViewId id_;
    int32_t owner_ = 0;
    std::string template_;
};

// Created on every client of the room (later joiners too), owned here; `group` is the interest group (0).
eng::GameObject* instantiate(const std::string& template_name, eng::Vec3 pos, eng::Quat rot, int group);
inline eng::GameObject* instantiate(const std::string& template_name, eng::Vec3 pos, eng::Quat rot) {
    return instantiate(template_name, pos, rot, 0);
}
bool destroy(eng::GameObject& object);  // the owner's own objects
void set_send_rate(float per_second);   // streams, 10 at start
// Folders searched, in order, for a template named in an instantiation ("" is the resources root).
void set_template_folders(std::vector<std::string> folders);
// The last remote calls delivered to objects here (method names, oldest first; at most 256).
const std::vector<std::string>& delivered_calls();

// ---- Handler registration (in describe)
namespace detail {
using Handler = std::function<bool(eng::Component&, const Args&, const MessageInfo&)>;  // false: bad values
using Serializer = std::function<void(eng::Component&, Stream&, const MessageInfo&)>;
void add_handler(std::type_index type, const std::string& name, Handler h);
void add_serializer(std::type_index type, Serializer s);
eng::GameObject* object_of(ViewId v);

template <class V>
bool from_wire(const Wire& w, V& out) {
    if constexpr (std::is_same_v<V, int>) {
        if (auto* p = std::get_if<int32_t>(&w)) { out = *p; return true; }
        return false;
    } else if constexpr (std::is_same_v<V, eng::GameObject*>) {
        if (auto* p = std::get_if<ViewId>(&w)) { out = object_of(*p); return true; }
        return false;
    } else {
        if (auto* p = std::get_if<V>(&w)) { out = *p; return true; }
        return false;
    }
}

template <class V>
bool take(const Args& a, size_t i, V& out, const MessageInfo& info) {
    if constexpr (std::is_same_v<V, MessageInfo>) { out = info; return true; }
    else if constexpr (std::is_same_v<V, Args>) { out = a; return true; }
    else return i < a.size() && from_wire(a[i], out);
}

template <class T, class C, class... P, size_t... I>
bool call_with(T& obj, void (C::*fn)(P...), const Args& a, const MessageInfo& info, std::index_sequence<I...>) {
    constexpr size_t infos = (0 + ... + std::is_same_v<std::remove_cvref_t<P>, MessageInfo>);
    constexpr size_t whole = (0 + ... + std::is_same_v<std::remove_cvref_t<P>, Args>);
    if (!whole && a.size() != sizeof...(P) - infos) return false;
    std::tuple<std::remove_cvref_t<P>...> vals{};
    if (!(take(a, I, std::get<I>(vals), info) && ...)) return false;
    (obj.*fn)(std::get<I>(vals)...);
    return true;
}
}  // namespace detail

template <class T, class C, class... P>
void handler(eng::TypeBuilder<T>&, const std::string& name, void (C::*fn)(P...)) {
    detail::add_handler(std::type_index(typeid(T)), name, [fn](eng::Component& c, const Args& a, const MessageInfo& info) {
        return detail::call_with(static_cast<T&>(c), fn, a, info, std::index_sequence_for<P...>{});
    });
}

template <class T, class C>
void serializer(eng::TypeBuilder<T>&, void (C::*fn)(Stream&, const MessageInfo&)) {
    detail::add_serializer(std::type_index(typeid(T)), [fn](eng::Component& c, Stream& s, const MessageInfo& info) {
        (static_cast<T&>(c).*fn)(s, info);
    });
}

// Registers RoomView and the frame hooks (delivery at a frame's start, streams after late update).
void register_room_module();
// The client core behind the calls above, for tests and the runner's checks.
Client& client();

}  // namespace room
