/*
 * Turns elapsed time into a changing property. Play notes the start on the chosen clock, update
 * turns the time since then into a progress from 0 to 1, passes it through the curve and hands the
 * result to the derived class's Apply. When a leg is over, update calls StopPlay, which ends the
 * run or starts the next leg according to playType. The alpha and colour tweens write to
 * components that FindTargets looked up in awake, while the others write straight to the
 * transform.
 */
#include "battle/template/tweens.h"

#include <algorithm>

#include "platform/describe.h"
#include "platform/rendering.h"
#include "platform/ui.h"

// ---------------------------------------------------------------------------------------------
// The base

double Tolvex_TweenBase::now() const {
    return lgnoreTimeScale ? eng::Time::time() : eng::Time::unscaled_time();
}

// Enabling matters on a replay: a finished one-shot run has disabled the component, and update
// would not run again without it.
void Tolvex_TweenBase::Play() {
    _isPlaying = true;
    playTimeNote = static_cast<float>(now());
    set_enabled(true);
}

// Also the end-of-leg handler that update calls. For Loop and PingPong it only restarts the clock,
// so the tween goes on playing and the finish listeners are not called.
void Tolvex_TweenBase::StopPlay() {
    switch (playType) {
        case PlayType::Deful:
        case PlayType::One:
            // Cleared before the listeners run, so that isPlaying already answers false inside
            // them.
            _isPlaying = false;
            m_onFinish.invoke();
            set_enabled(false);
            break;
        case PlayType::Loop:
            playTimeNote = static_cast<float>(now());
            break;
        case PlayType::PingPong:
            playTimeNote = static_cast<float>(now());
            // Flips the direction, so the next leg runs the same curve backwards from its end.
            isPing = !isPing;
            break;
    }
}

void Tolvex_TweenBase::awake() {
    // Comes before Play so that the component references are set by the time Apply needs them. The
    // lookup happens once, and components added later are not picked up.
    FindTargets();
    if (awakePlay) Play();
}

void Tolvex_TweenBase::on_enable() {
    if (enablePlay) Play();
}

void Tolvex_TweenBase::update() {
    if (!_isPlaying) return;
    // A run of no length is over at once: progress 1, the end of the curve.
    double p = animationTime > 0 ? (now() - playTimeNote) / animationTime : 1.0;
    // at is taken from the progress measured before StopPlay moved the clock or the direction. The
    // last frame of a leg therefore still lands exactly on the end of the curve. With
    // animationTime 2 and a start at 10, time 10.5 gives p 0.25, and time 12.1 gives 1.05, clamped
    // to 1.
    float at;
    if (isPing) {
        if (p >= 1) StopPlay();
        at = static_cast<float>(std::clamp(p, 0.0, 1.0));
    } else {
        // The backward leg mirrors progress: p 0.25 reads the curve at 0.75, and the leg is over
        // when q reaches 0.
        double q = 1 - p;
        if (q <= 0) StopPlay();
        at = static_cast<float>(std::clamp(q, 0.0, 1.0));
    }
    Apply(curve.evaluate(at));
}

void Tolvex_TweenBase::describe(eng::TypeBuilder<Tolvex_TweenBase>& t) {
    t.name("Tolvex_TweenBase")
        .field("playType", &Tolvex_TweenBase::playType)
        .field("curve", &Tolvex_TweenBase::curve)
        .field("animationTime", &Tolvex_TweenBase::animationTime)
        .field("enablePlay", &Tolvex_TweenBase::enablePlay)
        .field("awakePlay", &Tolvex_TweenBase::awakePlay)
        .field("isLocal", &Tolvex_TweenBase::isLocal)
        .field("lgnoreTimeScale", &Tolvex_TweenBase::lgnoreTimeScale)
        .field("m_onFinish", &Tolvex_TweenBase::m_onFinish)
        .field("_isPlaying", &Tolvex_TweenBase::_isPlaying)
        .field("playTimeNote", &Tolvex_TweenBase::playTimeNote)
        .field("isPing", &Tolvex_TweenBase::isPing)
        .method("Play", &Tolvex_TweenBase::Play)
        .method("StopPlay", &Tolvex_TweenBase::StopPlay);
}

// ---------------------------------------------------------------------------------------------
// Alpha

void Tolvex_AlphaTween::FindTargets() {
    graphic_ = get_component<eng::ui::Graphic>();
    renderer_ = get_component<eng::Renderer>();
    sprite_ = get_component<eng::SpriteRenderer>();
    particles_ = get_component<eng::ParticleSystem>();
}

void Tolvex_AlphaTween::Play() {
    // The base must run first, since it writes playTimeNote, which the delay then replaces. A
    // start in the future makes progress negative, and update's clamp holds the first value until
    // then: animationTime 2 with a delay of 1.5 begins at p -0.75.
    Tolvex_TweenBase::Play();
    // A random delay, noted on the clock the run is measured in.
    if (isStartRandomValue) playTimeNote = static_cast<float>(now() + eng::Random::range(0.0f, std::max(animationTime, 0.0f)));
}

void Tolvex_AlphaTween::Apply(float factor) {
    // Unclamped, so a curve that overshoots carries through: from 0 to 0.5 at factor 1.2 gives
    // 0.6.
    float a = eng::mathf::lerp_unclamped(fromAlpha, toAlpha, factor);
    if (auto* g = graphic_.get()) g->color.a = a;
    // A sprite renderer takes precedence, and the material is touched only when there is none.
    if (auto* s = sprite_.get()) {
        s->color.a = a;
    } else if (auto* r = renderer_.get()) {
        // The colour is read back and only its alpha replaced, which keeps the material's red,
        // green and blue.
        auto m = r->material();
        eng::Color c = m->color();
        c.a = a;
        m->set_color(c);
    }
    if (auto* p = particles_.get()) p->start_color.a = a;
}

void Tolvex_AlphaTween::describe(eng::TypeBuilder<Tolvex_AlphaTween>& t) {
    t.inherit<Tolvex_TweenBase>()
        .name("Tolvex_AlphaTween")
        .field("fromAlpha", &Tolvex_AlphaTween::fromAlpha)
        .field("toAlpha", &Tolvex_AlphaTween::toAlpha)
        .field("isStartRandomValue", &Tolvex_AlphaTween::isStartRandomValue)
        .method("Play", &Tolvex_AlphaTween::Play);
}

// ---------------------------------------------------------------------------------------------
// Colour

void Tolvex_ColorTween::FindTargets() {
    graphic_ = get_component<eng::ui::Graphic>();
    renderer_ = get_component<eng::Renderer>();
    sprite_ = get_component<eng::SpriteRenderer>();
    particles_ = get_component<eng::ParticleSystem>();
}

void Tolvex_ColorTween::Apply(float factor) {
    // Blends the four channels separately, alpha included, so this tween overwrites whatever alpha
    // the target had.
    eng::Color c{eng::mathf::lerp_unclamped(fromColor.r, toColor.r, factor), eng::mathf::lerp_unclamped(fromColor.g, toColor.g, factor),
                 eng::mathf::lerp_unclamped(fromColor.b, toColor.b, factor), eng::mathf::lerp_unclamped(fromColor.a, toColor.a, factor)};
    if (auto* g = graphic_.get()) g->color = c;
    if (auto* r = renderer_.get()) r->material()->set_color(c);
    if (auto* s = sprite_.get()) s->color = c;
    if (auto* p = particles_.get()) p->start_color = c;
}

void Tolvex_ColorTween::describe(eng::TypeBuilder<Tolvex_ColorTween>& t) {
    t.inherit<Tolvex_TweenBase>()
        .name("Tolvex_ColorTween")
        .field("fromColor", &Tolvex_ColorTween::fromColor)
        .field("toColor", &Tolvex_ColorTween::toColor);
}

// ---------------------------------------------------------------------------------------------
// Position, rotation, scale

eng::Vec3 Tolvex_PositionTween::value() const {
    return isLocal ? transform().local_position() : transform().position();
}

void Tolvex_PositionTween::set_value(eng::Vec3 v) {
    if (isLocal) transform().set_local_position(v);
    else transform().set_position(v);
}

void Tolvex_PositionTween::Play() {
    Tolvex_TweenBase::Play();
    // Puts the object on its start point at once instead of waiting for the next update, so it is
    // not seen at its old place in between.
    set_value(fromVector);
}

void Tolvex_PositionTween::Apply(float factor) { set_value(eng::Vec3::lerp_unclamped(fromVector, toVector, factor)); }

void Tolvex_PositionTween::describe(eng::TypeBuilder<Tolvex_PositionTween>& t) {
    t.inherit<Tolvex_TweenBase>()
        .name("Tolvex_PositionTween")
        .field("fromVector", &Tolvex_PositionTween::fromVector)
        .field("toVector", &Tolvex_PositionTween::toVector)
        .method("Play", &Tolvex_PositionTween::Play)
        .method("SetStartToCurrentValue", &Tolvex_PositionTween::SetStartToCurrentValue)
        .method("SetEndToCurrentValue", &Tolvex_PositionTween::SetEndToCurrentValue);
}

void Tolvex_RotateTween::Play() {
    Tolvex_TweenBase::Play();
    if (isLocal) transform().set_local_euler_angles(fromVector);
    else transform().set_euler_angles(fromVector);
}

void Tolvex_RotateTween::Apply(float factor) {
    // Blends the three angles as plain numbers, not along the shortest turn. From 350 to 10 passes
    // through 180 at the midpoint, and 0 to 720 makes two full turns.
    eng::Vec3 e = eng::Vec3::lerp_unclamped(fromVector, toVector, factor);
    if (isLocal) transform().set_local_euler_angles(e);
    else transform().set_euler_angles(e);
}

void Tolvex_RotateTween::describe(eng::TypeBuilder<Tolvex_RotateTween>& t) {
    t.inherit<Tolvex_TweenBase>()
        .name("Tolvex_RotateTween")
        .field("fromVector", &Tolvex_RotateTween::fromVector)
        .field("toVector", &Tolvex_RotateTween::toVector)
        .method("Play", &Tolvex_RotateTween::Play);
}

void Tolvex_ScaleTween::Play() {
    Tolvex_TweenBase::Play();
    transform().set_local_scale(fromVector);
}

void Tolvex_ScaleTween::Apply(float factor) {
    // Works on the local scale in either case; isLocal has no effect here.
    transform().set_local_scale(eng::Vec3::lerp_unclamped(fromVector, toVector, factor));
}

void Tolvex_ScaleTween::describe(eng::TypeBuilder<Tolvex_ScaleTween>& t) {
    t.inherit<Tolvex_TweenBase>()
        .name("Tolvex_ScaleTween")
        .field("fromVector", &Tolvex_ScaleTween::fromVector)
        .field("toVector", &Tolvex_ScaleTween::toVector)
        .method("Play", &Tolvex_ScaleTween::Play);
}
