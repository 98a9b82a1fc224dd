// The battle mode's economy, kept in the preference store: the coin balance and, per unit kind the
// shop sells, an owned count and an upgrade level. `ShopItem` assets (folder "ShopItems") are the kinds;
// `PurchaseManager` is the one place that reads and changes the stored values.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenes.h"

namespace eng {
template <class R> class RecordBuilder;
}

// One sellable unit kind: {"kind": "shop_item", "Id": "rex", "Prefab": {"asset": "Battle/Units/Rex"},
// "Price": 200, "UpgradePrice": 40, "MaxCount": 10, "Tier": 1}.
class ShopItem {
public:
    std::string Id;
    std::shared_ptr<eng::Template> Prefab;  // carries a `Unit`, or is a skin-variant wrapper
    int Price = 50;
    int UpgradePrice = 10;
    int MaxCount = 10;
    int Tier = 0;  // 0..3, shown as 1..4

    static constexpr const char* kind = "shop_item";
    static std::shared_ptr<ShopItem> load_resource(const eng::ResourceFile& f);
    static void describe(eng::RecordBuilder<ShopItem>& b);

    // Every item of "ShopItems", in file-name order, loaded once. Items without an id or a unit
    // template, and repeats of an id, are left out (logged).
    static const std::vector<std::shared_ptr<ShopItem>>& GetAll();
    static ShopItem* Find(std::string_view id);  // exact id, or null
    static void ResetCache();                     // tests: read the folder again on the next use

    // Debugging commands (nothing in the game calls them).
    void DebugClearCount() const;
    void ResetMoney() const;
    void AddMoney() const;
};

class PurchaseManager {
public:
    static constexpr int InitialCoins = 7000;
    static constexpr int MaxLevel = 9;
    static inline bool Dirty = false;  // set by every balance write, upgrade and debug clear

    static int Coins();            // "zt_coins", 7000 when absent; a stored value below 0 reads 0
    static void Coins(int value);  // stores max(value, 0), saves, sets Dirty

    static int GetPurchasedCount(std::string_view itemId);  // "zt_<id>", 0 when absent, never below 0
    static int GetPurchasedCount(const ShopItem& item) { return GetPurchasedCount(item.Id); }
    static int GetLevel(const ShopItem& item);  // "zt_lev<id>", clamped into 0..9
    static int GetLevel(std::string_view itemId);

    static bool CanPurchase(const ShopItem* item);
    static void Purchase(const ShopItem* item);
    static bool CanUpgrade(const ShopItem* item);
    static void Upgrade(const ShopItem* item);
    static void IncreasePurchasedCount(std::string_view itemId, int count);
    static void RemoveOne(std::string_view itemId);
    static bool AnyItemPurchased(const std::vector<std::shared_ptr<ShopItem>>& items);
    // A unit of the tier (below its MaxCount when one is), given `count` copies. Empty (an error line)
    // when the tier has no item.
    static std::string AcquireRandomDino(int tier, int count);
    static void LoadShopScene();
    static void DebugClearPrefs(std::string_view itemId);
    static void DebugAddMoney();
};
