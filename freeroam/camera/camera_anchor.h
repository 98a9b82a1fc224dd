// The camera rig's anchor: follows a target's position each frame (no rotation is copied). The game
// controller's SetPlayer aims it at the creature's last direct child tagged "CameraAnchor" (or at the
// creature itself):   anchor->SetTarget(&child->transform());
#pragma once
#include "platform/engine.h"
#include "shell/seams.h"

namespace eng {
template <class T> class TypeBuilder;
}

namespace Skripty::Camera {

class CameraAnchor : public eng::Behaviour, public shell::CameraTarget {
public:
    float remainDistance = 0;  // kept for the asset files; nothing reads it
    bool respawned = true;     // likewise

    eng::Ref<eng::Transform> target;  // the property Target: what the anchor follows

    void SetTarget(eng::Transform* t) override { target = t; }
    eng::Transform* Target() const { return target.get(); }

    void update() override;
    void late_update() override;
    static void describe(eng::TypeBuilder<CameraAnchor>& t);

private:
    void follow();
};

}  // namespace Skripty::Camera
