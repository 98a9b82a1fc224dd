// The composition root of the game: every game folder's types, registered in a fixed order, and the
// shell services each subsystem provides (shell/services.h).
#pragma once

namespace dino {
// shell, freeroam, multiplayer, battle, ads, in this order. Idempotent.
void register_game_types();
}
