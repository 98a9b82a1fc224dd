// The battle controller of a battle scene. Before the battle it turns the owned units into troops,
// shows them as buttons with a stats card and lets the player place them on the player's half of the
// field (grid cells, or the pointer with a demo unit on desktop); then it starts the battle, watches
// both sides, rates and pays a victory, lists the losses and offers retry, next level and the shop.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/scenes.h"

namespace eng {
class Animator;
class AudioClip;
class StarEffect;
namespace ui {
class Button;
class Image;
class Text;
class Dropdown;
}  // namespace ui
}  // namespace eng
class LevelData;
class Unit;

struct Troop {
    std::shared_ptr<eng::Template> deployableTroops;
    int troopCosts = 0;
    std::string buttonImage;  // sprite
    int Level = 0;
    int Count = 0;
    std::string ShopItemId;
    eng::Ref<eng::GameObject> button;
};

// The rules of a battle's end, kept apart so they read as the tables they are.
namespace battle::results {
// 3 stars from a share of 0.75 of the starting units, 2 from 0.5, else 1.
int stars(int standing, int initial);
// Coins for a drawn base at a level index: round(((L + 1) / 10 + 1) * base), halves to even.
int coins(int base, int level);
// The coin base range, egg chance and egg count range of a star count.
struct Reward {
    int coin_min, coin_max;
    float egg_chance;
    int egg_min, egg_max;
};
Reward reward_for(int stars);
// The egg-kind weights of a level index.
const std::array<int, 3>& egg_weights(int level);
// The engine time scale of a speed drop-down entry (0..4), or -1 for another entry.
float speed_for_entry(int entry);
}  // namespace battle::results

class CharacterPlacement : public eng::Behaviour {
public:
    // Editor references.
    eng::Ref<eng::ui::Button> RetryButton;
    std::shared_ptr<eng::AudioClip> PlaceUnitSound, EraseUnitSound;
    std::vector<std::shared_ptr<eng::AudioClip>> KillVoiceMessages;
    eng::Ref<eng::GameObject> CasualtiesPanel, CasualtiesItemTemplate;
    std::vector<eng::Ref<eng::GameObject>> ObjectsToDisableAfterGame;
    eng::Ref<eng::ui::Text> LevelText;
    eng::Ref<eng::GameObject> Scrollbar;
    eng::Ref<eng::GameObject> SettingsButton;
    eng::Ref<eng::StarEffect> Stars;
    eng::Ref<eng::GameObject> RewardPanel;
    eng::Ref<eng::Animator> leftPanelAnimator, endPanel, buttonsAnimator, gamePanel, grid, transition, cameraAnimator;
    eng::Ref<eng::GameObject> characterPanel;
    std::shared_ptr<eng::Template> button;
    std::shared_ptr<eng::Template> indicator;
    eng::Ref<eng::GameObject> characterStatsPanel, topDownMapPanel;
    std::shared_ptr<eng::Template> gridCell;
    eng::Ref<eng::GameObject> gridButton;
    eng::Ref<eng::ui::Image> eraseButton, statsButton, topDownButton;
    eng::Ref<eng::ui::Image> battleIndicator;
    eng::Ref<eng::ui::Text> statsName, StatsDescription;
    eng::Ref<eng::ui::Text> gridButtonText;
    eng::Ref<eng::ui::Dropdown> speedSetting;
    eng::Ref<eng::Transform> gridPanel;
    eng::Ref<eng::Transform> gridArrow;
    std::vector<eng::Ref<eng::GameObject>> debugButtons;  // shown in development builds only

    // State.
    std::vector<Troop> troops;
    int selected = 0;
    eng::Ref<eng::GameObject> currentDemoCharacter;
    int rotation = -90;
    std::vector<eng::Ref<eng::GameObject>> placedUnits;
    bool erasing = false;
    eng::Color eraseStartColor;
    bool battleStarted = false;
    bool erasingUsingKey = false;
    std::shared_ptr<LevelData> levelData;
    bool characterStats = false;
    eng::Vec3 gridCenter;
    eng::Ref<eng::GameObject> border;
    bool mobile = false;
    int gridSize = 0;
    float m_CellSize = 4;
    int m_InitialCount = 0;
    int m_KilledEnemyCount = 0;

    static const std::array<int, 3> EggProbabilities10, EggProbabilities20, EggProbabilities30, EggProbabilities40,
        EggProbabilities50;
    // Losses of the player's side in the last battle, in the order they first died.
    static std::vector<std::pair<std::string, int>> s_Casualties;      // by icon
    static std::vector<std::pair<std::string, int>> s_CasualtiesById;  // by shop item id
    static inline float TimeScale = 1;

    static CharacterPlacement* Instance() { return s_Instance; }
    int CurrentLevel() const { return m_CurrentLevel; }
    void SetCurrentLevel(int level);
    static int PlayCount();
    static void SetPlayCount(int n);

    // Troops and placement.
    void selectTroop(int index);
    void setStats(int index);
    void switchPanelContent(bool statsButtonActive);
    void clear();
    void placeUnit(eng::Vec3 p, bool placingGridCell, int gridIndex);
    void eraseUnit(eng::Vec3 p, bool clearing, bool erasingGridCell, int gridIndex);
    eng::GameObject* unitsInRange(eng::Vec3 p) const;
    void updateRotation(eng::GameObject* unit) const;
    void disableUnit(eng::GameObject* unit) const;
    void enableUnit(eng::GameObject* unit) const;
    bool canPlace(eng::Vec3 p, bool placingGridCell) const;
    eng::Vec3 index_to_position(int index) const;  // (0, 0, 0) without ground there
    eng::Vec3 index_to_grid_point(int index) const;  // the cell centre at height 0
    int position_to_index(eng::Vec3 p) const;      // -1 outside the grid
    bool inside_square(eng::Vec3 p) const;
    int placed_troop(eng::GameObject* unit) const;  // -1 when not placed by this controller

    // Grid view and pointer path.
    void initializeGrid();
    void createBorder();
    void gridClick(int clickedIndex, eng::GameObject* cell);
    void changeDemo();
    eng::GameObject* newTile(eng::Color c);
    eng::Vec3 getPosition();
    void erasingMode();
    void showHideLeftPanel();
    void showGrid();
    static eng::Vec3 snap(eng::Vec3 hit);

    // The battle.
    void startBattle();
    void setSpeed(int entry);
    void reloadScene();
    void nextLevel();
    void menu();
    void DebugWin();
    void DebugKill();
    void DebugLose();
    void OnEnemyKilled();
    static void AddDeathToStats(const std::string& id, const std::string& icon);
    void ReviveDinos();
    bool revived() const { return m_Revived; }
    float balance_fill() const;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;
    static void describe(eng::TypeBuilder<CharacterPlacement>& t);

private:
    struct Placed {
        eng::Ref<eng::GameObject> unit;
        int troop = -1;
        int cell = -1;
    };
    eng::Routine troop_buttons();
    eng::Routine battle_interface();
    eng::Routine reward_routine(std::map<int, int> eggs, int coins);
    eng::Routine next_level_routine();
    void battle_step();
    void pointer_step();
    void victory(int standing);
    void endGame();
    void set_button_count(const Troop& t) const;
    void set_cell_icon(int index, const std::string* icon) const;
    eng::GameObject* unwrap(eng::GameObject* copy) const;
    bool is_demo(const eng::GameObject* g) const;

    static inline CharacterPlacement* s_Instance = nullptr;
    int m_CurrentLevel = 0;
    std::map<int, eng::Ref<eng::GameObject>> m_PlacedObjects;
    std::map<int, int> m_SourceTroops;  // cell -> troop index
    std::vector<Placed> m_Placed;
    std::vector<eng::Ref<eng::GameObject>> m_Cells;
    bool m_Revived = false;
    bool m_Ended = false;
};

class CharacterSelector : public eng::Behaviour {
public:
    eng::Ref<CharacterPlacement> characterPlacer;
    void start() override;
    void Select();
    static void describe(eng::TypeBuilder<CharacterSelector>& t);
};

class TerrainSelector : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> Terrains;
    void SelectTerrain(int index);
    static void describe(eng::TypeBuilder<TerrainSelector>& t);
};
