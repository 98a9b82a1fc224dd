// The room service in the runner: which server (`--room local|HOST:PORT`) with wall-clock pacing
// for a real one, and the room server process. The script commands are in app/commands_room.cpp.
#pragma once
#include <string>

namespace dino {

// "local" (an in-process server on the engine's clock) or HOST:PORT. Empty reads assets/settings.json
// ("room", default "local"). False with a message when the value is malformed.
bool setup_room(const std::string& option, std::string& error);


struct RoomdOptions {
    int port = 0;
    std::string bind = "127.0.0.1";
    double stats_every = 0;  // seconds; 0: only at exit
};
int roomd(const RoomdOptions& o);

}  // namespace dino
