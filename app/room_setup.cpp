/*
 * Chooses the room server from the option or settings.json: an in-process one for local, or a
 * remote HOST:PORT. A remote server runs on real time, so an end-of-frame hook then slows the
 * frames to the wall clock. Static state keeps that hook single across calls and lets a later
 * local choice switch it off.
 */
#include "app/room_setup.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "multiplayer/wire.h"
#include "platform/engine.h"
#include "platform/room.h"
#include "platform/scenes.h"

namespace dino {

using namespace eng;

namespace {

// strtod must consume the whole text, so 80x fails. Empty text is refused first, because there end
// would also point at the terminator.
bool is_number(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// Script literals: true/false, an integer, a number with '.', else a string.
// Frames follow the wall clock while a real server keeps time: game time, server time and timeouts agree.
void pace() {
    using clock = std::chrono::steady_clock;
    static clock::time_point base;
    static double base_game = -1;
    double game = Time::unscaled_time();
    auto now = clock::now();
    // First call, or game time went backwards: measure from here.
    if (base_game < 0 || game < base_game) {
        base = now;
        base_game = game;
        return;
    }
    double wall = std::chrono::duration<double>(now - base).count();
    double ahead = (game - base_game) - wall;
    // With 2.0 s of game time and 1.9 s of wall time since the base, it sleeps 0.1 s. A small lag
    // keeps the base, so later frames catch up.
    if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
    else if (ahead < -0.25) base_game = -1;  // far behind (a slow frame): start again from here
}

}  // namespace

bool setup_room(const std::string& option, std::string& error) {
    std::string opt = option;
    if (opt.empty()) {
        opt = "local";
        std::ifstream in(Resources::root() / "settings.json");
        // With exceptions off, a missing or malformed file gives a discarded value and opt stays
        // local.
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
    // The last colon separates the port, so the host may contain colons itself: ::1:7000 gives ::1
    // and 7000.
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

}  // namespace dino
