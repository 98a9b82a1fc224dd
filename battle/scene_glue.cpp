/*
 * Shows or hides objects to match an animator's state, an animator's bool or the progress of a
 * legacy clip. Each behaviour works out the visibility afresh in late_update and touches the
 * active flag only when it differs.
 */
#include "battle/scene_glue.h"

#include <algorithm>

#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/ui.h"

using namespace eng;

void ShowInAnimatorState::late_update() {
    if (!animator || !target) return;
    AnimatorStateInfo s = animator->current_state_info(0);
    // An invalid state or an empty `states` list hides the target.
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
    // `!=` flips the bool when `invert` is set: the target then shows while the parameter is
    // false.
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

void ClipFade::late_update() {
    GameObject* cover = group.get();
    auto* anim = get_component<Animation>();
    if (!cover || !anim) return;
    // Collected once, before the loop below overwrites the alphas; reading them again later would
    // take faded values for the authored ones.
    if (!collected_) {
        collected_ = true;
        for (ui::Graphic* g : cover->get_components_in_children<ui::Graphic>(true)) graphics_.emplace_back(g, g->color.a);
    }
    const AnimationState* s = anim->state(clip);
    float alpha = 0;
    // At progress 0.25 a graphic authored at alpha 0.8 gets 0.2. A stopped clip is judged by the
    // sign of its speed, and an unknown clip leaves alpha at 0, which hides the cover.
    if (s && anim->is_playing(clip)) alpha = std::clamp(s->normalized_time(), 0.0f, 1.0f);
    else if (s) alpha = s->speed > 0 ? 1.0f : 0.0f;
    bool shown = alpha > 0;
    if (cover->active_self() != shown) cover->set_active(shown);
    for (auto& [ref, a] : graphics_)
        if (ui::Graphic* g = ref.get()) g->color.a = a * alpha;
}

void ClipFade::describe(TypeBuilder<ClipFade>& t) {
    t.name("ClipFade").field("clip", &ClipFade::clip).field("group", &ClipFade::group);
}
