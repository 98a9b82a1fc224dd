// Shared by the UI module's sources: asset codecs for its field types and the module's state.
#pragma once
#include <string>
#include <vector>

#include "platform/describe.h"
#include "platform/ui.h"

namespace eng {

template <class T>
struct Codec<ui::ValueEvent<T>> {
    static bool load(ui::ValueEvent<T>& v, const json& j, LoadContext& c) { return Codec<Event>::load(v.event, j, c); }
    static void copy(ui::ValueEvent<T>& d, const ui::ValueEvent<T>& s, CopyContext& c) {
        Codec<Event>::copy(d.event, s.event, c);
    }
    static json save(const ui::ValueEvent<T>& v) { return Codec<Event>::save(v.event); }
};

template <>
struct EnumNames<ui::Image::Type> {
    static inline const std::vector<std::pair<std::string, ui::Image::Type>> names{
        {"Simple", ui::Image::Type::Simple}, {"Sliced", ui::Image::Type::Sliced},
        {"Tiled", ui::Image::Type::Tiled}, {"Filled", ui::Image::Type::Filled}};
};
template <>
struct EnumNames<ui::Image::FillMethod> {
    static inline const std::vector<std::pair<std::string, ui::Image::FillMethod>> names{
        {"Horizontal", ui::Image::FillMethod::Horizontal}, {"Vertical", ui::Image::FillMethod::Vertical},
        {"Radial90", ui::Image::FillMethod::Radial90}, {"Radial180", ui::Image::FillMethod::Radial180},
        {"Radial360", ui::Image::FillMethod::Radial360}};
};
template <>
struct EnumNames<ui::GridLayout::Constraint> {
    static inline const std::vector<std::pair<std::string, ui::GridLayout::Constraint>> names{
        {"Flexible", ui::GridLayout::Constraint::Flexible},
        {"FixedColumnCount", ui::GridLayout::Constraint::FixedColumnCount},
        {"FixedRowCount", ui::GridLayout::Constraint::FixedRowCount}};
};
template <>
struct EnumNames<ui::Scrollbar::Direction> {
    static inline const std::vector<std::pair<std::string, ui::Scrollbar::Direction>> names{
        {"LeftToRight", ui::Scrollbar::Direction::LeftToRight},
        {"RightToLeft", ui::Scrollbar::Direction::RightToLeft},
        {"BottomToTop", ui::Scrollbar::Direction::BottomToTop},
        {"TopToBottom", ui::Scrollbar::Direction::TopToBottom}};
};
template <>
struct EnumNames<gui::FontStyle> {
    static inline const std::vector<std::pair<std::string, gui::FontStyle>> names{
        {"Normal", gui::FontStyle::Normal}, {"Bold", gui::FontStyle::Bold},
        {"Italic", gui::FontStyle::Italic}, {"BoldAndItalic", gui::FontStyle::BoldAndItalic}};
};

namespace ui::internal {

// A 2D affine map of the form p -> offset + scale * p (no rotation: the interface is axis-aligned).
struct Affine {
    Vec2 offset;
    Vec2 scale{1, 1};
    Vec2 apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Rect apply(Rect r) const {
        Vec2 a = apply(Vec2{r.x, r.y}), b = apply(Vec2{r.x_max(), r.y_max()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    Affine then(const Affine& inner) const {  // this ∘ inner
        return {apply(inner.offset), {scale.x * inner.scale.x, scale.y * inner.scale.y}};
    }
};

// Where a rect transform (or a pass-through object) lies: its local rectangle relative to its pivot
// and the map from that local space to screen pixels.
struct Placement {
    Rect local;
    Affine to_screen;
    Canvas* canvas = nullptr;
};
// The placement of an object inside a canvas tree; false when no canvas is above it.
bool placement_of(const GameObject& g, Placement& out);

// Text measurement in the built-in bitmap font: 6 pixels per character at scale 1, 8 pixels a line.
int font_scale(int font_size);
int text_width_px(std::string_view text, int font_size);
int text_height_px(std::string_view text, int font_size);
std::string strip_tags(std::string_view text);
// A rich text as runs of shown characters: `colored` runs sit inside <color=#rrggbb[aa]> (the
// innermost tag wins; other colour forms keep the text's own colour). Lines break inside runs.
struct TextRun {
    std::string text;
    bool colored = false;
    Color color;
};
std::vector<TextRun> rich_runs(std::string_view text);

// Immediate GUI pass control (gui.cpp).
void gui_begin_pass();
void gui_end_pass();
bool gui_in_pass();
void gui_reset();
bool gui_press_at(Vec2 top_left_point, bool release);  // true when a GUI item is at the point
bool gui_hit(Vec2 top_left_point);

// Widgets (widgets.cpp).
void register_widget_types();

// Canvas trees in drawing order (runner.cpp): root canvases by sort order, then depth first. The
// callback gets each visible object, its screen rectangle and the clip its scroll views impose.
std::vector<Canvas*> root_canvases_in_order();
void walk_canvas(Canvas& c, const std::function<void(GameObject&, const Rect& screen, const Rect& clip)>& fn);
std::vector<widget::Widget*> widgets_in_order();  // visible ones, lowest depth first
Rect intersect(const Rect& a, const Rect& b);

// Controls (controls.cpp).
void register_control_types();
void controls_reset();
bool is_visible_in_canvas(const GameObject& g);  // under an enabled canvas, all active

// Taps on world objects (taps.cpp), fed by the primary pointer after the interface had its turn.
void taps_pointer_down(Vec2 screen, bool over_interface);
void taps_pointer_up(Vec2 screen);
void taps_reset();

}  // namespace ui::internal
}  // namespace eng
