// The puzzle level generator: one whole generation per board size (with the repetitions it needed),
// one path search corner to corner on 9 x 9, and a frame of the puzzle while a long stroke is held.
#include <benchmark/benchmark.h>

#include "app/services.h"
#include "battle/template/puzzle_game.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/ui.h"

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

// One frame of "Game" on the 9 x 9 board of the last committed level while a stroke along its longest
// solution path is held: the pointer steps back and forth at the head of the path (one cut or one
// extension a frame), each with the board's redraw and recount, the ray through the camera and the
// panels' update.
void BM_LongStrokeFrame(benchmark::State& st) {
    dino::register_modules();
    eng::log::set_echo(false);
    eng::Engine::reset();
    eng::prefs::close();
    GameLevelManger* records = battle::tmpl::puzzle_levels("Puzzle/Levels");
    GameLevel* level = records ? records->GetGroup(1)->GetLevel(500) : nullptr;
    if (!level) {
        st.SkipWithError("no level 500 in the records");
        return;
    }
    GameController::set_assetGameLevel(level);
    eng::scenes::load_now("Game");
    GameController* game = GameController::instance();
    for (int i = 0; i < 600 && game->gameStatus() != GameController::GameStatus::Gaming; ++i)
        eng::Engine::step_frames(1);
    const TargetPointInfo* longest = &level->targetPoints.front();
    for (const TargetPointInfo& p : level->targetPoints)
        if (p.lineLatticeCoords.size() > longest->lineLatticeCoords.size()) longest = &p;
    const auto& path = longest->lineLatticeCoords;
    auto point = [&](size_t i) {
        return *eng::ui::screen_point_of(game->LatticeGUIOf(path[i].x, path[i].y)->game_object());
    };
    eng::Vec2 p = point(0);
    eng::input::pointer(p.x, p.y, eng::input::PointerPhase::Down);
    eng::Engine::step_frames(1);
    const size_t head = path.size() - 2;  // short of the twin, so the path stays open
    for (size_t i = 1; i <= head; ++i) {
        p = point(i);
        eng::input::pointer(p.x, p.y, eng::input::PointerPhase::Move);
        eng::Engine::step_frames(1);
    }
    const eng::Vec2 back = point(head - 1), forward = point(head);
    bool toggle = false;
    for (auto _ : st) {
        const eng::Vec2& at = toggle ? forward : back;
        toggle = !toggle;
        eng::input::pointer(at.x, at.y, eng::input::PointerPhase::Move);
        eng::Engine::step_frames(1);
    }
    st.counters["path cells"] = static_cast<double>(game->gamingData().targetPoints.empty() ? 0 : head);
    GameController::set_assetGameLevel(nullptr);
    eng::Engine::reset();
}
BENCHMARK(BM_LongStrokeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
