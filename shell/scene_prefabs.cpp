/*
 * Reacts to each loaded scene by filling a set of references that the rest of the shell reads
 * through the getters. While the component is enabled, a scene-loaded handler either picks up the
 * menu's camera or builds the map's objects from templates, step by step. A routine started after
 * each load then waits for the end of the frame and hides the single-player panels when an online
 * level is running. References left empty by a stopped build are passed on as null, so callers
 * have to test what the getters give them.
 */
#include "shell/scene_prefabs.h"

#include "platform/camera_rig.h"
#include "platform/describe.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "shell/game_controller.h"
#include "shell/hud.h"
#include "shell/notifications.h"
#include "shell/seams.h"
#include "shell/stored_keys.h"

namespace {
// Instantiates a template where the template puts it; logs and gives null when it is missing.
eng::GameObject* build(const char* path) {
    // Returns the new instance, or null after logging, so callers pass the result on without
    // reporting a missing template themselves.
    auto t = eng::Resources::load<eng::Template>(path);
    if (!t) {
        eng::log::error(std::string("ScenePrefabs: no template '") + path + "'");
        return nullptr;
    }
    return eng::instantiate(*t);
}

// Finds component T on a built object. A null object gives null silently, because build has
// already logged it; only an existing object without the component is logged here.
template <class T>
T* take(eng::GameObject* g, const char* type_name, const char* path) {
    T* c = g ? g->get_component<T>() : nullptr;
    if (g && !c) eng::log::error(std::string("ScenePrefabs: '") + path + "' has no " + type_name);
    return c;
}
}  // namespace

void ScenePrefabs::on_enable() {
    // A non-zero id means the handler is already in place; a second one would build every map
    // twice.
    if (loaded_handler_) return;
    loaded_handler_ = eng::scenes::on_loaded(
        [this](eng::Scene& s, eng::LoadSceneMode) { on_scene_loaded(s.name); }, this);
}

void ScenePrefabs::on_disable() {
    if (loaded_handler_) eng::scenes::remove_on_loaded(loaded_handler_);
    // Zero marks the handler as removed, which lets the next on_enable subscribe again.
    loaded_handler_ = 0;
}

void ScenePrefabs::on_scene_loaded(const std::string& name) {
    // The menu must match exactly, while a map matches on "Hra" anywhere in its name: "Hra2" and
    // "xHra" both build. Any other scene leaves the references untouched.
    if (name == "menu") {
        eng::GameObject* main = eng::find_with_tag("MainCamera");
        camera = main ? main->get_component<eng::Camera>() : nullptr;
    } else if (name.find("Hra") != std::string::npos) {
        build_map();
    }
    // Started for every scene, the menu included; the routine itself decides whether there is
    // anything to hide.
    start_routine(HideSinglePlayerPanelsOnline());
}

void ScenePrefabs::build_map() {
    // Each step needs the one before; a missing template or component stops here (logged), and the
    // pieces built so far stay.
    eng::GameObject* rig = build("Camera/Camera Rig");
    cameraRig = rig;
    eng::GameObject* anchor = build("Camera/CameraAnchor");
    cameraAnchor = anchor;
    // Tested after both builds, so when both templates are missing both are logged in the same
    // load.
    if (!rig || !anchor) return;
    eng::CameraRig* controller = take<eng::CameraRig>(rig, "CameraRig", "Camera/Camera Rig");
    if (!controller) return;
    controller->anchor = &anchor->transform();

    eng::GameObject* touch = build("TapfluxControlsCanvas");
    touchCanvas = touch;
    touchCanvasHelper = take<TouchCanvasHelper>(touch, "TouchCanvasHelper", "TapfluxControlsCanvas");
    if (!touchCanvasHelper) return;

    camera = rig->get_component_in_children<eng::Camera>(true);
    if (!camera) {
        eng::log::error("ScenePrefabs: 'Camera/Camera Rig' has no camera");
        return;
    }
    camera->set_enabled(false);  // on once a creature is handed over (GetCameraAnchor)

    eng::GameObject* notifications = build("UIPlayer");
    uiPlayer = notifications;
    uiNotificationsController =
        take<UINotificationsController>(notifications, "UINotificationsController", "UIPlayer");
    if (!uiNotificationsController) return;

    eng::GameObject* root = build("UIRoot");
    uiRoot = root;
    uiRootController = take<UIRootController>(root, "UIRootController", "UIRoot");
    uiRootHelper = take<UIRootHelper>(root, "UIRootHelper", "UIRoot");
    // The two lookups above come before this test, so one load reports both components if both are
    // missing.
    if (!uiRootController || !uiRootHelper) return;

    if (shell::keys::online()) {
        eng::GameObject* mp = build("UIRootMP");
        uiRootMP = mp;
        // OnlineHud is no Behaviour, so the cast crosses to the Behaviour side of the same object,
        // which is what the reference can hold. GetOnlineHud casts back the other way. A null from
        // take stays null through the cast.
        uiRootControllerMP = dynamic_cast<eng::Behaviour*>(take<shell::OnlineHud>(mp, "UIRootControllerMP", "UIRootMP"));
    }
}

eng::Routine ScenePrefabs::HideSinglePlayerPanelsOnline() {
    // The game controller's own handler decides IsLevel for this load; by the end of the frame it has.
    co_await eng::end_of_frame();
    auto* gc = RUzi::Skripty::GameController::Instance();
    // Only an online level goes on: no controller, a scene that is no level, or single-player each
    // end the routine with the panels as they are.
    if (!gc || !gc->IsLevel() || shell::keys::single_player()) co_return;
    if (UIRootController* c = uiRootController.get()) c->OnMultiplayer();
    else eng::log::warning("ScenePrefabs: online map without a single-player HUD root to hide");
}

// Switches the camera on before looking for the anchor, so the scene has a picture even when null
// is returned. Call it when the creature is ready to be followed, since build_map leaves the
// camera off until then.
shell::CameraTarget* ScenePrefabs::GetCameraAnchor() {
    if (eng::Camera* c = camera.get()) c->set_enabled(true);
    else eng::log::warning("ScenePrefabs: no scene camera to switch on");
    eng::GameObject* a = cameraAnchor.get();
    if (!a) return nullptr;
    auto* anchor = a->get_component<shell::CameraTarget>();
    if (!anchor) eng::log::error("ScenePrefabs: the camera anchor object has no Skripty.Camera.CameraAnchor");
    return anchor;
}

shell::OnlineHud* ScenePrefabs::GetOnlineHud() const {
    return dynamic_cast<shell::OnlineHud*>(uiRootControllerMP.get());
}

eng::GameObject* ScenePrefabs::GetUIRoot() const {
    return shell::keys::single_player() ? uiRoot.get() : uiRootMP.get();
}

// Acts on the single-player root in either mode, unlike GetUIRoot, which picks the root by mode.
// Without a root it does nothing.
void ScenePrefabs::EnableUiRoot(bool key) {
    if (eng::GameObject* r = uiRoot.get()) r->set_active(key);
}

void ScenePrefabs::describe(eng::TypeBuilder<ScenePrefabs>& t) {
    t.name("ScenePrefabs")
        .field("cameraRig", &ScenePrefabs::cameraRig)
        .field("cameraAnchor", &ScenePrefabs::cameraAnchor)
        .field("touchCanvas", &ScenePrefabs::touchCanvas)
        .field("uiRoot", &ScenePrefabs::uiRoot)
        .field("uiRootMP", &ScenePrefabs::uiRootMP)
        .field("uiPlayer", &ScenePrefabs::uiPlayer)
        .field("touchCanvasHelper", &ScenePrefabs::touchCanvasHelper)
        .field("uiRootHelper", &ScenePrefabs::uiRootHelper)
        .field("camera", &ScenePrefabs::camera)
        .field("uiNotificationsController", &ScenePrefabs::uiNotificationsController)
        .field("uiRootController", &ScenePrefabs::uiRootController)
        .field("uiRootControllerMP", &ScenePrefabs::uiRootControllerMP)
        .method("EnableUiRoot", &ScenePrefabs::EnableUiRoot);
}
