// The shop scene "ZTShop": tier tabs fill the carousel with that tier's units, each carousel item
// shows its unit's body, and the shop panel shows the focused unit's card, counts, prices and the
// coin balance, with the buy, upgrade, battle and egg buttons.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/economy.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/selector.h"
#include "platform/ui.h"

namespace eng {
template <class T> class TypeBuilder;
}

class SelectTier : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::ui::Button>> Buttons;  // one tab each
    std::vector<eng::Ref<eng::GameObject>> Tiers;     // one item group per tab
    eng::Ref<eng::ItemSelector> Selector;            // empty: the first one of the scene
    int m_SelectedTierIndex = 0;

    void start() override;
    void on_destroy() override;
    void Activate(int index);
    static void describe(eng::TypeBuilder<SelectTier>& t);
};

class ShopItemInstance : public eng::Behaviour {
public:
    std::shared_ptr<ShopItem> Item;
    eng::Vec3 InstanceLocalPosition;
    eng::Vec3 InstanceLocalRotation;  // Euler degrees
    eng::Ref<eng::GameObject> m_ItemInstance;

    void on_enable() override;
    void on_disable() override;
    static void describe(eng::TypeBuilder<ShopItemInstance>& t);
};

class SelectorUI : public eng::Behaviour, public eng::SelectorPanel {
public:
    eng::Ref<eng::ItemSelector> manager;
    eng::Ref<eng::ui::Button> PurchaseButton, BattleButton;
    eng::Ref<eng::ui::Text> OwnedText, PriceText, UpgradePriceText;
    std::shared_ptr<eng::Template> PurchaseEffect, UpgradeEffect;
    eng::Vec3 EffectOffset;
    eng::Ref<eng::ui::Button> UpgradeButton;
    eng::Ref<eng::ui::Text> TextSelectedName, TextItemData, AbilitiesText, TextTotalCoins, TextItemAmount;
    eng::Ref<eng::GameObject> HighLight;
    std::string ItemOwned = "Already Owned";
    std::string ItemLocked = "Locked";
    std::string SelectLocked = "Unlock First";
    std::string NoMoney = "Not enough coins";
    std::string NoAmount = "You dont have any more";
    eng::Ref<eng::GameObject> ItemSelected;  // the object of the focused item at the last card update
    std::vector<std::shared_ptr<ShopItem>> m_AllItems;
    eng::Ref<eng::GameObject> m_LastSelectedItem;

    void start() override;
    void update() override;

    // The carousel's calls.
    void UpdateSelectedItemUI(eng::GameObject* item) override;
    void UpdateSelectedItemUI(const eng::SelectorItem* item) override;
    void HideHighLight(bool hide) override;
    void HideAllItemData(bool hide) override;
    void MoveHighlight(eng::GameObject* item) override;
    void Purchase() override;
    void SelectItem(const eng::SelectorItem* item) override;
    void ResetPurchase() override;
    void HideName(bool hide) override;

    // Buttons.
    void Upgrade();
    void StartBattle();
    void LoadEggScene();
    void SelectFocused();  // SelectItem of the focused item

    ShopItem* CurrentShopItem();
    static void describe(eng::TypeBuilder<SelectorUI>& t);

private:
    eng::ItemSelector* selector();
    void refresh_purchase_texts();
    void refresh_battle_button();
    void show_effect(const std::shared_ptr<eng::Template>& fx);
};

class CanvasSwitcher : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> MainCanvas;
    void awake() override;
    void SwitchToMainCanvas();
    static void describe(eng::TypeBuilder<CanvasSwitcher>& t);
};

void register_shop_types();
