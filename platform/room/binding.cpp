// The room service inside the engine: the client core polled at the start of each frame, its events
// turned into callbacks by name, networked objects and handler calls; streams written after late update.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include "platform/describe.h"
#include "platform/room.h"
#include "platform/scenes.h"

namespace room {

using namespace eng;

namespace {

// Connects the room client to the engine's frame. At the input phase `Binding::frame_start` polls
// the client and passes its events to `handle`, which runs callbacks, creates or destroys objects,
// delivers calls and streams, or follows a scene change; after late update `write_streams` sends
// the state of the views this client controls. The public functions mostly forward to the one
// `Binding`, whose client, view map and queue switch they share. `register_room_module` has to run
// before any of this happens by itself, and choosing a server replaces the client.
double wall_clock() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}
// Shared by the in-process server, its network and the client that talks to them, so all three
// measure the same time. A client of a remote server runs on `wall_clock` instead.
double engine_clock() { return Time::unscaled_time(); }

// Keyed by the exact type of the component and the method name. Lookups use `typeid` of the live
// object, so a handler registered for a base class is not found for a derived one.
std::map<std::pair<std::type_index, std::string>, detail::Handler>& handlers() {
    static std::map<std::pair<std::type_index, std::string>, detail::Handler> h;
    return h;
}
// One serializer per exact component type, looked up by `typeid` as the handlers are.
std::map<std::type_index, detail::Serializer>& serializers() {
    static std::map<std::type_index, detail::Serializer> s;
    return s;
}

}  // namespace

struct Binding {
    // Where the server is.
    bool remote = false;
    std::string host;
    uint16_t port = 0;
    ServerSettings local_settings;
    // Declared before the server, which is constructed over it, so that destruction takes the
    // server down first.
    std::unique_ptr<MemoryNetwork> net;
    std::unique_ptr<Server> server;

    std::unique_ptr<Client> core;
    // While `queue` is false, `frame_start` still polls but hands out no events. Following a scene
    // and `load_level` switch it off; only `set_message_queue(true)` or an engine reset switches
    // it on again.
    bool queue = true, sync_scene = false;
    float send_rate = 10;
    // Far in the past, so the first check in `write_streams` finds the interval already over.
    double last_send = -1e9;
    // Entries can outlast their objects, so a reader must check that the `Ref` still gives a view,
    // as `find` does.
    std::map<ViewId, Ref<RoomView>> views;
    std::string empty;

    Binding() { make_core(); }

    // Builds a new client and copies nothing from the old one: a nickname or the lobby setting has
    // to be given again afterwards.
    void make_core() {
        if (core && core->connected()) core->disconnect();
        core = std::make_unique<Client>(remote ? wall_clock : engine_clock);
        // The choice between ENet and memory is made when the client asks for a transport, from
        // the values held at that time. It must not be asked for inside the constructor:
        // `local_network()` calls `get()`, whose static would still be under construction.
        core->set_transport([this]() -> std::unique_ptr<ClientTransport> {
            if (remote) return connect_enet(host, port);
            return local_network()->connect();
        });
    }

    static Binding& get() {
        static Binding b;
        return b;
    }

    // The time is read when this is called, so it marks delivery here and not the moment of
    // sending.
    MessageInfo info(PlayerRef sender, RoomView* v) { return {sender, core->server_time(), v}; }

    // Live components in creation order.
    static std::vector<Component*> live_components() {
        std::vector<Component*> out;
        for (GameObject* g : all_objects(false))
            for (auto& c : g->components())
                if (c->type() && !c->is_destroying()) out.push_back(c.get());
        // Objects are walked one by one, which groups components by object. If one object holds
        // components created 1st and 5th and another the 3rd, the list starts as 1, 5, 3 and
        // becomes 1, 3, 5.
        std::sort(out.begin(), out.end(),
                  [](Component* a, Component* b) { return a->creation_order() < b->creation_order(); });
        return out;
    }

    // One component, one method by name: a room handler with values, else a plain method.
    static bool call_on(Component& c, const std::string& method, const Args& args, const MessageInfo& info) {
        // A registered handler takes precedence over a plain method of the same name. If it
        // refuses the values, the plain method is not tried. The result true means that the
        // component knows the name, not that the method ran.
        auto it = handlers().find({std::type_index(typeid(c)), method});
        if (it != handlers().end()) {
            if (!it->second(c, args, info))
                log::warning("room: " + method + " on " + c.describe_self() + " refused values of other kinds or count");
            return true;
        }
        const MethodInfo* m = c.type() ? c.type()->method(method) : nullptr;
        if (!m) return false;
        // Plain methods can run only for a message without values; otherwise the mismatch is
        // logged and nothing is called.
        if (args.empty() && m->param == 0) {
            call_method(c, method);
            return true;
        }
        log::warning("room: " + method + " on " + c.describe_self() + " takes no room values");
        return true;
    }

    void callback(const std::string& name, const Args& args) {
        MessageInfo i = info({}, nullptr);
        for (Component* c : live_components()) {
            Ref<Component> ref(c);
            if (ref && !c->is_destroying()) call_on(*c, name, args, i);
        }
    }

    // Each entry is put directly in front of the template name, so a folder needs its own trailing
    // separator: "props/" and "crate" give "props/crate".
    std::vector<std::string> folders{""};
    std::vector<std::string> delivered;

    // Walks depth first, parents before children. A child with a view of its own is left out with
    // everything below it, as calls to that part are addressed to the other view.
    static void collect_receivers(const RoomView& v, GameObject& g, std::vector<Component*>& out) {
        for (auto& c : g.components())
            if (c->type()) out.push_back(c.get());
        for (Transform* child : g.transform().children()) {
            GameObject& cg = child->game_object();
            if (RoomView* own = cg.get_component<RoomView>(); own && own != &v) continue;
            collect_receivers(v, cg, out);
        }
    }

    void deliver_call(RoomView& v, const std::string& method, const Args& args, PlayerRef sender) {
        MessageInfo i = info(sender, &v);
        // The name is recorded before any component is looked at, so a call that nothing here
        // handles is listed too.
        if (delivered.size() >= 256) delivered.erase(delivered.begin());
        delivered.push_back(method);
        // A handler may destroy the view it was called through. The loop then stops, because `i`
        // carries a plain pointer to that view.
        Ref<RoomView> keep(&v);
        // Every component of the networked object: on the view's own object and on the children
        // whose nearest view is this one (a creature's body beside its session controller).
        std::vector<Component*> comps;
        collect_receivers(v, v.game_object(), comps);
        for (Component* c : comps) {
            if (!keep) break;
            call_on(*c, method, args, i);
        }
    }

    void read_stream(RoomView& v, const Args& values, PlayerRef sender) {
        // All observed components read from this one stream, each continuing where the last
        // stopped. If the first reads two values, the second starts at the third. The order of
        // `observed` and the number of values per component must therefore match on the writing
        // side.
        Stream s(false, values);
        MessageInfo i = info(sender, &v);
        for (auto& r : v.observed)
            if (Component* c = r.get()) {
                auto it = serializers().find(std::type_index(typeid(*c)));
                if (it != serializers().end()) it->second(*c, s, i);
            }
    }

    // The key is the view's own id, so `id_` must be set before this call. An earlier entry with
    // the same id is replaced.
    void add_view(RoomView& v) { views[v.id_] = Ref<RoomView>(&v); }
    void bind_scene_view(RoomView& v, ViewId id) {
        v.id_ = id;
        // Scene objects belong to no player; `is_mine` gives them to whoever is master at the
        // time.
        v.owner_ = 0;
        add_view(v);
    }

    // An object that is gone or already being destroyed counts as absent, even while its entry is
    // still in the map.
    RoomView* find(ViewId id) {
        auto it = views.find(id);
        if (it == views.end()) return nullptr;
        RoomView* v = it->second.get();
        if (!v || v->is_destroying()) return nullptr;
        return v;
    }

    GameObject* make(const std::string& tmpl, Vec3 pos, Quat rot) {
        std::shared_ptr<Template> t;
        // The first folder that has the template wins, so earlier folders override later ones.
        for (auto& f : folders)
            if (Resources::exists(f + tmpl)) {
                t = Resources::load<Template>(f + tmpl);
                break;
            }
        if (!t) {
            log::warning("room: no template \"" + tmpl + "\" to instantiate");
            return nullptr;
        }
        // The engine's own instantiate: it gives no view id and sends nothing. The caller has to
        // fill in the view and register it.
        return eng::instantiate(*t, pos, rot);
    }

    void spawn(const ClientEvent& e) {
        // An id that already has a live object keeps it, so a repeated instantiation makes no
        // second copy.
        if (find(e.view)) return;
        GameObject* g = make(e.name, e.pos, e.rot);
        if (!g) return;
        RoomView* v = g->get_component<RoomView>();
        if (!v) {
            log::warning("room: template \"" + e.name + "\" has no RoomView on its root");
            // Without a view the copy could never be addressed or removed by the room, so it does
            // not stay in the scene.
            destroy_immediate(g);
            return;
        }
        v->id_ = e.view;
        v->owner_ = e.actor;
        v->template_ = e.name;
        add_view(*v);
    }

    // Actor 0 stands for all players: every instantiated object goes, whoever owns it. Scene
    // objects stay in either case.
    void destroy_owned_by(int32_t actor) {
        for (auto it = views.begin(); it != views.end();) {
            RoomView* v = it->second.get();
            // The object is already gone and only its entry is left, so this pass clears it away
            // as well.
            if (!v) {
                it = views.erase(it);
                continue;
            }
            if (v->id_.scene == 0 && (actor == 0 || v->owner_ == actor)) {
                eng::destroy(v->game_object());
                it = views.erase(it);
            } else {
                ++it;
            }
        }
    }

    void handle(const ClientEvent& e) {
        switch (e.kind) {
            case ClientEvent::Callback: callback(e.name, e.args); break;
            case ClientEvent::Instantiate: spawn(e); break;
            case ClientEvent::Destroy:
                if (RoomView* v = find(e.view)) {
                    // Removed from the map at once, so that later events in the same frame no
                    // longer find the object.
                    views.erase(e.view);
                    eng::destroy(v->game_object());
                }
                break;
            case ClientEvent::DestroyOwnedBy: destroy_owned_by(e.actor); break;
            case ClientEvent::Call:
                if (RoomView* v = find(e.view)) deliver_call(*v, e.name, e.args, {e.actor});
                else log::info("room: " + e.name + " for an object that is not here (view " + to_text(Wire{e.view}) +
                               "); skipped");
                break;
            case ClientEvent::Stream:
                // A stream for an unknown view is dropped without a log line, unlike a call.
                if (RoomView* v = find(e.view)) read_stream(*v, e.args, {e.actor});
                break;
            case ClientEvent::SyncScene:
                // Does nothing when scene sync is off or when the scene of that name is already
                // active, so the queue stays on in those cases.
                if (sync_scene && scenes::active().name != e.name) {
                    if (scenes::index_of(e.name) < 0) {
                        // A room playing a map this build lacks: nothing to follow it with.
                        log::warning("room: the room's scene \"" + e.name + "\" is not in the build; leaving the room");
                        core->leave_room(true);
                        break;
                    }
                    queue = false;  // the scene's objects must exist before its traffic is delivered
                    scenes::load(e.name);
                }
                break;
            case ClientEvent::Log: log::warning(e.name); break;
        }
    }

    // Start of a frame: what arrived, in order, while the queue is on.
    void frame_start() {
        // The client polls before the in-process server ticks, so what the server sends during
        // this tick is left for a later poll.
        if (net) net->pump();
        core->poll();
        if (server) server->tick();
        // Events kept from an earlier message are older than anything still inside the client, so
        // they go first.
        if (queue && !pending.empty()) flush_pending();
        std::vector<ClientEvent> events;
        // `queue` is tested before `next`, so with the queue off no message is taken out and the
        // rest waits, in order, in the client. The test is repeated for each message because a
        // handler may switch the queue off.
        while (queue && core->next(events)) {
            for (size_t i = 0; i < events.size(); ++i) {
                handle(events[i]);
                if (!queue) {
                    // Events of this message after a scene-sync load would act on the old scene; they
                    // are few (none follow SyncScene today) and are kept for after the load.
                    for (size_t k = i + 1; k < events.size(); ++k) pending.push_back(events[k]);
                    break;
                }
            }
            events.clear();
        }
    }
    std::vector<ClientEvent> pending;

    void flush_pending() {
        // Taken out of the member first, so that the events not yet handled can be put back into
        // it.
        auto p = std::move(pending);
        pending.clear();
        for (size_t i = 0; i < p.size(); ++i) {
            if (!queue) {
                // Event `i` has not been handled yet, so it is kept too: if the second of four
                // events stops the queue, the third and fourth return to `pending`.
                pending.insert(pending.end(), p.begin() + static_cast<std::ptrdiff_t>(i), p.end());
                return;
            }
            handle(p[i]);
        }
    }

    // After late update: the owner's streams at the send rate.
    void write_streams() {
        // A rate of zero or less turns streams off and keeps the division below away from zero.
        if (!core->in_room() || send_rate <= 0) return;
        double now = Time::unscaled_time();
        if (now < last_send) last_send = -1e9;  // a clock that went back (a new world) does not hold streams
        // At 10 per second the gap is 0.1 s: 0.09 s after the last send this returns, at 0.11 s it
        // goes on. The next gap counts from the actual send, so late frames are not made up for.
        if (now - last_send < 1.0 / send_rate) return;
        last_send = now;
        // The views are collected first because a serializer may create or destroy networked
        // objects, which changes `views` while it would be iterated.
        std::vector<RoomView*> mine;
        for (auto& [id, r] : views)
            if (RoomView* v = r.get(); v && !v->is_destroying() && v->is_mine() && !v->observed.empty()) mine.push_back(v);
        for (RoomView* v : mine) {
            // One stream for each view, filled by its observed components in order; `read_stream`
            // relies on the same order.
            Stream s(true);
            MessageInfo i = info(local_player(), v);
            for (auto& r : v->observed)
                if (Component* c = r.get()) {
                    auto it = serializers().find(std::type_index(typeid(*c)));
                    if (it != serializers().end()) it->second(*c, s, i);
                }
            if (!s.values().empty()) core->send_stream(v->id_, s.values());  // empty updates are not sent
        }
        // Pumped again so that the streams just sent over the in-memory network need not wait for
        // the next `frame_start`.
        if (net) net->pump();
    }
};

namespace detail {
// Registering the same type and name again replaces the earlier handler.
void add_handler(std::type_index type, const std::string& name, Handler h) { handlers()[{type, name}] = std::move(h); }
void add_serializer(std::type_index type, Serializer s) { serializers()[type] = std::move(s); }
// Null when the view is not here. `from_wire` still accepts such a value, so a handler that takes
// a `GameObject*` must be ready for null.
GameObject* object_of(ViewId v) {
    RoomView* r = Binding::get().find(v);
    return r ? &r->game_object() : nullptr;
}
}  // namespace detail

namespace {
Binding& B() { return Binding::get(); }
// `room_props` returns a reference, so outside a room it needs an empty object that outlives the
// call.
const Props kNoProps;
}  // namespace

// Nothing is started here. The server is built with these settings when `local_network()` is next
// called, by a connecting client or by a test.
void use_local_server(ServerSettings s) {
    Binding& b = B();
    b.remote = false;
    b.local_settings = std::move(s);
    b.server.reset();
    b.net.reset();
    b.make_core();
}
// Only stores the address; it is used when the new client opens its transport.
void use_remote_server(std::string host, uint16_t port) {
    Binding& b = B();
    b.remote = true;
    b.host = std::move(host);
    b.port = port;
    b.server.reset();
    b.net.reset();
    b.make_core();
}
bool uses_remote_server() { return B().remote; }
Server* local_server() { return B().server.get(); }
// Builds the network and the server on first use, so asking for it is enough to start the
// in-process server. With a remote server it returns null.
MemoryNetwork* local_network() {
    Binding& b = B();
    if (b.remote) return nullptr;
    if (!b.server) {
        b.net = std::make_unique<MemoryNetwork>(engine_clock);
        b.server = std::make_unique<Server>(b.local_settings, engine_clock, *b.net);
        b.net->attach(b.server.get());
    }
    return b.net.get();
}
// The reference ends with the client: do not keep it across a change of server or an engine reset.
Client& client() { return *B().core; }

bool connect(const std::string& v) { return B().core->connect(v); }
void disconnect() { B().core->disconnect(); }
State state() { return B().core->state(); }
bool connected() { return B().core->connected(); }
bool connecting() { return B().core->connecting(); }
const std::string& game_version() { return B().core->game_version(); }
void set_auto_join_lobby(bool on) { B().core->auto_join_lobby = on; }
void set_automatically_sync_scene(bool on) { B().sync_scene = on; }
bool automatically_sync_scene() { return B().sync_scene; }
// Switching it on delivers nothing at once: what waits arrives at the next frame's start.
void set_message_queue(bool on) { B().queue = on; }
bool message_queue() { return B().queue; }
void set_nickname(const std::string& n) { B().core->set_nickname(n); }
const std::string& nickname() { return B().core->nickname(); }

const std::vector<RoomInfo>& room_list() { return B().core->room_list(); }
bool inside_lobby() { return B().core->in_lobby(); }
int count_of_rooms() { return B().core->rooms_count(); }
int count_of_players() { return B().core->players_online(); }
int count_of_players_outside() { return B().core->players_outside_rooms(); }

bool create_room(const std::string& name, const RoomOptions& o) { return B().core->create_room(name, o); }
bool join_room(const std::string& name) { return B().core->join_room(name); }
bool join_random_room() { return B().core->join_random(); }
bool leave_room(bool keep) { return B().core->leave_room(keep); }
bool load_level(const std::string& scene) {
    Binding& b = B();
    if (!b.core->load_scene(scene)) return false;
    if (scenes::index_of(scene) < 0) {
        log::warning("room: scene \"" + scene + "\" is not in the build");
        return false;
    }
    // Delivery stops until `set_message_queue(true)` or a reset, so code in the new scene has to
    // switch it on once its objects can receive.
    b.queue = false;
    scenes::load(scene);
    return true;
}
bool share_scene() {
    Binding& b = B();
    if (!is_master_client()) {
        log::warning("room: only the master names the room's scene");
        return false;
    }
    return b.core->load_scene(scenes::active().name);
}
bool in_room() { return B().core->in_room(); }
std::string room_name() { return in_room() ? B().core->room()->name : std::string(); }
int room_max_players() { return in_room() ? B().core->room()->max_players : 0; }
int room_player_count() { return in_room() ? static_cast<int>(B().core->room()->players.size()) : 0; }
bool room_open() { return in_room() && B().core->room()->open; }
bool room_visible() { return in_room() && B().core->room()->visible; }
// The client sets both flags together, so the one not being changed is passed with its current
// value. Opening a hidden room sends open true, visible false.
bool set_room_open(bool open) { return in_room() && B().core->set_flags(open, room_visible()); }
bool set_room_visible(bool visible) { return in_room() && B().core->set_flags(room_open(), visible); }
const Props& room_props() { return in_room() ? B().core->room()->props : kNoProps; }
bool set_room_props(Props c, Props e) { return B().core->set_room_props(std::move(c), std::move(e)); }
Wire room_prop(const std::string& key) {
    auto& p = room_props();
    auto it = p.find(key);
    return it == p.end() ? Wire{} : it->second;
}

// Actor 0 means no player and is what this returns outside a room.
PlayerRef local_player() { return {in_room() ? B().core->room()->local : 0}; }
std::vector<PlayerRef> players() {
    std::vector<PlayerRef> out;
    if (in_room())
        for (auto& p : B().core->room()->players) out.push_back({p.actor});
    return out;
}
PlayerRef master_client() { return {in_room() ? B().core->room()->master : 0}; }
// The room check is needed: outside a room both references hold actor 0 and would compare as
// equal.
bool is_master_client() { return in_room() && master_client() == local_player(); }
std::string nick_of(PlayerRef p) {
    // Outside a room `local_player()` has actor 0, so asking for its name still gives the local
    // nickname.
    if (!in_room()) return p.actor == 0 ? B().core->nickname() : std::string();
    const Player* x = B().core->room()->find(p.actor);
    return x ? x->nick : std::string();
}
// The pointer leads into the client's own room data, so use it at once and do not store it. Null
// means no room or no such player.
const Props* props_of(PlayerRef p) {
    if (!in_room()) return nullptr;
    const Player* x = B().core->room()->find(p.actor);
    return x ? &x->props : nullptr;
}
uint32_t own_prop_writes(int32_t actor, const std::string& key) {
    if (!in_room()) return 0;
    auto& w = B().core->room()->own_writes;
    auto it = w.find({actor, key});
    return it == w.end() ? 0 : it->second;
}
bool set_local_props(Props c, Props e) { return B().core->set_player_props(std::move(c), std::move(e)); }
double server_time() { return B().core->server_time(); }
int ping() { return B().core->ping_ms(); }

// ---- RoomView

bool RoomView::is_mine() const {
    if (!in_room() || !id_.valid()) return false;
    // Scene objects follow the master, so when the master changes, control over them moves without
    // a change to `owner_`.
    if (id_.scene != 0) return is_master_client();
    return owner_ == local_player().actor;
}

// True means that the client took the call for sending; it does not tell whether any component had
// the method.
bool RoomView::rpc(const std::string& method, Target target, const Args& args) {
    Binding& b = B();
    if (!in_room() || !id_.valid()) {
        log::warning("room: " + method + " from " + describe_self() + " outside a room or without a view id");
        return false;
    }
    if (!b.core->send_call(id_, method, target, args)) return false;
    // The sender runs "all" at once, and "master client" when it is the master.
    bool here = target == Target::All || target == Target::AllBuffered ||
                (target == Target::MasterClient && is_master_client());
    // Runs inside this call, before `rpc` returns, and does not wait for the message queue.
    // Handlers on the sender may therefore run earlier than on other clients.
    if (here) b.deliver_call(*this, method, args, local_player());
    return true;
}

RoomView* RoomView::get(const Component& c) { return get(c.game_object()); }
RoomView* RoomView::get(const GameObject& g) { return g.get_component_in_parent<RoomView>(true); }
RoomView* RoomView::find(ViewId id) { return B().find(id); }

void RoomView::on_destroy() {
    Binding& b = B();
    auto it = b.views.find(id_);
    // The id may by now belong to another view, so the entry is removed only if it still refers to
    // this one.
    if (it != b.views.end() && it->second.get() == this) b.views.erase(it);
}

void RoomView::describe(TypeBuilder<RoomView>& t) {
    t.name("RoomView").field("observed", &RoomView::observed).field("viewID", &RoomView::viewID);
}

GameObject* instantiate(const std::string& tmpl, Vec3 pos, Quat rot, int group) {
    Binding& b = B();
    if (!in_room()) {
        log::warning("room: instantiate \"" + tmpl + "\" outside a room");
        return nullptr;
    }
    // The id is reserved first, and any failure to make the object below must give it back.
    ViewId id = b.core->allocate_view();
    if (!id.valid()) return nullptr;
    GameObject* g = b.make(tmpl, pos, rot);
    RoomView* v = g ? g->get_component<RoomView>() : nullptr;
    if (!v) {
        // When no object was made, `make` has already logged the reason.
        if (g) {
            log::warning("room: template \"" + tmpl + "\" has no RoomView on its root");
            destroy_immediate(g);
        }
        b.core->release_view(id);
        return nullptr;
    }
    // The id is set before `add_view`, which uses it as the key. Sending comes last, so other
    // clients hear only of an object that exists here.
    v->id_ = id;
    v->owner_ = local_player().actor;
    v->template_ = tmpl;
    b.add_view(*v);
    b.core->send_instantiate(id, tmpl, pos, rot, group);
    return g;
}

bool destroy(GameObject& object) {
    Binding& b = B();
    RoomView* v = object.get_component<RoomView>();
    // Scene objects are refused even on the master, for whom `is_mine` is true.
    if (!v || v->id_.scene != 0 || !v->is_mine()) {
        log::warning("room: only the owner destroys a networked object (" + object.name() + ")");
        return false;
    }
    b.core->send_destroy(v->id_);
    // Dropped at once, so the object sends no more streams and incoming calls no longer find it.
    b.views.erase(v->id_);
    eng::destroy(object);
    return true;
}

void set_send_rate(float per_second) { B().send_rate = per_second; }
void set_template_folders(std::vector<std::string> folders) { B().folders = std::move(folders); }
const std::vector<std::string>& delivered_calls() { return B().delivered; }

void register_room_module() {
    // A second registration would add the hooks twice and run `frame_start` and `write_streams`
    // twice per frame.
    static bool done = false;
    if (done) return;
    done = true;
    // Scene objects take their id from the scene and the file's object id, found once the file's
    // objects exist.
    auto& info = const_cast<TypeInfo&>(register_type<RoomView>());
    info.after_load = [](Component& c, LoadContext& ctx) {
        Ref<RoomView> ref(static_cast<RoomView*>(&c));
        std::string stem = std::filesystem::path(ctx.file).stem().string();
        // A plain pointer: the fixup must run while the load context still exists. The component
        // is held by `Ref` instead, since it may be gone by then.
        LoadContext* cx = &ctx;
        ctx.fixups.push_back([ref, stem, cx] {
            RoomView* v = ref.get();
            if (!v || v->id().valid()) return;
            Scene* s = v->game_object().scene();
            // A scene file's stem equals the scene's name: "maps/arena.scene" gives "arena". A
            // template "crate" loaded into that scene does not match and is left without an id.
            if (!s || s->name != stem) return;  // a template's copy: its id comes with instantiation
            long long file_id = 0;
            for (auto& [id, g] : cx->objects)
                if (g == &v->game_object()) file_id = id;
            // A positive `viewID` takes precedence: 12 with file id 480 gives 12, while 0 gives
            // 480.
            int number = v->viewID > 0 ? v->viewID : static_cast<int>(file_id);
            // An object not found in the file's table leaves `file_id` at 0, and without a
            // `viewID` it stays unbound, so `rpc` refuses to send for it.
            if (number <= 0) return;
            // The id comes only from the scene's name and the number, so clients that load the
            // same scene reach the same id without exchanging a message.
            Binding::get().bind_scene_view(*v, ViewId{scene_key(s->name), static_cast<uint32_t>(number)});
        });
    };
    Engine::add_hook(Phase::Input, [] { B().frame_start(); });
    Engine::add_hook(Phase::AfterLateUpdate, [] { B().write_streams(); });
    // Clears what belongs to the running session. The choice of server, template folders, send
    // rate and scene sync are left as they were set.
    Engine::add_reset_hook([] {
        Binding& b = B();
        b.views.clear();
        b.pending.clear();
        b.delivered.clear();
        b.last_send = -1e9;  // the clock starts again: the first frame in a room streams
        b.queue = true;
        b.server.reset();
        b.net.reset();
        b.make_core();
    });
}

}  // namespace room
