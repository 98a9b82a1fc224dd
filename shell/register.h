// Registration of every component type of the game shell.
#pragma once

namespace shell {
// Registers the shell's component types (localisation included) and the reset hook that drops the
// controller's and keep-alive's instances with the world. Idempotent.
void register_types();
}  // namespace shell
