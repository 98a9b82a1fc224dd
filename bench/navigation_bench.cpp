// Navigation per-frame cost: 50 agents pathing across a 200 x 200 m mesh with pillars.
#include <benchmark/benchmark.h>

#include "platform/describe.h"
#include "platform/navigation.h"

using namespace eng;

namespace {

// The agent pointers refer to components the engine holds, so they go stale at the next
// Engine::reset(); build() resets the engine first and then refills the list.
struct NavWorld {
    std::vector<NavMeshAgent*> agents;
    uint32_t next = 1;
    // Unsigned overflow wraps, so the state runs modulo 2^32. Dropping the low 8 bits leaves 24,
    // which a float holds exactly, so the result stays below 1. From the starting 1 the first
    // state is 1015568748, giving about 0.236.
    float rnd() {  // a small fixed sequence, independent of the engine's generator
        next = next * 1664525u + 1013904223u;
        return static_cast<float>(next >> 8) / static_cast<float>(1u << 24);
    }
    Vec3 spot() { return {rnd() * 190 - 95, 0, rnd() * 190 - 95}; }

    void build(int agent_count) {
        register_navigation_module();
        log::set_echo(false);
        Engine::reset();
        GameObject& ground = create_object("Ground");
        ground.transform().set_position({0, -0.1f, 0});
        ground.add_component<NavMeshSurface>()->size = {200, 0.2f, 200};
        for (int x = -3; x <= 3; ++x)
            for (int z = -3; z <= 3; ++z) {
                GameObject& p = create_object("Pillar");
                p.transform().set_position({x * 25.0f, 1, z * 25.0f});
                auto* s = p.add_component<NavMeshSurface>();
                s->size = {4, 2, 4};
                s->walkable = false;
            }
        navigation::build();
        agents.clear();
        for (int i = 0; i < agent_count; ++i) {
            GameObject& g = create_object("Agent");
            g.transform().set_position(spot());
            auto* a = g.add_component<NavMeshAgent>();
            a->speed = 6;
            a->set_destination(spot());
            agents.push_back(a);
        }
    }
    // Agents that arrived get a new far destination, so paths are found every few frames too.
    void retarget() {
        for (auto* a : agents)
            if (a->remaining_distance() < 0.5f) a->set_destination(spot());
    }
};

void BM_NavigationFrame50Agents(benchmark::State& state) {
    NavWorld w;
    w.build(50);
    for (auto _ : state) {
        w.retarget();
        Engine::step(1.0f / 60);
    }
    state.counters["polygons"] = navigation::polygon_count();
    Engine::reset();
}
BENCHMARK(BM_NavigationFrame50Agents)->Unit(benchmark::kMicrosecond);

void BM_NavigationPath200m(benchmark::State& state) {
    NavWorld w;
    w.build(1);
    // The straight diagonal runs into the seven pillars where x equals z, from -75 to 75, so the
    // path has to bend around them.
    for (auto _ : state) benchmark::DoNotOptimize(navigation::calculate_path({-95, 0, -95}, {95, 0, 95}));
    Engine::reset();
}
BENCHMARK(BM_NavigationPath200m)->Unit(benchmark::kMicrosecond);

void BM_NavigationBuild200m(benchmark::State& state) {
    NavWorld w;
    w.build(0);
    // The setup has already built the mesh once, so this times a rebuild over the same 50
    // surfaces, with no agents present.
    for (auto _ : state) navigation::build();
    Engine::reset();
}
BENCHMARK(BM_NavigationBuild200m)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
