// STAND-IN for the networked creature's score transfer, which comes with the room service: `prenos`
// sends each banked total to the room as "doSkore". Not registered; nothing places it yet.
#pragma once
#include <string>

#include "platform/engine.h"

class prenosinfa2 : public eng::Behaviour {
public:
    void prenos(int total) { eng::log::info("prenosinfa2 stand-in: total " + std::to_string(total)); }
};
