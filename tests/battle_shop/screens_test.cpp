// The shop and egg scenes on real frames: the shop panel's buttons and labels, its refresh one frame
// after a change, the tier tabs and the battle button; the egg shop's buying and the egg-opening
// screen's states from the first egg to "no eggs".
#include <gtest/gtest.h>

#include <deque>

#include "battle/economy.h"
#include "battle/eggs.h"
#include "battle/rules.h"
#include "battle/shop.h"
#include "fresh_world.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace eng;

namespace {

// Drives the shop and egg scenes through their UI paths and compares labels, buttons, prefs,
// sounds and the log with the economy and egg rules. A test prepares prefs, eggs or dice, loads a
// scene, steps frames so it settles, then clicks and reads the result. Where timing matters it
// reads once straight after the click and again after a stepped frame. Prefs, the EggConfig,
// ShopItem and LootboxManager caches, PurchaseManager::Dirty and the dice source are shared static
// state, so the fixture resets what a test could leave behind.
struct Screens : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        EggConfig::ResetCache();
        ShopItem::ResetCache();
        LootboxManager::ResetCache();
        // A flag left set by an earlier test would count as a pending change and could refresh the
        // panel in a frame where this test expects none.
        PurchaseManager::Dirty = false;
    }
    void TearDown() override {
        // Tests install their own dice lambdas, and one of them refers to a local deque, so no
        // later test may draw through them.
        battle::dice::reset_source();
        EggConfig::ResetCache();
        ShopItem::ResetCache();
        FreshWorld::TearDown();
    }
    // The placeholder makes a missing text fail as a readable mismatch, and keeps it apart from a
    // label that exists but is empty.
    static std::string text(const std::string& path) { return ui::text_of(path).value_or("<none>"); }
    // A missing object is recorded as a non-fatal failure with the lookup's reason, and null is
    // still returned, so callers must check it. This also means that expecting "not active" or
    // "not interactable" on a mistyped path fails instead of passing by accident.
    static GameObject* at(const std::string& path) {
        std::string why;
        GameObject* g = ui::object_at(path, &why);
        EXPECT_NE(g, nullptr) << why;
        return g;
    }
    static bool interactable(const std::string& path) {
        GameObject* g = at(path);
        // The object must carry a Button, because the component is dereferenced without a check.
        return g && g->get_component<ui::Button>()->interactable;
    }
    static bool active(const std::string& path) {
        GameObject* g = at(path);
        return g && g->active_in_hierarchy();
    }
    static void click(const std::string& path) {
        std::string why;
        // A fatal assertion leaves only this helper, so after a refused click the calling test
        // carries on with its next line. Where a refusal is expected, ui::click is called
        // directly.
        ASSERT_TRUE(ui::click(path, &why)) << path << ": " << why;
    }
    // Matches a part of a line anywhere in the kept log, so neither the order nor the surrounding
    // words matter.
    static bool logged(std::string_view part) {
        for (auto& l : log::lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// Ends in a slash so that a child's name can be appended directly.
const std::string kPanel = "/Carousel/Canvas/Panel/";

// The rows pin both sides of each limit. Buying needs 100 coins and fewer than 10 copies;
// upgrading needs 20 coins, at least one copy and a stored level below 9. With 99 coins and one
// copy, for example, only the upgrade is on.
TEST_F(Screens, ShopButtonsFollowTheEconomyRules) {
    // The first unit of tier 1 is "comp": price 100, upgrade price 20, at most 10 copies.
    struct Case {
        const char* what;
        // Coins of -1 mean that the pref stays unset, so the starting balance of 7000 shows. The
        // level is stored from zero: 9 is shown as level 10 of 10.
        int coins, owned, level;
        bool buy, upgrade;
        const char* owned_text;
    };
    const Case cases[] = {
        {"fresh", -1, 0, 0, true, false, "Owned: 0 / 10"},
        {"owned once", -1, 1, 0, true, true, "Owned: 1 / 10"},
        {"at MaxCount", -1, 10, 0, false, true, "Owned: 10 / 10"},
        {"too few coins", 19, 1, 0, false, false, "Owned: 1 / 10"},
        {"coins for the upgrade only", 99, 1, 0, false, true, "Owned: 1 / 10"},
        {"exactly the price", 100, 1, 0, true, true, "Owned: 1 / 10"},
        {"level 9", -1, 1, 9, true, false, "Owned: 1 / 10"},
        {"level 8", -1, 1, 8, true, true, "Owned: 1 / 10"},
    };
    for (const Case& c : cases) {
        Engine::reset();
        // Without this, a row with -1 coins would inherit the balance of the row before it.
        prefs::delete_all();
        if (c.coins >= 0) prefs::set_int("zt_coins", c.coins);
        prefs::set_int("zt_comp", c.owned);
        prefs::set_int("zt_levcomp", c.level);
        // The prefs are written before the load, so the panel's first refresh already sees this
        // row's values.
        ASSERT_TRUE(scenes::load_now("ZTShop"));
        Engine::step_frames(2);
        EXPECT_EQ(text(kPanel + "Name"), "Compsognathus") << c.what;
        EXPECT_EQ(interactable(kPanel + "Buy"), c.buy) << c.what;
        EXPECT_EQ(interactable(kPanel + "Upgrade"), c.upgrade) << c.what;
        EXPECT_EQ(text(kPanel + "Owned"), c.owned_text) << c.what;
        EXPECT_EQ(text(kPanel + "Price"), "Price: 100") << c.what;
        EXPECT_EQ(text(kPanel + "UpgradePrice"), "Upgrade Price: 20") << c.what;
        EXPECT_EQ(text("/Carousel/Canvas/Coins"), std::to_string(c.coins >= 0 ? c.coins : 7000) + " coins") << c.what;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test. A stored level of 8 must give "Level: 9 / 10" whatever text follows
        // on the card.
        EXPECT_EQ(text(kPanel + "Card").rfind("Level: " + std::to_string(c.level + 1) + " / 10", 0), 0u) << c.what;
    }
}

TEST_F(Screens, BuyingEnablesBattleAndAnUpgradeShowsOneFrameLaterWithTheAttackSound) {
    ASSERT_TRUE(scenes::load_now("ZTShop"));
    Engine::step_frames(2);
    // Nothing is owned yet, and a battle needs at least one unit.
    EXPECT_FALSE(interactable("/Carousel/Canvas/Battle"));
    click(kPanel + "Buy");
    EXPECT_TRUE(interactable("/Carousel/Canvas/Battle"));  // at once
    EXPECT_EQ(text(kPanel + "Owned"), "Owned: 1 / 10");
    EXPECT_EQ(prefs::get_int("zt_comp"), 1);
    // The starting 7000 less the price of 100; the upgrade below takes another 20, which leaves
    // 6880.
    EXPECT_EQ(PurchaseManager::Coins(), 6900);
    EXPECT_TRUE(logged("purchased comp 1"));
    Engine::step_frames(1);
    EXPECT_EQ(text("/Carousel/Canvas/Coins"), "6900 coins");

    // Emptied so that the checks below see only sounds caused by the upgrade.
    audio::clear_played();
    click(kPanel + "Upgrade");
    // The level is stored within the click, while card and sound wait for the next frame. Stored
    // level 1 therefore stands beside a card that still says level 1, meaning stored level 0.
    EXPECT_EQ(prefs::get_int("zt_levcomp"), 1);
    EXPECT_EQ(text(kPanel + "Card").rfind("Level: 1 / 10", 0), 0u);  // not yet
    EXPECT_TRUE(audio::played().empty());
    Engine::step_frames(1);
    EXPECT_EQ(text(kPanel + "Card").rfind("Level: 2 / 10", 0), 0u);
    EXPECT_EQ(text("/Carousel/Canvas/Coins"), "6880 coins");
    // Fatal, because front() on an empty list below would be undefined.
    ASSERT_FALSE(audio::played().empty());
    EXPECT_EQ(audio::played().front().clip, "Attack1");  // the first attack clip
    // The refresh has used up the flag, so later frames do not repeat the refresh and its sound.
    EXPECT_FALSE(PurchaseManager::Dirty);

    // A new focus refreshes the card and plays that unit's first clip too.
    audio::clear_played();
    click("/Carousel/Canvas/Next");
    Engine::step_frames(1);
    EXPECT_EQ(text(kPanel + "Name"), "Velociraptor");
    EXPECT_EQ(text(kPanel + "Owned"), "Owned: 0 / 10");
    EXPECT_FALSE(audio::played().empty());
}

TEST_F(Screens, TabsFillTheCarouselAndThePressedTabIsDisabled) {
    ASSERT_TRUE(scenes::load_now("ZTShop"));
    Engine::step_frames(2);
    // The first tab counts as pressed from the start, without a click.
    EXPECT_FALSE(interactable("/Carousel/Canvas/Tier1"));
    EXPECT_TRUE(interactable("/Carousel/Canvas/Tier3"));
    click("/Carousel/Canvas/Tier3");
    Engine::step_frames(2);
    EXPECT_FALSE(interactable("/Carousel/Canvas/Tier3"));
    // Tier1 matters most here: it was disabled at load and has to come back once another tab is
    // pressed.
    for (const char* t : {"Tier1", "Tier2", "Tier4"}) EXPECT_TRUE(interactable(std::string("/Carousel/Canvas/") + t)) << t;
    EXPECT_EQ(text(kPanel + "Name"), "Stegosaurus");
    auto* sel = find_object_of_type<ItemSelector>();
    ASSERT_NE(sel, nullptr);
    for (auto& it : sel->Items()) {
        auto* inst = it.object->get_component_in_children<ShopItemInstance>();
        ASSERT_NE(inst, nullptr) << it.name;
        // Tiers count from zero in the data and from one on the tabs, so the tab Tier3 holds items
        // of tier 2.
        EXPECT_EQ(inst->Item->Tier, 2) << it.name;
        EXPECT_TRUE(inst->m_ItemInstance) << it.name;  // the body stands in the item
    }
    // Fewer groups than tabs: the extra tab does nothing.
    auto* tiers = find_object_of_type<SelectTier>();
    // Leaves three groups, with indexes 0 to 2, so the fourth tab, index 3, points past the end.
    // That index is what the log line names.
    tiers->Tiers.pop_back();
    click("/Carousel/Canvas/Tier4");
    Engine::step_frames(1);
    EXPECT_EQ(text(kPanel + "Name"), "Stegosaurus");
    EXPECT_TRUE(logged("tab 3 has no item group; it does nothing"));
    EXPECT_FALSE(ui::click("/Carousel/Canvas/Battle"));  // not interactable yet: nothing is owned
    // Scene changes are looked at after stepped frames, so these two give a wrongly accepted
    // battle click the time to show itself.
    Engine::step_frames(2);
    EXPECT_EQ(scenes::active().name, "ZTShop");
    click("/Carousel/Canvas/Eggs");
    Engine::step_frames(2);
    EXPECT_EQ(scenes::active().name, "ZTEggs");
}

TEST_F(Screens, TheShopLeadsBackToTheBattleMenu) {
    ASSERT_TRUE(scenes::load_now("ZTShop"));
    Engine::step_frames(2);
    click("/Carousel/Canvas/Menu");
    Engine::step_frames(2);
    EXPECT_EQ(scenes::active().name, "ZTMenu");
}

TEST_F(Screens, TheEggShopSellsEachKindAtItsPrice) {
    // The amount must cover the cheap kind but leave less than the dear kind's price; the second
    // half of the test rests on that.
    prefs::set_int("zt_coins", 1000);
    ASSERT_TRUE(scenes::load_now("ZTEggs"));
    Engine::step_frames(2);
    EXPECT_EQ(text("/Canvas/EggShop/Coins"), "1000 coins");
    EXPECT_EQ(text("/Canvas/EggShop/Owned"), "Owned eggs: 0");
    // Expected prices and texts come from the config itself, so a price can change without
    // touching this test as long as the 1000 coins still separate the two kinds.
    const EggConfig* cheap = EggConfig::Find(0);
    ASSERT_NE(cheap, nullptr);
    EXPECT_EQ(text("/Canvas/EggShop/Price"), "Price: " + std::to_string(cheap->Price));
    EXPECT_EQ(text("/Canvas/EggShop/Description"), cheap->GetProbabilityDescription());
    click("/Canvas/EggShop/Buy");
    EXPECT_EQ(PurchaseManager::Coins(), 1000 - cheap->Price);
    EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[0]})");
    // No frame is stepped after the click, so both labels have to be updated within the purchase.
    EXPECT_EQ(text("/Canvas/EggShop/Owned"), "Owned eggs: 1");
    EXPECT_EQ(text("/Canvas/EggShop/Coins"), std::to_string(1000 - cheap->Price) + " coins");
    // The dear kind costs more than what is left: its buy button is off and a click buys nothing.
    const EggConfig* dear = EggConfig::Find(2);
    click("/Canvas/EggShop/Kinds/Egg2");
    EXPECT_EQ(text("/Canvas/EggShop/Price"), "Price: " + std::to_string(dear->Price));
    EXPECT_FALSE(interactable("/Canvas/EggShop/Buy"));
    EggShopUI* shop = find_object_of_type<EggShopUI>();
    // Called directly, because the disabled button would stop a click before it got here. This
    // tests that the purchase itself refuses when the coins do not suffice.
    shop->Purchase();
    EXPECT_EQ(LootboxManager::OwnedEggsCount(), 1);
    EXPECT_EQ(PurchaseManager::Coins(), 1000 - cheap->Price);
}

// Follows the owned list through every opening: [0,1,2], then [1,2], then [1], then [].
// m_CurrentEggIdx and m_NextIdx are places in that list, not egg kinds, so they have to be
// adjusted whenever an egg leaves it.
TEST_F(Screens, TheOpeningScreenGoesFromEggToEggToNoEggs) {
    for (int id : {0, 1, 2}) LootboxManager::AddEgg(id);
    ASSERT_TRUE(scenes::load_now("ZTEggs"));
    Engine::step_frames(2);
    click("/Canvas/OpenTab");
    Engine::step_frames(2);
    LootboxUI* ui_ = find_object_of_type<LootboxUI>();
    ASSERT_NE(ui_, nullptr);
    const std::string grid = "/Canvas/Opening/ScrollView/Grid/";
    // The first egg is being selected: the egg flies, and other selections are refused.
    EXPECT_TRUE(ui_->m_Animating);
    // Both pointers are good only until the first egg is opened, since the grid is then rebuilt
    // and its entries are destroyed.
    EggSelector* second = at(grid + "Egg1")->get_component<EggSelector>();
    EggSelector* first = at(grid + "Egg0")->get_component<EggSelector>();
    EXPECT_EQ(EggSelector::s_Current, first);
    // Goes straight to the handler while the egg is in flight; taking it would leave two
    // selections competing for the one egg object.
    second->OnClick();
    EXPECT_EQ(EggSelector::s_Current, first);
    // One second is longer than the flight, so the selection is complete afterwards and the Open
    // button appears.
    Engine::run_for(1);
    EXPECT_FALSE(ui_->m_Animating);
    EXPECT_EQ(ui_->m_CurrentEggIdx, 0);
    EXPECT_TRUE(active("/Canvas/Opening/Open"));
    EXPECT_TRUE(active("/Egg"));
    EXPECT_EQ(text("/Canvas/Opening/Probabilities"), EggConfig::Find(0)->GetProbabilityDescription());

    // Coins: the draw of the band 85 is coins for the cheap kind (20 % bands).
    battle::dice::set_source({[](int lo, int hi) { return hi == 100 && lo == 0 ? 85 : lo; },
                              [](float lo, float) { return lo; }, [] { return 0.0f; }});
    click("/Canvas/Opening/Open");
    const int coins = EggConfig::Find(0)->MinCoins;
    EXPECT_EQ(text("/Canvas/Opening/RewardText"), std::to_string(coins) + " coins");
    EXPECT_EQ(PurchaseManager::Coins(), 7000 + coins);
    EXPECT_TRUE(active("/Canvas/Opening/OK"));
    EXPECT_FALSE(active("/Canvas/Opening/Open"));
    EXPECT_TRUE(active("/Canvas/Opening/RewardImage"));
    // The opened egg is gone, so no place is selected. The later eggs move down by one, and place
    // 0 now holds the egg of kind 1.
    EXPECT_EQ(ui_->m_CurrentEggIdx, -1);
    EXPECT_EQ(ui_->m_NextIdx, 0);
    EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[1,2]})");
    Engine::step_frames(1);
    EXPECT_EQ(EggSelector::s_Current, nullptr);  // its entry was destroyed with the old grid

    click("/Canvas/Opening/OK");
    Engine::run_for(1);
    EXPECT_EQ(ui_->m_CurrentEggIdx, 0);
    // Select the last egg, open it: the next selection moves back to the new last position.
    click(grid + "Egg1");
    Engine::run_for(1);
    EXPECT_EQ(ui_->m_CurrentEggIdx, 1);
    battle::dice::set_source({[](int lo, int hi) { return hi == 100 && lo == 0 ? 99 : lo; },
                              [](float lo, float) { return lo; }, [] { return 0.0f; }});
    click("/Canvas/Opening/Open");
    // Opening place 1 of [1,2] leaves a single entry, so staying at place 1 would point past the
    // end.
    EXPECT_EQ(ui_->m_NextIdx, 0);
    EXPECT_EQ(LootboxManager::OwnedIds(), (std::vector<int>{1}));
    click("/Canvas/Opening/OK");
    Engine::run_for(1);
    EXPECT_EQ(ui_->m_CurrentEggIdx, 0);
    click("/Canvas/Opening/Open");
    EXPECT_FALSE(text("/Canvas/Opening/RewardText").empty());
    click("/Canvas/Opening/OK");
    // One frame is enough, because with no egg left there is no flight to wait for.
    Engine::step_frames(1);
    EXPECT_EQ(text("/Canvas/Opening/RewardText"), "no eggs");
    EXPECT_FALSE(active("/Canvas/Opening/Open"));
    EXPECT_FALSE(active("/Egg"));
    // An emptied list is stored as an empty array and the key stays, unlike a player who never had
    // an egg and has no key at all.
    EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[]})");
    click("/Canvas/Back");
    Engine::step_frames(2);
    EXPECT_EQ(scenes::active().name, "ZTShop");
}

TEST_F(Screens, AUnitRewardWalksInAndNamesItsCountAndTier) {
    LootboxManager::AddEgg(0);
    // Band 0: tier 1; the count draw gives MinDinos.
    battle::dice::set_source({[](int lo, int) { return lo; }, [](float lo, float) { return lo; }, [] { return 0.0f; }});
    ASSERT_TRUE(scenes::load_now("ZTEggs"));
    Engine::step_frames(2);
    click("/Canvas/OpenTab");
    // Covers the first egg's flight; Open cannot be clicked before it ends.
    Engine::run_for(1);
    audio::clear_played();
    click("/Canvas/Opening/Open");
    std::string shown = text("/Canvas/Opening/RewardText");
    EXPECT_NE(shown.find("x "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" (tier 1)"), std::string::npos) << shown;
    EXPECT_FALSE(audio::played().empty());
    LootboxUI* ui_ = find_object_of_type<LootboxUI>();
    ASSERT_TRUE(ui_->m_Dino);
    EXPECT_FALSE(active("/Canvas/Opening/ScrollView"));
    // Taken before time runs on, as the reference for the walk; the unit must still exist after
    // three seconds because only OK removes it.
    float start_x = ui_->m_Dino->transform().position().x;
    Engine::run_for(3);
    ASSERT_TRUE(ui_->m_Dino);
    EXPECT_LT(ui_->m_Dino->transform().position().x, start_x);  // walked in from the right
    // The text does not tell which unit was drawn, so the copies of the whole tier are summed.
    // Nothing was owned before, which makes the sum equal to the reward.
    int owned = 0;
    for (auto& item : ShopItem::GetAll())
        if (item->Tier == 0) owned += PurchaseManager::GetPurchasedCount(*item);
    EXPECT_EQ(owned, EggConfig::Find(0)->MinDinos);
    click("/Canvas/Opening/OK");
    Engine::step_frames(1);
    EXPECT_FALSE(ui_->m_Dino);
    EXPECT_TRUE(active("/Canvas/Opening/ScrollView"));
}

}  // namespace

namespace {

TEST_F(Screens, NoStoredEggsShowNoEggsAndTheDebugButtonsOnlyInADevelopmentBuild) {
    for (bool dev : {false, true}) {
        Engine::reset();
        prefs::delete_all();
        // Stored eggs and their cached copy are cleared together, so neither pass starts from eggs
        // the prefs no longer hold.
        LootboxManager::ResetCache();
        // Set after the reset and before the load, so the scene is built with the wanted build
        // kind.
        Engine::set_development_build(dev);
        ASSERT_TRUE(scenes::load_now("ZTEggs"));
        Engine::step_frames(2);
        click("/Canvas/OpenTab");
        Engine::step_frames(3);
        EXPECT_EQ(text("/Canvas/Opening/RewardText"), "no eggs");
        EXPECT_FALSE(active("/Canvas/Opening/Open"));
        EXPECT_FALSE(active("/Egg"));
        EXPECT_EQ(active("/Canvas/Opening/DebugAddEgg"), dev);
        // Showing the empty screen must not write anything to the prefs.
        EXPECT_FALSE(prefs::has_key("zt_eggs"));
        if (!dev) continue;
        // Ten eggs weighted 33 / 33 / 33: a draw of 0 gives the cheapest kind, 98 the dearest.
        std::deque<int> rs = {0, 33, 66, 98, 0, 0, 0, 0, 0, 0};
        // Holds the deque by reference, so it may be used only while this loop pass lasts. Once
        // the deque is empty, draws fall back to their lower bound.
        battle::dice::set_source({[&rs](int lo, int) {
                                      if (rs.empty()) return lo;
                                      int v = rs.front();
                                      rs.pop_front();
                                      return v;
                                  },
                                  [](float lo, float) { return lo; }, [] { return 0.0f; }});
        click("/Canvas/Opening/DebugAddEgg");
        EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[0,1,2,2,0,0,0,0,0,0]})");
        EXPECT_EQ(text("/Canvas/Opening/RewardText"), "");
        Engine::step_frames(1);
        EXPECT_EQ(at("/Canvas/Opening/ScrollView/Grid")->transform().child_count(), 10);
        click("/Canvas/Opening/DebugRemoveAllEggs");
        EXPECT_EQ(prefs::get_string("zt_eggs"), R"({"ConfigIds":[]})");
    }
    // The flag is global and would otherwise stay on for the tests that follow.
    Engine::set_development_build(false);
}

TEST_F(Screens, CarouselItemsWithoutAShopItemAreNamedAtLoad) {
    ASSERT_TRUE(scenes::load_now("ZTShop"));
    Engine::step_frames(1);
    // Builds a tab group with the two incomplete shapes: a child without any ShopItemInstance, and
    // one whose body has the instance but no item set.
    GameObject& group = create_object("Broken");
    create_object("NoInstance", &group.transform());
    GameObject& empty = create_object("NoItem", &group.transform());
    create_object("Body", &empty.transform()).add_component<ShopItemInstance>();
    group.set_active(false);
    GameObject& tabs = create_object("Tabs");
    auto* st = tabs.add_component<SelectTier>();
    // Filled before the next frame is stepped, so the new tab component finds its group when it
    // starts.
    st->Tiers.emplace_back(&group);
    Engine::step_frames(2);
    EXPECT_TRUE(logged("shop: /Broken/NoInstance has no ShopItemInstance; the panel skips it"));
    EXPECT_TRUE(logged("shop: /Broken/NoItem has no ShopItem; the panel skips it"));
    // The carousel holds them; the panel shows no shop item for them and nothing fails.
    auto* sel = find_object_of_type<ItemSelector>();
    // Two entries prove that the carousel really switched to this group; otherwise the null checks
    // would say nothing about it.
    ASSERT_EQ(sel->Items().size(), 2u);
    auto* panel = find_object_of_type<SelectorUI>();
    EXPECT_EQ(panel->CurrentShopItem(), nullptr);
    // Moves from one incomplete entry to the other, so both shapes pass through the panel.
    sel->Next();
    Engine::step_frames(2);
    EXPECT_EQ(panel->CurrentShopItem(), nullptr);
}

}  // namespace

namespace {

TEST_F(Screens, HidingTheScreenMidFlightPutsTheEggBackAndLetsSelectionsIn) {
    for (int id : {0, 1}) LootboxManager::AddEgg(id);
    ASSERT_TRUE(scenes::load_now("ZTEggs"));
    Engine::step_frames(2);
    click("/Canvas/OpenTab");
    Engine::run_for(1);
    LootboxUI* ui_ = find_object_of_type<LootboxUI>();
    // The resting place the egg must return to, read once the first selection is complete.
    const Vec3 home = ui_->m_InitialEggPosition;
    click("/Canvas/Opening/ScrollView/Grid/Egg1");
    Engine::step_frames(3);  // the egg is flying
    // Fatal, because if the flight were already over the rest would test nothing.
    ASSERT_TRUE(ui_->m_Animating);
    // No frame passes between the two tab clicks, so putting the egg back has to happen in hiding
    // or showing the screen, not in a later update.
    click("/Canvas/ShopTab");
    click("/Canvas/OpenTab");
    EXPECT_FALSE(ui_->m_Animating);
    EXPECT_FLOAT_EQ(at("/Egg")->transform().position().y, home.y);
    // This click would be refused if the broken-off flight still counted as running.
    click("/Canvas/Opening/ScrollView/Grid/Egg1");
    Engine::run_for(1);
    EXPECT_EQ(ui_->m_CurrentEggIdx, 1);
    EXPECT_TRUE(active("/Canvas/Opening/Open"));
}

}  // namespace
