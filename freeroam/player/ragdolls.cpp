/*
 * Builds a template name from the stored path for the chosen sex and instantiates it, giving up
 * with a warning when no path is stored.
 */
#include "freeroam/player/ragdolls.h"

#include "platform/physics.h"
#include "platform/prefs.h"

namespace freeroam::player {

eng::GameObject* spawn_human_ragdoll(bool male, eng::Vec3 position) {
    std::string path = eng::prefs::get_string(male ? "male" : "female");
    // Must be tested before the suffix is added, since the joined name is never empty.
    if (path.empty()) {
        eng::log::warning(std::string("no stored human for the ") + (male ? "male" : "female") + " ragdoll");
        return nullptr;
    }
    return eng::physics::instantiate_ragdoll(path + "_Ragdoll", position, eng::Quat::identity());
}

}  // namespace freeroam::player
