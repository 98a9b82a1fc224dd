/*
 * Keeps a level's stars and unlock flag in the preference store, edits its board and pair list,
 * and finds the level that follows it. The progress methods go through the two key functions, and
 * star reads also through read_stars, so a key's text is decided in one place. The fields in
 * memory are copies that LoadData refreshes; until then isUnlock and starCount know nothing of the
 * store. SetStar, SetPass and ClearPass write without saving, so their caller must save, while
 * SaveStarCount saves by itself. Groups and the manager are index-checked lists that NextLevel
 * walks.
 */
#include "battle/template/level_records.h"

#include <algorithm>

#include "platform/prefs.h"

namespace battle::tmpl {

// Group 0, place 12 gives "StarCount:GroupID0LevelID12". Progress already stored is found by this
// exact text, so changing it makes old stars read as 0.
std::string star_key(int group, int level_in_group) {
    return "StarCount:GroupID" + std::to_string(group) + "LevelID" + std::to_string(level_in_group);
}

std::string unlock_key(int group, int level_in_group) {
    return "LevelUnlock:GroupID" + std::to_string(group) + "LevelID" + std::to_string(level_in_group);
}

// A stored 7 reads as 3 and a stored -2 as 0. The store itself is not corrected, so the warning
// comes again at the next read.
int read_stars(int group, int level_in_group) {
    std::string key = star_key(group, level_in_group);
    int stars = eng::prefs::get_int(key, 0);
    if (stars < 0 || stars > 3) {
        int clamped = std::clamp(stars, 0, 3);
        eng::log::warning("stored " + key + " = " + std::to_string(stars) + " is outside 0..3; read as " +
                          std::to_string(clamped));
        return clamped;
    }
    return stars;
}

}  // namespace battle::tmpl

using battle::tmpl::read_stars;
using battle::tmpl::star_key;
using battle::tmpl::unlock_key;

// ---------------------------------------------------------------------------------------------
// GameLevel

void GameLevel::LoadData() {
    GetStar();
    GetPass();
}

int GameLevel::GetStar() {
    getStarCount = read_stars(_myGroupID, _levelInGroupID);
    return getStarCount;
}

bool GameLevel::GetPass() {
    // Only the exact text that SetPass stores raises the flag. The method can still return true
    // with the flag down, because isUnlock also accepts the authored m_isUnlock.
    m_isPlayerUnlock = eng::prefs::get_string(unlock_key(_myGroupID, _levelInGroupID), "") == "True";
    return isUnlock();
}

void GameLevel::SetStar(int starC) {
    // A record that has not loaded its stars knows 0: comparing with the store as well keeps a
    // weaker result from lowering the best count.
    if (starC <= getStarCount) return;
    int stored = read_stars(_myGroupID, _levelInGroupID);
    if (starC <= stored) return;
    // Capped after both comparisons: with 2 stored, a 5 passes them and is written as 3. When the
    // store already holds more than starC, the method has returned above and getStarCount keeps
    // its old value until GetStar.
    int stars = std::min(starC, 3);
    eng::prefs::set_int(star_key(_myGroupID, _levelInGroupID), stars);
    getStarCount = stars;
}

void GameLevel::SaveStarCount(int level, int starCount) {
    if (level < 0) {
        eng::log::warning("stars for battle level " + std::to_string(level) + " refused: no such level");
        return;
    }
    // Clamped before the comparison with the best count, so a 5 counts as 3 and a negative result
    // as 0. As the stored count reads as at least 0, a result of 0 is not written.
    int stars = std::clamp(starCount, 0, 3);
    if (stars != starCount)
        eng::log::warning("stars " + std::to_string(starCount) + " for battle level " + std::to_string(level) +
                          " stored as " + std::to_string(stars));
    // The key holds the best count: a weaker replay leaves it.
    if (stars <= GetStarCount(level)) return;
    eng::prefs::set_int(star_key(0, level), stars);
    eng::prefs::save();
}

int GameLevel::GetStarCount(int level) { return level < 0 ? 0 : read_stars(0, level); }

// m_isPlayerUnlock stays as it was, which lets OpenNextLevel unlock another record through the
// store alone.
void GameLevel::SetPass() { eng::prefs::set_string(unlock_key(_myGroupID, _levelInGroupID), "True"); }

void GameLevel::ClearPass() { eng::prefs::set_string(unlock_key(_myGroupID, _levelInGroupID), "False"); }

GameLevel* GameLevel::NextLevel() const {
    GameLevelManger* manager = _levelManager.get();
    if (!manager) return nullptr;
    const GameLevelGroup* group = manager->GetGroup(_myGroupID);
    if (!group) return nullptr;
    // Within a group the next level is simply the next place. The entry may be empty if that
    // record was destroyed, and then the result is null.
    if (_levelInGroupID + 1 < group->levelCount()) return group->GetLevel(_levelInGroupID + 1);
    // The group's ID serves as its index in the manager here, so the two must agree. With 3
    // groups, the last level of group 1 leads to place 0 of group 2 (1 < 2), while the last level
    // of group 2 has no successor.
    if (group->ID < manager->groupCount() - 1) {
        GameLevelManger* owner = group->levelManger.get();
        if (!owner) return nullptr;
        const GameLevelGroup* next = owner->GetGroup(group->ID + 1);
        return next ? next->GetLevel(0) : nullptr;
    }
    return nullptr;
}

void GameLevel::OpenNextLevel() {
    if (GameLevel* next = NextLevel()) next->SetPass();
}

void GameLevel::set_myGroupID(int v) {
    // Compared before the assignment, since afterwards the values would be equal. The group is
    // also part of the progress keys: stars and unlock flag in memory belong to the old key until
    // LoadData runs again.
    if (v != _myGroupID) isEditor = true;
    _myGroupID = v;
}

void GameLevel::set_levelID(int v) {
    if (v != _levelID) isEditor = true;
    _levelID = v;
}

void GameLevel::set_levelInGroupID(int v) {
    if (v != _levelInGroupID) isEditor = true;
    _levelInGroupID = v;
}

// A 4 x 4 board with one hole and two pairs gives 16 - 1 - 4 = 11.
int GameLevel::crystalCount() const {
    int n = 0;
    for (auto& l : _latticeMatrix.getAllLattice())
        if (l && !l->isNull && !l->isItemPoint) ++n;
    return n;
}

GameLevel::TargetPointInfo* GameLevel::GetTargetPoint(int index) {
    if (index < 0 || index >= targetPointCount()) return nullptr;
    return &targetPoints[static_cast<size_t>(index)];
}

// With a null item this finds the first pair that has no item.
GameLevel::TargetPointInfo* GameLevel::GetTargetPoint(const Item* getItem) {
    for (auto& p : targetPoints)
        if (p.item.get() == getItem) return &p;
    return nullptr;
}

GameLevel::TargetPointInfo* GameLevel::AddTargetPoint() {
    targetPoints.emplace_back();
    // The pointer leads into the vector, so a later add or removal of a pair can leave it
    // dangling.
    return &targetPoints.back();
}

void GameLevel::RemoveTargetPoint(const TargetPointInfo* removePoint) {
    for (auto it = targetPoints.begin(); it != targetPoints.end(); ++it) {
        // Matched by address, not by content: the argument must point into targetPoints, and a
        // copy of a pair removes nothing.
        if (&*it != removePoint) continue;
        // The marks are cleared before the erase because the coordinates are held in the pair
        // itself.
        for (auto* c : {&it->lattice01Coord, &it->lattice02Coord})
            if (*c)
                if (Lattice* l = GetLattice(**c); !Lattice::IsNull(l)) l->ClearItemPoint();
        targetPoints.erase(it);
        return;
    }
}

// The front element's own address always matches, so each round removes one pair and the loop
// ends.
void GameLevel::ClearAllTargetPoint() {
    while (!targetPoints.empty()) RemoveTargetPoint(&targetPoints.front());
    _latticeMatrix.ResetAllLattice();
}

void GameLevel::SetXYCount(int x, int y) {
    for (int i = 0; i < x; ++i) _latticeMatrix.AddXLattices();
    for (int i = 0; i < y - 1; ++i) _latticeMatrix.AddYLattices();
}

void GameLevel::RemoveXLattices() {
    if (xCount() <= 4) return;
    // A pair stores its endpoints as coordinates. Dropping a column that holds one would leave the
    // pair pointing off the board, and check_puzzle_record would then skip it.
    for (int y = 0; y < yCount(); ++y)
        if (Lattice* l = GetLattice(xCount() - 1, y); l && l->isItemPoint) return;
    _latticeMatrix.RemoveXLattices();
}

void GameLevel::RemoveYLattices() {
    if (yCount() <= 4) return;
    for (int x = 0; x < xCount(); ++x)
        if (Lattice* l = GetLattice(x, yCount() - 1); l && l->isItemPoint) return;
    _latticeMatrix.RemoveYLattices();
}

GenerateReport GameLevel::AutoSetTargetPoint(const std::vector<eng::Ref<Item>>& items) {
    return LevelGenerator::AutoSetTargetPoint(_latticeMatrix, targetPoints, items, LevelGenerator::kDefaultRepetitions,
                                              "level " + std::to_string(_levelID) + " (group " + std::to_string(_myGroupID) + ")");
}

void GameLevel::describe(eng::TypeBuilder<GameLevel>& t) {
    // getStarCount and m_isPlayerUnlock are not described as fields; they come from the store
    // through LoadData.
    t.name("GameLevel")
        .field("levelType", &GameLevel::levelType)
        .field("_latticeMatrix", &GameLevel::_latticeMatrix)
        .field("targetPoints", &GameLevel::targetPoints)
        .field("m_isUnlock", &GameLevel::m_isUnlock)
        .field("isEditor", &GameLevel::isEditor)
        .field("sceneName", &GameLevel::sceneName)
        .field("_myGroupID", &GameLevel::_myGroupID)
        .field("_levelID", &GameLevel::_levelID)
        .field("_levelInGroupID", &GameLevel::_levelInGroupID)
        .field("_levelManager", &GameLevel::_levelManager)
        .method("LoadData", &GameLevel::LoadData)
        .method("SetPass", &GameLevel::SetPass)
        .method("ClearPass", &GameLevel::ClearPass)
        .method("SetStar", &GameLevel::SetStar)
        .method("OpenNextLevel", &GameLevel::OpenNextLevel);
}

// ---------------------------------------------------------------------------------------------
// GameLevelGroup

bool GameLevelGroup::isUnlock() const {
    // A group is as open as its first level, and an empty group is closed. The level's flags in
    // memory decide, so it must have been loaded first.
    GameLevel* first = GetLevel(0);
    return first && first->isUnlock();
}

GameLevel* GameLevelGroup::GetLevel(int inex) const {
    if (inex < 0 || inex >= levelCount()) return nullptr;
    return levels[static_cast<size_t>(inex)].get();
}

void GameLevelGroup::AddLevel(GameLevel* addLevel) {
    if (!addLevel) return;
    // A level is listed once. Its own group and place numbers are not set here, though NextLevel
    // and the progress keys rely on them.
    for (auto& l : levels)
        if (l.get() == addLevel) return;
    levels.emplace_back(addLevel);
}

void GameLevelGroup::RemoveLevel(GameLevel* removeLevel) {
    // Entries of destroyed records also read as null, so a null argument would otherwise match and
    // erase one of them.
    if (!removeLevel) return;
    auto it = std::find_if(levels.begin(), levels.end(), [&](const eng::Ref<GameLevel>& l) { return l.get() == removeLevel; });
    if (it != levels.end()) levels.erase(it);
}

void GameLevelGroup::RemoveLevelAt(int inex) {
    if (inex < 0 || inex >= levelCount()) return;
    levels.erase(levels.begin() + inex);
}

void GameLevelGroup::describe(eng::RecordBuilder<GameLevelGroup>& b) {
    b.field("name", &GameLevelGroup::name)
        .field("levelManger", &GameLevelGroup::levelManger)
        .field("ID", &GameLevelGroup::ID)
        .field("levels", &GameLevelGroup::levels)
        .field("sceneName", &GameLevelGroup::sceneName)
        .field("isInGame", &GameLevelGroup::isInGame);
}

// ---------------------------------------------------------------------------------------------
// GameLevelManger

GameLevelGroup* GameLevelManger::GetGroup(int inex) {
    if (inex < 0 || inex >= groupCount()) return nullptr;
    return &groups[static_cast<size_t>(inex)];
}

const GameLevelGroup* GameLevelManger::GetGroup(int inex) const {
    if (inex < 0 || inex >= groupCount()) return nullptr;
    return &groups[static_cast<size_t>(inex)];
}

std::vector<std::string> GameLevelManger::groupNames() const {
    std::vector<std::string> out;
    // Unnamed groups keep an entry, so a name's position equals its group's index.
    for (const GameLevelGroup& g : groups) out.push_back(g.name.empty() ? "Unnamed" : g.name);
    return out;
}

void GameLevelManger::AddGroup() { groups.emplace_back(); }

void GameLevelManger::RemoveGroup(const GameLevelGroup* removeGroup) {
    for (auto it = groups.begin(); it != groups.end(); ++it)
        if (&*it == removeGroup) {
            // The erase invalidates the iterator, so the method returns at once instead of going
            // on with the loop.
            groups.erase(it);
            return;
        }
}

void GameLevelManger::describe(eng::TypeBuilder<GameLevelManger>& t) {
    t.name("GameLevelManger").field("groups", &GameLevelManger::groups).field("aiNames", &GameLevelManger::aiNames);
}
