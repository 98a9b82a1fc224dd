/*
 * Tells the engine about the shell's component types in one call, some of them through the
 * localisation and menu registration functions. It also leaves the engine a hook to run at each
 * reset.
 */
#include "shell/register.h"

#include "platform/describe.h"
#include "shell/escape.h"
#include "shell/game_controller.h"
#include "shell/hud.h"
#include "shell/instantiate_from_resources.h"
#include "shell/localization.h"
#include "shell/menu/menu_register.h"
#include "shell/notifications.h"
#include "shell/scene_prefabs.h"
#include "shell/small_pieces.h"

namespace shell {

void register_types() {
    static bool done = false;
    // A second call ends here, so no type is registered twice and the reset hook is not added
    // again.
    if (done) return;
    done = true;
    register_localization_types();
    eng::register_type<ScenePrefabs>();
    eng::register_type<RUzi::Skripty::GameController>();
    eng::register_type<nenicit>();
    eng::register_type<UIRootController>();
    eng::register_type<UIRootHelper>();
    eng::register_type<TouchCanvasHelper>();
    eng::register_type<UINotificationsController>();
    eng::register_type<UINotificationItem>();
    eng::register_type<TimeHide>();
    eng::register_type<EscapeController>();
    eng::register_type<WexelButtonBase>();
    eng::register_type<WexelButton>();
    eng::register_type<SelectDifficulty>();
    eng::register_type<DinoParams>();
    eng::register_type<screenshots>();
    eng::register_type<varkeloButtonHide>();
    eng::register_type<InstantiateFromResources>();
    register_menu_types();
    // The hook captures nothing and calls only free functions, so it depends on no object that a
    // reset may already have destroyed.
    eng::Engine::add_reset_hook([] {
        RUzi::Skripty::reset_game_controller();
        reset_keep_alive();
    });
}

}  // namespace shell
