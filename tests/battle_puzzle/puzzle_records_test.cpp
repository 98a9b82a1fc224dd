// The puzzle's level records: the committed ones (groups from 1, kept across loads of "Game", the first
// one played by default, "Next" handing on the following one), and bad records refused where they
// enter, each with a log line naming the record.
#include <gtest/gtest.h>

#include <functional>

#include "battle/template/puzzle_game.h"
#include "fresh_world.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace eng;
using S = GameController::GameStatus;

namespace {

// Clears the static hand-over around every test. With a level left over, "Game" would play that
// one instead of its first record, and the test of the default level would fail.
struct Records : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        GameController::set_assetGameLevel(nullptr);
    }
    void TearDown() override {
        GameController::set_assetGameLevel(nullptr);
        FreshWorld::TearDown();
    }
    // True as soon as one line of the log has a level other than Info. It looks at the whole log,
    // so tests that try several records clear it in between.
    static bool warned() {
        for (auto& l : log::lines())
            if (l.level != LogLevel::Info) return true;
        return false;
    }
};

TEST_F(Records, CommittedLevelsSitInGroupOneAndAllPassTheCheck) {
    GameLevelManger* m = battle::tmpl::puzzle_levels("Puzzle/Levels");
    ASSERT_NE(m, nullptr);
    // Bad records leave a log line when they are read in, so a quiet log means that none of the
    // committed ones was refused or lost a pair.
    EXPECT_FALSE(warned());
    ASSERT_EQ(m->groupCount(), 2);
    EXPECT_EQ(m->GetGroup(0)->levelCount(), 0) << "group 0 is the battle's";
    const GameLevelGroup* g = m->GetGroup(1);
    // At least 501, because the record at index 500 is read further down.
    ASSERT_GE(g->levelCount(), 501);
    // Counted over all levels. One hole anywhere is enough to show that holes come through from
    // the stored records.
    int holes = 0;
    for (int i = 0; i < g->levelCount(); ++i) {
        GameLevel* level = g->GetLevel(i);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->levelID(), i);
        EXPECT_EQ(level->levelInGroupID(), i);
        EXPECT_EQ(level->myGroupID(), 1);
        for (auto& l : level->latticeMatrix().getAllLattice()) holes += l->isNull;
        // The key is built from the group and the place in it. Stored stars hang on this exact
        // text, so a change of format would lose them.
        EXPECT_EQ(battle::tmpl::star_key(level->myGroupID(), level->levelInGroupID()),
                  "StarCount:GroupID1LevelID" + std::to_string(i));
    }
    EXPECT_GT(holes, 0);
    EXPECT_EQ(g->GetLevel(0)->xCount(), 5);
    EXPECT_EQ(g->GetLevel(500)->xCount(), 9);
    EXPECT_EQ(g->GetLevel(0)->NextLevel(), g->GetLevel(1));
    // The last record has no successor, so whoever follows NextLevel has to expect null.
    EXPECT_EQ(g->GetLevel(g->levelCount() - 1)->NextLevel(), nullptr);
    ItemManger* items = m->get_component_in_children<ItemManger>(true);
    ASSERT_NE(items, nullptr);
    EXPECT_GE(items->itemCount(), 9);
}

TEST_F(Records, RecordsOutliveTheReloadOfGameAndNextHandsOnTheFollowingOne) {
    ASSERT_TRUE(scenes::load_now("Game"));
    GameController* game = GameController::instance();
    ASSERT_NE(game, nullptr);
    GameLevel* first = game->gameLevel.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->levelID(), 0) << "the scene plays the first record";
    GameLevel* second = first->NextLevel();
    ASSERT_NE(second, nullptr);
    // Handing over the second record before loading "Game" again is what moves play on; without a
    // hand-over the scene takes the first.
    GameController::set_assetGameLevel(second);
    ASSERT_TRUE(scenes::load_now("Game"));
    // The load builds the scene anew, so the controller is fetched again instead of using the
    // earlier pointer.
    game = GameController::instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameLevel.get(), second);
    EXPECT_EQ(game->gameLevel->levelID(), 1);
    // A Ref can tell whether its object still exists, which the plain pointer cannot. The two
    // loads that follow would end a record belonging to a scene.
    Ref<GameLevel> kept = first;
    ASSERT_TRUE(scenes::load_now("Levels"));
    ASSERT_TRUE(scenes::load_now("Game"));
    EXPECT_TRUE(kept) << "a record survives the scene loads";
    // Asking again gives the same manager, not a second set of records with other addresses.
    EXPECT_EQ(battle::tmpl::puzzle_levels("Puzzle/Levels"), first->_levelManager.get());
}

// A record of 4 x 4 cells with two good pairs, numbered 42 in group 1 at place 3; each case spoils it.
struct BadRecords : Records {
    GameLevel* Make() {
        GameObject& g = create_object("Record");
        GameLevel* level = g.add_component<GameLevel>();
        level->SetXYCount(4, 4);
        // The hole is there for the case that puts an endpoint on it; the two good pairs stay
        // clear of it.
        level->GetLattice(3, 3)->isNull = true;
        // Pair i runs along row i, from (0,i) to (3,i). The pairs share no cell, so the untouched
        // record passes the check.
        for (int i = 0; i < 2; ++i) {
            Item* item = create_object("Item").add_component<Item>();
            item->itemName = i ? "B" : "A";
            TargetPointInfo* p = level->AddTargetPoint();
            p->item = item;
            p->lattice01Coord = LatticeCoord(0, i);
            p->lattice02Coord = LatticeCoord(3, i);
            level->GetLattice(0, i)->SetItemPoint(item);
            level->GetLattice(3, i)->SetItemPoint(item);
        }
        level->_myGroupID = 1;
        level->_levelID = 42;
        level->_levelInGroupID = 3;
        return level;
    }
};

TEST_F(BadRecords, EachFaultIsLoggedWithTheRecordAndSkipsThePairOrTheLevel) {
    // `played` is the answer of the check, `pairs` the number left after it, and `line` the text
    // after the record's name, or null where nothing may be logged.
    struct Case {
        const char* what;
        std::function<void(GameLevel&)> spoil;
        bool played;
        int pairs;
        const char* line;
    };
    // A fault in one pair costs that pair: the endpoint (4,1) lies outside because x runs from 0
    // to 3. A fault in the board refuses the level and leaves both pairs in place: one cell taken
    // from 16 leaves 15.
    const Case cases[] = {
        {"a good record", [](GameLevel&) {}, true, 2, nullptr},
        {"an endpoint outside the board", [](GameLevel& l) { l.targetPoints[1].lattice02Coord = LatticeCoord(4, 1); },
         true, 1, "pair 1 skipped: endpoint (4,1) outside the board"},
        {"an endpoint on a hole", [](GameLevel& l) { l.targetPoints[0].lattice02Coord = LatticeCoord(3, 3); }, true, 1,
         "pair 0 skipped: endpoint (3,3) on a hole"},
        {"a missing item", [](GameLevel& l) { l.targetPoints[0].item = nullptr; }, true, 1,
         "pair 0 skipped: no item"},
        {"an endpoint shared by two pairs", [](GameLevel& l) { l.targetPoints[1].lattice01Coord = LatticeCoord(0, 0); },
         true, 1, "pair 1 skipped: endpoint (0,0) shared"},
        {"a cell list that does not match the size", [](GameLevel& l) { l._latticeMatrix.lattices.pop_back(); }, false, 2,
         "15 cells listed for a board of 4 x 4; not played"},
        {"a board of 0 columns", [](GameLevel& l) { l._latticeMatrix._xCount = 0; }, false, 2,
         "a board of 0 x 4 cells; not played"},
        {"no pair left", [](GameLevel& l) { l.targetPoints.clear(); }, false, 0, "no pair to play; not played"},
    };
    for (const Case& c : cases) {
        // Clears the lines of the case before, so that both the search for the message and
        // warned() concern this record alone.
        log::clear();
        GameLevel* level = Make();
        c.spoil(*level);
        // The check also changes the record, since it takes out the bad pairs. The count and the
        // marks are therefore read after it.
        EXPECT_EQ(battle::tmpl::check_puzzle_record(*level), c.played) << c.what;
        EXPECT_EQ(level->targetPointCount(), c.pairs) << c.what;
        if (c.line) {
            EXPECT_TRUE(log::contains(std::string("puzzle level 42 (group 1, place 3): ") + c.line)) << c.what;
        } else {
            EXPECT_FALSE(warned()) << c.what;
        }
        if (c.played) {
            // The endpoint marks follow the pairs that stay.
            int marked = 0;
            // Make marks four cells. With one pair skipped, two marks must remain: in the shared
            // case pair 1 goes, and (0,0) and (3,0) of pair 0 stay marked.
            for (auto& l : level->latticeMatrix().getAllLattice()) marked += l->isItemPoint;
            EXPECT_EQ(marked, 2 * c.pairs) << c.what;
        }
    }
}

TEST_F(BadRecords, ABadLevelIsNotPlayedAndWritesNoKey) {
    GameLevel* level = Make();
    // The record has to survive the load of "Game", which is when the controller takes it.
    dont_destroy_on_load(level->game_object());
    level->_latticeMatrix.lattices.resize(3);
    GameController::set_assetGameLevel(level);
    ASSERT_TRUE(scenes::load_now("Game"));
    GameController* game = GameController::instance();
    ASSERT_NE(game, nullptr);
    // A good level leaves Wait after one frame, so 120 frames show that this one stays there.
    Engine::step_frames(120);
    EXPECT_EQ(game->gameStatus(), S::Wait);
    EXPECT_EQ(game->gameLevel.get(), nullptr);
    EXPECT_TRUE(log::contains("puzzle level 42 (group 1, place 3): 3 cells listed"));
    // Looks through the whole store: a star key for this level would contain "GroupID1", whatever
    // its value.
    EXPECT_EQ(prefs::dump().find("GroupID1"), std::string::npos);
    EXPECT_EQ(ui::object_at("/GameController/ItemUI/LatticeGUIRoot/LatticeGUI(0_0)"), nullptr);
}

}  // namespace
