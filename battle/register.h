// Registration of every battle-mode type.
#pragma once

namespace battle {
// The skin clone the menu lists. Idempotent.
void register_types();
}
