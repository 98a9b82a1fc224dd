// A steady frame on the busiest map allocates nothing: cars on their paths, people walking, props
// lying about, the creature standing, its HUD and camera, physics with all its pairs and contacts.
#include <gtest/gtest.h>

#include "alloc_count.h"
#include "platform/physics.h"
#include "world_fixture.h"

using namespace eng;
using world_test::WorldTest;

namespace {

struct SteadyAllocationsTest : WorldTest {};

TEST_F(SteadyAllocationsTest, ASteadyFrameOnTheBusiestMapAllocatesNothing) {
    ASSERT_TRUE(enter_busiest_map().loaded);
    for (int f = 0; f < 400; ++f) Engine::step(1.0f / 60);  // past the countdown; buffers grown
    const long long before = alloc_count::allocations.load();
    for (int f = 0; f < 240; ++f) Engine::step(1.0f / 60);
    const long long allocations = alloc_count::allocations.load() - before;
    EXPECT_EQ(allocations, 0) << double(allocations) / 240 << " per frame";
    EXPECT_GT(physics::stats().colliders, 500);
    EXPECT_GT(physics::stats().pairs_skipped, 100);
}

}  // namespace
