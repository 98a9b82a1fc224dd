// The template's tweens: each animates one property of its own object from a start to an end value
// along a curve over a set time. Play starts a run; a one-shot run ends on its end value, calls its
// finish listeners and disables the component.
//
// Clocks: with lgnoreTimeScale set a run follows the scaled game time (a time scale of 0 holds it),
// with it clear the unscaled real time.
#pragma once
#include <functional>
#include <string>

#include "platform/animation.h"
#include "platform/engine.h"

namespace eng {
class Renderer;
class SpriteRenderer;
class ParticleSystem;
namespace ui {
class Graphic;
}
template <class T> class TypeBuilder;
}  // namespace eng

class Tolvex_TweenBase : public eng::Behaviour {
public:
    enum class PlayType { Deful = 0, One = 1, Loop = 2, PingPong = 3 };

    PlayType playType = PlayType::Deful;
    eng::AnimationCurve curve = eng::AnimationCurve::linear(0, 0, 1, 1);
    float animationTime = 1;
    bool enablePlay = false;
    bool awakePlay = true;
    bool isLocal = true;
    bool lgnoreTimeScale = true;
    eng::Event m_onFinish;
    bool _isPlaying = false;
    float playTimeNote = 0;
    bool isPing = true;

    bool isPlaying() const { return _isPlaying; }
    virtual void Play();
    virtual void StopPlay();
    void AddOnFinished(std::function<void()> call) { m_onFinish.add_listener(std::move(call)); }
    void ClearOnFinished() { m_onFinish.remove_all_listeners(); }

    void awake() override;
    void on_enable() override;
    void update() override;
    static void describe(eng::TypeBuilder<Tolvex_TweenBase>& t);

protected:
    // The run's clock: scaled game time or unscaled real time, by lgnoreTimeScale.
    double now() const;
    // Sets the property for a blend factor (0 start, 1 end; the curve may go beyond).
    virtual void Apply(float factor) = 0;
    virtual void FindTargets() {}
};

// Alpha and colour tweens drive whatever they find on their object: a UI graphic, a sprite
// renderer, a renderer's material and a particle system's start colour.
class Tolvex_AlphaTween : public Tolvex_TweenBase {
public:
    float fromAlpha = 0;
    float toAlpha = 1;
    bool isStartRandomValue = false;
    void Play() override;
    static void describe(eng::TypeBuilder<Tolvex_AlphaTween>& t);

protected:
    void Apply(float factor) override;
    void FindTargets() override;

private:
    eng::Ref<eng::ui::Graphic> graphic_;
    eng::Ref<eng::Renderer> renderer_;
    eng::Ref<eng::SpriteRenderer> sprite_;
    eng::Ref<eng::ParticleSystem> particles_;
};

class Tolvex_ColorTween : public Tolvex_TweenBase {
public:
    eng::Color fromColor = eng::Color::white();
    eng::Color toColor = eng::Color::white();
    static void describe(eng::TypeBuilder<Tolvex_ColorTween>& t);

protected:
    void Apply(float factor) override;
    void FindTargets() override;

private:
    eng::Ref<eng::ui::Graphic> graphic_;
    eng::Ref<eng::Renderer> renderer_;
    eng::Ref<eng::SpriteRenderer> sprite_;
    eng::Ref<eng::ParticleSystem> particles_;
};

class Tolvex_PositionTween : public Tolvex_TweenBase {
public:
    eng::Vec3 fromVector;
    eng::Vec3 toVector;
    eng::Vec3 value() const;  // local (isLocal) or world position
    void set_value(eng::Vec3 v);
    void SetStartToCurrentValue() { fromVector = value(); }
    void SetEndToCurrentValue() { toVector = value(); }
    void Play() override;
    static void describe(eng::TypeBuilder<Tolvex_PositionTween>& t);

protected:
    void Apply(float factor) override;
};

class Tolvex_RotateTween : public Tolvex_TweenBase {
public:
    eng::Vec3 fromVector;  // Euler angles in degrees
    eng::Vec3 toVector;
    void Play() override;
    static void describe(eng::TypeBuilder<Tolvex_RotateTween>& t);

protected:
    void Apply(float factor) override;
};

class Tolvex_ScaleTween : public Tolvex_TweenBase {
public:
    eng::Vec3 fromVector = eng::Vec3::one();
    eng::Vec3 toVector = eng::Vec3::one();
    void Play() override;
    static void describe(eng::TypeBuilder<Tolvex_ScaleTween>& t);

protected:
    void Apply(float factor) override;
};

template <>
struct eng::EnumNames<Tolvex_TweenBase::PlayType> {
    static inline const std::vector<std::pair<std::string, Tolvex_TweenBase::PlayType>> names{
        {"Deful", Tolvex_TweenBase::PlayType::Deful},
        {"One", Tolvex_TweenBase::PlayType::One},
        {"Loop", Tolvex_TweenBase::PlayType::Loop},
        {"PingPong", Tolvex_TweenBase::PlayType::PingPong}};
};
