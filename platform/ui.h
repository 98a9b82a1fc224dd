// The 2D user interface: engine controls on canvases, the retained widget kit, the immediate-mode GUI,
// focus, clicks and pointer hits from the runner, and painting the interface into a screenshot.
//
// Coordinates. Screen points (the pointer, hit tests, RectTransform::screen_rect, widget rects) are in
// pixels with the origin at the bottom-left corner and y up. Immediate-mode GUI rects are in pixels with
// the origin at the top-left corner and y down. Inside a canvas, rect transforms work in canvas units
// (pixels divided by the canvas scale), y up, relative to their parent's rectangle.
//
//   ui::click("/Canvas/Panel/Play", &why);          // a button, toggle, dropdown or widget button
//   ui::text_of("/UIRoot/Score");                    // a text, input field, label or button caption
//   ui::press_gui_button("JOIN ROOM");               // the next GUI pass: that button returns true
//   if (gui::layout::button("JOIN ROOM", nullptr, {gui::width(100)})) join();   // inside on_gui()
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace eng {

struct Image;  // the RGBA picture of platform/image.h (not the UI control below)
struct ResourceFile;
template <class R> class RecordBuilder;
template <class T> class TypeBuilder;

// Registers every UI component type and installs the module's frame and reset hooks. Idempotent.
void register_ui_module();

namespace ui {

// ---------------------------------------------------------------------------------------------
// The screen the interface lays out on: the rendering module's screen (1280 x 720 in a fresh world).

Vec2 screen_size();
void set_screen_size(int width, int height);

enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// An event that carries a value (a toggle's state, a slider's value, a field's text). Calls bound in
// asset files that give no argument of their own receive the value; a bound method that takes an
// object receives the control's object. Listeners added in code receive the value.
template <class T>
class ValueEvent {
public:
    Event event;  // its bound calls come from asset files; its own listeners are not used here
    int add_listener(std::function<void(T)> fn) { return listeners_.add(std::move(fn)); }
    void remove_listener(int id) { listeners_.remove(id); }
    void remove_all_listeners() { listeners_.remove_all(); }
    size_t listener_count() const { return listeners_.count(); }
    void invoke(T value, GameObject* sender = nullptr) {
        invoke_bound_calls(event.calls, Value(value), sender);
        listeners_.invoke(value);
    }

private:
    Signal<T> listeners_;
};

// ---------------------------------------------------------------------------------------------
// Engine controls. A canvas object is the root of a tree of rect transforms; graphics draw in the
// rectangles; selectables take clicks. Objects without a rect transform inside a canvas pass their
// parent's rectangle through.

class Canvas : public Behaviour {
public:
    int sort_order = 0;            // higher draws (and takes hits) above lower
    float scale_factor = 1;        // canvas units to pixels, when no reference resolution is set
    Vec2 reference_resolution;     // when set: the canvas scales with the screen size
    float match_width_or_height = 0.5f;  // 0 matches width, 1 height (logarithmic blend between)

    float effective_scale() const;  // pixels per canvas unit
    bool is_root() const;           // no canvas above it
    static void describe(TypeBuilder<Canvas>& t);
};

class RectTransform : public Behaviour {
public:
    Vec2 anchored_position;                 // of the pivot, from the anchors' reference point
    Vec2 anchor_min{0.5f, 0.5f}, anchor_max{0.5f, 0.5f};  // fractions of the parent rectangle
    Vec2 pivot{0.5f, 0.5f};                 // fraction of this rectangle
    Vec2 size_delta{100, 100};              // size beyond the anchors' span
    // The scale is the object's transform local scale (x, y), so tweens of the transform apply.

    Rect rect() const;        // local rectangle, relative to the pivot, in canvas units
    Vec2 size() const { Rect r = rect(); return {r.width, r.height}; }
    void set_size(Vec2 size);  // adjusts size_delta for the current anchors
    Vec2 scale() const;
    void set_scale(Vec2 s);
    Rect screen_rect() const;  // pixels, bottom-left origin
    bool contains_screen_point(Vec2 screen) const;
    // A screen point in this rectangle's local space (relative to the pivot). False when the rectangle
    // is degenerate or not under a canvas.
    bool screen_point_to_local_point(Vec2 screen, Vec2& local) const;
    Canvas* canvas() const;  // nearest canvas above (or on) this object
    static void describe(TypeBuilder<RectTransform>& t);
};

// Anything drawn in a rectangle.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    std::string material;      // material resource path; empty: the default
    bool raycast_target = true;  // takes pointer hits
    float alpha() const { return color.a; }
    void set_alpha(float a) { color.a = a; }
    RectTransform* rect_transform() const { return get_component<RectTransform>(); }
    static void describe(TypeBuilder<Graphic>& t);
};

class Text : public Graphic {
public:
    std::string text;
    std::string font;
    int font_size = 14;
    Align alignment = Align::UpperLeft;
    bool rich_text = true;  // colour and style tags format the text; they are not drawn as characters
    void set_text(std::string t) { text = std::move(t); }
    static void describe(TypeBuilder<Text>& t);
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    std::string sprite;  // sprite name or resource path
    Type type = Type::Simple;
    FillMethod fill_method = FillMethod::Horizontal;
    float fill_amount = 1;
    bool preserve_aspect = false;
    void set_fill_amount(float f);
    // Sizes the rectangle to the sprite's own size (when the sprite size lookup knows it).
    void set_native_size();
    static void describe(TypeBuilder<Image>& t);
};

// Where sprites' pixel sizes come from; by default the sprite resource of that path.
void set_sprite_size_lookup(std::function<std::optional<Vec2>(std::string_view sprite)> fn);
std::optional<Vec2> sprite_size(std::string_view sprite);

// A control that takes clicks and focus.
class Selectable : public Behaviour {
public:
    bool interactable = true;
    Ref<Graphic> target_graphic;  // tinted with disabled_color while not interactable
    Color normal_color = Color::white();
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
    // Interactable, enabled, its object active, and its canvas enabled.
    bool is_interactable() const;
    void select();
    static void describe(TypeBuilder<Selectable>& t);
};

class Button : public Selectable {
public:
    Event on_click;  // bound calls from asset files, listeners from code
    // Clicks it when interactable; false otherwise.
    virtual bool press();
    static void describe(TypeBuilder<Button>& t);
};

class Toggle : public Selectable {
public:
    bool is_on = true;
    Ref<Graphic> graphic;  // the check mark: enabled while on
    ValueEvent<bool> on_value_changed;
    void set_is_on(bool on);  // raises on_value_changed when it changes
    void set_is_on_without_notify(bool on);
    bool press();             // flips it when interactable
    static void describe(TypeBuilder<Toggle>& t);
};

class Slider : public Selectable {
public:
    float min_value = 0, max_value = 1, value = 0;
    bool whole_numbers = false;
    Ref<RectTransform> fill_rect;  // its anchor_max.x follows the normalised value
    ValueEvent<float> on_value_changed;
    void set_value(float v);  // clamped (and rounded with whole numbers); raises when it changes
    void set_value_without_notify(float v);
    float normalized_value() const;
    void set_normalized_value(float t);
    static void describe(TypeBuilder<Slider>& t);
};

class InputField : public Selectable {
public:
    std::string text;
    int max_length = 0;  // characters; 0 = no limit
    Ref<Text> text_component;  // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    ValueEvent<std::string> on_value_changed;
    ValueEvent<std::string> on_end_edit;
    void set_text(std::string t);  // cut to max_length; raises on_value_changed when it changes
    void set_text_without_notify(std::string t);
    bool is_focused() const;
    void activate();    // takes the focus
    void deactivate();  // gives it up and raises on_end_edit
    static void describe(TypeBuilder<InputField>& t);
};

struct DropdownOption {
    std::string text;
    std::string image;  // sprite
    static void describe(RecordBuilder<DropdownOption>& b);
};

class Dropdown : public Selectable {
public:
    std::vector<DropdownOption> options;
    int value = 0;
    Ref<Text> caption_text;
    ValueEvent<int> on_value_changed;
    void set_value(int v);  // clamped to the options; raises when it changes
    void set_value_without_notify(int v);
    void add_options(const std::vector<std::string>& texts);
    void clear_options();
    void refresh_shown_value();
    bool press();  // headless stand-in for opening the list: steps to the next option
    static void describe(TypeBuilder<Dropdown>& t);
};

// Places its children (those with a rect transform, active ones) in a grid of equal cells, filling
// rows from the upper left. The placement is computed whenever a rectangle is asked for.
class GridLayout : public Behaviour {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    int padding_left = 0, padding_right = 0, padding_top = 0, padding_bottom = 0;
    Vec2 cell_size{100, 100};
    Vec2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraint_count = 2;
    int column_count() const;  // for the current children and rectangle
    // Local rectangle (relative to this rectangle's pivot) of the child at a layout index.
    Rect cell_rect(int index) const;
    static void describe(TypeBuilder<GridLayout>& t);
};

class Scrollbar : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    float value = 0;  // 0..1
    float size = 0.2f;
    Direction direction = Direction::BottomToTop;
    ValueEvent<float> on_value_changed;
    // Also moves the scroll view above it that names it as its scroll bar.
    void set_value(float v);
    void set_value_without_notify(float v);
    static void describe(TypeBuilder<Scrollbar>& t);
};

// A viewport over a larger content rectangle. Normalised positions: 0 is the bottom (or left), 1 the
// top (or right). Its descendants are clipped to the viewport when painted and hit-tested.
class ScrollRect : public Behaviour {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: its own rectangle
    bool horizontal = false, vertical = true;
    Ref<Scrollbar> vertical_scrollbar, horizontal_scrollbar;
    Signal<Vec2> value_changed;

    float vertical_normalized_position() const;
    void set_vertical_normalized_position(float v);
    float horizontal_normalized_position() const;
    void set_horizontal_normalized_position(float v);
    Rect viewport_screen_rect() const;
    Rect content_screen_rect() const;
    static void describe(TypeBuilder<ScrollRect>& t);
};

// Graphic effects drawn under the graphic on the same object.
class Shadow : public Behaviour {
public:
    Color effect_color{0, 0, 0, 0.5f};
    Vec2 effect_distance{1, -1};
    bool use_graphic_alpha = true;
    static void describe(TypeBuilder<Shadow>& t);
};

class Outline : public Shadow {
public:
    static void describe(TypeBuilder<Outline>& t);
};

// Raised when its object is clicked or tapped (also objects that are no control).
class PointerClick : public Behaviour {
public:
    Event on_click;
    static void describe(TypeBuilder<PointerClick>& t);
};

// Scene marker for the focus owner; the focus itself is kept by the module (below).
class EventSystem : public Behaviour {
public:
    Ref<GameObject> first_selected;
    void start() override;
    static EventSystem* current();
    static void describe(TypeBuilder<EventSystem>& t);
};

// Focus: one selected object at a time.
void select(GameObject* object);
void clear_selection();
GameObject* selected();

// ---------------------------------------------------------------------------------------------
// Runner and test interface.

// Clicks the control at an object path ("/Canvas/Panel/Play", names from the scene root; the active
// scene first, then the other loaded scenes, then the persistent scene; a name alone is looked up among
// active objects). Engine button, toggle, dropdown or input field (takes the focus), widget button or
// toggle; pointer-click handlers on the object are raised as well. False with a reason when the object
// is missing or inactive, the control disabled or not interactable, or there is nothing to click.
bool click(std::string_view path, std::string* error = nullptr);
// The object at a path (inactive ones included), or null with a reason.
GameObject* object_at(std::string_view path, std::string* error = nullptr);
// Sets an input field's text (cut to its maximum length) and raises its change and end-edit events.
bool set_input_text(std::string_view path, std::string text, std::string* error = nullptr);
// The text of a text control, input field, widget label, 3D text, dropdown caption, or the caption of
// a button (the first text or label among its descendants).
std::optional<std::string> text_of(std::string_view path);

// Immediate-mode presses by label: the next GUI pass makes the first enabled button with that label
// return true. A press that no button of that pass matched is dropped (and logged).
void press_gui_button(std::string text);
// Types into the n-th text field of the next GUI pass (0-based, in drawing order).
void type_gui_text(int field_index, std::string text);
bool was_gui_button_pressed_last_pass(std::string_view text);
bool gui_button_seen_last_pass(std::string_view text);
bool gui_press_pending();

// Pointer phases (the runner's "pointer x y down|move|up" passes 0, 1, 2).
enum PointerPhase { kPointerDown = 0, kPointerMoved = 1, kPointerUp = 2, kPointerCanceled = 3 };
// Hit-tests the interface, topmost first (immediate GUI, then canvases by sort order, then widgets by
// depth): a press and a release on the same control click it; a press focuses it; dragging moves a
// slider or scroll bar. Returns whether the point was over the interface.
bool handle_pointer(Vec2 screen, int phase);
bool pointer_over_ui(Vec2 screen);

// Draws the widget kit, every visible canvas and the last immediate GUI pass into a picture, scaled
// from the screen size to the picture's size. Screen captures call it as an overlay painter.
void paint(::eng::Image& img);

// What paint draws of the widget kit and the canvases, bottom to top (the immediate GUI's pass is
// gui::last_pass()): one item per visible sprite, image, label or text, so tests can read a screen's
// layout as a player sees it.
struct DrawnItem {
    enum class Kind { Fill, Text };
    Kind kind = Kind::Fill;
    Ref<GameObject> object;
    Rect rect;          // screen pixels, bottom-left origin; a filled image or sprite: its drawn part
    Rect clip;          // what a scroll view leaves visible of it (the screen when nothing clips)
    Color color;
    std::string text;   // Text: rich-text tags removed
    int font_size = 0;
};
std::vector<DrawnItem> drawn_items();

}  // namespace ui

// ---------------------------------------------------------------------------------------------
// The retained widget kit. A root maps its widgets to the screen: positions come from the objects'
// transforms relative to the root (origin at the screen centre, y up), scaled so that the root's
// manual height fills the screen height.

namespace widget {

class Root : public Behaviour {
public:
    int manual_height = 720;  // 0: one unit is one pixel
    float pixel_scale() const;
    static void describe(TypeBuilder<Root>& t);
};

class Widget : public Behaviour {
public:
    Color color = Color::white();
    int width = 100, height = 100;
    int depth = 0;  // higher draws above lower; a child draws at least as high as its parent, above it
    Vec2 pivot{0.5f, 0.5f};
    float alpha() const { return color.a; }
    void set_alpha(float a) { color.a = a; }
    Root* root() const;
    Rect screen_rect() const;  // pixels, bottom-left origin
    static void describe(TypeBuilder<Widget>& t);
};

class Label : public Widget {
public:
    std::string text;
    std::string font;
    int font_size = 16;
    ui::Align alignment = ui::Align::MiddleCenter;
    void set_text(std::string t) { text = std::move(t); }
    static void describe(TypeBuilder<Label>& t);
};

class Sprite : public Widget {
public:
    std::string sprite_name;
    float fill_amount = 1;
    bool filled = false;  // the fill amount cuts the sprite (left to right)
    static void describe(TypeBuilder<Sprite>& t);
};

// A slider or progress bar: the foreground widget's width follows the value.
class Slider : public Behaviour {
public:
    float value = 1;  // 0..1
    int number_of_steps = 0;
    Ref<Widget> foreground;
    ui::ValueEvent<float> on_change;
    void set_value(float v);
    static void describe(TypeBuilder<Slider>& t);

private:
    int full_width_ = -1;
};

class ProgressBar : public Slider {
public:
    static void describe(TypeBuilder<ProgressBar>& t);
};

// A click sends the message "OnClick" to the components of the button's object and runs the calls
// bound to it. Its caption is the first label among its descendants.
class Button : public Behaviour {
public:
    bool is_enabled = true;  // the kit's interactable switch
    Event on_click;
    Vec2 size;               // hit area; zero: the rectangle of a widget on the object or below it
    bool click();            // false when disabled or inactive
    Label* caption() const;
    Rect screen_rect() const;
    static Button* current();  // the button being clicked, during its click
    static void describe(TypeBuilder<Button>& t);
};

class Toggle : public Behaviour {
public:
    bool value = false;
    int group = 0;  // toggles of the same non-zero group are exclusive
    Ref<Widget> active_sprite;  // enabled while on
    ui::ValueEvent<bool> on_change;
    void set_value(bool v);
    bool click();
    static void describe(TypeBuilder<Toggle>& t);
};

}  // namespace widget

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

// ---------------------------------------------------------------------------------------------
// 3D text and sprites in the world (drawn by the rendering module).

class TextMesh : public Behaviour {
public:
    std::string text;
    Color color = Color::white();
    int font_size = 0;
    float character_size = 1;
    ui::Align anchor = ui::Align::MiddleCenter;
    static void describe(TypeBuilder<TextMesh>& t);
};

class SpriteRenderer : public Behaviour {
public:
    std::string sprite;
    Color color = Color::white();
    bool flip_x = false, flip_y = false;
    int sorting_order = 0;
    static void describe(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace eng
