// Free-roam play: every component type of the folder. Idempotent.
#pragma once

namespace freeroam {
void register_types();
}
