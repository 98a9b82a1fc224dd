// The line puzzle of the scene "Game": the play controller `GameController` (not the game shell's
// persistent controller of the same name), its status machine and the per-play state.
//
// The board is built one cell view per frame, then one endpoint view per frame; once the loading
// curtain is open the clock runs in hundredths of a second. The player draws a path from an endpoint to
// its twin over orthogonal neighbours; crossing another path cuts it, going back shortens, a joined path
// only shortens. A release that finds every pair joined and every crystal taken settles the board:
// stars by the level's limits, the next level opened, and the store saved.
//
//   GameController::assetGameLevel(next);   // what the next load of "Game" plays
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/template/level_records.h"
#include "battle/template/puzzle_views.h"
#include "battle/template/singleton.h"
#include "platform/audio.h"
#include "platform/engine.h"

// The state of one play: the play board (a copy of the level's), the pairs' paths, the counts.
class GamingData {
public:
    LatticeMatrix latticeMatrix;
    std::vector<TargetPointInfo> targetPoints;
    int _completeLine = 0;
    int _getCrystal = 0;
    int _gameTime = 0;
    int _starCount = 0;
    int _crystalCount = 0;

    int completeLine() const { return _completeLine; }
    int getCrystal() const { return _getCrystal; }
    int gameTime() const { return _gameTime; }
    void set_gameTime(int t) { _gameTime = t; }
    int starCount() const { return _starCount; }
    void set_starCount(int s) { _starCount = s; }
    int crystalCount() const { return _crystalCount; }
    int allLatticeCount() const { return latticeMatrix.xCount() * latticeMatrix.yCount(); }
    bool isGetAllCrystal() const { return _getCrystal >= _crystalCount; }
    bool isAllLineComplete() const { return _completeLine >= static_cast<int>(targetPoints.size()); }

    // The play state of a level: its board copied, its crystals counted, its pairs with empty paths.
    void Init(const GameLevel& level);
    // A path that runs between two different play-board cells (neither a hole) of the same item.
    bool IsComplete(const TargetPointInfo& pair) const;
    void Recount();
};

class GameController : public Tolvex_ComponentSingletonObject<GameController> {
public:
    enum class GameStatus { Wait = 0, LoadGround = 1, LoadItem = 2, WaitStart = 3, Gaming = 4, GameOver = 5, GameSettlement = 6, LevelCompletions = 7 };

    struct GameAudioSetting {
        std::shared_ptr<eng::AudioClip> itemClickAudio;
        std::vector<std::shared_ptr<eng::AudioClip>> linkAudio;
        std::shared_ptr<eng::AudioClip> linkCompleteAudio;
        static void describe(eng::RecordBuilder<GameAudioSetting>& b);
    };

    static inline bool gamePuased = false;
    static inline int star3Time = 10;
    static inline int star2Time = 30;
    static GameLevel* assetGameLevel() { return _assetGameLevel.get(); }
    static void set_assetGameLevel(GameLevel* level) { _assetGameLevel = level; }

    eng::Signal<GameStatus> onGameStatusChange;
    eng::Ref<Game_LatticeGUI> latticeGUI;
    eng::Ref<Game_ItemGUI> gameItemGUI;
    eng::Ref<GameLevel> gameLevel;
    GameAudioSetting gameAudioSetting;
    // Where the puzzle's level records come from: made once, they outlive the loads of this scene.
    // With no level set in the scene, the first record of the first puzzle group is played.
    std::string levelRecords;
    GamingData _gamingData;
    eng::Ref<eng::Transform> itemUI, latticeGUIRoot, itemGUIRoot, lineRoot, overStar;
    eng::Ref<GameLineController> lineContorller;
    GameStatus _gameStatus = GameStatus::Wait;
    eng::Ref<Game_Camera> gameCamera;
    LatticeMatrix latticeGUIMatrix;
    std::vector<eng::Ref<Game_ItemGUI>> itemGUIs;
    bool isDoLoadGround = false, isDoLoadItem = false, isDoGameSettlement = false;
    eng::Ref<Game_LatticeGUI> curTouchLatticeGUI;
    eng::Ref<Game_LatticeGUI> clickDownLatticeGUId;
    LatticePtr clickDownLattice;
    float timeNote = 0;
    int addLatticeCombeID = 0;
    int combeSpeed = 1;

    GamingData& gamingData() { return _gamingData; }
    GameStatus gameStatus() const { return _gameStatus; }
    void SetGameStatus(GameStatus setStatus);

    // The star limits by level number, in hundredths: {three stars below, two stars below}.
    static std::pair<int, int> StarLimits(int levelID);
    // Stars for a play time under the current limits.
    static int StarsFor(int gameTime);

    // The cell view under a screen point (the first collider the camera's ray hits), or none.
    Game_LatticeGUI* LatticeGUIAt(eng::Vec2 screenPoint) const;
    // A stroke's steps, as the pointer drives them.
    void TouchLatticeGUI(Game_LatticeGUI* view);
    void AddLatticeToLine(Game_LatticeGUI* view);
    void PressDown(Game_LatticeGUI* view);
    void Release();
    void DrawTargetLine();
    void ShowExclamation(bool show);
    Game_LatticeGUI* LatticeGUIOf(int x, int y) const;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;
    static void describe(eng::TypeBuilder<GameController>& t);

private:
    static inline eng::Ref<GameLevel> _assetGameLevel;
    void GamingStep();
    void ExtendLine(TargetPointInfo& pair, const LatticeCoord& c);
    void SetPairHighlight(const Lattice* strokeCell, bool on);
    eng::Routine LoadGround();
    eng::Routine LoadItem();
    eng::Routine Settlement();
};

template <>
struct eng::EnumNames<GameController::GameStatus> {
    using S = GameController::GameStatus;
    static inline const std::vector<std::pair<std::string, S>> names{
        {"Wait", S::Wait},       {"LoadGround", S::LoadGround}, {"LoadItem", S::LoadItem},
        {"WaitStart", S::WaitStart}, {"Gaming", S::Gaming},     {"GameOver", S::GameOver},
        {"GameSettlement", S::GameSettlement}, {"LevelCompletions", S::LevelCompletions}};
};

namespace battle::tmpl {
// Checks a puzzle record where it enters: a board of at least one column and row whose cell list
// matches its size; pairs with an item and two distinct endpoints on the board, not on holes, not
// shared with another pair, one pair per item. Bad pairs are dropped, the cells' endpoint marks are
// set from the pairs that stay and the cells numbered by their place; every fault is a log line naming
// the record. False when the level cannot be played (it is then left as it was).
bool check_puzzle_record(GameLevel& level);
// The puzzle's level records from a resource: made once into an object that survives scene loads and
// checked record by record; later calls with the same path give the same manager. None when the
// resource is missing.
GameLevelManger* puzzle_levels(const std::string& resource);
}  // namespace battle::tmpl
