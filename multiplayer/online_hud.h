// STAND-IN, until the online HUD lands: `UIRootControllerMP` with the calls the match controller
// makes. Replace the body when the real online HUD root is in.
#pragma once
#include <string>

#include "platform/engine.h"
#include "shell/seams.h"

namespace eng {
template <class T> class TypeBuilder;
}

class UIRootControllerMP : public eng::Behaviour, public shell::OnlineHud {
public:
    std::string countdown_text;  // stand-in for the countdown label
    std::string end_text;        // stand-in for the end screen's label
    void SetCountDown(std::string value) override { countdown_text = std::move(value); }
    void OnRoundEnded(std::string text) override;
    static void describe(eng::TypeBuilder<UIRootControllerMP>& t);
};
