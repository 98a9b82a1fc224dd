/*
 * Places a text once, when it is requested, then raises and fades it each frame without following
 * its target, and drops it when fully transparent; the request log is separate and keeps every
 * entry.
 */
#include "platform/floating_text.h"

#include <algorithm>

#include "platform/describe.h"

namespace eng {

void FloatingTextManager::show(const FloatingTextRequest& r) {
    requests_.push_back(r);
    FloatingText t;
    t.request = r;
    t.position = (r.target ? r.target->position() : Vec3()) + Vec3(0, r.offset, 0);
    texts_.push_back(t);
}

void FloatingTextManager::late_update() {
    float dt = Time::delta_time();
    for (auto& t : texts_) {
        t.age += dt;
        t.position.y += rise_speed * dt;
        float fade_start = base_time + t.request.extra_delay;
        // With the defaults and an extra delay of 2, fading starts at 2.4 s, so age 2.7 gives
        // alpha 0.5. A fade time of zero would divide by zero, so the text just vanishes.
        t.alpha = fade_time > 0 ? std::clamp(1 - (t.age - fade_start) / fade_time, 0.0f, 1.0f)
                                : (t.age < fade_start ? 1.0f : 0.0f);
    }
    std::erase_if(texts_, [](const FloatingText& t) { return t.alpha <= 0; });
}

void FloatingTextManager::describe(TypeBuilder<FloatingTextManager>& t) {
    t.name("FloatingTextManager")
        .field("rise_speed", &FloatingTextManager::rise_speed)
        .field("fade_time", &FloatingTextManager::fade_time)
        .field("base_time", &FloatingTextManager::base_time);
}

void register_floating_text_module() {
    static bool done = false;
    if (done) return;
    done = true;
    register_type<FloatingTextManager>();
}

}  // namespace eng
