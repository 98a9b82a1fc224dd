// Registration of the main menu's component types. The shell's register_types() calls it.
#pragma once

namespace shell {
void register_menu_types();
}
