// The battle mode's stored keys, named once, and the checked reads of them: a stored value outside
// its range is clamped where it is read, with a log line naming the key.
#pragma once
#include <string>
#include <string_view>

#include "shell/stored_keys.h"

namespace battle::keys {

// The fixed keys are the shell's table's; the families below are listed there by their patterns.
inline const std::string kCoins{shell::keys::battle_coins.name()};           // coin balance (default 7000)
inline const std::string kLevel{shell::keys::battle_level.name()};           // current campaign level index
inline const std::string kPlayCount{shell::keys::battle_play_count.name()};  // battles started

inline std::string owned(std::string_view id) { return "zt_" + std::string(id); }      // int, owned copies
inline std::string level(std::string_view id) { return "zt_lev" + std::string(id); }   // int, 0..9
inline std::string level_open(int n) { return "__level" + std::to_string(n); }         // int, 1 = opened
// int, best stars of a level of the battle campaign (level group 0).
inline std::string star_count(int level) { return "StarCount:GroupID0LevelID" + std::to_string(level); }

// The stored int (or `def` when absent); below 0 reads 0 with a log line.
int read_at_least_zero(const std::string& key, int def);
// The stored int (or `def`), clamped into [lo, hi] with a log line when it was outside.
int read_clamped(const std::string& key, int def, int lo, int hi);

}  // namespace battle::keys
