// The room service in the runner: which server (`--room local|HOST:PORT`), wall-clock pacing with a
// real server, the `room ...` and `say` script commands and the `expect room|player ...` checks.
#pragma once
#include <string>
#include <vector>

#include "app/runner.h"

namespace dino {

// "local" (an in-process server on the engine's clock) or HOST:PORT. Empty reads assets/settings.json
// ("room", default "local"). False with a message when the value is malformed.
bool setup_room(const std::string& option, std::string& error);

bool check_room_command(const Command& c, std::string& error);
bool check_room_expect(const std::vector<std::string>& a, size_t from, size_t to, std::string& error);
// 0 when done; else an exit code after printing what went wrong.
int run_room_command(const Command& c);
bool room_holds(const std::vector<std::string>& a, size_t from, std::string& expected, std::string& seen);

struct RoomdOptions {
    int port = 0;
    std::string bind = "127.0.0.1";
    double stats_every = 0;  // seconds; 0: only at exit
};
int roomd(const RoomdOptions& o);

}  // namespace dino
