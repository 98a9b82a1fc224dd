// What the world's components need from the rest of free-roam play and from the room service, in one
// place: the player's creature, its session controller, and buffered calls to every client.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace freeroam::world {

// The creature the game controller handed over for this map; null before it exists.
eng::GameObject* player();

// Whether a contact comes from this client's own creature: tagged "Player" and, online, not under
// another client's view (another player's copy is tagged alike but deals nothing here).
bool own_creature(const eng::GameObject& g);

// The creature's session controller: a building's accepted hit (can_increase false) and the collapse
// cadence feed its combo. Nothing happens without a creature.
void session_on_destroying(bool can_increase_multiplier);

// Online state changes are buffered calls by method name to every client, the sender included
// (through shell::Rooms; without a room service the handler runs on this client only).
void call_all_buffered(eng::Component& c, std::string_view method);

// One random clip of the list as a one-shot; nothing without a source or clips.
void play_random_clip(eng::AudioSource* source, const std::vector<std::shared_ptr<eng::AudioClip>>& clips);

// The per-session channels between the session and the world go through the store (shell::keys) and
// only through here.
// "utok": the creature's attack state for the world's contacts: 0 none, 1 the stick pushed hard, 2 attacking.
void set_attack_state(int state);
int attack_state();
// "SkoreDomy" is a pending score for the session's next poll: several payouts within one poll add up.
void add_pending_score(int score);
int pending_score();
void clear_pending_score();

// What the world has lost since the engine's last reset: each counts once, when a building's collapse
// ends, a car explodes, a standing human is knocked down. Each of these moments also writes one info
// log line ("building collapsed: ", "car exploded: ", "human knocked down: " and the object's name).
struct Losses {
    int buildings = 0, cars = 0, humans = 0;
};
Losses& losses();

}  // namespace freeroam::world
