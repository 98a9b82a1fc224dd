#include "multiplayer/register.h"

#include "multiplayer/lobby.h"
#include "multiplayer/online_hud.h"
#include "platform/describe.h"

namespace multiplayer {

void register_types() {
    eng::register_type<UIRootControllerMP>();
    register_lobby_types();
}

}  // namespace multiplayer
