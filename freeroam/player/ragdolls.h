// The human ragdoll a scoring contact drops: the template named by the stored "male" or "female"
// followed by "_Ragdoll", at a position with no rotation. The map set-up's InstantiateFromResources
// has the same loaders; the scoring goes through this one until both live on one branch.
#pragma once
#include "platform/engine.h"

namespace freeroam::player {
// Null (logged) when the stored path is empty or the template is missing.
eng::GameObject* spawn_human_ragdoll(bool male, eng::Vec3 position);
}
