// The game's store and web addresses and the Android class names the menu needs, read once from the
// assets folder's settings.json. Missing or malformed entries read as empty (one log line), and an
// empty address is never opened.
#pragma once
#include <string>

namespace shell {

struct MenuSettings {
    std::string store_package_id;     // the game's id in the main store
    std::string publisher;            // the publisher's name in the main store's search
    std::string variant_store_page;   // the store-variant build's brand page
    std::string facebook, youtube, google;  // the maker's social pages
    std::string privacy_page;         // the privacy document
    std::string location_sdk_class;   // the location-data SDK's Android entry class
    std::string android_player_class; // the engine's Android player class (holds "currentActivity")
    std::string promotion_url;        // the boot's promotion document; empty: nothing is fetched

    std::string store_page() const;        // "market://details?id=" + store_package_id
    std::string publisher_search() const;  // "market://search?q=pub:" + publisher

    // Read on first use from <assets>/settings.json; reload() reads again (tests switch assets).
    static const MenuSettings& get();
    static void reload();
    // A value for one run (the runner's --setting KEY=VALUE), kept over reloads. False (logged) for an
    // unknown key. clear_overrides() drops them.
    static bool override_setting(const std::string& key, const std::string& value);
    static void clear_overrides();
};

}  // namespace shell
