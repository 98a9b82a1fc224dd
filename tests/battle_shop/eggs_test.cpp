// Eggs against their numbers: the reward bands, the kind of a won egg, adding won eggs, the stored
// "zt_eggs" record, opening an egg, and egg folders that break the rules.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "battle/economy.h"
#include "battle/eggs.h"
#include "battle/rules.h"
#include "fresh_world.h"
#include "platform/prefs.h"

using namespace eng;

namespace {

// Eggs with scripted dice. Egg kinds, shop items and owned eggs are cached in static state, so the
// caches are reset on entering and on leaving; otherwise a test could see the assets or the eggs
// of the one before.
struct EggsTest : test_support::FreshWorld {
    std::deque<int> draws;                   // scripted whole-number draws (empty: the lowest value)
    // Runs before the number is handed out, so a test can look at the store at the moment of a
    // draw.
    std::function<void()> on_draw;           // called at every whole-number draw
    void SetUp() override { enter(DINO_TEST_DIR "/assets"); }
    // Separate from SetUp so that a test can leave its world and enter one with another asset
    // folder.
    void enter(const char* assets) {
        enter_fresh_world(assets);
        EggConfig::ResetCache();
        ShopItem::ResetCache();
        LootboxManager::ResetCache();
        // Scripted numbers are returned without a check against the asked range, so a test must
        // list them in the order the code draws them. The first callback captures this, which is
        // why TearDown has to put the default source back before the fixture is gone.
        battle::dice::set_source({[this](int lo, int) {
                                      if (on_draw) on_draw();
                                      if (draws.empty()) return lo;
                                      int v = draws.front();
                                      draws.pop_front();
                                      return v;
                                  },
                                  [](float lo, float) { return lo; }, [] { return 0.0f; }});
    }
    void TearDown() override {
        battle::dice::reset_source();
        EggConfig::ResetCache();
        ShopItem::ResetCache();
        LootboxManager::ResetCache();
        leave_world();
    }
    static EggConfig bands(int t1, int t2, int t3, int t4, int coins) {
        EggConfig k;
        k.Tier1Probability = t1;
        k.Tier2Probability = t2;
        k.Tier3Probability = t3;
        k.Tier4Probability = t4;
        k.CoinsProbability = coins;
        return k;
    }
    static bool logged(std::string_view part) {
        for (auto& l : log::lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

using R = EggConfig::Reward;

TEST_F(EggsTest, RewardBandsWalkTierOneToFourThenCoins) {
    struct Case {
        EggConfig kind;
        int r;
        R want;
    };
    const EggConfig defaults;
    // The default bands are 20 each: 0 to 19 is tier 1, 20 to 39 tier 2, and so on up to coins at
    // 80 to 99. With five bands of 10, coins end at 49 and 50 is the first empty draw. A band of 0
    // holds no number, so (30, 0, 30, 0, 0) goes from tier 1 straight to tier 3 at 30.
    const Case cases[] = {
        {defaults, 0, R::Tier1},   {defaults, 19, R::Tier1},  {defaults, 20, R::Tier2},
        {defaults, 99, R::Coins},  {defaults, 45, R::Tier3},  {defaults, 79, R::Tier4},
        {bands(10, 10, 10, 10, 10), 49, R::Coins},  {bands(10, 10, 10, 10, 10), 50, R::Nothing},
        {bands(10, 10, 10, 10, 10), 99, R::Nothing},
        {bands(0, 50, 0, 0, 50), 0, R::Tier2},      {bands(0, 50, 0, 0, 50), 50, R::Coins},
        {bands(30, 0, 30, 0, 0), 30, R::Tier3},     {bands(30, 0, 30, 0, 0), 60, R::Nothing},
    };
    for (const Case& c : cases) {
        draws = {c.r};
        EXPECT_EQ(c.kind.GetRandomReward(), c.want) << "r = " << c.r;
    }
    // Emptiness is what the five bands leave of 100: 5 x 20 leaves 0, 5 x 10 leaves 50.
    EXPECT_FLOAT_EQ(defaults.EmptinessProbability(), 0);
    EXPECT_FLOAT_EQ(bands(10, 10, 10, 10, 10).EmptinessProbability(), 50);
}

TEST_F(EggsTest, KindsSortByPriceAndAWonEggIsDrawnByTheWeights) {
    const auto& all = EggConfig::All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Price, 100);
    EXPECT_EQ(all[1]->Price, 400);
    EXPECT_EQ(all[2]->Price, 900);
    // In this folder the ids equal the price positions. The folder in the last test breaks that.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(all[static_cast<size_t>(i)]->Id, i);
    EXPECT_EQ(EggConfig::Find(2)->Price, 900);
    EXPECT_EQ(EggConfig::Find(3), nullptr);

    struct Case {
        std::vector<int> w;
        int r;
        int want;
    };
    // The weights are laid end to end: (85, 10, 5) gives 0 to 84 to kind 0, 85 to 94 to kind 1 and
    // 95 to 99 to kind 2. A draw past the total falls back to the cheapest, as 30 does with (10,
    // 10, 10).
    const Case cases[] = {
        {{85, 10, 5}, 84, 0}, {{85, 10, 5}, 85, 1}, {{85, 10, 5}, 94, 1}, {{85, 10, 5}, 95, 2}, {{85, 10, 5}, 99, 2},
        {{20, 20, 60}, 39, 1}, {{20, 20, 60}, 40, 2},
        {{10, 10, 10}, 30, 0},  // used up: the cheapest
        {{}, 50, 0},            // no weights: the cheapest
        {{10, 10}, 25, 0},      // a missing weight counts 0
        {{10, 10}, 15, 1},
    };
    for (const Case& c : cases) {
        draws = {c.r};
        const EggConfig* k = EggConfig::Random(c.w);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->Id, c.want) << "r = " << c.r << " over " << c.w.size() << " weights";
    }
}

TEST_F(EggsTest, ProbabilityCardReadsEveryBandAndTheRemainder) {
    // Five bands of 10 add up to 50, which leaves 50 for the last line. A remainder of 0, as in
    // the second card, is still printed.
    EXPECT_EQ(EggConfig::Find(1)->GetProbabilityDescription(),
              "TIER 1 PROBABILITY: 10%\nTIER 2 PROBABILITY: 10%\nTIER 3 PROBABILITY: 10%\nTIER 4 PROBABILITY: 10%\n"
              "COINS PROBABILITY: 10%\nEMPTINESS PROBABILITY: 50%\n");
    EXPECT_EQ(EggConfig::Find(0)->GetProbabilityDescription(),
              "TIER 1 PROBABILITY: 20%\nTIER 2 PROBABILITY: 20%\nTIER 3 PROBABILITY: 20%\nTIER 4 PROBABILITY: 20%\n"
              "COINS PROBABILITY: 20%\nEMPTINESS PROBABILITY: 0%\n");
}

TEST_F(EggsTest, AddingWonEggsFillsEveryKindAndSavesOnce) {
    // A store file of its own, because the test closes the store and reads it again from disk.
    std::filesystem::path dir = own_folder("eggs-store");
    prefs::open(dir / "prefs.sqlite");
    // Zero eggs give an empty map, not one with zero counts, and write no record.
    std::map<int, int> none = LootboxManager::AddRandomEggs(0, {85, 10, 5});
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(prefs::has_key("zt_eggs"));

    draws = {0, 90, 99, 50};  // (85, 10, 5): kinds 0, 1, 2, 0
    std::map<int, int> got = LootboxManager::AddRandomEggs(4, {85, 10, 5});
    EXPECT_EQ(got, (std::map<int, int>{{0, 2}, {1, 1}, {2, 1}}));
    EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[0,1,2,0]})");

    draws = {0};
    got = LootboxManager::AddRandomEggs(1, {85, 10, 5});
    // The counts cover this call alone: kind 0 shows 1 although three such eggs are owned by now.
    EXPECT_EQ(got, (std::map<int, int>{{0, 1}, {1, 0}, {2, 0}}));  // kinds without eggs are there with 0
    // What was saved survives a kill: the store read again holds the whole list.
    prefs::close();
    // Without this the count could come from the list still in memory and would say nothing about
    // the stored text.
    LootboxManager::ResetCache();
    prefs::open(dir / "prefs.sqlite");
    EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[0,1,2,0,0]})");
    EXPECT_EQ(LootboxManager::OwnedEggsCount(), 5);
    prefs::close();
    std::filesystem::remove_all(dir);
}

TEST_F(EggsTest, StoredRecordTextsReadAndWrite) {
    // Absent: "{}" is read, the list is empty.
    EXPECT_EQ(LootboxManager::OwnedEggsCount(), 0);
    LootboxManager::AddEgg(0);
    LootboxManager::AddEgg(0);
    LootboxManager::AddEgg(2);
    EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[0,0,2]})");
    LootboxManager::RemoveAllEggs();
    // Removing all eggs leaves a record with an empty list, not a missing key.
    EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[]})");

    struct Case {
        std::string stored;
        int count;        // -1: unreadable
    };
    // Extra spaces and unknown keys are accepted. One bad id makes the whole record unreadable, so
    // [0,1.5] does not count as one egg. 99999999999 is refused because it does not fit a 32-bit
    // int.
    const Case cases[] = {
        {R"({"ConfigIds":[2,1]})", 2}, {"{}", 0}, {R"({"ConfigIds":[]})", 0}, {R"({ "ConfigIds" : [ 0 ] , "x": 1})", 1},
        {"not json", -1}, {R"({"ConfigIds":[0,1.5]})", -1}, {R"({"ConfigIds":["0"]})", -1}, {"[0,1]", -1},
        {R"({"ConfigIds":3})", -1}, {R"({"ConfigIds":[99999999999]})", -1},
    };
    for (const Case& c : cases) {
        // The previous row's copy under zt_eggs_unreadable and its log line would satisfy this
        // row's checks, so both are cleared. Dropping the cache makes the count read the new text.
        prefs::delete_all();
        log::clear();
        LootboxManager::ResetCache();
        prefs::set_string("zt_eggs", c.stored);
        if (c.count >= 0) {
            EXPECT_EQ(LootboxManager::OwnedEggsCount(), c.count) << c.stored;
            EXPECT_FALSE(prefs::has_key("zt_eggs_unreadable")) << c.stored;
            continue;
        }
        // The count triggers the read, so it has to come before the checks for the copy and the
        // log line.
        EXPECT_EQ(LootboxManager::OwnedEggsCount(), 0) << c.stored;
        EXPECT_EQ(prefs::get_string("zt_eggs_unreadable"), c.stored);
        EXPECT_TRUE(logged("kept under zt_eggs_unreadable")) << c.stored;
        // The next egg writes a fresh record; the unreadable text stays aside.
        LootboxManager::AddEgg(1);
        EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[1]})");
        EXPECT_EQ(prefs::get_string("zt_eggs_unreadable"), c.stored);
    }
}

TEST_F(EggsTest, OpeningTakesTheEggOutBeforeTheDraw) {
    prefs::set_string("zt_eggs", R"({"ConfigIds":[0,1,2]})");
    std::vector<std::string> stored_at_draw;
    on_draw = [&] { stored_at_draw.push_back(prefs::get_string("zt_eggs")); };
    std::string dino;
    int coins = -1, count = -1;
    // Only the band is scripted. Later draws find the queue empty and get the lowest value.
    draws = {0};  // tier 1 of the cheap kind (20 % bands)
    ASSERT_TRUE(LootboxManager::BreakEgg(0, dino, coins, count));
    ASSERT_FALSE(stored_at_draw.empty());
    // The first draw already sees the record without the opened egg, so ending the program before
    // the reward is given does not bring the egg back for a second draw.
    EXPECT_EQ(stored_at_draw.front(), R"({"ConfigIds":[1,2]})");
    EXPECT_EQ(LootboxManager::OwnedIds(), (std::vector<int>{1, 2}));
    // Rewards count from 1 and unit tiers from 0, so Tier1 gives a unit of tier 0.
    EXPECT_TRUE(dino == "t0a" || dino == "t0b") << dino;  // a unit of tier 0
    EXPECT_EQ(count, 1);
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(PurchaseManager::GetPurchasedCount(dino), 1);
}

TEST_F(EggsTest, OpeningPaysTierUnitsCoinsOrNothing) {
    struct Case {
        int kind;
        std::deque<int> draws;  // the reward band, the unit count, then the coins
        std::string dino;       // "" for none, "*" for any unit of tier 0
        int coins, count;
    };
    // The mid kind has bands of 10: 10 opens tier 2, 40 opens coins, and 60 is past the total of
    // 50. Its two unit rows script 3 and 0 after the band and both give 3, as MinDinos fixes the
    // count. In the last row 85 falls in the cheap kind's coins band, the 1 answers a unit count
    // that is not paid out, and 299 becomes the coins.
    const Case cases[] = {
        {1, {10, 3}, "t1", 0, 3},         // mid: tier 2, MaxDinos below MinDinos gives MinDinos (3)
        {1, {20, 0, 0}, "t2", 0, 3},      // mid: tier 3
        {1, {40, 123}, "", 123, 0},       // mid: coins, drawn from 100 to 299 (no unit count drawn)
        {1, {60}, "", 0, 0},              // mid: empty
        {2, {92, 2}, "", 150, 0},         // dear: coins 150 / 150 give exactly 150
        {2, {60, 3}, "", 0, 0},           // dear: tier 4 has no shop item: nothing is given
        {0, {85, 1, 299}, "", 299, 0},    // cheap: coins up to MaxCoins - 1
    };
    for (const Case& c : cases) {
        // Also puts the coins back to 7000 and the units to none, so the rows do not add up.
        prefs::delete_all();
        LootboxManager::ResetCache();
        LootboxManager::AddEgg(c.kind);
        draws = c.draws;
        // Start values that no row expects, so an output left unset shows up.
        std::string dino = "x";
        int coins = -1, count = -1;
        ASSERT_TRUE(LootboxManager::BreakEgg(0, dino, coins, count));
        EXPECT_EQ(dino, c.dino) << "kind " << c.kind << " band draw " << c.draws.front();
        EXPECT_EQ(coins, c.coins) << "kind " << c.kind << " band draw " << c.draws.front();
        EXPECT_EQ(count, c.count) << "kind " << c.kind << " band draw " << c.draws.front();
        EXPECT_EQ(PurchaseManager::Coins(), 7000 + c.coins);
        if (!c.dino.empty()) {
            EXPECT_EQ(PurchaseManager::GetPurchasedCount(c.dino), c.count);
        }
        // The egg is used up even when it gave nothing.
        EXPECT_EQ(LootboxManager::OwnedEggsCount(), 0);
    }
    // The coin draw asks for MinCoins up to MaxCoins (exclusive): check the bounds it was given.
    prefs::delete_all();
    LootboxManager::ResetCache();
    LootboxManager::AddEgg(0);
    std::vector<std::pair<int, int>> asked;
    // Records the asked bounds, which the fixture's queue ignores. The first answer, 80, is the
    // lowest coins number of the cheap kind. asked is a local captured by reference, so nothing
    // may draw between the end of this body and TearDown.
    battle::dice::set_source({[&](int lo, int hi) {
                                  asked.emplace_back(lo, hi);
                                  return asked.size() == 1 ? 80 : lo;
                              },
                              [](float lo, float) { return lo; }, [] { return 0.0f; }});
    std::string dino;
    int coins = 0, count = 0;
    LootboxManager::BreakEgg(0, dino, coins, count);
    // Three draws although coins were won: the unit count is drawn as well and then not given out.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], std::make_pair(0, 100));   // the band
    EXPECT_EQ(asked[1], std::make_pair(1, 2));     // 1..1 units
    EXPECT_EQ(asked[2], std::make_pair(100, 300)); // coins 100..299
}

TEST_F(EggsTest, EggsThatCannotBeOpenedStayStored) {
    // BreakEgg takes a position in this list, not a kind: position 0 holds kind 7 and position 1
    // holds kind 0.
    prefs::set_string("zt_eggs", R"({"ConfigIds":[7,0]})");
    std::string dino;
    int coins = 0, count = 0;
    EXPECT_EQ(LootboxManager::GetEggConfigAt(0), nullptr);
    EXPECT_FALSE(LootboxManager::BreakEgg(0, dino, coins, count));  // kind 7 is gone
    EXPECT_FALSE(LootboxManager::BreakEgg(2, dino, coins, count));  // out of range
    EXPECT_FALSE(LootboxManager::BreakEgg(-1, dino, coins, count));
    EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[7,0]})");
    EXPECT_TRUE(logged("kind 7 have no kind in Eggs"));
    EXPECT_TRUE(logged("owned egg 2 does not exist"));
    // Taken after kind 7 has been reported, so a second report would raise the number.
    int lines = static_cast<int>(log::lines().size());
    LootboxManager::GetEggConfigAt(0);
    EXPECT_EQ(static_cast<int>(log::lines().size()), lines);  // said once
    // An egg of an unknown kind does not block the ones behind it, and it is kept when the record
    // is written again.
    EXPECT_TRUE(LootboxManager::BreakEgg(1, dino, coins, count));
    EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[7]})");
}

TEST_F(EggsTest, AFolderThatBreaksTheRulesIsLoggedNamingTheFile) {
    // SetUp has already entered the good folder, so that world is left first. gtest calls TearDown
    // once more at the end, which pairs with the enter() below.
    TearDown();
    enter(DINO_TEST_DIR "/bad_assets");
    const auto& all = EggConfig::All();
    ASSERT_EQ(all.size(), 4u);  // the repeated id is left out
    EXPECT_EQ(all[0]->Id, 1);
    EXPECT_TRUE(logged("Eggs: Eggs/c: the Id 0 is used by an earlier kind"));
    EXPECT_TRUE(logged("Eggs: Eggs/a: the kind at price position 0 has the Id 1"));
    EXPECT_TRUE(logged("Eggs: Eggs/d: a percentage is below 0"));
    EXPECT_TRUE(logged("Eggs: Eggs/e: the percentages add up to more than 100"));
    // A negative band counts 0: its r goes on to the next band.
    draws = {0};
    EXPECT_EQ(EggConfig::Find(2)->GetRandomReward(), R::Tier2);
    // Won eggs still land (by position); nothing crashes without shop items.
    draws = {0};
    // The single weight belongs to price position 0. The kind there has the Id 1, so the egg is
    // counted under 1 and not under 0.
    auto got = LootboxManager::AddRandomEggs(1, {100});
    EXPECT_EQ(got.at(1), 1);
}

}  // namespace
