// The template tweens driven by engine frames: play types, clocks, restarts and the finish call.
#include <gtest/gtest.h>

#include "battle/template/tweens.h"
#include "fresh_world.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace {

constexpr float kStep = 0.25f;  // exact in binary, so run times land on whole steps

// Runs last 1 s unless a test sets animationTime, so four steps make one run and each step moves a
// linear tween by a quarter of its range.
struct Tweens : test_support::FreshWorld {
    template <class T>
    T& make(const char* name = "Tweened") {
        eng::GameObject& g = eng::create_object(name);
        T* t = g.add_component<T>();
        t->StopPlay();  // what was played on creation ends here; each test plays its own run
        t->ClearOnFinished();
        return *t;
    }
    static void steps(int n) {
        for (int i = 0; i < n; ++i) eng::Engine::step(kStep);
    }
};

// A scale tween from 0 to 1 over 1 s on the default linear curve, by play type and clock.
TEST_F(Tweens, ScaleTweenByPlayTypeAndTimeMode) {
    using PT = Tolvex_TweenBase::PlayType;
    struct Case {
        const char* what;
        PT type;
        // True measures the run in game time, which the time scale slows or stops; false measures
        // it in real time. At time scale 0 the first stays at 0, while the second is at 0.5 after
        // two steps.
        bool scaledClock;  // lgnoreTimeScale
        float timeScale;
        int stepCount;
        // Worked out from the elapsed time at 0.25 s a step. Eleven looping steps are 2.75 s, two
        // full runs and 0.75 of a third. Five ping-pong steps are 1.25 s, a quarter of the way
        // back, so 0.75. Two steps at half time scale are 0.25 s of game time.
        float expectedScale;
        bool stillPlaying;
        int finishCalls;
    } cases[] = {
        {"one-shot halfway", PT::Deful, true, 1, 2, 0.5f, true, 0},
        {"one-shot at its end", PT::Deful, true, 1, 4, 1.0f, false, 1},
        {"one-shot long after its end", PT::One, true, 1, 8, 1.0f, false, 1},
        {"one-shot in real time", PT::One, false, 1, 2, 0.5f, true, 0},
        {"loop after one run", PT::Loop, true, 1, 5, 0.25f, true, 0},
        {"loop after two runs", PT::Loop, true, 1, 11, 0.75f, true, 0},
        {"ping-pong on its way back", PT::PingPong, true, 1, 5, 0.75f, true, 0},
        {"ping-pong forward again", PT::PingPong, true, 1, 9, 0.25f, true, 0},
        {"scaled clock at time scale 0", PT::Deful, true, 0, 8, 0.0f, true, 0},
        {"real-time clock at time scale 0", PT::Deful, false, 0, 2, 0.5f, true, 0},
        {"real-time clock at time scale 0, ended", PT::Deful, false, 0, 4, 1.0f, false, 1},
        {"scaled clock at half time scale", PT::Deful, true, 0.5f, 2, 0.25f, true, 0},
    };
    for (auto& c : cases) {
        // Each case starts with its own world, so objects and clocks of the case before have no
        // part in it.
        enter_fresh_world();
        auto& t = make<Tolvex_ScaleTween>();
        t.fromVector = eng::Vec3(0, 0, 0);
        t.toVector = eng::Vec3(1, 1, 1);
        t.playType = c.type;
        t.lgnoreTimeScale = c.scaledClock;
        int finished = 0;
        t.AddOnFinished([&] { ++finished; });
        // Set before Play, so that the whole run, including its noted start time, belongs to this
        // time scale.
        eng::Time::set_time_scale(c.timeScale);
        t.Play();
        EXPECT_EQ(t.transform().local_scale(), eng::Vec3(0, 0, 0)) << c.what;  // the start value at once
        steps(c.stepCount);
        EXPECT_NEAR(t.transform().local_scale().x, c.expectedScale, 1e-4f) << c.what;
        EXPECT_NEAR(t.transform().local_scale().z, c.expectedScale, 1e-4f) << c.what;
        EXPECT_EQ(t.isPlaying(), c.stillPlaying) << c.what;
        // A one-shot tween disables its component when it ends, so enabled and playing change
        // together. Loops and ping-pongs keep both.
        EXPECT_EQ(t.enabled(), c.stillPlaying) << c.what;
        EXPECT_EQ(finished, c.finishCalls) << c.what;
        // The time scale is global state, not part of the tween, so it is put back to 1.
        eng::Time::set_time_scale(1);
    }
}

TEST_F(Tweens, PingPongNeverDisablesItselfAndTurnsAtEachEnd) {
    auto& t = make<Tolvex_ScaleTween>();
    t.fromVector = eng::Vec3(0, 0, 0);
    t.toVector = eng::Vec3(2, 2, 2);
    t.playType = Tolvex_TweenBase::PlayType::PingPong;
    t.Play();
    std::vector<float> seen;
    // Twelve steps are three legs of 1 s. The range is 2, so each step moves by 0.5, and the turns
    // fall on the fourth step (2) and the eighth (0).
    for (int i = 0; i < 12; ++i) {
        steps(1);
        seen.push_back(t.transform().local_scale().y);
        EXPECT_TRUE(t.enabled());
    }
    std::vector<float> expected = {0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0, 0.5f, 1, 1.5f, 2};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4f) << i;
}

TEST_F(Tweens, PlayingAgainWhileRunningRestartsFromTheStart) {
    auto& t = make<Tolvex_ScaleTween>();
    t.fromVector = eng::Vec3(0, 0, 0);
    t.toVector = eng::Vec3(1, 1, 1);
    t.Play();
    steps(3);
    EXPECT_NEAR(t.transform().local_scale().x, 0.75f, 1e-4f);
    // Play on a running tween puts the start value back at once and begins a new count of time.
    // The end then comes four steps after this call, seven after the first one; without a restart
    // the run would have ended on the next step.
    t.Play();
    EXPECT_EQ(t.transform().local_scale(), eng::Vec3(0, 0, 0));
    steps(2);
    EXPECT_NEAR(t.transform().local_scale().x, 0.5f, 1e-4f);
    EXPECT_TRUE(t.isPlaying());
    steps(2);
    EXPECT_FALSE(t.enabled());
    EXPECT_NEAR(t.transform().local_scale().x, 1.0f, 1e-4f);
}

TEST_F(Tweens, ARunOfNoLengthEndsAtOnceOnItsEndValue) {
    auto& t = make<Tolvex_PositionTween>();
    t.fromVector = eng::Vec3(1, 2, 3);
    t.toVector = eng::Vec3(4, 5, 6);
    // With no length, the share of the run done cannot be found by dividing by it: that would give
    // infinity or NaN. The tween has to land exactly on the end value, and the finiteness check at
    // the end guards the same point.
    t.animationTime = 0;
    int finished = 0;
    t.AddOnFinished([&] { ++finished; });
    t.Play();
    steps(1);
    EXPECT_EQ(t.transform().local_position(), eng::Vec3(4, 5, 6));
    EXPECT_FALSE(t.isPlaying());
    EXPECT_FALSE(t.enabled());
    // Even a run without length reports its end, and does so once.
    EXPECT_EQ(finished, 1);
    for (float v : {t.transform().local_position().x, t.transform().local_position().y}) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(Tweens, TheCurveShapesTheRun) {
    auto& t = make<Tolvex_RotateTween>();
    t.fromVector = eng::Vec3(0, 0, 0);
    t.toVector = eng::Vec3(0, 80, 0);
    t.animationTime = 2;
    t.curve = eng::AnimationCurve::linear(0, 1, 1, 0);  // backwards: starts on the end value
    t.Play();
    // The curve is 1 at its start, which would mean 80 degrees. Play writes fromVector directly,
    // and the curve counts only from the first step on.
    EXPECT_NEAR(t.transform().local_euler_angles().y, 0.0f, 1e-3f);  // Play sets the start value
    steps(1);
    // One step is 0.25 of 2 s, or 0.125 of the run. The curve falls from 1 to 0, so it gives 0.875
    // there, and 0.875 of 80 is 70 degrees.
    EXPECT_NEAR(t.transform().local_euler_angles().y, 80.0f * 0.875f, 1e-2f);
    steps(7);
    // The last value goes through the curve as well: it ends at 0, so the tween stops on
    // fromVector and not on toVector.
    EXPECT_NEAR(t.transform().local_euler_angles().y, 0.0f, 1e-2f);
    EXPECT_FALSE(t.enabled());
}

TEST_F(Tweens, PositionTweenInWorldSpaceAndCurrentValues) {
    eng::GameObject& parent = eng::create_object("Parent");
    // An offset parent makes world and local positions differ, so a mix-up of the two would show
    // in x.
    parent.transform().set_position(eng::Vec3(10, 0, 0));
    auto& t = make<Tolvex_PositionTween>();
    t.transform().set_parent(&parent.transform(), false);
    t.isLocal = false;
    t.fromVector = eng::Vec3(0, 0, 0);
    t.toVector = eng::Vec3(0, 4, 0);
    t.Play();
    steps(2);
    EXPECT_NEAR(t.transform().position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(t.transform().position().x, 0.0f, 1e-4f);
    // World x is held at 0 under a parent at 10, which makes local x -10.
    EXPECT_NEAR(t.transform().local_position().x, -10.0f, 1e-4f);
    // Reads the position in the space isLocal selects, here world, where y is halfway to 4.
    t.SetEndToCurrentValue();
    EXPECT_NEAR(t.toVector.y, 2.0f, 1e-4f);
    // After the change the same kind of read gives the local position, hence -10 instead of 0 for
    // x.
    t.isLocal = true;
    t.SetStartToCurrentValue();
    EXPECT_NEAR(t.fromVector.x, -10.0f, 1e-4f);
}

TEST_F(Tweens, AlphaAndColourReachTheirTargets) {
    eng::GameObject& g = eng::create_object("Sprite");
    auto* sprite = g.add_component<eng::SpriteRenderer>();
    auto* particles = g.add_component<eng::ParticleSystem>();
    auto* alpha = g.add_component<Tolvex_AlphaTween>();
    // Adding the component already started a run with the default values. It is stopped before the
    // fields are set, so that Play begins cleanly with the new ones.
    alpha->StopPlay();
    alpha->fromAlpha = 1;
    alpha->toAlpha = 0;
    alpha->Play();
    steps(2);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4f);
    // One alpha tween drives both components on the object, and it changes alpha only: the
    // sprite's red stays at 1.
    EXPECT_NEAR(particles->start_color.a, 0.5f, 1e-4f);
    EXPECT_EQ(sprite->color.r, 1.0f);

    eng::GameObject& ui = eng::create_object("Panel");
    auto* image = ui.add_component<eng::ui::Image>();
    auto* colour = ui.add_component<Tolvex_ColorTween>();
    colour->StopPlay();
    colour->fromColor = eng::Color(1, 0, 0, 1);
    colour->toColor = eng::Color(0, 0, 1, 0);
    colour->Play();
    steps(2);
    // Halfway from opaque red to transparent blue, red, blue and alpha are all at 0.5, so alpha is
    // blended like the other channels.
    EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
}

TEST_F(Tweens, AlphaOnARendererMaterialWithoutASprite) {
    eng::GameObject& g = eng::create_object("Cube");
    auto* r = g.add_component<eng::MeshRenderer>();
    auto* alpha = g.add_component<Tolvex_AlphaTween>();
    alpha->StopPlay();
    // The alpha range is left at its defaults, so this also relies on a run from 0 to 1: one step
    // gives 0.25.
    alpha->Play();
    steps(1);
    EXPECT_NEAR(r->material()->color().a, 0.25f, 1e-4f);
    EXPECT_EQ(r->material()->color().g, 1.0f);
}

// The random start is noted on the clock the run is measured in, whichever that is.
TEST_F(Tweens, AlphaRandomStartOnTheRunsOwnClock) {
    // At half speed the two clocks drift apart, to 1 s and 2 s. A start noted on the wrong one
    // would then miss the range checked below.
    eng::Time::set_time_scale(0.5f);
    steps(8);  // game time 1 s, real time 2 s
    ASSERT_NE(eng::Time::time(), eng::Time::unscaled_time());
    for (bool scaled : {true, false}) {
        eng::GameObject& g = eng::create_object("Glow");
        auto* sprite = g.add_component<eng::SpriteRenderer>();
        auto* t = g.add_component<Tolvex_AlphaTween>();
        t->StopPlay();
        t->isStartRandomValue = true;
        t->lgnoreTimeScale = scaled;
        t->animationTime = 1;
        // The start is random, so one Play proves little. Each of the twenty must note a start
        // between now and one run length (1 s) later.
        for (int i = 0; i < 20; ++i) {
            t->Play();
            double clock = scaled ? eng::Time::time() : eng::Time::unscaled_time();
            EXPECT_GE(t->playTimeNote, clock - 1e-4) << scaled;
            EXPECT_LE(t->playTimeNote, clock + 1 + 1e-4) << scaled;
        }
        // Until the delay is over the start value holds; then the run goes on to its end.
        t->fromAlpha = 0.2f;
        t->Play();
        // Play has just written a random note, so the fixed delay must be set after it. One step
        // adds 0.125 s of game time or 0.25 s of real time, both short of 0.75. The sixteen steps
        // after it add at least 2 s, enough for the rest of the delay and the 1 s run.
        t->playTimeNote = static_cast<float>((scaled ? eng::Time::time() : eng::Time::unscaled_time()) + 0.75);
        steps(1);
        EXPECT_NEAR(sprite->color.a, 0.2f, 1e-4f) << scaled;
        EXPECT_TRUE(t->isPlaying());
        steps(16);
        EXPECT_NEAR(sprite->color.a, 1.0f, 1e-4f) << scaled;
        EXPECT_FALSE(t->isPlaying());
    }
    eng::Time::set_time_scale(1);
}

TEST_F(Tweens, PlaysOnCreationAndOnEnableAsConfigured) {
    // The first object plays on creation by default, with a run of 0.5 s, so two steps finish it.
    // The second turns that off and relies on being enabled.
    const char* kDoc = R"({"kind": "scene", "objects": [
      {"id": 1, "name": "Star", "components": [
        {"type": "Tolvex_ScaleTween", "fromVector": [0, 0, 0], "toVector": [2, 2, 2], "animationTime": 0.5}]},
      {"id": 2, "name": "Flash", "components": [
        {"type": "Tolvex_ScaleTween", "awakePlay": false, "enablePlay": true, "playType": "Loop",
         "fromVector": [1, 1, 1], "toVector": [3, 3, 3]}]}]})";
    eng::json doc = eng::json::parse(kDoc);
    auto roots = eng::build_objects(&doc, "tweens", &eng::scenes::active());
    ASSERT_EQ(roots.size(), 2u);
    auto* star = roots[0]->get_component<Tolvex_ScaleTween>();
    auto* flash = roots[1]->get_component<Tolvex_ScaleTween>();
    ASSERT_TRUE(star && flash);
    steps(1);
    EXPECT_NEAR(star->transform().local_scale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(flash->isPlaying());  // enabled with the object, so it plays
    steps(1);
    EXPECT_NEAR(star->transform().local_scale().x, 2.0f, 1e-4f);
    EXPECT_FALSE(star->enabled());
    flash->set_enabled(false);
    // A value outside the tween's range from 1 to 3, so a single write by the disabled tween would
    // be seen.
    flash->transform().set_local_scale(eng::Vec3(9, 9, 9));
    steps(2);
    EXPECT_EQ(flash->transform().local_scale(), eng::Vec3(9, 9, 9));  // disabled: does nothing
    flash->set_enabled(true);                                         // enabling plays again
    // Checked without a step in between: enabling calls for a new run, which writes the start
    // value immediately.
    EXPECT_EQ(flash->transform().local_scale(), eng::Vec3(1, 1, 1));
    EXPECT_EQ(flash->playType, Tolvex_TweenBase::PlayType::Loop);
}

}  // namespace
