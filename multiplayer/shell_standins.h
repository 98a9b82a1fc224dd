// STAND-IN, until the online HUD lands: `UIRootControllerMP` with the calls the match controller
// makes. Delete this file and shell_standins.cpp when the real online HUD root is in.
#pragma once
#include <string>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class UIRootControllerMP : public eng::Behaviour {
public:
    std::string countdown_text;  // stand-in for the countdown label
    std::string end_text;        // stand-in for the end screen's label
    void SetCountDown(std::string value) { countdown_text = std::move(value); }
    void OnRoundEnded(std::string text);
    static void describe(eng::TypeBuilder<UIRootControllerMP>& t);
};

namespace multiplayer {
void register_shell_standins();
}
