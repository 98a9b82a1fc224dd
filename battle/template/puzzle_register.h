// Registration of the puzzle template's component types.
#pragma once

namespace battle {
// Idempotent.
void register_puzzle_types();
}
