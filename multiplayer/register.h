// Registration of every online type, and the shell services the online subsystem provides.
#pragma once

namespace multiplayer {
// The lobby stand-ins (providing shell::Lobby) and the online HUD root. Idempotent.
void register_types();
}
