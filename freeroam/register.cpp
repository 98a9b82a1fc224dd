#include "freeroam/register.h"

#include "freeroam/world/life.h"
#include "freeroam/world/register_world.h"

namespace freeroam {

void register_types() {
    world::register_world_types();
    world::register_life_types();
}

}  // namespace freeroam
