// Every test program frees the engine's objects before it exits, so leak checks see only real leaks.
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {
struct FreeTheWorld : ::testing::Environment {
    void TearDown() override { eng::Engine::reset(); }
};
[[maybe_unused]] ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new FreeTheWorld);
}  // namespace
