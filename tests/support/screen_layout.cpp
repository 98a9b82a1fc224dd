#include "screen_layout.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/font.h"

namespace dino_test {

namespace {

bool covers_screen(const eng::ui::DrawnItem& it, eng::Vec2 screen) {
    const eng::Rect& r = it.rect;
    return it.kind == eng::ui::DrawnItem::Kind::Fill && it.color.a >= 0.99f && r.x <= 0.5f && r.y <= 0.5f &&
           r.x_max() >= screen.x - 0.5f && r.y_max() >= screen.y - 0.5f;
}

bool takes_clicks(const eng::GameObject& g) {
    return g.get_component<eng::widget::Button>() || g.get_component<eng::widget::Toggle>() ||
           g.get_component<eng::ui::Selectable>();
}

eng::Rect click_rect(const eng::GameObject& g, eng::Rect fallback) {
    if (auto* b = g.get_component<eng::widget::Button>()) return b->screen_rect();
    if (auto* w = g.get_component<eng::widget::Widget>()) return w->screen_rect();
    if (auto* rt = g.get_component<eng::ui::RectTransform>()) return rt->screen_rect();
    return fallback;
}

bool inside(const eng::GameObject& inner, const eng::GameObject& outer) {
    for (const eng::Transform* t = &inner.transform(); t; t = t->parent())
        if (&t->game_object() == &outer) return true;
    return false;
}

std::string rect_text(const eng::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f..%.0f x %.0f..%.0f]", r.x, r.x_max(), r.y, r.y_max());
    return buf;
}

std::string name(const SeenControl& c) { return c.path + (c.is_text ? " \"" + c.text + "\"" : " (control)"); }

}  // namespace

std::string path_of(const eng::GameObject& g) {
    std::string path;
    for (const eng::Transform* t = &g.transform(); t; t = t->parent()) path = "/" + t->game_object().name() + path;
    return path;
}

std::vector<SeenControl> seen_controls() {
    std::vector<eng::ui::DrawnItem> drawn = eng::ui::drawn_items();
    eng::Vec2 screen = eng::ui::screen_size();
    size_t first = 0;
    std::vector<const eng::GameObject*> covers;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (covers_screen(drawn[i], screen)) {
            first = i + 1;
            if (drawn[i].object) covers.push_back(drawn[i].object.get());
        }
    auto is_cover = [&](const eng::GameObject* g) { return std::find(covers.begin(), covers.end(), g) != covers.end(); };

    std::vector<SeenControl> out;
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
            break;
        }
    }
    return out;
}

std::vector<std::string> overlapping(const std::vector<SeenControl>& controls) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const SeenControl &a = controls[i], &b = controls[j];
            if (a.object == b.object || inside(*a.object, *b.object) || inside(*b.object, *a.object)) continue;
            float w = std::min(a.rect.x_max(), b.rect.x_max()) - std::max(a.rect.x, b.rect.x);
            float h = std::min(a.rect.y_max(), b.rect.y_max()) - std::max(a.rect.y, b.rect.y);
            if (w > 0.5f && h > 0.5f)
                faults.push_back(name(a) + " " + rect_text(a.rect) + " overlaps " + name(b) + " " + rect_text(b.rect));
        }
    return faults;
}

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

std::vector<std::string> layout_faults(const std::vector<SeenControl>& controls) {
    std::vector<std::string> all = overlapping(controls);
    for (auto& f : not_fitting(controls)) all.push_back(f);
    for (auto& f : off_screen(controls)) all.push_back(f);
    return all;
}

std::string caption_of(const eng::GameObject& g, const std::vector<SeenControl>& controls) {
    for (const SeenControl& c : controls)
        if (c.is_text && inside(*c.object, g)) return c.text;
    return {};
}

}  // namespace dino_test
