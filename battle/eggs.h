// Eggs: the egg kinds (`EggConfig` assets, folder "Eggs"), the owned eggs (`LootboxManager`, stored
// as "zt_eggs"), the egg shop (`EggShopUI`), the egg-opening screen (`LootboxUI`) and the grid entry
// both screens use (`EggSelector`).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "shell/stored_keys.h"

namespace eng {
template <class R> class RecordBuilder;
template <class T> class TypeBuilder;
}  // namespace eng

// One egg kind: {"kind": "egg_config", "Id": 0, "Tier1Probability": 60, ..., "Icon": "Eggs/Icons/Small",
// "Price": 300}. The percentages left over to 100 are the chance of an empty egg.
class EggConfig {
public:
    enum class Reward { Nothing = -1, Tier1 = 0, Tier2 = 1, Tier3 = 2, Tier4 = 3, Coins = 4 };

    int Id = 0;
    int Tier1Probability = 20;
    int Tier2Probability = 20;
    int Tier3Probability = 20;
    int Tier4Probability = 20;
    int CoinsProbability = 20;
    int MinCoins = 100;
    int MaxCoins = 300;  // exclusive bound of the coin draw
    int MinDinos = 1;
    int MaxDinos = 1;    // inclusive
    std::string Icon;    // sprite
    int Price = 200;

    float EmptinessProbability() const;

    static constexpr const char* kind = "egg_config";
    static std::shared_ptr<EggConfig> load_resource(const eng::ResourceFile& f);
    static void describe(eng::RecordBuilder<EggConfig>& b);

    // Every kind of "Eggs" in ascending price (equal prices keep the file order), read once. The ids
    // must be 0, 1, 2, ... in that order: a kind is looked up by its position. Repeats of an id are
    // left out; wrong orders and bad percentages are logged naming the file.
    static const std::vector<std::shared_ptr<EggConfig>>& All();
    static const EggConfig* Find(int id);
    // A kind by one weight per kind in price order (missing weights count 0); the cheapest when the
    // weights are used up or empty. Null only when there is no kind.
    static const EggConfig* Random(const std::vector<int>& probabilities);
    static void ResetCache();  // tests: read the folder again on the next use

    Reward GetRandomReward() const;
    std::string GetProbabilityDescription() const;
};

class LootboxManager {
public:
    // The stored record: {"ConfigIds":[0,0,2]}, one kind id per owned egg in order of gain.
    struct OwnedEggs {
        std::vector<int> ConfigIds;
    };
    // Where an unreadable "zt_eggs" text is kept before the list starts empty.
    static constexpr std::string_view kUnreadableKey = shell::keys::battle_eggs_unreadable.name();

    static int OwnedEggsCount();
    static const std::vector<int>& OwnedIds();
    // The kind of the owned egg at `index`; null (logged once) out of range or for a kind that is gone.
    static const EggConfig* GetEggConfigAt(int index);
    static void AddEgg(int eggId);
    // Adds `count` eggs of kinds drawn by the weights, saves once; every kind id maps to its eggs
    // added (0 included). A count of 0 or less gives an empty map and writes nothing.
    static std::map<int, int> AddRandomEggs(int count, const std::vector<int>& probabilities);
    // Opens the owned egg at `index`: out of the list and stored first, then the draw. False (and
    // nothing changed) for an index out of range or an egg whose kind is gone.
    static bool BreakEgg(int index, std::string& dinoId, int& coins, int& dinoCount);
    static void RemoveAllEggs();
    static void LoadEggsScene();
    static void ResetCache();  // forgets the list read from the store (tests, engine reset)

private:
    static OwnedEggs& state();
    static void save();
};

// One entry of an egg grid: its button calls OnClick; the outline shows the current entry.
class EggSelector : public eng::Behaviour {
public:
    int Index = 0;
    static inline EggSelector* s_Current = nullptr;
    std::function<bool(int)> OnEggSelected;

    void OnClick();
    void on_destroy() override;
    static void describe(eng::TypeBuilder<EggSelector>& t);
};

class EggShopUI : public eng::Behaviour {
public:
    std::shared_ptr<eng::Template> ItemPrefab;  // the grid entry (an `EggSelector`)
    eng::Ref<eng::Transform> ItemsParent;
    eng::Ref<eng::ui::Text> EggDescription;
    eng::Ref<eng::ui::Button> PurchaseButton;
    eng::Ref<eng::ui::Text> TotalCoinsText, EggPriceText;
    std::shared_ptr<eng::Template> PurchaseEffect;
    eng::Ref<eng::Transform> EffectParent;
    eng::Ref<eng::ui::Text> OwnedEggsCountText;
    int m_CurrentSelectedIdx = 0;

    void start() override;
    void Purchase();
    bool Select(int position);
    static void describe(eng::TypeBuilder<EggShopUI>& t);

private:
    void refresh_labels();
    std::vector<eng::Ref<EggSelector>> entries_;
};

class LootboxUI : public eng::Behaviour {
public:
    struct Scale {
        std::string Id;  // a prefix of shop item ids
        float Value = 1;
        static void describe(eng::RecordBuilder<Scale>& b);
    };

    std::vector<std::shared_ptr<eng::AudioClip>> CoinSounds;
    eng::Ref<eng::ui::Text> RewardText;
    std::shared_ptr<eng::Template> EggGridItem;  // an `EggSelector`
    eng::Ref<eng::Transform> GridContent;
    eng::Ref<eng::ui::Button> OpenEggButton;
    eng::Ref<eng::ui::Text> ProbabilitiesText;
    eng::Ref<eng::ui::Image> RewardImage;
    eng::Ref<eng::GameObject> Egg;
    eng::Ref<eng::ui::Button> OkButton;
    std::string CoinsSprite;
    eng::Ref<eng::GameObject> ScrollView;
    float DinoScale = 1.6f;
    std::vector<eng::Ref<eng::GameObject>> BgEffects;
    std::vector<Scale> Scales;
    std::vector<eng::Ref<eng::GameObject>> DebugButtons;  // shown in development builds only

    bool m_Animating = false;
    int m_NextIdx = 0;
    eng::Ref<eng::GameObject> m_Dino;
    eng::Ref<eng::AudioSource> m_Source;
    int m_CurrentEggIdx = -1;
    eng::Vec3 m_InitialEggPosition;

    void on_enable() override;
    void on_disable() override;
    void start() override;
    bool OnEggSelected(int index);
    void BreakCurrentEgg();
    void NextEgg();
    void GoBackToShop();
    void PlayRandomCoinSound();
    void DebugAddEgg();
    void DebugRemoveAllEggs();
    static void describe(eng::TypeBuilder<LootboxUI>& t);

private:
    eng::Routine begin();
    eng::Routine select_routine(int index);
    eng::Routine egg_animation();
    eng::Routine walk_in(float speed);
    void rebuild_grid();
    void refresh_panel();
    void show_reward(const std::string& dinoId, int coins, int dinoCount);
    void effects(bool on);
    float scale_of(const std::string& id) const;
    bool started_ = false;
};

// The egg scene's tabs: tab k shows panel k (the others hidden) and disables its own button.
class EggTabs : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::ui::Button>> Buttons;
    std::vector<eng::Ref<eng::GameObject>> Panels;
    int Selected = 0;
    void start() override;
    void Show(int index);
    static void describe(eng::TypeBuilder<EggTabs>& t);
};

void register_egg_types();
