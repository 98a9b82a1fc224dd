// The immediate-mode GUI. Its rects are in pixels with the origin at the top-left corner and y down.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/controls.h"

namespace eng {

struct ResourceFile;
template <class R> class RecordBuilder;

// ---------------------------------------------------------------------------------------------
// The immediate-mode GUI. Components override `on_gui()`; the engine calls them once per frame after
// late update, inside the frame's GUI pass. The state below (skin, colour, depth, enabled) starts each
// pass at its default. Each pass records what it drew, so screenshots and tests can read it.

namespace gui {

using ui::Align;
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct Style {
    std::string name;
    std::string font;       // empty: the skin's font
    int font_size = 0;      // 0: 14
    Color text_color = Color::white();
    Color background = Color::clear();
    Align alignment = Align::UpperLeft;
    FontStyle font_style = FontStyle::Normal;
    bool word_wrap = false;
    float fixed_width = 0, fixed_height = 0;  // 0: from the content or the layout
    float padding = 0;
    static void describe(RecordBuilder<Style>& b);
};

struct Skin {
    std::string font;
    Style box, label, button, text_field, window, scroll_view;
    std::vector<Style> custom_styles;
    const Style* find_style(std::string_view name) const;  // built-in ("box", "label", ...) or custom

    static std::shared_ptr<const Skin> default_skin();
    static constexpr const char* kind = "gui_skin";
    static std::shared_ptr<Skin> load_resource(const ResourceFile& f);
};

void set_skin(std::shared_ptr<const Skin> s);  // null: the default skin
const Skin& skin();
Color color();
void set_color(Color c);  // tints everything drawn after it
int depth();
void set_depth(int d);    // lower draws above higher
bool enabled();
void set_enabled(bool on);  // off: buttons and fields do not respond
bool changed();             // a text field changed its text in this pass
void set_changed(bool c);

// Controls at fixed rectangles (top-left origin).
void box(Rect r, std::string_view text = {}, const Style* style = nullptr);
void label(Rect r, std::string_view text, const Style* style = nullptr);
bool button(Rect r, std::string_view text, const Style* style = nullptr);
std::string text_field(Rect r, std::string_view text, int max_length = -1, const Style* style = nullptr);
void draw_texture(Rect r, std::string_view texture);  // tinted with the GUI colour (its alpha fades it)

// Layout options.
struct Option {
    enum class Kind { Width, Height, MinWidth, MaxWidth, MinHeight, MaxHeight, ExpandWidth, ExpandHeight } kind;
    float value;
};
inline Option width(float w) { return {Option::Kind::Width, w}; }
inline Option height(float h) { return {Option::Kind::Height, h}; }
inline Option min_width(float w) { return {Option::Kind::MinWidth, w}; }
inline Option max_width(float w) { return {Option::Kind::MaxWidth, w}; }
inline Option min_height(float h) { return {Option::Kind::MinHeight, h}; }
inline Option max_height(float h) { return {Option::Kind::MaxHeight, h}; }
inline Option expand_width(bool e) { return {Option::Kind::ExpandWidth, e ? 1.0f : 0.0f}; }
inline Option expand_height(bool e) { return {Option::Kind::ExpandHeight, e ? 1.0f : 0.0f}; }
using Options = std::initializer_list<Option>;

// Automatic layout: vertical by default, inside areas, groups and scroll views. Rectangles are solved
// when the enclosing area (or the pass) ends; presses do not depend on them.
namespace layout {
void begin_area(Rect r, std::string_view text = {}, const Style* style = nullptr);
void end_area();
void begin_horizontal(const Style* style = nullptr, Options opts = {});
void end_horizontal();
void begin_vertical(const Style* style = nullptr, Options opts = {});
void end_vertical();
Vec2 begin_scroll_view(Vec2 scroll, bool always_show_horizontal = false, bool always_show_vertical = false,
                       Options opts = {});
void end_scroll_view();
void space(float pixels);
void flexible_space();
void box(std::string_view text, const Style* style = nullptr, Options opts = {});
void label(std::string_view text, const Style* style = nullptr, Options opts = {});
bool button(std::string_view text, const Style* style = nullptr, Options opts = {});
std::string text_field(std::string_view text, int max_length = -1, const Style* style = nullptr, Options opts = {});
void draw_texture(std::string_view texture, Options opts = {});
}  // namespace layout

// What a pass drew, in drawing order.
struct Item {
    enum class Kind { Box, Window, Label, Button, TextField, Texture } kind;
    Rect rect;           // top-left origin, pixels
    std::string text;    // or the texture name
    Color color;         // the GUI colour at the time
    Color text_color;    // style text colour times the GUI colour
    Color background;    // style background times the GUI colour
    int font_size = 14;
    Align alignment = Align::UpperLeft;
    int depth = 0;
    bool enabled = true;
    Rect clip;           // the visible part of the screen for it (scroll views)
};
const std::vector<Item>& last_pass();
uint64_t pass_count();

}  // namespace gui

}  // namespace eng
