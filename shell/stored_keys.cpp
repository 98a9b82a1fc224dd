/*
 * Gives typed access to the preference store and lists its keys in a constant table. The key
 * objects hold just a name, so reads and writes go straight to eng::prefs, with no cached value
 * and no look at the table. Setters store what they are given; checking happens on reading, in the
 * index, float and single-player reads, which log a bad number and return a usable one. They leave
 * the bad number in the store, so the next read meets it again.
 */
#include "shell/stored_keys.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/prefs.h"

namespace shell::keys {

namespace {

constexpr Life P = Life::Persistent;
constexpr Life S = Life::Session;

// Rows are filled by position in the order of Info's fields: name, type, writer, readers, life,
// meaning. Four of them are plain text, so two swapped texts still compile. Nothing here enforces
// a row's type or owner; the table only describes. A family of keys has one row holding its
// pattern or prefix, such as "zt_lev<item id>" or "vypnout".
constexpr Info kTable[] = {
    {"skore", Type::Int, "session end", "menu (best score, rate window), session end label", P, "best score"},
    {"xp", Type::Float, "session end, menu (level conversion)", "menu (slider)", P, "experience toward the next level"},
    {"level", Type::Int, "session end, menu", "menu locks, buildings' coefficient", P, "player level"},
    {"selectedDino", Type::Int, "menu", "menu", P, "species index in the menu's base list"},
    {"dinoName", Type::String, "menu", "game controller (the creature to spawn)", P, "species entry name"},
    {"dinoSkin", Type::String, "menu", "map set-up (skin), skins (published as \"skn\")", P, "skin material path"},
    {"selectedPair", Type::Int, "menu", "menu", P, "human pair index"},
    {"male", Type::String, "menu", "InstantiateFromResources, ragdolls", P, "the pair's male template"},
    {"female", Type::String, "menu", "InstantiateFromResources, ragdolls", P, "the pair's female template"},
    {"single", Type::Int, "menu", "game controller, scene builder, session, world", P, "1 single-player, 0 online"},
    {"playerName", Type::String, "player-name window (online)", "menu (nickname)", P, "online nickname"},
    {"ad", Type::Int, "menu", "menu", P, "rewarded-video press counter 0..2"},
    {"showToast", Type::Int, "menu", "menu", P, "rate window answered"},
    {"remindValue", Type::Int, "menu", "menu", P, "rate window reminder count"},
    {"amazon", Type::Int, "menu", "session (back to which menu)", P, "store-variant build"},
    {"New", Type::Int, "menu", "menu", P, "the battle entry was opened"},
    {"SetQualityLevel", Type::Float, "options", "options, notifications", P, "quality slider 0..1"},
    {"music", Type::Int, "options", "options, sound controller", P, "music on (1)"},
    {"sound", Type::Int, "options", "session, world, sound controller", P, "sound on (1)"},
    {"language", Type::Int, "localisation", "localisation, options", P, "language number"},
    {"applicationLanguage1", Type::Int, "menu", "localisation, menu", P, "the player chose a language"},
    {"ram", Type::Int, "options (memory probe)", "options", P, "device memory in MB"},
    {"LevelClipsCount", Type::Int, "sound controller (name from its asset field)", "sound controller", P,
     "number of map music clips"},
    {"CounterPoutacu", Type::Int, "boot promotion download", "boot promotion download", P,
     "promotion pictures cached so far (0..64; items 0..n-1 are on disk)"},
    {"vypnout", Type::Int, "banners (\"vypnout\" + banner index)", "banners, boot", P, "1: that banner is off for good"},
    {"index", Type::Int, "banners, boot (-1 when absent)", "banners", P, "banner rotation index"},
    {"poutac", Type::Int, "banners", "banners", P, "1 once a banner set has run for 1 s"},
    {"indexNahoda", Type::Int, "banners", "nobody", P, "counter 0, 1, 2 advanced per banner set"},
    {"Updateee", Type::Int, "banners", "banners", P, "1 once the banner keys were reset after installation"},
    {"Updates", Type::Int, "nobody", "nobody", P, "deleted by the banners' post-installation reset"},
    {"DailyRewardsLastDay", Type::Int, "timed-rewards package", "timed-rewards package", P,
     "local day number of the last daily claim"},
    {"DailyRewardsDay", Type::Int, "timed-rewards package", "timed-rewards package", P,
     "day of the daily series claimed last (1-based)"},
    {"TimedRewardsLast", Type::String, "timed-rewards package", "timed-rewards package", P,
     "wall time of the last timed claim, seconds as text"},
    {"ztTargetPlayCount", Type::Int, "rate-us panel", "rate-us panel", P, "battles at which it shows; 2147483647 never"},
    {"ztRateUsDisplayedCount", Type::Int, "rate-us panel", "rate-us panel", P, "how often it was shown"},
    {"zt_coins", Type::Int, "battle economy (purchases, rewards)", "battle economy, shop", P,
     "battle coin balance, 7000 when absent, never below 0"},
    {"__level", Type::Int, "battle controller (a won level), battle menu", "enemy army, battle menu", P,
     "current battle campaign level index"},
    {"ztPlayCount", Type::Int, "battle controller (a battle started)", "rate-us panel", P, "battles started"},
    {"zt_eggs", Type::String, "eggs (bought, won, opened)", "egg screens, battle rewards", P,
     "owned eggs as compact JSON {\"ConfigIds\":[...]}, one kind id per egg"},
    {"zt_eggs_unreadable", Type::String, "eggs (an unreadable zt_eggs)", "nobody (kept for support)", P,
     "the last stored zt_eggs text that could not be read"},
    {"zt_<item id>", Type::Int, "battle economy (buying, eggs, losses, revival)", "battle controller, shop", P,
     "owned copies of a shop item"},
    {"zt_lev<item id>", Type::Int, "battle economy (upgrades)", "battle controller, shop", P,
     "upgrade level 0..9 of a shop item"},
    {"__level<n>", Type::Int, "battle controller (a won level)", "level map", P, "1: level n is open"},
    {"StarCount:GroupID0LevelID<n>", Type::Int, "level groups (the battle's stars)", "level map", P,
     "best stars of battle level n"},
    {"utok", Type::Int, "session (through world links)", "buildings, cars (through world links)", S,
     "attack state 0 none, 1 pushing, 2 attacking"},
    {"SkoreDomy", Type::Int, "world (through world links)", "session (through world links)", S,
     "score the world paid out since the session's last poll"},
};

}  // namespace

// The span views the constant array, so it stays valid for the whole run and callers own nothing.
std::span<const Info> table() { return kTable; }

// Index 3 gives "vypnout3". The text is returned by value while IntKey keeps only a view, so a
// caller that wraps it in an IntKey must keep the string alive as long as the key.
std::string banner_off(int index) { return "vypnout" + std::to_string(index); }

// Scans the rows in order and compares whole names, case included. A family's row matches only as
// spelt in the table: "vypnout" is found, "vypnout3" gives null.
const Info* find(std::string_view name) {
    for (const Info& i : kTable)
        if (i.name == name) return &i;
    return nullptr;
}

// The fallback is returned when the key is absent and is not written to the store.
int IntKey::get(int fallback) const { return eng::prefs::get_int(name_, fallback); }
void IntKey::set(int value) const { eng::prefs::set_int(name_, value); }
// Tells a stored 0 from an absent key, which get() with its default fallback reads alike.
bool IntKey::stored() const { return eng::prefs::has_key(name_); }

// With count 5, a stored 3 is returned as it is, 7 becomes 4 and -2 becomes 0. An absent key reads
// 0, the first entry, without a warning.
int IntKey::index(int count) const {
    int v = get(0);
    // Must come before the clamp: a count of 0 would make the upper bound -1, below the lower one,
    // which std::clamp does not allow. The 0 returned here is no valid index into an empty list,
    // so callers check for that themselves.
    if (count <= 0) return 0;
    if (v >= 0 && v < count) return v;
    int clamped = std::clamp(v, 0, count - 1);
    // Logged on every call that finds the number out of range, as nothing remembers an earlier
    // warning.
    eng::log::warning("stored " + std::string(name_) + " " + std::to_string(v) + " is outside 0.." +
                      std::to_string(count - 1) + "; using " + std::to_string(clamped));
    return clamped;
}

// Comparisons with NaN are false, so it would slip through a caller's range checks; it is stopped
// here, as are both infinities. The fallback itself is not checked.
float FloatKey::get(float fallback) const {
    float v = eng::prefs::get_float(name_, fallback);
    if (std::isfinite(v)) return v;
    eng::log::warning("stored " + std::string(name_) + " is not a finite number; read as " + std::to_string(fallback));
    return fallback;
}
// Asks the store directly, because get() would log and hide the very value being tested. The
// fallback 0 is finite, so an absent key counts as finite.
bool FloatKey::finite() const { return std::isfinite(eng::prefs::get_float(name_, 0)); }
void FloatKey::set(float value) const { eng::prefs::set_float(name_, value); }
bool FloatKey::stored() const { return eng::prefs::has_key(name_); }

// Returns an owned string, so the result does not depend on the fallback's lifetime.
std::string StringKey::get(std::string_view fallback) const { return eng::prefs::get_string(name_, fallback); }
void StringKey::set(std::string_view value) const { eng::prefs::set_string(name_, value); }
bool StringKey::stored() const { return eng::prefs::has_key(name_); }

// Only a stored 0 or an absent key means online; a stored 5 plays single-player.
bool single_player() {
    int v = single.get(0);
    if (v == 0 || v == 1) return v == 1;
    // Holds the last odd value warned about, so repeated calls do not flood the log: reading 2, 2,
    // 3 warns twice. Starting at 0 is fine, since 0 has already returned above and can never be
    // the odd value.
    static int warned = 0;
    if (warned != v) {
        warned = v;
        eng::log::warning("stored single " + std::to_string(v) + " is neither 0 nor 1; playing single-player");
    }
    return true;
}

}  // namespace shell::keys
