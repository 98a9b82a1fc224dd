// The creature's movement: camera-relative steering from the rig's input source (touch joystick or
// WASD/arrows), turning, the animator feed ("Vertical", "Horizontal"), the attack push, the power-up
// speed factor, and while running forward the camera pitch easing towards 27 degrees.
//
// Sits on the creature's body next to `kozaskript` (which calls OnPause, OnAttackStart, OnAttackEnd and
// StopEase) and calls back kozaskript.pohyb() / pohyb2() every frame it has / has no desired motion.
#pragma once
#include <string>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
class CameraRig;
class OrbitMotor;
class CharacterController;
class Animator;
}  // namespace eng

class kozaskript;
class RigmoInputSource;
namespace Skripty::Camera {
class CameraAnchor;
class RigmoCameraTransitions;
}  // namespace Skripty::Camera

namespace Skripty::Player {

enum class CatMovementStates { Idle = 0, Walk = 1, Run = 2, Jump = 3 };

class PlayerMovement : public eng::Behaviour {
public:
    float movementSpeedAdjustment = 4.5f;  // editor
    eng::Ref<eng::CameraRig> cameraController;
    eng::Ref<eng::Transform> anchor;
    eng::Ref<eng::CharacterController> characterController;
    eng::Ref<Skripty::Camera::RigmoCameraTransitions> rigmoCameraTransitions;
    eng::Ref<eng::Animator> animator;
    eng::Vec2 leftStickInput, rightStickInput;
    float deadzone = 0.5f;
    float verticalLeftInput = 0, horizontalLeftInput = 0, verticalRightInput = 0, horizontalRightInput = 0;
    eng::Ref<eng::Transform> avatar;
    eng::Ref<eng::Transform> child;
    eng::Ref<Skripty::Camera::CameraAnchor> cameraAnchor;
    eng::Ref<eng::Transform> cameraTransform;
    eng::Ref<eng::OrbitMotor> yawPitchMotor;
    float minPitchDefault = 0, maxPitchDefault = 0, minYawDefault = 0, maxYawDefault = 0, yawDefault = 0;
    float pitchDefault = 27;
    float pitchAutoAlignSpeed = 2;
    int pitchAutoAlignDirection = 0;
    bool isPitchLimitSetToActual = false;
    bool initializingView = false;
    eng::Ref<RigmoInputSource> inputSource;
    eng::Vec3 cameraForward;
    eng::Vec3 moveForward;
    CatMovementStates _catState = CatMovementStates::Idle;
    int state = 0;
    bool stopToIdle = false;
    bool isCutScene = false;
    bool isPause = false;
    bool canAnimate = true;
    eng::Ref<kozaskript> _kozaskript;
    bool isAttacking = false, isAttackFinishing = false;
    float attackSpeed = 0;
    bool isInitialized = false;
    float powerUpSpeed = 1;
    float m_TurnAmount = 0, m_ForwardAmount = 0;
    eng::Vec3 m_GroundNormal = eng::Vec3::up();
    float m_StationaryTurnSpeed = 180, m_MovingTurnSpeed = 360;
    float x = 0, z = 0;
    float moveSpeedIncrement = 0;
    eng::Vec3 movement;
    float remoteVertical = 0, remoteHorizontal = 0;
    float verticalValue = 0;
    float verticalSpeedOnInputEnd = 0;
    float leftInputTime = 0, lastLeftInputTime = 0;
    float leftInputMultiplier = 0, rightInputMultiplier = 0, timeMultiplier = 0;
    float xx = 0, yy = 0;
    float inputDecrement = 1;

    // From the session controller.
    void OnPause(bool value);
    void OnAttackStart(float speed, float duration);
    void OnAttackEnd();
    void StopEase(float delay);
    // From the power-up.
    void OnPowerUpStart();
    void OnPowerUpEnd();
    // Scene bindings (animation events, messages by name).
    void ToIdle(float startDelay, float resetDelay);
    void OnScratchingStart();
    void OnScratchingEnd();
    void OnWaterOpen();
    void OnWaterClose();
    void OnSkating(bool value);
    void OnAttackFinishing();
    void OnAttackEnd_late();

    float GetMovementSpeed() const;  // the animator's "Vertical"; 0 without an animator
    CatMovementStates CatState() const { return _catState; }
    void SetCatState(CatMovementStates s);
    bool IsInPunch() const { return isAttacking; }
    eng::Vec3 Forward() const { return movement; }
    float MovementSpeed() const { return verticalValue; }
    float HorizontalValueForAnimator() const { return remoteHorizontal; }
    float VerticalValueForAnimator() const { return remoteVertical; }

    static bool QuaternionsEqual(eng::Quat a, eng::Quat b);
    static bool Approximately(eng::Quat a, eng::Quat b, float range);

    // The stick dead zone: shorter than `deadzone` reads zero, otherwise rescaled from the edge.
    static eng::Vec2 apply_dead_zone(eng::Vec2 v, float deadzone);
    // The hold bonus added to the forward input after holding the stick for `held` seconds (0..0.3).
    static float hold_bonus(float held);

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<PlayerMovement>& t);

private:
    eng::Routine StartUp();
    eng::Routine SetCanAnimateLater(bool value);
    eng::Routine StopToIdleLater(float delay, bool value);
    void HandleInput();
    void Move();
    void UpdateAnimator(float forward, float turn);
    void AlignPitch();
    void UpdateState();
    void ResetPitchValues();
    void ResetYawValues();
};

}  // namespace Skripty::Player
