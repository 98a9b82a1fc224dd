// The puzzle level generator: one whole generation per board size (with the repetitions it needed),
// and one path search corner to corner on 9 x 9.
#include <benchmark/benchmark.h>

#include "battle/template/puzzle_register.h"
#include "battle/template/items.h"
#include "battle/template/level_generator.h"
#include "platform/engine.h"

namespace {

std::vector<eng::Ref<Item>> make_items(int n) {
    std::vector<eng::Ref<Item>> v;
    for (int i = 0; i < n; ++i) v.emplace_back(eng::create_object("Item").add_component<Item>());
    return v;
}

// side x side with side - 2 items (3 on 5 x 5 up to 7 on 9 x 9), or the item count given.
void BM_GenerateLevel(benchmark::State& st) {
    battle::register_puzzle_types();
    eng::Engine::reset();
    eng::log::set_echo(false);
    int side = static_cast<int>(st.range(0));
    auto items = make_items(static_cast<int>(st.range(1)));
    eng::Random::init_state(1729);
    long long repetitions = 0, runs = 0, uncovered = 0;
    for (auto _ : st) {
        LatticeMatrix board;
        board.CreateLattices(side, side);
        std::vector<TargetPointInfo> pairs;
        GenerateReport r = LevelGenerator::AutoSetTargetPoint(board, pairs, items);
        repetitions += r.repetitions;
        uncovered += !r.covered;
        ++runs;
        benchmark::DoNotOptimize(pairs.data());
    }
    st.counters["repetitions/level"] = static_cast<double>(repetitions) / static_cast<double>(runs);
    st.counters["given up"] = static_cast<double>(uncovered);
    eng::Engine::reset();
}
BENCHMARK(BM_GenerateLevel)
    ->Args({5, 3})->Args({5, 5})->Args({6, 4})->Args({7, 5})->Args({8, 6})->Args({9, 7})->Args({9, 9})
    ->Unit(benchmark::kMicrosecond);

void BM_PathSearch9x9(benchmark::State& st) {
    eng::Random::init_state(7);
    LatticeMatrix board;
    board.CreateLattices(9, 9);
    std::vector<TargetPointInfo> none;
    Lattice* from = board.GetLattice(0, 0);
    Lattice* to = board.GetLattice(8, 8);
    for (auto _ : st) {
        auto path = LevelGenerator::GetAStarPath(board, none, from, to);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_PathSearch9x9)->Unit(benchmark::kMicrosecond);

}  // namespace
