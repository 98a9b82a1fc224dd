/*
 * Answers the shell's questions about the online game by forwarding them to the engine's room
 * client, mostly as one-line conversions. Two sources sit behind it: the client's own state, and
 * the match controller on the object tagged "Room", which is looked up again on each use because
 * it exists only while a match scene has one. No state is kept here, so each answer reflects the
 * moment of the call.
 */
#include "multiplayer/room_service.h"

#include "multiplayer/match.h"
#include "platform/room.h"

using namespace eng;

namespace multiplayer {

namespace {
RoomMultiplayerMenu* match_controller() {
    GameObject* g = find_with_tag("Room");
    return g ? g->get_component<RoomMultiplayerMenu>() : nullptr;
}
}  // namespace

bool RoomService::connected() const { return room::connected(); }
bool RoomService::never_connected() const { return room::state() == room::State::NeverConnected; }
void RoomService::set_automatic_scene_sync(bool on) { room::set_automatically_sync_scene(on); }
void RoomService::set_message_queue_running(bool on) { room::set_message_queue(on); }
void RoomService::connect(std::string_view game_version) { room::connect(std::string(game_version)); }
void RoomService::set_nickname(std::string_view name) { room::set_nickname(std::string(name)); }
void RoomService::leave_room() { room::leave_room(true); }
void RoomService::disconnect() { room::disconnect(); }

std::vector<std::string> RoomService::room_list() const {
    std::vector<std::string> names;
    for (const room::RoomInfo& r : room::room_list()) names.push_back(r.name);
    return names;
}

GameObject* RoomService::local_creature() const {
    RoomMultiplayerMenu* m = match_controller();
    return m ? m->kocka.get() : nullptr;
}

bool RoomService::owns_view(const GameObject& g) const {
    room::RoomView* v = room::RoomView::get(g);
    return v && v->is_mine();
}

// True only for another player's object inside a room: scene objects, views without a valid id and
// this client's own objects all give false.
bool RoomService::remote_copy(const GameObject& g) const {
    room::RoomView* v = room::RoomView::get(g);
    return v && room::in_room() && v->id().valid() && !v->is_scene_object() && !v->is_mine();
}

// The controller removes the food through the room; without one it is merely hidden on this
// client.
void RoomService::destroy_food(GameObject& food) {
    if (RoomMultiplayerMenu* m = match_controller()) {
        m->DestroyZradlo(&food);
        return;
    }
    log::warning("room: no match controller to remove " + food.name() + "; it goes here only");
    food.set_active(false);
}

// AllBuffered also replays the call to players who join later, so the method's effect must still
// make sense then.
void RoomService::call_all_buffered(Component& c, std::string_view method) {
    room::RoomView* v = room::RoomView::get(c);
    if (!room::in_room() || !v) {
        // Outside a room (or an object without a view) the change happens on this client alone.
        call_method(c, method);
        return;
    }
    v->rpc(std::string(method), room::Target::AllBuffered);
}

bool RoomService::set_player_property(std::string_view key, std::string_view value) {
    if (!room::in_room()) return false;
    return room::set_local_props({{std::string(key), std::string(value)}});
}

}  // namespace multiplayer
