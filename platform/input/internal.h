// What the input module's frame step and the touch-kit controls share; not for game code.
#pragma once
#include <string>
#include <string_view>

#include "platform/input.h"

namespace eng::input::detail {

// Lower case without spaces, underscores or dashes: the form every name is looked up in.
std::string normalize(std::string_view name);
void normalize_into(std::string& out, std::string_view name);  // the same, into a kept buffer

// The value injected for an axis (0 when none), without the kit's controls.
float injected_axis(std::string_view name);

// Fingers are handed to one control at a time.
bool finger_claimed(int finger_id);
void claim_finger(int finger_id);
void free_finger(int finger_id);

// A kit button going down or up (applied now inside the Input phase, else at the next one).
void kit_button(std::string_view name, bool down);

// Controls take part in the frame while enabled; get_axis reads the first active one feeding an axis.
void add_control(Behaviour* control);
void remove_control(Behaviour* control);

// True when the control sits under a TouchControls root that is switched off for fingers.
bool kit_blocked(const Component& control);

}  // namespace eng::input::detail
