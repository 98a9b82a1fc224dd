// The game's own pieces around the camera rig:
//   RigmoCamera             hands the rig its camera; switches the rig with its own object
//   RigmoCameraTransitions  facing and back-to-default transitions for scripted animations (on the rig)
//   RigmoCameraPitchControl switches to the look-up motor while the orbit pitch is negative
//   RigmoInputSource        the rig's and the movement's input: keys first, else the touch axes
// Motor names the rig template must provide: "3rd Person Follow", "Face", "ToDefault", "ToFace",
// "To3rdDefault", "To3rdLookUp", "3rd Person Fixed", "3rd Person Fixed Kinematic", "Targeting In",
// "Targeting Out".
#pragma once
#include <string>

#include "platform/camera_rig.h"

namespace eng {
template <class T> class TypeBuilder;
class Camera;
}  // namespace eng

namespace Skripty::Camera {

class RigmoCamera : public eng::Behaviour {
public:
    eng::Ref<eng::CameraRig> cameraController;  // editor
    eng::Ref<eng::Camera> mainCamera;           // editor
    eng::Ref<eng::CameraMotor> mainMotor, kinematicMotor;
    eng::Ref<eng::TransitionMotor> targetInMotor, targetOutMotor;
    bool firstFrame = true;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    static void describe(eng::TypeBuilder<RigmoCamera>& t);
};

class RigmoCameraTransitions : public eng::Behaviour {
public:
    eng::Ref<eng::CameraRig> cameraController;
    eng::Ref<eng::OrbitMotor> yawPitchMotor;
    eng::Vec3 anchorOffsetDefault;
    float anchorOffsetYOnLookHigh = 0.3f;
    float cameraDistanceDefault = 0, cameraDistance = 0;
    eng::Ref<eng::TransitionMotor> cameramotorTransitionToDefault;
    eng::Ref<eng::TransitionMotor> cameraMotorTransitionToFace;
    eng::Ref<eng::OrbitMotor> cameraMotorDefault;
    eng::Ref<eng::OrbitMotor> cameraMotorFace;
    bool isUp = false, isDefault = true;
    float pitchLowLimitForAnchorTransition = -30;
    float yaw = 0, newYaw = 0, pitch = 0;
    bool canYaw = false, canAlignYaw = false;
    float minYawDefault = 0, maxYawDefault = 0, yawDefault = 0;
    float yawAutoAlignSpeed = 2;
    int yawAutoAlignDirection = 0;
    bool isYawLimitSetToActual = false;

    void ToFace(eng::Quat playerRotation);
    void ToDefault(eng::Quat playerRotation);
    void OnCutSceneStart(eng::Quat playerRotation) { ToFace(playerRotation); }
    void OnCutSceneEnd(eng::Quat playerRotation) { ToDefault(playerRotation); }
    void OnCameraMotorTriggered(std::string) {}
    void OnCameraMotorActivated(std::string) {}
    void OnCameraMotorDeactivated(std::string) {}

    void start() override;
    static void describe(eng::TypeBuilder<RigmoCameraTransitions>& t);

private:
    eng::Routine WidenLater(eng::Ref<eng::OrbitMotor> motor, float delay);
};

class RigmoCameraPitchControl : public eng::Behaviour {
public:
    eng::Ref<eng::CameraRig> cameraController;
    eng::Ref<eng::OrbitMotor> yawPitchMotor;
    eng::Vec3 anchorOffsetDefault;
    float anchorOffsetYOnLookHigh = 0.3f;
    float cameraDistanceDefault = 0, cameraDistance = 0;
    eng::Ref<eng::TransitionMotor> cameraMotorDefault;  // "To3rdDefault"
    eng::Ref<eng::TransitionMotor> cameraMotorUp;       // "To3rdLookUp"
    bool isUp = false, isDefault = true;
    float pitchLowLimitForAnchorTransition = -30;
    float pitch = 0;

    void CameraViewUp();
    void CameraViewDefault();

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<RigmoCameraPitchControl>& t);
};

}  // namespace Skripty::Camera

// Keys give the movement axes (D/Right +1, A/Left -1; W/Up +1, S/Down -1); the touch joystick only
// when the keys give 0. The view axes come from the touch look pad while touch is enabled, else from
// the mouse. Every axis reads 0 while the source is switched off.
class RigmoInputSource : public eng::RigInputSource {
public:
    bool _isTouchControlEnabled = true;

    float movement_x() override;
    float movement_y() override;
    float view_x() override;
    float view_y() override;
    static void describe(eng::TypeBuilder<RigmoInputSource>& t);
};
