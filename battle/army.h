// Battle levels ("Level data": the placement settings and the enemy armies), the enemy army that
// spawns a level on its grid, and archers with their cosmetic arrows.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scenes.h"

namespace eng {
template <class R> class RecordBuilder;
class Animator;
}  // namespace eng
class CharacterPlacement;

struct EnemyArmyLevel {
    int gridSize = 0;                                  // cells per side
    std::vector<std::shared_ptr<eng::Template>> units;  // one per cell, row by row; null = empty cell
    int playerCoins = 0;                               // not read
    std::string scene;
    int terrain = 0;
    static void describe(eng::RecordBuilder<EnemyArmyLevel>& b);
};

class LevelData {
public:
    int CellSize = 4;
    std::vector<EnemyArmyLevel> levels;
    int armyToEdit = 0;
    bool customImages = false;
    float spawnDelay = 0;
    bool grid = false;
    eng::Color buttonHighlight, tileColor, invalidPosition, removeColor, eraseButtonColor, selectedPanelColor,
        borderColor;
    float demoCharacterAlpha = 0;
    float buttonEffectTime = 0;
    float checkRange = 0;
    int rotationStep = 0;
    int placeRange = 0;
    int gridSize = 0;
    std::string snappingKey;
    bool spreadUnits = false;

    static constexpr const char* kind = "level_data";
    // Checks as it reads: sizes below 1 become 1, short unit lists are padded with empty cells,
    // entries whose template carries no unit become empty cells. Each fix is logged.
    static std::shared_ptr<LevelData> load_resource(const eng::ResourceFile& f);
    static void describe(eng::RecordBuilder<LevelData>& b);
    static std::shared_ptr<LevelData> Load();  // "Level data"; a default asset (no levels) when missing
};

class EnemyArmy : public eng::Behaviour {
public:
    std::shared_ptr<LevelData> levelData;
    std::vector<eng::Ref<eng::GameObject>> spawnedEnemies;
    eng::Ref<CharacterPlacement> characterPlacement;
    static inline int SelectedLevel = -1;

    void spawnNew(eng::Vec3 position, const eng::Template& tmpl);
    void startEnemies();
    // The level chosen at start (-1 without levels) and whether every enemy of it has been spawned.
    int level() const { return m_Level; }
    bool finishedSpawning() const { return m_FinishedSpawning; }
    // The index of an enemy cell's spawn point relative to the army (tests, the desktop preview).
    static eng::Vec3 cell_offset(int n, float cell, int x, int z);

    void start() override;
    static void describe(eng::TypeBuilder<EnemyArmy>& t);

private:
    eng::Routine spawn(int level);
    int m_Level = -1;
    bool m_Started = false;
    bool m_FinishedSpawning = false;
};

class Archer : public eng::Behaviour {
public:
    std::shared_ptr<eng::Template> arrow;
    eng::Ref<eng::Transform> arrowSpawner;
    eng::Ref<eng::GameObject> animationArrow;
    bool shooting = false;
    bool addArrowForce = false;
    eng::Ref<eng::GameObject> newArrow;
    float shootingForce = 0;
    eng::Ref<eng::Animator> animator;

    // The force in the archer's own axes for a target `distance` away and `height` above it.
    static eng::Vec3 ArrowForce(float distance, float height);

    void awake() override;
    void update() override;
    void late_update() override;
    static void describe(eng::TypeBuilder<Archer>& t);

private:
    eng::Routine shoot();
};

class Arrow : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> arrowOwner;
    std::string archerTag;
    void start() override;
    void on_trigger_enter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Arrow>& t);
};
