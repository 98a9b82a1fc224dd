// Quality levels, render settings and the screen: process-wide values, back to defaults on reset.
#include <cmath>
#include <string>

#include "platform/rendering.h"
#include "platform/rendering/state.h"

namespace eng {

namespace {

// Holds the process-wide quality, fog, ambient light and screen values in one `Settings` object
// that `S()` hands out, and the public functions read or write it directly. Choosing a quality
// level copies that entry into `current`; the individual quality setters then change the copy, so
// the list of levels keeps its own values. Input is checked on the way in: depending on the
// setter, a bad value is clamped, rounded down to a supported step, or refused with the old value
// kept. Nothing here notifies anyone of a change, so users of these values have to read them
// again.
std::vector<QualityLevel> default_levels() {
    using SQ = ShadowQuality;
    using AF = AnisotropicFiltering;
    using SW = SkinWeights;
    return {
        {"Fastest", SQ::Disable, 15, 1, ShadowProjection::StableFit, 0, 0, AF::Disable, SW::OneBone},
        {"Fast", SQ::Disable, 20, 1, ShadowProjection::StableFit, 0, 0, AF::Disable, SW::TwoBones},
        {"Simple", SQ::HardOnly, 20, 1, ShadowProjection::StableFit, 0, 1, AF::Enable, SW::TwoBones},
        {"Good", SQ::All, 40, 2, ShadowProjection::StableFit, 0, 1, AF::Enable, SW::TwoBones},
        {"Beautiful", SQ::All, 70, 2, ShadowProjection::StableFit, 2, 1, AF::Enable, SW::FourBones},
        {"Fantastic", SQ::All, 150, 4, ShadowProjection::StableFit, 2, 1, AF::ForceEnable, SW::FourBones},
    };
}

// The member initialisers are the defaults: a freshly built object is exactly what a reset
// restores, so a new setting needs its default here and nowhere else.
struct Settings {
    std::vector<QualityLevel> levels = default_levels();
    // Index into `levels`. It has to agree with the entry copied into `current` below: both start
    // at 3, which is "Good".
    int level = 3;
    // A working copy, not a reference. Setting anti-aliasing to 8 changes only this, and choosing
    // the same level again brings back the listed value.
    QualityLevel current = default_levels()[3];
    int texture_limit = 0;

    Color ambient = Color(0.2f, 0.2f, 0.2f, 1);
    bool fog = false;
    float fog_start = 0, fog_end = 300;
    Color fog_color = Color(0.5f, 0.5f, 0.5f, 1);

    int width = 1280, height = 720;
    std::vector<Resolution> resolutions = {
        {640, 360, 60}, {960, 540, 60}, {1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    bool full_screen = true;
    int sleep_timeout = screen::kSystemSleepSetting;
};

// The object is built on the first call, so initialisers of other statics may use the settings
// whatever order they run in.
Settings& S() {
    static Settings s;
    return s;
}

bool finite(float v) { return std::isfinite(v); }

}  // namespace

namespace rendering_detail {
// Assigns over the same object, so references from `levels()` or `resolutions()` still name the
// live vectors, but references to their elements do not survive.
void reset_settings() { S() = Settings(); }
}  // namespace rendering_detail

// ---------------------------------------------------------------------------------------------

namespace quality {

const std::vector<QualityLevel>& levels() { return S().levels; }

void set_levels(std::vector<QualityLevel> list) {
    // The list must never become empty: `set_level` clamps to `level_count() - 1`, which would be
    // -1 and leave no entry to copy.
    if (list.empty()) {
        log::warning("quality: an empty list of levels was refused");
        return;
    }
    S().levels = std::move(list);
    // With a shorter list the old index may point past its end. Going from six levels at index 5
    // to three selects index 2 and copies that entry into `current`.
    if (S().level >= level_count()) set_level(level_count() - 1);
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& l : S().levels) out.push_back(l.name);
    return out;
}

int level_count() { return static_cast<int>(S().levels.size()); }
int level() { return S().level; }

// An index out of range is moved to the nearest end instead of being refused: with six levels, 9
// becomes 5 and -2 becomes 0. All individual changes made to `current` are overwritten.
void set_level(int index) {
    if (index < 0 || index >= level_count()) {
        int c = std::clamp(index, 0, level_count() - 1);
        log::warning("quality: level " + std::to_string(index) + " is out of range, using " + std::to_string(c));
        index = c;
    }
    S().level = index;
    S().current = S().levels[index];
}

// The match is exact, case included, and the first of several equal names wins; -1 means none.
int level_from_name(std::string_view name) {
    for (int i = 0; i < level_count(); ++i)
        if (S().levels[i].name == name) return i;
    return -1;
}

// Unlike the overload by index, an unknown name changes nothing and returns false.
bool set_level(std::string_view name) {
    int i = level_from_name(name);
    if (i < 0) {
        log::warning("quality: no level named '" + std::string(name) + "'");
        return false;
    }
    set_level(i);
    return true;
}

int master_texture_limit() { return S().texture_limit; }
void set_master_texture_limit(int limit) { S().texture_limit = std::clamp(limit, 0, 3); }

int anti_aliasing() { return S().current.anti_aliasing; }
void set_anti_aliasing(int samples) {
    // Rounds down to 8, 4, 2 or 0 samples: 5 gives 4, and 1 or a negative count gives 0.
    S().current.anti_aliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

int vsync_count() { return S().current.vsync_count; }
void set_vsync_count(int count) { S().current.vsync_count = std::clamp(count, 0, 4); }

SkinWeights skin_weights() { return S().current.skin_weights; }
void set_skin_weights(SkinWeights w) {
    // Compared value by value, since an enum can carry an integer cast from elsewhere that matches
    // no enumerator.
    if (w != SkinWeights::OneBone && w != SkinWeights::TwoBones && w != SkinWeights::FourBones) {
        log::warning("quality: unknown skin weights " + std::to_string(static_cast<int>(w)));
        return;
    }
    S().current.skin_weights = w;
}

AnisotropicFiltering anisotropic_filtering() { return S().current.anisotropic_filtering; }
void set_anisotropic_filtering(AnisotropicFiltering f) {
    int v = static_cast<int>(f);
    if (v < 0 || v > 2) {
        log::warning("quality: unknown anisotropic filtering " + std::to_string(v));
        return;
    }
    S().current.anisotropic_filtering = f;
}

ShadowQuality shadows() { return S().current.shadows; }
void set_shadows(ShadowQuality q) {
    int v = static_cast<int>(q);
    if (v < 0 || v > 2) {
        log::warning("quality: unknown shadow quality " + std::to_string(v));
        return;
    }
    S().current.shadows = q;
}

float shadow_distance() { return S().current.shadow_distance; }
// Zero, a negative distance, NaN and infinity all end up as 0, unlike the fog setters, which keep
// the old value for numbers that are not finite.
void set_shadow_distance(float d) { S().current.shadow_distance = finite(d) && d > 0 ? d : 0; }

int shadow_cascades() { return S().current.shadow_cascades; }
// Rounds down to 4, 2 or 1, so 3 gives 2, and there is at least one cascade.
void set_shadow_cascades(int count) { S().current.shadow_cascades = count >= 4 ? 4 : count >= 2 ? 2 : 1; }

ShadowProjection shadow_projection() { return S().current.shadow_projection; }
void set_shadow_projection(ShadowProjection p) {
    int v = static_cast<int>(p);
    if (v < 0 || v > 1) {
        log::warning("quality: unknown shadow projection " + std::to_string(v));
        return;
    }
    S().current.shadow_projection = p;
}

}  // namespace quality

// ---------------------------------------------------------------------------------------------

namespace render_settings {
Color ambient_light() { return S().ambient; }
void set_ambient_light(Color c) { S().ambient = c; }
bool fog() { return S().fog; }
void set_fog(bool on) { S().fog = on; }
float fog_start_distance() { return S().fog_start; }
void set_fog_start_distance(float d) {
    // NaN and infinity are ignored. Start and end are not compared with each other, so a caller
    // may set them in either order.
    if (finite(d)) S().fog_start = d;
}
float fog_end_distance() { return S().fog_end; }
void set_fog_end_distance(float d) {
    if (finite(d)) S().fog_end = d;
}
Color fog_color() { return S().fog_color; }
void set_fog_color(Color c) { S().fog_color = c; }
}  // namespace render_settings

// ---------------------------------------------------------------------------------------------

namespace screen {

int width() { return S().width; }
int height() { return S().height; }

void set_size(int w, int h) {
    // Both sides must lie in 1 to 16384, ends included. One bad side refuses the pair, so width
    // and height change together or not at all.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) {
        log::warning("screen: refused size " + std::to_string(w) + "x" + std::to_string(h));
        return;
    }
    S().width = w;
    S().height = h;
}

const std::vector<Resolution>& resolutions() { return S().resolutions; }
void set_resolutions(std::vector<Resolution> list) {
    // Entries without a positive size go first; an empty result is accepted.
    std::erase_if(list, [](const Resolution& r) { return r.width < 1 || r.height < 1; });
    // Orders by pixel count, smallest first: 1280x720 (921600) comes before 1600x900 (1440000).
    // Equal counts, such as two refresh rates of one size, keep the caller's order.
    std::stable_sort(list.begin(), list.end(), [](const Resolution& a, const Resolution& b) {
        // Widened before multiplying, because the sizes in this list have no upper limit and a
        // product of two ints could overflow.
        return static_cast<long long>(a.width) * a.height < static_cast<long long>(b.width) * b.height;
    });
    S().resolutions = std::move(list);
}

// Built from the current size with a fixed rate of 60; the list of resolutions is not consulted.
Resolution current_resolution() { return {S().width, S().height, 60}; }
bool full_screen() { return S().full_screen; }
void set_full_screen(bool on) { S().full_screen = on; }

void set_resolution(int w, int h, bool full) {
    set_size(w, h);
    S().full_screen = full;
}

int sleep_timeout() { return S().sleep_timeout; }
void set_sleep_timeout(int v) {
    // `kSystemSleepSetting` is the lowest value accepted; anything below it leaves the old timeout
    // in place.
    if (v < kSystemSleepSetting) {
        log::warning("screen: sleep timeout " + std::to_string(v) + " refused");
        return;
    }
    S().sleep_timeout = v;
}

}  // namespace screen

}  // namespace eng
