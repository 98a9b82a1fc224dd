/*
 * Runs the shop screen: tabs choose a group of items, a carousel holds the group, and a panel
 * describes, sells and upgrades the focused item. SelectTier hands the chosen group to the
 * ItemSelector, and each ShopItemInstance creates the body of its item while enabled. SelectorUI
 * asks the carousel each frame what is focused and rewrites its texts when the focus moves or
 * PurchaseManager::Dirty is set. Coins, counts and levels are held by PurchaseManager, so the
 * panel reads them anew at each refresh instead of keeping copies.
 */
#include "battle/shop.h"

#include "battle/eggs.h"
#include "battle/unit.h"
#include "platform/audio.h"
#include "platform/describe.h"

using namespace eng;

// ---------------------------------------------------------------------------------------------
// SelectTier

void SelectTier::start() {
    // Items the shop panel cannot show are named once here; the carousel still holds them.
    for (auto& g : Tiers) {
        // An empty group is passed over here; Activate reports it when its tab is chosen.
        if (!g) continue;
        // This pass only logs. An item without its parts stays in the group, and CurrentShopItem
        // later gives null for it.
        for (Transform* c : g->transform().children()) {
            auto* inst = c->game_object().get_component_in_children<ShopItemInstance>(true);
            if (!inst) log::error("shop: " + c->game_object().path() + " has no ShopItemInstance; the panel skips it");
            else if (!inst->Item) log::error("shop: " + c->game_object().path() + " has no ShopItem; the panel skips it");
        }
    }
    if (Buttons.size() > Tiers.size())
        log::error(describe_self() + ": " + std::to_string(Buttons.size()) + " tabs but " +
                   std::to_string(Tiers.size()) + " item groups; the extra tabs do nothing");
    // Shows the starting tab before any listener is attached; later changes of tab come from the
    // clicks.
    Activate(m_SelectedTierIndex);
    // The listeners belong to the buttons, which may outlive this object. They hold a Ref instead
    // of `this`, so a late click finds null and returns.
    Ref<SelectTier> self = this;
    for (size_t i = 0; i < Buttons.size(); ++i) {
        ui::Button* b = Buttons[i].get();
        if (!b) continue;
        // Captured by value, so each button keeps its own tab number after the loop has moved on.
        int k = static_cast<int>(i);
        b->on_click.add_listener([self, k] {
            SelectTier* s = self.get();
            if (!s || s->is_destroying()) return;
            s->m_SelectedTierIndex = k;
            s->Activate(k);
        });
    }
}

void SelectTier::on_destroy() {
    // Empties the whole listener list of each button, not just the listeners added in start.
    for (auto& b : Buttons)
        if (ui::Button* x = b.get()) x->on_click.remove_all_listeners();
}

void SelectTier::Activate(int index) {
    // Checked before anything changes, so a tab without a group leaves the buttons and the
    // carousel as they were.
    if (index < 0 || index >= static_cast<int>(Tiers.size()) || !Tiers[static_cast<size_t>(index)]) {
        log::error(describe_self() + ": tab " + std::to_string(index) + " has no item group; it does nothing");
        return;
    }
    // The chosen tab's button is disabled and the others enabled, so the open tab cannot be
    // clicked again. With index 1 of three tabs, buttons 0 and 2 stay clickable.
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (ui::Button* b = Buttons[i].get()) b->interactable = static_cast<int>(i) != index;
    // A Selector set in the scene wins; otherwise the scene is searched at each activation.
    ItemSelector* sel = Selector ? Selector.get() : find_object_of_type<ItemSelector>();
    if (!sel) {
        log::error(describe_self() + ": no carousel in the scene");
        return;
    }
    sel->ReplaceItems(Tiers[static_cast<size_t>(index)].get());
}

void SelectTier::describe(TypeBuilder<SelectTier>& t) {
    t.name("SelectTier")
        .field("Buttons", &SelectTier::Buttons)
        .field("Tiers", &SelectTier::Tiers)
        .field("Selector", &SelectTier::Selector)
        .method("Activate", &SelectTier::Activate);
}

// ---------------------------------------------------------------------------------------------
// ShopItemInstance

void ShopItemInstance::on_enable() {
    if (!Item || !Item->Prefab) {
        log::error("shop: " + game_object().path() + " has no ShopItem with a body; it shows nothing");
        return;
    }
    // The body exists only between on_enable and on_disable, as a child of this item. Without a
    // shop item or prefab the item stays empty and the gap is logged.
    GameObject* body = instantiate(*Item->Prefab, &transform());
    if (!body) return;
    // Set after parenting, so position and rotation are relative to the item. The scale is forced
    // to one, whatever the prefab's own root scale was.
    body->transform().set_local_position(InstanceLocalPosition);
    body->transform().set_local_rotation(Quat::euler(InstanceLocalRotation));
    body->transform().set_local_scale(Vec3::one());
    m_ItemInstance = body;
}

void ShopItemInstance::on_disable() {
    if (GameObject* b = m_ItemInstance.get()) destroy(b);
    // Cleared at once, so nothing reaches the old body through this reference and the next
    // on_enable starts fresh.
    m_ItemInstance.reset();
}

void ShopItemInstance::describe(TypeBuilder<ShopItemInstance>& t) {
    t.name("ShopItemInstance")
        .field("Item", &ShopItemInstance::Item)
        .field("InstanceLocalPosition", &ShopItemInstance::InstanceLocalPosition)
        .field("InstanceLocalRotation", &ShopItemInstance::InstanceLocalRotation);
}

// ---------------------------------------------------------------------------------------------
// SelectorUI

namespace {
// Passing true includes inactive children, so an item that is switched off is still found.
ShopItemInstance* instance_in(GameObject* o) {
    return o ? o->get_component_in_children<ShopItemInstance>(true) : nullptr;
}
// The unit shown in a carousel item: a unit object under it, else the unit of a skin variant's template.
Unit* unit_in(GameObject* o) {
    if (!o) return nullptr;
    if (Unit* u = o->get_component_in_children<Unit>(true)) return u;
    // `m_ItemInstance` is set only while the item is enabled, so a skin variant that is switched
    // off gives no unit by this path.
    ShopItemInstance* inst = instance_in(o);
    return inst && inst->m_ItemInstance ? Unit::GetUnit(inst->m_ItemInstance.get()) : nullptr;
}
void set_text(const Ref<ui::Text>& t, const std::string& s) {
    if (ui::Text* x = t.get()) x->set_text(s);
}
void show_text(const Ref<ui::Text>& t, bool on) {
    if (ui::Text* x = t.get()) x->game_object().set_active(on);
}
// A layer belongs to one object and is not inherited, so the whole tree is walked.
void set_layer_deep(GameObject& g, int layer) {
    g.set_layer(layer);
    for (Transform* c : g.transform().children()) set_layer_deep(c->game_object(), layer);
}
}  // namespace

// Looks up the parents once and keeps the result; while none is found, each call tries again.
ItemSelector* SelectorUI::selector() {
    if (!manager) manager = get_component_in_parent<ItemSelector>(true);
    return manager.get();
}

// Null when there is no carousel, nothing is focused, or the focused object has no
// ShopItemInstance or no Item. Callers must allow for that.
ShopItem* SelectorUI::CurrentShopItem() {
    ItemSelector* s = selector();
    const SelectorItem* f = s ? s->Focused() : nullptr;
    ShopItemInstance* inst = f ? instance_in(f->object.get()) : nullptr;
    return inst ? inst->Item.get() : nullptr;
}

void SelectorUI::start() {
    m_AllItems = ShopItem::GetAll();
    refresh_battle_button();
}

// A battle can be started only once at least one item has been bought. It relies on `m_AllItems`,
// filled in start just before the first call.
void SelectorUI::refresh_battle_button() {
    if (ui::Button* b = BattleButton.get()) b->interactable = PurchaseManager::AnyItemPurchased(m_AllItems);
}

void SelectorUI::update() {
    ItemSelector* s = selector();
    const SelectorItem* f = s ? s->Focused() : nullptr;
    GameObject* focused = f ? f->object.get() : nullptr;
    ShopItem* item = CurrentShopItem();
    // Polling catches both reasons to redraw: a new focus, or purchase data that changed while the
    // focus stayed. Dirty is shared and is cleared only when there is a shop item to show, so a
    // change made before that is not lost.
    if (focused && item && (focused != m_LastSelectedItem.get() || PurchaseManager::Dirty)) {
        PurchaseManager::Dirty = false;
        // The sound goes with the refresh, so a Dirty refresh plays it again for the same item. It
        // needs a first attack sound and an AudioSource on the unit.
        if (Unit* u = unit_in(focused); u && !u->AttackSounds.empty() && u->AttackSounds.front()) {
            if (auto* src = u->get_component<AudioSource>()) src->play_one_shot(u->AttackSounds.front());
        }
        UpdateSelectedItemUI(f);
        refresh_purchase_texts();
    }
    // Recorded even when the focused object has no shop item, so moving from A to such an object
    // and back to A refreshes A again.
    m_LastSelectedItem = focused;
}

void SelectorUI::UpdateSelectedItemUI(GameObject* item) {
    ItemSelector* s = selector();
    UpdateSelectedItemUI(s ? s->ItemOf(item) : nullptr);
}

// A null item clears the name and the amount but leaves the description texts as they were. An
// item with no ShopItem is described at level 0.
void SelectorUI::UpdateSelectedItemUI(const SelectorItem* item) {
    ItemSelected = item ? item->object.get() : nullptr;
    set_text(TextSelectedName, item ? item->name : "");
    if (item) {
        Unit* u = unit_in(item->object.get());
        ShopItemInstance* inst = instance_in(item->object.get());
        int level = inst && inst->Item ? PurchaseManager::GetLevel(*inst->Item) : 0;
        if (u) {
            set_text(TextItemData, u->GetDescription(level));
            set_text(AbilitiesText, u->GetAbilitiesDescription(level));
        }
        // Comes after the unit's description on purpose of order: the locked message must replace
        // it, not be replaced by it.
        if (item->locked) set_text(TextItemData, ItemLocked);
    }
    set_text(TextItemAmount, item ? std::to_string(item->amount) : "");
}

// Without a current shop item the texts and buttons keep their last state. Otherwise both buttons
// follow what PurchaseManager allows now, so they must be refreshed after coins or counts change.
void SelectorUI::refresh_purchase_texts() {
    ShopItem* item = CurrentShopItem();
    if (!item) return;
    set_text(OwnedText, eng::format("Owned: {0} / {1}", PurchaseManager::GetPurchasedCount(*item), item->MaxCount));
    set_text(PriceText, eng::format("Price: {0}", item->Price));
    set_text(UpgradePriceText, eng::format("Upgrade Price: {0}", item->UpgradePrice));
    set_text(TextTotalCoins, eng::format("{0} coins", PurchaseManager::Coins()));
    if (ui::Button* b = PurchaseButton.get()) b->interactable = PurchaseManager::CanPurchase(item);
    if (ui::Button* b = UpgradeButton.get()) b->interactable = PurchaseManager::CanUpgrade(item);
}

void SelectorUI::show_effect(const std::shared_ptr<Template>& fx) {
    ItemSelector* s = selector();
    const SelectorItem* f = s ? s->Focused() : nullptr;
    if (!fx || !f || !f->object) return;
    Transform& it = f->object->transform();
    // The effect starts at the item's first child if it has one, else at the item itself, shifted
    // by EffectOffset in world space.
    Vec3 at = (it.child_count() > 0 ? it.child(0)->position() : it.position()) + EffectOffset;
    if (GameObject* g = instantiate(*fx, at, Quat(), nullptr)) {
        // The effect and all its children move to the UI layer. If no layer has that name the
        // index is negative and the effect keeps its own layers.
        int ui_layer = layers::from_name("UI");
        if (ui_layer >= 0) set_layer_deep(*g, ui_layer);
    }
}

void SelectorUI::Purchase() {
    show_effect(PurchaseEffect);
    ShopItem* item = CurrentShopItem();
    PurchaseManager::Purchase(item);
    if (item) log::info("purchased " + item->Id + " " + std::to_string(PurchaseManager::GetPurchasedCount(*item)));
    // Both refreshes come after the purchase, so they show the new count and coins, and a first
    // purchase can unlock the battle button.
    refresh_purchase_texts();
    refresh_battle_button();
}

void SelectorUI::Upgrade() {
    show_effect(UpgradeEffect);
    ShopItem* item = CurrentShopItem();
    PurchaseManager::Upgrade(item);
    if (item) log::info("upgraded " + item->Id + " to level " + std::to_string(PurchaseManager::GetLevel(*item)));
}

void SelectorUI::SelectItem(const SelectorItem* item) {
    if (!item) return;
    // The amount is tested before the lock, so a locked item with none left shows NoAmount, not
    // SelectLocked.
    if (item->amount <= 0) {
        set_text(TextItemData, NoAmount);
        return;
    }
    if (item->locked) {
        set_text(TextItemData, SelectLocked);
        return;
    }
    if (ItemSelector* s = selector()) {
        // The choice is announced with the item's object first, and only then does the carousel
        // carry out its Select.
        s->RaiseItemChosen(item->object.get());
        s->Select();
    }
}

// Takes the focused item, so it can be called without an argument; with nothing focused,
// SelectItem gets null and returns.
void SelectorUI::SelectFocused() {
    ItemSelector* s = selector();
    SelectItem(s ? s->Focused() : nullptr);
}

void SelectorUI::HideHighLight(bool hide) {
    if (GameObject* h = HighLight.get()) h->set_active(!hide);
}

// Switches the text objects on or off without changing their contents, so they come back with the
// same words.
void SelectorUI::HideAllItemData(bool hide) {
    show_text(TextSelectedName, !hide);
    show_text(TextItemAmount, !hide);
    show_text(TextItemData, !hide);
}

void SelectorUI::HideName(bool hide) { show_text(TextSelectedName, !hide); }

// Copies the world position once; the highlight does not follow the item if it moves later.
void SelectorUI::MoveHighlight(GameObject* item) {
    if (GameObject* h = HighLight.get(); h && item) h->transform().set_position(item->transform().position());
}

void SelectorUI::ResetPurchase() {
    if (ItemSelector* s = selector()) s->RestoreDefaults();
}

void SelectorUI::StartBattle() { scenes::load("Levels"); }
void SelectorUI::LoadEggScene() { LootboxManager::LoadEggsScene(); }

// The exposed name "SelectItem" runs SelectFocused, the form without an argument, and not the C++
// method called SelectItem.
void SelectorUI::describe(TypeBuilder<SelectorUI>& t) {
    t.name("SelectorUI")
        .field("manager", &SelectorUI::manager)
        .field("PurchaseButton", &SelectorUI::PurchaseButton)
        .field("BattleButton", &SelectorUI::BattleButton)
        .field("OwnedText", &SelectorUI::OwnedText)
        .field("PriceText", &SelectorUI::PriceText)
        .field("UpgradePriceText", &SelectorUI::UpgradePriceText)
        .field("PurchaseEffect", &SelectorUI::PurchaseEffect)
        .field("UpgradeEffect", &SelectorUI::UpgradeEffect)
        .field("EffectOffset", &SelectorUI::EffectOffset)
        .field("UpgradeButton", &SelectorUI::UpgradeButton)
        .field("TextSelectedName", &SelectorUI::TextSelectedName)
        .field("TextItemData", &SelectorUI::TextItemData)
        .field("AbilitiesText", &SelectorUI::AbilitiesText)
        .field("TextTotalCoins", &SelectorUI::TextTotalCoins)
        .field("TextItemAmount", &SelectorUI::TextItemAmount)
        .field("HighLight", &SelectorUI::HighLight)
        .field("ItemOwned", &SelectorUI::ItemOwned)
        .field("ItemLocked", &SelectorUI::ItemLocked)
        .field("SelectLocked", &SelectorUI::SelectLocked)
        .field("NoMoney", &SelectorUI::NoMoney)
        .field("NoAmount", &SelectorUI::NoAmount)
        .method("Purchase", &SelectorUI::Purchase)
        .method("Upgrade", &SelectorUI::Upgrade)
        .method("StartBattle", &SelectorUI::StartBattle)
        .method("LoadEggScene", &SelectorUI::LoadEggScene)
        .method("SelectItem", &SelectorUI::SelectFocused)
        .method("ResetPurchase", &SelectorUI::ResetPurchase)
        .method("HideHighLight", &SelectorUI::HideHighLight)
        .method("HideName", &SelectorUI::HideName);
}

// ---------------------------------------------------------------------------------------------
// CanvasSwitcher

void CanvasSwitcher::awake() { SwitchToMainCanvas(); }
// Switches the main canvas on and leaves other canvases alone. awake calls it, so the screen
// starts with this canvas shown.
void CanvasSwitcher::SwitchToMainCanvas() {
    if (GameObject* c = MainCanvas.get()) c->set_active(true);
}
void CanvasSwitcher::describe(TypeBuilder<CanvasSwitcher>& t) {
    t.name("CanvasSwitcher").field("MainCanvas", &CanvasSwitcher::MainCanvas).method("SwitchToMainCanvas",
                                                                                   &CanvasSwitcher::SwitchToMainCanvas);
}

// A behaviour added to the shop needs its own line here to be registered with the engine.
void register_shop_types() {
    register_type<SelectTier>();
    register_type<ShopItemInstance>();
    register_type<SelectorUI>();
    register_type<CanvasSwitcher>();
}
