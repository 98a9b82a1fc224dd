// The main menu's small rules, kept free of objects so they read (and test) as tables: experience into
// levels, map buttons into scene names, the quality slider, the texture limit by memory, the rewarded
// video's cycle and the rate window's trigger.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace shell::menu_rules {

// Levels the menu adds for a stored "xp" (the caller then sets "xp" to 0 whenever xp >= 1):
// below 1 nothing is converted; up to 1.9 one level, up to 2.9 two, from 3 on three. The edges 1.9 and
// [2.9, 3) belong to the band below, so an "xp" of at least 1 never turns into zero levels.
int levels_for_xp(float xp);
// Whether the stored value is converted (and reset) at all: finite and at least 1.
bool converts_xp(float xp);

// A map button's name: the map number is the name from its fifth character on, as a decimal integer.
// Gives the map scene ("Hra" for 1, "Hra <n>" otherwise), or nothing for a name that does not parse
// or a number of 0 or less.
std::optional<int> map_number(std::string_view button_name);
std::string map_scene(int map_number);

// The quality slider runs 1..5; the store keeps (step - 1) * 0.25.
float quality_stored_value(float slider_value);
float quality_slider_from_stored(float stored);  // stored * 4 + 1
std::string quality_percent_text(float stored);  // "50%"

// Master texture limit by device memory (MB): above 400 and below 650 half size, below 400 quarter;
// exactly 400, or 650 and more, leave it alone.
std::optional<int> texture_limit_for_memory(int megabytes);

// The rewarded-video button: plays on counter 0 and 2, and counts 0, 1, 2, 0 ...
// A stored counter outside 0..2 counts as 0.
int normalised_ad_counter(int stored);
bool ad_counter_plays_video(int stored);
int next_ad_counter(int stored);

// The rate window opens on the menu's creation for a best score above 3500, while the player has
// neither declined for good nor asked to be reminded at a score this high.
bool rate_window_due(int best_score, int show_toast, int remind_value);

}  // namespace shell::menu_rules
