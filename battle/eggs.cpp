/*
 * Reads the egg kinds from "Eggs", keeps the player's owned eggs as a list of kind ids in the
 * preference store, and drives the screens that sell and open them. Buying takes coins and appends
 * an id; opening erases the id, saves, and then draws a reward that goes to the economy. An owned
 * egg is addressed by its position in that list, so grid entries must be rebuilt after an egg is
 * removed. A click passes through an entry's callback, which may refuse it, and the opening screen
 * holds a lock while its egg is in flight.
 */
#include "battle/eggs.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

#include "battle/economy.h"
#include "battle/rules.h"
#include "battle/unit.h"
#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "shell/stored_keys.h"

using namespace eng;

namespace {

const std::string& eggs_key() {
    static const std::string k{shell::keys::battle_eggs.name()};
    return k;
}

std::vector<std::shared_ptr<EggConfig>>& kinds_cache() {
    static std::vector<std::shared_ptr<EggConfig>> kinds;
    return kinds;
}
bool& kinds_filled() {
    static bool filled = false;
    return filled;
}

// Ids and kinds already reported, so a bad record says so once and not every frame.
std::set<std::string>& reported() {
    static std::set<std::string> r;
    return r;
}
// The set keys on the full message text, so the same problem with another index or id is still
// reported once of its own.
void log_once(const std::string& what) {
    if (reported().insert(what).second) log::error(what);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// EggConfig

void EggConfig::describe(RecordBuilder<EggConfig>& b) {
    b.field("Id", &EggConfig::Id)
        .field("Tier1Probability", &EggConfig::Tier1Probability)
        .field("Tier2Probability", &EggConfig::Tier2Probability)
        .field("Tier3Probability", &EggConfig::Tier3Probability)
        .field("Tier4Probability", &EggConfig::Tier4Probability)
        .field("CoinsProbability", &EggConfig::CoinsProbability)
        .field("MinCoins", &EggConfig::MinCoins)
        .field("MaxCoins", &EggConfig::MaxCoins)
        .field("MinDinos", &EggConfig::MinDinos)
        .field("MaxDinos", &EggConfig::MaxDinos)
        .field("Icon", &EggConfig::Icon)
        .field("Price", &EggConfig::Price);
}

std::shared_ptr<EggConfig> EggConfig::load_resource(const ResourceFile& f) {
    if (!f.json) return nullptr;
    json doc = *static_cast<const json*>(f.json);
    doc.erase("kind");
    auto egg = std::make_shared<EggConfig>();
    LoadContext ctx;
    ctx.file = f.path;
    ctx.object = f.path;
    if (!Codec<EggConfig>::load(*egg, doc, ctx) || !ctx.ok) {
        log::error("Eggs: " + f.path + ": the egg kind could not be read");
        return nullptr;
    }
    return egg;
}

// What the five percentages leave of 100: 40, 30, 15, 5 and 8 add up to 98 and leave 2. The result
// is negative when they exceed 100, which All uses as its test for that mistake.
float EggConfig::EmptinessProbability() const {
    return static_cast<float>(100 - (Tier1Probability + Tier2Probability + Tier3Probability + Tier4Probability +
                                     CoinsProbability));
}

const std::vector<std::shared_ptr<EggConfig>>& EggConfig::All() {
    if (kinds_filled()) return kinds_cache();
    // Set before reading, so an empty or faulty folder is not read again on later calls.
    kinds_filled() = true;
    std::vector<std::shared_ptr<EggConfig>> read;
    std::set<int> seen;
    for (auto& egg : Resources::load_all<EggConfig>("Eggs")) {
        if (!egg) continue;
        std::string where = "Eggs: " + Resources::path_of(egg.get()) + ": ";
        // The first kind loaded with an Id keeps it; later ones are dropped, which makes Find
        // unambiguous.
        if (!seen.insert(egg->Id).second) {
            log::error(where + "the Id " + std::to_string(egg->Id) + " is used by an earlier kind; this one is left out");
            continue;
        }
        const int p[] = {egg->Tier1Probability, egg->Tier2Probability, egg->Tier3Probability, egg->Tier4Probability,
                         egg->CoinsProbability};
        // Odd percentages are reported but the kind is kept, since GetRandomReward copes with
        // them.
        if (std::any_of(std::begin(p), std::end(p), [](int x) { return x < 0; }))
            log::error(where + "a percentage is below 0; it counts as 0");
        if (egg->EmptinessProbability() < 0)
            log::error(where + "the percentages add up to more than 100; the last bands are cut short");
        read.push_back(egg);
    }
    // Stable, so kinds of equal price stay in load order and positions do not change between runs
    // over the same files.
    std::stable_sort(read.begin(), read.end(), [](auto& a, auto& b) { return a->Price < b->Price; });
    // Positions and ids are used interchangeably elsewhere: the shop passes an entry's position to
    // Find, and Random matches its probabilities by position. A mismatch is logged, but the list
    // is still used.
    for (size_t i = 0; i < read.size(); ++i)
        if (read[i]->Id != static_cast<int>(i))
            log::error("Eggs: " + Resources::path_of(read[i].get()) + ": the kind at price position " +
                       std::to_string(i) + " has the Id " + std::to_string(read[i]->Id) + " (ids must be 0, 1, 2, ... "
                       "in ascending price); the shop and the rewards find kinds by position");
    kinds_cache() = std::move(read);
    return kinds_cache();
}

// The cache owns the kind; the pointer holds until ResetCache.
const EggConfig* EggConfig::Find(int id) {
    for (auto& k : All())
        if (k->Id == id) return k.get();
    return nullptr;
}

// Forgetting the reported messages as well lets problems in newly read files be logged again.
void EggConfig::ResetCache() {
    kinds_cache().clear();
    kinds_filled() = false;
    reported().clear();
}

// Subtracts the weights from a roll of 0 to 99 until it drops below 0. With {33, 33, 33}, 0 to 32
// give the first kind, 33 to 65 the second and 66 to 98 the third. A roll of 99 ends at 0, passes
// the loop and falls back to the first kind, as any share left over does. Kinds beyond the list
// weigh 0.
const EggConfig* EggConfig::Random(const std::vector<int>& probabilities) {
    const auto& all = All();
    if (all.empty()) return nullptr;
    int r = battle::dice::range(0, 100);
    for (size_t i = 0; i < all.size(); ++i) {
        r -= i < probabilities.size() ? probabilities[i] : 0;
        if (r < 0) return all[i].get();
    }
    return all.front().get();
}

// Lays the five bands end to end over 0 to 99. With 50, 20, 10, 5 and 10, a roll of 72 becomes 22,
// then 2, which is below 10 and gives Tier3. A roll of 95 is reduced to 10 at the coins band, does
// not fit, and gives Nothing.
EggConfig::Reward EggConfig::GetRandomReward() const {
    int r = battle::dice::range(0, 100);
    // The order must match the Reward enumerators, because the index is cast straight to one.
    const int bands[] = {Tier1Probability, Tier2Probability, Tier3Probability, Tier4Probability, CoinsProbability};
    for (int i = 0; i < 5; ++i) {
        // A negative band would otherwise raise the remaining roll and shrink the chances of the
        // bands after it.
        int w = std::max(bands[i], 0);
        if (r < w) return static_cast<Reward>(i);
        r -= w;
    }
    return Reward::Nothing;
}

std::string EggConfig::GetProbabilityDescription() const {
    std::string s;
    s += "TIER 1 PROBABILITY: " + std::to_string(Tier1Probability) + "%\n";
    s += "TIER 2 PROBABILITY: " + std::to_string(Tier2Probability) + "%\n";
    s += "TIER 3 PROBABILITY: " + std::to_string(Tier3Probability) + "%\n";
    s += "TIER 4 PROBABILITY: " + std::to_string(Tier4Probability) + "%\n";
    s += "COINS PROBABILITY: " + std::to_string(CoinsProbability) + "%\n";
    s += "EMPTINESS PROBABILITY: " + std::to_string(static_cast<int>(EmptinessProbability())) + "%\n";
    return s;
}

// ---------------------------------------------------------------------------------------------
// LootboxManager

namespace {
// An empty optional means the store has not been read yet, which differs from a list that was read
// and holds no eggs.
std::optional<LootboxManager::OwnedEggs>& cached() {
    static std::optional<LootboxManager::OwnedEggs> s;
    return s;
}

// The stored text as a list, or nothing when it cannot be read.
std::optional<std::vector<int>> parse_owned(const std::string& text) {
    // Strict by design of its result: one bad element rejects the whole text, so the caller can
    // keep the text aside instead of dropping single eggs.
    auto doc = json_io::parse(text);
    if (!doc || !doc.value.is_object()) return std::nullopt;
    std::vector<int> ids;
    if (!doc.value.contains("ConfigIds")) return ids;  // "{}": no eggs
    const json& list = doc.value["ConfigIds"];
    if (!list.is_array()) return std::nullopt;
    for (const json& v : list) {
        if (!v.is_number_integer()) return std::nullopt;
        long long x = v.get<long long>();
        // Checked on the unsigned value, because a huge one can turn negative when read as long
        // long: 18446744073709551615 would become -1 and pass the range test below.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > 0x7fffffffull) return std::nullopt;
        if (x < INT32_MIN || x > INT32_MAX) return std::nullopt;
        ids.push_back(static_cast<int>(x));
    }
    return ids;
}
}  // namespace

LootboxManager::OwnedEggs& LootboxManager::state() {
    if (cached()) return *cached();
    // Created empty first, so the state exists whichever way the parsing goes.
    cached().emplace();
    std::string text = prefs::get_string(eggs_key(), "{}");
    if (auto ids = parse_owned(text)) {
        cached()->ConfigIds = std::move(*ids);
    } else {
        log::error("stored " + eggs_key() + " cannot be read (" + text.substr(0, 80) + "); it is kept under " +
                   std::string(kUnreadableKey) + " and the owned eggs start empty");
        // The copy has to be made now: the next save writes the new list over the main key.
        prefs::set_string(kUnreadableKey, text);
        prefs::save();
    }
    return *cached();
}

// Rewrites the whole list, so callers change the state first and then save once.
void LootboxManager::save() {
    json doc = json::object();
    doc["ConfigIds"] = state().ConfigIds;
    prefs::set_string(eggs_key(), json_io::dump(doc));
    prefs::save();
}

// The next access reads the store again. Nothing is written here.
void LootboxManager::ResetCache() { cached().reset(); }

int LootboxManager::OwnedEggsCount() { return static_cast<int>(state().ConfigIds.size()); }
const std::vector<int>& LootboxManager::OwnedIds() { return state().ConfigIds; }

// Null has two causes: the position is outside the list, or the stored id has no kind. Both are
// logged once, as the screens may ask repeatedly.
const EggConfig* LootboxManager::GetEggConfigAt(int index) {
    const auto& ids = state().ConfigIds;
    if (index < 0 || index >= static_cast<int>(ids.size())) {
        log_once("owned egg " + std::to_string(index) + " does not exist (" + std::to_string(ids.size()) + " owned)");
        return nullptr;
    }
    const EggConfig* k = EggConfig::Find(ids[static_cast<size_t>(index)]);
    if (!k)
        log_once("owned eggs of kind " + std::to_string(ids[static_cast<size_t>(index)]) +
                 " have no kind in Eggs; they stay stored and cannot be opened");
    return k;
}

// The id is stored without checking that a kind exists for it; GetEggConfigAt deals with unknown
// ids later.
void LootboxManager::AddEgg(int eggId) {
    state().ConfigIds.push_back(eggId);
    save();
}

std::map<int, int> LootboxManager::AddRandomEggs(int count, const std::vector<int>& probabilities) {
    std::map<int, int> added;
    if (count <= 0) return added;
    // Entering 0 for each kind first lets the caller see kinds that were not drawn. A count of 0
    // or less returns before this, with an empty map.
    for (auto& k : EggConfig::All()) added[k->Id] = 0;
    for (int i = 0; i < count; ++i) {
        const EggConfig* k = EggConfig::Random(probabilities);
        if (!k) {
            log::error("no egg kinds in Eggs; " + std::to_string(count - i) + " won eggs are not added");
            break;
        }
        state().ConfigIds.push_back(k->Id);
        ++added[k->Id];
    }
    // One save after the loop covers the eggs added, including those drawn before an early break.
    save();
    return added;
}

// False means no egg was opened and nothing was changed. True covers empty eggs too, with an empty
// dinoId and both numbers 0.
bool LootboxManager::BreakEgg(int index, std::string& dinoId, int& coins, int& dinoCount) {
    dinoId.clear();
    coins = 0;
    dinoCount = 0;
    const EggConfig* kind = GetEggConfigAt(index);
    if (!kind) return false;
    auto& ids = state().ConfigIds;
    // Moves later eggs down by one position, so indices taken before this call are stale. The kind
    // pointer stays good because it points into the kinds list, not into this one.
    ids.erase(ids.begin() + index);
    save();  // before the draw: an egg cannot pay twice
    EggConfig::Reward reward = kind->GetRandomReward();
    // Both ends count: MinDinos 2 and MaxDinos 4 draw from range(2, 5), giving 2, 3 or 4. Reversed
    // bounds give MinDinos without a draw. The branches that award no unit set the count back to
    // 0.
    dinoCount = kind->MaxDinos >= kind->MinDinos ? battle::dice::range(kind->MinDinos, kind->MaxDinos + 1)
                                                 : kind->MinDinos;
    switch (reward) {
        case EggConfig::Reward::Tier1:
        case EggConfig::Reward::Tier2:
        case EggConfig::Reward::Tier3:
        case EggConfig::Reward::Tier4:
            // The reward's value doubles as the zero-based tier, so Tier1 asks for items whose
            // Tier is 0. The call also adds the copies to the owned count.
            dinoId = PurchaseManager::AcquireRandomDino(static_cast<int>(reward), dinoCount);
            // The tier had no shop item, so the egg is reported as empty rather than as copies of
            // nothing.
            if (dinoId.empty()) dinoCount = 0;
            break;
        case EggConfig::Reward::Coins:
            dinoCount = 0;
            // Bounds that are equal or reversed pay MinCoins without a draw.
            coins = kind->MaxCoins > kind->MinCoins ? battle::dice::range(kind->MinCoins, kind->MaxCoins)
                                                    : kind->MinCoins;
            PurchaseManager::Coins(PurchaseManager::Coins() + coins);
            break;
        case EggConfig::Reward::Nothing:
            dinoCount = 0;
            break;
    }
    return true;
}

void LootboxManager::RemoveAllEggs() {
    state().ConfigIds.clear();
    save();
}

void LootboxManager::LoadEggsScene() { scenes::load("ZTEggs"); }

// ---------------------------------------------------------------------------------------------
// EggSelector

namespace {
// Accepts null, since there is no previous selection on the first click, and an entry without an
// outline is left as it is.
void set_outline(EggSelector* e, bool on) {
    if (!e) return;
    if (auto* o = e->get_component<ui::Outline>()) o->set_enabled(on);
}
}  // namespace

// The callback decides: if it is missing or returns false, the previous entry keeps both its
// outline and its place as the current one. The old outline is cleared before the new one is set,
// so clicking the current entry again leaves it outlined.
void EggSelector::OnClick() {
    if (!OnEggSelected || !OnEggSelected(Index)) return;
    set_outline(s_Current, false);
    s_Current = this;
    set_outline(this, true);
}

// The current selection is a raw static pointer, and the next click would use it to clear an
// outline, so it must not outlive the entry.
void EggSelector::on_destroy() {
    if (s_Current == this) s_Current = nullptr;
}

void EggSelector::describe(TypeBuilder<EggSelector>& t) {
    t.name("EggSelector").field("Index", &EggSelector::Index).method("OnClick", &EggSelector::OnClick);
}

namespace {
// A grid entry made from the template under `parent`, showing `icon`.
EggSelector* make_entry(const Template& tmpl, Transform* parent, int index, const std::string& icon) {
    // The parent places the entry, so position and scale are set to neutral values whatever the
    // template carries.
    GameObject* g = instantiate(tmpl, parent);
    if (!g) return nullptr;
    g->set_name("Egg" + std::to_string(index));
    g->transform().set_local_position(Vec3());
    g->transform().set_local_scale(Vec3::one());
    auto* e = g->get_component<EggSelector>();
    if (!e) {
        log::error("egg grid: the entry template has no EggSelector");
        // Without a selector the entry could not be clicked, so the copy is removed and the caller
        // skips this index.
        destroy(g);
        return nullptr;
    }
    e->Index = index;
    // Entries start without an outline; OnClick switches it on for the accepted one.
    if (auto* o = g->get_component<ui::Outline>()) o->set_enabled(false);
    ui::Image* img = nullptr;
    // The first direct child with an image is preferred over an image on the entry itself, which
    // serves as the fallback.
    for (Transform* c : g->transform().children())
        if ((img = c->game_object().get_component<ui::Image>())) break;
    if (!img) img = g->get_component<ui::Image>();
    if (img) img->sprite = icon;
    return e;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// EggShopUI

void EggShopUI::refresh_labels() {
    if (TotalCoinsText) TotalCoinsText->set_text(eng::format("{0} coins", PurchaseManager::Coins()));
    if (OwnedEggsCountText) OwnedEggsCountText->set_text("Owned eggs: " + std::to_string(LootboxManager::OwnedEggsCount()));
    const EggConfig* k = EggConfig::Find(m_CurrentSelectedIdx);
    if (EggPriceText) EggPriceText->set_text(k ? "Price: " + std::to_string(k->Price) : "");
}

void EggShopUI::start() {
    refresh_labels();
    if (!ItemPrefab || !ItemsParent) {
        log::error("egg shop: no entry template or grid; no kinds are shown");
        return;
    }
    const auto& all = EggConfig::All();
    // The callbacks hold a Ref and test it when clicked, so an entry that outlasts the screen has
    // its click refused.
    Ref<EggShopUI> self = this;
    for (size_t i = 0; i < all.size(); ++i) {
        EggSelector* e = make_entry(*ItemPrefab, ItemsParent.get(), static_cast<int>(i), all[i]->Icon);
        if (!e) continue;
        e->OnEggSelected = [self](int pos) {
            EggShopUI* s = self.get();
            return s && !s->is_destroying() && s->Select(pos);
        };
        entries_.emplace_back(e);
    }
    // Selecting through OnClick sets the outline as well as the panel, which a direct call to
    // Select would not.
    if (!entries_.empty() && entries_.front()) entries_.front()->OnClick();
}

// The position is looked up as an Id, which works because ids are expected to follow price order.
// It returns true even when no kind is found, so the outline still moves while the button is
// disabled.
bool EggShopUI::Select(int position) {
    m_CurrentSelectedIdx = position;
    const EggConfig* k = EggConfig::Find(position);
    if (!k) {
        log_once("egg shop: no kind with the Id " + std::to_string(position) + "; nothing to sell there");
        if (EggDescription) EggDescription->set_text("");
        if (PurchaseButton) PurchaseButton->interactable = false;
        refresh_labels();
        return true;
    }
    if (EggDescription) EggDescription->set_text(k->GetProbabilityDescription());
    if (PurchaseButton) PurchaseButton->interactable = PurchaseManager::Coins() >= k->Price;
    refresh_labels();
    return true;
}

void EggShopUI::Purchase() {
    const EggConfig* k = EggConfig::Find(m_CurrentSelectedIdx);
    // Checked again because the balance may have changed since the button was last enabled.
    if (!k || PurchaseManager::Coins() < k->Price) return;
    PurchaseManager::Coins(PurchaseManager::Coins() - k->Price);
    if (PurchaseEffect) {
        if (GameObject* fx = instantiate(*PurchaseEffect, EffectParent.get())) {
            fx->transform().set_local_position(Vec3());
            fx->transform().set_local_scale(Vec3::one());
            fx->transform().set_local_rotation(Quat());
        }
    }
    // After paying, the coins may no longer cover a second egg: with 250 coins and a price of 200,
    // 50 remain and the button goes off.
    if (PurchaseButton) PurchaseButton->interactable = PurchaseManager::Coins() >= k->Price;
    LootboxManager::AddEgg(k->Id);
    log::info("egg bought: kind " + std::to_string(k->Id));
    // Comes after AddEgg so that the new egg is in the count shown.
    refresh_labels();
}

void EggShopUI::describe(TypeBuilder<EggShopUI>& t) {
    t.name("EggShopUI")
        .field("ItemPrefab", &EggShopUI::ItemPrefab)
        .field("ItemsParent", &EggShopUI::ItemsParent)
        .field("EggDescription", &EggShopUI::EggDescription)
        .field("PurchaseButton", &EggShopUI::PurchaseButton)
        .field("TotalCoinsText", &EggShopUI::TotalCoinsText)
        .field("EggPriceText", &EggShopUI::EggPriceText)
        .field("PurchaseEffect", &EggShopUI::PurchaseEffect)
        .field("EffectParent", &EggShopUI::EffectParent)
        .field("OwnedEggsCountText", &EggShopUI::OwnedEggsCountText)
        .method("Purchase", &EggShopUI::Purchase);
}

// ---------------------------------------------------------------------------------------------
// LootboxUI

void LootboxUI::Scale::describe(RecordBuilder<Scale>& b) { b.field("Id", &Scale::Id).field("Value", &Scale::Value); }

void LootboxUI::effects(bool on) {
    for (auto& e : BgEffects)
        if (e) e->set_active(on);
}

void LootboxUI::on_enable() {
    if (!started_) return;  // the start routine does the first build
    if (ScrollView) ScrollView->set_active(true);
    // A start routine cut short by hiding the screen may have left the grid switched off.
    if (GridContent) GridContent->game_object().set_active(true);
    // The owned eggs may have changed while the screen was hidden, so the entries and their
    // positions are made anew.
    rebuild_grid();
    refresh_panel();
    effects(false);
}

void LootboxUI::on_disable() {
    // The reward body is a separate object in the world and would stay visible after the screen is
    // gone.
    if (m_Dino) destroy(m_Dino.get());
    m_Dino.reset();
    effects(false);
    // Hiding the screen ends its routines: an egg caught mid-flight goes back to its place, and the
    // selection lock it held is released (else every later selection would be refused).
    if (m_Animating && Egg && started_) Egg->transform().set_position(m_InitialEggPosition);
    m_Animating = false;
    if (Egg) Egg->set_active(false);  // the egg stands in the world, outside the hidden panel
}

void LootboxUI::start() { start_routine(begin(), "begin"); }

Routine LootboxUI::begin() {
    // Lets on_enable and on_disable do their work from here on; before this there is no recorded
    // egg position to return to.
    started_ = true;
    for (auto& b : DebugButtons)
        if (b) b->set_active(Engine::development_build());
    effects(false);
    m_Source = get_component<AudioSource>();
    if (RewardImage) RewardImage->game_object().set_active(false);
    // Recorded before the first flight, because the animation and on_disable both bring the egg
    // back to this point.
    if (Egg) m_InitialEggPosition = Egg->transform().position();
    rebuild_grid();
    EggSelector* first = nullptr;
    // Entries already marked for destruction can still be listed as children, so they are passed
    // over. The first live one is opened through its normal click.
    if (GridContent)
        for (Transform* c : GridContent->children())
            if (auto* e = c->game_object().get_component<EggSelector>(); e && !e->is_destroying()) {
                first = e;
                break;
            }
    if (first) first->OnClick();
    else refresh_panel();
    if (GridContent) {
        GameObject& grid = GridContent->game_object();
        grid.set_active(false);
        co_await next_frame();
        grid.set_active(true);
    }
}

void LootboxUI::rebuild_grid() {
    if (!GridContent) return;
    for (Transform* c : GridContent->children()) destroy(&c->game_object());
    if (!EggGridItem) {
        log_once("egg screen: no grid entry template; the owned eggs are not listed");
        return;
    }
    // As in the shop, a Ref guards against clicks that arrive after the screen has gone.
    Ref<LootboxUI> self = this;
    const auto& ids = LootboxManager::OwnedIds();
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        const EggConfig* k = LootboxManager::GetEggConfigAt(i);
        // The index still advances, so entries carry true list positions: with ids 0, 7, 1 and no
        // kind 7, the entries have Index 0 and 2.
        if (!k) continue;  // a kind that is gone: kept in the store, not offered
        EggSelector* e = make_entry(*EggGridItem, GridContent.get(), i, k->Icon);
        if (!e) continue;
        e->OnEggSelected = [self](int idx) {
            LootboxUI* s = self.get();
            return s && !s->is_destroying() && s->OnEggSelected(idx);
        };
    }
}

// Brings the panel into line with the current state. Without eggs, the egg and its button are
// hidden; with a chosen egg, they and the probabilities are shown. With eggs but no choice yet,
// the egg and the button stay as they are.
void LootboxUI::refresh_panel() {
    if (OkButton) OkButton->game_object().set_active(false);
    if (RewardImage) RewardImage->game_object().set_active(false);
    if (LootboxManager::OwnedEggsCount() == 0) {
        if (RewardText) RewardText->set_text("no eggs");
        if (Egg) Egg->set_active(false);
        if (OpenEggButton) OpenEggButton->game_object().set_active(false);
        effects(false);
        return;
    }
    if (RewardText) RewardText->set_text("");
    if (m_CurrentEggIdx >= 0) {
        const EggConfig* k = LootboxManager::GetEggConfigAt(m_CurrentEggIdx);
        if (Egg) Egg->set_active(true);
        // An egg whose kind is gone can be shown but not opened.
        if (OpenEggButton) OpenEggButton->game_object().set_active(k != nullptr);
        if (ProbabilitiesText) ProbabilitiesText->set_text(k ? k->GetProbabilityDescription() : "");
    }
}

// A false result makes the clicked entry keep its old look, so the outline does not run ahead of
// the egg on display.
bool LootboxUI::OnEggSelected(int index) {
    effects(false);
    if (m_Animating) return false;
    m_Animating = true;  // set at once: a second click in the same frame is refused too
    start_routine(select_routine(index), "select");
    return true;
}

Routine LootboxUI::select_routine(int index) {
    m_Animating = true;
    if (RewardImage) RewardImage->game_object().set_active(false);
    if (ProbabilitiesText) ProbabilitiesText->set_text("");
    // Choosing the egg already on display skips the flight and just releases the lock. After an
    // opening the current index is -1, so even the same position counts as a new egg.
    if (index != m_CurrentEggIdx) {
        if (RewardText) RewardText->set_text("");
        co_await start_routine(egg_animation(), "egg");
        // Set after the flight, so the panel describes the new egg when it has arrived and not
        // while the old one is leaving.
        m_CurrentEggIdx = index;
        refresh_panel();
        if (Egg && LootboxManager::OwnedEggsCount() > 0) Egg->set_active(true);
    }
    m_Animating = false;
}

// The egg rises out of view, is moved 60 units to the side and slides back in. At 400 units per
// second the slide takes about 0.15 seconds. The object can vanish during a frame wait, so the Ref
// is tested again after each one.
Routine LootboxUI::egg_animation() {
    if (m_Dino) destroy(m_Dino.get());
    m_Dino.reset();
    if (ProbabilitiesText) ProbabilitiesText->set_text("");
    if (!Egg) co_return;
    Ref<GameObject> egg = Egg;
    while (egg && egg->transform().position().y < 60) {
        Vec3 p = egg->transform().position();
        p.y += 400 * Time::delta_time();
        egg->transform().set_position(p);
        co_await next_frame();
    }
    if (!egg) co_return;
    // The egg is inactive after an opening, so it must be switched on for the way in.
    egg->set_active(true);
    egg->transform().set_position(m_InitialEggPosition + Vec3(60, 0, 0));
    egg->transform().set_rotation(Quat::euler(0, static_cast<float>(battle::dice::range(0, 360)), 0));
    while (egg && egg->transform().position().x > m_InitialEggPosition.x) {
        Vec3 p = egg->transform().position();
        p.x -= 400 * Time::delta_time();
        egg->transform().set_position(p);
        co_await next_frame();
    }
    // The last step usually overshoots: with frames of 0.02 seconds a step is 8 units, so the
    // offset goes from 4 to -4. Setting the position keeps such errors from adding up.
    if (egg) egg->transform().set_position(m_InitialEggPosition);
}

void LootboxUI::BreakCurrentEgg() {
    // Opening is refused without a chosen egg and during a flight. Since the index is set to -1
    // below, a second press cannot open another egg unseen.
    if (m_CurrentEggIdx < 0 || m_Animating) return;
    std::string dino;
    int coins = 0, count = 0;
    int opened = m_CurrentEggIdx;
    if (!LootboxManager::BreakEgg(opened, dino, coins, count)) return;
    if (OkButton) OkButton->game_object().set_active(true);
    // Must run while the egg still stands in place, because the reward body appears at the egg's
    // position.
    show_reward(dino, coins, count);
    // BreakEgg shifted the later eggs down, so the old entries would point at the wrong ones.
    rebuild_grid();
    if (OpenEggButton) OpenEggButton->game_object().set_active(false);
    if (ProbabilitiesText) ProbabilitiesText->set_text("");
    if (Egg) Egg->set_active(false);
    int left = LootboxManager::OwnedEggsCount();
    // The following egg has moved into the opened position, so that position is offered next,
    // limited to the end of the list: opening index 4 of 5 leaves 4 eggs and gives min(4, 3) = 3.
    if (left > 0) m_NextIdx = std::min(opened, left - 1);
    m_CurrentEggIdx = -1;
}

// Matches by prefix, so an entry "rex" also covers an item "rex_b". The first match wins, which
// means a longer prefix must stand before a shorter one that it begins with.
float LootboxUI::scale_of(const std::string& id) const {
    for (auto& s : Scales)
        if (!s.Id.empty() && id.rfind(s.Id, 0) == 0) return s.Value;
    return DinoScale;
}

// Display only: BreakEgg has already stored the units or coins, so a missing part of the screen
// costs the player nothing.
void LootboxUI::show_reward(const std::string& dinoId, int coins, int dinoCount) {
    if (RewardText) RewardText->set_text("");
    if (RewardImage) RewardImage->game_object().set_active(false);
    const ShopItem* item = dinoId.empty() ? nullptr : ShopItem::Find(dinoId);
    if (item && item->Prefab) {
        Unit* unit = nullptr;
        if (m_Dino) destroy(m_Dino.get());
        m_Dino.reset();
        if (ScrollView) ScrollView->set_active(false);
        Vec3 at = Egg ? Egg->transform().position() : m_InitialEggPosition;
        GameObject* body = instantiate(*item->Prefab, at, Quat::euler(0, -90, 0));
        if (body) {
            float s = scale_of(item->Id);
            body->transform().set_local_scale(Vec3(s, s, s));
            // Set before walk_in starts, as the routine takes its body from this field. NextEgg
            // and on_disable use it to remove the body.
            m_Dino = body;
            unit = Unit::GetUnit(body);
        }
        // A prefab may yield no unit; the item's Id and the default speed then stand in for the
        // unit's own values.
        std::string name = unit ? unit->Name : item->Id;
        if (RewardText)
            RewardText->set_text(std::to_string(dinoCount) + "x " + name + " (tier " + std::to_string(item->Tier + 1) + ")");
        if (unit && !unit->AttackSounds.empty() && m_Source) {
            auto& clip = unit->AttackSounds[static_cast<size_t>(
                battle::dice::range(0, static_cast<int>(unit->AttackSounds.size())))];
            if (clip) m_Source->play_one_shot(clip);
        }
        log::info("egg reward: " + (RewardText ? RewardText->text : std::string()) + " = " + item->Id + " +" +
                  std::to_string(dinoCount));
        effects(true);
        start_routine(walk_in(unit ? unit->GetSpeed() : Unit::DefaultSpeed), "walk");
        return;
    }
    // A coin reward of 0 falls through and is shown as an empty egg.
    if (coins > 0) {
        if (ScrollView) ScrollView->set_active(false);
        if (RewardImage) {
            RewardImage->sprite = CoinsSprite;
            RewardImage->game_object().set_active(true);
        }
        PlayRandomCoinSound();
        if (RewardText) RewardText->set_text(eng::format("{0} coins", coins));
        log::info("egg reward: " + (RewardText ? RewardText->text : eng::format("{0} coins", coins)));
        effects(true);
        return;
    }
    if (RewardText) RewardText->set_text("the egg was empty");
    log::info("egg reward: the egg was empty");
}

// Places the body 10 units along x from its spot and walks it back, so a speed of 5 takes about 2
// seconds. The speed must be above 0 for the walk to end. The walk stops at the first position
// past the target.
Routine LootboxUI::walk_in(float speed) {
    Ref<GameObject> dino = m_Dino;
    if (!dino) co_return;
    Animator* anim = dino->get_component_in_children<Animator>();
    Ref<Animator> animator = anim;
    if (anim) anim->set_bool("Start", true);
    Vec3 target = dino->transform().position();
    dino->transform().set_position(target + Vec3(10, 0, 0));
    // NextEgg or hiding the screen can destroy the body during the walk; the Ref then reads as
    // null and the loop ends.
    while (dino && dino->transform().position().x >= target.x) {
        Vec3 p = dino->transform().position();
        p.x -= Time::delta_time() * speed;
        dino->transform().set_position(p);
        co_await next_frame();
    }
    // Held in its own Ref, because the walk may have ended through the loss of the body and its
    // animator.
    if (Animator* a = animator.get()) {
        a->set_bool("Start", false);
        a->set_trigger("Idle");
    }
}

void LootboxUI::NextEgg() {
    if (ScrollView) ScrollView->set_active(true);
    if (m_Dino) destroy(m_Dino.get());
    m_Dino.reset();
    if (OkButton) OkButton->game_object().set_active(false);
    // With no eggs left, the stored next index has no meaning, so the panel goes straight to its
    // "no eggs" state.
    if (LootboxManager::OwnedEggsCount() == 0) {
        refresh_panel();
        return;
    }
    // Searches by Index and not by child order, since eggs without a kind have no entry and
    // entries being destroyed may still be listed. If none matches, the panel is refreshed without
    // a selection.
    if (GridContent)
        for (Transform* c : GridContent->children())
            if (auto* e = c->game_object().get_component<EggSelector>(); e && !e->is_destroying() && e->Index == m_NextIdx) {
                e->OnClick();
                return;
            }
    refresh_panel();
}

void LootboxUI::GoBackToShop() { PurchaseManager::LoadShopScene(); }

void LootboxUI::PlayRandomCoinSound() {
    // Also keeps the random draw from being asked for an index into an empty list.
    if (CoinSounds.empty() || !m_Source) return;
    auto& clip = CoinSounds[static_cast<size_t>(battle::dice::range(0, static_cast<int>(CoinSounds.size())))];
    if (clip) m_Source->play_one_shot(clip);
}

void LootboxUI::DebugAddEgg() {
    // The three shares cover 99 of 100 rolls; Random gives the remaining one to the first kind.
    LootboxManager::AddRandomEggs(10, {33, 33, 33});
    rebuild_grid();
    refresh_panel();
}

void LootboxUI::DebugRemoveAllEggs() { LootboxManager::RemoveAllEggs(); }

void LootboxUI::describe(TypeBuilder<LootboxUI>& t) {
    t.name("LootboxUI")
        .field("CoinSounds", &LootboxUI::CoinSounds)
        .field("RewardText", &LootboxUI::RewardText)
        .field("EggGridItem", &LootboxUI::EggGridItem)
        .field("GridContent", &LootboxUI::GridContent)
        .field("OpenEggButton", &LootboxUI::OpenEggButton)
        .field("ProbabilitiesText", &LootboxUI::ProbabilitiesText)
        .field("RewardImage", &LootboxUI::RewardImage)
        .field("Egg", &LootboxUI::Egg)
        .field("OkButton", &LootboxUI::OkButton)
        .field("CoinsSprite", &LootboxUI::CoinsSprite)
        .field("ScrollView", &LootboxUI::ScrollView)
        .field("DinoScale", &LootboxUI::DinoScale)
        .field("BgEffects", &LootboxUI::BgEffects)
        .field("Scales", &LootboxUI::Scales)
        .field("DebugButtons", &LootboxUI::DebugButtons)
        .method("BreakCurrentEgg", &LootboxUI::BreakCurrentEgg)
        .method("NextEgg", &LootboxUI::NextEgg)
        .method("GoBackToShop", &LootboxUI::GoBackToShop)
        .method("PlayRandomCoinSound", &LootboxUI::PlayRandomCoinSound)
        .method("DebugAddEgg", &LootboxUI::DebugAddEgg)
        .method("DebugRemoveAllEggs", &LootboxUI::DebugRemoveAllEggs);
}

// ---------------------------------------------------------------------------------------------
// EggTabs

void EggTabs::start() { Show(Selected); }

// Selected is both the tab opened at start and the last one shown. A bad index is refused before
// anything changes, so the visible panel stays.
void EggTabs::Show(int index) {
    if (index < 0 || index >= static_cast<int>(Panels.size())) {
        log::error(describe_self() + ": no panel " + std::to_string(index));
        return;
    }
    Selected = index;
    for (size_t i = 0; i < Panels.size(); ++i)
        if (Panels[i]) Panels[i]->set_active(static_cast<int>(i) == index);
    // The button of the open tab is disabled, so it marks the choice and cannot be pressed again.
    // With index 1 of 3, buttons 0 and 2 stay usable.
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i]) Buttons[i]->interactable = static_cast<int>(i) != index;
}

void EggTabs::describe(TypeBuilder<EggTabs>& t) {
    t.name("EggTabs")
        .field("Buttons", &EggTabs::Buttons)
        .field("Panels", &EggTabs::Panels)
        .field("Selected", &EggTabs::Selected)
        .method("Show", &EggTabs::Show);
}

void register_egg_types() {
    register_type<EggTabs>();
    register_type<EggSelector>();
    register_type<EggShopUI>();
    register_type<LootboxUI>();
    // These statics outlive the scene objects, so an engine reset has to drop them: the owned eggs
    // are then read from the store again and no old entry counts as selected.
    Engine::add_reset_hook([] {
        LootboxManager::ResetCache();
        EggSelector::s_Current = nullptr;
    });
}
