/*
 * Builds a paged list of numbered level buttons, switches the menu's panels and loads the chosen
 * level's scene. start() loads the level data and creates all pages once; after that changePage()
 * only switches which page is active and refreshes the arrows and the title. A click on a level
 * button goes to openLevel(), whose routine waits for the fade, records the choice and then loads
 * the scene. levelPanels and first_level_ grow together, so one page number indexes both.
 */
#include "battle/battle_menu.h"

#include <algorithm>
#include <charconv>

#include "battle/army.h"
#include "battle/settings.h"
#include "battle/stored_keys.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/menu/menu_settings.h"

using namespace eng;

namespace {

// An empty reference is skipped, so callers can pass panels and arrows without checking them
// first.
void set_active(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->set_active(on);
}

void open_link(const std::string& url, const char* what) {
    // An address that ends in ':' or '=' is a prefix whose last part was left blank, so it counts
    // as missing and is logged instead of opened.
    if (url.empty() || url.back() == ':' || url.back() == '=') {
        log::warning(std::string("battle menu: no ") + what + " address in the settings");
        return;
    }
    device::open_url(url);
}

// Searches depth first: the object itself, then each child's whole subtree in order. Returns null
// when there is no text anywhere below.
ui::Text* first_text(GameObject& g) {
    if (auto* t = g.get_component<ui::Text>()) return t;
    for (Transform* c : g.transform().children())
        if (ui::Text* t = first_text(c->game_object())) return t;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The level list

void Menu::start() {
    levelData = LevelData::Load();
    set_active(credits, false);
    set_active(howToPlay, false);
    build_pages();
    // The container is hidden only after the pages are built; levelsOpen() shows it again.
    if (GameObject* c = levelListContainer()) c->set_active(false);
    // Must follow build_pages(), because it reads the page count and the current page. With no
    // pages it turns both arrows off.
    update_arrows();
}

GameObject* Menu::levelListContainer() const {
    Transform* parent = levelPanelParent.get();
    Transform* container = parent ? parent->parent() : nullptr;
    return container ? &container->game_object() : nullptr;
}

// Clones the page template and makes the copy the target for the next buttons. The template is
// dereferenced unchecked, so build_pages() tests it first. The caller must also push the page's
// first level, or first_level_ falls out of step with levelPanels.
void Menu::new_page() {
    GameObject* proto = levelPanel.get();
    GameObject& p = instantiate(*proto, levelPanelParent.get());
    p.set_name("Page " + std::to_string(levelPanels.size() + 1));
    // Pages start hidden; build_pages() switches on just the one that holds the campaign level.
    p.set_active(false);
    levelPanels.emplace_back(&p.transform());
    currentLevelPanel = &p.transform();
    buttons_on_page_ = 0;
}

// Walks the levels once, opening pages as needed. With ten per page and 12 levels of one scene,
// first_level_ becomes {0, 10}; if the scene changes at index 4 instead, it becomes {0, 4}, since
// the remaining eight fit on the second page.
void Menu::build_pages() {
    const auto& levels = levelData->levels;
    const int n = static_cast<int>(levels.size());
    if (n == 0) {
        log::warning("battle menu: \"Level data\" holds no levels; no pages");
        return;
    }
    if (!levelPanel || !levelButton || !levelPanelParent) {
        log::warning("battle menu: no page or button template, or no page parent; no pages");
        return;
    }
    const int stored = prefs::get_int(battle::keys::kLevel, 0);
    const int per_page = std::max(1, maxLevelsPerPage);
    if (maxLevelsPerPage < 1) log::warning("battle menu: maxLevelsPerPage below 1; one level per page");
    bool shown = false;
    for (int i = 0; i < n; ++i) {
        const std::string& scene = levels[static_cast<size_t>(i)].scene;
        // The null test covers the first level, when no page exists yet.
        if (!currentLevelPanel || buttons_on_page_ >= per_page || scene != lastScene) {
            new_page();
            first_level_.push_back(i);
        }
        lastScene = scene;

        GameObject& b = instantiate(*levelButton, currentLevelPanel.get());
        // Switched on explicitly, so the copy shows even if the template is kept inactive.
        b.set_active(true);
        ++buttons_on_page_;
        // The label counts from 1 while the object's name counts from 0: index 4 shows "5" and is
        // named "4".
        if (ui::Text* t = first_text(b)) t->text = std::to_string(i + 1);
        // A missing key reads as 0, so a level without a stored 1 is locked. Index 0 skips the
        // lookup.
        const bool locked = i != 0 && prefs::get_int(battle::keys::level_open(i), 0) != 1;
        auto* shadow = b.get_component<ui::Shadow>();
        auto* image = b.get_component<ui::Image>();
        auto* button = b.get_component<ui::Button>();
        if (locked) {
            if (shadow) shadow->effect_distance = {1, -1};
            if (image) image->color = disabledButtonColor;
            if (button) button->set_enabled(false);
        } else {
            if (shadow) shadow->effect_distance = {3, -3};
            if (image) image->color = activeButtonColor;
            if (Transform* lock = b.transform().find("Lock")) lock->game_object().set_active(false);
        }
        // The name is data: the click listener parses it back into the level index, so a renamed
        // button would open another level or none.
        b.set_name(std::to_string(i));
        if (button) {
            // The listener keeps references and resolves them on each click, so it does nothing
            // once the menu or the button is gone.
            Ref<Menu> self = this;
            Ref<GameObject> named = &b;
            button->on_click.add_listener([self, named] {
                Menu* m = self.get();
                GameObject* g = named.get();
                if (!m || !g || m->is_destroying()) return;
                int index = -1;
                const std::string& s = g->name();
                auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
                // from_chars stops at the first character that is no digit without reporting an
                // error, so the end must be checked too: "3x" parses as 3 but is refused here.
                if (ec != std::errc() || end != s.data() + s.size()) {
                    log::warning("battle menu: level button \"" + s + "\" names no level");
                    return;
                }
                m->openLevel(index);
            });
        }
        // With 12 levels, a stored 11 matches at i == 11, while a stored 12 or more picks the
        // first page at i == 0.
        if ((i == 0 && stored >= n) || i == stored) {
            // The page being filled is the last one in the list, so its index is the size minus
            // one.
            page = static_cast<int>(levelPanels.size()) - 1;
            currentLevelPanel->game_object().set_active(true);
            // Looks the title up through first_level_, which already has this page's entry.
            update_title();
            shown = true;
        }
    }
    // Reached only for a negative stored value, since the loop matches 0 to n - 1 directly and
    // larger values at i == 0.
    if (!shown) {
        log::warning("battle menu: stored __level " + std::to_string(stored) + " is no level; the first page shows");
        page = 0;
        show_page(0, true);
        update_title();
    }
}

// Gives an empty string for a page out of range, which also covers a menu without pages.
std::string Menu::pageScene(int p) const {
    if (p < 0 || p >= static_cast<int>(first_level_.size())) return {};
    return levelData->levels[static_cast<size_t>(first_level_[static_cast<size_t>(p)])].scene;
}

void Menu::show_page(int p, bool shown) {
    if (p < 0 || p >= static_cast<int>(levelPanels.size())) return;
    if (Transform* t = levelPanels[static_cast<size_t>(p)].get()) t->game_object().set_active(shown);
}

void Menu::update_arrows() {
    const int pages = static_cast<int>(levelPanels.size());
    set_active(leftButton, pages > 0 && page != 0);
    set_active(rightButton, page + 1 < pages);
}

void Menu::update_title() {
    if (ui::Text* t = title.get()) t->text = pageScene(page);
}

// Moves by a signed step. On the last of two pages, +1 asks for index 2 and is clamped back to 1,
// so the same page is hidden and shown again.
void Menu::changePage(int direction) {
    const int pages = static_cast<int>(levelPanels.size());
    if (pages == 0) return;
    int next = page + direction;
    if (next < 0 || next >= pages) {
        log::warning("battle menu: page " + std::to_string(next + 1) + " of " + std::to_string(pages) +
                     " asked for; clamped");
        next = std::clamp(next, 0, pages - 1);
    }
    show_page(page, false);
    page = next;
    show_page(page, true);
    if (GameObject* c = levelListContainer())
        if (auto* a = c->get_component<Animator>()) a->set_trigger("effect");
    update_arrows();
    update_title();
}

// ---------------------------------------------------------------------------------------------
// Starting a level

void Menu::openLevel(int index) {
    const int n = levelData ? static_cast<int>(levelData->levels.size()) : 0;
    // The only range check on the path to the scene load; open_level_after_fade() indexes the
    // levels without another.
    if (index < 0 || index >= n) {
        log::warning("battle menu: level " + std::to_string(index) + " is no level of \"Level data\"");
        return;
    }
    if (opening_) return;  // one level per fade
    // Set before the routine starts, so a second click during the fade returns above and cannot
    // queue another load.
    opening_ = true;
    if (Animator* a = transition.get()) a->set_trigger("fade");
    start_routine(open_level_after_fade(index), "open_level");
}

Routine Menu::open_level_after_fade(int index) {
    co_await seconds(0.5);
    // The chosen level plays; the campaign stays where it is when an earlier level is replayed.
    EnemyArmy::SelectedLevel = index;
    // With 5 stored, opening level index 2 leaves 5 in place, while opening 7 stores 7. Saved
    // before the load, so the progress is written before the scene changes.
    if (prefs::get_int(battle::keys::kLevel, 0) < index) {
        prefs::set_int(battle::keys::kLevel, index);
        prefs::save();
    }
    scenes::load(levelData->levels[static_cast<size_t>(index)].scene);
}

// ---------------------------------------------------------------------------------------------
// Panels, links and scenes

void Menu::set_start_panel(bool shown) {
    if (Animator* a = startPanel.get()) a->set_bool("enabled", shown);
}

// Waits, then calls the given member on this menu. The options, how-to-play and credits panels use
// it to open 0.7 seconds after the start panel is told to hide.
Routine Menu::after(float delay, void (Menu::*then)()) {
    co_await seconds(delay);
    (this->*then)();
}

void Menu::open_settings() {
    if (auto* s = get_component<Settings>()) s->openSettingsMenu();
    else log::warning("battle menu: no settings screen on " + game_object().name());
}
void Menu::show_how_to_play() { set_active(howToPlay, true); }
void Menu::show_credits() { set_active(credits, true); }

void Menu::options() {
    set_start_panel(false);
    start_routine(after(0.7f, &Menu::open_settings), "options");
}
// Only brings the start panel back; the settings screen is not touched here.
void Menu::closeOptions() { set_start_panel(true); }
void Menu::howToPlayOpen() {
    set_start_panel(false);
    start_routine(after(0.7f, &Menu::show_how_to_play), "how_to_play");
}
void Menu::closeHowToPlay() {
    set_start_panel(true);
    set_active(howToPlay, false);
}
void Menu::creditsOpen() {
    set_start_panel(false);
    start_routine(after(0.7f, &Menu::show_credits), "credits");
}
void Menu::closeCredits() {
    set_start_panel(true);
    set_active(credits, false);
}
// Unlike the other panels, the list appears at once, without a delay. Its pages already exist from
// start().
void Menu::levelsOpen() {
    set_start_panel(false);
    if (GameObject* c = levelListContainer()) c->set_active(true);
}
void Menu::back() {
    if (GameObject* c = levelListContainer()) c->set_active(false);
    set_start_panel(true);
}
void Menu::openCampaign() {
    set_start_panel(false);
    scenes::load("ZTShop");
}
void Menu::quit() { device::quit(); }
void Menu::VarkeloMenu() { scenes::load_async("menu"); }

void Menu::OpenGPlus() { open_link(shell::MenuSettings::get().google, "group page"); }
void Menu::OpenMoreGames() {
    const auto& s = shell::MenuSettings::get();
    // The search address is built only when a publisher is set; otherwise an empty string makes
    // open_link() log the missing address.
    open_link(s.publisher.empty() ? std::string() : s.publisher_search(), "more games");
}
void Menu::OpenFacebook() { open_link(shell::MenuSettings::get().facebook, "social page"); }
void Menu::OpenYoutube() { open_link(shell::MenuSettings::get().youtube, "video channel"); }

// Binds names to members. Running state such as page and levelPanels is left out, because start()
// and build_pages() fill it.
void Menu::describe(TypeBuilder<Menu>& t) {
    t.name("Menu")
        .field("startPanel", &Menu::startPanel)
        .field("activeButtonColor", &Menu::activeButtonColor)
        .field("disabledButtonColor", &Menu::disabledButtonColor)
        .field("levelPanelParent", &Menu::levelPanelParent)
        .field("levelPanel", &Menu::levelPanel)
        .field("levelButton", &Menu::levelButton)
        .field("title", &Menu::title)
        .field("maxLevelsPerPage", &Menu::maxLevelsPerPage)
        .field("leftButton", &Menu::leftButton)
        .field("rightButton", &Menu::rightButton)
        .field("howToPlay", &Menu::howToPlay)
        .field("credits", &Menu::credits)
        .field("transition", &Menu::transition)
        .method("changePage", &Menu::changePage)
        .method("openLevel", &Menu::openLevel)
        .method("options", &Menu::options)
        .method("closeOptions", &Menu::closeOptions)
        .method("howToPlayOpen", &Menu::howToPlayOpen)
        .method("closeHowToPlay", &Menu::closeHowToPlay)
        .method("creditsOpen", &Menu::creditsOpen)
        .method("closeCredits", &Menu::closeCredits)
        .method("levelsOpen", &Menu::levelsOpen)
        .method("openCampaign", &Menu::openCampaign)
        .method("back", &Menu::back)
        .method("quit", &Menu::quit)
        .method("VarkeloMenu", &Menu::VarkeloMenu)
        .method("OpenGPlus", &Menu::OpenGPlus)
        .method("OpenMoreGames", &Menu::OpenMoreGames)
        .method("OpenFacebook", &Menu::OpenFacebook)
        .method("OpenYoutube", &Menu::OpenYoutube);
}
