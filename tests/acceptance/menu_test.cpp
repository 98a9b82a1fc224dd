// The real main menu through the runner: pick a species and a human pair under the level locks,
// start a map, and check the stored choice and the scene.
#include <gtest/gtest.h>

#include <string>

#include "run_dino.h"

namespace {
using Result = dino_test::RunResult;

// The whole script goes in as text, and the checks are made by the game while it runs; the test
// itself sees only the exit code and the output.
Result run_dino(const std::string& script) { return dino_test::run_script(script); }

// Both selections walk one step too far and come back. The species index goes 0, 1, then the
// locked 2, where Start is hidden, and Prev returns it to 1; the pair index does the same. That is
// why the last lines, read after the map has loaded, expect 1 for both.
constexpr const char* kPickAndPlay = R"(# boot, then the menu
until scene LoadingStart within 3
load menu
wait 0.5
expect scene menu
expect pref level == 0
expect pref selectedDino == 0
expect pref single == 1
# to the selection screen
click /MenuUI/MainPanelHolder/MainPanel/Play
wait 2.1
expect active /MenuUI/Selection true
# species: index 1 is open at level 0, index 2 needs level 2
click /MenuUI/Selection/Browse/Next
expect pref selectedDino == 1
expect pref dinoName == "ankylosaurus"
expect text /MenuUI/Selection/NameRow/Name "ANKYLOSAURUS"
expect active /MenuUI/Selection/NameRow/LevelRequired false
click /MenuUI/Selection/Browse/Next
expect active /MenuUI/Selection/NameRow/LevelRequired true
expect text /MenuUI/Selection/NameRow/LevelRequired/Label "Reach level 2 to unlock"
expect active /MenuUI/Start false
click /MenuUI/Selection/Browse/Prev
# human pairs: pair 2 is open, pair 3 needs level 2
click /MenuUI/Selection/SwitchRow/Switch
click /MenuUI/Selection/Browse/Next
expect pref selectedPair == 1
expect pref male == "Humans/Male2"
expect pref female == "Humans/Female2"
click /MenuUI/Selection/Browse/Next
expect text /MenuUI/Selection/NameRow/LevelRequired/Label "Reach level 2 to unlock"
click /MenuUI/Selection/Browse/Prev
expect active /MenuUI/Start true
# a map
click "/MenuUI/Start/MapChoice/Maps 1/Mapa2"
until scene "Hra 2" within 5
expect pref selectedDino == 1
expect pref dinoSkin == ""
expect pref selectedPair == 1
expect pref single == 1
)";

// Printing the output on failure matters here, because the exit code alone does not tell which
// script line went wrong.
TEST(MenuAcceptance, PickASpeciesAndPairThenStartAMap) {
    Result r = run_dino(kPickAndPlay);
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
