/*
 * Shows short messages in three places on the screen, each with its own pool of reusable objects.
 * At start each template gets an animator controller chosen by quality and is copied into its
 * pool. Notify takes an idle object, adds one up to a cap, or takes over the oldest message; the
 * item then shows the text and starts its animation. When the animation ends the item hides its
 * parent, and that inactive state is what marks the object as free again. A separate timed panel
 * hides itself after a delay and keeps the game clock running while it is visible.
 */
#include "shell/notifications.h"

#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "shell/localization.h"
#include "shell/stored_keys.h"

template <>
struct eng::EnumNames<UINotificationsController::Type> {
    static inline const std::vector<std::pair<std::string, UINotificationsController::Type>> names{
        {"Center", UINotificationsController::Type::Center},
        {"Right", UINotificationsController::Type::Right},
        {"Top", UINotificationsController::Type::Top}};
};

namespace {
// One counter serves all items, so a smaller number means an earlier start. It is raised before
// use, so the first message gets 1.
uint64_t g_go_sequence = 0;

// Hidden objects must be found as well, because Notify looks up the item before Go activates it. A
// null object gives null.
UINotificationItem* item_of(eng::GameObject* g) {
    return g ? g->get_component_in_children<UINotificationItem>(true) : nullptr;
}

// The copy shares the template's parent; scale and position are then reset, so it sits at the
// parent's origin at full size.
eng::GameObject* make_copy(eng::GameObject& prefab) {
    eng::GameObject& copy = eng::instantiate(prefab, prefab.transform().parent());
    copy.transform().set_local_scale(eng::Vec3::one());
    copy.transform().set_local_position(eng::Vec3());
    return &copy;
}
}  // namespace

void UINotificationsController::start() {
    float quality = shell::keys::quality_level.get();
    // A quality equal to the limit already gets the high-quality animator.
    auto controller = quality < highQualityLimit ? animator_lowQuality : animator_highQuality;
    // The members are references, so filling a pool through the by-value loop variable still
    // changes the controller's own list.
    struct Place {
        eng::Ref<eng::GameObject>& prefab;
        std::vector<eng::Ref<eng::GameObject>>& pool;
        const char* name;
    };
    for (Place p : {Place{centerPoolPrefab, centerPool, "center"}, Place{rightPoolPrefab, rightPool, "right"},
                    Place{topPoolPrefab, topPool, "top"}}) {
        eng::GameObject* prefab = p.prefab.get();
        UINotificationItem* item = item_of(prefab);
        if (!item) {
            // The engine would stop the whole start here; the other places still get their pools.
            eng::log::error(describe_self() + ": the " + p.name + " template has no UINotificationItem");
            continue;
        }
        // The controller is set on the template before copying, so that the copies are made from a
        // template that already has it.
        item->SetAnimator(controller);
        p.pool.clear();
        for (int i = 0; i < kPoolStart; ++i) p.pool.push_back(make_copy(*prefab));
    }
}

// Gives read access to the live list, not a copy; a value outside the three places yields null,
// which callers must check.
const std::vector<eng::Ref<eng::GameObject>>* UINotificationsController::pool(Type type) const {
    switch (type) {
        case Type::Center: return &centerPool;
        case Type::Right: return &rightPool;
        case Type::Top: return &topPool;
    }
    return nullptr;
}

void UINotificationsController::Notify(Type type, const std::string& text) {
    std::vector<eng::Ref<eng::GameObject>>* pool = nullptr;
    eng::GameObject* prefab = nullptr;
    switch (type) {
        case Type::Center: pool = &centerPool; prefab = centerPoolPrefab.get(); break;
        case Type::Right: pool = &rightPool; prefab = rightPoolPrefab.get(); break;
        case Type::Top: pool = &topPool; prefab = topPoolPrefab.get(); break;
    }
    if (!pool) return;  // not one of the three places
    // References to destroyed objects read as empty. They go first, because the loops below use
    // each entry unchecked and dead ones would count towards the cap.
    std::erase_if(*pool, [](const eng::Ref<eng::GameObject>& g) { return !g; });
    eng::GameObject* chosen = nullptr;
    for (auto& g : *pool)
        if (!g->active_in_hierarchy()) {
            chosen = g.get();
            break;
        }
    // The pool grows by one object per call, and only while it holds fewer than kPoolCap.
    if (!chosen && static_cast<int>(pool->size()) < kPoolCap) {
        if (!prefab) {
            eng::log::warning(describe_self() + ": no template to show '" + text + "'");
            return;
        }
        chosen = make_copy(*prefab);
        pool->push_back(chosen);
    }
    if (!chosen) {
        // Every item is still busy at the cap: the message that has run longest gives way.
        uint64_t oldest = UINT64_MAX;
        // The smallest start number wins: with items started as 7, 4 and 9, the one numbered 4 is
        // replaced. If no entry has an item, chosen stays null and the error below is logged.
        for (auto& g : *pool)
            if (UINotificationItem* it = item_of(g.get()); it && it->started_sequence() < oldest) {
                oldest = it->started_sequence();
                chosen = g.get();
            }
        eng::log::warning(describe_self() + ": " + std::to_string(kPoolCap) +
                          " notifications busy; the oldest is replaced");
    }
    if (UINotificationItem* item = item_of(chosen)) item->Go(text);
    else eng::log::error(describe_self() + ": a pooled notification has no UINotificationItem");
}

// The three checks are independent, so keys pressed in the same frame each post their message.
void UINotificationsController::update() {
    auto& texts = shell::LocalizationManager::Instance();
    if (eng::input::get_key_down("i")) Notify(Type::Center, texts.GetText(4010));
    if (eng::input::get_key_down("j")) Notify(Type::Right, texts.GetText(4011));
    if (eng::input::get_key_down("u")) Notify(Type::Top, texts.GetText(4012));
}

void UINotificationsController::describe(eng::TypeBuilder<UINotificationsController>& t) {
    t.name("UINotificationsController")
        .field("animator_lowQuality", &UINotificationsController::animator_lowQuality)
        .field("animator_highQuality", &UINotificationsController::animator_highQuality)
        .field("centerPoolPrefab", &UINotificationsController::centerPoolPrefab)
        .field("rightPoolPrefab", &UINotificationsController::rightPoolPrefab)
        .field("topPoolPrefab", &UINotificationsController::topPoolPrefab)
        .field("centerPool", &UINotificationsController::centerPool)
        .field("rightPool", &UINotificationsController::rightPool)
        .field("topPool", &UINotificationsController::topPool)
        .field("highQualityLimit", &UINotificationsController::highQualityLimit);
}

// ---------------------------------------------------------------------------------------------
// UINotificationItem

void UINotificationItem::Go(const std::string& displayText) {
    // The new number makes a reused item the youngest, so it is not the next one to be replaced.
    started_ = ++g_go_sequence;
    // The parent is activated before the animator is touched, so that the trigger reaches an
    // active object. An item without a parent activates itself.
    eng::Transform* parent = transform().parent();
    (parent ? parent->game_object() : game_object()).set_active(true);
    if (eng::ui::Text* l = label.get()) l->text.assign(displayText);  // into the room the last one left
    if (eng::Animator* a = animator.get()) {
        // A replaced message starts over: the animator goes back to its first state.
        a->set_enabled(false);
        a->set_enabled(true);
        // The trigger comes after the restart; set earlier, it could be lost when the animator is
        // reset.
        a->set_trigger(trigger);
    }
}

void UINotificationItem::SetAnimator(std::shared_ptr<eng::AnimatorController> controller) {
    if (eng::Animator* a = animator.get()) a->controller = std::move(controller);
}

void UINotificationItem::update() {
    eng::Animator* a = animator.get();
    if (!a) return;
    eng::AnimatorStateInfo s = a->current_state_info(0);
    // A normalized time of 1 is one full pass of the state: 0.98 is still playing, 1.02 is
    // finished. During a transition the item stays visible, since the state being left may already
    // be past 1.
    if (!s.valid || s.normalized_time <= 1 || a->is_in_transition(0)) return;
    transform().set_local_scale(eng::Vec3(0.5f, 0.5f, 0.5f));
    if (eng::ui::Text* l = label.get()) l->text.clear();  // emptied, its room kept for the next message
    // Hides the same object that Go activates. Notify can reuse the entry only if this is the
    // pooled object or one above it.
    eng::Transform* parent = transform().parent();
    (parent ? parent->game_object() : game_object()).set_active(false);
}

void UINotificationItem::describe(eng::TypeBuilder<UINotificationItem>& t) {
    t.name("UINotificationItem")
        .field("animator", &UINotificationItem::animator)
        .field("label", &UINotificationItem::label)
        .field("trigger", &UINotificationItem::trigger)
        .method("Go", &UINotificationItem::Go);
}

// ---------------------------------------------------------------------------------------------
// TimeHide

void TimeHide::on_enable() {
    // A scale under 0.1 counts as a stopped clock. It is set to 1 so that the delay can run out,
    // and Pause remembers to stop it again; a slower clock such as 0.5 is left alone.
    if (eng::Time::time_scale() < 0.1f) {
        Pause = true;
        eng::Time::set_time_scale(1);
    }
    start_routine(HideLater(), "HideLater");
}

eng::Routine TimeHide::HideLater() {
    co_await eng::seconds(Timed);
    hide_and_stop_clock();
}

void TimeHide::Hide() {
    eng::log::info("hide");
    // The waiting HideLater is cancelled first; otherwise it could hide the panel early after it
    // has been shown again.
    stop_all_routines();
    hide_and_stop_clock();
}

void TimeHide::hide_and_stop_clock() {
    game_object().set_active(false);
    if (Pause) {
        // Clearing the flag means a repeated call does not stop the clock a second time.
        Pause = false;
        // The scale 0.0001 lies under the 0.1 threshold of on_enable, so the next panel to open
        // recognises the clock as stopped.
        eng::Time::set_time_scale(0.0001f);
    }
}

void TimeHide::describe(eng::TypeBuilder<TimeHide>& t) {
    t.name("TimeHide").field("Timed", &TimeHide::Timed).field("Pause", &TimeHide::Pause).method("Hide", &TimeHide::Hide);
}
