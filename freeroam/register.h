// Registers every component type of free-roam play. Idempotent.
#pragma once

namespace freeroam {
void register_types();
}
