// HUD notifications: short animated messages at three places of the map's HUD ("UIPlayer").
//
//   sp->GetUINotificationsController()->Notify(UINotificationsController::Type::Right, texts.GetText(4011));
//
// Each place keeps a pool of copies of its template item. An item is free while its root object is
// inactive; it is busy from Notify until its animation reaches the end of a non-looping state. The
// pool grows when every item is busy, up to kPoolCap items; past that the longest-running message is
// replaced (logged), so an animation that never ends cannot grow memory without bound.
// `TimeHide` hides a panel a fixed time after it is shown, letting a stopped game clock run meanwhile.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
class Animator;
class AnimatorController;
namespace ui {
class Text;
}
}  // namespace eng

class UINotificationsController : public eng::Behaviour {
public:
    enum class Type { Center = 0, Right = 1, Top = 2 };
    static constexpr int kPoolStart = 5;
    static constexpr int kPoolCap = 32;

    std::shared_ptr<eng::AnimatorController> animator_lowQuality;
    std::shared_ptr<eng::AnimatorController> animator_highQuality;
    eng::Ref<eng::GameObject> centerPoolPrefab, rightPoolPrefab, topPoolPrefab;
    std::vector<eng::Ref<eng::GameObject>> centerPool, rightPool, topPool;
    float highQualityLimit = 0.7f;  // "SetQualityLevel" at or above it: the full animation

    // Shows `text` at the place; any other type value does nothing.
    void Notify(Type type, const std::string& text);
    const std::vector<eng::Ref<eng::GameObject>>* pool(Type type) const;

    void start() override;
    void update() override;  // test keys: I 4010 Center, J 4011 Right, U 4012 Top
    static void describe(eng::TypeBuilder<UINotificationsController>& t);
};

// On a child of each item's root object.
class UINotificationItem : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::ui::Text> label;
    std::string trigger;  // the animator trigger that starts the message

    void Go(const std::string& displayText);
    void SetAnimator(std::shared_ptr<eng::AnimatorController> controller);
    uint64_t started_sequence() const { return started_; }  // order of the last Go, for the pool cap

    void update() override;
    static void describe(eng::TypeBuilder<UINotificationItem>& t);

private:
    uint64_t started_ = 0;
};

class TimeHide : public eng::Behaviour {
public:
    float Timed = 3;     // seconds (game time) until the panel hides
    bool Pause = false;  // the clock was stopped when the panel appeared

    void Hide();
    void on_enable() override;
    static void describe(eng::TypeBuilder<TimeHide>& t);

private:
    eng::Routine HideLater();
    void hide_and_stop_clock();
};
