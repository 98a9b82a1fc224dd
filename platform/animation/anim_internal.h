// Helpers shared by the animation sources (not part of the public header).
#pragma once
#include <cmath>
#include <string>
#include <string_view>

#include "platform/animation.h"

namespace eng::animation_detail {

// Logs a warning the first time a key is seen (until the world resets).
void warn_once(const std::string& key, std::string_view text);
void clear_warnings();

// Event arguments in asset files: null, bool, number, string or [x, y, z].
bool parse_value(const json& j, Value& out);
// Reads an "events" array; bad entries are logged with `where` and skipped.
std::vector<AnimationEvent> parse_events(const json& j, std::string_view where);

// Calls fn for every time playback passes an event between normalised times prev and cur
// (either direction). A looping state passes each event once per loop.
template <class Fn>
void for_each_crossing(const std::vector<AnimationEvent>& events, float prev, float cur, bool loop, Fn&& fn) {
    if (events.empty() || prev == cur) return;
    constexpr int kMaxPerStep = 16;  // a huge step does not flood the receivers
    for (const AnimationEvent& e : events) {
        if (!loop) {
            if ((prev < e.time && e.time <= cur) || (cur <= e.time && e.time < prev)) fn(e);
            continue;
        }
        int n = 0;
        if (cur > prev) {
            for (double k = std::floor(double(prev) - e.time) + 1; k + e.time <= cur && n < kMaxPerStep; ++k, ++n) fn(e);
        } else {
            for (double k = std::ceil(double(prev) - e.time) - 1; k + e.time >= cur && n < kMaxPerStep; --k, ++n) fn(e);
        }
    }
}

// The frame hook's lists (components add themselves when they wake).
void track_animator(Animator& a);
void track_animation(Animation& a);

// Sends an event to the object's components; warns once when nobody has the method.
void send_event(GameObject& g, const AnimationEvent& e, std::string_view owner);

}  // namespace eng::animation_detail
