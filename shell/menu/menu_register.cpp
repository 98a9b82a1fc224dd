/*
 * Hands the main menu's component types to the engine's type registry, one register_type call for
 * each of them.
 */
#include "shell/menu/menu_register.h"

#include "platform/describe.h"
#include "shell/menu/menuskript.h"
#include "shell/menu/options.h"

namespace shell {
void register_menu_types() {
    eng::register_type<menuskript>();
    eng::register_type<UIOptionsController>();
    eng::register_type<SoundController>();
    eng::register_type<GetMemory>();
    eng::register_type<RandomSound>();
}
}  // namespace shell
