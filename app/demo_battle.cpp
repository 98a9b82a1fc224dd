// The battle leg of the demo (assets/demo_battle.txt): from the main menu's battle button through the
// battle menu, the shop (an army bought, a kind upgraded), the egg scene (an egg bought and opened), the
// level map and two battles, then the level, stars, coins, the owned units with their levels, the eggs
// opened and owned, losses and the stored battle keys. `dino demo battle` plays it alone; `dino demo`
// after the free-roam leg.
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "battle/economy.h"
#include "battle/eggs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace dino {

// Declared here because battle_demo calls it before the definition below. `log_from` is the index
// of the first log line to count, so a caller that already played something in the same process
// can keep those lines out of the tally.
int battle_leg(const RunOptions& o, const std::vector<Command>& cmds, size_t log_from);

namespace {
// An empty `assets` option falls back to the folder compiled in as DINO_SOURCE_ASSETS.
std::filesystem::path battle_script(const RunOptions& o) {
    return (o.assets.empty() ? std::filesystem::path(DINO_SOURCE_ASSETS) : o.assets) / "demo_battle.txt";
}
}  // namespace

int battle_demo(const RunOptions& opts) {
    RunOptions o = opts;
    o.quiet = true;
    // Read before boot(), so a script that cannot be read returns kBadInput with nothing to shut
    // down.
    auto cmds = read_demo_script(battle_script(o));
    if (!cmds) return kBadInput;
    boot(o);
    o.shots_dir = eng::data_dir::get();
    std::printf("dino demo battle: data folder %s\n", eng::data_dir::get().string().c_str());
    // Registered ahead of load_now() so that the very first scene is printed as well.
    eng::scenes::on_loaded([](eng::Scene& s, eng::LoadSceneMode) {
        std::printf("t=%6.2fs  scene \"%s\"\n", eng::Time::time(), s.name.c_str());
        std::fflush(stdout);
    });
    eng::scenes::load_now(eng::scenes::name_at(0));
    int rc = battle_leg(o, *cmds, 0);
    // battle_leg has already read the log, the clock and the preferences. The save follows quit()
    // to catch any preference written while quitting, and reset() stays last.
    eng::Engine::quit();
    eng::prefs::save();
    eng::Engine::reset();
    return rc;
}

std::optional<std::vector<Command>> read_battle_script(const RunOptions& o) { return read_demo_script(battle_script(o)); }

// Runs the commands, then rebuilds the outcome from the text of the log lines and the current game
// state. The strings matched below must equal the game's messages exactly: a reworded message
// would count as zero without any error.
int battle_leg(const RunOptions& o, const std::vector<Command>& cmds, size_t log_from) {
    int rc = run_commands(cmds, o);
    eng::prefs::save();

    std::map<std::string, int> lost;
    int eggs_won = 0, victories = 0, defeats = 0, warnings = 0;
    std::vector<std::string> opened, problems;
    const auto& lines = eng::log::lines();
    // A `log_from` past the end is clamped to the size, which gives an empty loop and zero
    // tallies.
    for (size_t i = std::min(log_from, lines.size()); i < lines.size(); ++i) {
        const auto& l = lines[i];
        // rfind(prefix, 0) == 0 tests only the start of the line, and the offset is the prefix
        // length: "unit lost: " has 11 characters, so what follows is the unit's id. Change both
        // together.
        if (l.text.rfind("unit lost: ", 0) == 0) ++lost[l.text.substr(11)];
        if (l.text.rfind("eggs won: ", 0) == 0) eggs_won += std::atoi(l.text.c_str() + 10);
        if (l.text.rfind("egg reward: ", 0) == 0) opened.push_back(l.text.substr(12));
        victories += l.text == "victory";
        defeats += l.text == "defeat";
        if (l.level != eng::LogLevel::Info) {
            ++warnings;
            problems.push_back(l.text);
        }
    }
    std::printf("\nafter %.1f s of game time: %d victories, %d defeats\n", eng::Time::time(), victories, defeats);
    std::printf("  level reached: %d (shown as %d)\n", eng::prefs::get_int("__level"), eng::prefs::get_int("__level") + 1);
    // The keys count levels from 0: the stars printed for level 1 come from LevelID0.
    for (int i = 0; i < 3; ++i)
        std::printf("  stars of level %d: %d\n", i + 1, eng::prefs::get_int("StarCount:GroupID0LevelID" + std::to_string(i)));
    std::printf("  coins: %d (a fresh installation has %d)\n", PurchaseManager::Coins(), PurchaseManager::InitialCoins);
    std::printf("  eggs opened:");
    if (opened.empty()) std::printf(" none");
    for (auto& o : opened) std::printf(" [%s]", o.c_str());
    // Ids 1, 1 and 3 print as (kind 1: 2) (kind 3: 1).
    std::map<int, int> owned_eggs;
    for (int id : LootboxManager::OwnedIds()) ++owned_eggs[id];
    std::printf("\n  eggs won in battles: %d; eggs owned now: %d", eggs_won, LootboxManager::OwnedEggsCount());
    for (auto& [id, n] : owned_eggs) std::printf(" (kind %d: %d)", id, n);
    std::printf("\n");
    std::printf("  casualties:");
    if (lost.empty()) std::printf(" none");
    for (auto& [id, n] : lost) std::printf(" %s x%d", id.c_str(), n);
    std::printf("\n  owned units now (count, upgrade level):");
    for (auto& item : ShopItem::GetAll())
        if (int n = PurchaseManager::GetPurchasedCount(*item); n > 0)
            std::printf(" %s %d (level %d)", item->Id.c_str(), n, PurchaseManager::GetLevel(*item));
    std::printf("\n  log: %d warnings or errors, %d asset errors\n", warnings, eng::scenes::asset_errors());
    for (auto& p : problems) std::printf("    %s\n", p.c_str());
    std::printf("  stored battle keys:\n");
    std::istringstream dump(eng::prefs::dump());
    for (std::string line; std::getline(dump, line);)
        if (line.rfind("zt", 0) == 0 || line.rfind("__level", 0) == 0 || line.rfind("StarCount", 0) == 0)
            std::printf("    %s\n", line.c_str());
    // Asset errors fail a run that otherwise passed, while a failure code from the script is kept.
    // Logged warnings are listed but do not change the result.
    if (rc == kOk && eng::scenes::asset_errors() > 0) rc = kExpectFailed;
    std::printf("%s\n", rc == kOk ? "demo finished: every check held" : "demo FAILED (see above)");
    return rc;
}

}  // namespace dino
