// The map's people and small world behaviours (humans.h, switches.h): registration and the one
// setting they share.
#pragma once

namespace freeroam::world {

// Registers the humans' and the world switches' component types (idempotent).
void register_life_types();

// The stored "single" is 1 in single-player (the menu stores it on its first run; absent reads online,
// as everywhere else in the game).
bool single_player();

}  // namespace freeroam::world
