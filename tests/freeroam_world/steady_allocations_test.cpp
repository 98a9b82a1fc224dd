// A steady frame on the busiest map allocates nothing: cars on their paths, people walking, props
// lying about, the creature standing, its HUD and camera, physics with all its pairs and contacts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/input.h"
#include "platform/physics.h"
#include "shell/game_controller.h"
#include "shell/scene_prefabs.h"
#include "world_fixture.h"

// The replacements below pair malloc with free; g++ cannot see that through the inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> g_allocations{0};
}
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace eng;
using world_test::WorldTest;

namespace {

struct SteadyAllocationsTest : WorldTest {};

TEST_F(SteadyAllocationsTest, ASteadyFrameOnTheBusiestMapAllocatesNothing) {
    test_support::FreshWorld::enter_fresh_world();
    Random::init_state(7);
    prefs::set_int("single", 1);
    prefs::set_string("dinoName", "ankylosaurus");
    GameObject& g = create_object("GameController");
    g.add_component<ScenePrefabs>();
    g.add_component<RUzi::Skripty::GameController>();
    Engine::step(1.0f / 60);
    ASSERT_TRUE(scenes::load_now("Hra 19"));
    for (int f = 0; f < 400; ++f) Engine::step(1.0f / 60);  // past the countdown; buffers grown
    const long long before = g_allocations.load();
    for (int f = 0; f < 240; ++f) Engine::step(1.0f / 60);
    const long long allocations = g_allocations.load() - before;
    EXPECT_EQ(allocations, 0) << double(allocations) / 240 << " per frame";
    EXPECT_GT(physics::stats().colliders, 500);
    EXPECT_GT(physics::stats().pairs_skipped, 100);
}

}  // namespace
