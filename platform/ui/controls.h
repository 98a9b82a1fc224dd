// Engine controls on canvases: rect transforms, graphics (texts, images), selectables (buttons,
// toggles, sliders, input fields, dropdowns, scroll bars), layout, effects and focus.
//
// Coordinates. Screen points (the pointer, hit tests, RectTransform::screen_rect) are in pixels with the
// origin at the bottom-left corner and y up. Inside a canvas, rect transforms work in canvas units
// (pixels divided by the canvas scale), y up, relative to their parent's rectangle.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"  // ui::Align, shared with 3D text

namespace eng {

template <class R> class RecordBuilder;
template <class T> class TypeBuilder;

namespace ui {

// ---------------------------------------------------------------------------------------------
// The screen the interface lays out on: the rendering module's screen (1280 x 720 in a fresh world).

Vec2 screen_size();
void set_screen_size(int width, int height);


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

// Outside text (a typed name, a chat message) for a rich text: it shows as typed, tags included.
//   chat.text += "<color=#ffffffff>" + ui::escape_rich_text(msg) + "</color>\n";
std::string escape_rich_text(std::string_view text);
// What a rich text shows: tags dropped, escaped runs as they were typed.
std::string shown_text(std::string_view rich);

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

}  // namespace ui
}  // namespace eng
