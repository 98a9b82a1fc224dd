/*
 * Bends a bone chain towards a target by cyclic coordinate descent. Each pass walks from the bone
 * before the tip back to the root, turning each so that its line to the tip swings towards its
 * line to the goal. The goal is read once per solve, but the tip again for every bone, since
 * earlier turns have moved it.
 */
#include "platform/ik.h"

#include <algorithm>

#include "platform/describe.h"

namespace eng {

bool CCDIK::solve() {
    if (!target || bones.size() < 2) return false;
    Transform* tip = bones.back().get();
    if (!tip) return false;
    Vec3 goal = target->position();
    float w = std::clamp(weight, 0.0f, 1.0f);
    for (int it = 0; it < iterations; ++it) {
        if (Vec3::distance(tip->position(), goal) <= tolerance) return true;
        for (int i = static_cast<int>(bones.size()) - 2; i >= 0; --i) {
            Transform* b = bones[static_cast<size_t>(i)].get();
            if (!b) continue;
            Vec3 to_tip = tip->position() - b->position();
            Vec3 to_goal = goal - b->position();
            // A bone within 0.1 mm of the tip or goal (1e-8 is a squared length) has no usable
            // direction, so it is left alone.
            if (to_tip.sqr_magnitude() < 1e-8f || to_goal.sqr_magnitude() < 1e-8f) continue;
            Quat turn = Quat::nlerp(Quat::identity(), Quat::from_to_rotation(to_tip, to_goal), w);
            b->set_rotation((turn * b->rotation()).normalized());
        }
    }
    return Vec3::distance(tip->position(), goal) <= tolerance;
}

void CCDIK::late_update() { solve(); }

void CCDIK::describe(TypeBuilder<CCDIK>& t) {
    t.name("CCDIK")
        .field("bones", &CCDIK::bones)
        .field("target", &CCDIK::target)
        .field("iterations", &CCDIK::iterations)
        .field("tolerance", &CCDIK::tolerance)
        .field("weight", &CCDIK::weight);
}

void register_ik_module() {
    static bool done = false;
    if (done) return;
    done = true;
    register_type<CCDIK>();
}

}  // namespace eng
