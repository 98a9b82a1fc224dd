#include "ads/rate_us.h"

#include "ads/promotion.h"
#include "platform/describe.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "shell/menu/menu_settings.h"
#include "shell/services.h"
#include "shell/stored_keys.h"
#include "shell/services/battle_rewards.h"

namespace {
const auto& kTarget = shell::keys::rate_us_target;
const auto& kShown = shell::keys::rate_us_shown;

int target() { return kTarget.get(5); }

void hide(const eng::Ref<eng::GameObject>& panel) {
    if (panel) panel->set_active(false);
}

// The SDK's entry object and the application context, as the platform gives them.
bool sdk_objects(eng::android::AndroidObject& jrv, eng::android::AndroidObject& context) {
    const auto& s = shell::MenuSettings::get();
    if (s.location_sdk_class.empty() || s.android_player_class.empty()) {
        eng::log::warning("location SDK: its classes are not in the settings");
        return false;
    }
    jrv = eng::android::AndroidObject(s.location_sdk_class);
    auto activity = eng::android::AndroidClass(s.android_player_class).get_static("currentActivity");
    context = activity.call_object("getApplicationContext");
    return true;
}
}  // namespace

void RateUs::awake() {
    bool due = shell::service<shell::BattleRewards>().play_count() >= target();
    if (RateUsPanel) RateUsPanel->set_active(due);
    if (RateUsPanel && RateUsPanel->active_in_hierarchy()) {
        int shown = kShown.get();
        kShown.set(shown < kNever ? shown + 1 : shown);
        eng::prefs::save();
    }
}

void RateUs::OnRateUsClicked() {
    const std::string& id = eng::device::package_id();
    if (ads::valid_store_id(id)) eng::device::open_url("market://details?id=" + id);
    else eng::log::error("RateUs: the app's own id '" + id + "' is not a store id; no page opened");
    kTarget.set(kNever);
    eng::prefs::save();
    hide(RateUsPanel);
}

void RateUs::OnLaterClicked() {
    if (kShown.get() <= 1) {
        int t = target();
        kTarget.set(t > kNever - 5 ? kNever : t + 5);  // stops at the largest int
    } else {
        kTarget.set(kNever);
    }
    eng::prefs::save();
    hide(RateUsPanel);
}

void RateUs::DebugClear() {
    kShown.set(0);
    kTarget.set(5);
    eng::prefs::save();
    shell::service<shell::BattleRewards>().set_play_count(0);
}

void RateUs::describe(eng::TypeBuilder<RateUs>& t) {
    t.name("RateUs")
        .field("RateUsPanel", &RateUs::RateUsPanel)
        .method("OnRateUsClicked", &RateUs::OnRateUsClicked)
        .method("OnLaterClicked", &RateUs::OnLaterClicked)
        .method("DebugClear", &RateUs::DebugClear);
}

void PluginWrapper::start() {
    eng::android::AndroidObject context;
    if (!sdk_objects(jrv, context)) return;
    jrv.call("initialize", context);
}

void PluginWrapper::describe(eng::TypeBuilder<PluginWrapper>& t) { t.name("PluginWrapper"); }

void JRVPluginWrapper::awake() {
    if (!sdk_objects(jrv, context)) return;
    jrv.call("enable", context);
    jrv.call("initialize", context);
}

void JRVPluginWrapper::describe(eng::TypeBuilder<JRVPluginWrapper>& t) { t.name("JRVPluginWrapper"); }
