// Free-roam play's component types.
#pragma once

namespace freeroam {

// Registers every component type of the free-roam folder (idempotent).
void register_types();

}  // namespace freeroam
