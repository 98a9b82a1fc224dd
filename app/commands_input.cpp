// Input as a player gives it: keys, virtual axes and buttons, the primary pointer, mouse clicks.
#include <algorithm>

#include "app/commands.h"
#include "platform/engine.h"

namespace dino {

namespace {
const ArgSpec kKeyName = word("KEY");

// key: down this frame, up the next; down/up: held until said otherwise.
int key(const Command& c, const Runner& r) {
    const Services& sv = r.services;
    if (!sv.set_key) return not_available(c);
    const std::string& word = c.args[0];
    const std::string& name = c.values[0].text;
    bool ok = word == "key" ? sv.press_key(name) : sv.set_key(name, word == "down");
    if (!ok) return fail(c, "a known key name", name);
    if (word == "key") r.step();
    return kOk;
}
}  // namespace

CommandGroup input_commands_group() {
    CommandGroup g;
    g.commands = {
        {"key", {kKeyName}, key},
        {"down", {kKeyName}, key},
        {"up", {kKeyName}, key},
        {"hold", {kKeyName, seconds()},
         [](const Command& c, const Runner& r) {
             const Services& sv = r.services;
             if (!sv.set_key) return not_available(c);
             if (!sv.set_key(c.values[0].text, true)) return fail(c, "a known key name", c.values[0].text);
             r.step_frames(std::max(1, r.frames_for(c.values[1].number)));
             sv.set_key(c.values[0].text, false);
             return kOk;
         }},
        {"axis", {word("AXIS"), real("VALUE")},
         [](const Command& c, const Runner& r) {
             if (!r.services.set_axis) return not_available(c);
             if (!r.services.set_axis(c.values[0].text, c.values[1].real))
                 return fail(c, "a known axis name", c.values[0].text);
             return kOk;
         }},
        {"button", {word("BUTTON")},
         [](const Command& c, const Runner& r) {
             if (!r.services.press_button) return not_available(c);
             if (!r.services.press_button(c.values[0].text)) return fail(c, "a known button name", c.values[0].text);
             r.step();
             return kOk;
         }},
        // The pointer on an object: a control's centre, else its position through the main camera.
        {"pointer at", {word("PATH"), choice("down|move|up")},
         [](const Command& c, const Runner& r) {
             if (!r.services.pointer || !r.services.screen_point) return not_available(c);
             std::string why;
             auto at = r.services.screen_point(c.values[0].text, why);
             if (!at) return fail(c, "an object on the screen at " + c.values[0].text, why);
             r.services.pointer(*at, c.values[1].choice);
             r.step();
             return kOk;
         }},
        {"pointer", {real("X"), real("Y"), choice("down|move|up")},
         [](const Command& c, const Runner& r) {
             if (!r.services.pointer) return not_available(c);
             r.services.pointer({c.values[0].real, c.values[1].real}, c.values[2].choice);
             r.step();
             return kOk;
         }},
        // A click of the right (1) or middle (2) mouse button: down in the next frame, up in the one after.
        {"mouse", {choice("1|2")},
         [](const Command& c, const Runner& r) {
             if (!r.services.press_mouse) return not_available(c);
             r.services.press_mouse(c.values[0].choice + 1);
             r.step();
             r.step();
             return kOk;
         }},
    };
    return g;
}

}  // namespace dino
