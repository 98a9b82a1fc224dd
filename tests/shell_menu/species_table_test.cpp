// The species list of the menu, entry by entry: the shown name and the level that unlocks it.
#include "tests/shell_menu/fixture.h"

namespace menu_test {
namespace {

// An entry's position in the table is its species index. Names repeat with different levels
// (STEGOSAURUS needs level 2 at index 3 and level 22 at index 18), so a name alone does not
// identify a species. Level 0 means available from the start.
struct Species {
    const char* shown;
    int level;
};
// By species index, as the menu lists them; names are shown upper-cased.
const Species kSpecies[32] = {
    {"CARNOTAURUS", 0},     {"ANKYLOSAURUS", 0},       {"VELOCIRAPTOR", 2},    {"STEGOSAURUS", 2},
    {"APATOSAURUS", 3},     {"TRICERATOPS", 3},        {"TYRANNOSAURUS", 4},   {"SPINOSAURUS", 4},
    {"PARASAUROLOPHUS", 6}, {"DILOPHOSAURUS", 6},      {"BRACHIOSAURUS", 8},   {"COMPSOGNATHUS", 8},
    {"DIEMETRADON", 10},    {"OVIRAPTOR", 10},         {"PARASAUROLOPHUS", 13}, {"RAPTOR", 13},
    {"T-REX", 17},          {"SPINOSAURUS", 17},       {"STEGOSAURUS", 22},    {"TRICERATOPS", 22},
    {"ANKYLOSAURUS", 27},   {"TROODON", 27},           {"STYRACOSAURUS", 32},  {"PROTOCERATOPS", 32},
    {"PACHYCEPHALOSAURUS", 38}, {"OURANOSAURUS", 38},  {"KENTROSAURUS", 44},   {"IGUANODON", 44},
    {"GALLIMIMUS", 51},     {"CARNOTAURUS", 51},       {"BARYONYX", 60},       {"ARGENTINOSAURUS", 60},
};

// The dinosaur list and the human pairs are both shown through this same name row and lock.
constexpr const char* kName = "/MenuUI/Selection/NameRow/Name";
constexpr const char* kLock = "/MenuUI/Selection/NameRow/LevelRequired";

TEST_F(MenuTest, EverySpeciesShowsItsNameAndTheLevelThatUnlocksIt) {
    eng::prefs::set_int("ad", 0);  // not a first run
    // At player level 0 every entry with a level above 0 must be locked, so one walk through the
    // list covers each lock. The values are stored before load() so that the menu starts with
    // them.
    eng::prefs::set_int("level", 0);
    menuskript* m = load();
    ASSERT_NE(m, nullptr);
    m->Play();
    // Gives the change from the main panel to the selection time to finish before the list is
    // read.
    run(2.1);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        // The first pass does not advance, so it checks the entry the selection opens on. From
        // then on one next() must move exactly one index, and a skipped or repeated entry shows up
        // at once.
        if (i > 0) m->next();
        EXPECT_EQ(m->indexDynosaura, i);
        EXPECT_EQ(text(kName), kSpecies[i].shown);
        EXPECT_EQ(m->CurrentRequiredLevel(), kSpecies[i].level);
        bool locked = kSpecies[i].level > 0;
        EXPECT_EQ(active(kLock), locked);
        // The label is read only while the lock is shown; for a level 0 entry the lock must be
        // hidden and its text does not matter.
        if (locked) {
            EXPECT_EQ(text(std::string(kLock) + "/Label"),
                      "Reach level " + std::to_string(kSpecies[i].level) + " to unlock");
        }
    }
}

// The human pairs, pair by pair: the level that unlocks each.
TEST_F(MenuTest, EveryHumanPairShowsTheLevelThatUnlocksIt) {
    // Indexed from 0, while the names shown count from 1: index 3 is "Pair 4" and reads "Reach
    // level 3 to unlock".
    const int kPairLevels[10] = {0, 0, 2, 3, 4, 6, 8, 10, 13, 17};
    eng::prefs::set_int("ad", 0);
    eng::prefs::set_int("level", 0);
    menuskript* m = load();
    ASSERT_NE(m, nullptr);
    m->Play();
    run(2.1);
    // Switches the open selection from dinosaurs to human pairs; next() then walks the pairs,
    // starting at the first.
    m->OnHumanDinoSwitchClicked();
    // The loop and the level table both assume ten pairs. Adding a pair must stop the test here
    // rather than leave the new one unchecked.
    ASSERT_EQ(m->HumanPairs.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) m->next();
        EXPECT_EQ(text(kName), "Pair " + std::to_string(i + 1));
        bool locked = kPairLevels[i] > 0;
        EXPECT_EQ(active(kLock), locked);
        if (locked) {
            EXPECT_EQ(text(std::string(kLock) + "/Label"),
                      "Reach level " + std::to_string(kPairLevels[i]) + " to unlock");
        }
    }
}

}  // namespace
}  // namespace menu_test
