// Registers every type of the adverts, rewards and promotion. Idempotent.
#pragma once

namespace ads {
void register_types();
}
