// The line puzzle's views and panels: one cell view per board cell, one endpoint view per endpoint,
// one line renderer per pair, the camera set-up, the board anchors, the panel switcher and the play,
// pause and level-complete panels. The puzzle controller (puzzle_game.h) creates the views and
// redraws them; the panels follow its status.
//
// Cell (x, y) stands at local position (x, 0, y) under its root; a path's points are given in that
// space, so the line renderers draw in the local space of "LineRoot".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/template/gui_kit.h"
#include "battle/template/lattice.h"
#include "battle/template/singleton.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace eng {
class Camera;
class LineRenderer;
class MeshRenderer;
class Material;
class SpriteRenderer;
template <class T> class TypeBuilder;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

class GameLevel;
class Tolvex_AlphaTween;
class Tolvex_ScaleTween;
class Game_ItemGUI;

// One cell's view: crystal, touch highlight, dot, flash, connectors up and right, exclamation mark,
// completion highlight of an endpoint, and the ground tile (3D only).
class Game_LatticeGUI : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> crystal;
    eng::Ref<eng::Transform> clickBackground;
    eng::Ref<eng::SpriteRenderer> pointSprite;
    eng::Ref<eng::SpriteRenderer> addEffectSprite;
    eng::Ref<eng::SpriteRenderer> upLine;
    eng::Ref<eng::SpriteRenderer> rightLine;
    eng::Ref<eng::GameObject> exclamationIcon;
    LatticePtr _lattice;  // the view's own copy of its level cell
    eng::Ref<eng::SpriteRenderer> completeEffect;
    eng::Ref<eng::MeshRenderer> groundRender;
    eng::Ref<Game_ItemGUI> _itemGUI;

    Lattice* lattice() const { return _lattice.get(); }
    Game_ItemGUI* itemGUI() const { return _itemGUI.get(); }
    void set_itemGUI(Game_ItemGUI* v) { _itemGUI = v; }
    Item* item() const { return _lattice ? _lattice->item() : nullptr; }
    bool isItemPoint() const { return _lattice && _lattice->isItemPoint; }

    void SetLattice(const LatticePtr& setLattice);  // nothing for none or a hole
    void SetLine(bool up, bool down, bool left, bool right);
    void IsClick(bool isClick);
    void IsComplete(bool complete);
    void ShowExclamation(bool isShow);
    void ShowCrystal();
    void GetCrystal();
    void SetPointColor(eng::Color color);
    void ShowAddEffect(eng::Color color);
    bool crystalShown() const;
    bool exclamationShown() const;

    void start() override;
    static void describe(eng::TypeBuilder<Game_LatticeGUI>& t);
};

// One endpoint's view: the item's icon and flash, tinted in its colour (and its marker body, when set).
class Game_ItemGUI : public eng::Behaviour {
public:
    eng::Ref<Item> _item;
    eng::Ref<eng::SpriteRenderer> itemIconImage;
    eng::Ref<eng::SpriteRenderer> itemFlashImage;
    eng::Ref<eng::MeshRenderer> itemBody;  // the marker a capture shows; tinted like the sprites

    Item* item() const { return _item.get(); }
    void SetItem(Item* setItem);
    static void describe(eng::TypeBuilder<Game_ItemGUI>& t);
};

// One line renderer per pair's item: the first one found under the controller at start, copies of it
// for the others.
class GameLineController : public eng::Behaviour {
public:
    struct LineObject {
        eng::Ref<eng::LineRenderer> lineRender;
        eng::Ref<Item> item;
        std::vector<eng::Vec3> path;
        LineObject() = default;
        LineObject(Item* setItem, eng::LineRenderer* setLine) : lineRender(setLine), item(setItem) {}
    };

    eng::Ref<eng::LineRenderer> lineRender;
    std::vector<LineObject> lineObjects;
    std::shared_ptr<eng::Material> defulMaterial;
    std::shared_ptr<eng::Material> comMaterial;

    LineObject* GetLineObject(const Item* thisItem);
    LineObject* AddLineObject(Item* thisItem);
    LineObject* DrawLine(Item* item, const std::vector<eng::Vec3>& linePath);
    void SetLineComplete(LineObject* setLine);

    void start() override;
    static void describe(eng::TypeBuilder<GameLineController>& t);

private:
    void take_renderer();
};

// The puzzle's camera: a 3D view at an angle with linear fog, or flat from above.
class Game_Camera : public Tolvex_ComponentSingletonObject<Game_Camera> {
public:
    eng::Ref<eng::Camera> _mainCamera;
    eng::Ref<GameLevel> gameLevel;
    bool is3D = true;

    eng::Camera* mainCamera() const { return _mainCamera.get(); }
    // Places the camera for a board of that many columns.
    void Arrange(int columns);

    void awake() override;
    void start() override;
    static void describe(eng::TypeBuilder<Game_Camera>& t);
};

class Scene_Anchors : public eng::Behaviour {
public:
    enum class Anchors { Midder = 0, LeftUp = 1, Up = 2, RightUp = 3, Left = 4, Right = 5, LeftBottom = 6, Bottom = 7, RightBottom = 8 };
    Anchors anchors = Anchors::Midder;
    eng::Ref<GameLevel> gameLevel;

    void Place(int columns, int rows);
    void start() override;
    static void describe(eng::TypeBuilder<Scene_Anchors>& t);
};

template <>
struct eng::EnumNames<Scene_Anchors::Anchors> {
    using A = Scene_Anchors::Anchors;
    static inline const std::vector<std::pair<std::string, A>> names{
        {"Midder", A::Midder}, {"LeftUp", A::LeftUp},       {"Up", A::Up},
        {"RightUp", A::RightUp}, {"Left", A::Left},         {"Right", A::Right},
        {"LeftBottom", A::LeftBottom}, {"Bottom", A::Bottom}, {"RightBottom", A::RightBottom}};
};

// Shows and hides the panels by the controller's status.
class GameGUI_Controller : public eng::Behaviour {
public:
    void start() override;
    void on_destroy() override;
    static void describe(eng::TypeBuilder<GameGUI_Controller>& t);

private:
    int listener_ = -1;
};

class GameGUI_GamingUI : public Tolvex_ComponentSingletonObject<GameGUI_GamingUI> {
public:
    eng::Ref<eng::ui::Text> timeText;
    eng::Ref<eng::ui::Text> targetText;
    eng::Ref<eng::ui::Text> linkText;
    std::vector<eng::Ref<eng::GameObject>> stars;
    eng::Ref<GUI_Button> puaseButton;

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<GameGUI_GamingUI>& t);
};

class GameGUI_PuaseUI : public Tolvex_ComponentSingletonObject<GameGUI_PuaseUI> {
public:
    eng::Ref<GUI_Button> playButton;
    eng::Ref<GUI_Button> homeButton;
    eng::Ref<GUI_Button> restartButton;
    eng::Ref<GUI_Button> musicButton;
    eng::Ref<GUI_Button> soundButton;
    std::string musicOffIcon;
    std::string musicOnIcon;
    std::string soundOffIcon;
    std::string soundOnIcon;

    void Show() override;
    void Hide() override;
    void ShowIcons();

    void start() override;
    static void describe(eng::TypeBuilder<GameGUI_PuaseUI>& t);
};

class GameGUI_LevelComplete : public Tolvex_ComponentSingletonObject<GameGUI_LevelComplete> {
public:
    eng::Ref<GUI_Button> nextButton;
    eng::Ref<GUI_Button> homeButton;
    eng::Ref<GUI_Button> restartButton;
    std::vector<eng::Ref<eng::ui::Image>> stars;
    eng::Ref<eng::ui::Text> timeText;
    eng::Ref<eng::ui::Text> targetText;
    std::shared_ptr<eng::AudioClip> starAudio;

    void Show() override;
    void start() override;
    static void describe(eng::TypeBuilder<GameGUI_LevelComplete>& t);

private:
    eng::Routine StarRoutine(int starCount);
    void LightStar(int index);
};

namespace battle::tmpl {
// Loads a scene through the loading curtain when there is one, else at once (logged).
void load_through_curtain(const std::string& scene);
}  // namespace battle::tmpl
