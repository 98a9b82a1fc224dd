// `dino demo battle`: boots the game and plays two battles through assets/demo_battle.txt, then
// prints the level, stars, coins, eggs, losses and the stored battle keys.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "app/runner.h"
#include "battle/economy.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace dino {

int battle_demo(const RunOptions& opts) {
    RunOptions o = opts;
    o.quiet = true;
    std::filesystem::path script =
        (o.assets.empty() ? std::filesystem::path(DINO_SOURCE_ASSETS) : o.assets) / "demo_battle.txt";
    auto cmds = read_demo_script(script);
    if (!cmds) return kBadInput;
    boot(o);
    o.shots_dir = eng::data_dir::get();
    std::printf("dino demo battle: data folder %s\n", eng::data_dir::get().string().c_str());
    eng::scenes::on_loaded([](eng::Scene& s, eng::LoadSceneMode) {
        std::printf("t=%6.2fs  scene \"%s\"\n", eng::Time::time(), s.name.c_str());
        std::fflush(stdout);
    });
    eng::scenes::load_now(eng::scenes::name_at(0));
    int rc = run_commands(*cmds, o);
    eng::Engine::quit();
    eng::prefs::save();

    std::map<std::string, int> lost;
    int eggs_drawn = 0, victories = 0, defeats = 0, warnings = 0;
    for (auto& l : eng::log::lines()) {
        if (l.text.rfind("unit lost: ", 0) == 0) ++lost[l.text.substr(11)];
        if (l.text.rfind("eggs are not paid yet: ", 0) == 0) eggs_drawn += std::atoi(l.text.c_str() + 23);
        victories += l.text == "victory";
        defeats += l.text == "defeat";
        warnings += l.level != eng::LogLevel::Info;
    }
    std::printf("\nafter %.1f s of game time: %d victories, %d defeats\n", eng::Time::time(), victories, defeats);
    std::printf("  level reached: %d (shown as %d)\n", eng::prefs::get_int("__level"), eng::prefs::get_int("__level") + 1);
    for (int i = 0; i < 3; ++i)
        std::printf("  stars of level %d: %d\n", i + 1, eng::prefs::get_int("StarCount:GroupID0LevelID" + std::to_string(i)));
    std::printf("  coins: %d (a fresh installation has %d)\n", PurchaseManager::Coins(), PurchaseManager::InitialCoins);
    std::printf("  eggs: %d drawn as rewards, none paid (egg opening is not built yet)\n", eggs_drawn);
    std::printf("  casualties:");
    if (lost.empty()) std::printf(" none");
    for (auto& [id, n] : lost) std::printf(" %s x%d", id.c_str(), n);
    std::printf("\n  owned units now:");
    for (auto& item : ShopItem::GetAll())
        if (int n = PurchaseManager::GetPurchasedCount(*item); n > 0) std::printf(" %s %d", item->Id.c_str(), n);
    std::printf("\n  log: %d warnings or errors, %d asset errors\n", warnings, eng::scenes::asset_errors());
    std::printf("  stored battle keys:\n");
    std::istringstream dump(eng::prefs::dump());
    for (std::string line; std::getline(dump, line);)
        if (line.rfind("zt", 0) == 0 || line.rfind("__level", 0) == 0 || line.rfind("StarCount", 0) == 0)
            std::printf("    %s\n", line.c_str());
    if (rc == kOk && eng::scenes::asset_errors() > 0) rc = kExpectFailed;
    std::printf("%s\n", rc == kOk ? "demo finished: every check held" : "demo FAILED (see above)");
    eng::Engine::reset();
    return rc;
}

}  // namespace dino
