// Registration of every online type, and the shell services the online subsystem provides.
#pragma once

namespace multiplayer {
// The match, the networked creature, the online HUD, the lobby stand-ins (providing shell::Lobby)
// and the room service (providing shell::Rooms). Idempotent.
void register_types();
}
