// The level template's records: one `GameLevel` per level (identity and the player's progress),
// collected in numbered `GameLevelGroup`s held by one `GameLevelManger` in the scene.
//
// Progress lives in the preference store under keys formed from the group g and the place l in the
// group: "StarCount:GroupID" g "LevelID" l (best stars, 0 to 3) and "LevelUnlock:GroupID" g "LevelID" l
// ("True" or "False"). The battle mode uses group 0 with the battle level index as the place.
//
//   GameLevel::SaveStarCount(level, stars);      // the battle's result: keeps the best count, saves
//   level->LoadData(); if (level->isUnlock()) ... level->starCount();
//   if (GameLevel* next = level->NextLevel()) ...
#pragma once
#include <string>
#include <vector>

#include "battle/template/lattice.h"
#include "battle/template/level_generator.h"
#include "battle/template/target_point.h"
#include "platform/describe.h"
#include "platform/engine.h"

class GameLevelManger;

namespace battle::tmpl {
std::string star_key(int group, int level_in_group);
std::string unlock_key(int group, int level_in_group);
// A stored star count as the game may use it: outside 0..3 it logs and reads as the nearest bound.
int read_stars(int group, int level_in_group);
}  // namespace battle::tmpl

class GameLevel : public eng::Component {
public:
    enum class LevelType { GetAllCrystal = 0 };
    using TargetPointInfo = ::TargetPointInfo;
    using AStarNote = ::AStarNote;
    using AStarPath = ::AStarPath;

    LevelType levelType = LevelType::GetAllCrystal;
    LatticeMatrix _latticeMatrix;                // the puzzle board; empty when created
    std::vector<TargetPointInfo> targetPoints;   // the endpoint pairs with their solution paths
    bool m_isUnlock = false;        // authored: open from the start, whatever is stored
    bool m_isPlayerUnlock = false;  // from the store, set only by GetPass
    int getStarCount = 0;           // what this record knows: 0 until GetStar or SetStar
    bool isEditor = false;
    std::string sceneName;
    int _myGroupID = 0;
    int _levelID = 0;
    int _levelInGroupID = 0;
    eng::Ref<GameLevelManger> _levelManager;

    // Progress.
    void LoadData();
    int GetStar();
    bool GetPass();
    // Raises the stored stars: written only when above both the count in memory and the stored one.
    void SetStar(int starC);
    // The battle's result for a battle level (group 0): the best count is kept, and the store saved.
    static void SaveStarCount(int level, int starCount);
    static int GetStarCount(int level);  // stored stars of a battle level, 0..3
    void SetPass();    // stores "True"; the record's own flag follows at the next GetPass
    void ClearPass();  // stores "False"; likewise
    bool isUnlock() const { return m_isUnlock || m_isPlayerUnlock; }
    int starCount() const { return getStarCount; }
    GameLevel* NextLevel() const;
    void OpenNextLevel();

    // Identity: writing a different value marks the record as edited.
    int myGroupID() const { return _myGroupID; }
    void set_myGroupID(int v);
    int levelID() const { return _levelID; }
    void set_levelID(int v);
    int levelInGroupID() const { return _levelInGroupID; }
    void set_levelInGroupID(int v);

    // The board and its pairs.
    LatticeMatrix& latticeMatrix() { return _latticeMatrix; }
    int xCount() const { return _latticeMatrix.xCount(); }
    int yCount() const { return _latticeMatrix.yCount(); }
    int latticeCount() const { return _latticeMatrix.latticeCount(); }
    int targetPointCount() const { return static_cast<int>(targetPoints.size()); }
    int crystalCount() const;  // cells that are neither holes nor endpoints
    Lattice* GetLattice(int x, int y) const { return _latticeMatrix.GetLattice(x, y); }
    Lattice* GetLattice(const LatticeCoord& coord) const { return _latticeMatrix.GetLattice(coord.x, coord.y); }
    Lattice* GetLattice(int x, int y, LatticeMatrixDirection direction) const { return _latticeMatrix.GetLattice(x, y, direction); }
    TargetPointInfo* GetTargetPoint(int index);  // none outside the list
    TargetPointInfo* GetTargetPoint(const Item* getItem);  // the first pair of that item
    TargetPointInfo* AddTargetPoint();  // a new pair: no item, no endpoints, no path
    // The pair's endpoint cells (existing, not holes) lose their marks; then the pair goes.
    void RemoveTargetPoint(const TargetPointInfo* removePoint);
    void ClearAllTargetPoint();
    void SetXYCount(int x, int y);  // on an empty board: x columns, then y - 1 rows
    void AddXLattices() { _latticeMatrix.AddXLattices(); }
    void AddYLattices() { _latticeMatrix.AddYLattices(); }
    // Only above 4 columns (rows) and when no cell of the last one is an endpoint.
    void RemoveXLattices();
    void RemoveYLattices();
    // The level generator on this record's board (see level_generator.h); bounded, and reports.
    GenerateReport AutoSetTargetPoint(const std::vector<eng::Ref<Item>>& items);
    bool LineFullAllLattice() { return LevelGenerator::LineFullAllLattice(_latticeMatrix, targetPoints); }
    static float LatticeSistance(const Lattice* a, const Lattice* b) { return LevelGenerator::LatticeSistance(a, b); }

    static void describe(eng::TypeBuilder<GameLevel>& t);
};

template <>
struct eng::EnumNames<GameLevel::LevelType> {
    static inline const std::vector<std::pair<std::string, GameLevel::LevelType>> names{
        {"GetAllCrystal", GameLevel::LevelType::GetAllCrystal}};
};

// A numbered group of level records (a plain record inside the manager).
struct GameLevelGroup {
    std::string name;
    eng::Ref<GameLevelManger> levelManger;
    int ID = 0;
    std::vector<eng::Ref<GameLevel>> levels;
    std::string sceneName;
    bool isInGame = true;

    int levelCount() const { return static_cast<int>(levels.size()); }
    bool isUnlock() const;
    GameLevel* GetLevel(int inex) const;  // none outside the list (or for a destroyed record)
    void AddLevel(GameLevel* addLevel);
    void RemoveLevel(GameLevel* removeLevel);
    void RemoveLevelAt(int inex);
    static void describe(eng::RecordBuilder<GameLevelGroup>& b);
};

class GameLevelManger : public eng::Component {
public:
    std::vector<GameLevelGroup> groups;
    std::vector<std::string> aiNames;

    int groupCount() const { return static_cast<int>(groups.size()); }
    GameLevelGroup* GetGroup(int inex);
    const GameLevelGroup* GetGroup(int inex) const;
    std::vector<std::string> groupNames() const;
    void AddGroup();
    void RemoveGroup(const GameLevelGroup* removeGroup);
    static void describe(eng::TypeBuilder<GameLevelManger>& t);
};
