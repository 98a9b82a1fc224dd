// Registration of every advert, reward and promotion type, and the shell services the ads subsystem provides.
#pragma once

namespace ads {
// Every type of this folder, and shell::Adverts. Idempotent.
void register_types();
}
