#include "app/room_setup.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "multiplayer/wire.h"
#include "platform/engine.h"
#include "platform/room.h"
#include "platform/scenes.h"

namespace dino {

using namespace eng;

namespace {

bool is_number(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// Script literals: true/false, an integer, a number with '.', else a string.
room::Wire literal(const std::string& raw) {
    if (raw == "true") return true;
    if (raw == "false") return false;
    char* end = nullptr;
    if (raw.find('.') == std::string::npos) {
        long v = std::strtol(raw.c_str(), &end, 10);
        if (!raw.empty() && end && !*end) return static_cast<int32_t>(v);
    }
    float f = std::strtof(raw.c_str(), &end);
    if (!raw.empty() && end && !*end) return f;
    return raw;
}

const std::set<std::string>& ops() {
    static const std::set<std::string> o = {"==", "!=", "<", "<=", ">", ">="};
    return o;
}

template <class T>
bool compare(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

bool compare_wire(const room::Wire& have, const std::string& op, const std::string& want) {
    if (std::holds_alternative<std::monostate>(have)) return op == "!=" ? want != "absent" : want == "absent" && op == "==";
    if (auto* s = std::get_if<std::string>(&have)) return compare(*s, op, want);
    if (auto* b = std::get_if<bool>(&have)) return compare(std::string(*b ? "true" : "false"), op, want);
    double h = 0;
    if (auto* i = std::get_if<int32_t>(&have)) h = *i;
    else if (auto* f = std::get_if<float>(&have)) h = *f;
    else return compare(room::to_text(have), op, want);
    if (!is_number(want)) return false;
    return compare(h, op, std::strtod(want.c_str(), nullptr));
}

std::string state_token(room::State s) {
    std::string t = room::state_name(s);
    for (char& c : t)
        if (c == ' ') c = '_';
    return t;
}

room::Target target_of(const std::string& t) {
    if (t == "others") return room::Target::Others;
    if (t == "master") return room::Target::MasterClient;
    if (t == "buffered") return room::Target::AllBuffered;
    return room::Target::All;
}

Ref<GameObject>& last_instance() {
    static Ref<GameObject> g;
    return g;
}

int fail(const Command& c, const std::string& what) {
    std::fprintf(stderr, "line %d failed: %s\n  %s\n", c.line, c.text.c_str(), what.c_str());
    return kExpectFailed;
}

// Frames follow the wall clock while a real server keeps time: game time, server time and timeouts agree.
void pace() {
    using clock = std::chrono::steady_clock;
    static clock::time_point base;
    static double base_game = -1;
    double game = Time::unscaled_time();
    auto now = clock::now();
    if (base_game < 0 || game < base_game) {
        base = now;
        base_game = game;
        return;
    }
    double wall = std::chrono::duration<double>(now - base).count();
    double ahead = (game - base_game) - wall;
    if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
    else if (ahead < -0.25) base_game = -1;  // far behind (a slow frame): start again from here
}

}  // namespace

bool setup_room(const std::string& option, std::string& error) {
    std::string opt = option;
    if (opt.empty()) {
        opt = "local";
        std::ifstream in(Resources::root() / "settings.json");
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_discarded() && j.is_object() && j.contains("room")) {
            if (j["room"].is_string()) opt = j["room"].get<std::string>();
            else log::warning("settings.json: \"room\" is not a string; using the local server");
        }
    }
    room::set_template_folders(multiplayer::kNetworkTemplateFolders);
    static bool pacing_hooked = false;
    static bool remote = false;
    if (opt == "local") {
        room::use_local_server(multiplayer::server_settings());
        remote = false;
        return true;
    }
    size_t colon = opt.rfind(':');
    if (colon == std::string::npos || colon == 0 || !is_number(opt.substr(colon + 1))) {
        error = "--room takes local or HOST:PORT, not '" + opt + "'";
        return false;
    }
    long port = std::strtol(opt.c_str() + colon + 1, nullptr, 10);
    if (port <= 0 || port > 65535) {
        error = "--room port out of range: " + opt;
        return false;
    }
    room::use_remote_server(opt.substr(0, colon), static_cast<uint16_t>(port));
    remote = true;
    if (!pacing_hooked) {
        pacing_hooked = true;
        Engine::add_hook(Phase::EndOfFrame, [] {
            if (remote) pace();
        });
    }
    return true;
}

bool check_room_command(const Command& c, std::string& err) {
    const auto& a = c.args;
    if (a[0] == "say") {
        if (a.size() < 2) err = "say needs a text";
        return a.size() >= 2;
    }
    auto want = [&](size_t k) {
        if (a.size() != k) err = "'room " + (a.size() > 1 ? a[1] : std::string()) + "' takes " + std::to_string(k - 2) + " argument(s)";
        return a.size() == k;
    };
    if (a.size() < 2) {
        err = "room needs a command (connect, create, join, random, leave, disconnect, nick, set, setroom, instantiate, rpc, queue)";
        return false;
    }
    const std::string& v = a[1];
    if (v == "connect" || v == "join" || v == "nick") return want(3);
    if (v == "random" || v == "leave" || v == "disconnect") return want(2);
    if (v == "set" || v == "setroom") return want(4);
    if (v == "queue") {
        if (!want(3)) return false;
        if (a[2] != "on" && a[2] != "off") err = "room queue takes on or off";
        return a[2] == "on" || a[2] == "off";
    }
    if (v == "create") {
        if (!want(5)) return false;
        if (!is_number(a[3]) || !is_number(a[4])) err = "room create NAME MAX TTL takes numbers for MAX and TTL";
        return is_number(a[3]) && is_number(a[4]);
    }
    if (v == "instantiate") {
        if (!want(6)) return false;
        for (size_t i = 3; i < 6; ++i)
            if (!is_number(a[i])) {
                err = "'" + a[i] + "' is not a number";
                return false;
            }
        return true;
    }
    if (v == "rpc") {
        if (a.size() < 4) {
            err = "room rpc METHOD all|others|master|buffered [VALUES...]";
            return false;
        }
        static const std::set<std::string> t = {"all", "others", "master", "buffered"};
        if (!t.count(a[3])) err = "unknown target '" + a[3] + "'";
        return t.count(a[3]) > 0;
    }
    err = "unknown room command '" + v + "'";
    return false;
}

bool check_room_expect(const std::vector<std::string>& a, size_t from, size_t to, std::string& err) {
    size_t n = to - from;
    const std::string& f = a[from];
    auto op_at = [&](size_t i) {
        if (!ops().count(a[i])) err = "unknown comparison '" + a[i] + "'";
        return ops().count(a[i]) > 0;
    };
    if (f == "player") {
        if (n != 5) {
            err = "expect player NICK|local KEY OP VALUE";
            return false;
        }
        return op_at(from + 3);
    }
    if (n < 2) {
        err = "expect room state|players|master|listed|notlisted|prop|name|calls ...";
        return false;
    }
    const std::string& what = a[from + 1];
    if (what == "state" || what == "master" || what == "listed" || what == "notlisted" || what == "name") {
        if (n != 3) err = "'room " + what + "' takes 1 argument";
        return n == 3;
    }
    if (what == "players" || what == "calls") {
        if (n != 4) {
            err = "'room " + what + "' takes OP VALUE";
            return false;
        }
        return op_at(from + 2);
    }
    if (what == "prop") {
        if (n != 5) {
            err = "expect room prop KEY OP VALUE";
            return false;
        }
        return op_at(from + 3);
    }
    err = "unknown room check '" + what + "'";
    return false;
}

int run_room_command(const Command& c) {
    const auto& a = c.args;
    if (a[0] == "say") {
        std::string text;
        for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        return kOk;
    }
    const std::string& v = a[1];
    bool ok = true;
    if (v == "connect") {
        room::set_automatically_sync_scene(true);
        room::set_message_queue(true);
        ok = room::connect(a[2]);
    } else if (v == "create") {
        room::RoomOptions o;
        o.max_players = static_cast<int>(std::strtol(a[3].c_str(), nullptr, 10));
        o.player_ttl_ms = static_cast<int>(std::strtol(a[4].c_str(), nullptr, 10));
        ok = room::create_room(a[2], o);
    } else if (v == "join") {
        ok = room::join_room(a[2]);
    } else if (v == "random") {
        ok = room::join_random_room();
    } else if (v == "leave") {
        ok = room::leave_room();
    } else if (v == "disconnect") {
        room::disconnect();
    } else if (v == "nick") {
        room::set_nickname(a[2]);
    } else if (v == "set") {
        ok = room::set_local_props({{a[2], literal(a[3])}});
    } else if (v == "setroom") {
        ok = room::set_room_props({{a[2], literal(a[3])}});
    } else if (v == "queue") {
        room::set_message_queue(a[2] == "on");
    } else if (v == "instantiate") {
        Vec3 p{std::stof(a[3]), std::stof(a[4]), std::stof(a[5])};
        GameObject* g = room::instantiate(a[2], p, Quat::identity());
        ok = g != nullptr;
        if (g) last_instance() = g;
    } else if (v == "rpc") {
        GameObject* g = last_instance().get();
        room::RoomView* view = g ? g->get_component<room::RoomView>() : nullptr;
        if (!view) return fail(c, "no object instantiated by this script to call on");
        room::Args args;
        for (size_t i = 4; i < a.size(); ++i) args.push_back(literal(a[i]));
        ok = view->rpc(a[2], target_of(a[3]), args);
    }
    if (!ok) return fail(c, "the room service refused it in state " + state_token(room::state()));
    return kOk;
}

bool room_holds(const std::vector<std::string>& a, size_t from, std::string& expected, std::string& seen) {
    if (a[from] == "player") {
        const std::string &who = a[from + 1], &key = a[from + 2], &op = a[from + 3], &want = a[from + 4];
        expected = "player " + who + " " + key + " " + op + " " + want;
        room::PlayerRef p{};
        if (who == "local") p = room::local_player();
        else
            for (auto q : room::players())
                if (room::nick_of(q) == who) p = q;
        const room::Props* props = room::props_of(p);
        if (!props) {
            seen = "no such player in the room";
            return false;
        }
        auto it = props->find(key);
        room::Wire have = it == props->end() ? room::Wire{} : it->second;
        seen = key + " = " + room::to_text(have);
        return compare_wire(have, op, want);
    }
    const std::string& what = a[from + 1];
    if (what == "state") {
        expected = "room state " + a[from + 2];
        seen = state_token(room::state());
        return seen == a[from + 2];
    }
    if (what == "players") {
        expected = "room players " + a[from + 2] + " " + a[from + 3];
        int n = room::room_player_count();
        seen = std::to_string(n) + " player(s)";
        return compare_wire(room::Wire{int32_t{n}}, a[from + 2], a[from + 3]);
    }
    if (what == "master") {
        expected = "master " + a[from + 2];
        seen = room::in_room() ? "master " + room::nick_of(room::master_client()) : "not in a room";
        return room::in_room() && room::nick_of(room::master_client()) == a[from + 2];
    }
    if (what == "name") {
        expected = "room " + a[from + 2];
        seen = room::in_room() ? "room " + room::room_name() : "not in a room";
        return room::in_room() && room::room_name() == a[from + 2];
    }
    if (what == "listed" || what == "notlisted") {
        bool want = what == "listed";
        expected = "room " + a[from + 2] + (want ? " listed" : " not listed");
        seen = "listed:";
        bool found = false;
        for (auto& r : room::room_list()) {
            seen += " " + r.name + " (" + std::to_string(r.players) + "/" + std::to_string(r.max_players) + ")";
            found = found || r.name == a[from + 2];
        }
        return found == want;
    }
    if (what == "calls") {
        // The delivered calls, comma-joined, e.g. "Shake,HitDestroy,KillMP".
        std::string joined;
        for (auto& m : room::delivered_calls()) joined += (joined.empty() ? "" : ",") + m;
        expected = "calls " + a[from + 2] + " " + a[from + 3];
        seen = "calls " + (joined.empty() ? std::string("(none)") : joined);
        return compare(joined, a[from + 2], a[from + 3]);
    }
    // prop
    const std::string &key = a[from + 2], &op = a[from + 3], &want = a[from + 4];
    expected = "room prop " + key + " " + op + " " + want;
    room::Wire have = room::room_prop(key);
    seen = key + " = " + room::to_text(have);
    return compare_wire(have, op, want);
}

}  // namespace dino
