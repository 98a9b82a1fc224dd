// Integer counters kept in the room's properties ("Kills", "Deaths", the team scores): each change
// is written with the value it expects to replace, one write in flight per counter, and written
// again from the newer value when another client got there first, so no change is lost when several
// arrive at once. Changes wait here in order and are sent from a frame hook; a room left drops them.
//
//   room_counts::add_to_local("Kills", 1);         // this client's player
//   room_counts::add_to_room("Team1Score", 1);     // the room (keys any member may write)
//   room_counts::add_to_local("Kills", -400, 0);   // with a floor: the result never goes below 0
#pragma once
#include <climits>
#include <string>

namespace multiplayer::room_counts {

void add_to_local(const std::string& key, int delta, int floor = INT_MIN);
void add_to_room(const std::string& key, int delta, int floor = INT_MIN);
// Changes not yet accepted by the server, for tests and the runner.
int waiting();
// Sends, confirms and retries; installed once as a frame hook by install().
void pump();
void install();

}  // namespace multiplayer::room_counts
