// Registers every battle type (components, state behaviours). Idempotent.
#pragma once

namespace battle {
void register_types();
}
