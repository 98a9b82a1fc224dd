// Small scene pieces that show a panel while an animator says so (the headless stand-in for panel
// animations): while the animator is in one of the named states, or while its bool is set.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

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

// A cover that follows a clip of the legacy animation on its object (the headless stand-in for the
// clip's own curves): while the clip plays the cover's opacity is the clip's progress; once it stopped,
// the cover stays shown after a forward play (closed) and hidden after a backward one (open).
class ClipFade : public eng::Behaviour {
public:
    std::string clip;
    eng::Ref<eng::GameObject> group;  // the cover; every graphic under it fades
    void late_update() override;
    static void describe(eng::TypeBuilder<ClipFade>& t);

private:
    std::vector<std::pair<eng::Ref<eng::ui::Graphic>, float>> graphics_;  // with their authored opacity
    bool collected_ = false;
};
