// Every key the game keeps in the preference store, named once. The spelling and the stored values
// are bound (installed games carry them), so the names in quotes never change; the table below says
// for each its type, who writes it, who reads it and whether it outlives the session.
//
//   shell::keys::best_score.get()                 // "skore", 0 when absent
//   shell::keys::experience.get()                 // "xp": a stored NaN or infinity logs and reads 0
//   shell::keys::selected_dino.index(count)       // clamped into 0..count-1 (logged)
//   if (shell::keys::single_player()) ...         // the one "single" test
//
// The per-session channels ("utok", "SkoreDomy") go through their one owner, freeroam/world/links.h.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace shell::keys {

enum class Type { Int, Float, String };
enum class Life { Persistent, Session };

struct Info {
    std::string_view name;     // the stored key, as spelt in the store
    Type type;
    std::string_view owner;    // who writes it
    std::string_view readers;  // who reads it
    Life life;
    std::string_view meaning;
};

class IntKey {
public:
    constexpr explicit IntKey(std::string_view name) : name_(name) {}
    constexpr std::string_view name() const { return name_; }
    int get(int fallback = 0) const;  // the stored number, else fallback
    void set(int value) const;
    bool stored() const;
    // The stored number as an index into `count` entries: outside 0..count-1 it logs and is clamped
    // (0 when count is 0).
    int index(int count) const;

private:
    std::string_view name_;
};

class FloatKey {
public:
    constexpr explicit FloatKey(std::string_view name) : name_(name) {}
    constexpr std::string_view name() const { return name_; }
    float get(float fallback = 0) const;  // a stored NaN or infinity logs and reads as fallback
    bool finite() const;                  // absent, or a finite number
    void set(float value) const;
    bool stored() const;

private:
    std::string_view name_;
};

class StringKey {
public:
    constexpr explicit StringKey(std::string_view name) : name_(name) {}
    constexpr std::string_view name() const { return name_; }
    std::string get(std::string_view fallback = {}) const;
    void set(std::string_view value) const;
    bool stored() const;

private:
    std::string_view name_;
};

// Progress (persistent).
inline constexpr IntKey best_score{"skore"};
inline constexpr FloatKey experience{"xp"};
inline constexpr IntKey level{"level"};
// The player's choices (persistent).
inline constexpr IntKey selected_dino{"selectedDino"};
inline constexpr StringKey dino_name{"dinoName"};
inline constexpr StringKey dino_skin{"dinoSkin"};
inline constexpr IntKey selected_pair{"selectedPair"};
inline constexpr StringKey male{"male"};
inline constexpr StringKey female{"female"};
inline constexpr IntKey single{"single"};
inline constexpr StringKey player_name{"playerName"};
// The menu's counters and flags (persistent).
inline constexpr IntKey ad_counter{"ad"};
inline constexpr IntKey show_toast{"showToast"};
inline constexpr IntKey remind_value{"remindValue"};
inline constexpr IntKey amazon{"amazon"};
inline constexpr IntKey battle_entry{"New"};
// Settings (persistent).
inline constexpr FloatKey quality_level{"SetQualityLevel"};
inline constexpr IntKey music{"music"};
inline constexpr IntKey sound{"sound"};
inline constexpr IntKey language{"language"};
inline constexpr IntKey language_chosen{"applicationLanguage1"};
inline constexpr IntKey memory{"ram"};
// Adverts and promotion (persistent; owner: ads/).
inline constexpr IntKey promotion_cached{"CounterPoutacu"};
inline constexpr IntKey banner_index{"index"};
inline constexpr IntKey banners_ran{"poutac"};
inline constexpr IntKey banner_counter{"indexNahoda"};
inline constexpr IntKey banners_reset{"Updateee"};
inline constexpr IntKey rate_us_target{"ztTargetPlayCount"};
inline constexpr IntKey rate_us_shown{"ztRateUsDisplayedCount"};
// "vypnout" + banner index: 1 when that banner is off for good.
std::string banner_off(int index);
// The battle mode (persistent; owner: battle/stored_keys.h, which also names the families by id or
// number: "zt_<item id>" owned copies, "zt_lev<item id>" upgrade level, "__level<n>" level n opened,
// "StarCount:GroupID0LevelID<n>" best stars of level n).
inline constexpr IntKey battle_coins{"zt_coins"};
inline constexpr IntKey battle_level{"__level"};
inline constexpr IntKey battle_play_count{"ztPlayCount"};
// The owned eggs as compact JSON, {"ConfigIds":[0,0,2]}; an unreadable text is moved to
// "zt_eggs_unreadable" and the list starts empty.
inline constexpr StringKey battle_eggs{"zt_eggs"};
inline constexpr StringKey battle_eggs_unreadable{"zt_eggs_unreadable"};
// Per-session channels between the session and the world (owner: freeroam/world/links.h).
inline constexpr IntKey attack_state{"utok"};
inline constexpr IntKey pending_score{"SkoreDomy"};

// Every key above, and the one whose name an asset file gives ("LevelClipsCount").
std::span<const Info> table();
const Info* find(std::string_view name);  // null for a key the game does not use

// "single": 1 single-player, 0 online; absent reads 0. Any other stored number logs (once per value)
// and counts as single-player, the same at every place that asks.
bool single_player();
inline bool online() { return !single_player(); }

}  // namespace shell::keys
