// The map's people and small world behaviours (humans.h, switches.h): registration.
#pragma once

namespace freeroam::world {

// Registers the humans' and the world switches' component types (idempotent).
void register_life_types();

}  // namespace freeroam::world
