/*
 * Connects the script runner to the engine. register_modules registers the engine modules and then
 * the game types, and fills the single Services object with callbacks that forward to input, UI,
 * audio and rendering. Commands get that object through services(); until registration runs, its
 * callbacks are empty. Several lookups report why they failed through a string argument.
 */
#include "app/services.h"

#include <filesystem>

#include "app/game.h"
#include "platform/animation.h"
#include "platform/ai.h"
#include "platform/audio.h"
#include "platform/camera_rig.h"
#include "platform/ads.h"
#include "platform/device.h"
#include "platform/floating_text.h"
#include "platform/http.h"
#include "platform/ik.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/pointer_events.h"
#include "platform/rendering.h"
#include "platform/room.h"
#include "platform/selector.h"
#include "platform/spline.h"
#include "platform/star_effect.h"
#include "platform/ui.h"

namespace dino {

namespace {

// The first usable engine button on the screen (in creation order) with a text reading `label`: its
// caption, or another text of the button such as a room button's "JOIN".
eng::ui::Button* captioned_button(const std::string& label) {
    // Skips buttons that cannot be used and compares the whole text, so JOIN does not match JOIN
    // ROOM. With several matches the first one found wins.
    for (eng::ui::Button* b : eng::find_objects_of_type<eng::ui::Button>()) {
        if (!b->is_interactable()) continue;
        for (eng::ui::Text* t : b->game_object().get_components_in_children<eng::ui::Text>())
            if (t->text == label) return b;
    }
    return nullptr;
}

}  // namespace

Services& services() {
    static Services s;
    return s;
}

void register_modules() {
    // Later calls do nothing, so boot can run again without registering the types twice.
    static bool done = false;
    if (done) return;
    done = true;
    eng::register_input_module();
    eng::register_device_module();
    eng::register_ads_module();
    eng::register_http_module();
    eng::register_animation_module();
    eng::register_audio_module();
    eng::register_navigation_module();
    eng::register_camera_rig_module();
    eng::register_ai_module();
    eng::register_spline_module();
    eng::register_rendering_module();
    eng::register_physics_module();
    eng::register_ui_module();
    eng::register_pointer_events_module();
    eng::register_ik_module();
    eng::register_floating_text_module();
    eng::register_star_effect_module();
    eng::register_selector_module();
    room::register_room_module();
    register_game_types();

    Services& s = services();
    s.set_key = [](const std::string& k, bool down) { return eng::input::set_key(k, down); };
    s.press_key = [](const std::string& k) { return eng::input::press_key(k); };
    s.set_axis = [](const std::string& a, float v) { return eng::input::set_axis(a, v); };
    s.press_button = [](const std::string& b) { return eng::input::press_button(b); };
    // The phase number is cast directly, so PointerPhase must keep the numbering 0 down, 1 move, 2
    // up.
    s.pointer = [](eng::Vec2 p, int phase) {
        eng::input::pointer(p.x, p.y, static_cast<eng::input::PointerPhase>(phase));
    };
    s.press_mouse = [](int button) { eng::input::press_mouse_button(button); };
    // The UI reads the input module's primary pointer itself, so the runner's pointer goes to input only.
    s.click = [](const std::string& p, std::string& e) { return eng::ui::click(p, &e); };
    // Three causes give nullopt, each with its reason in why: no object at the path, an inactive
    // object, or no point on the screen.
    s.screen_point = [](const std::string& p, std::string& why) -> std::optional<eng::Vec2> {
        eng::GameObject* g = eng::ui::object_at(p, &why);
        if (!g) return std::nullopt;
        if (!g->active_in_hierarchy()) {
            why = "object '" + p + "' is inactive";
            return std::nullopt;
        }
        auto at = eng::ui::screen_point_of(*g);
        if (!at) why = "object '" + p + "' is not on the screen (no main camera, or behind it)";
        return at;
    };
    // An immediate-mode button seen in the last pass takes precedence. Otherwise an engine button
    // is pressed here and its result returned. With neither, the label still goes to
    // press_gui_button, so false means handed over, not failed.
    s.press_gui = [](const std::string& l) {
        if (!eng::ui::gui_button_seen_last_pass(l))
            if (eng::ui::Button* b = captioned_button(l)) return b->press();
        eng::ui::press_gui_button(l);
        return false;
    };
    // Looks in the same two places as press_gui, so a label it reports can be pressed.
    s.gui_seen = [](const std::string& l) {
        return eng::ui::gui_button_seen_last_pass(l) || captioned_button(l) != nullptr;
    };
    s.type_text = [](const std::string& p, const std::string& t, std::string& e) {
        return eng::ui::set_input_text(p, t, &e);
    };
    s.text_of = [](const std::string& p) { return eng::ui::text_of(p); };
    s.slide = [](const std::string& p, float v, std::string& e) { return eng::ui::slide(p, v, &e); };
    // A silent source gives false; nullopt means there was no object or no audio source to ask.
    s.playing = [](const std::string& p, std::string& why) -> std::optional<bool> {
        eng::GameObject* g = eng::ui::object_at(p, &why);
        if (!g) return std::nullopt;
        auto* src = g->get_component<eng::AudioSource>();
        if (!src) {
            why = "no audio source at " + p;
            return std::nullopt;
        }
        return src->is_playing();
    };
    s.screenshot = [](const std::string& f) {
        // A script names files relative to where it runs, as a user expects.
        return eng::rendering::capture_screenshot(std::filesystem::absolute(f));
    };
    // Releases held input when the pause begins; resuming restores nothing, so keys must be
    // pressed again.
    s.app_pause = [](bool paused) {
        if (paused) eng::input::release_all();
    };
}

}  // namespace dino
