// menuskript: panel transitions, starting a map, the online entry and its countdown, the battle
// entry, the back key, the windows, the rewarded-video button, links and the data consent.
#include <algorithm>

#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "shell/localization.h"
#include "shell/menu/menu_rules.h"
#include "shell/menu/menu_settings.h"
#include "shell/menu/menuskript.h"
#include "shell/menu/options.h"
#include "shell/services.h"
#include "shell/services/adverts.h"
#include "shell/services/lobby.h"
#include "shell/services/rooms.h"
#include "shell/stored_keys.h"

namespace {
constexpr const char* kGameVersion = "0.9";
constexpr const char* kLocationPermission = "android.permission.ACCESS_FINE_LOCATION";
constexpr const char* kAccountsPermission = "android.permission.GET_ACCOUNTS";

void open_link(const std::string& url, const char* what) {
    if (url.empty() || url.back() == ':' || url.back() == '=') {
        eng::log::warning(std::string("menuskript: no ") + what + " address in the settings");
        return;
    }
    eng::device::open_url(url);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Start and frames

void menuskript::start() { start_routine(StartRoutine(), "StartRoutine"); }

eng::Routine menuskript::StartRoutine() {
    co_await eng::seconds(0.3);
    reklamy.assign(3, eng::Ref<eng::GameObject>());
    reklamy[0] = eng::find_with_tag("zeranoads");
    reklamy[1] = eng::find_with_tag("druvell");
    reklamy[2] = eng::find_with_tag("tarvish");
    set_daily(true);
    settings_button(true);
}

void menuskript::update() {
    if (eng::Time::time_scale() < 1) eng::Time::set_time_scale(1);
    // A reset to a fresh installation, for developers only.
    if (eng::Engine::development_build() && eng::input::get_key_down("H")) {
        eng::prefs::delete_all();
        eng::prefs::save();
        eng::log::info("menuskript: every stored preference deleted");
        eng::scenes::load("LoadingStart");
    }
    if (odpocet && eng::Time::time() - cas > 1.0) {
        cas = static_cast<float>(eng::Time::time());
        cas2 -= 1;
        if (cas2 <= 0) {
            BackMP();
            odpocet = false;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Panels

void menuskript::Play() {
    if (load_started_) return;  // a map or the battle menu is already loading
    shell::keys::single.set(1);
    show_section(6, false);
    if (hra) {
        hra = false;
        invoke("play2", 2);
        play_camera("MenuKamera");
        show_section(0, false);
        set_daily(false);
    }
    settings_button(false);
}

void menuskript::play2() {
    hra = true;
    for (int i = 1; i <= 5; ++i) show_section(i, true);
    if (shell::keys::best_score.get() > 0) show_section(6, true);
    UpdateLabel();
    settings_button(true);
}

void menuskript::back() {
    if (!hra) return;
    hra = false;
    invoke("play3", 2);
    play_camera("MenuKamera2");
    for (int i = 1; i <= 6; ++i) show_section(i, false);
    settings_button(false);
}

void menuskript::backLobby() {
    if (!hra) return;
    hra = false;
    invoke("play3", 0.2f);
    for (int i = 1; i <= 6; ++i) show_section(i, false);
}

void menuskript::play3() {
    hra = true;
    set_daily(true);
    if (!sekce.empty() && sekce[0]) {
        if (auto* p = sekce[0]->transform().parent()) p->game_object().set_active(true);
    }
    show_section(0, true);
    settings_button(true);
}

void menuskript::playMP() {
    settings_button(false);
    start_routine(PlayMPRoutine(), "PlayMPRoutine");
}

eng::Routine menuskript::PlayMPRoutine() {
    show_section(6, false);
    show_section(0, false);
    set_daily(false);
    eng::Ref<eng::GameObject> window = shell::service<shell::Lobby>().player_name_window();
    if (window) window->set_active(true);
    else eng::log::warning("menuskript: no player-name window in this scene");
    while (window && window->active_self()) co_await eng::next_frame();
    shell::keys::single.set(0);
    show_section(6, false);
    if (hra) {
        set_daily(false);
        hra = false;
        invoke("play2", 2);
        play_camera("MenuKamera");
        show_section(0, false);
    }
}

void menuskript::dalsimapy() {
    if (mapy.empty()) return;
    indexmapy = std::clamp(indexmapy, 0, static_cast<int>(mapy.size()) - 1);
    if (mapy[indexmapy]) mapy[indexmapy]->set_active(false);
    indexmapy = indexmapy + 1 >= static_cast<int>(mapy.size()) ? 0 : indexmapy + 1;
    if (mapy[indexmapy]) mapy[indexmapy]->set_active(true);
}

// ---------------------------------------------------------------------------------------------
// Maps, online entry, battle entry

bool menuskript::start_scene_load(const std::string& scene) {
    if (load_started_) return false;
    if (eng::scenes::index_of(scene) < 0) {
        eng::log::error("menuskript: the scene '" + scene + "' is not in the build");
        return false;
    }
    load_started_ = true;
    eng::scenes::load_async(scene);
    return true;
}

void menuskript::LoadLevel(eng::GameObject* button) {
    if (!button) {
        eng::log::warning("menuskript: LoadLevel without a button");
        return;
    }
    auto n = shell::menu_rules::map_number(button->name());
    if (!n) return;
    if (shell::keys::single_player()) {
        if (start_scene_load(shell::menu_rules::map_scene(*n)) && loading) loading->set_active(true);
        return;
    }
    if (load_started_) return;
    Connect();
    shell::service<shell::Lobby>().choose_map(game_object(), *n - 1);
    for (int i = 0; i < static_cast<int>(MPObjekty.size()); ++i)
        if (MPObjekty[i]) MPObjekty[i]->set_active(i == 4);
    settings_button(false);
}

void menuskript::Connect() {
    set_daily(false);
    odpocet = true;
    cas2 = 38;
    reklama();
    shell::Lobby& lobby = shell::service<shell::Lobby>();
    lobby.set_play(game_object(), true);
    shell::Rooms& room = shell::service<shell::Rooms>();
    room.set_automatic_scene_sync(true);
    room.set_message_queue_running(true);
    if (room.never_connected()) room.connect(kGameVersion);
    room.set_nickname(shell::keys::player_name.get());
    lobby.take_room_list(game_object());
}

void menuskript::BackMP() {
    shell::Rooms& room = shell::service<shell::Rooms>();
    shell::Lobby& lobby = shell::service<shell::Lobby>();
    if (room.connected()) {
        lobby.on_left_room();
        room.leave_room();
        room.disconnect();
    }
    lobby.set_play(game_object(), false);
    lobby.set_shown(game_object(), false);
    for (int i = 0; i < static_cast<int>(MPObjekty.size()); ++i)
        if (MPObjekty[i]) MPObjekty[i]->set_active(i != 4);
    settings_button(true);
}

void menuskript::DinoBattleMenu() {
    if (!start_scene_load("ZTMenu")) return;
    shell::keys::battle_entry.set(1);
    eng::prefs::save();
}


// ---------------------------------------------------------------------------------------------
// Back key and the exit window

void menuskript::OnEscape() {
    if (IEscapable::blocked()) return;
    if (langokno && langokno->active_self()) {
        langokno->set_active(false);
        set_daily(true);
        IEscapable::acted();
        return;
    }
    if (!exitScreen || !exitScreen->active_self()) ExitScreenOpen();
    else ExitScreenClose();
    IEscapable::acted();
}

void menuskript::ExitScreenOpen() {
    if (exitScreen && !exitScreen->active_self()) exitScreen->set_active(true);
    eng::input::set_cursor_lock(eng::input::CursorLock::None);
    eng::input::set_cursor_visible(true);
}

void menuskript::ExitScreenClose() {
    if (exitScreen && exitScreen->active_self()) exitScreen->set_active(false);
}

void menuskript::exit() { eng::device::quit(); }

// ---------------------------------------------------------------------------------------------
// Language

void menuskript::lang() {
    if (langokno) langokno->set_active(true);
    set_daily(false);
}

void menuskript::SetLanguage(int id) {
    shell::keys::language_chosen.set(1);
    shell::LocalizationManager::StoreLanguageCode(id);
    eng::prefs::save();
    shell::LocalizationManager::Instance().ReloadLanguage(false);
    nastavit();
}

void menuskript::nastavit() {
    shell::broadcast_language_change(game_object());
    if (timedRewardsInterface) eng::call_method(*timedRewardsInterface, shell::kLanguageChangeMessage);
    if (uiOptionsController) shell::broadcast_language_change(uiOptionsController->game_object());
    show_best_score();
}

void menuskript::lang1(std::string) { eng::log::error("menuskript: lang1 is no longer used"); }
void menuskript::QualityLevelSlider() { eng::log::error("menuskript: QualityLevelSlider is no longer used"); }

// ---------------------------------------------------------------------------------------------
// Rate window, adverts, links

void menuskript::rateOkno() {
    if (Rateoknoo) Rateoknoo->set_active(true);
}

void menuskript::clase() {
    if (Rateoknoo) Rateoknoo->set_active(false);
    shell::keys::show_toast.set(1);
    eng::prefs::save();
}

void menuskript::remind() {
    if (Rateoknoo) Rateoknoo->set_active(false);
    shell::keys::show_toast.set(0);
    if (shell::keys::remind_value.get() == 10) shell::keys::show_toast.set(1);
    shell::keys::remind_value.set(10);
    eng::prefs::save();
}

void menuskript::rateOdkaz() {
    shell::keys::show_toast.set(1);
    eng::prefs::save();
    if (Rateoknoo) Rateoknoo->set_active(false);
    const auto& s = shell::MenuSettings::get();
    open_link(s.store_package_id.empty() ? std::string() : s.store_page(), "store");
}

void menuskript::reklama() {
    if (eng::Engine::development_build()) return;
    shell::service<shell::Adverts>().interstitial();
}

void menuskript::reklamaReward() {
    int ad = shell::keys::ad_counter.get();
    if (ad < 0 || ad > 2) eng::log::warning("menuskript: stored ad " + std::to_string(ad) + " is outside 0..2; counted as 0");
    if (shell::menu_rules::ad_counter_plays_video(ad)) {
        shell::service<shell::Adverts>().rewarded_video();
    }
    shell::keys::ad_counter.set(shell::menu_rules::next_ad_counter(ad));
    eng::prefs::save();
}

void menuskript::facebook() { open_link(shell::MenuSettings::get().facebook, "facebook"); }
void menuskript::youtube() { open_link(shell::MenuSettings::get().youtube, "youtube"); }
void menuskript::google() { open_link(shell::MenuSettings::get().google, "google"); }

void menuskript::moregames() {
    const auto& s = shell::MenuSettings::get();
    if (amazon) open_link(s.variant_store_page, "variant store");
    else open_link(s.publisher.empty() ? std::string() : s.publisher_search(), "publisher");
}

void menuskript::learnMore() { open_link(shell::MenuSettings::get().privacy_page, "privacy"); }

// ---------------------------------------------------------------------------------------------
// Data consent. The system dialogs answer later; the window waits for them in a routine.

void menuskript::SbiratData() { start_routine(ConsentRoutine(), "ConsentRoutine"); }

eng::Routine menuskript::ConsentRoutine() {
    auto location = eng::device::request_permission(kLocationPermission);
    co_await location;
    if (location->answer == eng::device::PermissionAnswer::Granted) {
        eng::log::info("Mas opraveni k lokaci!");
        SbiratData2();
    } else {
        eng::log::info("Permission state: " + std::string(eng::device::answer_name(location->answer)));
        eng::device::request_permission(kLocationPermission);
        vypnoutSbiraniDat();
    }
    auto accounts = eng::device::request_permission(kAccountsPermission);
    co_await accounts;
    if (accounts->answer == eng::device::PermissionAnswer::Granted) {
        eng::log::info("Mas opraveni k GET_ACCOUNTS!");
    } else {
        eng::log::info("Permission state: " + std::string(eng::device::answer_name(accounts->answer)));
        eng::device::request_permission(kAccountsPermission);
    }
}

void menuskript::SbiratData2() {
    eng::log::info("sbirani dat zapnuto!");
    invoke("vypnoutDataOkno", 0.5f);
    const auto& s = shell::MenuSettings::get();
    if (s.location_sdk_class.empty() || s.android_player_class.empty()) {
        eng::log::warning("menuskript: the location-data SDK's classes are not in the settings");
        return;
    }
    jrv = eng::android::AndroidObject(s.location_sdk_class);
    auto activity = eng::android::AndroidClass(s.android_player_class).get_static("currentActivity");
    context = activity.call_object("getApplicationContext");
    jrv.call("enable", context);
    jrv.call("initialize", context);
}

void menuskript::vypnoutSbiraniDat() {
    eng::log::info("sbirani dat vypnuto!");
    invoke("vypnoutDataOkno", 0.5f);
}

void menuskript::vypnoutDataOkno() {
    if (dataOkno) dataOkno->set_active(false);
}

// ---------------------------------------------------------------------------------------------
// Helpers

void menuskript::play_camera(const char* clip) {
    auto* cam = eng::Camera::main();
    auto* anim = cam ? cam->get_component<eng::Animation>() : nullptr;
    if (anim) anim->play(clip);
    else eng::log::warning(std::string("menuskript: no main camera clip animation for ") + clip);
}

void menuskript::settings_button(bool on) {
    if (uiOptionsController) uiOptionsController->DisplaySettingsButton(on);
}

void menuskript::set_daily(bool on) {
    if (daily) daily->set_active(on);
}

// ---------------------------------------------------------------------------------------------

template <>
struct eng::EnumNames<menuskript::SelectionState> {
    static inline const std::vector<std::pair<std::string, menuskript::SelectionState>> names{
        {"Dino", menuskript::SelectionState::Dino}, {"Human", menuskript::SelectionState::Human}};
};

void menuskript::describe(eng::TypeBuilder<menuskript>& t) {
    t.name("menuskript")
        .field("HumanPairs", &menuskript::HumanPairs)
        .field("VIPToggleButton", &menuskript::VIPToggleButton)
        .field("HumanDinoSwitch", &menuskript::HumanDinoSwitch)
        .field("amazon", &menuskript::amazon)
        .field("bestskore", &menuskript::bestskore)
        .field("dinosauri", &menuskript::dinosauri)
        .field("nazvy", &menuskript::nazvy)
        .field("levelReq", &menuskript::levelReq)
        .field("levelReqq", &menuskript::levelReqq)
        .field("nazevDino", &menuskript::nazevDino)
        .field("levelLabel", &menuskript::levelLabel)
        .field("slider", &menuskript::slider)
        .field("sekce", &menuskript::sekce)
        .field("indexDynosaura", &menuskript::indexDynosaura)
        .field("HumansRequiredLevels", &menuskript::HumansRequiredLevels)
        .field("m_SelectionState", &menuskript::m_SelectionState)
        .field("m_MinDinoIndex", &menuskript::m_MinDinoIndex)
        .field("m_MaxDinoIndex", &menuskript::m_MaxDinoIndex)
        .field("m_FirstVipDinoIndex", &menuskript::m_FirstVipDinoIndex)
        .field("m_VIP", &menuskript::m_VIP)
        .field("m_HumanPairIndex", &menuskript::m_HumanPairIndex)
        .field("hra", &menuskript::hra)
        .field("exitScreen", &menuskript::exitScreen)
        .field("MPObjekty", &menuskript::MPObjekty)
        .field("odpocet", &menuskript::odpocet)
        .field("cas", &menuskript::cas)
        .field("cas2", &menuskript::cas2)
        .field("reklamy", &menuskript::reklamy)
        .field("daily", &menuskript::daily)
        .field("mapy", &menuskript::mapy)
        .field("indexmapy", &menuskript::indexmapy)
        .field("langokno", &menuskript::langokno)
        .field("loading", &menuskript::loading)
        .field("Rateoknoo", &menuskript::Rateoknoo)
        .field("dataOkno", &menuskript::dataOkno)
        .field("timedRewardsInterface", &menuskript::timedRewardsInterface)
        .field("uiOptionsController", &menuskript::uiOptionsController)
        .method("next", &menuskript::next)
        .method("prev", &menuskript::prev)
        .method("ToggleVIP", &menuskript::ToggleVIP)
        .method("OnHumanDinoSwitchClicked", &menuskript::OnHumanDinoSwitchClicked)
        .method("updateLabel", &menuskript::updateLabel)
        .method("UpdateLabel", &menuskript::UpdateLabel)
        .method("Play", &menuskript::Play)
        .method("play2", &menuskript::play2)
        .method("back", &menuskript::back)
        .method("backLobby", &menuskript::backLobby)
        .method("play3", &menuskript::play3)
        .method("playMP", &menuskript::playMP)
        .method("LoadLevel", &menuskript::LoadLevel)
        .method("dalsimapy", &menuskript::dalsimapy)
        .method("BackMP", &menuskript::BackMP)
        .method("DinoBattleMenu", &menuskript::DinoBattleMenu)
        .method("exit", &menuskript::exit)
        .method("ExitScreenOpen", &menuskript::ExitScreenOpen)
        .method("ExitScreenClose", &menuskript::ExitScreenClose)
        .method("lang", &menuskript::lang)
        .method("SetLanguage", &menuskript::SetLanguage)
        .method("nastavit", &menuskript::nastavit)
        .method("rateOkno", &menuskript::rateOkno)
        .method("clase", &menuskript::clase)
        .method("remind", &menuskript::remind)
        .method("rateOdkaz", &menuskript::rateOdkaz)
        .method("reklamaReward", &menuskript::reklamaReward)
        .method("facebook", &menuskript::facebook)
        .method("youtube", &menuskript::youtube)
        .method("google", &menuskript::google)
        .method("moregames", &menuskript::moregames)
        .method("learnMore", &menuskript::learnMore)
        .method("SbiratData", &menuskript::SbiratData)
        .method("SbiratData2", &menuskript::SbiratData2)
        .method("vypnoutSbiraniDat", &menuskript::vypnoutSbiraniDat)
        .method("vypnoutDataOkno", &menuskript::vypnoutDataOkno)
        .method("zobrazitOkno", &menuskript::zobrazitOkno)
        .method("lang1", &menuskript::lang1)
        .method("QualityLevelSlider", &menuskript::QualityLevelSlider)
        .method("OnEscape", &menuskript::OnEscape);
}
