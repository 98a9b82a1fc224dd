#include "freeroam/register.h"

#include "freeroam/world/life.h"

namespace freeroam {

void register_types() {
    world::register_life_types();
}

}  // namespace freeroam
