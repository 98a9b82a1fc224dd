#include "battle/standins.h"

#include "battle/stored_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"

const std::vector<EggConfig>& EggConfig::All() {
    static const std::vector<EggConfig> none;
    return none;
}

std::map<std::string, int> LootboxManager::AddRandomEggs(int count, const std::array<int, 3>&) {
    if (count > 0) eng::log::info("eggs are not paid yet: " + std::to_string(count) + " eggs dropped");
    return {};
}

void GameLevel::SaveStarCount(int level, int stars) {
    // The key holds the best count: a weaker replay leaves it.
    if (stars <= GetStarCount(level)) return;
    eng::prefs::set_int(battle::keys::star_count(level), stars);
    eng::prefs::save();
}

int GameLevel::GetStarCount(int level) {
    return battle::keys::read_clamped(battle::keys::star_count(level), 0, 0, 3);
}
