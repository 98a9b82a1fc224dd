#include "app/game.h"

#include "ads/register.h"
#include "battle/register.h"
#include "freeroam/register.h"
#include "multiplayer/register.h"
#include "shell/register.h"

namespace dino {

void register_game_types() {
    static bool done = false;
    if (done) return;
    done = true;
    // The base first: every subsystem's types may name the shell's. Each subsystem's
    // register_types() also provides its shell services (the rest answer with their null objects).
    shell::register_types();
    freeroam::register_types();
    multiplayer::register_types();
    battle::register_types();
    ads::register_types();
}

}  // namespace dino
