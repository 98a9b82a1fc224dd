// Cost of the physics module: a fixed step of a populated map, rays and sphere overlaps.
#include <benchmark/benchmark.h>

#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/scenes.h"

using namespace eng;

namespace {

// Plain pointers into the engine's world, valid until the next Engine::reset(), which build_map()
// calls on entry.
struct Map {
    std::vector<Rigidbody*> bodies;
    CharacterController* walker = nullptr;
};

// 300 static boxes on a 200 m square, 50 bodies dropped among them, 100 trigger zones, one walker.
Map build_map() {
    register_physics_module();
    log::set_echo(false);
    Engine::reset();
    // The fixed seed gives each call the same layout, so runs with different iteration counts stay
    // comparable. The rays and sphere centres drawn later continue this sequence.
    Random::init_state(7);
    Map m;
    GameObject& ground = create_object("Ground");
    ground.transform().set_position(Vec3(0, -0.5f, 0));
    ground.add_component<BoxCollider>()->set_size(Vec3(200, 1, 200));
    // Starts at 1 because the ground is the first of the 300 boxes.
    for (int i = 1; i < 300; ++i) {
        GameObject& g = create_object("House");
        g.transform().set_position(Vec3(Random::range(-95.0f, 95.0f), 2, Random::range(-95.0f, 95.0f)));
        g.transform().set_rotation(Quat::euler(0, Random::range(0.0f, 90.0f), 0));
        g.add_component<BoxCollider>()->set_size(Vec3(Random::range(2.0f, 6.0f), 4, Random::range(2.0f, 6.0f)));
    }
    for (int i = 0; i < 100; ++i) {
        GameObject& g = create_object("Zone");
        g.transform().set_position(Vec3(Random::range(-90.0f, 90.0f), 1, Random::range(-90.0f, 90.0f)));
        auto* b = g.add_component<BoxCollider>();
        b->set_size(Vec3(3, 2, 3));
        b->set_is_trigger(true);
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& g = create_object("Crate");
        g.transform().set_position(Vec3(Random::range(-20.0f, 20.0f), Random::range(1.0f, 6.0f), Random::range(-20.0f, 20.0f)));
        if (i % 2) g.add_component<BoxCollider>();
        else g.add_component<SphereCollider>();
        m.bodies.push_back(g.add_component<Rigidbody>());
    }
    GameObject& rex = create_object("Rex");
    rex.transform().set_position(Vec3(0, 1.01f, 0));
    m.walker = rex.add_component<CharacterController>();
    // One step outside the timing, so the callers start from a world that has already been
    // simulated once.
    physics::simulate(0.02f);
    return m;
}

void BM_PhysicsStep(benchmark::State& st) {
    Map m = build_map();
    int n = 0;
    float fall = 0;
    for (auto _ : st) {
        // Blasts now and then keep the bodies awake and tumbling, as an attack does.
        if (n % 100 == 0)
            for (Rigidbody* b : m.bodies) b->add_explosion_force(400, Vec3(0, 0, 0), 40, 2);
        // Turns the heading by 0.01 rad a step. At 0.12 m per step an unobstructed walker follows
        // a circle of 12 m radius, closed after about 628 steps.
        float a = float(n) * 0.01f;
        // Downward speed grows by 0.1962 m/s per airborne step and returns to 0 on the ground. The
        // first airborne step thus asks for a drop of about 0.0039 m.
        fall = m.walker->is_grounded() ? 0 : fall - 9.81f * 0.02f;
        m.walker->move(Vec3(std::cos(a) * 0.12f, fall * 0.02f, std::sin(a) * 0.12f));
        physics::simulate(0.02f);
        ++n;
    }
    st.counters["pairs"] = float(physics::stats().trigger_pairs + physics::stats().collision_pairs);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000(benchmark::State& st) {
    build_map();
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 1000; ++i) {
        // Rays start above the 4 m high houses and go down 1 for at most 1 sideways per axis. From
        // x = 90 the widest slant lands at x = 100, the ground's edge, after at most about 17.3 m,
        // well within the 100 passed to the raycast.
        Vec3 o(Random::range(-90.0f, 90.0f), 10, Random::range(-90.0f, 90.0f));
        Vec3 d = Vec3(Random::range(-1.0f, 1.0f), -1, Random::range(-1.0f, 1.0f));
        rays.emplace_back(o, d);
    }
    int hits = 0;
    for (auto _ : st)
        for (auto& [o, d] : rays) hits += physics::raycast(o, d, 100.0f).has_value();
    benchmark::DoNotOptimize(hits);
    st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere1000(benchmark::State& st) {
    build_map();
    std::vector<Vec3> centres;
    for (int i = 0; i < 1000; ++i) centres.emplace_back(Random::range(-90.0f, 90.0f), 1, Random::range(-90.0f, 90.0f));
    // Reused by each query; only the returned count is read. At height 1 with radius 2, the
    // spheres reach below the ground's top at 0.
    Collider* buf[64];
    int found = 0;
    for (auto _ : st)
        for (Vec3 c : centres) found += physics::overlap_sphere(c, 2.0f, buf);
    benchmark::DoNotOptimize(found);
    st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMicrosecond);

}  // namespace
