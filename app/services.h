// What the runner needs from the engine's input, UI and rendering modules, gathered in one place so
// each command reads plainly. A missing service makes its commands report "not available yet".
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/math.h"

namespace dino {

struct Services {
    std::function<bool(const std::string&, bool down)> set_key;   // false: unknown key name
    std::function<bool(const std::string&)> press_key;            // down this frame, up the next
    std::function<bool(const std::string&, float)> set_axis;
    std::function<bool(const std::string&)> press_button;
    std::function<void(eng::Vec2, int phase)> pointer;            // 0 down, 1 move, 2 up
    std::function<void(int button)> press_mouse;                  // 1 right, 2 middle: down next frame
    std::function<bool(const std::string& path, std::string& error)> click;
    // Where an object is on the screen (a control's centre, else through the main camera); nullopt
    // with a reason when there is no such object or it is not on the screen.
    std::function<std::optional<eng::Vec2>(const std::string& path, std::string& why)> screen_point;
    // The button labelled LABEL: the immediate-mode one drawn in the last GUI pass, pressed at the next
    // pass (false); else a usable engine button on the screen with a text reading LABEL, pressed at
    // once (true).
    std::function<bool(const std::string& label)> press_gui;
    std::function<bool(const std::string& label)> gui_seen;  // such a button is shown now
    std::function<bool(const std::string& path, const std::string& text, std::string& error)> type_text;
    std::function<std::optional<std::string>(const std::string& path)> text_of;
    std::function<bool(const std::string& path, float value, std::string& error)> slide;
    // An audio source's playing state; nullopt with a reason when there is none at the path.
    std::function<std::optional<bool>(const std::string& path, std::string& why)> playing;
    std::function<bool(const std::string& file)> screenshot;
    std::function<void(bool paused)> app_pause;  // before the game hears of it
};

// Registers every engine module and then every game type (register_game_types) once, and fills the
// services the modules provide.
Services& services();
void register_modules();

}  // namespace dino
