// Per-frame cost of the engine core: updates, delayed calls, routines, messages, templates, scene loads.
#include <benchmark/benchmark.h>

#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "tests/support/alloc_count.h"

using namespace eng;

namespace {
// Runs frames and reports allocations per frame next to the time.
void frames(benchmark::State& st) {
    // The count is read after the caller's setup, so only allocations made by the timed steps are
    // reported: 600 more over 300 iterations shows as 2 per frame.
    long long before = alloc_count::allocations.load();
    for (auto _ : st) Engine::step(1 / 60.f);
    st.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(alloc_count::allocations.load() - before) /
                                                     static_cast<double>(st.iterations()));
}

// Its counter is raised by three separate routes, the per-frame update, a method called by name
// and a routine, so that each benchmark can drive one of them.
struct Ticker : Behaviour {
    int n = 0;
    void update() override { ++n; }
    void Hit() { ++n; }
    // Never returns: each resume adds one and suspends again until the next frame.
    Routine Loop() {
        for (;;) {
            ++n;
            co_await next_frame();
        }
    }
    // These strings are the keys the benchmarks use for delayed calls, messages, routines and JSON
    // components, so a rename here must be repeated there.
    static void describe(TypeBuilder<Ticker>& t) {
        t.name("Bench.Ticker").field("n", &Ticker::n).method("Hit", &Ticker::Hit).routine("Loop", &Ticker::Loop);
    }
};

void fresh() {
    register_type<Ticker>();
    log::set_echo(false);
    Engine::reset();
}

std::vector<Ticker*> make(int count) {
    std::vector<Ticker*> out;
    for (int i = 0; i < count; ++i) out.push_back(create_object("t").add_component<Ticker>());
    return out;
}

void BM_Updates10k(benchmark::State& st) {
    fresh();
    make(10000);
    // One untimed step keeps the first frame of the new components out of both the time and the
    // allocation count.
    Engine::step(1 / 60.f);
    frames(st);
    st.SetItemsProcessed(st.iterations() * 10000);
}
BENCHMARK(BM_Updates10k);

// The yardstick: the same number of virtual calls in a plain loop.
void BM_PlainVirtualLoop10k(benchmark::State& st) {
    fresh();
    auto ts = make(10000);
    std::vector<Component*> cs(ts.begin(), ts.end());
    for (auto _ : st) {
        for (Component* c : cs) c->update();
        // Makes the compiler treat the counters as observed, so it can't merge or drop increments
        // across iterations.
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 10000);
}
BENCHMARK(BM_PlainVirtualLoop10k);

void BM_DelayedCalls10k(benchmark::State& st) {
    fresh();
    for (Ticker* t : make(10000)) {
        t->set_enabled(false);  // only the calls cost anything
        // The interval equals the frame step, so a call falls due about once per frame for each
        // component.
        t->invoke_repeating("Hit", 0, 1 / 60.f);
    }
    Engine::step(1 / 60.f);
    frames(st);
    st.SetItemsProcessed(st.iterations() * 10000);
}
BENCHMARK(BM_DelayedCalls10k);

void BM_Routines10k(benchmark::State& st) {
    fresh();
    for (Ticker* t : make(10000)) {
        // Keeps update() out of the measurement, leaving the routines as the work.
        t->set_enabled(false);
        t->start_routine("Loop");
    }
    Engine::step(1 / 60.f);
    frames(st);
    st.SetItemsProcessed(st.iterations() * 10000);
}
BENCHMARK(BM_Routines10k);

void BM_MessageByName(benchmark::State& st) {
    fresh();
    auto& g = create_object("target");
    g.add_component<Ticker>();
    for (auto _ : st) g.send_message("Hit");
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_MessageByName);

void BM_InstantiateDestroy1000(benchmark::State& st) {
    fresh();
    // Each instance is a parent and a child, so 1000 instances make 2000 objects, while the item
    // count below counts instances.
    auto doc = json::parse(R"({"objects": [{"name": "T", "components": [{"type": "Bench.Ticker", "n": 1}],
        "children": [{"name": "Child", "components": [{"type": "Bench.Ticker"}]}]}]})");
    Template t;
    t.name = "T";
    t.path = "bench";
    t.doc = std::make_shared<json>(doc);
    for (auto _ : st) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 1000; ++i) made.push_back(instantiate(t));
        for (GameObject* g : made) destroy(g);
        // Timed as well, so the result covers creation, destruction and one frame.
        Engine::step(1 / 60.f);
    }
    st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_InstantiateDestroy1000);

void BM_BuildScene1000(benchmark::State& st) {
    fresh();
    json objects = json::array();
    // Ids start at 1 while names and values start at 0: the last object is O999 with id 1000.
    for (int i = 0; i < 1000; ++i)
        objects.push_back({{"id", i + 1}, {"name", "O" + std::to_string(i)}, {"position", {i, 0, 0}},
                           {"components", json::array({{{"type", "Bench.Ticker"}, {"n", i}}})}});
    json doc = {{"objects", objects}};
    for (auto _ : st) {
        auto roots = build_objects(&doc, "bench.json", &scenes::active());
        // Teardown is left out of the time but still runs each iteration, or the scene would grow
        // by 1000 objects every pass.
        st.PauseTiming();
        for (GameObject* g : roots) destroy(g);
        Engine::step(1 / 60.f);
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_BuildScene1000);
}  // namespace
