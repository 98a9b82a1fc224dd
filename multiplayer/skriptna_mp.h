// STAND-IN for the networked creature's sync component, which comes with the room service. The real
// one gives the owned copy PlayerMovement and Stamina and streams kozaskript's hejbeSe and attackk.
// Until then no copy of a creature counts as owned by this client online.
#pragma once
#include "platform/engine.h"

class skriptnaMP : public eng::Behaviour {
public:
    static bool is_mine(const eng::GameObject&) { return false; }
};
