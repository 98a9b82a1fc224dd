#include "app/services.h"

#include "ads/poutac_start.h"
#include "platform/device.h"
#include "platform/input.h"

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
    ads::register_types();

    Services& s = services();
    s.set_key = [](const std::string& k, bool down) { return eng::input::set_key(k, down); };
    s.press_key = [](const std::string& k) { return eng::input::press_key(k); };
    s.set_axis = [](const std::string& a, float v) { return eng::input::set_axis(a, v); };
    s.press_button = [](const std::string& b) { return eng::input::press_button(b); };
    s.pointer = [](eng::Vec2 p, int phase) {
        eng::input::pointer(p.x, p.y, static_cast<eng::input::PointerPhase>(phase));
    };
    s.app_pause = [](bool paused) {
        if (paused) eng::input::release_all();
    };
}

}  // namespace dino
