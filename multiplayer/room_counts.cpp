/*
 * Applies increments to whole-number room and player properties without losing changes made by
 * other clients. Changes are queued per counter, and a pump after each update folds a queue into
 * one conditional write that holds only if the property still has the value it was based on. A
 * counter has at most one write in flight, and its changes leave the queue only once that write is
 * accepted.
 */
#include "multiplayer/room_counts.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

#include "platform/engine.h"
#include "platform/room.h"

namespace multiplayer::room_counts {

namespace {

struct Change {
    int delta, floor;
};

struct Flight {
    room::Wire expected;  // what the key held when sent (absent: monostate)
    int32_t value = 0;
    // Our accepted writes to this key at sending time; a higher count later means this one landed.
    uint32_t accepted_before = 0;
    size_t changes = 0;  // how many of the queue's first changes it carries
};

struct Counter {
    std::deque<Change> queue;
    std::optional<Flight> flight;
};

// Keyed by (actor, key): 0 for the room, else the local player's number when the change was made.
std::map<std::pair<int32_t, std::string>, Counter>& counters() {
    static std::map<std::pair<int32_t, std::string>, Counter> c;
    return c;
}

// A missing property counts as 0, and so does one of another type, which is warned about once for
// all counters together.
int32_t current(int32_t actor, const std::string& key) {
    const room::Props* p = actor == 0 ? &room::room_props() : room::props_of(room::local_player());
    if (!p) return 0;
    auto it = p->find(key);
    if (it == p->end()) return 0;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    static bool warned = false;
    if (!warned) {
        eng::log::warning("room counter \"" + key + "\" holds no whole number; counting from 0");
        warned = true;
    }
    return 0;
}

room::Wire raw(int32_t actor, const std::string& key) {
    const room::Props* p = actor == 0 ? &room::room_props() : room::props_of(room::local_player());
    if (!p) return {};
    auto it = p->find(key);
    return it == p->end() ? room::Wire{} : it->second;
}

// The floor applies after each change, not to the sum: from 1, changes of -3 and +2 with floor 0
// give 0 and then 2, where summing first would give 0. The 64-bit step keeps the addition from
// overflowing before the clamp.
int32_t apply(int32_t v, const std::deque<Change>& q, size_t n) {
    int64_t x = v;
    for (size_t i = 0; i < n; ++i) {
        x += q[i].delta;
        x = std::max<int64_t>(x, q[i].floor);
        x = std::clamp<int64_t>(x, INT32_MIN, INT32_MAX);
    }
    return static_cast<int32_t>(x);
}

void add(int32_t actor, const std::string& key, int delta, int floor) {
    if (!room::in_room()) {
        eng::log::warning("room counter \"" + key + "\" changed outside a room; ignored");
        return;
    }
    counters()[{actor, key}].queue.push_back({delta, floor});
}

}  // namespace

void add_to_local(const std::string& key, int delta, int floor) { add(room::local_player().actor, key, delta, floor); }
void add_to_room(const std::string& key, int delta, int floor) { add(0, key, delta, floor); }

int waiting() {
    int n = 0;
    for (auto& [k, c] : counters()) n += static_cast<int>(c.queue.size());
    return n;
}

void pump() {
    auto& all = counters();
    if (all.empty()) return;
    if (!room::in_room()) {
        if (int n = waiting()) eng::log::info("room left: " + std::to_string(n) + " counter changes dropped");
        all.clear();
        return;
    }
    int32_t me = room::local_player().actor;
    for (auto it = all.begin(); it != all.end();) {
        auto& [id, c] = *it;
        auto& [actor, key] = id;
        if (actor != 0 && actor != me) {  // another room's player number: its changes went with it
            it = all.erase(it);
            continue;
        }
        uint32_t accepted = room::own_prop_writes(actor, key);
        if (c.flight) {
            // Must be tested before the value: our own accepted write also changes the property,
            // and taking it for someone else's would send the same changes again.
            if (accepted > c.flight->accepted_before) {  // ours landed
                // Changes queued while the write was under way lie behind these and stay for the
                // next one.
                c.queue.erase(c.queue.begin(), c.queue.begin() + static_cast<long>(c.flight->changes));
                c.flight.reset();
            } else if (!room::wire_equal(raw(actor, key), c.flight->expected)) {  // someone else's came first
                c.flight.reset();
            }
        }
        if (!c.flight && !c.queue.empty()) {
            Flight f;
            f.expected = raw(actor, key);
            f.changes = c.queue.size();
            // Worked out afresh for each attempt: two +1 changes on 4 send 6; if another client
            // makes it 5 first, the retry sends 7.
            f.value = apply(current(actor, key), c.queue, f.changes);
            f.accepted_before = accepted;
            room::Props change{{key, f.value}};
            room::Props expected{{key, f.expected}};  // absent stays "only while still absent"
            bool sent = actor == 0 ? room::set_room_props(change, expected) : room::set_local_props(change, expected);
            // A refused send leaves no flight, so the next pump tries again with the queue intact.
            if (sent) c.flight = f;
        }
        if (c.queue.empty() && !c.flight) it = all.erase(it);
        else ++it;
    }
}

void install() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Engine::add_hook(eng::Phase::AfterUpdate, pump);
    eng::Engine::add_reset_hook([] { counters().clear(); });
}

}  // namespace multiplayer::room_counts
