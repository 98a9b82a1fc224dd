/*
 * Registers the map set-up, building and car components once per process, and hooks up the
 * clean-up that runs when the engine resets.
 */
#include "freeroam/world/register_world.h"

#include "freeroam/world/buildings.h"
#include "freeroam/world/cars.h"
#include "freeroam/world/explosion_copies.h"
#include "freeroam/world/links.h"
#include "freeroam/world/map_setup.h"
#include "platform/describe.h"

namespace freeroam::world {

void register_world_types() {
    static bool done = false;
    if (done) return;
    // The flag guards the hooks as well as the types: a second pass would add another reset hook.
    done = true;
    eng::register_type<typhry>();
    eng::register_type<SpawnController>();
    eng::register_type<FPS>();
    eng::register_type<Destrukce_domu>();
    eng::register_type<FallOnPlayerCollision>();
    eng::register_type<explozeAuta>();
    eng::register_type<ocas>();
    eng::register_type<ExplosionDamage>();
    ExplosionCopies::register_hooks();
    // The spawn holder is a scene singleton: a fresh world has none.
    eng::Engine::add_reset_hook([] {
        // Both are static and outlive a world, so they must be emptied by hand.
        SpawnController::Instance.reset();
        losses() = {};
    });
}

}  // namespace freeroam::world
