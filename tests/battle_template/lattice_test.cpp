// The puzzle board: bounds, neighbours, growing and shrinking, the pair's path and the copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/template/lattice.h"
#include "battle/template/target_point.h"
#include "fresh_world.h"

namespace {

// Checks a puzzle grid and the path laid over it by calling them directly, without stepping
// frames. A LatticeMatrix keeps its cells in one row-major list beside a width and a height;
// lookups turn a coordinate pair into an index and answer null where there is no cell. Growing and
// shrinking must keep the surviving cell objects, which the tests prove by holding cell pointers
// across those calls. A TargetPointInfo keeps its path as an ordered list of coordinates apart
// from the cells, so the path tests need no board. The fixture adds nothing to the fresh world it
// derives from.
struct Board : test_support::FreshWorld {};

// Makes a w by h board and marks the listed cells as holes. A hole stays in the list with isNull
// set, so the cell count and the indices do not change. The coordinates must lie on the board,
// since the lookup result is used without a null check.
LatticeMatrix board(int w, int h, std::vector<std::pair<int, int>> holes = {}) {
    LatticeMatrix m;
    m.CreateLattices(w, h);
    for (auto [x, y] : holes) m.GetLattice(x, y)->isNull = true;
    return m;
}

// A set drops order and merges repeats. That suits neighbours, which come in random order, but a
// caller that must notice a repeated cell has to compare the size of the list too.
std::set<std::pair<int, int>> coords(const std::vector<Lattice*>& cells) {
    std::set<std::pair<int, int>> s;
    for (auto* l : cells) s.insert({l->x(), l->y()});
    return s;
}

TEST_F(Board, CreatedBoardIsRowMajorAndNumbered) {
    LatticeMatrix m = board(3, 2);
    ASSERT_EQ(m.latticeCount(), 6);
    EXPECT_EQ(m.xCount(), 3);
    EXPECT_EQ(m.yCount(), 2);
    // Cell (x, y) is at index x + y * 3.
    EXPECT_EQ(m.getAllLattice()[5].get(), m.GetLattice(2, 1));
    EXPECT_EQ(m.getAllLattice()[3].get(), m.GetLattice(0, 1));
    EXPECT_EQ(m.GetLattice(2, 1)->x(), 2);
    EXPECT_EQ(m.GetLattice(2, 1)->y(), 1);
    // The third argument is the board's width: 2 + 1 * 3 = 5.
    EXPECT_EQ(LatticeMatrix::GetInexInList(2, 1, 3), 5);
    EXPECT_FALSE(m.GetLattice(1, 0)->isNull);
    EXPECT_EQ(m.GetLattice(1, 0)->item(), nullptr);
}

TEST_F(Board, GetLatticeBounds) {
    LatticeMatrix m = board(3, 2, {{1, 1}});
    // The column bound needs its own check. On this 3 by 2 board, (3, 0) works out to index 3,
    // which is inside the list but belongs to (0, 1); only comparing x with the width refuses it.
    struct Case { int x, y; bool found; bool hole; } cases[] = {
        {-1, 0, false, false}, {0, -1, false, false}, {3, 0, false, false}, {0, 2, false, false},
        {3, 1, false, false},  {0, 0, true, false},   {2, 1, true, false},  {1, 1, true, true},
    };
    for (auto& c : cases) {
        Lattice* l = m.GetLattice(c.x, c.y);
        EXPECT_EQ(l != nullptr, c.found) << c.x << "," << c.y;
        // IsNull answers true both for a null pointer and for a hole, so callers can test a lookup
        // result in one call.
        EXPECT_EQ(Lattice::IsNull(l), !c.found || c.hole) << c.x << "," << c.y;
        if (l) {
            EXPECT_EQ(l->x(), c.x);
            EXPECT_EQ(l->y(), c.y);
        }
    }
    // A cell list shorter than the counts say: the missing cells are none, never read past the list.
    LatticeMatrix bad = board(3, 2);
    // Leaves indices 0 to 3 while the counts still say 3 by 2. Cell (0, 1) is index 3 and
    // survives; (1, 1) and (2, 1) would be 4 and 5 and must come back as null.
    bad.lattices.resize(4);
    EXPECT_NE(bad.GetLattice(0, 1), nullptr);
    EXPECT_EQ(bad.GetLattice(1, 1), nullptr);
    EXPECT_EQ(bad.GetLattice(2, 1), nullptr);
    EXPECT_EQ(LatticeMatrix::GetLatticeFromList(2, 1, 3, bad.lattices), nullptr);
}

TEST_F(Board, DirectionsFromACell) {
    LatticeMatrix m = board(3, 3);
    // Up means a larger y and right a larger x. Each row gives the cell expected one step away
    // from the centre (1, 1).
    struct Case { LatticeMatrixDirection d; int x, y; } cases[] = {
        {LatticeMatrixDirection::Up, 1, 2},      {LatticeMatrixDirection::Down, 1, 0},
        {LatticeMatrixDirection::Left, 0, 1},    {LatticeMatrixDirection::Right, 2, 1},
        {LatticeMatrixDirection::UpLeft, 0, 2},  {LatticeMatrixDirection::UpRight, 2, 2},
        {LatticeMatrixDirection::DownLeft, 0, 0}, {LatticeMatrixDirection::DownRight, 2, 0},
    };
    for (auto& c : cases) {
        // The lookup takes its starting cell as coordinates or as a cell pointer, and both forms
        // must reach the same cell.
        EXPECT_EQ(m.GetLattice(1, 1, c.d), m.GetLattice(c.x, c.y)) << int(c.d);
        EXPECT_EQ(m.GetLattice(m.GetLattice(1, 1), c.d), m.GetLattice(c.x, c.y)) << int(c.d);
    }
    // A step off the board, here to (0, -1) and below to (3, 3), gives null, as do a direction
    // that is none of the eight and a null starting cell.
    EXPECT_EQ(m.GetLattice(0, 0, LatticeMatrixDirection::Down), nullptr);
    EXPECT_EQ(m.GetLattice(2, 2, LatticeMatrixDirection::UpRight), nullptr);
    EXPECT_EQ(m.GetLattice(1, 1, static_cast<LatticeMatrixDirection>(8)), nullptr);
    EXPECT_EQ(m.GetLattice(nullptr, LatticeMatrixDirection::Up), nullptr);
}

TEST_F(Board, NeighboursOfCornerEdgeAndCellBesideAHole) {
    // 4 x 4 with a hole at (2, 1).
    LatticeMatrix m = board(4, 4, {{2, 1}});
    using S = std::set<std::pair<int, int>>;
    // With quartet true only the four straight directions count, otherwise the diagonals too.
    // Cells off the board and holes are left out: (1, 1) has the hole on its right, so it gets 3
    // of 4 neighbours, or 7 of 8.
    struct Case { int x, y; bool quartet; S expected; } cases[] = {
        {0, 0, true, {{0, 1}, {1, 0}}},
        {0, 0, false, {{0, 1}, {1, 0}, {1, 1}}},
        {0, 2, true, {{0, 3}, {0, 1}, {1, 2}}},
        {0, 2, false, {{0, 3}, {0, 1}, {1, 2}, {1, 3}, {1, 1}}},
        {1, 1, true, {{1, 2}, {1, 0}, {0, 1}}},
        {1, 1, false, {{1, 2}, {1, 0}, {0, 1}, {0, 2}, {2, 2}, {0, 0}, {2, 0}}},
        {3, 3, true, {{3, 2}, {2, 3}}},
    };
    for (auto& c : cases) {
        auto got = m.GetSideLattice(c.x, c.y, c.quartet);
        // Compares the list's length before the set, because a neighbour returned twice would
        // vanish in the set.
        EXPECT_EQ(got.size(), c.expected.size()) << c.x << "," << c.y << " quartet " << c.quartet;
        EXPECT_EQ(coords(got), c.expected) << c.x << "," << c.y << " quartet " << c.quartet;
        for (auto* l : got) EXPECT_FALSE(l->isNull);
    }
    EXPECT_EQ(coords(m.GetSideLattice(1, 1)), (S{{1, 2}, {1, 0}, {0, 1}}));  // four directions by default
}

TEST_F(Board, NeighboursComeInRandomOrder) {
    LatticeMatrix m = board(3, 3);
    std::set<std::vector<std::pair<int, int>>> orders;
    // A fixed seed makes the run repeatable. The centre of a 3 by 3 board has four straight
    // neighbours, and 60 draws are taken from their possible orders.
    eng::Random::init_state(7);
    for (int i = 0; i < 60; ++i) {
        std::vector<std::pair<int, int>> o;
        // The order is recorded as coordinates, so two draws compare equal exactly when the cells
        // came in the same sequence.
        for (auto* l : m.GetSideLattice(1, 1)) o.push_back({l->x(), l->y()});
        orders.insert(o);
    }
    EXPECT_GT(orders.size(), 5u);  // 24 orders exist; a fixed order would give one
}

// Adding the x and y distances from a gives 1 for b, 0 for d, and 2 for both c and e. Distances 0
// and 1 are accepted, 2 is not. Identity matters as well: a against itself is refused although d,
// at the same place, is accepted.
TEST_F(Board, SideLatticeIsOrthogonalNeighbourOfAnotherObject) {
    Lattice a, b, c, d, e;
    a.SetXY(1, 1);
    b.SetXY(1, 2);
    c.SetXY(2, 2);
    d.SetXY(1, 1);
    e.SetXY(3, 1);
    EXPECT_TRUE(Lattice::IsSideLattice(&a, &b));
    EXPECT_FALSE(Lattice::IsSideLattice(&a, &c));  // diagonal
    EXPECT_TRUE(Lattice::IsSideLattice(&a, &d));   // same coordinates, another object
    EXPECT_FALSE(Lattice::IsSideLattice(&a, &a));
    EXPECT_FALSE(Lattice::IsSideLattice(&a, &e));
    EXPECT_FALSE(Lattice::IsSideLattice(&a, nullptr));
}

TEST_F(Board, AddingAndRemovingAColumnKeepsTheCells) {
    LatticeMatrix m = board(3, 2);
    // Plain pointers to the first six cells; the board owns them. They stay usable below only
    // because growing and shrinking keep these objects.
    std::vector<Lattice*> old;
    for (auto& l : m.lattices) old.push_back(l.get());
    // A new column lands in the middle of a row-major list. The new cells sit at indices 3 and 7,
    // and the old cell (0, 1) moves from index 3 to 4.
    m.AddXLattices();
    ASSERT_EQ(m.xCount(), 4);
    ASSERT_EQ(m.yCount(), 2);
    ASSERT_EQ(m.latticeCount(), 8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // The old place is worked out with the old width of 3, since the list was recorded
            // before the column was added.
            EXPECT_EQ(m.GetLattice(x, y), old[static_cast<size_t>(x + y * 3)]) << x << "," << y;
            EXPECT_EQ(m.GetLattice(x, y)->x(), x);
            EXPECT_EQ(m.GetLattice(x, y)->y(), y);
        }
    for (int y = 0; y < 2; ++y) {
        Lattice* n = m.GetLattice(3, y);
        ASSERT_NE(n, nullptr);
        // The new column must hold new objects, not old cells that were moved or shared.
        EXPECT_EQ(std::count(old.begin(), old.end(), n), 0);
        EXPECT_EQ(n->x(), 3);
        EXPECT_EQ(n->y(), y);
    }
    m.RemoveXLattices();
    ASSERT_EQ(m.xCount(), 3);
    ASSERT_EQ(m.latticeCount(), 6);
    // Taking the column off again must remove exactly the new cells and close the gaps, so the
    // list matches the recorded one place by place.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(m.lattices[i].get(), old[i]);
}

TEST_F(Board, AddingAndRemovingARowKeepsTheCells) {
    LatticeMatrix m = board(3, 2);
    std::vector<Lattice*> old;
    for (auto& l : m.lattices) old.push_back(l.get());
    // A new row goes at the end of the list, as indices 6 to 8, so the old cells keep their
    // indices as well as their coordinates. The column case has to shift them.
    m.AddYLattices();
    ASSERT_EQ(m.xCount(), 3);
    ASSERT_EQ(m.yCount(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(m.GetLattice(x, y), old[static_cast<size_t>(x + y * 3)]);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(std::count(old.begin(), old.end(), m.GetLattice(x, 2)), 0);
        EXPECT_EQ(m.GetLattice(x, 2)->y(), 2);
    }
    m.RemoveYLattices();
    ASSERT_EQ(m.yCount(), 2);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(m.lattices[i].get(), old[i]);
}

TEST_F(Board, EmptyBoardGrowsToOneByOneAndSmallBoardsDoNotShrink) {
    LatticeMatrix a;
    EXPECT_EQ(a.latticeCount(), 0);
    // A board with no cells has none left uncovered, so it counts as full. A caller that takes
    // full to mean solved has to rule out the empty board itself.
    EXPECT_TRUE(a.AllLatticeIsFull());
    // Adding only a column to nothing would leave zero rows and so no cells. Both counts become 1
    // instead, and the same holds for adding a row below.
    a.AddXLattices();
    EXPECT_EQ(a.xCount(), 1);
    EXPECT_EQ(a.yCount(), 1);
    EXPECT_EQ(a.latticeCount(), 1);
    ASSERT_NE(a.GetLattice(0, 0), nullptr);
    LatticeMatrix b;
    b.AddYLattices();
    EXPECT_EQ(b.xCount(), 1);
    EXPECT_EQ(b.yCount(), 1);
    // Neither removal goes below one line, so the last cell stays and the counts keep matching the
    // list.
    b.RemoveXLattices();
    b.RemoveYLattices();
    EXPECT_EQ(b.latticeCount(), 1);
    EXPECT_EQ(b.xCount(), 1);
    EXPECT_EQ(b.yCount(), 1);
    // Creating cells on a board that has some changes nothing.
    b.CreateLattices(4, 4);
    EXPECT_EQ(b.latticeCount(), 1);
}

TEST_F(Board, BadSizesNeverReachPastTheCells) {
    // Far too large: refused with a log line, the board stays empty.
    LatticeMatrix huge;
    // The product is 10,000,000,000, more than a 32-bit int can hold, so the sizes have to be
    // judged before they are multiplied in that type. The refusal also leaves the width at 0.
    huge.CreateLattices(100000, 100000);
    EXPECT_EQ(huge.latticeCount(), 0);
    EXPECT_EQ(huge.xCount(), 0);
    bool logged = false;
    for (auto& l : eng::log::lines()) logged = logged || l.text.find("too large") != std::string::npos;
    EXPECT_TRUE(logged);
    // Counts that loaded data got wrong: growing and shrinking change nothing and read nothing.
    LatticeMatrix bad;
    // Sets the fields directly to get counts that no creating call made. One negative count makes
    // the board unusable, and each of the four calls has to notice that before touching the empty
    // list.
    bad._xCount = -3;
    bad._yCount = 4;
    bad.AddXLattices();
    bad.AddYLattices();
    bad.RemoveXLattices();
    bad.RemoveYLattices();
    EXPECT_EQ(bad.latticeCount(), 0);
    EXPECT_EQ(bad.GetLattice(0, 0), nullptr);
    LatticeMatrix wide;
    // Here the counts are positive but there are no cells behind them. Adding a row must leave the
    // height at 1 and create nothing.
    wide._xCount = 70000;
    wide._yCount = 1;
    wide.AddYLattices();
    EXPECT_EQ(wide.yCount(), 1);
    EXPECT_EQ(wide.latticeCount(), 0);
    // The coordinate lies within the stated width, so only a check against the list's real length
    // makes this null.
    EXPECT_EQ(wide.GetLattice(5, 0), nullptr);
}

TEST_F(Board, ResetsAndTheFullTest) {
    LatticeMatrix m = board(2, 1);
    Lattice* a = m.GetLattice(0, 0);
    Lattice* b = m.GetLattice(1, 0);
    // Marking a cell as an endpoint sets the flag even without an item, so the flag and not the
    // item says whether the cell is one.
    a->SetItemPoint(nullptr);
    EXPECT_TRUE(a->isItemPoint);
    EXPECT_FALSE(m.AllLatticeIsFull());
    // Either flag fills a cell: a is an endpoint and b lies on a line, so both cells now count.
    // Before this line b had neither.
    b->isLinePoint = true;
    EXPECT_TRUE(m.AllLatticeIsFull());
    // Clears both kinds of flag, so afterwards no cell counts as filled.
    m.ResetAllLattice();
    EXPECT_FALSE(a->isItemPoint);
    EXPECT_FALSE(b->isLinePoint);
    EXPECT_FALSE(m.AllLatticeIsFull());
}

TEST_F(Board, DeepCopyIsIndependent) {
    eng::GameObject& view = eng::create_object("CellView");
    LatticeMatrix m = board(3, 3, {{1, 1}});
    // Gives one cell a view object, to see below which board keeps it.
    m.GetLattice(0, 2)->latticeObject = &view;
    m.GetLattice(2, 0)->isItemPoint = true;
    LatticeMatrix c = m.GetNewLatticeMatrix();
    ASSERT_EQ(c.xCount(), 3);
    ASSERT_EQ(c.yCount(), 3);
    ASSERT_EQ(c.latticeCount(), 9);
    // Each cell must be a new object. Sharing even one would let a change to the copy show up on
    // the original.
    for (int i = 0; i < 9; ++i) EXPECT_NE(c.lattices[i].get(), m.lattices[i].get());
    EXPECT_TRUE(c.GetLattice(1, 1)->isNull);
    EXPECT_TRUE(c.GetLattice(2, 0)->isItemPoint);
    EXPECT_EQ(c.GetLattice(2, 1)->x(), 2);
    EXPECT_FALSE(c.GetLattice(0, 2)->latticeObject);  // the view stays with the original
    // Changes the copy in three ways, by a hole, a reset cell and an extra column. The original is
    // then checked for each of them.
    c.GetLattice(0, 0)->isNull = true;
    c.GetLattice(2, 0)->Reset();
    c.AddXLattices();
    EXPECT_FALSE(m.GetLattice(0, 0)->isNull);
    EXPECT_TRUE(m.GetLattice(2, 0)->isItemPoint);
    EXPECT_EQ(m.xCount(), 3);
    EXPECT_EQ(m.GetLattice(0, 2)->latticeObject.get(), &view);
}

TEST_F(Board, RowAndColumnSpans) {
    // The holes leave row 0 with x = 1 to 3, row 1 with nothing, and column 0 with only y = 2.
    LatticeMatrix m = board(5, 3, {{0, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
    auto w0 = m.GetMatrixWidth(0);
    // A span is the first cell that is not a hole and the number of cells from there: start 1,
    // length 3.
    EXPECT_EQ(w0.startPos, 1);
    EXPECT_EQ(w0.length, 3);
    auto w1 = m.GetMatrixWidth(1);
    // A row made only of holes has length 0. Its start position is not checked, so look at the
    // length before using it.
    EXPECT_EQ(w1.length, 0);
    auto h0 = m.GetMatrixHeight(0);
    EXPECT_EQ(h0.startPos, 2);
    EXPECT_EQ(h0.length, 1);
}

TEST_F(Board, SavedAndLoadedBoardKeepsItsCells) {
    LatticeMatrix m = board(3, 2, {{1, 0}});
    m.GetLattice(2, 1)->isItemPoint = true;
    // Writes the board to JSON and reads it into an empty one. Size, holes, endpoint flags and
    // each cell's own coordinates have to survive the trip.
    eng::json j = eng::Codec<LatticeMatrix>::save(m);
    LatticeMatrix back;
    eng::LoadContext ctx;
    ASSERT_TRUE(eng::Codec<LatticeMatrix>::load(back, j, ctx));
    // Problems can be reported through the context as well as through the return value, so both
    // are checked.
    EXPECT_TRUE(ctx.ok);
    ASSERT_EQ(back.latticeCount(), 6);
    EXPECT_EQ(back.xCount(), 3);
    EXPECT_TRUE(back.GetLattice(1, 0)->isNull);
    EXPECT_TRUE(back.GetLattice(2, 1)->isItemPoint);
    EXPECT_EQ(back.GetLattice(2, 1)->x(), 2);
    EXPECT_EQ(back.GetLattice(2, 1)->y(), 1);
}

// ---------------------------------------------------------------------------------------------
// The pair's path

TargetPointInfo five_step_pair() {
    TargetPointInfo p;
    p.lattice01Coord = LatticeCoord(0, 0);
    p.lattice02Coord = LatticeCoord(2, 2);
    // Lays a path of neighbouring steps from one endpoint to the other. Each coordinate is new, so
    // nothing is cut while it is built and all five stay.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}})
        EXPECT_TRUE(p.AddLineCoords(LatticeCoord(x, y)));
    return p;
}

TEST_F(Board, PathCutAndAppend) {
    TargetPointInfo p = five_step_pair();
    ASSERT_EQ(p.lineLatticeCoords.size(), 5u);
    EXPECT_TRUE(p.FirstLatticeCoord()->Equal(LatticeCoord(0, 0)));
    EXPECT_TRUE(p.LastLatticeCoord()->Equal(LatticeCoord(2, 2)));
    EXPECT_TRUE(p.ContainsCoord(LatticeCoord(2, 1)));
    EXPECT_FALSE(p.ContainsCoord(LatticeCoord(0, 1)));

    // Cutting removes the named coordinate and everything after it. The path had five entries and
    // this one is at index 2, so two remain.
    p.RemoveCoordAtCoords(LatticeCoord(1, 1));  // the third
    ASSERT_EQ(p.lineLatticeCoords.size(), 2u);
    EXPECT_TRUE(p.lineLatticeCoords[0].Equal(LatticeCoord(0, 0)));
    EXPECT_TRUE(p.lineLatticeCoords[1].Equal(LatticeCoord(1, 0)));
    p.RemoveCoordAtCoords(LatticeCoord(5, 5));  // not on the path: nothing
    EXPECT_EQ(p.lineLatticeCoords.size(), 2u);

    TargetPointInfo q = five_step_pair();
    // Adding a coordinate that is already on the path first cuts from it onwards, leaving 1 entry,
    // then appends it, giving 2. A path can therefore never hold a coordinate twice, and drawing
    // back over it shortens it.
    EXPECT_TRUE(q.AddLineCoords(LatticeCoord(1, 0)));  // the second: cut there, then appended again
    ASSERT_EQ(q.lineLatticeCoords.size(), 2u);
    EXPECT_TRUE(q.lineLatticeCoords[0].Equal(LatticeCoord(0, 0)));
    EXPECT_TRUE(q.lineLatticeCoords[1].Equal(LatticeCoord(1, 0)));

    q.ClearLineCoords();
    // With no entries both ends are empty optionals, so a caller must check before dereferencing
    // them.
    EXPECT_FALSE(q.FirstLatticeCoord().has_value());
    EXPECT_FALSE(q.LastLatticeCoord().has_value());
}

TEST_F(Board, PathAsPointsAndTexts) {
    TargetPointInfo p = five_step_pair();
    auto v = p.GetLineVectors();
    ASSERT_EQ(v.size(), 5u);
    // The grid's y becomes the vector's z and the height stays 0, so the fourth entry (2, 1) turns
    // into (2, 0, 1).
    EXPECT_EQ(v[3], eng::Vec3(2, 0, 1));
    EXPECT_EQ(p.lineCoordsString(), (std::vector<std::string>{"(0,0)", "(1,0)", "(1,1)", "(2,1)", "(2,2)"}));
}

TEST_F(Board, NewInfoHasTheEndpointsAndAnEmptyPath) {
    eng::GameObject& g = eng::create_object("Red");
    Item* red = g.add_component<Item>();
    TargetPointInfo p = five_step_pair();
    p.item = red;
    // Copies the item and both endpoints but leaves the path behind, which gives a fresh start for
    // drawing the same pair. The source keeps its five coordinates.
    TargetPointInfo n = p.GetNewInfo();
    EXPECT_EQ(n.item.get(), red);
    ASSERT_TRUE(n.lattice01Coord && n.lattice02Coord);
    EXPECT_TRUE(n.lattice01Coord->Equal(LatticeCoord(0, 0)));
    EXPECT_TRUE(n.lattice02Coord->Equal(LatticeCoord(2, 2)));
    EXPECT_TRUE(n.lineLatticeCoords.empty());
    EXPECT_EQ(p.lineLatticeCoords.size(), 5u);
}

TEST_F(Board, CoordinatesCompareByValue) {
    LatticeCoord a(2, 3), b(2, 3), c(3, 2);
    // Different objects holding the same numbers are equal. Swapping x and y makes them unequal,
    // and a null pointer equals nothing.
    EXPECT_TRUE(a.Equal(&b));
    EXPECT_FALSE(a.Equal(&c));
    EXPECT_FALSE(a.Equal(nullptr));
}

}  // namespace
