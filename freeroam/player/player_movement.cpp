/*
 * Turns stick input into camera-relative motion, once per frame, after a start-up that collects
 * the rig, its orbit motor and the animator. Each frame reads the input first, then moves and
 * turns the body and feeds the animator, then adjusts the camera pitch limits and reads the gait
 * back from the animator. Some state crosses frames: the previous stick value feeds the hold
 * bonus, and the speed noted when the stick is released sets how the creature glides to a stop.
 * Calls from outside mostly set flags that the following frames obey.
 */
#include "freeroam/player/player_movement.h"

#include <cmath>

#include "freeroam/camera/camera_anchor.h"
#include "freeroam/camera/rigmo.h"
#include "freeroam/player/kozaskript.h"
#include "platform/animation.h"
#include "platform/camera_rig.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "shell/game_controller.h"
#include "shell/services.h"
#include "shell/services/rooms.h"
#include "shell/stored_keys.h"

using namespace eng;

namespace Skripty::Player {

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Exact comparison is enough here: the dead zone and the pause both yield true zeros, not merely
// small values.
bool is_zero(Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

// The result keeps the direction and rescales the length, so motion starts from zero at the edge
// instead of jumping. With dz 0.5, (0.75, 0) becomes (0.5, 0). Lengths above 1 are not capped:
// 1.35 becomes 1.7. The negated comparison also sends a NaN length to zero.
Vec2 PlayerMovement::apply_dead_zone(Vec2 v, float dz) {
    float m = v.magnitude();
    if (!(m >= dz) || m <= 0) return {};
    float len = dz < 1 ? (m - dz) / (1 - dz) : 0;
    return v / m * len;
}

// Grows linearly and levels off after 5.4 s: 2.7 s gives 0.15, and 5.4 s or more gives 0.3.
// HandleInput() carries the same formula inline, so change both together.
float PlayerMovement::hold_bonus(float held) { return mathf::clamp(held / 1.8f, 0.0f, 3.0f) / 10.0f; }

// The absolute value is needed because q and -q describe the same rotation. The component test
// comes first so that identical quaternions that are not unit length, whose dot product may be far
// from 1, still compare equal.
bool PlayerMovement::QuaternionsEqual(Quat a, Quat b) {
    return (a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) || std::fabs(Quat::dot(a, b)) > 1 - 1e-6f;
}

// The range is measured on the dot product, not in degrees: for unit quaternions 0.01 accepts
// rotations up to roughly 16 degrees apart.
bool PlayerMovement::Approximately(Quat a, Quat b, float range) { return std::fabs(Quat::dot(a, b)) > 1 - range; }

// ---------------------------------------------------------------------------------------------
// Start-up

void PlayerMovement::start() {
    auto* gc = RUzi::Skripty::GameController::Instance();
    // Leaving here keeps isInitialized false, so update() does nothing outside a level.
    if (!gc || !gc->IsLevel()) return;
    // Online, another client's creature moves by its owner's stream, not by this client's stick.
    if (shell::keys::online() && !shell::service<shell::Rooms>().owns_view(game_object())) {
        set_enabled(false);
        return;
    }

    characterController = get_component_in_parent<CharacterController>(true);
    if (GameObject* rig = find_with_tag("CameraRig")) {
        cameraController = rig->get_component<CameraRig>();
        cameraTransform = &rig->transform();
        rigmoCameraTransitions = rig->get_component<Skripty::Camera::RigmoCameraTransitions>();
        auto sources = rig->get_components_in_children<RigmoInputSource>(true);
        // With several input sources on the rig, the last one found wins.
        if (!sources.empty()) inputSource = sources.back();
    }
    if (CameraRig* rig = cameraController.get()) {
        anchor = rig->anchor;
        if (anchor) cameraAnchor = anchor->game_object().get_component<Skripty::Camera::CameraAnchor>();
    }
    animator = game_object().get_component_in_children<Animator>(true);
    // Steering rotates the controller's transform, which may be a parent of this object; without a
    // controller it falls back to this object.
    avatar = characterController ? &characterController->transform() : &transform();
    child = &transform();

    if (CameraRig* rig = cameraController.get()) {
        // The motor is chosen in order of preference: the active one if it is an orbit motor, then
        // the one named as the start motor, then whichever orbit motor the rig has.
        OrbitMotor* m = rig->active_motor_as<OrbitMotor>();
        if (!m && !rig->start_motor.empty()) m = rig->find_motor<OrbitMotor>(rig->start_motor);
        if (!m) m = rig->find_motor_of_type<OrbitMotor>();
        yawPitchMotor = m;
    }
    _kozaskript = get_component<kozaskript>();
    if (OrbitMotor* m = yawPitchMotor.get()) {
        // The limits must be saved before StartUp() runs, because the opening view and
        // AlignPitch() both overwrite them and the Reset methods restore from these copies.
        minPitchDefault = m->min_pitch;
        maxPitchDefault = m->max_pitch;
        minYawDefault = m->min_yaw;
        maxYawDefault = m->max_yaw;
        yawDefault = m->local_yaw;
        if (_kozaskript) m->distance = _kozaskript->cameraDistance;
    } else {
        log::warning(describe_self() + ": the camera rig has no orbit motor; steering uses the world axes");
    }
    start_routine(StartUp(), "StartUp");
}

// Opens the gate for update() at the end of the first frame, then leaves initializingView on for
// two seconds while update() narrows the camera limits. The resets at the end give the player the
// full range back.
Routine PlayerMovement::StartUp() {
    co_await end_of_frame();
    if (anchor && avatar) anchor->set_rotation(avatar->rotation());
    initializingView = true;
    isInitialized = true;
    co_await seconds(2);
    initializingView = false;
    ResetPitchValues();
    ResetYawValues();
}

// Also forgets the alignment direction, so the next AlignPitch() run starts again from the pitch
// the camera has then.
void PlayerMovement::ResetPitchValues() {
    if (OrbitMotor* m = yawPitchMotor.get()) {
        m->min_pitch = minPitchDefault;
        m->max_pitch = maxPitchDefault;
    }
    isPitchLimitSetToActual = false;
    pitchAutoAlignDirection = 0;
}

void PlayerMovement::ResetYawValues() {
    if (OrbitMotor* m = yawPitchMotor.get()) {
        m->min_yaw = minYawDefault;
        m->max_yaw = maxYawDefault;
    }
}

// ---------------------------------------------------------------------------------------------
// Each frame

void PlayerMovement::update() {
    if (!isInitialized) return;
    float dt = Time::delta_time();
    // Squeezes yaw towards 0 to 0.1 and pitch towards 30 to 30.1, which pins the opening view. At
    // dt 0.02 each limit covers 6% of its remaining distance per frame. This sits before the
    // cut-scene check, so it goes on during one.
    if (initializingView)
        if (OrbitMotor* m = yawPitchMotor.get()) {
            m->min_yaw = mathf::lerp(m->min_yaw, 0.0f, 3 * dt);
            m->max_yaw = mathf::lerp(m->max_yaw, 0.1f, 3 * dt);
            m->min_pitch = mathf::lerp(m->min_pitch, 30.0f, 3 * dt);
            m->max_pitch = mathf::lerp(m->max_pitch, 30.1f, 3 * dt);
        }
    if (isCutScene) return;
    // The order matters: Move() uses the stick values just read, and UpdateState() reads the
    // animator value that Move() has just fed.
    HandleInput();
    Move();
    AlignPitch();
    UpdateState();
}

void PlayerMovement::HandleInput() {
    float dt = Time::delta_time();
    float scale = 1;
    if (stopToIdle) {
        leftInputMultiplier = 0;
        rightInputMultiplier = 0;
    } else {
        float now = static_cast<float>(Time::time());
        // leftStickInput still holds the previous frame's value, already rescaled and multiplied
        // by inputDecrement, so 1.6 is not a raw stick length. The hold time wraps at 60 s, after
        // which the bonus builds up again from zero.
        if (leftStickInput.magnitude() > 1.6f) {
            leftInputTime = std::fmod(now - lastLeftInputTime, 60.0f);
        } else {
            leftInputTime = 0;
            lastLeftInputTime = now;
        }
        timeMultiplier = mathf::clamp(leftInputTime / 1.8f, 0.0f, 3.0f);
        leftInputMultiplier = timeMultiplier / 10;
        // The right bonus keeps its last value while the right stick rests. At most 0.3 on both
        // axes is a length of about 0.42, which the default dead zone of 0.5 still reads as zero.
        if (rightStickInput.magnitude() > deadzone) rightInputMultiplier = leftInputMultiplier;
        scale = 1.35f;
    }
    Vec2 move, view;
    if (RigmoInputSource* src = inputSource.get()) {
        move = src->movement();
        view = src->view();
    }
    horizontalLeftInput = scale * move.x;
    verticalLeftInput = scale * move.y + leftInputMultiplier;
    horizontalRightInput = scale * view.x + rightInputMultiplier;
    verticalRightInput = scale * view.y + rightInputMultiplier;

    // Full forward without a bonus is 1.35 after scaling and 1.7 after the dead zone. Once
    // inputDecrement has settled at 4.5, the left stick reads 7.65.
    leftStickInput = apply_dead_zone({horizontalLeftInput, verticalLeftInput}, deadzone);
    rightStickInput = apply_dead_zone({horizontalRightInput, verticalRightInput}, deadzone);

    // Eases from 1 towards movementSpeedAdjustment after start-up. It is applied after the dead
    // zone, so it changes speed but not the point at which the stick begins to respond.
    inputDecrement = mathf::lerp(inputDecrement, movementSpeedAdjustment, 5 * dt);
    leftStickInput = leftStickInput * inputDecrement;
    xx = leftStickInput.x;
    yy = leftStickInput.y;
}

void PlayerMovement::Move() {
    float dt = Time::delta_time();
    x = isPause ? 0 : leftStickInput.x;
    z = isPause ? 0 : leftStickInput.y;

    // World axes serve as the fallback when there is no camera or it looks straight up or down,
    // where the flattened forward has no usable direction.
    Vec3 fwd = Vec3::forward(), right = Vec3::right();
    if (Transform* cam = cameraTransform.get()) {
        Vec3 f = cam->forward();
        f.y = 0;
        if (f.magnitude() > 1e-5f) {
            fwd = f.normalized();
            right = cam->right();
        }
    }
    cameraForward = fwd;
    moveForward = cameraForward * z + right * x;

    Transform* av = avatar.get();
    if (!av) av = &transform();
    // Only this copy is limited to length 1. It yields the turn and forward amounts, while
    // moveForward keeps its full length for the displacement.
    Vec3 local = moveForward;
    if (local.magnitude() > 1) local = local.normalized();
    local = av->inverse_transform_direction(local);
    local = Vec3::project_on_plane(local, m_GroundNormal);
    // The angle in radians from the body's forward to the wanted direction: 0 straight ahead,
    // about 1.571 for hard right. It is 0 as well when there is no input.
    m_TurnAmount = std::atan2(local.x, local.z);
    m_ForwardAmount = local.z;

    // The push makes moveForward non-zero even with the stick at rest, so an attack lunges from
    // standing. With attackSpeed 3 and dt 0.02 it adds 0.6 * 3 = 1.8 along the body, or 1.26 when
    // already steering forward.
    if (isAttacking) {
        Vec3 push = av->forward() * attackSpeed * (m_ForwardAmount > 0 ? 0.7f : 1.0f);
        moveForward = Vec3::lerp(moveForward, moveForward + push, 30 * dt);
    }

    // Normal acceleration is slow: at dt 0.02 it closes 2% of the gap per frame, about 64% after
    // one second. Stopping and attacking use much faster rates.
    if (stopToIdle) moveSpeedIncrement = mathf::lerp(moveSpeedIncrement, 0.0f, 20 * dt);
    else if (isAttacking) moveSpeedIncrement = mathf::lerp(moveSpeedIncrement, 1.0f, 40 * dt);
    else moveSpeedIncrement = mathf::lerp(moveSpeedIncrement, m_ForwardAmount, dt);

    if (!is_zero(moveForward)) {
        movement = moveForward * dt * moveSpeedIncrement * powerUpSpeed;
        if (_kozaskript) _kozaskript->pohyb();
    } else {
        // The ease-out rate follows the speed the stick was let go at; a zero speed would divide by zero.
        float k = 5;
        if (verticalSpeedOnInputEnd != 0 && std::isfinite(15 / verticalSpeedOnInputEnd)) k = 15 / verticalSpeedOnInputEnd;
        // movement is a per-frame displacement, so shrinking the last one lets the creature glide.
        // On the first frame after release the speed is not yet noted and the rate is 5; later a
        // release speed of 1.5 gives 10.
        movement = Vec3::lerp(movement, Vec3::zero(), k * dt);
        if (_kozaskript) _kozaskript->pohyb2();
        // A negative release speed would make the rate negative, so the glide is cut off instead.
        if (verticalSpeedOnInputEnd < 0) movement = Vec3::zero();
    }

    if (!isPause) {
        if (finite(movement))
            if (CharacterController* cc = characterController.get()) cc->move(movement);
        // The rate runs from the stationary to the moving turn speed as the forward amount grows.
        // For a target at hard right with no forward part, dt 0.02 gives 180 * 1.571 * 0.02, about
        // 5.65. The angle shrinks as the body comes round, so the turn eases out.
        float turn = mathf::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount) * m_TurnAmount * dt;
        if (std::isfinite(turn)) av->rotate(Vec3::up(), turn, Transform::Space::World);
    }
    // Must follow the displacement step: it notes or clears verticalSpeedOnInputEnd, which the
    // next frame's glide depends on.
    UpdateAnimator(m_ForwardAmount, m_TurnAmount);
}

void PlayerMovement::UpdateAnimator(float forward, float turn) {
    Animator* a = animator.get();
    // Returns before the stored values change, so verticalValue and the remote pair keep what they
    // last held while the animator is given zeros.
    if (!canAnimate) {
        if (a) {
            a->set_float("Vertical", 0);
            a->set_float("Horizontal", 0);
        }
        return;
    }
    float dt = Time::delta_time();
    float v;
    if (!is_zero(moveForward)) {
        // At full speed with the full hold bonus this is 0.3 + 2 * 1 + 1 = 3.3. Clearing the
        // release speed marks the stick as in use.
        v = leftInputMultiplier + 2 * moveSpeedIncrement + forward;
        verticalSpeedOnInputEnd = 0;
    } else {
        // Takes the release speed once, on the first frame without motion; later frames keep it
        // unless it is practically zero. Released at 3.3, the value loses about 6% per frame at dt
        // 0.02.
        if (verticalSpeedOnInputEnd > -0.001f && verticalSpeedOnInputEnd < 0.001f) verticalSpeedOnInputEnd = verticalValue;
        // |10 / speed| is the ease rate; with a zero speed the value drops at once, and a frozen
        // clock (dt 0) leaves it where it is.
        float t = 0;
        if (dt > 0) t = verticalSpeedOnInputEnd != 0 ? std::fabs(10 / verticalSpeedOnInputEnd) * dt : 1;
        v = mathf::lerp(verticalValue, 0.0f, std::isfinite(t) ? t : 1.0f);
    }
    // verticalValue is the starting point of the next frame's easing, so a single NaN stored here
    // would persist.
    if (!std::isfinite(v)) v = 0;
    if (!std::isfinite(turn)) turn = 0;
    verticalValue = v;
    remoteVertical = v;
    remoteHorizontal = turn;
    if (a && dt > 0) {
        a->set_float("Vertical", v, 0.05f, dt);
        a->set_float("Horizontal", turn, 0.05f, dt);
    }
}

void PlayerMovement::AlignPitch() {
    // The limits belong to the opening view until StartUp() finishes; a reset here would undo the
    // squeeze.
    if (initializingView) return;
    // Moving the view or letting go of the left stick hands the full pitch range back to the
    // player.
    if (rightStickInput.magnitude() > 0.1f || leftStickInput.magnitude() <= deadzone) {
        ResetPitchValues();
        return;
    }
    OrbitMotor* m = yawPitchMotor.get();
    if (!m) return;
    float dt = Time::delta_time();
    // On the first aligned frame the limits close in around the current pitch and the default;
    // afterwards the outer limit is moved. From pitch 10 they become 10 and 27, and at dt 0.02 the
    // lower one rises to 10.69.
    if (!isPitchLimitSetToActual) {
        if (m->local_pitch <= pitchDefault) {
            pitchAutoAlignDirection = 1;
            m->max_pitch = pitchDefault;
            m->min_pitch = m->local_pitch;
        } else {
            pitchAutoAlignDirection = -1;
            m->min_pitch = pitchDefault;
            m->max_pitch = m->local_pitch;
        }
        isPitchLimitSetToActual = true;
    }
    // The target lies 0.2 beyond the default because easing never quite arrives; this way the
    // limit does cross the stopping point, 26.8 from below or 27.2 from above.
    if (pitchAutoAlignDirection == -1) {
        if (m->max_pitch > pitchDefault + 0.2f)
            m->max_pitch = mathf::lerp(m->max_pitch, pitchDefault - 0.2f, pitchAutoAlignSpeed * dt);
    } else if (pitchAutoAlignDirection == 1) {
        if (m->min_pitch < pitchDefault - 0.2f)
            m->min_pitch = mathf::lerp(m->min_pitch, pitchDefault + 0.2f, pitchAutoAlignSpeed * dt);
    }
}

void PlayerMovement::UpdateState() {
    float v = GetMovementSpeed();
    // A NaN speed keeps the previous gait; without this check it would fail both comparisons and
    // read as Run.
    if (std::isnan(v)) return;
    CatMovementStates s = v < 1 ? CatMovementStates::Idle : v <= 2.2f ? CatMovementStates::Walk : CatMovementStates::Run;
    SetCatState(s);
}

// Keeps _catState and its integer copy in step; describe() registers the integer.
void PlayerMovement::SetCatState(CatMovementStates s) {
    if (s == _catState) return;
    _catState = s;
    state = static_cast<int>(s);
}

float PlayerMovement::GetMovementSpeed() const {
    Animator* a = animator.get();
    return a ? a->get_float("Vertical") : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Calls from the session, the power-up and scene bindings

void PlayerMovement::OnAttackStart(float speed, float duration) {
    isAttacking = true;
    isAttackFinishing = false;
    attackSpeed = 1.5f * speed;
    if (Animator* a = animator.get()) a->set_bool("attack", true);
    // Lowers the animator flag 0.4 s before the end: a 1 s attack finishes at 0.6 s, and one
    // shorter than 0.4 s gets a zero delay. isAttacking stays on, so the push continues.
    invoke("OnAttackFinishing", std::max(0.0f, duration - 0.4f));
}

void PlayerMovement::OnAttackFinishing() {
    if (Animator* a = animator.get()) a->set_bool("attack", false);
    isAttackFinishing = true;
}

void PlayerMovement::OnAttackEnd() {
    // Cancelling first means repeated calls restart the half second rather than queue several
    // endings.
    cancel_invoke("OnAttackEnd_late");
    invoke("OnAttackEnd_late", 0.5f);
}

void PlayerMovement::OnAttackEnd_late() {
    isAttacking = false;
    isAttackFinishing = false;
}

void PlayerMovement::OnPause(bool value) {
    UpdateAnimator(0, 0);
    movement = Vec3::zero();
    moveForward = Vec3::zero();
    moveSpeedIncrement = 0;
    // isPause stops motion at once, but canAnimate follows half a second later, which leaves the
    // animator time to ease to rest. On resume, animation returns after the same delay.
    start_routine(SetCanAnimateLater(!value));
    isPause = value;
}

Routine PlayerMovement::SetCanAnimateLater(bool value) {
    co_await seconds(0.5);
    canAnimate = value;
}

Routine PlayerMovement::StopToIdleLater(float delay, bool value) {
    co_await seconds(delay);
    stopToIdle = value;
}

void PlayerMovement::StopEase(float delay) { start_routine(StopToIdleLater(delay, true)); }

// Both delays count from this call, so ToIdle(1, 3) holds the creature idle from second 1 to
// second 3. resetDelay has to be the longer one for the stop to be released.
void PlayerMovement::ToIdle(float startDelay, float resetDelay) {
    start_routine(StopToIdleLater(startDelay, true));
    start_routine(StopToIdleLater(resetDelay, false));
}

// The factor scales the displacement in Move() but not the animator value, so the gait thresholds
// are unaffected.
void PlayerMovement::OnPowerUpStart() {
    // A draw in [1.2, 1.4] from the shared generator.
    powerUpSpeed = Random::range(1.2f, 1.4f);
}

void PlayerMovement::OnPowerUpEnd() { powerUpSpeed = 1; }

// isCutScene makes update() return before input and movement, so the creature holds still until
// the matching end call.
void PlayerMovement::OnScratchingStart() {
    isCutScene = true;
    if (Animator* a = animator.get()) a->set_bool("Scratching", true);
    if (rigmoCameraTransitions && avatar) rigmoCameraTransitions->ToFace(avatar->rotation());
}

void PlayerMovement::OnScratchingEnd() {
    isCutScene = false;
    if (Animator* a = animator.get()) a->set_bool("Scratching", false);
    if (rigmoCameraTransitions && avatar) rigmoCameraTransitions->ToDefault(avatar->rotation());
}

// Uses the same isCutScene flag as scratching.
void PlayerMovement::OnWaterOpen() {
    isCutScene = true;
    if (Animator* a = animator.get()) a->set_bool("WaterOpening", true);
    if (rigmoCameraTransitions && avatar) rigmoCameraTransitions->ToFace(avatar->rotation());
}

void PlayerMovement::OnWaterClose() {
    isCutScene = false;
    if (Animator* a = animator.get()) a->set_bool("WaterOpening", false);
    if (rigmoCameraTransitions && avatar) rigmoCameraTransitions->ToDefault(avatar->rotation());
}

// Movement goes on while skating; the animator just receives zeros. OnPause() writes the same flag
// after its delay.
void PlayerMovement::OnSkating(bool value) { canAnimate = !value; }

// OnAttackFinishing and OnAttackEnd_late are also passed to invoke() as strings, so a rename must
// cover both places.
void PlayerMovement::describe(TypeBuilder<PlayerMovement>& t) {
    t.name("Skripty.Player.PlayerMovement")
        .field("movementSpeedAdjustment", &PlayerMovement::movementSpeedAdjustment)
        .field("deadzone", &PlayerMovement::deadzone)
        .field("pitchDefault", &PlayerMovement::pitchDefault)
        .field("pitchAutoAlignSpeed", &PlayerMovement::pitchAutoAlignSpeed)
        .field("m_StationaryTurnSpeed", &PlayerMovement::m_StationaryTurnSpeed)
        .field("m_MovingTurnSpeed", &PlayerMovement::m_MovingTurnSpeed)
        .field("canAnimate", &PlayerMovement::canAnimate)
        .field("isPause", &PlayerMovement::isPause)
        .field("isAttacking", &PlayerMovement::isAttacking)
        .field("stopToIdle", &PlayerMovement::stopToIdle)
        .field("powerUpSpeed", &PlayerMovement::powerUpSpeed)
        .field("verticalValue", &PlayerMovement::verticalValue)
        .field("state", &PlayerMovement::state)
        .method("OnPause", &PlayerMovement::OnPause)
        .method("OnAttackEnd", &PlayerMovement::OnAttackEnd)
        .method("StopEase", &PlayerMovement::StopEase)
        .method("OnPowerUpStart", &PlayerMovement::OnPowerUpStart)
        .method("OnPowerUpEnd", &PlayerMovement::OnPowerUpEnd)
        .method("OnScratchingStart", &PlayerMovement::OnScratchingStart)
        .method("OnScratchingEnd", &PlayerMovement::OnScratchingEnd)
        .method("OnWaterOpen", &PlayerMovement::OnWaterOpen)
        .method("OnWaterClose", &PlayerMovement::OnWaterClose)
        .method("OnSkating", &PlayerMovement::OnSkating)
        .method("OnAttackFinishing", &PlayerMovement::OnAttackFinishing)
        .method("OnAttackEnd_late", &PlayerMovement::OnAttackEnd_late);
}

}  // namespace Skripty::Player
