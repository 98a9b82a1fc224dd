/*
 * Gives an empty list of egg kinds and empty award counts; a positive award is only logged.
 */
#include "battle/standins.h"

#include "platform/engine.h"

const std::vector<EggConfig>& EggConfig::All() {
    static const std::vector<EggConfig> none;
    return none;
}

std::map<std::string, int> LootboxManager::AddRandomEggs(int count, const std::array<int, 3>&) {
    if (count > 0) eng::log::info("eggs are not paid yet: " + std::to_string(count) + " eggs dropped");
    return {};
}
