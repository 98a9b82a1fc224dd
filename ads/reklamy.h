// STAND-IN for the ad manager, which comes with the adverts work: `reklam` asks for an interstitial.
// Not registered and never placed in a scene until the real one replaces this file, so lookups of the
// object tagged "reklama" find no Reklamy and callers run without interstitials.
#pragma once
#include "platform/engine.h"

class Reklamy : public eng::Behaviour {
public:
    void reklam() { eng::log::info("Reklamy stand-in: interstitial requested"); }
};
