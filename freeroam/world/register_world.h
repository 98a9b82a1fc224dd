// Registers the world's component types (map set-up, skins, buildings, cars). Idempotent.
#pragma once

namespace freeroam::world {
void register_world_types();
}
