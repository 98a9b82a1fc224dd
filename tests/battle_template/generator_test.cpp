// Items, the time text, the frame-rate tool and the level generator with its path search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "battle/template/frame_tools.h"
#include "battle/template/items.h"
#include "battle/template/level_generator.h"
#include "battle/template/time_string.h"
#include "fresh_world.h"

namespace {

// Checks the item list, the time text, the frame-rate tool and the level generator by calling them
// directly, without loading a scene. For the generator a LatticeMatrix is the board, and each
// TargetPointInfo holds an item, its two endpoints and the path between them. The search reads
// both; AutoSetTargetPoint fills both, and LineFullAllLattice lengthens paths into free cells.
// Random choices come from the shared eng::Random, so tests that depend on them seed it first and
// check rules that hold for any route.
struct Generator : test_support::FreshWorld {
    std::vector<eng::Ref<Item>> items(int n) {
        std::vector<eng::Ref<Item>> v;
        for (int i = 0; i < n; ++i) {
            // Each item gets a game object of its own, so a test can destroy one without harming
            // the others.
            Item* it = eng::create_object("Item" + std::to_string(i)).add_component<Item>();
            it->itemName = "Item" + std::to_string(i);
            v.emplace_back(it);
        }
        return v;
    }
    static LatticeMatrix board(int w, int h, std::vector<std::pair<int, int>> holes = {}) {
        LatticeMatrix m;
        m.CreateLattices(w, h);
        // Holes have to lie on the board, because the cell is dereferenced without a check. They
        // are marked after CreateLattices, which makes the cells.
        for (auto [x, y] : holes) m.GetLattice(x, y)->isNull = true;
        return m;
    }
};

// True for neighbours sharing a side: the coordinate differences add up to exactly 1. A diagonal
// step adds up to 2 and the same cell to 0, so both are refused.
bool orthogonal(const LatticeCoord& a, const LatticeCoord& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

// Checks the shape of a path whatever its route: right ends, single side steps, no cell used
// twice. The first assertion protects front() and back(), and leaves only this helper when it
// fails.
void expect_path_from_to(const std::vector<LatticeCoord>& path, LatticeCoord from, LatticeCoord to, const std::string& what) {
    ASSERT_FALSE(path.empty()) << what;
    EXPECT_TRUE(path.front().Equal(from)) << what;
    EXPECT_TRUE(path.back().Equal(to)) << what;
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_TRUE(orthogonal(path[i - 1], path[i])) << what << " step " << i;
    std::set<std::pair<int, int>> seen;
    // insert reports false in its second member when the cell is already in the set, which is how
    // a loop in the path shows.
    for (auto& c : path) EXPECT_TRUE(seen.insert({c.x, c.y}).second) << what << ": a cell twice";
}

// ---------------------------------------------------------------------------------------------
// Items

TEST_F(Generator, RandomItemsWithoutRepeats) {
    eng::GameObject& g = eng::create_object("Items");
    auto* m = g.add_component<ItemManger>();
    auto five = items(5);
    for (auto& i : five) m->AddItem(i.get());
    // Adding an item twice must leave the count at five; a double entry could also come up twice
    // in one random draw.
    m->AddItem(five[2].get());  // already listed
    ASSERT_EQ(m->itemCount(), 5);
    eng::Random::init_state(11);
    // Repeated, because a draw with repeats could look right by luck in a single round.
    for (int round = 0; round < 20; ++round) {
        auto three = m->GetRandomItems(3);
        ASSERT_EQ(three.size(), 3u);
        std::set<Item*> distinct;
        for (auto& i : three) {
            distinct.insert(i.get());
            EXPECT_NE(std::find(five.begin(), five.end(), i), five.end());
        }
        EXPECT_EQ(distinct.size(), 3u);
    }
    // Asking for as many items as there are, or more, gives the whole list in its own order, not a
    // shuffled one and not one padded to nine.
    for (int count : {5, 9}) {
        auto all = m->GetRandomItems(count);
        ASSERT_EQ(all.size(), 5u) << count;
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(all[i].get(), five[i].get()) << count;
    }
    EXPECT_TRUE(m->GetRandomItems(0).empty());
    EXPECT_TRUE(m->GetRandomItems(-2).empty());
}

TEST_F(Generator, ItemListOperations) {
    eng::GameObject& g = eng::create_object("Items");
    auto* m = g.add_component<ItemManger>();
    auto three = items(3);
    for (auto& i : three) m->AddItem(i.get());
    EXPECT_EQ(m->GetItem(1), three[1].get());
    EXPECT_EQ(m->GetItem(3), nullptr);
    EXPECT_EQ(m->GetItem(-1), nullptr);
    // Places outside the list are ignored on both sides, so the count stays at three.
    m->RemoveItemAt(-1);
    m->RemoveItemAt(3);
    EXPECT_EQ(m->itemCount(), 3);
    m->RemoveItemAt(0);
    ASSERT_EQ(m->itemCount(), 2);
    // Removal closes the gap: the second item moves to place 0 and the third to place 1.
    EXPECT_EQ(m->GetItem(0), three[1].get());
    // Destroying the object does not shorten the list. The dead entry keeps its place and can be
    // removed only by index here, without touching the item.
    eng::destroy_immediate(&three[2]->game_object());
    m->RemoveItemAt(1);  // a destroyed entry goes by place
    ASSERT_EQ(m->itemCount(), 1);
    m->RemoveItem(three[1].get());
    EXPECT_EQ(m->itemCount(), 0);
    EXPECT_EQ(three[1]->GetUIShowTexture(), "");
    three[1]->itemIcon = "Icons/Star";
    EXPECT_EQ(three[1]->GetUIShowTexture(), "Icons/Star");
    EXPECT_EQ(three[1]->itemColor, eng::Color::white());
}

// ---------------------------------------------------------------------------------------------
// The time text

TEST(TimeString, HundredthsAsText) {
    // The number splits into 6000 hundredths a minute and 100 a second: 6543 is 1 minute, 5
    // seconds and 43 hundredths. The count keeps that many parts from the right, so 2 gives
    // "05:43"; 0 and 4 are out of range and give all three. Minutes neither wrap nor get cut:
    // 600000 gives "100:00:00".
    struct Case { int hundredths; int count; const char* text; } cases[] = {
        {6543, 3, "01:05:43"}, {12345, 3, "02:03:45"}, {0, 3, "00:00:00"},   {600000, 3, "100:00:00"},
        {5999, 3, "00:59:99"}, {6000, 3, "01:00:00"},  {105, 3, "00:01:05"}, {100, 3, "00:01:00"},
        {6543, 2, "05:43"},    {6543, 1, "43"},        {7, 1, "07"},         {100, 1, "00"},
        {6543, 0, "01:05:43"}, {6543, 4, "01:05:43"},  {59999, 3, "09:59:99"},
    };
    for (auto& c : cases) EXPECT_EQ(Tolvex_GameTool::TimeString(c.hundredths, c.count), c.text) << c.hundredths << "/" << c.count;
    EXPECT_EQ(Tolvex_GameTool::TimeString(6543), "01:05:43");
}

// ---------------------------------------------------------------------------------------------
// The frame-rate tool

TEST_F(Generator, FrameToolMeasuresTheRateAndKeepsItOverAStoppedFrame) {
    // The first call creates the tool and its game object; later calls in the same world return
    // the same one.
    Tolvex_FrameTools* f = Tolvex_FrameTools::inter();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Tolvex_FrameTools::inter(), f);
    EXPECT_EQ(f->game_object().name(), "Tolvex_FrameTools");
    EXPECT_EQ(f->GetValueFromFrameRate(0, 10, 2), 0.0f);  // no rate measured yet: no step, never infinite
    // A single frame of 0.25 seconds means a rate of 1 / 0.25 = 4 frames a second.
    eng::Engine::step(0.25f);
    EXPECT_FLOAT_EQ(f->getFloatFrameRate(), 4.0f);
    EXPECT_FLOAT_EQ(f->GetValueFromFrameRate(0, 10, 2), 0.5f);
    // Swapping the ends gives the same 0.5, so the result is a size without direction and the
    // caller has to apply the sign. Equal ends give 0, as there is no way to go.
    EXPECT_FLOAT_EQ(f->GetValueFromFrameRate(10, 0, 2), 0.5f);
    EXPECT_EQ(f->GetValueFromFrameRate(3, 3, 2), 0.0f);
    // At time scale 0 the frame's game time is zero and a rate of 1 / 0 would be infinite, so the
    // last measured rate has to stay.
    eng::Time::set_time_scale(0);
    eng::Engine::step(0.25f);  // no game time passes
    EXPECT_FLOAT_EQ(f->getFloatFrameRate(), 4.0f);
    eng::Time::set_time_scale(1);
    eng::Engine::step(0.3f);
    // 1 / 0.3 is about 3.33; the whole-number form drops the fraction and gives 3.
    EXPECT_NEAR(f->getFloatFrameRate(), 3.3333f, 1e-3f);
    EXPECT_EQ(f->getIntFrameRate(), 3.0f);
    bool logged = false;
    // Compares the whole line, so a longer line that merely contains a 3 does not count.
    for (auto& l : eng::log::lines()) logged = logged || l.text == "3";
    EXPECT_TRUE(logged);
    // A fresh world makes a new tool on next use.
    enter_fresh_world();
    Tolvex_FrameTools* g = Tolvex_FrameTools::inter();
    ASSERT_NE(g, nullptr);
    // A rate of zero shows that this is a new tool and not the old one with its last measurement.
    EXPECT_EQ(g->getFloatFrameRate(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The path search

TEST_F(Generator, SearchOnAnOpenBoardTakesTheManhattanLength) {
    LatticeMatrix m = board(6, 6);
    std::vector<TargetPointInfo> none;
    struct Case { int sx, sy, tx, ty; } cases[] = {{0, 0, 5, 5}, {1, 4, 4, 1}, {2, 2, 2, 5}, {5, 0, 0, 0}, {3, 3, 4, 3}};
    // The seed may change which of the equally short routes is taken, but never the length.
    for (uint32_t seed : {1u, 2u, 3u}) {
        eng::Random::init_state(seed);
        for (auto& c : cases) {
            auto path = LevelGenerator::GetAStarPath(m, none, m.GetLattice(c.sx, c.sy), m.GetLattice(c.tx, c.ty));
            std::string what = std::to_string(c.sx) + "," + std::to_string(c.sy) + " -> " + std::to_string(c.tx) + "," + std::to_string(c.ty);
            ASSERT_TRUE(path.has_value()) << what;
            // The length counts cells, both ends included: from 0,0 to 5,5 it is 5 + 5 + 1 = 11.
            EXPECT_EQ(path->pathLength(), std::abs(c.sx - c.tx) + std::abs(c.sy - c.ty) + 1) << what;
            expect_path_from_to(path->path, LatticeCoord(c.sx, c.sy), LatticeCoord(c.tx, c.ty), what);
        }
    }
}

TEST_F(Generator, SearchGoesAroundAWall) {
    // A wall of another pair's path across column 2, open only at the top row.
    LatticeMatrix m = board(5, 4);
    // The pair has only path cells, no item and no endpoints; those cells alone must be enough to
    // block the search.
    std::vector<TargetPointInfo> pairs(1);
    for (int y = 0; y < 3; ++y) pairs[0].lineLatticeCoords.emplace_back(2, y);
    eng::Random::init_state(5);
    auto path = LevelGenerator::GetAStarPath(m, pairs, m.GetLattice(0, 0), m.GetLattice(4, 0));
    ASSERT_TRUE(path.has_value());
    expect_path_from_to(path->path, LatticeCoord(0, 0), LatticeCoord(4, 0), "around the wall");
    for (auto& c : path->path) EXPECT_FALSE(c.x == 2 && c.y < 3);
    // The only gap is at row 3, so the shortest way is 3 up, 4 across and 3 down: 10 steps, 11
    // cells. A longer route is allowed too.
    EXPECT_GE(path->pathLength(), 11);
}

TEST_F(Generator, WalledOffTargetGivesNoPath) {
    LatticeMatrix m = board(5, 5);
    // The corner 4,4 can be entered only from 3,4 and 4,3. Each belongs to a different pair, so
    // the search has to respect the paths of all pairs and not just the first.
    std::vector<TargetPointInfo> pairs(2);
    pairs[0].lineLatticeCoords = {{3, 4}, {3, 3}};
    pairs[1].lineLatticeCoords = {{4, 3}};
    for (uint32_t seed : {1u, 9u}) {
        eng::Random::init_state(seed);
        EXPECT_FALSE(LevelGenerator::GetAStarPath(m, pairs, m.GetLattice(0, 0), m.GetLattice(4, 4)).has_value());
    }
    // Holes wall it off just as well; missing and hole cells give no path at all.
    LatticeMatrix h = board(4, 4, {{1, 0}, {1, 1}, {0, 2}, {2, 2}});
    std::vector<TargetPointInfo> none;
    EXPECT_FALSE(LevelGenerator::GetAStarPath(h, none, h.GetLattice(0, 0), h.GetLattice(3, 3)).has_value());
    // The hole lies right beside the start, so this fails because of the target itself and not for
    // want of a way.
    EXPECT_FALSE(LevelGenerator::GetAStarPath(h, none, h.GetLattice(0, 0), h.GetLattice(1, 0)).has_value());
    EXPECT_FALSE(LevelGenerator::GetAStarPath(h, none, nullptr, h.GetLattice(3, 3)).has_value());
}

TEST_F(Generator, EndpointsOfOtherItemsBlockTheSearch) {
    auto two = items(2);
    // With a single row the middle cell is the only way across, so its item alone decides whether
    // there is a path.
    LatticeMatrix m = board(3, 1);
    std::vector<TargetPointInfo> none;
    m.GetLattice(0, 0)->SetItemPoint(two[0].get());
    m.GetLattice(1, 0)->SetItemPoint(two[1].get());
    EXPECT_FALSE(LevelGenerator::GetAStarPath(m, none, m.GetLattice(0, 0), m.GetLattice(2, 0)).has_value());
    m.GetLattice(1, 0)->SetItemPoint(two[0].get());  // the start's own item passes
    EXPECT_TRUE(LevelGenerator::GetAStarPath(m, none, m.GetLattice(0, 0), m.GetLattice(2, 0)).has_value());
    // A start without an item lets no endpoint through.
    m.GetLattice(0, 0)->ClearItemPoint();
    EXPECT_FALSE(LevelGenerator::GetAStarPath(m, none, m.GetLattice(0, 0), m.GetLattice(2, 0)).has_value());
}

// ---------------------------------------------------------------------------------------------
// The generator

void expect_generated_level(const LatticeMatrix& m, const std::vector<TargetPointInfo>& pairs, size_t pairCount, const std::string& what) {
    ASSERT_EQ(pairs.size(), pairCount) << what;
    // Maps each cell to the pair whose path covers it. A failed insert means that two paths, or
    // one path twice, claim the cell.
    std::map<std::pair<int, int>, int> owner;
    for (size_t p = 0; p < pairs.size(); ++p) {
        const auto& pair = pairs[p];
        // Fatal, because the endpoints are dereferenced below and may be unset.
        ASSERT_TRUE(pair.item && pair.lattice01Coord && pair.lattice02Coord) << what;
        // The path runs between the pair's two endpoints.
        const auto& path = pair.lineLatticeCoords;
        // Two cells at least, so the endpoints cannot fall on the same cell.
        ASSERT_GE(path.size(), 2u) << what;
        // From the first endpoint (where the search began, moved outwards by the growing) to the second.
        EXPECT_TRUE(path.front().Equal(*pair.lattice01Coord)) << what << " pair " << p;
        EXPECT_TRUE(path.back().Equal(*pair.lattice02Coord)) << what << " pair " << p;
        expect_path_from_to(path, path.front(), path.back(), what + " pair " + std::to_string(p));
        for (auto& c : path) EXPECT_TRUE(owner.insert({{c.x, c.y}, int(p)}).second) << what << ": two paths on a cell";
        for (auto& e : {*pair.lattice01Coord, *pair.lattice02Coord}) {
            const Lattice* l = m.GetLattice(e.x, e.y);
            ASSERT_NE(l, nullptr);
            EXPECT_TRUE(l->isItemPoint) << what;
            EXPECT_EQ(l->item(), pair.item.get()) << what;
        }
    }
    int endpoints = 0;
    for (int y = 0; y < m.yCount(); ++y)
        for (int x = 0; x < m.xCount(); ++x) {
            const Lattice* l = m.GetLattice(x, y);
            if (l->isNull) { EXPECT_EQ(owner.count({x, y}), 0u) << what; continue; }
            // Together with the insert check above, this makes the cover exact: no open cell is
            // left out and none is used twice.
            EXPECT_EQ(owner.count({x, y}), 1u) << what << " cell " << x << "," << y << " not covered";
            endpoints += l->isItemPoint;
        }
    // Exactly two markers for each pair. A marker left on an inner cell after an endpoint has
    // moved outwards would raise the count.
    EXPECT_EQ(endpoints, int(2 * pairCount)) << what;
}

TEST_F(Generator, SeededFourByFourWithTwoItemsIsFullyCovered) {
    auto two = items(2);
    for (uint32_t seed : {1u, 2u, 3u, 42u, 2026u}) {
        eng::Random::init_state(seed);
        // A new board for each seed, because the generator writes its endpoint markers onto it.
        LatticeMatrix m = board(4, 4);
        std::vector<TargetPointInfo> pairs;
        GenerateReport r = LevelGenerator::AutoSetTargetPoint(m, pairs, two);
        std::string what = "seed " + std::to_string(seed);
        EXPECT_TRUE(r.covered) << what;
        // Even a success at the first try counts as one repetition; 0 is kept for the case where
        // nothing was tried.
        EXPECT_GE(r.repetitions, 1) << what;
        EXPECT_EQ(r.pairs, 2) << what;
        expect_generated_level(m, pairs, 2, what);
        // The pairs keep the order of the items passed in, however the endpoints are placed.
        EXPECT_EQ(pairs[0].item.get(), two[0].get());
        EXPECT_EQ(pairs[1].item.get(), two[1].get());
    }
}

TEST_F(Generator, SameSeedSameLevel) {
    auto three = items(3);
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        // Seeded inside the loop, since the first run uses up random numbers and the second has to
        // start from the same point.
        eng::Random::init_state(77);
        LatticeMatrix m = board(5, 5, {{2, 2}});
        std::vector<TargetPointInfo> pairs;
        ASSERT_TRUE(LevelGenerator::AutoSetTargetPoint(m, pairs, three).covered);
        expect_generated_level(m, pairs, 3, "5 x 5 with a hole");
        std::vector<std::string> texts;
        for (auto& p : pairs)
            for (auto& t : p.lineCoordsString()) texts.push_back(t);
        runs.push_back(texts);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(Generator, GivesUpAfterItsBoundAndSaysSo) {
    // Two cells that a hole keeps apart can never be joined, so the board is never covered.
    LatticeMatrix m = board(3, 1, {{1, 0}});
    std::vector<TargetPointInfo> pairs;
    auto one = items(1);
    GenerateReport r = LevelGenerator::AutoSetTargetPoint(m, pairs, one, 5, "Level 12");
    EXPECT_FALSE(r.covered);
    EXPECT_EQ(r.repetitions, 5);
    // Giving up leaves no half-built level behind: the pair list is empty and the board has lost
    // its endpoint markers.
    EXPECT_TRUE(pairs.empty());
    EXPECT_FALSE(m.GetLattice(0, 0)->isItemPoint);
    bool logged = false;
    // Both parts must stand in the same line, so that the message names the level along with the
    // number of tries.
    for (auto& l : eng::log::lines()) logged = logged || (l.text.find("Level 12") != std::string::npos && l.text.find("5 repetitions") != std::string::npos);
    EXPECT_TRUE(logged);

    // Only empty entries: no pair can be placed, the bound ends it.
    LatticeMatrix open = board(4, 4);
    // Three references that point to no item: the list is not empty, so the tries still run and
    // use up the bound, unlike with an empty list.
    std::vector<eng::Ref<Item>> empties(3);
    r = LevelGenerator::AutoSetTargetPoint(open, pairs, empties, 3);
    EXPECT_FALSE(r.covered);
    EXPECT_EQ(r.repetitions, 3);
    EXPECT_TRUE(pairs.empty());

    // No items at all: nothing happens.
    pairs.resize(1);
    r = LevelGenerator::AutoSetTargetPoint(open, pairs, {}, 3);
    EXPECT_EQ(r.repetitions, 0);
    EXPECT_EQ(pairs.size(), 1u);
}

TEST_F(Generator, GrowingMovesEndpointsToThePathEnds) {
    auto one = items(1);
    // A row of three cells with the path on 1 and 2. The only free cell, 0, touches the first
    // endpoint, so the path has to grow at its front.
    LatticeMatrix m = board(3, 1);
    std::vector<TargetPointInfo> pairs(1);
    pairs[0].item = one[0];
    pairs[0].lattice01Coord = LatticeCoord(1, 0);
    pairs[0].lattice02Coord = LatticeCoord(2, 0);
    pairs[0].lineLatticeCoords = {{1, 0}, {2, 0}};
    // The board's markers have to agree with the pair's endpoints before the growing, because it
    // moves both.
    m.GetLattice(1, 0)->SetItemPoint(one[0].get());
    m.GetLattice(2, 0)->SetItemPoint(one[0].get());
    // True means that no open cell is left uncovered.
    EXPECT_TRUE(LevelGenerator::LineFullAllLattice(m, pairs));
    ASSERT_EQ(pairs[0].lineLatticeCoords.size(), 3u);
    EXPECT_TRUE(pairs[0].lineLatticeCoords.front().Equal(LatticeCoord(0, 0)));  // put at the front
    EXPECT_TRUE(pairs[0].lattice01Coord->Equal(LatticeCoord(0, 0)));
    EXPECT_TRUE(m.GetLattice(0, 0)->isItemPoint);
    // The former endpoint is now an inner cell. It has to lose both the marker and the item, or it
    // would go on counting as an endpoint.
    EXPECT_FALSE(m.GetLattice(1, 0)->isItemPoint);
    EXPECT_EQ(m.GetLattice(1, 0)->item(), nullptr);
    // Two cells apart in the same row gives 2, so the distance counts steps, while a path's length
    // counts cells.
    EXPECT_EQ(LevelGenerator::LatticeSistance(m.GetLattice(0, 0), m.GetLattice(2, 0)), 2.0f);
}

}  // namespace
