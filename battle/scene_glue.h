// Small scene pieces that show a panel while an animator says so (the headless stand-in for panel
// animations): while the animator is in one of the named states, or while its bool is set.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
class Animator;
}

class ShowInAnimatorState : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> animator;
    std::vector<std::string> states;
    eng::Ref<eng::GameObject> target;
    void late_update() override;
    static void describe(eng::TypeBuilder<ShowInAnimatorState>& t);
};

class ShowWithAnimatorBool : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> animator;
    std::string parameter;
    bool invert = false;
    eng::Ref<eng::GameObject> target;
    void late_update() override;
    static void describe(eng::TypeBuilder<ShowWithAnimatorBool>& t);
};
