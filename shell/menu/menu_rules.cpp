/*
 * Turns stored numbers and button names into menu decisions. The functions keep no state and leave
 * storing the results to their caller.
 */
#include "shell/menu/menu_rules.h"

#include <charconv>
#include <cmath>

#include "platform/engine.h"

namespace shell::menu_rules {

bool converts_xp(float xp) { return std::isfinite(xp) && xp >= 1.0f; }

int levels_for_xp(float xp) {
    if (!converts_xp(xp)) return 0;
    // The bands are tested out of order: 2.5 returns here, 3.2 on the next test, 2.95 on the one
    // after, and exactly 1.9 falls through to one level.
    if (xp < 2.9f && xp > 1.9f) return 2;
    if (xp >= 3.0f) return 3;
    if (xp >= 2.9f) return 2;  // [2.9, 3): joins the band below
    return 1;                  // [1, 1.9]
}

std::optional<int> map_number(std::string_view name) {
    if (name.size() <= 4) return std::nullopt;
    std::string_view digits = name.substr(4);
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole remainder must be a number: "Map 12" gives 12, while "Map 12b" and "Map 0" give
    // nothing.
    if (ec != std::errc() || end != digits.data() + digits.size() || n <= 0) return std::nullopt;
    return n;
}

std::string map_scene(int n) { return n == 1 ? std::string("Hra") : "Hra " + std::to_string(n); }

// Step 3 is stored as 0.5, shown as "50%", and maps back to step 3.
float quality_stored_value(float slider_value) { return (slider_value - 1.0f) * 0.25f; }

float quality_slider_from_stored(float stored) { return stored * 4.0f + 1.0f; }

std::string quality_percent_text(float stored) { return eng::format("{0}", stored * 100.0f) + "%"; }

std::optional<int> texture_limit_for_memory(int mb) {
    if (mb > 400 && mb < 650) return 1;
    if (mb < 400) return 2;
    return std::nullopt;
}

int normalised_ad_counter(int stored) { return stored >= 0 && stored <= 2 ? stored : 0; }

bool ad_counter_plays_video(int stored) {
    int ad = normalised_ad_counter(stored);
    return ad == 0 || ad == 2;
}

int next_ad_counter(int stored) {
    int next = normalised_ad_counter(stored) + 1;
    // Counter 2 wraps to 0, and a stored 7 counts as 0 and so moves to 1.
    return next >= 3 ? 0 : next;
}

bool rate_window_due(int best_score, int show_toast, int remind_value) {
    return best_score > 3500 && show_toast == 0 && remind_value < best_score;
}

}  // namespace shell::menu_rules
