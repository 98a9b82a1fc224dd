/*
 * Finds what a player can see and press on the current screen and reports layout and text faults
 * as readable lines. seen_controls() turns the engine's list of drawn items into texts and
 * clickable controls, dropping all that a full-screen cover hides. The checks take that list and
 * return one string per fault, so an empty result means that none was found. gui_faults() stands
 * apart: it reads the items of the last gui pass itself. Comparisons of edges and sizes allow half
 * a pixel for rounding.
 */
#include "screen_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/font.h"
#include "shell/localization.h"

namespace dino_test {

namespace {

bool takes_clicks(const eng::GameObject& g) {
    return g.get_component<eng::widget::Button>() || g.get_component<eng::widget::Toggle>() ||
           g.get_component<eng::ui::Selectable>();
}

// An opaque fill over the whole screen, or a modal backdrop: a fill over the whole screen that takes
// the clicks itself, so that what lies under it (dimmed) can be neither read as part of this screen
// nor pressed.
bool covers_screen(const eng::ui::DrawnItem& it, eng::Vec2 screen) {
    const eng::Rect& r = it.rect;
    bool whole = it.kind == eng::ui::DrawnItem::Kind::Fill && r.x <= 0.5f && r.y <= 0.5f &&
                 r.x_max() >= screen.x - 0.5f && r.y_max() >= screen.y - 0.5f;
    // A dimming fill with alpha 0.6 covers the screen only if its object takes clicks; without
    // that, what lies under it still counts as seen.
    return whole && (it.color.a >= 0.99f || (it.object && takes_clicks(*it.object)));
}

// The first component found decides, with Button before the more general ones. `fallback` serves
// objects that have none of the three.
eng::Rect click_rect(const eng::GameObject& g, eng::Rect fallback) {
    if (auto* b = g.get_component<eng::widget::Button>()) return b->screen_rect();
    if (auto* w = g.get_component<eng::widget::Widget>()) return w->screen_rect();
    if (auto* rt = g.get_component<eng::ui::RectTransform>()) return rt->screen_rect();
    return fallback;
}

// Walks up from `inner` itself, so an object counts as inside itself.
bool inside(const eng::GameObject& inner, const eng::GameObject& outer) {
    for (const eng::Transform* t = &inner.transform(); t; t = t->parent())
        if (&t->game_object() == &outer) return true;
    return false;
}

// For example "[10..110 x 20..50]": left to right, then the y range, in whole pixels.
std::string rect_text(const eng::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f..%.0f x %.0f..%.0f]", r.x, r.x_max(), r.y, r.y_max());
    return buf;
}

std::string name(const SeenControl& c) { return c.path + (c.is_text ? " \"" + c.text + "\"" : " (control)"); }

}  // namespace

// Builds the path from the object up to its root, putting each parent in front, as in
// "/Canvas/Panel/Ok".
std::string path_of(const eng::GameObject& g) {
    std::string path;
    for (const eng::Transform* t = &g.transform(); t; t = t->parent()) path = "/" + t->game_object().name() + path;
    return path;
}

// Works in two passes over the items in drawing order: the first finds the last cover, the second
// collects what is drawn after it. A button with a caption gives two entries, one for the text and
// one for the control.
std::vector<SeenControl> seen_controls() {
    std::vector<eng::ui::DrawnItem> drawn = eng::ui::drawn_items();
    eng::Vec2 screen = eng::ui::screen_size();
    size_t first = 0;
    std::vector<const eng::GameObject*> covers;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (covers_screen(drawn[i], screen)) {
            // Each later cover moves the start on. With covers at items 3 and 8, collecting begins
            // at item 9.
            first = i + 1;
            if (drawn[i].object) covers.push_back(drawn[i].object.get());
        }
    // A dialog's parts may be children of a backdrop that takes clicks. The walk up from them ends
    // at that backdrop, which must not be reported as a control of its own.
    auto is_cover = [&](const eng::GameObject* g) { return std::find(covers.begin(), covers.end(), g) != covers.end(); };

    std::vector<SeenControl> out;
    // Clickable objects already listed, since one control may be drawn as several items.
    std::vector<const eng::GameObject*> clickables;
    for (size_t i = first; i < drawn.size(); ++i) {
        const eng::ui::DrawnItem& it = drawn[i];
        eng::GameObject* g = it.object.get();
        if (!g) continue;
        if (it.kind == eng::ui::DrawnItem::Kind::Text && !it.text.empty())
            out.push_back({g, path_of(*g), it.rect, true, it.text, it.font_size});
        // The control that this drawing belongs to: the first object from here up that takes clicks.
        for (eng::Transform* t = &g->transform(); t; t = t->parent()) {
            eng::GameObject& owner = t->game_object();
            if (!takes_clicks(owner)) continue;
            if (!is_cover(&owner) && std::find(clickables.begin(), clickables.end(), &owner) == clickables.end()) {
                clickables.push_back(&owner);
                out.push_back({&owner, path_of(owner), click_rect(owner, it.rect), false, {}, 0});
            }
            // Stops at the nearest object that takes clicks, even when it was skipped as a cover
            // or a repeat, so an outer clickable parent is not credited with this drawing.
            break;
        }
    }
    return out;
}

// Compares each pair once. An object and anything inside it are meant to overlap, like a caption
// on its button, so such pairs are skipped.
std::vector<std::string> overlapping(const std::vector<SeenControl>& controls) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const SeenControl &a = controls[i], &b = controls[j];
            if (a.object == b.object || inside(*a.object, *b.object) || inside(*b.object, *a.object)) continue;
            // The width of the shared area, negative when the two are apart: 0..100 and 90..150
            // share 10. Both w and h must exceed half a pixel, so controls that only touch are
            // fine.
            float w = std::min(a.rect.x_max(), b.rect.x_max()) - std::max(a.rect.x, b.rect.x);
            float h = std::min(a.rect.y_max(), b.rect.y_max()) - std::max(a.rect.y, b.rect.y);
            if (w > 0.5f && h > 0.5f)
                faults.push_back(name(a) + " " + rect_text(a.rect) + " overlaps " + name(b) + " " + rect_text(b.rect));
        }
    return faults;
}

// Measures each text at the pixel size that belongs to its font size and compares the result with
// the rectangle it was drawn in. Controls without text are passed over.
std::vector<std::string> not_fitting(const std::vector<SeenControl>& controls) {
    std::vector<std::string> faults;
    for (const SeenControl& c : controls) {
        if (!c.is_text) continue;
        eng::font::Extent e = eng::font::measure(c.text, eng::font::pixel_size(c.font_size));
        if (e.width > c.rect.width + 0.5f || e.height > c.rect.height + 0.5f)
            faults.push_back(name(c) + " needs " + std::to_string(e.width) + " x " + std::to_string(e.height) +
                             " px, has " + std::to_string(static_cast<int>(c.rect.width)) + " x " +
                             std::to_string(static_cast<int>(c.rect.height)));
    }
    return faults;
}

std::vector<std::string> off_screen(const std::vector<SeenControl>& controls) {
    std::vector<std::string> faults;
    eng::Vec2 s = eng::ui::screen_size();
    for (const SeenControl& c : controls)
        if (c.rect.x < -0.5f || c.rect.y < -0.5f || c.rect.x_max() > s.x + 0.5f || c.rect.y_max() > s.y + 0.5f)
            faults.push_back(name(c) + " " + rect_text(c.rect) + " reaches past the screen's edge");
    return faults;
}

// One control can appear several times, once for each check it fails and each neighbour it
// overlaps.
std::vector<std::string> layout_faults(const std::vector<SeenControl>& controls) {
    std::vector<std::string> all = overlapping(controls);
    for (auto& f : not_fitting(controls)) all.push_back(f);
    for (auto& f : off_screen(controls)) all.push_back(f);
    return all;
}

std::vector<std::string> outside_panel(const std::vector<SeenControl>& controls, const std::string& panel) {
    std::vector<std::string> faults;
    eng::GameObject* p = eng::ui::object_at(panel);
    // A missing panel is returned as a fault, or a mistyped path would pass as a clean layout.
    if (!p) return {panel + " is not in the scene"};
    eng::Rect box = click_rect(*p, {});
    for (const SeenControl& c : controls) {
        // Only what lies below the panel is tested, not the panel itself or controls elsewhere on
        // the screen.
        if (c.object == p || !inside(*c.object, *p)) continue;
        const eng::Rect& r = c.rect;
        if (r.x < box.x - 0.5f || r.y < box.y - 0.5f || r.x_max() > box.x_max() + 0.5f || r.y_max() > box.y_max() + 0.5f)
            faults.push_back(name(c) + " " + rect_text(r) + " reaches past its panel " + panel + " " + rect_text(box));
    }
    return faults;
}

namespace {

// True for "3/10", "x2" or "50%", false for "12 coins". At least one digit is needed, so "--" and
// an empty text are not numbers.
bool is_number_only(const std::string& t) {
    bool digit = false;
    for (unsigned char ch : t) {
        if (ch >= '0' && ch <= '9') digit = true;
        else if (!std::strchr(" \t\n.,:/%+-x()", ch)) return false;
    }
    return digit;
}

// An entry is matched in one of two ways. "Hud/Score/..." takes that object and everything below
// it, wherever the stem stands in the path; any other entry must be the end of the path, as
// "Score/Value" is for "/Canvas/Hud/Score/Value".
bool listed(const std::string& path, const std::vector<std::string>& list) {
    for (const std::string& l : list) {
        if (l.size() >= 4 && l.compare(l.size() - 4, 4, "/...") == 0) {
            std::string stem = l.substr(0, l.size() - 4);
            size_t at = path.find(stem);
            // The stem must end where a name ends: "Hud/Score/..." takes "/Canvas/Hud/Score/Value"
            // but not "/Canvas/Hud/ScoreBoard".
            if (at != std::string::npos && (at + stem.size() == path.size() || path[at + stem.size()] == '/'))
                return true;
        } else if (path.size() >= l.size() && path.compare(path.size() - l.size(), l.size(), l) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// `numbers_shown` lists the places where a number alone is intended, in the forms that listed()
// accepts.
std::vector<std::string> bare_numbers(const std::vector<SeenControl>& controls,
                                      const std::vector<std::string>& numbers_shown) {
    std::vector<std::string> faults;
    for (const SeenControl& c : controls)
        if (c.is_text && is_number_only(c.text) && !listed(c.path, numbers_shown))
            faults.push_back(name(c) + " shows a number alone where words belong");
    return faults;
}

// Looks for three signs of text that was not looked up or filled in: a number that is an id in the
// text database, a placeholder such as "{0}", and a key such as "menu_title". One text can be
// reported for more than one of them.
std::vector<std::string> raw_texts(const std::vector<SeenControl>& controls) {
    std::vector<std::string> faults;
    for (const SeenControl& c : controls) {
        if (!c.is_text) continue;
        const std::string& t = c.text;
        bool id = false;
        // At most four digits, which keeps stoi within range. Without a localization manager there
        // is no database to ask, and the test is skipped.
        if (!t.empty() && t.size() <= 4 && std::all_of(t.begin(), t.end(), [](unsigned char ch) { return std::isdigit(ch); }) &&
            shell::LocalizationManager::HasInstance())
            id = shell::LocalizationManager::Instance().database().count(std::stoi(t)) > 0;
        bool placeholder = false;
        // Only a brace followed by a digit counts, so "{0}" is found and "{name}" is not.
        for (size_t at = t.find('{'); at != std::string::npos && !placeholder; at = t.find('{', at + 1))
            placeholder = at + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[at + 1]));
        bool key = !t.empty() && t.find(' ') == std::string::npos;
        bool joined = false;
        // A key needs a '_' or '.' between two letters. "menu_title" has one; "Ready" has none,
        // and in "v1.2" the dot stands between digits.
        for (size_t i = 1; key && i + 1 < t.size(); ++i)
            if ((t[i] == '_' || t[i] == '.') && std::isalpha(static_cast<unsigned char>(t[i - 1])) &&
                std::isalpha(static_cast<unsigned char>(t[i + 1])))
                joined = true;
        // Any other character, such as '!' or '-', shows that the text is not a key.
        for (unsigned char ch : t)
            if (!(std::isalnum(ch) || ch == '_' || ch == '.')) key = false;
        if (id) faults.push_back(name(c) + " shows a text id");
        if (placeholder) faults.push_back(name(c) + " shows an unformatted placeholder");
        if (key && joined) faults.push_back(name(c) + " shows a key instead of its text");
    }
    return faults;
}

// Takes labels, buttons and text fields that have both text and a visible size. These items carry
// no object, so unlike overlapping() no pair is excused for being nested.
std::vector<std::string> gui_faults() {
    using Item = eng::gui::Item;
    std::vector<const Item*> items;
    for (const Item& it : eng::gui::last_pass())
        if ((it.kind == Item::Kind::Label || it.kind == Item::Kind::Button || it.kind == Item::Kind::TextField) &&
            !it.text.empty() && it.rect.width > 0.5f && it.rect.height > 0.5f)
            items.push_back(&it);
    auto named = [](const Item& it) { return "gui \"" + it.text + "\" " + rect_text(it.rect); };
    std::vector<std::string> faults;
    eng::Vec2 s = eng::ui::screen_size();
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& a = *items[i];
        if (a.rect.x < -0.5f || a.rect.y < -0.5f || a.rect.x_max() > s.x + 0.5f || a.rect.y_max() > s.y + 0.5f)
            faults.push_back(named(a) + " reaches past the screen's edge");
        // Only buttons are measured, and only across their width.
        if (a.kind == Item::Kind::Button) {
            eng::font::Extent e = eng::font::measure(a.text, eng::font::pixel_size(a.font_size));
            if (e.width > a.rect.width + 0.5f) faults.push_back(named(a) + " does not fit its caption");
        }
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item& b = *items[j];
            float w = std::min(a.rect.x_max(), b.rect.x_max()) - std::max(a.rect.x, b.rect.x);
            float h = std::min(a.rect.y_max(), b.rect.y_max()) - std::max(a.rect.y, b.rect.y);
            if (w > 0.5f && h > 0.5f) faults.push_back(named(a) + " overlaps " + named(b));
        }
    }
    return faults;
}

// Returns the first text in the list that belongs to `g` or to something inside it, or an empty
// string when there is none.
std::string caption_of(const eng::GameObject& g, const std::vector<SeenControl>& controls) {
    for (const SeenControl& c : controls)
        if (c.is_text && inside(*c.object, g)) return c.text;
    return {};
}

}  // namespace dino_test
