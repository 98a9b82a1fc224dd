// The room service as the game sees it: the client's connection, the local player's creature and
// properties, and the networked views. Provided by the online subsystem; the null object is a client
// that never connects (single-player), owns no view, publishes nothing, and runs a call meant for every
// client on this one only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace shell {

class Rooms {
public:
    virtual ~Rooms() = default;
    static Rooms& none();

    virtual bool connected() const = 0;                            // in the room service now
    virtual bool never_connected() const = 0;                      // the client is in its fresh state
    virtual void set_automatic_scene_sync(bool on) = 0;            // the room's master picks the scene
    virtual void set_message_queue_running(bool on) = 0;           // incoming calls are delivered
    virtual void connect(std::string_view game_version) = 0;       // joins the service with these settings
    virtual void set_nickname(std::string_view name) = 0;          // the name other players see
    virtual void leave_room() = 0;                                  // leaves the current room
    virtual void disconnect() = 0;                                  // leaves the service
    virtual std::vector<std::string> room_list() const = 0;        // the open rooms' names
    virtual eng::GameObject* local_creature() const = 0;           // the local player's body once spawned
    virtual bool owns_view(const eng::GameObject& g) const = 0;    // this client owns g's networked view
    virtual bool remote_copy(const eng::GameObject& g) const = 0;  // g is under another client's view
    virtual void destroy_food(eng::GameObject& food) = 0;          // removes a food item for every client
    // A remote call by method name to c's copies on every client, this one included, kept for late joiners.
    virtual void call_all_buffered(eng::Component& c, std::string_view method) = 0;
    // Publishes a property of the local player; false when there is no room service to publish to.
    virtual bool set_player_property(std::string_view key, std::string_view value) = 0;
};

}  // namespace shell
