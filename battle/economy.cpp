/*
 * Turns the "ShopItems" assets into a checked list of unit kinds, built on first use, and does the
 * coin, owned-count and level bookkeeping on top of the preference store. Balances and counts are
 * not held in memory here: a read goes to the store through clamping readers, and a change is
 * written and saved at once. Buying and upgrading both test their condition, take the price, then
 * write the new count or level. Lookups and the random draw share the one list, and the raw
 * pointers they use rely on it staying filled.
 */
#include "battle/economy.h"

#include <algorithm>
#include <set>

#include "battle/stored_keys.h"
#include "platform/describe.h"
#include "platform/prefs.h"

void ShopItem::describe(eng::RecordBuilder<ShopItem>& b) {
    b.field("Id", &ShopItem::Id)
        .field("Prefab", &ShopItem::Prefab)
        .field("Price", &ShopItem::Price)
        .field("UpgradePrice", &ShopItem::UpgradePrice)
        .field("MaxCount", &ShopItem::MaxCount)
        .field("Tier", &ShopItem::Tier);
}

namespace {

// Whether a template document names a component type anywhere in its objects.
bool names_component(const eng::json& objects, std::string_view type) {
    // Malformed nodes count as "not found" rather than as errors, so a damaged template is simply
    // reported by GetAll as carrying no unit. The search goes depth first through "children".
    if (!objects.is_array()) return false;
    for (const auto& o : objects) {
        if (!o.is_object()) continue;
        if (o.contains("components") && o["components"].is_array())
            for (const auto& c : o["components"])
                if (c.is_object() && c.value("type", "") == type) return true;
        if (o.contains("children") && names_component(o["children"], type)) return true;
    }
    return false;
}

std::vector<std::shared_ptr<ShopItem>>& cache() {
    static std::vector<std::shared_ptr<ShopItem>> items;
    return items;
}
// Kept apart from the list itself, so that a folder that yields no items is still remembered as
// read.
bool& cache_filled() {
    static bool filled = false;
    return filled;
}

}  // namespace

std::shared_ptr<ShopItem> ShopItem::load_resource(const eng::ResourceFile& f) {
    if (!f.json) return nullptr;
    // A copy, because "kind" is erased from it and the loaded resource document must stay as it
    // is.
    eng::json doc = *static_cast<const eng::json*>(f.json);
    doc.erase("kind");
    auto item = std::make_shared<ShopItem>();
    eng::LoadContext ctx;
    ctx.file = f.path;
    ctx.object = f.path;
    // Both results count: a load that returns true but has cleared ctx.ok is refused too.
    if (!eng::Codec<ShopItem>::load(*item, doc, ctx) || !ctx.ok) {
        eng::log::error("ShopItems: " + f.path + ": the item could not be read");
        return nullptr;
    }
    return item;
}

const std::vector<std::shared_ptr<ShopItem>>& ShopItem::GetAll() {
    if (cache_filled()) return cache();
    // Set before loading, so the folder is read and its errors are logged once, even when nothing
    // usable is found.
    cache_filled() = true;
    std::set<std::string> seen;
    for (auto& item : eng::Resources::load_all<ShopItem>("ShopItems")) {
        if (!item) continue;
        std::string where = "ShopItems: " + eng::Resources::path_of(item.get()) + ": ";
        if (item->Id.empty()) {
            eng::log::error(where + "no Id; the item is left out");
            continue;
        }
        // The Id is claimed before the Prefab is checked, so an item rejected below still blocks
        // later items with the same Id.
        if (!seen.insert(item->Id).second) {
            eng::log::error(where + "the Id '" + item->Id + "' is used by an earlier item; this one is left out");
            continue;
        }
        const eng::json* doc = item->Prefab ? static_cast<const eng::json*>(item->Prefab->doc.get()) : nullptr;
        // Either component will do: a unit itself, or the wrapper that stands for a unit with
        // another skin.
        if (!doc || !doc->contains("objects") ||
            !(names_component((*doc)["objects"], "Unit") ||
              names_component((*doc)["objects"], "CloneDinoWithDifferentSkin"))) {
            eng::log::error(where + "the Prefab carries no unit; the item is left out");
            continue;
        }
        cache().push_back(item);
    }
    return cache();
}

// A linear search. The list keeps ownership, so the pointer should not be kept across ResetCache.
ShopItem* ShopItem::Find(std::string_view id) {
    for (auto& i : GetAll())
        if (i->Id == id) return i.get();
    return nullptr;
}

void ShopItem::ResetCache() {
    cache().clear();
    cache_filled() = false;
}

void ShopItem::DebugClearCount() const { PurchaseManager::DebugClearPrefs(Id); }
void ShopItem::ResetMoney() const {
    eng::prefs::delete_key(battle::keys::kCoins);
    eng::prefs::save();
}
void ShopItem::AddMoney() const { PurchaseManager::DebugAddMoney(); }

// ---------------------------------------------------------------------------------------------

int PurchaseManager::Coins() {
    return battle::keys::read_at_least_zero(battle::keys::kCoins, InitialCoins);
}

// Writing through here, not straight to the key, is what keeps the balance from going below 0 and
// raises Dirty.
void PurchaseManager::Coins(int value) {
    eng::prefs::set_int(battle::keys::kCoins, std::max(value, 0));
    eng::prefs::save();
    Dirty = true;
}

int PurchaseManager::GetPurchasedCount(std::string_view itemId) {
    return battle::keys::read_at_least_zero(battle::keys::owned(itemId), 0);
}

int PurchaseManager::GetLevel(std::string_view itemId) {
    return battle::keys::read_clamped(battle::keys::level(itemId), 0, 0, MaxLevel);
}
int PurchaseManager::GetLevel(const ShopItem& item) { return GetLevel(item.Id); }

// Having exactly the price is enough. With Price 200 and MaxCount 10, a balance of 200 and 9 owned
// passes; afterwards 0 coins and 10 owned fail both tests.
bool PurchaseManager::CanPurchase(const ShopItem* item) {
    if (!item) {
        eng::log::error("null");
        return false;
    }
    return Coins() >= item->Price && GetPurchasedCount(*item) < item->MaxCount;
}

// Tests again by itself, so a caller that skipped CanPurchase cannot overspend; a refused purchase
// changes nothing.
void PurchaseManager::Purchase(const ShopItem* item) {
    if (!CanPurchase(item)) return;
    Coins(Coins() - item->Price);
    Dirty = true;
    eng::prefs::set_int(battle::keys::owned(item->Id), GetPurchasedCount(*item) + 1);
    eng::prefs::save();
}

bool PurchaseManager::CanUpgrade(const ShopItem* item) {
    if (!item) return false;
    // Level 8 may still rise to 9, while 9 is refused. A kind that is not owned cannot be
    // upgraded.
    return Coins() >= item->UpgradePrice && GetLevel(*item) <= MaxLevel - 1 && GetPurchasedCount(*item) > 0;
}

void PurchaseManager::Upgrade(const ShopItem* item) {
    if (!CanUpgrade(item)) return;
    int level = GetLevel(*item);
    Coins(Coins() - item->UpgradePrice);
    eng::prefs::set_int(battle::keys::level(item->Id), level + 1);
    eng::prefs::save();
    Dirty = true;
}

// Adds without looking at MaxCount or the balance, so rewards can lift a count above what the shop
// would sell.
void PurchaseManager::IncreasePurchasedCount(std::string_view itemId, int count) {
    eng::prefs::set_int(battle::keys::owned(itemId), GetPurchasedCount(itemId) + count);
    eng::prefs::save();
}

// Stops at 0 without writing, so removing a unit that is not owned has no effect.
void PurchaseManager::RemoveOne(std::string_view itemId) {
    int n = GetPurchasedCount(itemId);
    if (n == 0) return;
    eng::prefs::set_int(battle::keys::owned(itemId), n - 1);
    eng::prefs::save();
}

bool PurchaseManager::AnyItemPurchased(const std::vector<std::shared_ptr<ShopItem>>& items) {
    return std::any_of(items.begin(), items.end(), [](auto& i) { return i && GetPurchasedCount(*i) > 0; });
}

std::string PurchaseManager::AcquireRandomDino(int tier, int count) {
    std::vector<ShopItem*> candidates;
    for (auto& i : ShopItem::GetAll())
        if (i->Tier == tier && GetPurchasedCount(*i) < i->MaxCount) candidates.push_back(i.get());
    // With the whole tier at its MaxCount, the draw falls back to every item of the tier, so a
    // reward is still given.
    if (candidates.empty())
        for (auto& i : ShopItem::GetAll())
            if (i->Tier == tier) candidates.push_back(i.get());
    if (candidates.empty()) {
        eng::log::error("AcquireRandomDino: no shop item of tier " + std::to_string(tier) + "; no unit is given");
        return {};
    }
    // The upper end of the range is excluded, so the size itself can be passed: 3 candidates give
    // index 0, 1 or 2.
    ShopItem* pick = candidates[eng::Random::range(0, static_cast<int>(candidates.size()))];
    IncreasePurchasedCount(pick->Id, count);
    return pick->Id;
}

void PurchaseManager::LoadShopScene() { eng::scenes::load("ZTShop"); }

// Writes zeros instead of deleting the keys; both read back the same as an absent key.
void PurchaseManager::DebugClearPrefs(std::string_view itemId) {
    eng::prefs::set_int(battle::keys::level(itemId), 0);
    eng::prefs::set_int(battle::keys::owned(itemId), 0);
    eng::prefs::save();
    Dirty = true;
}

void PurchaseManager::DebugAddMoney() { Coins(Coins() + 10000); }
