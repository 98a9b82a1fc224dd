// The single-player HUD root ("UIRoot") and the touch-control helper ("TapfluxControlsCanvas").
//
// `UIRootController` serves the HUD's buttons (pause, menu, next map) and hides the single-player
// panels online. `UIRootHelper` only holds the HUD's parts for the session controller:
//   pauseObj[0] pause panel, [1] [2] parts hidden during pause and at the end; labely[0] hit and combo,
//   [1] session score; konecHry[0] end panel, [1] its score label; odpocetCasuLabel remaining time;
//   odpocetLabel the start countdown; objDole the bottom strip shown with a hit.
// `TouchCanvasHelper` (root tagged "TouchCanvas") holds the joystick (ovladani2pass[0]), the attack
// button ([1], its first child is the mask image), the stamina and power-up fill images, and runs the
// attack icon's "charged" pulse.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
namespace ui {
class Image;
}
namespace widget {
class Label;
class Slider;
}
namespace input {
class TouchButton;
}
}  // namespace eng

class UIRootController : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> singleplayerUIPanels;
    eng::Ref<eng::Behaviour> cachedKozaskript;  // asset field "kozaskript": the session (a shell::Session)

    void OnPause();        // toggles the session's pause (cache filled on demand)
    void menu();           // back to "menu"
    void NextLevel();      // the next map, through the game controller
    void OnMultiplayer();  // hides every single-player panel

    void start() override;
    static void describe(eng::TypeBuilder<UIRootController>& t);

private:
    eng::Routine CacheSessionController();
};

class UIRootHelper : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> pauseObj;
    std::vector<eng::Ref<eng::widget::Label>> labely;
    eng::Ref<eng::GameObject> objDole;
    eng::Ref<eng::widget::Label> odpocetCasuLabel;
    eng::Ref<eng::widget::Label> odpocetLabel;
    std::vector<eng::Ref<eng::GameObject>> konecHry;
    eng::Ref<eng::widget::Slider> staminaSlider;  // no longer used
    std::vector<eng::Ref<eng::widget::Label>> labelsTypHry;

    std::vector<eng::Ref<eng::GameObject>> GetPauseObj() const { return pauseObj; }
    eng::GameObject* GetPauseObjAt(int index) const;  // null past the end (or below 0)
    std::vector<eng::Ref<eng::widget::Label>> GetLabely() const { return labely; }
    std::vector<eng::Ref<eng::GameObject>> GetKonecHry() const { return konecHry; }
    std::vector<eng::Ref<eng::widget::Label>> GetLabelsForTypHry() const { return labelsTypHry; }
    eng::GameObject* GetObjDole() const { return objDole.get(); }
    eng::widget::Label* GetOdpocetCasuLabel() const { return odpocetCasuLabel.get(); }
    eng::widget::Label* GetOdpocetLabel() const { return odpocetLabel.get(); }
    eng::widget::Slider* GetStaminaSider() const;  // logs that it is deprecated
    void OnPauseClick();                           // logs only

    static void describe(eng::TypeBuilder<UIRootHelper>& t);
};

class TouchCanvasHelper : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> ovladani2pass;  // [0] joystick, [1] attack button
    std::vector<eng::Ref<eng::GameObject>> pause2pass;
    eng::Ref<eng::ui::Image> staminaProgressImage;
    eng::Ref<eng::ui::Image> powerupProgressImage;
    eng::Ref<eng::input::TouchButton> attackButton;  // taken at start from ovladani2pass[1]
    eng::Ref<eng::ui::Image> attackImage;
    eng::Ref<eng::ui::Image> attackMaskImage;
    eng::Vec3 attackImageScale = eng::Vec3::one();

    // The creature's icon on the attack button, its image and its mask (sprite name or resource path).
    void SetAttackIcon(std::string sprite);
    std::vector<eng::Ref<eng::GameObject>> GetOvladani() const { return ovladani2pass; }
    eng::GameObject* GetOvladaniAt(int index) const;  // null past the end (or below 0)
    std::vector<eng::Ref<eng::GameObject>> GetSkateTlacitka() const { return pause2pass; }
    eng::ui::Image* GetStaminaProgressImage() const { return staminaProgressImage.get(); }
    eng::ui::Image* GetPowerupProgressImage() const { return powerupProgressImage.get(); }
    // The charged pulse: the attack image grows by 0.05 for 0.03 s of game time.
    void OnStaminaChargedVisualNotification();
    void OnStaminaCharged() { OnStaminaChargedVisualNotification(); }
    void OnStaminaUsed() {}

    void start() override;
    static void describe(eng::TypeBuilder<TouchCanvasHelper>& t);

private:
    eng::Routine Pulse();
};
