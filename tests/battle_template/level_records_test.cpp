// Level records: their stored keys, stars that never go down, unlock flags, and the next-level order
// across groups, on a manager built from a scene document.
#include <gtest/gtest.h>

#include "battle/template/level_records.h"
#include "fresh_world.h"
#include "platform/describe.h"
#include "platform/prefs.h"

using namespace eng;

namespace {

// Two groups: group 0 with three records, group 1 with two; one record outside every manager.
const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Levels", "components": [
      { "type": "GameLevelManger", "groups": [
          { "name": "Easy", "ID": 0, "levelManger": {"object": 1},
            "levels": [ {"object": 10}, {"object": 11}, {"object": 12} ] },
          { "name": "", "ID": 1, "levelManger": {"object": 1},
            "levels": [ {"object": 20}, {"object": 21} ] } ] } ],
    "children": [
      { "id": 10, "name": "L0", "components": [ { "type": "GameLevel", "_myGroupID": 0, "_levelID": 0, "_levelInGroupID": 0, "_levelManager": {"object": 1} } ] },
      { "id": 11, "name": "L1", "components": [ { "type": "GameLevel", "_myGroupID": 0, "_levelID": 1, "_levelInGroupID": 1, "_levelManager": {"object": 1} } ] },
      { "id": 12, "name": "L2", "components": [ { "type": "GameLevel", "_myGroupID": 0, "_levelID": 2, "_levelInGroupID": 2, "_levelManager": {"object": 1} } ] },
      { "id": 20, "name": "M0", "components": [ { "type": "GameLevel", "_myGroupID": 1, "_levelID": 3, "_levelInGroupID": 0, "_levelManager": {"object": 1} } ] },
      { "id": 21, "name": "M1", "components": [ { "type": "GameLevel", "_myGroupID": 1, "_levelID": 4, "_levelInGroupID": 1, "_levelManager": {"object": 1}, "m_isUnlock": true } ] } ] },
  { "id": 30, "name": "Loose", "components": [ { "type": "GameLevel", "_myGroupID": 0, "_levelInGroupID": 7 } ] }
] })";

// Builds the scene above for each test and hands out its records. The manager sits on the first
// root; the loose record on the second root has no manager, which the next-level test relies on.
struct LevelRecords : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        doc = json::parse(kScene);
        auto roots = build_objects(&doc, "levels_test", &scenes::active());
        ASSERT_EQ(roots.size(), 2u);
        manager = roots[0]->get_component<GameLevelManger>();
        loose = roots[1]->get_component<GameLevel>();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->groupCount(), 2);
    }
    // Takes the group's index and the place within it. Both must exist, since the group is used
    // without a null check.
    GameLevel* level(int g, int l) { return manager->GetGroup(g)->GetLevel(l); }
    json doc;
    GameLevelManger* manager = nullptr;
    GameLevel* loose = nullptr;
};

TEST_F(LevelRecords, KeysAreFormedFromGroupAndPlaceInGroup) {
    // The key uses the place in the group and not the overall level number. This record has level
    // number 4 but place 1 in group 1, so its keys end in GroupID1LevelID1.
    level(1, 1)->SetStar(2);
    level(1, 1)->SetPass();
    level(0, 2)->ClearPass();
    EXPECT_EQ(prefs::get_int("StarCount:GroupID1LevelID1"), 2);
    // The unlock state is stored as the text True or False, not as a number.
    EXPECT_EQ(prefs::get_string("LevelUnlock:GroupID1LevelID1"), "True");
    EXPECT_EQ(prefs::get_string("LevelUnlock:GroupID0LevelID2"), "False");
    // The static form takes only a level number and a star count and writes under group 0.
    GameLevel::SaveStarCount(4, 3);
    EXPECT_EQ(prefs::get_int("StarCount:GroupID0LevelID4"), 3);
}

TEST_F(LevelRecords, StarsNeverGoDown) {
    // A record that loaded 3 stars keeps them for 2 and 3.
    prefs::set_int("StarCount:GroupID0LevelID0", 3);
    GameLevel* l = level(0, 0);
    // Reading also copies the stored value into the record, so the record knows about its 3 stars
    // before the lower result arrives.
    EXPECT_EQ(l->GetStar(), 3);
    l->SetStar(2);
    EXPECT_EQ(prefs::get_int("StarCount:GroupID0LevelID0"), 3);
    EXPECT_EQ(l->starCount(), 3);
    // A record that has not loaded its stars (0 in memory) compares with the store too.
    prefs::set_int("StarCount:GroupID0LevelID1", 2);
    GameLevel* fresh = level(0, 1);
    EXPECT_EQ(fresh->starCount(), 0);
    // Memory says 0 and the store says 2. Comparing with memory alone would let the 1 overwrite
    // the better result.
    fresh->SetStar(1);
    EXPECT_EQ(prefs::get_int("StarCount:GroupID0LevelID1"), 2);
    // A higher result is written to the store and to the record's own count.
    fresh->SetStar(3);
    EXPECT_EQ(prefs::get_int("StarCount:GroupID0LevelID1"), 3);
    EXPECT_EQ(fresh->starCount(), 3);
    // The battle's result keeps the best: 3 then 1 leaves 3; 1 then 2 gives 2.
    GameLevel::SaveStarCount(4, 3);
    GameLevel::SaveStarCount(4, 1);
    EXPECT_EQ(prefs::get_int("StarCount:GroupID0LevelID4"), 3);
    GameLevel::SaveStarCount(5, 1);
    GameLevel::SaveStarCount(5, 2);
    EXPECT_EQ(prefs::get_int("StarCount:GroupID0LevelID5"), 2);
    EXPECT_EQ(GameLevel::GetStarCount(5), 2);
}

TEST_F(LevelRecords, StoredStarsOutsideTheRangeReadAsTheNearestBound) {
    struct Case { int stored; int read; };
    // Readings are held to 0 to 3: -4 becomes 0 and 9 becomes 3, while 0, 2 and 3 pass through.
    for (Case c : {Case{-4, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{9, 3}}) {
        prefs::set_int("StarCount:GroupID0LevelID2", c.stored);
        EXPECT_EQ(level(0, 2)->GetStar(), c.read) << c.stored;
    }
}

TEST_F(LevelRecords, UnlockReadsOnlyTheExactTextTrue) {
    struct Case { const char* stored; bool has; bool unlocked; };
    const Case cases[] = {{"True", true, true}, {"true", true, false}, {"False", true, false},
                          {"1", true, false}, {"", false, false}};
    for (const Case& c : cases) {
        // The has column separates a stored text from a key that is not there at all; a missing
        // key reads as locked.
        if (c.has) prefs::set_string("LevelUnlock:GroupID0LevelID1", c.stored);
        else prefs::delete_key("LevelUnlock:GroupID0LevelID1");
        // GetPass has to come first, because it reads the store and refreshes the flag that
        // isUnlock returns. The first row opens the record, so the following rows also prove that
        // the flag goes back to locked.
        EXPECT_EQ(level(0, 1)->GetPass(), c.unlocked) << c.stored;
        EXPECT_EQ(level(0, 1)->isUnlock(), c.unlocked) << c.stored;
    }
    // Authored as open: open whatever is stored.
    prefs::set_string("LevelUnlock:GroupID1LevelID1", "False");
    EXPECT_TRUE(level(1, 1)->GetPass());
}

TEST_F(LevelRecords, SetPassAndClearPassLeaveTheRecordsOwnFlagUntilTheNextRead) {
    GameLevel* l = level(0, 2);
    // Writes only to the store, so the record's flag still says locked until LoadData reads it.
    l->SetPass();
    EXPECT_FALSE(l->isUnlock());
    l->LoadData();
    EXPECT_TRUE(l->isUnlock());
    l->ClearPass();
    // The same holds the other way round: the flag stays open after the store was cleared, and
    // GetPass then reads the store and answers locked. Call it, not isUnlock, when the store may
    // have changed.
    EXPECT_TRUE(l->isUnlock());
    EXPECT_FALSE(l->GetPass());
}

TEST_F(LevelRecords, NextLevelRunsThroughAGroupThenIntoTheNextGroup) {
    // The order follows the place within the group. Only the last record of a group moves on, to
    // place 0 of the following group.
    EXPECT_EQ(level(0, 0)->NextLevel(), level(0, 1));
    EXPECT_EQ(level(0, 2)->NextLevel(), level(1, 0));  // last of group 0: first of group 1
    EXPECT_EQ(level(1, 1)->NextLevel(), nullptr);       // last of the last group
    EXPECT_EQ(loose->NextLevel(), nullptr);              // no manager
    // Opens the record that NextLevel would give, here across the group border, by writing its key
    // in the store.
    level(0, 2)->OpenNextLevel();
    EXPECT_EQ(prefs::get_string("LevelUnlock:GroupID1LevelID0"), "True");
}

TEST_F(LevelRecords, GroupsAndManagerGiveNoneOutsideTheirLists) {
    const GameLevelGroup* g0 = manager->GetGroup(0);
    EXPECT_EQ(g0->levelCount(), 3);
    EXPECT_EQ(g0->GetLevel(3), nullptr);
    EXPECT_EQ(g0->GetLevel(-1), nullptr);
    EXPECT_EQ(manager->GetGroup(2), nullptr);
    EXPECT_EQ(manager->GetGroup(-1), nullptr);
    EXPECT_EQ(manager->groupNames(), (std::vector<std::string>{"Easy", "Unnamed"}));
    // The group reads as locked while its first record is locked.
    EXPECT_FALSE(g0->isUnlock());
    prefs::set_string("LevelUnlock:GroupID0LevelID0", "True");
    // Called for its effect, not its answer: it loads the stored text into the record, and the
    // group then reads as unlocked.
    level(0, 0)->GetPass();
    EXPECT_TRUE(g0->isUnlock());

    GameLevelGroup* g1 = manager->GetGroup(1);
    // Adding a record the group already has leaves the list alone, so no level appears twice in
    // the next-level order.
    g1->AddLevel(level(1, 0));  // already there
    EXPECT_EQ(g1->levelCount(), 2);
    // An index past the end removes nothing.
    g1->RemoveLevelAt(5);
    EXPECT_EQ(g1->levelCount(), 2);
    g1->RemoveLevel(level(1, 0));
    EXPECT_EQ(g1->levelCount(), 1);
    manager->AddGroup();
    EXPECT_EQ(manager->groupCount(), 3);
    // A new group starts empty but already counts as in the game.
    EXPECT_TRUE(manager->GetGroup(2)->isInGame);
    EXPECT_EQ(manager->GetGroup(2)->levelCount(), 0);
}

TEST_F(LevelRecords, WritingADifferentIdentityMarksTheRecordEdited) {
    GameLevel* l = level(0, 1);
    // The record was loaded with level number 1, so writing 1 again changes nothing and must not
    // mark it as edited.
    l->set_levelID(1);
    EXPECT_FALSE(l->isEditor);
    // The place in the group goes from 1 to 4, a real change, which sets the mark.
    l->set_levelInGroupID(4);
    EXPECT_TRUE(l->isEditor);
}

}  // namespace
