/*
 * Supplies the menu's store, web and class-name settings from settings.json, with overrides laid
 * on top. The merged result is cached: get builds it on first use, reload builds it again from the
 * file, and a change to the overrides drops it so that the next get rebuilds it.
 */
#include "shell/menu/menu_settings.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/scenes.h"

namespace shell {

namespace {

// get returns a reference into this cache, so a caller must not hold it across override_setting or
// clear_overrides, which empty it.
std::optional<MenuSettings> g_settings;
// Kept apart from the cache so that overrides survive a reload.
std::map<std::string, std::string> g_overrides;

// Each setting by its key in settings.json.
std::string* slot(MenuSettings& s, const std::string& key) {
    // Maps key names to members for overrides. A new setting needs an entry here and a matching
    // take call in read_settings.
    const std::pair<const char*, std::string MenuSettings::*> keys[] = {
        {"store_package_id", &MenuSettings::store_package_id}, {"publisher", &MenuSettings::publisher},
        {"variant_store_page", &MenuSettings::variant_store_page}, {"facebook", &MenuSettings::facebook},
        {"youtube", &MenuSettings::youtube}, {"google", &MenuSettings::google},
        {"privacy_page", &MenuSettings::privacy_page}, {"location_sdk_class", &MenuSettings::location_sdk_class},
        {"android_player_class", &MenuSettings::android_player_class},
        {"promotion_url", &MenuSettings::promotion_url},
    };
    for (auto& [k, m] : keys)
        if (key == k) return &(s.*m);
    return nullptr;
}

MenuSettings with_overrides(MenuSettings s) {
    for (auto& [k, v] : g_overrides)
        if (std::string* p = slot(s, k)) *p = v;
    return s;
}

MenuSettings read_settings() {
    MenuSettings s;
    auto file = eng::Resources::root() / "settings.json";
    std::ifstream in(file);
    if (!in) {
        eng::log::warning("settings: " + file.string() + " not found; store and web links stay off");
        return s;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: malformed text yields a discarded value, which is
    // not an object either, so the check below catches both cases.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) {
        eng::log::error("settings: " + file.string() + " is not a JSON object; store and web links stay off");
        return s;
    }
    auto take = [&](const char* key, std::string& out) {
        auto it = doc.find(key);
        // An absent key silently keeps the member's default; a value of another type keeps it too,
        // but with a warning.
        if (it == doc.end()) return;
        if (it->is_string()) out = it->get<std::string>();
        else eng::log::warning(std::string("settings: '") + key + "' is not a string");
    };
    take("store_package_id", s.store_package_id);
    take("publisher", s.publisher);
    take("variant_store_page", s.variant_store_page);
    take("facebook", s.facebook);
    take("youtube", s.youtube);
    take("google", s.google);
    take("privacy_page", s.privacy_page);
    take("location_sdk_class", s.location_sdk_class);
    take("android_player_class", s.android_player_class);
    take("promotion_url", s.promotion_url);
    return s;
}

}  // namespace

std::string MenuSettings::store_page() const { return "market://details?id=" + store_package_id; }
std::string MenuSettings::publisher_search() const { return "market://search?q=pub:" + publisher; }

const MenuSettings& MenuSettings::get() {
    if (!g_settings) g_settings = with_overrides(read_settings());
    return *g_settings;
}

void MenuSettings::reload() { g_settings = with_overrides(read_settings()); }

bool MenuSettings::override_setting(const std::string& key, const std::string& value) {
    // A throwaway object, used only to test whether the key names a setting before anything is
    // stored.
    MenuSettings probe;
    if (!slot(probe, key)) {
        eng::log::error("settings: no setting named '" + key + "'");
        return false;
    }
    g_overrides[key] = value;
    // Dropping the cache makes the next get read the file again and apply the new override.
    g_settings.reset();
    return true;
}

void MenuSettings::clear_overrides() {
    g_overrides.clear();
    g_settings.reset();
}

}  // namespace shell
