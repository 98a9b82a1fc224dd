// The map's people and small world behaviours (humans.h, switches.h): registration and the one
// setting they share.
#pragma once

namespace freeroam::world {

// Registers the humans' and the world switches' component types (idempotent).
void register_life_types();

// The stored "single": 1 in single-player. A map loaded without the menu (no key yet) plays alone.
bool single_player();

}  // namespace freeroam::world
