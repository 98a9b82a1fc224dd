#include "multiplayer/online_hud.h"

#include "platform/describe.h"

void UIRootControllerMP::OnRoundEnded(std::string text) {
    eng::log::info("round ended: " + text);
    end_text = std::move(text);
}

void UIRootControllerMP::describe(eng::TypeBuilder<UIRootControllerMP>& t) {
    t.name("UIRootControllerMP")
        .method("SetCountDown", &UIRootControllerMP::SetCountDown)
        .method("OnRoundEnded", &UIRootControllerMP::OnRoundEnded);
}
