/*
 * Runs a puzzle level from the check of its record to the award of its stars. awake chooses the
 * level, start checks it and centres the view roots, and update drives a status machine:
 * LoadGround and LoadItem build the views over many frames, GamingStep turns the pointer into
 * paths, and Settlement plays the ending and unlocks the next level. Paths are kept in GamingData,
 * which LoadGround fills from the record. A stroke reaches them through TouchLatticeGUI and
 * AddLatticeToLine, which edits a path, redraws the views and recounts. The win is judged when the
 * button is released.
 */
#include "battle/template/puzzle_game.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/template/gui_kit.h"
#include "battle/template/sound_manager.h"
#include "battle/template/time_string.h"
#include "battle/template/tweens.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"

using namespace eng;

namespace {

// Warnings give the level ID as stored, while the log line for a solved level shows it one higher:
// level 4 here is level 5 there.
std::string record_name(const GameLevel& level) {
    return "puzzle level " + std::to_string(level._levelID) + " (group " + std::to_string(level._myGroupID) +
           ", place " + std::to_string(level._levelInGroupID) + ")";
}

std::string coord_text(const LatticeCoord& c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records where they enter

namespace battle::tmpl {

// Decides whether a record can be played and tidies it in place. A bad board refuses the whole
// record; a bad pair is dropped and the others stay in their order. It runs when the records are
// loaded and again in start, and a second run finds the kept pairs and marks already in agreement.
bool check_puzzle_record(GameLevel& level) {
    const std::string name = record_name(level);
    LatticeMatrix& board = level._latticeMatrix;
    // Widened before multiplying, so two large counts cannot overflow int and slip past the
    // kMaxCells test.
    const long long cells = static_cast<long long>(board.xCount()) * board.yCount();
    if (board.xCount() < 1 || board.yCount() < 1) {
        log::warning(name + ": a board of " + std::to_string(board.xCount()) + " x " + std::to_string(board.yCount()) +
                     " cells; not played");
        return false;
    }
    // Cells are found by an index computed from x, y and the column count, so the list must hold
    // exactly one entry per place: 5 x 6 needs 30.
    if (cells > LatticeMatrix::kMaxCells || static_cast<long long>(board.latticeCount()) != cells) {
        log::warning(name + ": " + std::to_string(board.latticeCount()) + " cells listed for a board of " +
                     std::to_string(board.xCount()) + " x " + std::to_string(board.yCount()) + "; not played");
        return false;
    }
    // The loops below use the entries without testing them again, so one empty entry refuses the
    // record.
    for (const LatticePtr& l : board.getAllLattice())
        if (!l) {
            log::warning(name + ": an empty entry in the cell list; not played");
            return false;
        }
    // Done before the cells' own x() and y() are compared with the endpoints further down.
    board.SetAllLatticeCoord();

    std::vector<TargetPointInfo> kept;
    // Holds the endpoints of accepted pairs only, so a skipped pair does not block a later one
    // from using the same cells.
    std::set<std::pair<int, int>> taken;
    std::set<const Item*> items;
    for (size_t i = 0; i < level.targetPoints.size(); ++i) {
        const TargetPointInfo& p = level.targetPoints[i];
        std::string why;
        // The first reason found is the one logged. The order also matters for access: the item is
        // tested before its name is read, and both endpoints before they are compared.
        if (!p.item) why = "no item (missing or not found)";
        else if (items.count(p.item.get())) why = "a second pair of item '" + p.item->itemName + "'";
        else if (!p.lattice01Coord || !p.lattice02Coord) why = "an endpoint missing";
        else if (p.lattice01Coord->Equal(*p.lattice02Coord)) why = "both endpoints at " + coord_text(*p.lattice01Coord);
        // If a kept pair ends at (3,2), a later pair with an endpoint there is skipped as shared.
        // The loop stops at the first reason, so a pair with an absent endpoint is not looked up.
        for (const auto* c : {&p.lattice01Coord, &p.lattice02Coord}) {
            if (!why.empty() || !*c) break;
            Lattice* l = board.GetLattice((*c)->x, (*c)->y);
            if (!l) why = "endpoint " + coord_text(**c) + " outside the board";
            else if (l->isNull) why = "endpoint " + coord_text(**c) + " on a hole";
            else if (taken.count({(*c)->x, (*c)->y})) why = "endpoint " + coord_text(**c) + " shared with another pair";
        }
        if (!why.empty()) {
            log::warning(name + ": pair " + std::to_string(i) + " skipped: " + why);
            continue;
        }
        taken.insert({p.lattice01Coord->x, p.lattice01Coord->y});
        taken.insert({p.lattice02Coord->x, p.lattice02Coord->y});
        items.insert(p.item.get());
        kept.push_back(p);
    }
    if (kept.empty()) {
        log::warning(name + ": no pair to play; not played");
        return false;
    }
    // Compares each mark with the accepted endpoints before clearing it. A pair skipped for a
    // repeated item, whose two cells are still marked, adds 2 to the count.
    int stray = 0;
    for (const LatticePtr& l : board.getAllLattice()) {
        bool endpoint = taken.count({l->x(), l->y()}) > 0;
        if (l->isItemPoint != endpoint) ++stray;
        l->ClearItemPoint();
    }
    // Marks are set again from the pairs in a second pass, after the clearing above. IsComplete
    // later compares the items of these cells, so cell and pair must name the same one.
    for (const TargetPointInfo& p : kept) {
        board.GetLattice(p.lattice01Coord->x, p.lattice01Coord->y)->SetItemPoint(p.item.get());
        board.GetLattice(p.lattice02Coord->x, p.lattice02Coord->y)->SetItemPoint(p.item.get());
    }
    if (stray) log::warning(name + ": " + std::to_string(stray) + " cell(s) marked unlike the pairs; marked from the pairs");
    level.targetPoints = std::move(kept);
    return true;
}

// The level manager is loaded once and then shared between scenes through the static reference.
GameLevelManger* puzzle_levels(const std::string& resource) {
    static Ref<GameLevelManger> kept;
    static std::string kept_path;
    // The kept manager is reused only while it is alive, not being destroyed and loaded from the
    // same path.
    if (GameLevelManger* m = kept.get(); m && !m->is_destroying() && kept_path == resource) return m;
    auto t = Resources::load<Template>(resource);
    if (!t) {
        log::warning("puzzle level records '" + resource + "' are missing");
        return nullptr;
    }
    GameObject* g = instantiate(*t);
    if (!g) return nullptr;
    // The static reference is meant to be found again by the next scene, so the object must
    // survive the change of scene.
    dont_destroy_on_load(*g);
    auto* manager = g->get_component<GameLevelManger>();
    if (!manager) {
        log::warning("puzzle level records '" + resource + "' hold no level manager");
        // The object has already been set to outlive the scene, so without this it would linger
        // with no one using it.
        destroy(*g);
        return nullptr;
    }
    // A bad record stays in its group (the order of the others holds) and is refused again when played.
    for (GameLevelGroup& group : manager->groups)
        for (auto& ref : group.levels)
            if (GameLevel* level = ref.get()) check_puzzle_record(*level);
    // Remembered only after success, so a load that failed is tried again at the next call.
    kept = manager;
    kept_path = resource;
    return manager;
}

}  // namespace battle::tmpl

// ---------------------------------------------------------------------------------------------
// GamingData

void GamingData::Init(const GameLevel& level) {
    latticeMatrix = level._latticeMatrix.GetNewLatticeMatrix();
    // Counted from the record by the same rule as GameLevel::crystalCount: neither a hole nor an
    // endpoint.
    _crystalCount = 0;
    for (const LatticePtr& l : level._latticeMatrix.getAllLattice())
        if (l && !l->isNull && !l->isItemPoint) ++_crystalCount;
    targetPoints.clear();
    for (const TargetPointInfo& p : level.targetPoints) targetPoints.push_back(p.GetNewInfo());
    _completeLine = 0;
    _getCrystal = 0;
}

// A pair is complete when its path begins and ends on two different cells that carry the same
// item. The steps between are not tested here; AddLatticeToLine sees to it that they are
// neighbours.
bool GamingData::IsComplete(const TargetPointInfo& pair) const {
    if (pair.lineLatticeCoords.size() < 2) return false;
    const LatticeCoord& f = pair.lineLatticeCoords.front();
    const LatticeCoord& b = pair.lineLatticeCoords.back();
    Lattice* a = latticeMatrix.GetLattice(f.x, f.y);
    Lattice* z = latticeMatrix.GetLattice(b.x, b.y);
    if (Lattice::IsNull(a) || Lattice::IsNull(z) || a == z) return false;
    // The first test is needed because two plain cells both have a null item and would otherwise
    // count as equal.
    return a->item() && a->item() == z->item();
}

// Works backwards from the cells no path covers. With 25 cells, no holes and 3 pairs, 19 cells
// start as remaining; once the paths cover 7 of them 12 are left, and 25 - 6 - 12 = 7 crystals are
// collected.
void GamingData::Recount() {
    std::vector<char> left(latticeMatrix.getAllLattice().size(), 0);
    int remaining = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        const LatticePtr& l = latticeMatrix.getAllLattice()[i];
        if (l && !l->isItemPoint) left[i] = 1, ++remaining;
    }
    _completeLine = 0;
    for (const TargetPointInfo& p : targetPoints) {
        if (IsComplete(p)) ++_completeLine;
        for (const LatticeCoord& c : p.lineLatticeCoords) {
            // A coordinate off the board could otherwise turn into a valid index of some other
            // cell.
            if (c.x < 0 || c.y < 0 || c.x >= latticeMatrix.xCount() || c.y >= latticeMatrix.yCount()) continue;
            size_t i = static_cast<size_t>(LatticeMatrix::GetInexInList(c.x, c.y, latticeMatrix.xCount()));
            // The mark is cleared at the first visit, so a cell listed twice is subtracted once.
            if (i < left.size() && left[i]) left[i] = 0, --remaining;
        }
    }
    _getCrystal = allLatticeCount() - 2 * static_cast<int>(targetPoints.size()) - remaining;
}

// ---------------------------------------------------------------------------------------------
// GameController

void GameController::GameAudioSetting::describe(RecordBuilder<GameAudioSetting>& b) {
    b.field("itemClickAudio", &GameAudioSetting::itemClickAudio)
        .field("linkAudio", &GameAudioSetting::linkAudio)
        .field("linkCompleteAudio", &GameAudioSetting::linkCompleteAudio);
}

// Gives the limits for three and for two stars in hundredths of a second, the unit of gameTime.
// Level ID 10 gets 3000 and 6000, so a solution in 45 s (4500) earns two stars. The tests run
// upwards, so each range begins where the one before ends.
std::pair<int, int> GameController::StarLimits(int levelID) {
    if (levelID <= 29) return {3000, 6000};
    if (levelID <= 99) return {2000, 4500};
    if (levelID <= 499) return {1200, 4000};
    return {1000, 3000};
}

int GameController::StarsFor(int gameTime) {
    // The limits are exclusive: with a limit of 3000, a time of exactly 3000 earns two stars.
    // However slow, a solved level earns one.
    if (gameTime < star3Time) return 3;
    if (gameTime < star2Time) return 2;
    return 1;
}

void GameController::SetGameStatus(GameStatus setStatus) {
    // Stored before the listeners are told, so one that reads the status sees the new value.
    _gameStatus = setStatus;
    onGameStatusChange.invoke(setStatus);
}

void GameController::awake() {
    Tolvex_ComponentSingletonObject<GameController>::awake();
    // The records are consulted only when no level was assigned. The search goes through the
    // groups and takes the first level found at place 0.
    if (!gameLevel && !levelRecords.empty())
        if (GameLevelManger* m = battle::tmpl::puzzle_levels(levelRecords))
            for (int g = 0; g < m->groupCount() && !gameLevel; ++g)
                if (GameLevel* first = m->GetGroup(g)->GetLevel(0)) gameLevel = first;
    // A level handed over wins over both the assigned one and the one from the records, which is
    // why it comes last.
    if (GameLevel* handed = _assetGameLevel.get(); handed && !handed->is_destroying()) gameLevel = handed;
}

void GameController::start() {
    Transform& self = transform();
    Transform* ui = self.find("ItemUI");
    itemUI = ui;
    if (ui) {
        latticeGUIRoot = ui->find("LatticeGUIRoot");
        itemGUIRoot = ui->find("ItemGUIRoot");
        lineRoot = ui->find("LineRoot");
    }
    overStar = self.find("OverStar");
    lineContorller = get_component_in_children<GameLineController>(true);
    if (!ui || !latticeGUIRoot || !itemGUIRoot || !lineRoot)
        log::warning("puzzle: the object tree lacks ItemUI, LatticeGUIRoot, ItemGUIRoot or LineRoot");

    GameLevel* level = gameLevel.get();
    // Clearing gameLevel leaves update with nothing to do, so a refused record keeps the game in
    // its first status instead of half starting it.
    if (level && !battle::tmpl::check_puzzle_record(*level)) {
        gameLevel = nullptr;
        level = nullptr;
    }
    if (level) {
        // Centres the board on the origin, as views are placed at whole-number local positions.
        // With unscaled roots, 5 columns start at -(5 - 1) / 2 = -2 and run to 2, and 6 rows run
        // from -2.5 to 2.5.
        const Vec3 at(-(static_cast<float>(level->xCount()) - 1) / 2, -4, -(static_cast<float>(level->yCount()) - 1) / 2);
        for (auto* root : {latticeGUIRoot.get(), itemGUIRoot.get(), lineRoot.get()})
            if (root) root->set_position(at);
    } else {
        log::warning("puzzle: no level to play");
    }
    gameCamera = Game_Camera::instance();
    if (level) std::tie(star3Time, star2Time) = StarLimits(level->levelID());
}

void GameController::on_destroy() {
    // Every frame's touch and stroke end with the scene; the static limits and the handed level stay.
    curTouchLatticeGUI = nullptr;
    clickDownLattice.reset();
}

// Takes one step of the status machine per frame; a status set here is acted on in the next frame.
// The loading and settlement statuses last many frames until their routine moves on, so the isDo
// flags keep the routine from being started again.
void GameController::update() {
    GameLevel* level = gameLevel.get();
    if (level) {
        switch (_gameStatus) {
            case GameStatus::Wait: SetGameStatus(GameStatus::LoadGround); break;
            case GameStatus::LoadGround:
                if (!isDoLoadGround) {
                    isDoLoadGround = true;
                    start_routine(LoadGround(), "LoadGround");
                }
                break;
            case GameStatus::LoadItem:
                if (!isDoLoadItem) {
                    isDoLoadItem = true;
                    start_routine(LoadItem(), "LoadItem");
                }
                break;
            case GameStatus::WaitStart:
                // The clock starts once the loading curtain is hidden, or at once where there is
                // none, so loading time does not cost stars.
                if (GUI_LoadingUI* curtain = GUI_LoadingUI::instance(); !curtain || curtain->isHide()) {
                    SetGameStatus(GameStatus::Gaming);
                    timeNote = static_cast<float>(Time::time());
                }
                break;
            case GameStatus::Gaming: GamingStep(); break;
            case GameStatus::GameOver: SetGameStatus(GameStatus::GameSettlement); break;
            case GameStatus::GameSettlement:
                if (!isDoGameSettlement) {
                    isDoGameSettlement = true;
                    start_routine(Settlement(), "Settlement");
                    // gameTime was last set by GamingStep and stands still once the status has
                    // left Gaming.
                    const int stars = StarsFor(_gamingData.gameTime());
                    _gamingData.set_starCount(stars);
                    if (GameLevel* l = gameLevel.get()) {
                        l->SetStar(stars);
                        log::info("puzzle: level " + std::to_string(l->levelID() + 1) + " solved in " +
                                  Tolvex_GameTool::TimeString(_gamingData.gameTime()) + ", " +
                                  std::to_string(stars) + " star(s)");
                    }
                    // Saves the stars straight away. Settlement unlocks the next level about 2.2 s
                    // later (0.4 + 1.0 + 0.8) and saves again for that.
                    prefs::save();
                }
                break;
            case GameStatus::LevelCompletions: break;
        }
        // Followed each frame so the star stays on ItemUI while Settlement's position tween moves
        // it.
        if (Transform* star = overStar.get())
            if (Transform* ui = itemUI.get()) star->set_position(ui->position());
    }
}

// Builds one cell view per frame, so a full 6 x 6 board takes 36 frames. Without a template no
// views are made, but the status still moves on.
Routine GameController::LoadGround() {
    GameLevel* level = gameLevel.get();
    if (!level) co_return;
    _gamingData.Init(*level);
    const int w = level->xCount(), h = level->yCount();
    // This second matrix has the level's size, but its slots hold view objects; LatticeGUIOf uses
    // it to get from a coordinate to a view.
    latticeGUIMatrix = LatticeMatrix();
    latticeGUIMatrix.CreateLattices(w, h);
    Game_LatticeGUI* prototype = latticeGUI.get();
    if (!prototype) log::warning("puzzle: no cell view template; the board stays empty");
    for (int x = 0; x < w && prototype; ++x)
        for (int y = 0; y < h; ++y) {
            // Fetched again after every wait, because the level may have been destroyed in the
            // meantime. The routine then ends and the status stays at LoadGround.
            GameLevel* lv = gameLevel.get();
            if (!lv) co_return;
            Lattice* cell = lv->GetLattice(x, y);
            // A hole gets no view and its slot stays empty, so LatticeGUIOf returns null there.
            if (Lattice::IsNull(cell)) continue;
            GameObject& copy = instantiate(prototype->game_object(), latticeGUIRoot.get());
            copy.set_name("LatticeGUI(" + std::to_string(x) + "_" + std::to_string(y) + ")");
            copy.transform().set_local_position(Vec3(static_cast<float>(x), 0, static_cast<float>(y)));
            copy.set_active(true);
            if (auto* view = copy.get_component<Game_LatticeGUI>()) {
                // Only the neighbours at y + 1 and x + 1 are looked up and the other two flags
                // stay false, so the border between two cells is requested by one of them, not by
                // both.
                view->SetLine(!Lattice::IsNull(lv->GetLattice(x, y + 1)), false, false,
                              !Lattice::IsNull(lv->GetLattice(x + 1, y)));
                view->SetLattice(cell->GetNewLattice());
            }
            if (Lattice* slot = latticeGUIMatrix.GetLattice(x, y)) slot->latticeObject = &copy;
            co_await end_of_frame();
        }
    SetGameStatus(GameStatus::LoadItem);
}

// Places two endpoint views per pair, one per frame. It runs after LoadGround has finished, since
// each endpoint is attached to the cell view already standing at its coordinate.
Routine GameController::LoadItem() {
    GameLevel* level = gameLevel.get();
    if (!level) co_return;
    Game_ItemGUI* prototype = gameItemGUI.get();
    if (!prototype) log::warning("puzzle: no endpoint view template; endpoints are not shown");
    const size_t pairs = level->targetPoints.size();
    for (size_t i = 0; i < pairs && prototype; ++i)
        for (int end = 0; end < 2; ++end) {
            GameLevel* lv = gameLevel.get();
            // The pair list is checked again after each wait as well, and the reference below is
            // taken afresh, because the list may have changed since the last frame.
            if (!lv || i >= lv->targetPoints.size()) co_return;
            const TargetPointInfo& p = lv->targetPoints[i];
            const std::optional<LatticeCoord>& c = end == 0 ? p.lattice01Coord : p.lattice02Coord;
            if (!c) continue;
            GameObject& copy = instantiate(prototype->game_object(), itemGUIRoot.get());
            copy.set_active(true);
            auto* view = copy.get_component<Game_ItemGUI>();
            if (view) {
                view->SetItem(p.item.get());
                itemGUIs.emplace_back(view);
            }
            copy.transform().set_local_position(Vec3(static_cast<float>(c->x), 0, static_cast<float>(c->y)));
            if (Game_LatticeGUI* cell = LatticeGUIOf(c->x, c->y)) cell->set_itemGUI(view);
            co_await end_of_frame();
        }
    // Brings the views to their starting look before play: crystals shown and points white, with
    // any paths drawn over them.
    DrawTargetLine();
    SetGameStatus(GameStatus::WaitStart);
}

Game_LatticeGUI* GameController::LatticeGUIOf(int x, int y) const {
    Lattice* slot = latticeGUIMatrix.GetLattice(x, y);
    GameObject* g = slot ? slot->latticeObject.get() : nullptr;
    return g ? g->get_component<Game_LatticeGUI>() : nullptr;
}

// The view must sit on the same object as the collider that is hit. A hit on anything else gives
// null, just like pointing past the board.
Game_LatticeGUI* GameController::LatticeGUIAt(Vec2 screenPoint) const {
    Game_Camera* cam = gameCamera.get();
    Camera* camera = cam ? cam->mainCamera() : nullptr;
    if (!camera) return nullptr;
    Ray ray = camera->screen_point_to_ray(screenPoint);
    auto hit = physics::raycast(ray.origin, ray.direction);
    if (!hit || !hit->collider) return nullptr;
    return hit->collider->game_object().get_component<Game_LatticeGUI>();
}

void GameController::GamingStep() {
    if (gamePuased) return;
    // Seconds become hundredths and the fraction is cut off: 12.345 s gives 1234.
    _gamingData.set_gameTime(static_cast<int>((Time::time() - static_cast<double>(timeNote)) * 100.0));
    const Vec2 at = input::mouse_position();
    // In the frame of the press both this line and the next see the same view; the second call
    // returns early because that view is already current. The release comes last, so the final
    // cell joins the path before the win is judged.
    if (input::get_mouse_button_down(0)) PressDown(LatticeGUIAt(at));
    if (input::get_mouse_button(0)) TouchLatticeGUI(LatticeGUIAt(at));
    if (input::get_mouse_button_up(0)) Release();
}

void GameController::PressDown(Game_LatticeGUI* view) {
    TouchLatticeGUI(view);
    // Exclamation marks left by an earlier release go with the next press. ShowExclamation(true)
    // relies on this, as it does not clear old marks.
    ShowExclamation(false);
}

// Judges the win, then ends the stroke. Complete lines with crystals left over do not win; the
// uncovered cells are marked instead.
void GameController::Release() {
    GameLevel* level = gameLevel.get();
    if (level && level->levelType == GameLevel::LevelType::GetAllCrystal) {
        if (_gamingData.isGetAllCrystal() && _gamingData.isAllLineComplete()) SetGameStatus(GameStatus::GameOver);
        if (_gamingData.isAllLineComplete() && !_gamingData.isGetAllCrystal()) ShowExclamation(true);
    }
    // Must come before the reset below, since the stroke's cell is what identifies the highlighted
    // pair.
    if (clickDownLattice && clickDownLattice->isItemPoint) SetPairHighlight(clickDownLattice.get(), false);
    TouchLatticeGUI(nullptr);
    curTouchLatticeGUI = nullptr;
    clickDownLattice.reset();
    // The next stroke starts again at the first clip. combeSpeed may still be -1; ExtendLine then
    // plays clip 0, steps to -1 and turns to 1, so the order is the same as with 1.
    addLatticeCombeID = 0;
}

void GameController::SetPairHighlight(const Lattice* strokeCell, bool on) {
    const TargetPointInfo* pair = nullptr;
    for (const TargetPointInfo& p : _gamingData.targetPoints)
        if (p.item.get() == strokeCell->item()) { pair = &p; break; }
    if (!pair) return;
    for (const auto* c : {&pair->lattice01Coord, &pair->lattice02Coord})
        if (*c)
            if (Game_LatticeGUI* v = LatticeGUIOf((*c)->x, (*c)->y)) v->IsComplete(on);
}

void GameController::TouchLatticeGUI(Game_LatticeGUI* view) {
    // The button is held over many frames, so this limits the work below to the moments when the
    // pointer changes cell.
    if (view == curTouchLatticeGUI.get()) return;
    if (Game_LatticeGUI* before = curTouchLatticeGUI.get()) before->IsClick(false);
    if (view) view->IsClick(true);
    curTouchLatticeGUI = view;
    if (!view || !view->lattice()) return;  // nothing more for none (its add step does nothing)
    // The first cell decides what the stroke pulls. An endpoint stands for itself, and a plain
    // cell on a path stands for that path's first cell. A plain cell on no path stays the stroke
    // cell, and AddLatticeToLine then ignores the stroke until release.
    if (!clickDownLattice) {
        clickDownLattice = view->_lattice;
        const LatticeCoord c(view->lattice()->x(), view->lattice()->y());
        for (const TargetPointInfo& p : _gamingData.targetPoints) {
            if (!p.ContainsCoord(c)) continue;
            if (auto first = p.FirstLatticeCoord(); first && !view->isItemPoint()) {
                Lattice* start = _gamingData.latticeMatrix.GetLattice(first->x, first->y);
                auto& cells = _gamingData.latticeMatrix.getAllLattice();
                // GetLattice gives a plain pointer, while clickDownLattice needs the shared one,
                // so the list is searched for the same cell.
                for (const LatticePtr& l : cells)
                    if (l.get() == start) { clickDownLattice = l; break; }
            }
            break;
        }
        if (clickDownLattice->isItemPoint) SetPairHighlight(clickDownLattice.get(), true);
        log::info("Start Line!");
    }
    AddLatticeToLine(view);
}

// Applies one touched cell to the stroke's pair P. Q is the pair whose path already holds the
// cell; it may be another pair, which gets cut, or P itself when the drag goes back.
void GameController::AddLatticeToLine(Game_LatticeGUI* view) {
    if (!view || !view->lattice()) return;
    Lattice* cell = view->lattice();
    const LatticeCoord c(cell->x(), cell->y());
    Lattice* stroke = clickDownLattice.get();
    if (!stroke || !stroke->isItemPoint) return;
    auto& pairs = _gamingData.targetPoints;
    TargetPointInfo* P = nullptr;
    for (TargetPointInfo& p : pairs)
        if (p.item.get() == stroke->item()) { P = &p; break; }
    if (!P) return;
    TargetPointInfo* Q = nullptr;
    for (TargetPointInfo& p : pairs)
        if (p.ContainsCoord(c)) { Q = &p; break; }
    // A path under way does not enter another pair's endpoint. Returning here leaves all paths as
    // they were.
    if (!P->lineLatticeCoords.empty() && cell->isItemPoint && cell->item() != P->item.get()) return;
    // A complete path does not grow past its end, but touching a cell on it is let through so that
    // it can be pulled back.
    if (_gamingData.IsComplete(*P) && !P->ContainsCoord(c)) return;
    // Must precede the read of P's last cell: when Q is P, the cut changes which cell is last.
    if (Q) Q->RemoveCoordAtCoords(c);
    auto L = P->LastLatticeCoord();
    // Compares cell objects, not coordinates. Pressing an endpoint makes the view's cell the
    // stroke cell, so the path is cleared and begun anew. Pressing in the middle of a path made
    // the board's start cell the stroke cell, so the remaining part is kept and extended.
    if (L && cell != stroke) {
        Lattice* last = _gamingData.latticeMatrix.GetLattice(L->x, L->y);
        Lattice* here = _gamingData.latticeMatrix.GetLattice(c.x, c.y);
        // A quick drag can skip cells. From (2,1) straight to (2,3) nothing is added, and the
        // stroke goes on once the pointer touches a neighbour of the last cell.
        if (Lattice::IsSideLattice(last, here)) ExtendLine(*P, c);
    } else {
        P->ClearLineCoords();
        ExtendLine(*P, c);
    }
    DrawTargetLine();
    // Release decides on the win from these counters, so they are refreshed with each change to a
    // path.
    _gamingData.Recount();
}

// Adds the cell, then plays the next clip of a sequence that runs up and back. With 4 clips the
// order is 0 1 2 3 2 1 0 1: after 3 the index reaches 4 and is set to 2, after 0 it reaches -1 and
// is set to 1.
void GameController::ExtendLine(TargetPointInfo& pair, const LatticeCoord& c) {
    pair.AddLineCoords(c);
    const auto& clips = gameAudioSetting.linkAudio;
    const int n = static_cast<int>(clips.size());
    if (n == 0) return;
    if (n == 1) {
        // One clip plays on every cell; the ping-pong needs two.
        addLatticeCombeID = 0;
        AudionManger::inter()->Play(clips[0], false, false, 0);
        return;
    }
    // The index is a described field and may hold a value beyond the clip list, so it is brought
    // into range before use.
    if (addLatticeCombeID < 0 || addLatticeCombeID >= n) addLatticeCombeID = 0;
    AudionManger::inter()->Play(clips[static_cast<size_t>(addLatticeCombeID)], false, false, 0);
    addLatticeCombeID += combeSpeed;
    if (addLatticeCombeID >= n) {
        addLatticeCombeID = n - 2;
        combeSpeed = -1;
    }
    if (addLatticeCombeID < 0) {
        addLatticeCombeID = 1;
        combeSpeed = 1;
    }
}

// Repaints from scratch: the views are reset first and the paths painted over them. Without the
// reset, a cell cut from a path would keep its colour and its crystal would not come back.
void GameController::DrawTargetLine() {
    GameLevel* level = gameLevel.get();
    const bool crystals = level && level->levelType == GameLevel::LevelType::GetAllCrystal;
    if (crystals)
        for (const LatticePtr& slot : latticeGUIMatrix.getAllLattice())
            if (GameObject* g = slot ? slot->latticeObject.get() : nullptr)
                if (auto* v = g->get_component<Game_LatticeGUI>()) {
                    v->ShowCrystal();
                    v->SetPointColor(Color::white());
                }
    for (TargetPointInfo& p : _gamingData.targetPoints) {
        Item* item = p.item.get();
        if (GameLineController* lines = lineContorller.get())
            lines->SetLineComplete(lines->DrawLine(item, p.GetLineVectors()));
        if (!crystals || !item) continue;
        for (size_t i = 0; i < p.lineLatticeCoords.size(); ++i) {
            const LatticeCoord& c = p.lineLatticeCoords[i];
            Game_LatticeGUI* v = LatticeGUIOf(c.x, c.y);
            if (!v) continue;
            v->SetPointColor(item->itemColor);
            Lattice* cell = _gamingData.latticeMatrix.GetLattice(c.x, c.y);
            // Endpoints take the colour but have no crystal to collect. The add effect goes to the
            // path's last cell, so a path that has reached its second endpoint shows none.
            if (cell && !cell->isItemPoint) {
                v->GetCrystal();
                if (i + 1 == p.lineLatticeCoords.size()) v->ShowAddEffect(item->itemColor);
            }
        }
    }
}

// Hiding reaches every cell view, while showing touches only the cells on no path and leaves the
// others as they are.
void GameController::ShowExclamation(bool show) {
    GameLevel* level = gameLevel.get();
    if (!level || level->levelType != GameLevel::LevelType::GetAllCrystal) return;
    for (const LatticePtr& slot : latticeGUIMatrix.getAllLattice()) {
        GameObject* g = slot ? slot->latticeObject.get() : nullptr;
        auto* v = g ? g->get_component<Game_LatticeGUI>() : nullptr;
        if (!v) continue;
        if (!show) {
            v->ShowExclamation(false);
            continue;
        }
        const LatticeCoord c(slot->x(), slot->y());
        bool covered = false;
        for (const TargetPointInfo& p : _gamingData.targetPoints) covered = covered || p.ContainsCoord(c);
        if (!covered) v->ShowExclamation(true);
    }
}

// Plays the ending in timed steps. References are fetched again after each wait, because objects
// may go away in between, and a missing tween is passed over.
Routine GameController::Settlement() {
    co_await seconds(0.4);
    if (Transform* root = lineRoot.get()) root->game_object().set_active(false);
    if (Transform* ui = itemUI.get())
        if (auto* tween = ui->get_component<Tolvex_PositionTween>()) tween->Play();
    co_await seconds(1.0);
    if (Transform* star = overStar.get()) {
        if (auto* t = star->get_component<Tolvex_RotateTween>()) t->Play();
        if (auto* t = star->get_component<Tolvex_AlphaTween>()) t->Play();
        if (auto* t = star->get_component<Tolvex_ScaleTween>()) t->Play();
    }
    AudionManger::inter()->Play("Star");
    co_await seconds(0.8);
    // Writes the unlock to the store only, so the save below has to follow it. After the last
    // level there is no next one and nothing is unlocked.
    if (GameLevel* level = gameLevel.get()) level->OpenNextLevel();
    prefs::save();
    // The final status: update takes no further step in it.
    SetGameStatus(GameStatus::LevelCompletions);
}

void GameController::describe(TypeBuilder<GameController>& t) {
    // The view roots and the star are not described; start finds them by object name, so renaming
    // those objects breaks the link.
    t.name("GameController")
        .field("latticeGUI", &GameController::latticeGUI)
        .field("gameItemGUI", &GameController::gameItemGUI)
        .field("gameLevel", &GameController::gameLevel)
        .field("gameAudioSetting", &GameController::gameAudioSetting)
        .field("levelRecords", &GameController::levelRecords)
        .field("_gameStatus", &GameController::_gameStatus)
        .field("timeNote", &GameController::timeNote)
        .field("addLatticeCombeID", &GameController::addLatticeCombeID)
        .field("combeSpeed", &GameController::combeSpeed)
        .method("Show", &GameController::Show)
        .method("Hide", &GameController::Hide);
}
