// STAND-INS, by their real names, for the pieces of the battle mode that come later: the eggs
// (`LootboxManager`, `EggConfig`). Each does the least the battle needs; replace them with the real
// classes and delete this file and standins.cpp.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

// An egg kind (the real one carries price, icon and contents).
struct EggConfig {
    std::string Id;
    std::string Icon;
    // Every egg kind in ascending price. The stand-in has none.
    static const std::vector<EggConfig>& All();
};

class LootboxManager {
public:
    // Adds `count` eggs drawn by the weights to the owned eggs; gives the counts by kind id.
    // The stand-in pays no eggs.
    static std::map<std::string, int> AddRandomEggs(int count, const std::array<int, 3>& weights);
};
