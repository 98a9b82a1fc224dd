// Registration of the puzzle template's component types (items, tweens, the frame-rate tool).
#pragma once

namespace battle {
// Idempotent.
void register_puzzle_types();
}
