// The shop and the eggs played by the real binary from a fresh data folder with a fixed seed: buying
// and upgrading, eggs bought and opened (each reward as its text says), and eggs won in a battle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_dino.h"

namespace {
namespace fs = std::filesystem;

// Each "dump prefs" of a run as a map (keys absent from a dump are absent from its map).
std::vector<std::map<std::string, std::string>> dumps(const std::string& out) {
    // Neighbouring "key = value" lines make up one dump, and any other line ends it. Two dumps
    // with nothing printed between them would become one map.
    std::vector<std::map<std::string, std::string>> all;
    std::istringstream in(out);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        size_t eq = line.find(" = ");
        // The first space must be the one before the equals sign, so the key is a single word.
        // "zt_raptor = 10" counts, while "egg reward: 3x ..." does not, even with an equals sign
        // later in the line.
        bool pref = eq != std::string::npos && line.find(' ') == eq;
        if (pref && !inside) all.emplace_back();
        inside = pref;
        if (pref) all.back()[line.substr(0, eq)] = line.substr(eq + 3);
    }
    return all;
}

int int_of(const std::map<std::string, std::string>& d, const std::string& key) {
    // A missing key counts as 0, so a unit owned for the first time still gives a correct
    // difference between two dumps.
    auto it = d.find(key);
    return it == d.end() ? 0 : std::stoi(it->second);
}

TEST(Shop, BuysUpgradesUpToTheMostCopiesAndGoesToTheLevelMap) {
    dino_test::RunResult r = dino_test::run_script(dino_test::test_file("shop_buy.txt"), "--quiet --seed 7");
    ASSERT_EQ(r.code, 0) << r.out;
    auto d = dumps(r.out);
    ASSERT_FALSE(d.empty()) << r.out;
    // 7000 - 10 x 120 - 24.
    EXPECT_EQ(int_of(d.back(), "zt_coins"), 7000 - 10 * 120 - 24);
    EXPECT_EQ(int_of(d.back(), "zt_raptor"), 10);
    EXPECT_EQ(int_of(d.back(), "zt_levraptor"), 1);
}

TEST(Shop, EggsBoughtAndOpenedPayWhatTheirRewardTextsSay) {
    dino_test::RunResult r = dino_test::run_script(dino_test::test_file("eggs_open.txt"), "--quiet --seed 7");
    ASSERT_EQ(r.code, 0) << r.out;
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 4u) << r.out;  // bought, then after each opening
    // The three purchases cost 3100 together, leaving 3900 coins before the first egg is opened.
    EXPECT_EQ(int_of(d[0], "zt_coins"), 7000 - 300 - 800 - 2000);
    std::regex reward(R"(egg reward: (.*))");
    std::vector<std::string> texts;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), reward); it != std::sregex_iterator(); ++it)
        texts.push_back((*it)[1]);
    ASSERT_EQ(texts.size(), 3u) << r.out;
    // A text such as "3x Name (tier 1) = raptor +3" gives m[1] = 3, m[4] = raptor and m[5] = 3, so
    // the key compared is zt_raptor.
    std::regex unit(R"((\d+)x (.+) \(tier (\d)\) = (\S+) \+(\d+))"), coins(R"((\d+) coins)");
    // Egg i lies between dumps i and i + 1, which is why three eggs need four dumps.
    for (size_t i = 0; i < 3; ++i) {
        const auto& before = d[i];
        const auto& after = d[i + 1];
        std::smatch m;
        if (std::regex_match(texts[i], m, unit)) {
            EXPECT_EQ(m[1], m[5]) << texts[i];
            EXPECT_EQ(int_of(after, "zt_" + m[4].str()) - int_of(before, "zt_" + m[4].str()), std::stoi(m[1])) << texts[i];
            // A unit reward must leave the coins alone.
            EXPECT_EQ(int_of(after, "zt_coins"), int_of(before, "zt_coins")) << texts[i];
        } else if (std::regex_match(texts[i], m, coins)) {
            EXPECT_EQ(int_of(after, "zt_coins") - int_of(before, "zt_coins"), std::stoi(m[1])) << texts[i];
        } else {
            EXPECT_EQ(texts[i], "the egg was empty");
            EXPECT_EQ(int_of(after, "zt_coins"), int_of(before, "zt_coins"));
        }
    }
    EXPECT_EQ(r.out.find("asset error"), std::string::npos) << r.out;
}

TEST(Shop, EggsWonInBattleAreTheOnesTheRewardPanelShows) {
    dino_test::RunResult r = dino_test::run_script(dino_test::test_file("eggs_reward.txt"), "--quiet --seed 7");
    ASSERT_EQ(r.code, 0) << r.out;
    auto d = dumps(r.out);
    ASSERT_FALSE(d.empty());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(reward panel eggs: (\d+) (\d+) (\d+))"))) << r.out;
    int shown[3] = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
    int stored[3] = {0, 0, 0};
    // A missing key gives an empty string here, which counts as no eggs of any kind.
    std::string eggs = d.back()["zt_eggs"];
    std::regex id(R"(\d+)");
    for (auto it = std::sregex_iterator(eggs.begin(), eggs.end(), id); it != std::sregex_iterator(); ++it) {
        int k = std::stoi(it->str());
        // Stops the test before a number outside 0 to 2 is used as an index into stored.
        ASSERT_TRUE(k >= 0 && k < 3) << eggs;
        ++stored[k];
    }
    // Stored numbers 0, 2 and 2 would count as 1, 0 and 2, and the panel must have shown the same.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(stored[k], shown[k]) << "kind " << k << " in " << eggs;
    // 7000 - 360 - 2250 is 4390; the balance must be higher, so coins have to come in during the
    // run as well.
    EXPECT_GT(int_of(d.back(), "zt_coins"), 7000 - 3 * 120 - 3 * 750);
}

}  // namespace
