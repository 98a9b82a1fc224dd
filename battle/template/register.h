// Registers the level, interface and sound template's component types. Idempotent.
#pragma once

namespace battle::tmpl {
void register_types();
}
