/*
 * Registers the online component types with the engine, installs the room counters and hands the
 * room service to the shell.
 */
#include "multiplayer/register.h"

#include "multiplayer/creature.h"
#include "multiplayer/kitten/kitten.h"
#include "multiplayer/lobby.h"
#include "multiplayer/match.h"
#include "multiplayer/online_hud.h"
#include "multiplayer/room_counts.h"
#include "multiplayer/room_service.h"
#include "multiplayer/shooter/lobby.h"
#include "multiplayer/shooter/player.h"
#include "platform/describe.h"
#include "shell/services.h"

namespace multiplayer {

void register_types() {
    eng::register_type<UIRootControllerMP>();
    eng::register_type<Pooling::Pool>();
    eng::register_type<UIPool>();
    eng::register_type<Skripty::UI::UIItem>();
    eng::register_type<RoomMultiplayerMenu>();
    eng::register_type<skriptnaMP>();
    eng::register_type<Skripty::Player::RemotePlayerMovement>();
    eng::register_type<prenosinfa2>();
    register_lobby_types();
    register_shooter_types();
    register_shooter_lobby_types();
    register_kitten_types();
    room_counts::install();
    // Guards only the service, since the calls above run each time and the counters' install has a
    // guard of its own. Being static, the service outlives this call, as the reference passed to
    // provide needs.
    static bool provided = false;
    if (!provided) {
        provided = true;
        static RoomService rooms;
        shell::provide<shell::Rooms>(rooms);
    }
}

}  // namespace multiplayer
