// An inverse-kinematics CCD solver: turns a chain of bones so that its tip reaches a target.
//
//   ik->bones = {neck, head};  ik->target = aim_point;  // root first, tip last
//   ik->set_enabled(true);                              // solves after every frame's animation
#pragma once
#include <vector>

#include "platform/engine.h"

namespace eng {

template <class T> class TypeBuilder;

class CCDIK : public Component {
public:
    std::vector<Ref<Transform>> bones;  // root first; the last one is the tip that should reach the target
    Ref<Transform> target;
    int iterations = 4;
    float tolerance = 0.01f;   // metres: close enough
    float weight = 1;          // 0..1, how far each turn goes

    // One solve now (late_update calls it while enabled). False without a target or two bones.
    bool solve();
    void late_update() override;
    static void describe(TypeBuilder<CCDIK>& t);
};

void register_ik_module();

}  // namespace eng
