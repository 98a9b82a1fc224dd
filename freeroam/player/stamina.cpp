/*
 * Runs two gauges on one shared cycle: OnStart() raises flag, update() ticks while it is up, and
 * each tick goes through set_value(), which calls OnEnd() once CheckEnd() reports the limit.
 * Stamina climbs to its limit and PowerUp drains to its own. PowerUp also reaches across to the
 * movement speed and to Stamina's refill rate when it starts and ends.
 */
#include "freeroam/player/stamina.h"

#include "freeroam/player/player_movement.h"
#include "shell/services.h"
#include "shell/services/rooms.h"
#include "freeroam/player/kozaskript.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "shell/game_controller.h"
#include "shell/hud.h"
#include "shell/localization.h"
#include "shell/notifications.h"
#include "shell/scene_prefabs.h"
#include "shell/stored_keys.h"

using namespace eng;

namespace Skripty::Player {

namespace {
ScenePrefabs* scene_prefabs() {
    auto* gc = RUzi::Skripty::GameController::Instance();
    return gc ? gc->GetScenePrefabs() : nullptr;
}
TouchCanvasHelper* touch_helper() {
    ScenePrefabs* sp = scene_prefabs();
    return sp ? sp->GetTouchCanvasHelper() : nullptr;
}
// The text is silently dropped when the controller, the scene prefabs or the notifier is absent.
void notify(UINotificationsController::Type type, int text) {
    ScenePrefabs* sp = scene_prefabs();
    if (UINotificationsController* n = sp ? sp->GetUINotificationsController() : nullptr)
        n->Notify(type, shell::LocalizationManager::Instance().GetText(text));
}
void show_image(const Ref<ui::Image>& img, bool on) {
    if (img) img->set_enabled(on);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The gauge

void StaminaBase::set_value(float v) {
    _value = mathf::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    if (eng::ui::Image* img = ui.get()) img->set_fill_amount(mathf::lerp(img->fill_amount, _value, 10 * Time::delta_time()));
    if (CheckEnd()) OnEnd();
}

// isInitialized stays false outside a level and, online, for creatures owned by another client, so
// their gauges never tick.
void StaminaBase::Initialize() {
    auto* gc = RUzi::Skripty::GameController::Instance();
    if (!gc || !gc->IsLevel()) return;
    if (shell::keys::online() && !shell::service<shell::Rooms>().owns_view(game_object())) return;
    isMP = shell::keys::online();
    isInitialized = true;
}

void StaminaBase::OnStart() {
    flag = true;
    _regeneration = regenerationSpeed;
}

void StaminaBase::OnEnd() {
    // The gauge is stopped before the session check, so a finished session suppresses just the
    // button pulse and the text.
    flag = false;
    _regeneration = 0;
    auto* gc = RUzi::Skripty::GameController::Instance();
    if (gc && gc->IsSessionFinished()) return;
    if (TouchCanvasHelper* touch = touch_helper()) touch->OnStaminaChargedVisualNotification();
    notify(UINotificationsController::Type::Right, 4011);
}

// Run leaves the previous modifier in force, and during a jump nothing changes.
void StaminaBase::OnMovementStateChange(CatMovementStates s) {
    if (isInJump) return;
    if (s == CatMovementStates::Idle) _modifier = 0.02f;
    else if (s == CatMovementStates::Walk) _modifier = 0.01f;
}

void StaminaBase::start() { Initialize(); }

void StaminaBase::update() {
    if (isInitialized && flag) Tick();
}

void StaminaBase::describe(TypeBuilder<StaminaBase>& t) {
    t.name("Skripty.Player.StaminaBase")
        .field("ui", &StaminaBase::ui)
        .field("regenerationSpeed", &StaminaBase::regenerationSpeed)
        .field("_regeneration", &StaminaBase::_regeneration)
        .field("_modifier", &StaminaBase::_modifier)
        .field("_value", &StaminaBase::_value)
        .field("isInJump", &StaminaBase::isInJump)
        .field("isMP", &StaminaBase::isMP)
        .field("isInitialized", &StaminaBase::isInitialized)
        .field("flag", &StaminaBase::flag)
        .method("OnMovementStateChange", &StaminaBase::OnMovementStateChange);
}

// ---------------------------------------------------------------------------------------------
// Stamina

void Stamina::Initialize() {
    StaminaBase::Initialize();
    if (TouchCanvasHelper* touch = touch_helper()) ui = touch->GetStaminaProgressImage();
    // flag is still down here, so filling the gauge does not count as reaching the end and no
    // notification appears.
    set_value(1);
}

// After an attack has ended the rate is 0.5 + 0.1 = 0.6 per second, so going from 0.1 to just
// above 0.99 takes about 1.5 s.
void Stamina::Tick() { set_value(value() + Time::delta_time() * (_modifier + _regeneration)); }

// Not a plain query: success starts the gauge. OnAttackStart() should follow before the next tick,
// because a gauge still at 1 would meet CheckEnd() at once and announce itself as charged.
bool Stamina::CanAttack() {
    if (value() > chargedValue) {
        OnStart();
        return true;
    }
    return false;
}

void Stamina::OnEnd() {
    StaminaBase::OnEnd();
    // The end fires just above chargedValue, so the value is rounded up to exactly full.
    _value = 1;
}

void Stamina::describe(TypeBuilder<Stamina>& t) {
    t.inherit<StaminaBase>()
        .name("Skripty.Player.Stamina")
        .field("_runModifier", &Stamina::_runModifier)
        .field("chargedValue", &Stamina::chargedValue)
        .field("isCharged", &Stamina::isCharged)
        .method("OnAttackStart", &Stamina::OnAttackStart)
        .method("OnAttackEnd", &Stamina::OnAttackEnd)
        .method("OnPowerUpStart", &Stamina::OnPowerUpStart)
        .method("OnPowerUpEnd", &Stamina::OnPowerUpEnd);
}

// ---------------------------------------------------------------------------------------------
// Power-up

void PowerUp::Initialize() {
    StaminaBase::Initialize();
    if (TouchCanvasHelper* touch = touch_helper()) ui = touch->GetPowerupProgressImage();
    stamina = get_component<Stamina>();
    playerMovement = get_component<PlayerMovement>();
    set_value(0);
    show_image(ui, false);
    // Replaces the constructor's 0.1, at which a full gauge would drain in 9.9 s.
    regenerationSpeed = 0.04f;
}

void PowerUp::Tick() { set_value(value() - Time::delta_time() * (_modifier + _regeneration)); }

void PowerUp::OnStart() {
    flag = true;
    _regeneration = regenerationSpeed;
    // Must be full before the first tick: with flag up, a value of 0.01 or less would end the
    // power-up immediately.
    _value = 1;
    show_image(ui, true);
    if (playerMovement) playerMovement->OnPowerUpStart();
    // Stamina copies this rate in its own OnStart(), so a refill already under way keeps the old
    // one.
    if (stamina) stamina->regenerationSpeed = 0.5f;
}

void PowerUp::OnEnd() {
    StaminaBase::OnEnd();
    _value = 0;
    show_image(ui, false);
    if (playerMovement) playerMovement->OnPowerUpEnd();
    if (stamina) stamina->regenerationSpeed = 0;
}

void PowerUp::on_trigger_enter(Collider& other) {
    GameObject& food = other.game_object();
    if (!food.compare_tag("zradlo")) return;
    // Food eaten while the gauge runs is still removed but neither refills nor extends it.
    if (isInitialized && !flag) start_routine(StartLater(), "PowerUpStart");
    if (shell::keys::single_player()) {
        destroy(food);
    } else {
        shell::service<shell::Rooms>().destroy_food(food);
    }
}

// flag stays down during the wait, so the gauge begins to drain only after OnStart().
Routine PowerUp::StartLater() {
    notify(UINotificationsController::Type::Center, 4010);
    co_await seconds(0.8);
    OnStart();
}

void PowerUp::describe(TypeBuilder<PowerUp>& t) {
    t.inherit<StaminaBase>()
        .name("Skripty.Player.PowerUp")
        .field("stamina", &PowerUp::stamina)
        .field("playerMovement", &PowerUp::playerMovement);
}

}  // namespace Skripty::Player
