// The small effect behaviours on real frames: spin, swing, scrolling texture, locked scale, and the
// opacity pulse that alone keeps moving while the time scale is 0.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "battle/template/small_effects.h"
#include "fresh_world.h"

using namespace eng;

namespace {

struct SmallEffects : test_support::FreshWorld {};

TEST_F(SmallEffects, ARotatorTurnsSixtyDegreesASecondAboutItsUpAxis) {
    GameObject& g = create_object("Marker");
    g.add_component<ObjectRotate>();
    // Half a second at sixty degrees a second is the 30 degree turn about y expected below.
    Engine::run_for(0.5);
    EXPECT_NEAR(Quat::angle(g.transform().rotation(), Quat::euler({0, 30, 0})), 0, 0.01f);
}

TEST_F(SmallEffects, ASwingIsAtItsMaximumAtAQuarterPeriod) {
    GameObject& g = create_object("Lock");
    g.add_component<SwingObject>()->MaxValue = 30;
    // Sixty frames of this length add up to pi/2 seconds, where the sine of the time is 1 and the
    // swing stands at its full 30 degrees.
    const float dt = static_cast<float>(std::numbers::pi / 2 / 60);
    Engine::step_frames(60, dt);  // game time pi/2
    EXPECT_NEAR(Quat::angle(g.transform().rotation(), Quat::euler({30, 0, 0})), 0, 0.05f);
}

TEST_F(SmallEffects, ATextureScrollsOneWidthASecond) {
    GameObject& g = create_object("Clouds");
    auto* r = g.add_component<MeshRenderer>();
    auto* off = g.add_component<ObjectMaterialOffset>();
    // The expected offset counts this frame too: 1/60 s here plus the full second below gives
    // about -1.017.
    Engine::step_frames(1);  // start
    Engine::run_for(1);
    EXPECT_NEAR(off->offset.x, -1 - 1.0f / 60, 0.02f);
    EXPECT_NEAR(r->material()->main_texture_offset.x, off->offset.x, 1e-5f);
}

TEST_F(SmallEffects, AFixedScaleIsPutBackAfterTheFramesUpdates) {
    GameObject& g = create_object("Icon");
    g.transform().set_local_scale({2, 2, 2});
    g.add_component<FixScale>();
    // Written after the component was added but before its first frame, so the test passes only if
    // the scale to keep was taken on adding.
    g.transform().set_local_scale({5, 1, 1});
    Engine::step_frames(1);
    EXPECT_EQ(g.transform().local_scale(), Vec3(2, 2, 2));
}

TEST_F(SmallEffects, AFlashWithoutARandomStartFadesUpPastItsMaximumFirst) {
    GameObject& g = create_object("Glow");
    auto* sprite = g.add_component<SpriteRenderer>();
    auto* flash = g.add_component<ObjectColorFlash>();
    flash->startRandom = false;
    flash->maxValue = 1;
    flash->minValue = 0;
    Engine::step_frames(1);
    // The first frame carries the alpha over the maximum of 1 and only then turns the speed to -1.
    // Half a second later it has fallen from just above 1 to about 0.5.
    EXPECT_GT(flash->curAlpha, 1.0f);
    EXPECT_EQ(flash->speed, -1);
    Engine::run_for(0.5);
    EXPECT_NEAR(flash->curAlpha, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(sprite->color.a, flash->curAlpha);
}

TEST_F(SmallEffects, OnlyTheFlashMovesWhileTimeIsStopped) {
    GameObject& g = create_object("Paused");
    g.add_component<ObjectRotate>();
    g.add_component<SwingObject>()->MaxValue = 30;
    g.add_component<MeshRenderer>();
    auto* off = g.add_component<ObjectMaterialOffset>();
    g.add_component<SpriteRenderer>();
    auto* flash = g.add_component<ObjectColorFlash>();
    flash->startRandom = false;
    flash->curAlpha = 0.5f;
    Engine::run_for(0.25);
    Quat pose = g.transform().rotation();
    float offset = off->offset.x;
    float alpha = flash->curAlpha;

    // Frames go on but game time stands still, so the flash has to run on real time.
    Time::set_time_scale(0);
    Engine::run_for(0.25);
    EXPECT_NEAR(Quat::angle(g.transform().rotation(), pose), 0, 1e-4f);
    EXPECT_FLOAT_EQ(off->offset.x, offset);
    // At one unit a second a quarter second moves the alpha by 0.25; the direction is left open.
    EXPECT_NEAR(std::abs(flash->curAlpha - alpha), 0.25f, 0.02f);
}

}  // namespace
