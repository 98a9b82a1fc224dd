// The scene builder: on every map load ("Hra" in the name) it builds what each map needs but no map
// scene contains, from templates, in this order: "Camera/Camera Rig" and "Camera/CameraAnchor" (the
// rig follows the anchor), "TapfluxControlsCanvas", the rig's camera (switched off until a creature
// is handed over), "UIPlayer", "UIRoot", and online also "UIRootMP". On "menu" it only takes the main
// camera. It lives on the game controller's object, before the controller.
//
//   auto* sp = RUzi::Skripty::GameController::Instance()->GetScenePrefabs();
//   sp->GetUINotificationsController()->Notify(UINotificationsController::Type::Top, text);
#pragma once
#include "platform/engine.h"

namespace eng {
class Camera;
template <class T> class TypeBuilder;
}
namespace shell {
class CameraTarget;
class OnlineHud;
}  // namespace shell
class TouchCanvasHelper;
class UIRootHelper;
class UIRootController;
class UINotificationsController;

class ScenePrefabs : public eng::Behaviour {
public:
    // Filled by the scene-loaded handler; they read as empty once the map that owned them is gone.
    eng::Ref<eng::GameObject> cameraRig;
    eng::Ref<eng::GameObject> cameraAnchor;
    eng::Ref<eng::GameObject> touchCanvas;
    eng::Ref<eng::GameObject> uiRoot;
    eng::Ref<eng::GameObject> uiRootMP;
    eng::Ref<eng::GameObject> uiPlayer;
    eng::Ref<TouchCanvasHelper> touchCanvasHelper;
    eng::Ref<UIRootHelper> uiRootHelper;
    eng::Ref<eng::Camera> camera;  // the menu's main camera, or the rig's camera in a map
    eng::Ref<UINotificationsController> uiNotificationsController;
    eng::Ref<UIRootController> uiRootController;
    eng::Ref<eng::Behaviour> uiRootControllerMP;  // the online HUD root (a shell::OnlineHud)

    // Switches the scene camera on and gives the anchor behaviour (null when the map has none).
    shell::CameraTarget* GetCameraAnchor();
    shell::OnlineHud* GetOnlineHud() const;  // null in single-player
    TouchCanvasHelper* GetTouchCanvasHelper() const { return touchCanvasHelper.get(); }
    UINotificationsController* GetUINotificationsController() const { return uiNotificationsController.get(); }
    UIRootHelper* GetUiRootHelper() const { return uiRootHelper.get(); }
    eng::Camera* GetCamera() const { return camera.get(); }
    // The single-player HUD root while "single" is 1 at the time of the call, else the online one.
    eng::GameObject* GetUIRoot() const;
    void EnableUiRoot(bool key);

    void on_enable() override;
    void on_disable() override;
    static void describe(eng::TypeBuilder<ScenePrefabs>& t);

private:
    void on_scene_loaded(const std::string& scene_name);
    void build_map();
    eng::Routine HideSinglePlayerPanelsOnline();
    int loaded_handler_ = 0;
};
