// The retained widget kit: roots, labels, sprites, sliders, buttons and toggles.
#include <cmath>

#include "platform/ui/internal.h"

namespace eng {
namespace widget {

namespace {
// Places widgets on the screen through their root and carries value changes and clicks to their
// events. Widget::screen_rect and Button::screen_rect share one conversion, whose results the
// drawing order and hit tests in runner.cpp build on. set_value on sliders and toggles stores the
// value, updates the linked widget and then raises the event, only on a real change.
// g_current_button names the button whose click is running and is null otherwise.
Button* g_current_button = nullptr;
}

// Screen pixels per widget unit: a screen 1080 high with manual_height 720 gives 1.5. Zero or less
// means one unit per pixel.
float Root::pixel_scale() const {
    if (manual_height <= 0) return 1;
    return ui::screen_size().y / static_cast<float>(manual_height);
}

Root* Widget::root() const { return get_component_in_parent<Root>(true); }

namespace {
// A point and a scale of an object in screen pixels, through its root (origin at the screen centre).
void to_screen(const GameObject& g, Vec2& centre, Vec2& scale) {
    Vec2 screen = ui::screen_size();
    const Root* r = g.get_component_in_parent<Root>(true);
    Vec3 p = g.transform().position();
    Vec3 s = g.transform().lossy_scale();
    float px = 1;
    if (r) {
        // Position and scale are taken relative to the root, so moving or scaling the root itself
        // does not shift the layout; only pixel_scale sizes it. A zero root scale yields 0 in
        // place of a division by zero.
        p = r->game_object().transform().inverse_transform_point(p);
        Vec3 rs = r->game_object().transform().lossy_scale();
        s = {rs.x != 0 ? s.x / rs.x : 0, rs.y != 0 ? s.y / rs.y : 0, 1};
        px = r->pixel_scale();
    }
    // Widget space has its origin at the screen centre: on an 800 x 600 screen, (100, -50) at
    // scale 1 lands on (500, 250).
    centre = {screen.x / 2 + p.x * px, screen.y / 2 + p.y * px};
    scale = {s.x * px, s.y * px};
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) centre = {};
    if (!std::isfinite(scale.x) || !std::isfinite(scale.y)) scale = {};
}

Rect rect_around(const GameObject& g, Vec2 size, Vec2 pivot) {
    Vec2 c, s;
    to_screen(g, c, s);
    // The absolute value keeps the size positive for mirrored objects with a negative scale.
    float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
    return {c.x - w * pivot.x, c.y - h * pivot.y, w, h};
}
}  // namespace

Rect Widget::screen_rect() const {
    return rect_around(game_object(), {static_cast<float>(width), static_cast<float>(height)}, pivot);
}

void Slider::set_value(float v) {
    if (!std::isfinite(v)) return;
    v = mathf::clamp01(v);
    // N steps include both ends and so leave N - 1 intervals: with 5 steps, 0.6 becomes round(2.4)
    // / 4 = 0.5.
    if (number_of_steps > 1) {
        float steps = static_cast<float>(number_of_steps - 1);
        v = std::round(v * steps) / steps;
    }
    bool changed = v != value;
    value = v;
    if (Widget* fg = foreground.get()) {
        if (auto* sp = dynamic_cast<Sprite*>(fg); sp && sp->filled) {
            sp->fill_amount = v;
        } else {
            // The full width is taken once, before the first resize; a negative value means not
            // yet taken. Later widths all derive from it, so 200 gives 50 at 0.25 and 200 again at
            // 1, with no rounding build-up.
            if (full_width_ < 0) full_width_ = fg->width;
            fg->width = static_cast<int>(std::lround(full_width_ * v));
        }
    }
    if (changed) on_change.invoke(v, &game_object());
}

bool Button::click() {
    if (!is_enabled || !is_active_and_enabled()) return false;
    // Saved and restored so that a handler clicking another button gets its own button back as
    // current afterwards.
    Button* outer = g_current_button;
    g_current_button = this;
    // The OnClick message may destroy this button; the Ref then reads as null and the event is
    // skipped.
    Ref<Button> self = this;
    game_object().send_message("OnClick", {}, SendOptions::DontRequireReceiver);
    if (self) on_click.invoke();
    g_current_button = outer;
    return true;
}

Label* Button::caption() const { return get_component_in_children<Label>(true); }

// An explicit size, centred on the object, wins over the first widget found below; with neither
// the rect is empty and no point hits it.
Rect Button::screen_rect() const {
    if (size.x > 0 && size.y > 0) return rect_around(game_object(), size, {0.5f, 0.5f});
    if (auto* w = get_component_in_children<Widget>(false)) return w->screen_rect();
    return {};
}

Button* Button::current() { return g_current_button; }

void Toggle::set_value(bool v) {
    // The rest of the group is switched off first, so their change events come before this one's.
    // The recursion ends there, as set_value(false) skips this loop.
    if (v && group != 0)
        for (Toggle* other : find_objects_of_type<Toggle>(true))
            if (other != this && other->group == group && other->value) other->set_value(false);
    bool changed = v != value;
    value = v;
    if (Widget* w = active_sprite.get()) w->set_enabled(v);
    if (changed) on_change.invoke(v, &game_object());
}

bool Toggle::click() {
    if (!is_active_and_enabled()) return false;
    // A click can only turn a grouped toggle on; clicking the one already on raises no event.
    // Ungrouped toggles flip.
    set_value(group != 0 ? true : !value);
    return true;
}

void Root::describe(TypeBuilder<Root>& t) { t.name("Widget.Root").field("manual_height", &Root::manual_height); }

void Widget::describe(TypeBuilder<Widget>& t) {
    t.name("Widget.Widget")
        .field("color", &Widget::color)
        .field("width", &Widget::width)
        .field("height", &Widget::height)
        .field("depth", &Widget::depth)
        .field("pivot", &Widget::pivot)
        .method("set_alpha", &Widget::set_alpha);
}

void Label::describe(TypeBuilder<Label>& t) {
    t.name("Widget.Label")
        .inherit<Widget>()
        .field("text", &Label::text)
        .field("font", &Label::font)
        .field("font_size", &Label::font_size, Limits{0, 1000})
        .field("alignment", &Label::alignment)
        .method("set_text", &Label::set_text);
}

void Sprite::describe(TypeBuilder<Sprite>& t) {
    t.name("Widget.Sprite")
        .inherit<Widget>()
        .field("sprite_name", &Sprite::sprite_name)
        .field("fill_amount", &Sprite::fill_amount)
        .field("filled", &Sprite::filled);
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.name("Widget.Slider")
        .field("value", &Slider::value)
        .field("number_of_steps", &Slider::number_of_steps)
        .field("foreground", &Slider::foreground)
        .field("on_change", &Slider::on_change)
        .method("set_value", &Slider::set_value);
}

// Registers no fields of its own: a progress bar is described entirely by the slider's.
void ProgressBar::describe(TypeBuilder<ProgressBar>& t) { t.name("Widget.ProgressBar").inherit<Slider>(); }

void Button::describe(TypeBuilder<Button>& t) {
    t.name("Widget.Button")
        .field("is_enabled", &Button::is_enabled)
        .field("on_click", &Button::on_click)
        .field("size", &Button::size);
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
    t.name("Widget.Toggle")
        .field("value", &Toggle::value)
        .field("group", &Toggle::group)
        .field("active_sprite", &Toggle::active_sprite)
        .field("on_change", &Toggle::on_change)
        .method("set_value", &Toggle::set_value);
}

}  // namespace widget

void ui::internal::register_widget_types() {
    register_type<widget::Root>();
    register_type<widget::Widget>();
    register_type<widget::Label>();
    register_type<widget::Sprite>();
    register_type<widget::Slider>();
    register_type<widget::ProgressBar>();
    register_type<widget::Button>();
    register_type<widget::Toggle>();
}

}  // namespace eng
