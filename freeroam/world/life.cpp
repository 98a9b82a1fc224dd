/*
 * Tells the engine about the component types of the map's people and small world switches; map
 * set-up, buildings and cars go through register_world_types instead.
 */
#include "freeroam/world/life.h"

#include "freeroam/world/humans.h"
#include "freeroam/world/switches.h"
#include "platform/ai.h"
#include "platform/describe.h"
#include "platform/prefs.h"

namespace freeroam::world {

// Keeps no flag of its own, so a second call hands each type to the engine again. A new trigger
// type must be added below the AI module's line.
void register_life_types() {
    eng::register_ai_module();  // the game's triggers build on the package's trigger type
    eng::register_type<vypniPostavu>();
    eng::register_type<zapniEnemy>();
    eng::register_type<IsOnJammedTrigger>();
    eng::register_type<InSameLayerTrigger>();
    eng::register_type<SetPatrolPoints>();
    eng::register_type<CachePlayerTagsOnAwake>();
    eng::register_type<zapniPrefab>();
    eng::register_type<zapniPrefab_trigger>();
    eng::register_type<zapniParticle>();
    eng::register_type<zapniPredmet>();
    eng::register_type<destroyMP>();
    eng::register_type<Time_destroy>();
    eng::register_type<Destroy>();
    eng::register_type<RotateAround>();
    eng::register_type<StaticBatching>();
    eng::register_type<voda>();
    eng::register_type<GizmoVisualizer>();
}


}  // namespace freeroam::world
