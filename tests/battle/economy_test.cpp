// The battle economy against its stored keys: balance, buying, upgrading, losses and egg units.
#include <gtest/gtest.h>

#include "battle/economy.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace {

using eng::prefs::get_int;

// The tests drive the shop's static functions from an empty preference store and compare what they
// return with the raw integers stored behind them. The balance is kept under "zt_coins", the
// copies of an item under "zt_" plus its id and its level under "zt_lev" plus its id. A test can
// therefore write a key directly and read it back through PurchaseManager, or go the other way
// round. The manager's flag and the item cache are static and would carry over, so the fixture
// resets them before each test, and it clears the item cache again afterwards.
struct EconomyTest : ::testing::Test {
    void SetUp() override {
        eng::Resources::set_root(DINO_TEST_DIR "/assets");
        eng::Resources::clear_cache();
        ShopItem::ResetCache();
        eng::Engine::reset();
        eng::prefs::delete_all();
        eng::log::clear();
        eng::log::set_echo(false);
        PurchaseManager::Dirty = false;
    }
    void TearDown() override {
        ShopItem::ResetCache();
        eng::log::set_echo(true);
    }
    static const ShopItem& item(std::string_view id) {
        const ShopItem* i = ShopItem::Find(id);
        EXPECT_NE(i, nullptr) << id;
        return *i;
    }
};

TEST_F(EconomyTest, FreshInstallationAndBalanceWrites) {
    EXPECT_EQ(PurchaseManager::Coins(), 7000);
    EXPECT_EQ(PurchaseManager::GetPurchasedCount("a"), 0);
    EXPECT_EQ(PurchaseManager::GetLevel(item("a")), 0);
    EXPECT_FALSE(PurchaseManager::Dirty);

    // A negative balance is stored as 0. The default of -1 in the read below tells a stored 0 from
    // a key that was never written.
    PurchaseManager::Coins(-5);
    EXPECT_EQ(get_int("zt_coins", -1), 0);
    EXPECT_TRUE(PurchaseManager::Dirty);
    PurchaseManager::Dirty = false;
    PurchaseManager::Coins(PurchaseManager::Coins());  // unchanged value still marks the shop dirty
    EXPECT_TRUE(PurchaseManager::Dirty);

    PurchaseManager::Coins(120);
    // ResetMoney is called on an item but acts on the shared balance: 120 becomes the initial
    // 7000, and the debug grant then adds 10000.
    item("a").ResetMoney();
    EXPECT_EQ(PurchaseManager::Coins(), 7000);
    PurchaseManager::DebugAddMoney();
    EXPECT_EQ(PurchaseManager::Coins(), 17000);
}

TEST_F(EconomyTest, ItemsLoadInFileOrderWithoutRepeatsOrUnitlessTemplates) {
    const auto& all = ShopItem::GetAll();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->Id, "a");
    EXPECT_EQ(all[1]->Id, "b");
    EXPECT_EQ(all[2]->Id, "c");
    EXPECT_EQ(all[3]->Id, "variant");  // a skin-variant wrapper counts as a unit
    EXPECT_EQ(all[0]->Price, 100);  // the first "a" wins over the repeat
    EXPECT_EQ(ShopItem::Find("nounit"), nullptr);
    EXPECT_EQ(ShopItem::Find("A"), nullptr);  // ids match exactly
    EXPECT_TRUE(eng::log::contains("04_dup"));
    EXPECT_TRUE(eng::log::contains("05_nounit"));
}

TEST_F(EconomyTest, PurchaseTable) {
    struct Case {
        const char* id;
        int coins, owned;
        bool can;
        int coins_after, owned_after;
    };
    const Case cases[] = {
        {"a", 100, 0, true, 0, 1},      // exactly the price
        {"a", 99, 0, false, 99, 0},     // one coin short
        {"a", 5000, 1, true, 4900, 2},  // below MaxCount 2
        {"a", 5000, 2, false, 5000, 2}, // at MaxCount
        {"b", 7000, 0, true, 0, 1},
        {"c", 50, 1, false, 50, 1},     // MaxCount 1
    };
    for (const Case& c : cases) {
        eng::prefs::delete_all();
        PurchaseManager::Coins(c.coins);
        eng::prefs::set_int(std::string("zt_") + c.id, c.owned);
        EXPECT_EQ(PurchaseManager::CanPurchase(&item(c.id)), c.can) << c.id << " " << c.coins;
        // Purchase is called even for the rows CanPurchase refuses, so it has to make the same
        // check itself. Third row: 5000 - 100 leaves 4900 coins and the count goes from 1 to 2; in
        // the fourth row both stay as they were.
        PurchaseManager::Purchase(&item(c.id));
        EXPECT_EQ(get_int("zt_coins"), c.coins_after) << c.id << " " << c.coins;
        EXPECT_EQ(get_int(std::string("zt_") + c.id), c.owned_after) << c.id << " " << c.coins;
    }
    eng::log::clear();
    EXPECT_FALSE(PurchaseManager::CanPurchase(nullptr));
    EXPECT_TRUE(eng::log::contains("null"));
}

TEST_F(EconomyTest, UpgradesStopAtNineAndNeedACopy) {
    const ShopItem& a = item("a");  // upgrade price 10
    PurchaseManager::Coins(1000);
    EXPECT_FALSE(PurchaseManager::CanUpgrade(&a));  // no copy yet
    PurchaseManager::Upgrade(&a);
    EXPECT_EQ(PurchaseManager::Coins(), 1000);
    PurchaseManager::IncreasePurchasedCount("a", 1);
    // Nine upgrades lead from level 0 to 9 at 10 coins each, so 1000 falls to 910. Dirty is
    // lowered in each round so that the upgrade of that round has to raise it.
    for (int level = 0; level <= 8; ++level) {
        EXPECT_TRUE(PurchaseManager::CanUpgrade(&a)) << level;
        PurchaseManager::Dirty = false;
        PurchaseManager::Upgrade(&a);
        EXPECT_TRUE(PurchaseManager::Dirty);
        EXPECT_EQ(get_int("zt_leva"), level + 1);
    }
    EXPECT_FALSE(PurchaseManager::CanUpgrade(&a));
    PurchaseManager::Upgrade(&a);
    EXPECT_EQ(get_int("zt_leva"), 9);
    EXPECT_EQ(PurchaseManager::Coins(), 1000 - 9 * 10);

    PurchaseManager::Coins(9);  // one coin short of the upgrade price
    // The level goes back below the maximum so that the refusal can only come from the missing
    // coin.
    eng::prefs::set_int("zt_leva", 3);
    EXPECT_FALSE(PurchaseManager::CanUpgrade(&a));
}

TEST_F(EconomyTest, LossesAndCountsNeverGoBelowZero) {
    PurchaseManager::RemoveOne("a");
    EXPECT_EQ(get_int("zt_a", -1), -1);  // nothing written at 0
    PurchaseManager::IncreasePurchasedCount("a", 3);
    PurchaseManager::RemoveOne("a");
    EXPECT_EQ(get_int("zt_a"), 2);
    PurchaseManager::IncreasePurchasedCount("a", 40);  // no upper limit
    EXPECT_EQ(PurchaseManager::GetPurchasedCount("a"), 42);
    // The 42 copies of "a" are the only ones owned, so clearing that one item leaves nothing
    // purchased.
    EXPECT_TRUE(PurchaseManager::AnyItemPurchased(ShopItem::GetAll()));
    PurchaseManager::DebugClearPrefs("a");
    EXPECT_FALSE(PurchaseManager::AnyItemPurchased(ShopItem::GetAll()));
}

TEST_F(EconomyTest, StoredValuesOutOfRangeAreClampedOnReading) {
    // These values go straight into the store, past the limits PurchaseManager applies when it
    // writes, so the getters have to bring them into range: coins and counts to at least 0, levels
    // to 0 through 9.
    eng::prefs::set_int("zt_coins", -40);
    eng::prefs::set_int("zt_a", -2);
    eng::prefs::set_int("zt_leva", 12);
    eng::prefs::set_int("zt_levb", -1);
    EXPECT_EQ(PurchaseManager::Coins(), 0);
    EXPECT_EQ(PurchaseManager::GetPurchasedCount("a"), 0);
    EXPECT_EQ(PurchaseManager::GetLevel(item("a")), 9);
    EXPECT_EQ(PurchaseManager::GetLevel(item("b")), 0);
    EXPECT_TRUE(eng::log::contains("zt_leva"));
    EXPECT_TRUE(eng::log::contains("zt_coins"));
}

TEST_F(EconomyTest, RandomUnitOfATierGoesPastMaxCountWhenAllAreFull) {
    // Tier 1 has "b" (MaxCount 10) and "c" (MaxCount 1): with "c" full only "b" is drawn.
    eng::prefs::set_int("zt_c", 1);
    // Each call adds two copies and returns the id it drew, so five calls take "b" from 0 to
    // exactly 10.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PurchaseManager::AcquireRandomDino(1, 2), "b");
    EXPECT_EQ(get_int("zt_b"), 10);
    // Now both are full: either may be drawn and the count rises above MaxCount.
    std::string id = PurchaseManager::AcquireRandomDino(1, 1);
    EXPECT_TRUE(id == "b" || id == "c");
    // Before this draw the counts were 10 and 1. The sum is checked because the single new copy
    // may have gone to either unit.
    EXPECT_EQ(get_int("zt_b") + get_int("zt_c"), 12);

    eng::log::clear();
    // A tier without items gives an empty id and a log line, not a unit of another tier.
    EXPECT_EQ(PurchaseManager::AcquireRandomDino(3, 1), "");
    EXPECT_TRUE(eng::log::contains("tier 3"));
}

// What an item asset leaves out: price 50, upgrade price 10, at most 10 copies, the first tier.
TEST(ShopItemDefaults, PricesCountAndTier) {
    ShopItem s;
    EXPECT_EQ(s.Price, 50);
    EXPECT_EQ(s.UpgradePrice, 10);
    EXPECT_EQ(s.MaxCount, 10);
    EXPECT_EQ(s.Tier, 0);
    EXPECT_EQ(PurchaseManager::InitialCoins, 7000);
    EXPECT_EQ(PurchaseManager::MaxLevel, 9);
}

}  // namespace
