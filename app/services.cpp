#include "app/services.h"

#include <filesystem>

#include "ads/poutac_start.h"
#include "platform/animation.h"
#include "platform/ai.h"
#include "platform/audio.h"
#include "platform/camera_rig.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/spline.h"

namespace dino {

Services& services() {
    static Services s;
    return s;
}

void register_modules() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::register_input_module();
    eng::register_device_module();
    eng::register_animation_module();
    eng::register_audio_module();
    eng::register_navigation_module();
    eng::register_camera_rig_module();
    eng::register_ai_module();
    eng::register_spline_module();
    eng::register_rendering_module();
    eng::register_physics_module();
    ads::register_types();

    Services& s = services();
    s.set_key = [](const std::string& k, bool down) { return eng::input::set_key(k, down); };
    s.press_key = [](const std::string& k) { return eng::input::press_key(k); };
    s.set_axis = [](const std::string& a, float v) { return eng::input::set_axis(a, v); };
    s.press_button = [](const std::string& b) { return eng::input::press_button(b); };
    s.pointer = [](eng::Vec2 p, int phase) {
        eng::input::pointer(p.x, p.y, static_cast<eng::input::PointerPhase>(phase));
    };
    s.screenshot = [](const std::string& f) {
        // A script names files relative to where it runs, as a user expects.
        return eng::rendering::capture_screenshot(std::filesystem::absolute(f));
    };
    s.app_pause = [](bool paused) {
        if (paused) eng::input::release_all();
    };
}

}  // namespace dino
