// The level record's board: sizing, pairs, counts, the guarded shrinking and the generator on a record.
#include <gtest/gtest.h>

#include "battle/template/level_records.h"
#include "fresh_world.h"

namespace {

// Exercises a level record that owns both a board and the list of pairs placed on it. Pairs name
// their cells by coordinates while the cells carry endpoint and line flags of their own, so
// removing pairs has to update both sides. The tests size the board first, since cells can only be
// looked up once they exist, and then change cells and pairs and read back the counts. The last
// two run the generator on a record, and load a record from JSON and copy it.
struct LevelBoard : test_support::FreshWorld {
    // Makes a new record on each call; the reference stays valid as long as the scene keeps the
    // object. Keep the result instead of calling again for the same record.
    GameLevel& level() {
        auto* l = eng::create_object("Level").add_component<GameLevel>();
        return *l;
    }
    Item* item(const char* name) { return eng::create_object(name).add_component<Item>(); }
};

TEST_F(LevelBoard, SizedFromEmptyWithCounts) {
    GameLevel& l = level();
    EXPECT_EQ(l.latticeCount(), 0);
    l.SetXYCount(5, 7);
    EXPECT_EQ(l.xCount(), 5);
    EXPECT_EQ(l.yCount(), 7);
    EXPECT_EQ(l.latticeCount(), 35);
    // Counts the cells that are neither holes nor endpoints. All 35 are free at first; one hole
    // and one endpoint below bring it to 33.
    EXPECT_EQ(l.crystalCount(), 35);
    l.GetLattice(0, 0)->isNull = true;
    l.GetLattice(LatticeCoord(4, 6))->SetItemPoint(nullptr);
    EXPECT_EQ(l.crystalCount(), 33);
    EXPECT_EQ(l.GetLattice(2, 2, LatticeMatrixDirection::UpRight), l.GetLattice(3, 3));
    EXPECT_EQ(l.GetLattice(5, 0), nullptr);
}

TEST_F(LevelBoard, ShrinksOnlyAboveFourAndWithoutEndpointsInTheLastLine) {
    GameLevel& l = level();
    l.SetXYCount(4, 4);
    // The record refuses to go below 4 in either direction, a stricter limit than the board's own
    // minimum of one line.
    l.RemoveXLattices();
    l.RemoveYLattices();
    EXPECT_EQ(l.xCount(), 4);
    EXPECT_EQ(l.yCount(), 4);
    l.AddXLattices();
    l.AddYLattices();
    l.GetLattice(4, 1)->SetItemPoint(nullptr);  // an endpoint in the last column
    l.GetLattice(2, 4)->SetItemPoint(nullptr);  // and in the top row
    // At 5 by 5 the size would allow shrinking, but the line to be removed holds an endpoint.
    // Removing it would leave a pair pointing at a cell that no longer exists.
    l.RemoveXLattices();
    l.RemoveYLattices();
    EXPECT_EQ(l.xCount(), 5);
    EXPECT_EQ(l.yCount(), 5);
    // With the endpoint flags cleared, nothing else holds the line back and the same two calls now
    // succeed.
    l.GetLattice(4, 1)->ClearItemPoint();
    l.GetLattice(2, 4)->ClearItemPoint();
    l.RemoveXLattices();
    l.RemoveYLattices();
    EXPECT_EQ(l.xCount(), 4);
    EXPECT_EQ(l.yCount(), 4);
}

TEST_F(LevelBoard, PairsAddFindAndRemove) {
    GameLevel& l = level();
    l.SetXYCount(5, 5);
    Item* red = item("Red");
    Item* blue = item("Blue");
    TargetPointInfo* a = l.AddTargetPoint();
    // A new pair is blank: no item, no endpoints, no path. Adding it marks no cells, so the test
    // sets the cell flags itself.
    EXPECT_EQ(a->item.get(), nullptr);
    EXPECT_FALSE(a->lattice01Coord.has_value());
    EXPECT_TRUE(a->lineLatticeCoords.empty());
    a->item = red;
    a->lattice01Coord = LatticeCoord(0, 0);
    a->lattice02Coord = LatticeCoord(9, 9);  // outside the board: skipped when removed
    l.GetLattice(0, 0)->SetItemPoint(red);
    TargetPointInfo* b = l.AddTargetPoint();
    b->item = blue;
    b->lattice01Coord = LatticeCoord(1, 1);
    b->lattice02Coord = LatticeCoord(2, 1);
    l.GetLattice(1, 1)->SetItemPoint(blue);
    l.GetLattice(2, 1)->SetItemPoint(blue);
    ASSERT_EQ(l.targetPointCount(), 2);
    EXPECT_EQ(l.GetTargetPoint(1)->item.get(), blue);
    EXPECT_EQ(l.GetTargetPoint(2), nullptr);
    EXPECT_EQ(l.GetTargetPoint(-1), nullptr);
    // Pairs can be looked up by index or by item. Both ways give the same stored pair, and an
    // unknown index or item gives null.
    EXPECT_EQ(l.GetTargetPoint(blue), l.GetTargetPoint(1));
    EXPECT_EQ(l.GetTargetPoint(item("Green")), nullptr);

    // Removing a pair also clears the flag and item of its cells. Only (0, 0) is on the board
    // here; the blue pair's cells must stay marked.
    l.RemoveTargetPoint(l.GetTargetPoint(0));
    ASSERT_EQ(l.targetPointCount(), 1);
    EXPECT_FALSE(l.GetLattice(0, 0)->isItemPoint);
    EXPECT_EQ(l.GetLattice(0, 0)->item(), nullptr);
    EXPECT_TRUE(l.GetLattice(1, 1)->isItemPoint);
    TargetPointInfo stranger;
    l.RemoveTargetPoint(&stranger);  // not in the list: nothing
    EXPECT_EQ(l.targetPointCount(), 1);

    // This line flag belongs to no pair's path. Clearing all pairs must remove it too, so the
    // reset has to go over the whole board and not only the cells named by pairs.
    l.GetLattice(3, 3)->isLinePoint = true;
    l.ClearAllTargetPoint();
    EXPECT_EQ(l.targetPointCount(), 0);
    EXPECT_FALSE(l.GetLattice(1, 1)->isItemPoint);
    EXPECT_FALSE(l.GetLattice(3, 3)->isLinePoint);
}

TEST_F(LevelBoard, GeneratorOnARecordCoversItsBoard) {
    GameLevel& l = level();
    l.SetXYCount(5, 5);
    l.GetLattice(2, 2)->isNull = true;
    std::vector<eng::Ref<Item>> items{item("A"), item("B"), item("C")};
    // Seeds the generator so that the same pairs and paths come out on each run.
    eng::Random::init_state(3);
    GenerateReport r = l.AutoSetTargetPoint(items);
    ASSERT_TRUE(r.covered);
    EXPECT_EQ(l.targetPointCount(), 3);
    // The 5 by 5 board less its hole has 24 cells, and three pairs take two endpoints each, which
    // leaves 18.
    EXPECT_EQ(l.crystalCount(), 24 - 6);
    int onPaths = 0;
    for (auto& p : l.targetPoints) onPaths += static_cast<int>(p.lineLatticeCoords.size());
    // The paths include their endpoints, so their lengths together must equal all 24 usable cells.
    EXPECT_EQ(onPaths, 24);
    EXPECT_TRUE(l.LineFullAllLattice());  // nothing left to grow into
}

TEST_F(LevelBoard, BoardAndPairsAreSavedWithTheRecord) {
    const char* kDoc = R"({"kind": "scene", "objects": [
      {"id": 1, "name": "Red", "components": [{"type": "Item", "itemName": "Red"}]},
      {"id": 2, "name": "Level", "components": [{"type": "GameLevel", "_levelID": 4,
        "_latticeMatrix": {"_xCount": 2, "_yCount": 1, "lattices": [
          {"isItemPoint": true, "_item": {"object": 1}, "_x": 0, "_y": 0},
          {"isItemPoint": true, "_item": {"object": 1}, "_x": 1, "_y": 0}]},
        "targetPoints": [{"item": {"object": 1}, "lattice01Coord": {"x": 0, "y": 0}, "lattice02Coord": {"x": 1, "y": 0},
                          "lineLatticeCoords": [{"x": 0, "y": 0}, {"x": 1, "y": 0}]}]}]}]})";
    eng::json doc = eng::json::parse(kDoc);
    auto roots = eng::build_objects(&doc, "level_board", &eng::scenes::active());
    // Both objects are roots and come back in document order, so the first holds the item and the
    // second the level.
    ASSERT_EQ(roots.size(), 2u);
    auto* red = roots[0]->get_component<Item>();
    auto* l = roots[1]->get_component<GameLevel>();
    ASSERT_TRUE(red && l);
    EXPECT_EQ(l->xCount(), 2);
    // The cells and the pair name the item by object id. Loading turns each id into the same live
    // component.
    EXPECT_EQ(l->GetLattice(1, 0)->item(), red);
    ASSERT_EQ(l->targetPointCount(), 1);
    EXPECT_EQ(l->GetTargetPoint(red), l->GetTargetPoint(0));
    EXPECT_EQ(l->GetTargetPoint(0)->lineCoordsString(), (std::vector<std::string>{"(0,0)", "(1,0)"}));
    // A copy of the record carries its own board.
    eng::GameObject& copy = eng::instantiate(*roots[1]);
    auto* c = copy.get_component<GameLevel>();
    ASSERT_NE(c, nullptr);
    // The copy must have cells of its own. Otherwise marking a hole in the copy, as the next step
    // does, would damage the original level.
    EXPECT_NE(c->GetLattice(0, 0), l->GetLattice(0, 0));
    c->GetLattice(0, 0)->isNull = true;
    EXPECT_FALSE(l->GetLattice(0, 0)->isNull);
}

}  // namespace
