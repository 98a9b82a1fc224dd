// A fresh world with the rendering module and the test assets, for the rendering tests.
#pragma once
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/scenes.h"

namespace test {

struct RenderingTest : ::testing::Test {
    void SetUp() override {
        eng::register_rendering_module();
        eng::Resources::set_root(DINO_TEST_DIR "/assets");
        eng::Resources::clear_cache();
        eng::Engine::reset();
        eng::log::clear();
        eng::log::set_echo(false);
    }
    void TearDown() override {
        eng::Engine::reset();  // nothing of this test outlives it
        eng::log::set_echo(true);
    }
};

inline bool near_color(eng::Color a, eng::Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
           std::fabs(a.a - b.a) <= tol;
}

}  // namespace test
