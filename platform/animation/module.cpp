// The animation module: component registration and the after-update step of every animator and
// legacy animation, in the order they woke.
#include <algorithm>

#include "platform/animation/anim_internal.h"

namespace eng {

namespace {
struct Tracked {
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<Animation>> animations;
};
Tracked& tracked() {
    static Tracked t;
    return t;
}

template <class T, class Fn>
void step_all(std::vector<Ref<T>>& list, Fn&& dt_of) {
    // Components that wake during the loop join the list and wait for the next frame; handles of
    // destroyed ones read empty and are dropped afterwards.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Ref<T> r = list[i];
        T* c = r.get();
        if (!c || !c->is_active_and_enabled()) continue;
        c->advance(dt_of(*c));
    }
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

void step_frame() {
    step_all(tracked().animators, [](const Animator& a) {
        return a.update_mode == AnimatorUpdateMode::UnscaledTime ? Time::unscaled_delta_time() : Time::delta_time();
    });
    step_all(tracked().animations, [](const Animation&) { return Time::delta_time(); });
}
}  // namespace

namespace animation_detail {
void track_animator(Animator& a) { tracked().animators.push_back(Ref<Animator>(&a)); }
void track_animation(Animation& a) { tracked().animations.push_back(Ref<Animation>(&a)); }
}  // namespace animation_detail

void register_animation_module() {
    static bool done = false;
    register_type<Animator>();
    register_type<Animation>();
    if (done) return;
    done = true;
    Engine::add_hook(Phase::AfterUpdate, step_frame);
    Engine::add_reset_hook([] {
        tracked().animators.clear();
        tracked().animations.clear();
        animation_detail::clear_warnings();
    });
}

}  // namespace eng
