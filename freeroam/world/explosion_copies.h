// Copies of a building's explosion effect, kept for reuse. A collapsing building sets off a copy of
// its explosion every fifth frame, each living half a second: instead of being destroyed, a copy whose
// time is up is switched off and kept, and the next copy of an explosion of the same kind is that one,
// made again what a fresh copy would be (its original's fields, name, tag, layer and pose, its effect
// and sound started from the beginning, on in the same order). The kinds it knows how to start over
// are a particle system and an audio source on one object; any other original is copied and destroyed
// as before.
#pragma once
#include <vector>

#include "platform/engine.h"

namespace freeroam::world {

class ExplosionCopies {
public:
    // A copy of `original` at `pos`/`rot` that is switched off and kept `life` seconds later.
    static eng::GameObject& spawn(const eng::GameObject& original, eng::Vec3 pos, eng::Quat rot, float life);
    // Whether copies of `original` can be kept and started over.
    static bool keepable(const eng::GameObject& original);

    // Copies switched off and waiting (for tests and benchmarks).
    static size_t kept_count();
    static void register_hooks();  // the end-of-frame switch-off and the reset

private:
    struct Live {
        eng::Ref<eng::GameObject> copy;
        double due;
    };
    static std::vector<Live>& live();
    static std::vector<eng::Ref<eng::GameObject>>& kept();
    static void retire_due();
};

}  // namespace freeroam::world
