// The battle mode's level map: one 3D icon per battle level along a winding path (number, open or
// lock look, stars, taps), the camera's drag scroller along the path, and the music and sound popup.
// Every level up to the stored campaign level is open; tapping an open icon plays it in "Forest".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/template/gui_kit.h"
#include "battle/template/level_records.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"

class LevelUI_LevelIcon : public eng::Behaviour, public eng::ui::TapHandler {
public:
    eng::Signal<LevelUI_LevelIcon*> onClick;  // a completed tap on the icon's collider
    eng::Ref<eng::TextMesh> textMesh;
    std::vector<eng::Ref<eng::SpriteRenderer>> stars;  // three
    eng::Ref<eng::Transform> banner;
    eng::Ref<eng::GameObject> openUI, lockUI;
    std::shared_ptr<eng::AudioClip> clickAudio;
    eng::Ref<GameLevel> _gameLevel;
    int Index = 0;

    // Shows a level: its stored data reloaded, its look, its stars and its number.
    void SetLevel(GameLevel* level);
    GameLevel* gameLevel() const { return _gameLevel.get(); }
    void on_tap() override;
    static void describe(eng::TypeBuilder<LevelUI_LevelIcon>& t);
};

// Drags of the primary pointer scroll the camera along z within [minZ, maxZ], with a speed that
// decays once the pointer lets go.
class CameraInputMove : public eng::Behaviour {
public:
    float maxZ = 0, minZ = 0;
    eng::Vec2 mousePosition;
    float zMoveSpeed = 0;

    bool isMove() const { return zMoveSpeed != 0; }
    void SetMaxMinZ(float setMaxZ, float setMinZ);
    void CenterOn(const eng::Transform& target);
    void update() override;
    static void describe(eng::TypeBuilder<CameraInputMove>& t);
};

class LevelUI_Main : public eng::Behaviour {
public:
    static constexpr float kPatternRepeat = 24;  // units along +z after which the path pattern repeats
    static constexpr float kShowDistance = 17;   // icons nearer than this to the camera (along z) are shown

    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<GameLevelManger> levelManger;
    eng::Ref<LevelUI_LevelIcon> levelIconAsset;
    eng::Ref<eng::LineRenderer> lineRender;
    eng::Ref<eng::Transform> playerIcon;
    eng::Ref<eng::Transform> cloudMask;
    std::vector<eng::Vec3> settingPosition;
    std::vector<eng::Ref<LevelUI_LevelIcon>> levelIcons;
    eng::Ref<CameraInputMove> mainCameraMove;
    bool m_IsLoading = false;

    void start() override;
    void update() override;
    void OnIconClick(LevelUI_LevelIcon* icon);
    void ShowIconsNearTheCamera();
    static void describe(eng::TypeBuilder<LevelUI_Main>& t);
};

// The map's popup that switches the template's music and sound.
class LevelUI_SettingGUI : public eng::Behaviour {
public:
    eng::Ref<GUI_Button> settingButton, closeButton;
    eng::Ref<eng::GameObject> settingPanel;
    eng::Ref<GUI_Button> musicButton, soundButton;
    std::string musicOffIcon, musicOnIcon, soundOffIcon, soundOnIcon;

    void start() override;
    static void describe(eng::TypeBuilder<LevelUI_SettingGUI>& t);

private:
    void show_icons();
};
