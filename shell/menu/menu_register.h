// Registration of the main menu's component types (and the stand-ins the menu calls until their
// owners land). Idempotent; the shell's register_types() calls it.
#pragma once

namespace shell {
void register_menu_types();
}
