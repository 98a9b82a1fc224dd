// The main job: boots the game and plays it through the built-in script assets/demo.txt, printing
// the scenes it passes through and a summary of what the game stored; then the battle leg
// (assets/demo_battle.txt) from the main menu, with its own summary.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/promotion_server.h"
#include "app/runner.h"
#include "platform/ads.h"
#include "shell/menu/menu_settings.h"
#include "freeroam/player/kozaskript.h"
#include "freeroam/world/links.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/game_controller.h"
#include "shell/localization.h"
#include "shell/stored_keys.h"

namespace dino {

namespace {
// The score of each session that ended, by map: read at the end of every frame, since the creature
// goes with its map when the next one loads (banks still land for a moment after the clock ends).
struct SessionScore {
    std::string map;
    int score = 0;
};
std::vector<SessionScore> g_sessions;
const void* g_session_creature = nullptr;

void watch_sessions() {
    auto* gc = RUzi::Skripty::GameController::Instance();
    auto* k = gc ? dynamic_cast<kozaskript*>(gc->PlayerKozaskript()) : nullptr;
    if (!k || !k->konec) return;
    if (g_session_creature != k) {
        g_session_creature = k;
        g_sessions.push_back({eng::scenes::active().name, 0});
    }
    g_sessions.back().score = k->konecnySkore;
}
}  // namespace

int battle_demo(const RunOptions& opts);
int puzzle_demo(const RunOptions& opts);
std::optional<std::vector<Command>> read_battle_script(const RunOptions& o);
int battle_leg(const RunOptions& o, const std::vector<Command>& cmds, size_t log_from);

// Each demo plays a fresh installation in its own folder inside the data folder, emptied at the start,
// so a second run plays the same game as the first and the player's own data is never touched.
static bool use_fresh_demo_folder(RunOptions& o, const char* name) {
    if (!o.data_dir.empty()) eng::data_dir::set(o.data_dir);
    std::filesystem::path dir = eng::data_dir::get() / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!ec) std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "dino demo: cannot prepare %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return false;
    }
    o.data_dir = dir.string();
    return true;
}

int demo(const RunOptions& opts, const std::string& job) {
    RunOptions o = opts;
    if (job == "battle") return use_fresh_demo_folder(o, "demo-battle") ? battle_demo(o) : kBadInput;
    if (job == "puzzle") return use_fresh_demo_folder(o, "demo-puzzle") ? puzzle_demo(o) : kBadInput;
    if (!job.empty() && job != "freeroam") {
        std::fprintf(stderr, "dino demo: unknown job \"%s\" (freeroam, battle, puzzle or online)\n", job.c_str());
        return kBadInput;
    }
    if (!use_fresh_demo_folder(o, "demo")) return kBadInput;
    o.quiet = true;
    std::filesystem::path script = (o.assets.empty() ? std::filesystem::path(DINO_SOURCE_ASSETS) : o.assets) / "demo.txt";
    auto cmds = read_demo_script(script);
    if (!cmds) return kBadInput;
    auto battle_cmds = read_battle_script(o);
    if (!battle_cmds) return kBadInput;
    if (!apply_settings(o)) return kBadInput;
    // First a boot on the sample promotion, served on 127.0.0.1 (unless --setting names another
    // address): it caches the document and two pictures. The network's timing varies from run to run,
    // so the played demo then boots again without it and stays the same run every time.
    if (shell::MenuSettings::get().promotion_url.empty()) {
        PromotionServer promotion;
        if (promotion.running()) {
            shell::MenuSettings::override_setting("promotion_url", promotion.url());
            boot(o);
            std::printf("dino demo: booting on the sample promotion served at %s\n", promotion.url().c_str());
            std::string perr;
            auto pre = parse_script("until scene LoadingStart within 5\nuntil pref CounterPoutacu == 2 within 5\n", perr);
            eng::scenes::load_now(eng::scenes::name_at(0));
            if (!pre || run_commands(*pre, o) != kOk) std::printf("dino demo: the promotion was not cached\n");
            eng::prefs::save();
            eng::Engine::reset();
            eng::prefs::close();
            shell::MenuSettings::clear_overrides();
            if (!apply_settings(o)) return kBadInput;
        }
    }
    boot(o);
    o.shots_dir = eng::data_dir::get();
    std::printf("dino demo: data folder %s\n", eng::data_dir::get().string().c_str());
    if (eng::scenes::count_in_build() == 0) {
        std::fprintf(stderr, "the build list has no scenes\n");
        return kBadInput;
    }
    std::vector<std::string> passed;
    eng::scenes::on_loaded([&](eng::Scene& s, eng::LoadSceneMode) {
        passed.push_back(s.name);
        std::printf("t=%6.2fs  scene \"%s\" (%zu root objects)\n", eng::Time::time(), s.name.c_str(),
                    s.root_objects().size());
        std::fflush(stdout);
    });
    static bool watching = false;
    if (!watching) {
        watching = true;
        eng::Engine::add_hook(eng::Phase::EndOfFrame, watch_sessions);
    }
    g_sessions.clear();
    g_session_creature = nullptr;
    eng::scenes::load_now(eng::scenes::name_at(0));
    int rc = run_commands(*cmds, o);
    eng::prefs::save();
    int warnings = 0;
    for (auto& l : eng::log::lines()) warnings += l.level != eng::LogLevel::Info;
    std::printf("\nafter %.1f s of game time, %llu frames:\n", eng::Time::time(),
                static_cast<unsigned long long>(eng::Time::frame_count()));
    std::printf("  scenes passed through:");
    for (auto& s : passed) std::printf(" \"%s\"", s.c_str());
    if (shell::LocalizationManager::HasInstance())
        std::printf("\n  texts loaded in \"%s\" (%zu texts)",
                    shell::LocalizationManager::Instance().current_language().c_str(),
                    shell::LocalizationManager::Instance().database().size());
    const freeroam::world::Losses& lost = freeroam::world::losses();
    std::printf("\n  destroyed: %d buildings collapsed, %d cars exploded, %d humans knocked down",
                lost.buildings, lost.cars, lost.humans);
    for (const SessionScore& s : g_sessions)
        std::printf("\n  session on \"%s\": konecnySkore %d", s.map.c_str(), s.score);
    // The stored values as they are (a report of the store, so no read-side validation).
    std::printf("\n  skore %d, xp %.3f, level %d", eng::prefs::get_int(shell::keys::best_score.name()),
                eng::prefs::get_float(shell::keys::experience.name()), eng::prefs::get_int(shell::keys::level.name()));
    std::printf("\n  promotion cache:");
    for (const char* f : {"json.json", "0.jpg", "1.jpg", "2.jpg", "3.jpg"})
        if (std::filesystem::exists(eng::data_dir::get() / f)) std::printf(" %s", f);
    std::printf(" (CounterPoutacu %d)", eng::prefs::get_int("CounterPoutacu"));
    std::printf("\n  adverts: interstitials shown %d; rewarded videos shown %d, finished %d, skipped %d",
                eng::ads::count("video", "shown"), eng::ads::count("rewardedVideoZone", "shown"),
                eng::ads::count("rewardedVideoZone", "finished"), eng::ads::count("rewardedVideoZone", "skipped"));
    int menu_paid = 0, bonus_paid = 0;
    for (auto& l : eng::log::lines()) {
        menu_paid += l.text == "The ad was successfully shown.";
        bonus_paid += l.text.ends_with(" AddRewardBonus()");
    }
    std::printf("\n  rewards paid: daily day %d claimed, menu videos %d, end-panel bonuses %d",
                eng::prefs::get_int("DailyRewardsDay"), menu_paid, bonus_paid);
    std::printf("\n  log: %d warnings or errors, %d asset errors\n", warnings, eng::scenes::asset_errors());
    for (auto& l : eng::log::lines())
        if (l.level != eng::LogLevel::Info) std::printf("    %s\n", l.text.c_str());
    std::printf("  stored preferences:\n");
    std::istringstream dump(eng::prefs::dump());
    for (std::string line; std::getline(dump, line);) std::printf("    %s\n", line.c_str());
    if (rc == kOk && eng::scenes::asset_errors() > 0) rc = kExpectFailed;
    std::printf("%s\n", rc == kOk ? "demo finished: every check held" : "demo FAILED (see above)");
    // The battle leg, from the main menu where the free-roam leg ended.
    if (rc == kOk) {
        std::printf("\ndino demo: the battle leg, from the main menu's battle button\n");
        rc = battle_leg(o, *battle_cmds, eng::log::lines().size());
    }
    eng::Engine::quit();
    eng::prefs::save();
    eng::Engine::reset();
    return rc;
}

}  // namespace dino
