/*
 * Connects the HUD's buttons and parts to the game controller and the session. UIRootController
 * caches the session as a Behaviour, one second after start or at the first pause press that finds
 * the cache empty, and casts it to shell::Session to toggle the pause. UIRootHelper hands out
 * references and changes nothing. TouchCanvasHelper finds the attack button at start;
 * SetAttackIcon then records the button's image and resting scale, which the charged pulse relies
 * on.
 */
#include "shell/hud.h"

#include "platform/describe.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "shell/game_controller.h"
#include "shell/seams.h"

namespace {
// Bounds-checked lookup shared by the index getters. With three entries, index 2 returns the
// third, while 3 and -1 return null. Null can also mean that the slot exists but its reference is
// empty, so callers must test the result either way.
template <class T>
T* at(const std::vector<eng::Ref<T>>& v, int index) {
    return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<size_t>(index)].get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// UIRootController

void UIRootController::start() { start_routine(CacheSessionController(), "CacheSessionController"); }

eng::Routine UIRootController::CacheSessionController() {
    // The wait runs on game time. If the creature has no session by then, the cache stays empty
    // and OnPause looks again.
    co_await eng::seconds(1);
    if (auto* gc = RUzi::Skripty::GameController::Instance()) cachedKozaskript = gc->PlayerKozaskript();
}

void UIRootController::OnPause() {
    // Asks the controller only when the cache is empty, which covers a press within the first
    // second and a session whose object has since been destroyed.
    if (!cachedKozaskript)
        if (auto* gc = RUzi::Skripty::GameController::Instance()) cachedKozaskript = gc->PlayerKozaskript();
    // The cast gives null for an empty cache and also for a behaviour that is not a session, so
    // one test covers both.
    auto* k = dynamic_cast<shell::Session*>(cachedKozaskript.get());
    if (!k) {
        eng::log::warning("UIRootController: pause without a session controller");
        return;
    }
    k->toggle_pause();
}

void UIRootController::menu() { eng::scenes::load("menu"); }

void UIRootController::NextLevel() {
    if (auto* gc = RUzi::Skripty::GameController::Instance()) gc->NextLevel();
    else eng::log::warning("UIRootController: no game controller for the next map");
}

void UIRootController::OnMultiplayer() {
    // Empty slots are skipped. The panels are only deactivated here, and no method of this class
    // shows them again.
    for (auto& p : singleplayerUIPanels)
        if (eng::GameObject* g = p.get()) g->set_active(false);
}

void UIRootController::describe(eng::TypeBuilder<UIRootController>& t) {
    // The strings are the names the fields are registered under and need not match the members:
    // "kozaskript" fills cachedKozaskript. Changing a string breaks assets that use it, while
    // renaming a member does not.
    t.name("UIRootController")
        .field("singleplayerUIPanels", &UIRootController::singleplayerUIPanels)
        .field("kozaskript", &UIRootController::cachedKozaskript)
        .method("OnPause", &UIRootController::OnPause)
        .method("menu", &UIRootController::menu)
        .method("NextLevel", &UIRootController::NextLevel)
        .method("OnMultiplayer", &UIRootController::OnMultiplayer);
}

// ---------------------------------------------------------------------------------------------
// UIRootHelper

eng::GameObject* UIRootHelper::GetPauseObjAt(int index) const { return at(pauseObj, index); }

eng::widget::Slider* UIRootHelper::GetStaminaSider() const {
    // Logs an error on each call but still returns the slider, which may be null.
    eng::log::error(name() + " GetStaminaSlider() that UI element is deprecated");
    return staminaSlider.get();
}

void UIRootHelper::OnPauseClick() { eng::log::info(name() + " OnPauseClick()"); }

void UIRootHelper::describe(eng::TypeBuilder<UIRootHelper>& t) {
    t.name("UIRootHelper")
        .field("pauseObj", &UIRootHelper::pauseObj)
        .field("labely", &UIRootHelper::labely)
        .field("objDole", &UIRootHelper::objDole)
        .field("odpocetCasuLabel", &UIRootHelper::odpocetCasuLabel)
        .field("odpocetLabel", &UIRootHelper::odpocetLabel)
        .field("konecHry", &UIRootHelper::konecHry)
        .field("staminaSlider", &UIRootHelper::staminaSlider)
        .field("labelsTypHry", &UIRootHelper::labelsTypHry)
        .method("OnPauseClick", &UIRootHelper::OnPauseClick);
}

// ---------------------------------------------------------------------------------------------
// TouchCanvasHelper

void TouchCanvasHelper::start() {
    // With fewer than two entries GetOvladaniAt returns null, attackButton is cleared and
    // SetAttackIcon then does nothing.
    eng::GameObject* b = GetOvladaniAt(1);
    attackButton = b ? b->get_component<eng::input::TouchButton>() : nullptr;
    if (!attackButton) eng::log::warning("TouchCanvasHelper: no attack button at ovladani2pass[1]");
}

eng::GameObject* TouchCanvasHelper::GetOvladaniAt(int index) const { return at(ovladani2pass, index); }

void TouchCanvasHelper::SetAttackIcon(std::string sprite) {
    eng::input::TouchButton* button = attackButton.get();
    if (!button) return;
    // Both button states get the same sprite, so a press does not bring back an earlier icon.
    button->normal_sprite = sprite;
    button->pressed_sprite = sprite;
    attackImage = button->get_component<eng::ui::Image>();
    if (eng::ui::Image* img = attackImage.get()) img->sprite = sprite;
    eng::Transform& bt = button->transform();
    // The mask is taken by position: it must be the button's first child. With no children, or no
    // Image on that child, the mask is null and only the button's own image changes.
    attackMaskImage = bt.child_count() > 0 ? bt.child(0)->game_object().get_component<eng::ui::Image>() : nullptr;
    if (eng::ui::Image* mask = attackMaskImage.get()) mask->sprite = sprite;
    // Remembers the resting scale that Pulse grows from and returns to. Without an image the
    // previous value stays.
    if (eng::ui::Image* img = attackImage.get()) attackImageScale = img->transform().local_scale();
}

void TouchCanvasHelper::OnStaminaChargedVisualNotification() {
    // The image is normally found by SetAttackIcon, so a charge reported before an icon is set
    // ends here with a warning.
    if (!attackImage) {
        eng::log::warning("TouchCanvasHelper: no attack image to pulse");
        return;
    }
    start_routine(Pulse());
}

eng::Routine TouchCanvasHelper::Pulse() {
    // The size is computed from the stored scale, not the current one, so overlapping pulses do
    // not add up: a resting scale of 1 gives 1.05 each time.
    if (eng::ui::Image* img = attackImage.get())
        img->transform().set_local_scale(attackImageScale + eng::Vec3(0.05f, 0.05f, 0.05f));
    co_await eng::seconds(0.03);
    // The image is looked up again because it may have been destroyed during the wait.
    if (eng::ui::Image* img = attackImage.get()) img->transform().set_local_scale(attackImageScale);
}

void TouchCanvasHelper::describe(eng::TypeBuilder<TouchCanvasHelper>& t) {
    t.name("TouchCanvasHelper")
        .field("ovladani2pass", &TouchCanvasHelper::ovladani2pass)
        .field("pause2pass", &TouchCanvasHelper::pause2pass)
        .field("staminaProgressImage", &TouchCanvasHelper::staminaProgressImage)
        .field("powerupProgressImage", &TouchCanvasHelper::powerupProgressImage)
        .field("attackButton", &TouchCanvasHelper::attackButton)
        .field("attackImage", &TouchCanvasHelper::attackImage)
        .field("attackMaskImage", &TouchCanvasHelper::attackMaskImage)
        .field("attackImageScale", &TouchCanvasHelper::attackImageScale)
        .method("SetAttackIcon", &TouchCanvasHelper::SetAttackIcon)
        .method("OnStaminaChargedVisualNotification", &TouchCanvasHelper::OnStaminaChargedVisualNotification)
        .method("OnStaminaCharged", &TouchCanvasHelper::OnStaminaCharged)
        .method("OnStaminaUsed", &TouchCanvasHelper::OnStaminaUsed);
}
