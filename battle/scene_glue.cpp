#include "battle/scene_glue.h"

#include <algorithm>

#include "platform/animation.h"
#include "platform/describe.h"

using namespace eng;

void ShowInAnimatorState::late_update() {
    if (!animator || !target) return;
    AnimatorStateInfo s = animator->current_state_info(0);
    bool show = s.valid && std::find(states.begin(), states.end(), s.name) != states.end();
    if (target->active_self() != show) target->set_active(show);
}

void ShowInAnimatorState::describe(TypeBuilder<ShowInAnimatorState>& t) {
    t.name("ShowInAnimatorState")
        .field("animator", &ShowInAnimatorState::animator)
        .field("states", &ShowInAnimatorState::states)
        .field("target", &ShowInAnimatorState::target);
}

void ShowWithAnimatorBool::late_update() {
    if (!animator || !target) return;
    bool show = animator->get_bool(parameter) != invert;
    if (target->active_self() != show) target->set_active(show);
}

void ShowWithAnimatorBool::describe(TypeBuilder<ShowWithAnimatorBool>& t) {
    t.name("ShowWithAnimatorBool")
        .field("animator", &ShowWithAnimatorBool::animator)
        .field("parameter", &ShowWithAnimatorBool::parameter)
        .field("invert", &ShowWithAnimatorBool::invert)
        .field("target", &ShowWithAnimatorBool::target);
}
