// The room service from a script, as a component would drive it, and its checks; `say` prints a
// line for a harness that runs several players.
#include <cstdio>

#include "app/commands.h"
#include "platform/engine.h"
#include "platform/room.h"

namespace dino {

using namespace eng;

namespace {


// A script value as a wire value: true/false, an int, a float, else a text (quoted: always a text).
room::Wire wire_of(const Arg& a) {
    // The cast loses nothing: convert gives the type Int only to values that fit an int.
    if (a.type == Arg::Type::Int) return static_cast<int32_t>(a.integer);
    // Sends the float `real`, not the double `number`, which keeps the digits as written for
    // comparisons.
    if (a.type == Arg::Type::Float) return a.real;
    // Only the exact unquoted words become bools; "True" or a quoted "true" goes out as a text.
    if (!a.quoted && (a.text == "true" || a.text == "false")) return a.text == "true";
    return a.text;
}

// Numbers compare as numbers, texts and bools as their words; "absent" names a missing key.
bool compare_wire(const room::Wire& have, int op, const Arg& want) {
    // A missing key satisfies just "== absent". Every other comparison fails, "!= 5" included, so
    // a check cannot pass merely because the property has not arrived.
    if (std::holds_alternative<std::monostate>(have)) return want.text == "absent" && (op == 0);
    // Texts compare character by character with the token as written, so a stored text "10" is
    // less than 9, and a stored text "5" equals an unquoted 5.
    if (auto* s = std::get_if<std::string>(&have)) return compare(*s, op, want.text);
    if (auto* b = std::get_if<bool>(&have)) return compare(std::string(*b ? "true" : "false"), op, want.text);
    // From here on the stored value is no text or bool. Set against a text it can only be
    // different, so != holds and the other operators do not.
    if (want.type == Arg::Type::Text) return op == 1;
    // int32_t and float both widen to double exactly, so a stored int 2 equals a written 2.0.
    double h = 0;
    if (auto* i = std::get_if<int32_t>(&have)) h = *i;
    else if (auto* f = std::get_if<float>(&have)) h = *f;
    else return false;
    return compare(h, op, want.number);
}

// A script token for a state must be one word, so the spaces in the state's name become
// underscores. Both the "room state" check and the refusal message use this form.
std::string state_word(room::State s) {
    std::string t = room::state_name(s);
    for (char& c : t)
        if (c == ' ') c = '_';
    return t;
}

// One slot shared by the handlers: "room instantiate" fills it, "room move" and "room rpc" read
// it, and a second instantiate replaces the first object. Readers must test get() for null, as
// nothing may have been instantiated yet.
Ref<GameObject>& last_instance() {
    static Ref<GameObject> g;
    return g;
}

// Reads the state after the request was turned down, so the message shows the state that goes with
// the refusal.
int refused(const Command& c) {
    return fail(c, "the room service to take it", "refused in state " + state_word(room::state()));
}

// Turns a service call's bool into an exit code. True means only that the call was taken; a script
// looks at the outcome with checks such as "room state".
int done(const Command& c, bool ok) { return ok ? kOk : refused(c); }

}  // namespace

// Handlers find their arguments in c.values, counted after the row's words: for "room create lobby
// 4 60000", values[0] is the name, values[1] the 4 and values[2] the 60000. None of these handlers
// steps a frame, so a script must let time run itself.
CommandGroup room_commands_group() {
    CommandGroup g;
    g.commands = {
        {"say", {word("TEXT")},
         [](const Command& c, const Runner&) {
             std::printf("%s\n", c.values[0].text.c_str());
             // Standard output to a pipe is usually buffered in blocks; without the flush a
             // harness could get the line long after it was said.
             std::fflush(stdout);
             return kOk;
         }},
        // One line about the room: its name and its players in join order, with their "Kills".
        {"room dump", {},
         [](const Command&, const Runner&) {
             if (!room::in_room()) {
                 std::printf("room: not in a room (%s)\n", room::state_name(room::state()));
             } else {
                 std::string line = "room " + room::room_name() + ":";
                 for (room::PlayerRef p : room::players()) {
                     const room::Props* props = room::props_of(p);
                     // A player may have no properties or no "Kills" yet; both print as "none".
                     // Two players give a line like "room lobby: ann (Kills 3) bob (Kills none)".
                     auto kills = props ? room::get<int32_t>(*props, "Kills") : std::nullopt;
                     line += " " + room::nick_of(p) + " (Kills " + (kills ? std::to_string(*kills) : "none") + ")";
                 }
                 std::printf("%s\n", line.c_str());
             }
             std::fflush(stdout);
             return kOk;
         }},
        {"room connect", {word("VERSION")},
         [](const Command& c, const Runner&) {
             // Set before connecting, so that an earlier "room queue off" does not carry over into
             // the new connection.
             room::set_automatically_sync_scene(true);
             room::set_message_queue(true);
             return done(c, room::connect(c.values[0].text));
         }},
        {"room create", {word("NAME"), count(), count()},
         [](const Command& c, const Runner&) {
             room::RoomOptions o;
             // Larger values are cut to the cap without a message: a player count of 5000000
             // becomes 1048576. The type is spelled out because std::min needs both sides to have
             // the same one.
             o.max_players = static_cast<int>(std::min<long long>(c.values[1].integer, 1 << 20));
             o.player_ttl_ms = static_cast<int>(std::min<long long>(c.values[2].integer, 1 << 30));
             return done(c, room::create_room(c.values[0].text, o));
         }},
        // The master keeps its room in the scene it is in (no map load): members joining stay there too.
        {"room share", {}, [](const Command& c, const Runner&) { return done(c, room::share_scene()); }},
        {"room join", {word("NAME")}, [](const Command& c, const Runner&) { return done(c, room::join_room(c.values[0].text)); }},
        {"room random", {}, [](const Command& c, const Runner&) { return done(c, room::join_random_room()); }},
        {"room leave", {}, [](const Command& c, const Runner&) { return done(c, room::leave_room()); }},
        {"room disconnect", {},
         [](const Command&, const Runner&) {
             // The call gives no result to test, so this command cannot fail, whatever the state.
             room::disconnect();
             return kOk;
         }},
        {"room nick", {word("NICK")},
         [](const Command& c, const Runner&) {
             room::set_nickname(c.values[0].text);
             return kOk;
         }},
        {"room set", {word("KEY"), value()},
         [](const Command& c, const Runner&) { return done(c, room::set_local_props({{c.values[0].text, wire_of(c.values[1])}})); }},
        {"room setroom", {word("KEY"), value()},
         [](const Command& c, const Runner&) { return done(c, room::set_room_props({{c.values[0].text, wire_of(c.values[1])}})); }},
        {"room queue", {choice("on|off")},
         [](const Command& c, const Runner&) {
             // Choice 0 is "on", the first word in the row's list.
             room::set_message_queue(c.values[0].choice == 0);
             return kOk;
         }},
        {"room instantiate", {word("TEMPLATE"), real("X"), real("Y"), real("Z")},
         [](const Command& c, const Runner&) {
             Vec3 p{c.values[1].real, c.values[2].real, c.values[3].real};
             GameObject* obj = room::instantiate(c.values[0].text, p, Quat::identity());
             // Kept only on success, so after a refused instantiate the later "room move" and
             // "room rpc" still act on the previous object.
             if (obj) last_instance() = obj;
             return done(c, obj != nullptr);
         }},
        // Moves the object this script instantiated last (its owner's copy; the stream takes it along).
        {"room move", {real("X"), real("Y"), real("Z")},
         [](const Command& c, const Runner&) -> int {
             // Fails instead of skipping when there is no object, so that a script does not go on
             // as if something had moved.
             GameObject* obj = last_instance().get();
             if (!obj) return fail(c, "an object instantiated by this script", "none");
             obj->transform().set_position({c.values[0].real, c.values[1].real, c.values[2].real});
             return kOk;
         }},
        // A call without values on the object this script instantiated last.
        {"room rpc", {word("METHOD"), choice("all|others|master|buffered")},
         [](const Command& c, const Runner&) -> int {
             GameObject* obj = last_instance().get();
             // An object without a RoomView ends in the same failure as no object at all, since
             // the call goes through the view.
             room::RoomView* v = obj ? obj->get_component<room::RoomView>() : nullptr;
             if (!v) return fail(c, "an object instantiated by this script", "none");
             // Indexed by the choice, so the order must follow the row's words
             // "all|others|master|buffered": "master" is index 2 and gives MasterClient. A new
             // word needs an entry at the same place.
             static const room::Target targets[] = {room::Target::All, room::Target::Others, room::Target::MasterClient,
                                                    room::Target::AllBuffered};
             return done(c, v->rpc(c.values[0].text, targets[c.values[1].choice]));
         }},
    };
    // Checks fill `expected` and `seen` on every path, also when they hold, and work out `seen`
    // from the service at the moment of the call.
    g.checks = {
        {"room state", {word("STATE")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "room state " + a[0].text;
             seen = state_word(room::state());
             // An exact comparison with the underscored name, so case matters.
             return seen == a[0].text;
         }},
        {"room players", {op(), count()},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "room players " + a[0].text + " " + a[1].text;
             // compare takes both sides as one type, so the count is widened to match
             // Arg::integer.
             long long n = room::room_player_count();
             seen = std::to_string(n) + " player(s)";
             return compare(n, a[0].choice, a[1].integer);
         }},
        {"room master", {word("NICK")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "master " + a[0].text;
             seen = room::in_room() ? "master " + room::nick_of(room::master_client()) : "not in a room";
             // Being in a room is part of the condition: outside one the check fails, whatever
             // name the service would give for the master.
             return room::in_room() && room::nick_of(room::master_client()) == a[0].text;
         }},
        {"room name", {word("NAME")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "room " + a[0].text;
             seen = room::in_room() ? "room " + room::room_name() : "not in a room";
             return room::in_room() && room::room_name() == a[0].text;
         }},
        {"room listed", {word("NAME")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "room " + a[0].text + " in the lobby's list";
             seen = "listed:";
             // The loop does not stop at a match, so that `seen` shows the whole list, each room
             // as name and players out of the maximum, like "lobby (2/4)".
             bool found = false;
             for (auto& r : room::room_list()) {
                 seen += " " + r.name + " (" + std::to_string(r.players) + "/" + std::to_string(r.max_players) + ")";
                 found = found || r.name == a[0].text;
             }
             return found;
         }},
        {"room notlisted", {word("NAME")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "room " + a[0].text + " not in the lobby's list";
             seen = "listed:";
             bool found = false;
             for (auto& r : room::room_list()) {
                 seen += " " + r.name;
                 found = found || r.name == a[0].text;
             }
             // Not simply the opposite of "room listed": outside the lobby an empty list proves
             // nothing, so this check fails there too.
             return room::inside_lobby() && !found;
         }},
        {"room prop", {word("KEY"), op(), value()},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "room prop " + a[0].text + " " + a[1].text + " " + a[2].text;
             // The value keeps its wire type, and compare_wire picks the comparison by that type.
             room::Wire have = room::room_prop(a[0].text);
             seen = a[0].text + " = " + room::to_text(have);
             return compare_wire(have, a[1].choice, a[2]);
         }},
        // The remote calls delivered to objects here, comma-joined in order: "Shake,HitDestroy".
        {"room calls", {op(), word("METHODS")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             std::string joined;
             // The whole list is compared, not one entry: after Shake and HitDestroy, "== Shake"
             // fails and "== Shake,HitDestroy" holds.
             for (auto& m : room::delivered_calls()) joined += (joined.empty() ? "" : ",") + m;
             expected = "calls " + a[0].text + " " + a[1].text;
             // "(none)" is for the message only; the comparison below sees an empty text.
             seen = "calls " + (joined.empty() ? std::string("(none)") : joined);
             return compare(joined, a[0].choice, a[1].text);
         }},
        // A networked object of a player (by nickname) within a distance of a point, as this client sees it.
        {"room object", {word("NICK"), choice("near"), real("X"), real("Y"), real("Z"), real("DISTANCE")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             // The word "near" takes a[1], so the point is in a[2] to a[4] and the distance in
             // a[5].
             Vec3 p{static_cast<float>(a[2].real), static_cast<float>(a[3].real), static_cast<float>(a[4].real)};
             expected = "an object of " + a[0].text + " within " + a[5].text + " of (" + a[2].text + ", " + a[3].text +
                        ", " + a[4].text + ")";
             seen = "objects:";
             bool found = false;
             for (room::RoomView* v : find_objects_of_type<room::RoomView>()) {
                 // Objects that belong to the scene do not count, even if their owner has the
                 // nickname asked for.
                 if (v->is_scene_object() || room::nick_of(v->owner()) != a[0].text) continue;
                 Vec3 at = v->transform().position();
                 seen += " " + v->game_object().name() + " at " + room::to_text(at);
                 // The limit itself counts: from (0, 0, 0) an object at (3, 4, 0) is 5 away and
                 // passes with a distance of 5. The loop goes on after a hit so that `seen` lists
                 // all of the player's objects.
                 found = found || (at - p).magnitude() <= a[5].real;
             }
             return found;
         }},
        // A player's property, by nickname or "local".
        {"player", {word("NICK"), word("KEY"), op(), value()},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             expected = "player " + a[0].text + " " + a[1].text + " " + a[2].text + " " + a[3].text;
             // Stays at its default when no nickname matches, and the null test on the properties
             // below then reports it. If two players share a nickname, the last in the list is
             // taken.
             room::PlayerRef p{};
             // The word "local" is tested first, so another player with that nickname cannot be
             // reached by name.
             if (a[0].text == "local") p = room::local_player();
             else
                 for (auto q : room::players())
                     if (room::nick_of(q) == a[0].text) p = q;
             const room::Props* props = room::props_of(p);
             if (!props) {
                 seen = "no such player in the room";
                 return false;
             }
             auto it = props->find(a[1].text);
             // A missing key becomes an empty Wire, which lets "player local Kills == absent" hold
             // for a player who is in the room but has no such property.
             room::Wire have = it == props->end() ? room::Wire{} : it->second;
             seen = a[1].text + " = " + room::to_text(have);
             return compare_wire(have, a[2].choice, a[3]);
         }},
    };
    return g;
}

}  // namespace dino
