// Registration of every advert and promotion type, and the shell services the ads subsystem provides.
#pragma once

namespace ads {
// The boot scene's start-up, the ad stand-ins, and shell::Adverts. Idempotent.
void register_types();
}
