// A steady frame on the busiest map allocates nothing: cars on their paths, people walking, props
// lying about, the creature standing, its HUD and camera, physics with all its pairs and contacts;
// and so does a frame with the creature charging through the streets and attacking.
#include <gtest/gtest.h>

#include "alloc_count.h"
#include "freeroam/world/explosion_copies.h"
#include "freeroam/world/links.h"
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

// The creature charges in circles and attacks every half second: hits on people, props and a
// building, the stamina spent and refilled with its notifications and the attack button's pulse, the
// building's collapse with its explosion copies. Warm-up is the first 20 s of the map: the countdown,
// the first food drop (at 1 s), the collapse (its copies kept and reused), every buffer and kept store
// at its size. The 40 s after it allocate nothing. (A food drop, every 15-70 s, and the start of a
// collapse make objects the world keeps; the next drop here comes at 61 s.)
TEST_F(SteadyAllocationsTest, AFrameOfChargingAndAttackingOnTheBusiestMapAllocatesNothing) {
    ASSERT_TRUE(enter_busiest_map().loaded);
    hold_charge();
    int frame = 0, attacking = 0;
    auto play = [&](int frames) {
        for (int f = 0; f < frames; ++f, ++frame) {
            attack_on(frame);
            Engine::step(1.0f / 60);
            attacking += freeroam::world::attack_state() == 2;
        }
    };
    play(20 * 60);
    EXPECT_EQ(freeroam::world::losses().buildings, 1);  // the collapse ran in the warm-up
    EXPECT_GT(freeroam::world::ExplosionCopies::kept_count(), 0u);
    GameObject* creature = find_with_tag("Player");
    ASSERT_NE(creature, nullptr);
    const Vec3 was = creature->transform().position();
    attacking = 0;
    const long long allocations = alloc_count::during([&] { play(40 * 60); });
    EXPECT_EQ(allocations, 0) << double(allocations) / (40 * 60) << " per frame";
    EXPECT_GT(attacking, 200);  // the attacks went on (about a sixth of the frames)
    EXPECT_GT(Vec3::distance(was, creature->transform().position()), 1.0f);
    EXPECT_GT(physics::stats().colliders, 500);
}

}  // namespace
