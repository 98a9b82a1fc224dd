#include "multiplayer/register.h"

#include "multiplayer/kitten/kitten.h"
#include "multiplayer/lobby.h"
#include "multiplayer/online_hud.h"
#include "multiplayer/room_counts.h"
#include "multiplayer/shooter/player.h"
#include "platform/describe.h"

namespace multiplayer {

void register_types() {
    eng::register_type<UIRootControllerMP>();
    register_lobby_types();
    register_shooter_types();
    register_kitten_types();
    room_counts::install();
}

}  // namespace multiplayer
