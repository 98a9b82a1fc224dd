/*
 * Derives the frame rate from the game clock on each update and divides speeds by it. The single
 * shared tool is made on demand and kept across scene loads.
 */
#include "battle/template/frame_tools.h"

#include <cmath>
#include <string>

#include "platform/describe.h"

eng::Ref<Tolvex_FrameTools> Tolvex_FrameTools::_inter;

Tolvex_FrameTools* Tolvex_FrameTools::inter() {
    // A tool that is being destroyed counts as absent, so a new one replaces it.
    if (Tolvex_FrameTools* t = _inter.get(); t && !t->is_destroying()) return t;
    eng::GameObject& g = eng::create_object("Tolvex_FrameTools");
    eng::dont_destroy_on_load(g);
    _inter = g.add_component<Tolvex_FrameTools>();
    return _inter.get();
}

float Tolvex_FrameTools::GetValueFromFrameRate(float currentValeu, float targetValue, float speed) const {
    // The target is only compared for equality; the step takes its sign from speed. At 60 frames
    // per second a speed of 30 gives 0.5.
    if (targetValue == currentValeu || !(frameRate > 0) || !std::isfinite(frameRate)) return 0;
    return speed / frameRate;
}

void Tolvex_FrameTools::update() {
    float now = static_cast<float>(eng::Time::time());
    float dt = now - frameTime;
    if (dt > 0) frameRate = 1.0f / dt;  // a frame of no length keeps the last rate
    frameTime = now;
    eng::log::info(std::to_string(static_cast<long long>(frameRate)));
}

void Tolvex_FrameTools::describe(eng::TypeBuilder<Tolvex_FrameTools>& t) {
    t.name("Tolvex_FrameTools")
        .field("frameTime", &Tolvex_FrameTools::frameTime)
        .field("frameRate", &Tolvex_FrameTools::frameRate);
}
