// A simple follow camera that trails a target from behind and above, turning smoothly with it and
// pulling in in front of whatever blocks the view; and PlayerCamera, which only holds orbit settings.
#pragma once
#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class CameraFollowTarget : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> target;  // editor
    float smooth = 0.3f;              // seconds
    float distance = 0.6f;
    float height = 0.3f;
    float Angle = 10;                 // extra pitch, degrees
    uint32_t lineOfSightMask = 0;     // layers that block the view; none by default
    float yVelocity = 0, xVelocity = 0;

    void fixed_update() override;
    static void describe(eng::TypeBuilder<CameraFollowTarget>& t);
};

class PlayerCamera : public eng::Behaviour {
public:
    uint32_t lineOfSightMask = 0;
    float smoothTime = 0.15f, smoothRotate = 0.1f;
    float xSpeed = 150, ySpeed = 150;
    float yMinLimit = -40, yMaxLimit = 60;
    float cameraDistance = 2.5f;
    eng::Vec3 targetOffset;
    bool visibleMouseCursor = true, controlled = true;
    float x = 0, y = 0, z = 0, xSmooth = 0, ySmooth = 0, zSmooth = 0;
    float distance = 10;
    float SensitivityAxisY = 0, SensitivityAxisX = 0;
    static void describe(eng::TypeBuilder<PlayerCamera>& t);
};
