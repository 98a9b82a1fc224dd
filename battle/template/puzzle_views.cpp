/*
 * Shows one play of the line puzzle and passes the player's button clicks on. Cell and item views,
 * path lines, camera and anchors take their look from the level and the calls they get, while the
 * panels read the play data through GameController::instance(). Status changes reach the panels by
 * a signal that GameGUI_Controller listens to; the clock and counts are polled every frame.
 * Pausing works on two shared values, the engine's time scale and GameController::gamePuased,
 * which must change together. Scene changes asked for here go through load_through_curtain.
 */
#include "battle/template/puzzle_views.h"

#include <algorithm>

#include "battle/template/puzzle_game.h"
#include "battle/template/sound_manager.h"
#include "battle/template/time_string.h"
#include "battle/template/tweens.h"
#include "platform/describe.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace eng;

namespace {

// Looks up the level on each call, so a change of level needs no refresh here. With no controller
// or no level the answer is false, which leaves crystals and counters out.
bool crystal_level() {
    GameController* c = GameController::instance();
    GameLevel* level = c ? c->gameLevel.get() : nullptr;
    return level && level->levelType == GameLevel::LevelType::GetAllCrystal;
}

// Accepts null, so a prefab may leave any of its optional parts unset without the callers having
// to test for it.
void set_active(Component* c, bool on) {
    if (c) c->game_object().set_active(on);
}

}  // namespace

namespace battle::tmpl {

// Falls back to a direct load when no curtain exists in the running scene, so that the buttons
// still work there; the warning tells why no curtain was seen.
void load_through_curtain(const std::string& scene) {
    if (GUI_LoadingUI* curtain = GUI_LoadingUI::instance()) {
        curtain->LoadLevel(scene);
        return;
    }
    log::warning("puzzle: no loading curtain; \"" + scene + "\" loads at once");
    scenes::load(scene);
}

}  // namespace battle::tmpl

// ---------------------------------------------------------------------------------------------
// Game_LatticeGUI

void Game_LatticeGUI::start() {
    // Puts the markers into their resting state whatever the prefab had switched on. The ground
    // mesh follows the camera's is3D flag; with no camera instance it stays as the prefab has it.
    IsClick(false);
    set_active(completeEffect.get(), false);
    ShowExclamation(false);
    if (MeshRenderer* ground = groundRender.get())
        if (Game_Camera* cam = Game_Camera::instance()) ground->game_object().set_active(cam->is3D);
}

// Binds the view to a board cell. A null cell or a hole is refused before anything changes, so the
// view keeps its earlier cell and look.
void Game_LatticeGUI::SetLattice(const LatticePtr& setLattice) {
    if (!setLattice || setLattice->isNull) return;
    _lattice = setLattice;
    // A crystal needs both conditions: the level asks for crystals and the cell is no endpoint.
    // ShowCrystal and GetCrystal keep to the endpoint rule as well, but do not test the level
    // type, so that is up to their caller.
    if (Transform* c = crystal.get()) c->game_object().set_active(crystal_level() && !setLattice->isItemPoint);
    if (SpriteRenderer* dot = pointSprite.get()) {
        // On a plain cell the dot is shrunk to a tenth; on an endpoint it is switched off instead.
        if (setLattice->isItemPoint) dot->game_object().set_active(false);
        else dot->transform().set_local_scale(Vec3(0.1f, 0.1f, 0.1f));
    }
}

// A cell has pieces for its up and right sides only. The down and left flags change nothing here,
// so a link to the cell below or to the left has to be shown by that neighbour's own up or right
// piece.
void Game_LatticeGUI::SetLine(bool up, bool /*down*/, bool /*left*/, bool right) {
    set_active(upLine.get(), up);
    set_active(rightLine.get(), right);
}

void Game_LatticeGUI::IsClick(bool isClick) { set_active(clickBackground.get(), isClick); }

void Game_LatticeGUI::IsComplete(bool complete) {
    SpriteRenderer* effect = completeEffect.get();
    if (!effect) return;
    effect->game_object().set_active(complete);
    // Only an endpoint with an item has a colour to give; on other cells the effect keeps the
    // colour it had.
    if (isItemPoint() && item()) effect->color = item()->itemColor;
}

void Game_LatticeGUI::ShowExclamation(bool isShow) {
    if (GameObject* mark = exclamationIcon.get()) mark->set_active(isShow);
}

// Reads the mark's own active switch instead of a separate flag, so the answer cannot drift from
// what ShowExclamation last set.
bool Game_LatticeGUI::exclamationShown() const {
    GameObject* mark = exclamationIcon.get();
    return mark && mark->active_self();
}

void Game_LatticeGUI::ShowCrystal() {
    if (!isItemPoint()) set_active(crystal.get(), true);
}

// Changes the picture only. The number of crystals taken is kept in GamingData and is not touched
// here.
void Game_LatticeGUI::GetCrystal() {
    if (!isItemPoint()) set_active(crystal.get(), false);
}

bool Game_LatticeGUI::crystalShown() const {
    Transform* c = crystal.get();
    return c && c->game_object().active_self();
}

// Colours both the flat dot and the ground mesh, so the caller need not know whether the board is
// shown in 2D or 3D.
void Game_LatticeGUI::SetPointColor(Color color) {
    if (SpriteRenderer* dot = pointSprite.get()) dot->color = color;
    if (MeshRenderer* ground = groundRender.get()) ground->material()->set_color(color);
}

void Game_LatticeGUI::ShowAddEffect(Color color) {
    SpriteRenderer* flash = addEffectSprite.get();
    if (!flash) return;
    flash->color = color;
    // An enabled tween counts as still running and is not started again, so crossing a cell
    // repeatedly does not make the flash jump back to its start. The new colour applies at once
    // even then.
    if (auto* scale = flash->get_component<Tolvex_ScaleTween>(); scale && !scale->enabled()) scale->Play();
    if (auto* alpha = flash->get_component<Tolvex_AlphaTween>(); alpha && !alpha->enabled()) alpha->Play();
}

void Game_LatticeGUI::describe(TypeBuilder<Game_LatticeGUI>& t) {
    // The bound cell is not among the fields, because SetLattice supplies it at run time.
    t.name("Game_LatticeGUI")
        .field("crystal", &Game_LatticeGUI::crystal)
        .field("clickBackground", &Game_LatticeGUI::clickBackground)
        .field("pointSprite", &Game_LatticeGUI::pointSprite)
        .field("addEffectSprite", &Game_LatticeGUI::addEffectSprite)
        .field("upLine", &Game_LatticeGUI::upLine)
        .field("rightLine", &Game_LatticeGUI::rightLine)
        .field("exclamationIcon", &Game_LatticeGUI::exclamationIcon)
        .field("completeEffect", &Game_LatticeGUI::completeEffect)
        .field("groundRender", &Game_LatticeGUI::groundRender)
        .field("_itemGUI", &Game_LatticeGUI::_itemGUI);
}

// ---------------------------------------------------------------------------------------------
// Game_ItemGUI

void Game_ItemGUI::SetItem(Item* setItem) {
    // A null item is allowed and turns the view white. An item without an icon keeps the sprite
    // already on the image and only tints it.
    _item = setItem;
    const Color c = setItem ? setItem->itemColor : Color::white();
    if (SpriteRenderer* flash = itemFlashImage.get()) flash->color = c;
    if (SpriteRenderer* icon = itemIconImage.get()) {
        icon->color = c;
        if (setItem && !setItem->itemIcon.empty()) icon->sprite = setItem->itemIcon;
    }
    if (MeshRenderer* body = itemBody.get()) body->material()->set_color(c);
}

void Game_ItemGUI::describe(TypeBuilder<Game_ItemGUI>& t) {
    t.name("Game_ItemGUI")
        .field("_item", &Game_ItemGUI::_item)
        .field("itemIconImage", &Game_ItemGUI::itemIconImage)
        .field("itemFlashImage", &Game_ItemGUI::itemFlashImage)
        .field("itemBody", &Game_ItemGUI::itemBody);
}

// ---------------------------------------------------------------------------------------------
// GameLineController

void GameLineController::take_renderer() {
    // Searches once and then keeps the result. AddLineObject calls this too, so a line can be
    // drawn before start() has run, and the guard keeps the first renderer as the template after
    // copies have been added below this object.
    if (!lineRender) lineRender = get_component_in_children<LineRenderer>(true);
}

void GameLineController::start() { take_renderer(); }

// Lines are told apart by the item's address, so two pairs with the same item would share one
// line; puzzle records are held to one pair per item.
GameLineController::LineObject* GameLineController::GetLineObject(const Item* thisItem) {
    for (LineObject& l : lineObjects)
        if (l.item.get() == thisItem) return &l;
    return nullptr;
}

GameLineController::LineObject* GameLineController::AddLineObject(Item* thisItem) {
    take_renderer();
    LineRenderer* line = lineRender.get();
    // The first item takes the scene's own renderer; each later one gets a copy of it under this
    // object. The copy's number is the count of lines so far, so the second item's line ends in "
    // 1". Without a renderer the entry is still added, with a null line.
    if (line && !lineObjects.empty()) {
        GameObject& copy = instantiate(line->game_object(), &transform());
        copy.set_name(line->game_object().name() + " " + std::to_string(lineObjects.size()));
        line = copy.get_component<LineRenderer>();
    }
    lineObjects.emplace_back(thisItem, line);
    return &lineObjects.back();
}

// Redraws the whole path of an item, creating its line on first use. The path is stored even when
// there is no renderer to show it.
GameLineController::LineObject* GameLineController::DrawLine(Item* item, const std::vector<Vec3>& linePath) {
    LineObject* o = GetLineObject(item);
    if (!o) o = AddLineObject(item);
    if (LineRenderer* line = o->lineRender.get()) {
        // The count is set before the points, so the line takes exactly the new length: going back
        // from five cells to three drops the last two points, and an empty path leaves nothing to
        // draw.
        line->set_position_count(static_cast<int>(linePath.size()));
        const Color c = item ? item->itemColor : Color::white();
        auto m = line->material();
        m->set_color("_Color", c);
        m->set_color("_EmissionColor", c);
        line->set_positions(linePath);
    }
    o->path = linePath;
    return o;
}

// Accepts null and an entry without a renderer, so the result of GetLineObject can be passed in
// unchecked. The points of the line stay as DrawLine left them.
void GameLineController::SetLineComplete(LineObject* setLine) {
    if (!setLine) return;
    LineRenderer* line = setLine->lineRender.get();
    if (!line) return;
    const Color c = setLine->item ? setLine->item->itemColor : Color::white();
    auto m = line->material();
    m->set_color("_Color", c);
    m->set_color("_EmissionColor", c);
}

void GameLineController::describe(TypeBuilder<GameLineController>& t) {
    t.name("GameLineController")
        .field("defulMaterial", &GameLineController::defulMaterial)
        .field("comMaterial", &GameLineController::comMaterial);
}

// ---------------------------------------------------------------------------------------------
// Game_Camera

void Game_Camera::awake() {
    // This override replaces the base awake, so the base must be called by hand or the singleton's
    // own setup would be skipped.
    Tolvex_ComponentSingletonObject<Game_Camera>::awake();
    _mainCamera = get_component<Camera>();
}

void Game_Camera::start() {
    _mainCamera = get_component<Camera>();
    GameController* c = GameController::instance();
    // The controller must have its level before this runs; otherwise the camera stays where the
    // scene placed it.
    gameLevel = c ? c->gameLevel.get() : nullptr;
    if (GameLevel* level = gameLevel.get()) Arrange(level->xCount());
}

// Fits the view to the board's width; the number of rows plays no part.
void Game_Camera::Arrange(int columns) {
    Camera* cam = _mainCamera.get();
    if (!cam) return;
    const float w = static_cast<float>(columns);
    if (is3D) {
        cam->orthographic = false;
        // Both branches give 2 at seven columns, so the camera does not jump between sizes. Seven
        // columns place it at (-5.6, 8, -5.6) with fog from 15 to 19; nine columns give k = 4,
        // position (-7.6, 12, -7.6) and fog from 19 to 23. The equal x and z offsets go with the
        // 45 degree turn.
        const float k = columns <= 7 ? 2.0f : w - 5;
        cam->transform().set_position(Vec3(-(k + 3.6f), 2 * k + 4, -(k + 3.6f)));
        cam->transform().set_euler_angles(Vec3(60, 45, 0));
        render_settings::set_fog(true);
        render_settings::set_fog_start_distance(2 * k + 11);
        render_settings::set_fog_end_distance(2 * k + 15);
    } else {
        cam->orthographic = true;
        // The floor of 3 stops small boards from filling the screen: five columns would give 2.2
        // and get 3, while eight columns give 5.2.
        cam->orthographic_size = std::max(w - 2.8f, 3.0f);
        cam->transform().set_position(Vec3(0, 5, 0));
        cam->transform().set_euler_angles(Vec3(90, 0, 0));
    }
}

void Game_Camera::describe(TypeBuilder<Game_Camera>& t) {
    t.name("Game_Camera").field("is3D", &Game_Camera::is3D);
}

// ---------------------------------------------------------------------------------------------
// Scene_Anchors

void Scene_Anchors::Place(int columns, int rows) {
    // On a board of 6 columns and 8 rows, RightUp goes to (6, 0, 8) and LeftUp to (-1, 0, 8). Any
    // other anchor value leaves the object where it is.
    const float w = static_cast<float>(columns), h = static_cast<float>(rows);
    if (anchors == Anchors::RightUp) transform().set_position(Vec3(w, 0, h));
    else if (anchors == Anchors::LeftUp) transform().set_position(Vec3(-1, 0, h));
}

void Scene_Anchors::start() {
    GameController* c = GameController::instance();
    gameLevel = c ? c->gameLevel.get() : nullptr;
    if (GameLevel* level = gameLevel.get()) Place(level->xCount(), level->yCount());
}

void Scene_Anchors::describe(TypeBuilder<Scene_Anchors>& t) {
    t.name("Scene_Anchors").field("anchors", &Scene_Anchors::anchors);
}

// ---------------------------------------------------------------------------------------------
// GameGUI_Controller

void GameGUI_Controller::start() {
    // The handler captures nothing and looks the panels up when a status arrives, so a panel that
    // does not exist is simply passed over. Statuses other than these three change no panel.
    if (GameController* c = GameController::instance())
        listener_ = c->onGameStatusChange.add([](GameController::GameStatus s) {
            using S = GameController::GameStatus;
            if (s == S::Gaming) {
                if (auto* p = GameGUI_GamingUI::instance()) p->Show();
            } else if (s == S::GameOver) {
                if (auto* p = GameGUI_GamingUI::instance()) p->Hide();
            } else if (s == S::LevelCompletions) {
                if (auto* p = GameGUI_LevelComplete::instance()) p->Show();
            }
        });
    if (auto* p = GameGUI_GamingUI::instance()) p->Hide();
    if (auto* p = GameGUI_LevelComplete::instance()) p->Hide();
    // Besides hiding the panel, this sets the time scale to 1 and clears the static pause flag, so
    // a new play starts with time running.
    if (auto* p = GameGUI_PuaseUI::instance()) p->Hide();
}

void GameGUI_Controller::on_destroy() {
    // A negative id means that nothing was subscribed. Resetting it afterwards keeps a second call
    // from removing the listener again.
    if (GameController* c = GameController::instance(); c && listener_ >= 0) c->onGameStatusChange.remove(listener_);
    listener_ = -1;
}

void GameGUI_Controller::describe(TypeBuilder<GameGUI_Controller>& t) { t.name("GameGUI_Controller"); }

// ---------------------------------------------------------------------------------------------
// GameGUI_GamingUI

void GameGUI_GamingUI::start() {
    if (GUI_Button* b = puaseButton.get())
        b->SetNewListener([](GameObject*) {
            if (auto* pause = GameGUI_PuaseUI::instance()) pause->Show();
            if (auto* play = GameGUI_GamingUI::instance()) play->Hide();
        });
}

// Polls the play data each frame, so nobody has to announce a changed count. The two counters are
// written only on crystal levels; on others their texts stay as the scene has them.
void GameGUI_GamingUI::update() {
    GameController* c = GameController::instance();
    if (!c) return;
    GamingData& d = c->gamingData();
    if (crystal_level()) {
        if (ui::Text* t = targetText.get()) t->text = std::to_string(d.getCrystal()) + "/" + std::to_string(d.crystalCount());
        if (ui::Text* t = linkText.get())
            t->text = std::to_string(d.completeLine()) + "/" + std::to_string(d.targetPoints.size());
    }
    if (ui::Text* t = timeText.get()) t->text = Tolvex_GameTool::TimeString(d.gameTime());
    auto star = [&](size_t i) { return i < stars.size() ? stars[i].get() : nullptr; };
    // Both limits are inclusive. With the limits at 10 and 30, a time of 10 hides nothing, 11
    // hides the third image and 31 the second. Nothing here switches an image back on.
    if (d.gameTime() > GameController::star2Time) {
        if (GameObject* s = star(1)) s->set_active(false);
    } else if (d.gameTime() > GameController::star3Time) {
        if (GameObject* s = star(2)) s->set_active(false);
    }
}

void GameGUI_GamingUI::describe(TypeBuilder<GameGUI_GamingUI>& t) {
    t.name("GameGUI_GamingUI")
        .field("timeText", &GameGUI_GamingUI::timeText)
        .field("targetText", &GameGUI_GamingUI::targetText)
        .field("linkText", &GameGUI_GamingUI::linkText)
        .field("stars", &GameGUI_GamingUI::stars)
        .field("puaseButton", &GameGUI_GamingUI::puaseButton);
}

// ---------------------------------------------------------------------------------------------
// GameGUI_PuaseUI

namespace {
std::string play_time() {
    GameController* c = GameController::instance();
    return Tolvex_GameTool::TimeString(c ? c->gamingData().gameTime() : 0);
}
}  // namespace

// The time scale stops what runs on scaled time; the flag tells code that has to ask for itself.
// Hide undoes both.
void GameGUI_PuaseUI::Show() {
    game_object().set_active(true);
    Time::set_time_scale(0);
    GameController::gamePuased = true;
    log::info("puzzle: paused at " + play_time());
}

void GameGUI_PuaseUI::Hide() {
    // Read before the flag is cleared, because Hide is also called when nothing was paused, as at
    // scene start, and should then write no log line.
    const bool was = GameController::gamePuased;
    game_object().set_active(false);
    Time::set_time_scale(1);
    GameController::gamePuased = false;
    if (was) log::info("puzzle: play goes on at " + play_time());
}

void GameGUI_PuaseUI::ShowIcons() {
    auto icon = [](GUI_Button* b, const std::string& sprite) {
        if (!b) return;
        // A button whose target graphic is not an image, or is missing, fails the cast and keeps
        // its look.
        if (auto* image = dynamic_cast<ui::Image*>(b->target_graphic.get())) image->sprite = sprite;
    };
    icon(musicButton.get(), AudionManger::musiceOff() ? musicOffIcon : musicOnIcon);
    icon(soundButton.get(), AudionManger::soundOff() ? soundOffIcon : soundOnIcon);
}

void GameGUI_PuaseUI::start() {
    // The handlers hold this reference and test it on each click instead of relying on a raw
    // pointer to the panel.
    Ref<GameGUI_PuaseUI> self = this;
    if (GUI_Button* b = playButton.get())
        b->SetNewListener([self](GameObject*) {
            if (GameGUI_PuaseUI* p = self.get()) p->Hide();
            if (auto* play = GameGUI_GamingUI::instance()) play->Show();
        });
    if (GUI_Button* b = homeButton.get())
        b->SetNewListener([self](GameObject*) {
            battle::tmpl::load_through_curtain("Levels");
            // Hide is needed on the way out too: the time scale is global, and left at 0 it would
            // hold up timed work in the next scene.
            if (GameGUI_PuaseUI* p = self.get()) p->Hide();
        });
    if (GUI_Button* b = restartButton.get())
        b->SetNewListener([self](GameObject*) {
            // The chosen level is not touched, so the next load of "Game" goes by the choice
            // already in place.
            battle::tmpl::load_through_curtain("Game");
            if (GameGUI_PuaseUI* p = self.get()) p->Hide();
        });
    if (GUI_Button* b = musicButton.get())
        b->SetNewListener([self](GameObject*) {
            AudionManger::musiceOff(!AudionManger::musiceOff());
            // The icons are read back from AudionManger after the switch, so they show the stored
            // setting rather than a local guess.
            if (GameGUI_PuaseUI* p = self.get()) p->ShowIcons();
        });
    if (GUI_Button* b = soundButton.get())
        b->SetNewListener([self](GameObject*) {
            AudionManger::soundOff(!AudionManger::soundOff());
            if (GameGUI_PuaseUI* p = self.get()) p->ShowIcons();
        });
    ShowIcons();
}

void GameGUI_PuaseUI::describe(TypeBuilder<GameGUI_PuaseUI>& t) {
    t.name("GameGUI_PuaseUI")
        .field("playButton", &GameGUI_PuaseUI::playButton)
        .field("homeButton", &GameGUI_PuaseUI::homeButton)
        .field("restartButton", &GameGUI_PuaseUI::restartButton)
        .field("musicButton", &GameGUI_PuaseUI::musicButton)
        .field("soundButton", &GameGUI_PuaseUI::soundButton)
        .field("musicOffIcon", &GameGUI_PuaseUI::musicOffIcon)
        .field("musicOnIcon", &GameGUI_PuaseUI::musicOnIcon)
        .field("soundOffIcon", &GameGUI_PuaseUI::soundOffIcon)
        .field("soundOnIcon", &GameGUI_PuaseUI::soundOnIcon);
}

// ---------------------------------------------------------------------------------------------
// GameGUI_LevelComplete

void GameGUI_LevelComplete::start() {
    if (GUI_Button* b = nextButton.get())
        b->SetNewListener([](GameObject*) {
            GameController* c = GameController::instance();
            GameLevel* level = c ? c->gameLevel.get() : nullptr;
            // Must come before the load, since the next "Game" scene takes its level from here.
            // With no current level the choice is cleared to null.
            GameController::set_assetGameLevel(level ? level->NextLevel() : nullptr);
            battle::tmpl::load_through_curtain("Game");
        });
    if (GUI_Button* b = homeButton.get())
        b->SetNewListener([](GameObject*) { battle::tmpl::load_through_curtain("Levels"); });
    if (GUI_Button* b = restartButton.get())
        b->SetNewListener([](GameObject*) { battle::tmpl::load_through_curtain("Game"); });
}

void GameGUI_LevelComplete::Show() {
    // The panel is switched on first because the star routine runs on it. All stars are then
    // dimmed to half-clear black, so that only the earned ones light up.
    game_object().set_active(true);
    for (auto& s : stars)
        if (ui::Image* image = s.get()) image->color = Color(0, 0, 0, 0.5f);
    GameController* c = GameController::instance();
    const int time = c ? c->gamingData().gameTime() : 0;
    if (ui::Text* t = timeText.get()) t->text = Tolvex_GameTool::TimeString(time);
    if (ui::Text* t = targetText.get()) t->text = std::to_string(c ? c->gamingData().crystalCount() : 0);
    start_routine(StarRoutine(c ? c->gamingData().starCount() : 0), "StarRoutine");
    AudionManger::inter()->Play("Win");
}

void GameGUI_LevelComplete::LightStar(int index) {
    // A scene with fewer star images than expected is tolerated: the missing one is skipped and
    // the routine goes on with its sounds.
    if (index < 0 || index >= static_cast<int>(stars.size())) return;
    ui::Image* image = stars[static_cast<size_t>(index)].get();
    if (!image) return;
    image->color = Color::white();
    if (auto* tween = image->get_component<Tolvex_ScaleTween>()) tween->Play();
}

// Each sound follows its star by 0.4 seconds and falls together with the next star's lighting.
// Three stars light at 0, 0.4 and 0.8 seconds and sound at 0.4, 0.8 and 1.2. A count outside 1 to
// 3 leaves the list empty, so nothing lights or plays.
Routine GameGUI_LevelComplete::StarRoutine(int starCount) {
    // One star lights the first image; two light the second and third.
    struct Step { int star; const char* sound; };
    std::vector<Step> steps;
    if (starCount == 1) steps = {{0, "Star_01"}};
    else if (starCount == 2) steps = {{1, "Star_01"}, {2, "Star_02"}};
    else if (starCount == 3) steps = {{0, "Star_01"}, {1, "Star_02"}, {2, "Star_03"}};
    for (const Step& s : steps) {
        LightStar(s.star);
        co_await seconds(0.4);
        AudionManger::inter()->Play(s.sound);
    }
}

void GameGUI_LevelComplete::describe(TypeBuilder<GameGUI_LevelComplete>& t) {
    t.name("GameGUI_LevelComplete")
        .field("nextButton", &GameGUI_LevelComplete::nextButton)
        .field("homeButton", &GameGUI_LevelComplete::homeButton)
        .field("restartButton", &GameGUI_LevelComplete::restartButton)
        .field("stars", &GameGUI_LevelComplete::stars)
        .field("timeText", &GameGUI_LevelComplete::timeText)
        .field("targetText", &GameGUI_LevelComplete::targetText)
        .field("starAudio", &GameGUI_LevelComplete::starAudio);
}
