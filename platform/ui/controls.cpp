// Engine controls: canvases and rect transforms (the geometry), graphics, selectables, the grid
// layout, scroll views, effects and the focus.
#include <cmath>

#include "platform/rendering.h"
#include "platform/ui/internal.h"
#include "platform/ui/taps.h"

namespace eng {
namespace ui {

namespace {
// The one focused object of the whole interface, shared by select(), the input fields and
// controls_reset(). Read it through get() and expect null when nothing is selected.
Ref<GameObject> g_selected;
// When set, this replaces the resource lookup in sprite_size() entirely: an empty answer from it
// is final and no resource is tried.
std::function<std::optional<Vec2>(std::string_view)> g_sprite_sizes;

bool finite2(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// UTF-8 aware cut to at most n code points.
std::string cut_chars(std::string s, int n) {
    // A limit of zero or less means no limit, which is how InputField::max_length reaches this
    // function.
    if (n <= 0) return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only lead bytes are counted. The cut
        // falls just before the lead byte of character n + 1 and never splits a sequence.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

// The search starts at the parent, so an object's own canvas is not found. Canvas::is_root()
// depends on this.
Canvas* canvas_above(const GameObject& g) {
    for (Transform* t = g.transform().parent(); t; t = t->parent())
        if (auto* c = t->game_object().get_component<Canvas>()) return c;
    return nullptr;
}
}  // namespace

// The interface lays out on the rendering module's screen, so captures and layout agree.
Vec2 screen_size() { return {static_cast<float>(screen::width()), static_cast<float>(screen::height())}; }
void set_screen_size(int width, int height) { screen::set_size(width, height); }

void set_sprite_size_lookup(std::function<std::optional<Vec2>(std::string_view)> fn) { g_sprite_sizes = std::move(fn); }
std::optional<Vec2> sprite_size(std::string_view sprite) {
    if (sprite.empty()) return std::nullopt;
    if (g_sprite_sizes) return g_sprite_sizes(sprite);
    // By default a sprite is a resource of its own, by path.
    if (!Resources::exists(sprite)) return std::nullopt;
    auto s = Resources::load<Sprite>(sprite);
    if (!s) return std::nullopt;
    return Vec2{s->width(), s->height()};
}

// ---------------------------------------------------------------------------------------------
// Geometry

float Canvas::effective_scale() const {
    // Blends the width and height ratios in log space, which gives a geometric mean. A 1600x900
    // screen with an 800x600 reference has ratios 2 and 1.5: match 0 gives 2, match 1 gives 1.5
    // and match 0.5 gives about 1.73. A result that is zero or not finite, as from an empty
    // screen, falls back to 1.
    if (reference_resolution.x > 0 && reference_resolution.y > 0) {
        float lw = std::log2(screen_size().x / reference_resolution.x);
        float lh = std::log2(screen_size().y / reference_resolution.y);
        float m = mathf::clamp01(match_width_or_height);
        float s = std::exp2(lw + (lh - lw) * m);
        return s > 0 && std::isfinite(s) ? s : 1.0f;
    }
    // The fixed factor counts only when the reference resolution is not positive on both axes.
    return scale_factor > 0 && std::isfinite(scale_factor) ? scale_factor : 1.0f;
}

bool Canvas::is_root() const { return canvas_above(game_object()) == nullptr; }

namespace {
int grid_columns(const GridLayout& grid, Rect parent, int count) {
    switch (grid.constraint) {
        case GridLayout::Constraint::FixedColumnCount: return std::max(1, grid.constraint_count);
        case GridLayout::Constraint::FixedRowCount: {
            int rows = std::max(1, grid.constraint_count);
            // Rounds up so that every child fits: 7 children in 3 rows need 3 columns.
            return std::max(1, (count + rows - 1) / rows);
        }
        default: {
            // One spacing is added because the last column has no gap after it. Width 320 with
            // cells of 100 and spacing 10 gives 330 / 110 = 3 columns; the small term below keeps
            // a float result just under 3 from dropping to 2.
            float inner = parent.width - grid.padding_left - grid.padding_right + grid.spacing.x;
            float step = grid.cell_size.x + grid.spacing.x;
            if (!(step > 0)) return 1;
            return std::max(1, static_cast<int>(std::floor(inner / step + 1e-4f)));
        }
    }
}

// Fills rows from left to right and from the top down, in the parent's local units. With 3
// columns, index 4 is row 1, column 1. As y points up, the cell's height is taken off its top edge
// to get the lower-left corner.
Rect grid_cell(const GridLayout& grid, Rect parent, int index, int count) {
    int cols = grid_columns(grid, parent, count);
    int row = index / cols, col = index % cols;
    float left = parent.x + grid.padding_left + col * (grid.cell_size.x + grid.spacing.x);
    float top = parent.y_max() - grid.padding_top - row * (grid.cell_size.y + grid.spacing.y);
    return {left, top - grid.cell_size.y, grid.cell_size.x, grid.cell_size.y};
}

// Children a grid places: active, with a rect transform.
std::vector<const GameObject*> grid_children(const GameObject& parent) {
    // A child's position in this list is its cell number, so an inactive child leaves no gap and
    // the ones after it move up.
    std::vector<const GameObject*> out;
    for (Transform* t : parent.transform().children()) {
        const GameObject& c = t->game_object();
        if (c.active_self() && c.get_component<RectTransform>()) out.push_back(&c);
    }
    return out;
}
}  // namespace

// Recurses up to the root canvas and builds the placement on the way back down. out.local is the
// object's rectangle around its own pivot, in its own units, and out.to_screen maps that space to
// pixels. The result is false when no root canvas is found, but out is filled even then, and
// several callers use it without looking at the result.
bool internal::placement_of(const GameObject& g, Placement& out) {
    if (auto* c = g.get_component<Canvas>(); c && c->is_root()) {
        // A root canvas has its local origin at the screen centre, and its size comes from the
        // screen, not from a RectTransform on the same object. An 800x600 screen at scale 2 gives
        // a local rectangle of 400x300 starting at (-200, -150).
        float s = c->effective_scale();
        Vec2 size = screen_size() / s;
        out.local = {-size.x / 2, -size.y / 2, size.x, size.y};
        out.to_screen = {screen_size() / 2, {s, s}};
        out.canvas = c;
        return true;
    }
    Placement parent;
    bool under_canvas = false;
    const Transform* pt = g.transform().parent();
    if (pt) under_canvas = placement_of(pt->game_object(), parent);
    if (!under_canvas) parent = Placement{};  // outside a canvas: an empty parent at the origin
    const auto* rt = g.get_component<RectTransform>();
    // An object without a RectTransform passes its parent's placement through, so plain grouping
    // objects do not disturb the layout below them.
    if (!rt) {
        out = parent;
        return under_canvas;
    }
    Vec2 scale = rt->scale();
    Vec2 size, pivot_pos;
    const GridLayout* grid = pt ? pt->game_object().get_component<GridLayout>() : nullptr;
    int index = -1, count = 0;
    // A disabled grid or an inactive child leaves index at -1, and the object is then placed by
    // its anchors.
    if (grid && grid->enabled() && g.active_self()) {
        auto kids = grid_children(pt->game_object());
        count = static_cast<int>(kids.size());
        for (int i = 0; i < count; ++i)
            if (kids[i] == &g) index = i;
    }
    if (index >= 0) {
        // Inside a grid the cell decides size and position; anchors, size_delta and
        // anchored_position are ignored. The pivot still matters, since positions are stored as
        // pivot points.
        Rect cell = grid_cell(*grid, parent.local, index, count);
        size = {cell.width, cell.height};
        pivot_pos = {cell.x + cell.width * rt->pivot.x, cell.y + cell.height * rt->pivot.y};
    } else {
        Rect p = parent.local;
        // Anchors are fractions of the parent's rectangle and size_delta is added to the span
        // between them. In a parent 400 wide, anchors 0 and 1 with a size_delta of -20 give a
        // width of 380; equal anchors give a span of 0, so size_delta is the size itself.
        Vec2 amin{p.x + p.width * rt->anchor_min.x, p.y + p.height * rt->anchor_min.y};
        Vec2 amax{p.x + p.width * rt->anchor_max.x, p.y + p.height * rt->anchor_max.y};
        Vec2 span = amax - amin;
        size = span + rt->size_delta;
        pivot_pos = amin + Vec2{span.x * rt->pivot.x, span.y * rt->pivot.y} + rt->anchored_position;
    }
    // A value that is not finite collapses the object to an empty rectangle at its parent's pivot,
    // so it does not spread to the children placed from it.
    if (!finite2(size) || !finite2(pivot_pos)) size = pivot_pos = {};
    out.local = {-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y};
    // The object's scale applies around its own pivot, and the parent's mapping then takes the
    // result to the screen, so scales multiply down the tree.
    out.to_screen = parent.to_screen.then(internal::Affine{pivot_pos, scale});
    out.canvas = parent.canvas;
    return under_canvas;
}

bool internal::is_visible_in_canvas(const GameObject& g) {
    if (!g.active_in_hierarchy()) return false;
    // One disabled canvas on the object or on any ancestor hides it, nested canvases included. An
    // object with no canvas above it still counts as visible if it is active.
    for (const Transform* t = &g.transform(); t; t = t->parent())
        for (Canvas* c : t->game_object().get_components<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

Rect RectTransform::rect() const {
    internal::Placement p;
    internal::placement_of(game_object(), p);
    return p.local;
}

// Solves size = span + size_delta for size_delta, so the anchors stay as they are. In a parent 400
// wide with anchors 0 and 1, a width of 300 stores -100. The stored value is tied to the parent's
// current size: if the parent grows, so does this object.
void RectTransform::set_size(Vec2 s) {
    if (!finite2(s)) return;
    internal::Placement parent;
    if (const Transform* pt = game_object().transform().parent()) internal::placement_of(pt->game_object(), parent);
    Vec2 span{parent.local.width * (anchor_max.x - anchor_min.x), parent.local.height * (anchor_max.y - anchor_min.y)};
    size_delta = s - span;
}

Vec2 RectTransform::scale() const {
    Vec3 s = game_object().transform().local_scale();
    return {s.x, s.y};
}
void RectTransform::set_scale(Vec2 s) {
    Vec3 cur = game_object().transform().local_scale();
    game_object().transform().set_local_scale({s.x, s.y, cur.z});
}

// Layout takes offset and scale from the transforms but no rotation, so this rectangle and the hit
// test below stay axis-aligned.
Rect RectTransform::screen_rect() const {
    internal::Placement p;
    internal::placement_of(game_object(), p);
    return p.to_screen.apply(p.local);
}

bool RectTransform::contains_screen_point(Vec2 screen) const { return screen_rect().contains(screen); }

// Inverts the screen mapping, giving a point relative to the pivot: with offset 400 and scale 2,
// screen x 500 becomes 50. Use local only when the result is true; it fails outside a canvas and
// when a scale is near zero, where the division has no useful answer.
bool RectTransform::screen_point_to_local_point(Vec2 screen, Vec2& local) const {
    internal::Placement p;
    if (!internal::placement_of(game_object(), p)) return false;
    if (std::fabs(p.to_screen.scale.x) < 1e-8f || std::fabs(p.to_screen.scale.y) < 1e-8f) return false;
    local = {(screen.x - p.to_screen.offset.x) / p.to_screen.scale.x,
             (screen.y - p.to_screen.offset.y) / p.to_screen.scale.y};
    return finite2(local);
}

Canvas* RectTransform::canvas() const {
    // The object's own canvas comes first here, unlike in canvas_above().
    if (auto* c = game_object().get_component<Canvas>()) return c;
    return canvas_above(game_object());
}

// ---------------------------------------------------------------------------------------------
// Graphics

void Image::set_fill_amount(float f) {
    if (std::isfinite(f)) fill_amount = mathf::clamp01(f);
}

void Image::set_native_size() {
    auto size = sprite_size(sprite);
    // A sprite of unknown size leaves the rectangle as it was.
    if (!size) return;
    if (auto* rt = rect_transform()) rt->set_size(*size);
}

// ---------------------------------------------------------------------------------------------
// Selectables

bool Selectable::is_interactable() const {
    // The press() methods of Button, Toggle and Dropdown ask this first. The value setters do not,
    // so code can still change a control that the user cannot.
    return interactable && is_active_and_enabled() && internal::is_visible_in_canvas(game_object());
}

void Selectable::select() { ui::select(&game_object()); }

bool Button::press() {
    if (!is_interactable()) return false;
    // Selecting comes before the click event: if an input field had the focus, its on_end_edit
    // runs first and the click handlers see the finished edit.
    select();
    on_click.invoke();
    return true;
}

void Toggle::set_is_on_without_notify(bool on) {
    is_on = on;
    // The graphic is the check mark: it is enabled exactly while the toggle is on.
    if (Graphic* g = graphic.get()) g->set_enabled(on);
}

void Toggle::set_is_on(bool on) {
    if (on == is_on) {
        // An unchanged value still brings the graphic back in line with is_on, but raises no
        // event.
        set_is_on_without_notify(on);
        return;
    }
    set_is_on_without_notify(on);
    on_value_changed.invoke(on, &game_object());
}

bool Toggle::press() {
    if (!is_interactable()) return false;
    select();
    set_is_on(!is_on);
    return true;
}

void Slider::set_value_without_notify(float v) {
    if (!std::isfinite(v)) return;
    // The bounds are sorted first, so a slider whose minimum is above its maximum still clamps.
    float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    v = mathf::clamp(v, lo, hi);
    if (whole_numbers) v = std::round(v);
    value = v;
    if (RectTransform* f = fill_rect.get()) {
        // The fill grows from the left edge by moving its right anchor: value 4 in a range of 0 to
        // 10 puts it at 0.4. The value must be stored first, because normalized_value() reads it.
        f->anchor_min.x = 0;
        f->anchor_max.x = normalized_value();
    }
}

void Slider::set_value(float v) {
    float before = value;
    set_value_without_notify(v);
    // Compares the stored result, not the request: asking for 15 on a slider from 0 to 10 that is
    // already at 10 raises no event. The input field, dropdown and scrollbar setters work the same
    // way.
    if (value != before) on_value_changed.invoke(value, &game_object());
}

float Slider::normalized_value() const {
    // An empty range has no position to report, and dividing by its length would not give a usable
    // number.
    if (mathf::approximately(min_value, max_value)) return 0;
    return mathf::inverse_lerp(min_value, max_value, value);
}

void Slider::set_normalized_value(float t) {
    if (std::isfinite(t)) set_value(mathf::lerp(min_value, max_value, t));
}

// Stores the cut text, then copies it to the visible label and shows the placeholder only while
// the text is empty. Assigning the text field directly skips all three steps.
void InputField::set_text_without_notify(std::string t) {
    text = cut_chars(std::move(t), max_length);
    if (Text* tc = text_component.get()) tc->text = text;
    if (Graphic* ph = placeholder.get()) ph->set_enabled(text.empty());
}

void InputField::set_text(std::string t) {
    std::string before = text;
    set_text_without_notify(std::move(t));
    if (text != before) on_value_changed.invoke(text, &game_object());
}

bool InputField::is_focused() const { return g_selected.get() == &game_object(); }
void InputField::activate() { ui::select(&game_object()); }
void InputField::deactivate() {
    // Clears the focus directly, because going through select() would raise on_end_edit there and
    // again on the next line.
    if (is_focused()) g_selected = nullptr;
    on_end_edit.invoke(text, &game_object());
}

void Dropdown::refresh_shown_value() {
    // With no matching option the caption becomes empty instead of keeping an old text.
    if (Text* c = caption_text.get())
        c->text = (value >= 0 && value < static_cast<int>(options.size())) ? options[value].text : std::string();
}

void Dropdown::set_value_without_notify(int v) {
    int n = static_cast<int>(options.size());
    // Without options the value rests at 0, since clamping to an upper bound of -1 would make no
    // sense.
    value = n == 0 ? 0 : mathf::clamp(v, 0, n - 1);
    refresh_shown_value();
}

void Dropdown::set_value(int v) {
    int before = value;
    set_value_without_notify(v);
    if (value != before) on_value_changed.invoke(value, &game_object());
}

void Dropdown::add_options(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, {}});
    // The selected index does not change, but options added to an empty list can give it a text
    // for the first time.
    refresh_shown_value();
}

// Resets the value without raising on_value_changed; a listener that mirrors the value has to be
// told separately.
void Dropdown::clear_options() {
    options.clear();
    value = 0;
    refresh_shown_value();
}

bool Dropdown::press() {
    if (!is_interactable()) return false;
    select();
    // A press steps to the next option and wraps round: with 3 options, value 2 goes to 0. With a
    // single option the value stays the same and no event follows.
    if (!options.empty()) set_value((value + 1) % static_cast<int>(options.size()));
    return true;
}

int GridLayout::column_count() const {
    internal::Placement p;
    internal::placement_of(game_object(), p);
    return grid_columns(*this, p.local, static_cast<int>(grid_children(game_object()).size()));
}

// The index counts active children that have a RectTransform, and the rectangle is in the grid's
// own local units, not in pixels.
Rect GridLayout::cell_rect(int index) const {
    internal::Placement p;
    internal::placement_of(game_object(), p);
    return grid_cell(*this, p.local, index, static_cast<int>(grid_children(game_object()).size()));
}

// ---------------------------------------------------------------------------------------------
// Scroll views

Rect ScrollRect::viewport_screen_rect() const {
    // Without a viewport the scroll view's own rectangle serves as the window.
    if (RectTransform* v = viewport.get()) return v->screen_rect();
    if (auto* rt = get_component<RectTransform>()) return rt->screen_rect();
    return {};
}

Rect ScrollRect::content_screen_rect() const {
    RectTransform* c = content.get();
    return c ? c->screen_rect() : Rect{};
}

namespace {
// Moves the content by a screen distance, converted into its parent's units.
void move_content(RectTransform& c, Vec2 screen_delta) {
    internal::Placement parent;
    if (const Transform* pt = c.game_object().transform().parent()) internal::placement_of(pt->game_object(), parent);
    Vec2 s = parent.to_screen.scale;  // the content's own scale does not move its pivot
    // Content under a parent scale of 2 moves 50 units for 100 pixels. An axis with a scale near
    // zero is left alone, as the division would throw the content far away.
    if (std::fabs(s.x) > 1e-8f) c.anchored_position.x += screen_delta.x / s.x;
    if (std::fabs(s.y) > 1e-8f) c.anchored_position.y += screen_delta.y / s.y;
}
}  // namespace

float ScrollRect::vertical_normalized_position() const {
    Rect view = viewport_screen_rect(), c = content_screen_rect();
    float range = c.height - view.height;
    // Content that is at most half a pixel taller than the view counts as not scrollable and
    // reports 0.
    if (range <= 0.5f) return 0;
    // 0 means the bottom edges meet and 1 the top edges. With the view at y 100 and height 200,
    // and the content at y 0 and height 600, the range is 400 and the position (100 - 0) / 400 =
    // 0.25.
    return mathf::clamp01((view.y - c.y) / range);
}

void ScrollRect::set_vertical_normalized_position(float v) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(v)) return;
    v = mathf::clamp01(v);
    Rect view = viewport_screen_rect(), cr = c->screen_rect();
    float range = std::max(0.0f, cr.height - view.height);
    // Where the content's bottom edge must end up. In the example above, 0.25 gives 100 - 0.25 *
    // 400 = 0. Content shorter than the view has range 0 and is aligned to the view's bottom edge.
    float target = view.y - v * range;
    move_content(*c, {0, target - cr.y});
    if (Scrollbar* sb = vertical_scrollbar.get()) {
        // The bar is updated without notifying, since set_value() would call back into this
        // method. Its size is the visible share of the content: 200 of 600 gives a third.
        sb->set_value_without_notify(v);
        if (cr.height > 0) sb->size = mathf::clamp01(view.height / cr.height);
    }
    value_changed.invoke({horizontal_normalized_position(), v});
}

float ScrollRect::horizontal_normalized_position() const {
    Rect view = viewport_screen_rect(), c = content_screen_rect();
    float range = c.width - view.width;
    if (range <= 0.5f) return 0;
    return mathf::clamp01((view.x - c.x) / range);
}

void ScrollRect::set_horizontal_normalized_position(float h) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(h)) return;
    h = mathf::clamp01(h);
    Rect view = viewport_screen_rect(), cr = c->screen_rect();
    float range = std::max(0.0f, cr.width - view.width);
    // The same sum as for the vertical axis, on left edges: 0 lines up the left edges and 1 the
    // right ones.
    float target = view.x - h * range;
    move_content(*c, {target - cr.x, 0});
    if (Scrollbar* sb = horizontal_scrollbar.get()) sb->set_value_without_notify(h);
    value_changed.invoke({h, vertical_normalized_position()});
}

void Scrollbar::set_value_without_notify(float v) {
    if (std::isfinite(v)) value = mathf::clamp01(v);
}

void Scrollbar::set_value(float v) {
    float before = value;
    set_value_without_notify(v);
    if (value == before) return;
    on_value_changed.invoke(value, &game_object());
    // Listeners have already run when the content moves. The bar finds its scroll view by walking
    // up the parents and checking which one names it, so a bar placed outside the scroll view's
    // subtree moves nothing.
    for (const Transform* t = game_object().transform().parent(); t; t = t->parent())
        if (auto* sr = t->game_object().get_component<ScrollRect>()) {
            if (sr->vertical_scrollbar.get() == this) sr->set_vertical_normalized_position(value);
            else if (sr->horizontal_scrollbar.get() == this) sr->set_horizontal_normalized_position(value);
        }
}

// ---------------------------------------------------------------------------------------------
// Focus

void select(GameObject* object) {
    GameObject* before = g_selected.get();
    // Selecting the focused object again does nothing, so an edit in progress is not ended.
    if (before == object) return;
    // The focus moves before on_end_edit runs: the handler sees the new selection, and if it
    // selects something else, that choice is not overwritten afterwards.
    g_selected = object;
    if (before)
        if (auto* f = before->get_component<InputField>()) f->on_end_edit.invoke(f->text, before);
}

void clear_selection() { select(nullptr); }
GameObject* selected() { return g_selected.get(); }

void EventSystem::start() {
    if (GameObject* g = first_selected.get()) ui::select(g);
}

EventSystem* EventSystem::current() { return find_object_of_type<EventSystem>(); }

// ---------------------------------------------------------------------------------------------
// Text measurement

int internal::font_scale(int font_size) {
    // Sizes of zero or less stand for 14.
    if (font_size <= 0) font_size = 14;
    // Rounds to whole multiples of an 8-pixel font, never below 1: size 8 gives 1, size 14 gives
    // 18 / 8 = 2 and size 20 gives 3.
    return std::max(1, (font_size + 4) / 8);
}

namespace {
constexpr std::string_view kNoParse = "<noparse>", kNoParseEnd = "</noparse>";
}  // namespace

namespace {
// "#rrggbb" or "#rrggbbaa".
std::optional<Color> hex_color(std::string_view v) {
    if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    // Each step reads the two digits after position i, so i / 2 is the channel. The
    // seven-character form stops after blue and leaves alpha at 1; for example #ff8000 gives 1,
    // about 0.5 and 0.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        unsigned value = 0;
        for (char c : v.substr(i + 1, 2)) {
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(d);
        }
        ch[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}
}  // namespace

// Walks the text once, dropping known tags and gathering the rest into runs of one colour.
// Anything that is not a known tag, such as a lone '<', is kept as text. Measuring, stripping and
// escaping all rely on these rules, so a tag added here changes them too.
std::vector<internal::TextRun> internal::rich_runs(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<std::optional<Color>> colors;  // open colour tags, innermost last
    auto put = [&](char c) {
        // Carriage returns are dropped, so Windows line ends do not count as an extra character
        // when the text is measured.
        if (c == '\r') return;
        std::optional<Color> now = colors.empty() ? std::nullopt : colors.back();
        bool colored = now.has_value();
        Color col = now.value_or(Color{});
        // A new run starts only when the colour changes; bold, italic and size tags do not split a
        // run.
        if (runs.empty() || runs.back().colored != colored ||
            (colored && (runs.back().color.r != col.r || runs.back().color.g != col.g ||
                         runs.back().color.b != col.b || runs.back().color.a != col.a)))
            runs.push_back({std::string(), colored, col});
        runs.back().text.push_back(c);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with(kNoParse)) {
            // An escaped run: every character up to the closing tag shows as it is.
            size_t from = i + kNoParse.size();
            size_t end = text.find(kNoParseEnd, from);
            std::string_view run = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
            for (char c : run) put(c);
            if (end == std::string_view::npos) break;
            // Stops one short of the next character because the loop's own step adds one.
            i = end + kNoParseEnd.size() - 1;
            continue;
        }
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            std::string_view tag = close == std::string_view::npos ? std::string_view() : text.substr(i + 1, close - i - 1);
            // The length limit keeps a stray '<' from swallowing a long stretch of text up to some
            // distant '>'.
            if (!tag.empty() && tag.size() < 40) {
                bool closing = tag.front() == '/';
                std::string_view name = closing ? tag.substr(1) : tag;
                // Bold, italic and size tags are removed without any effect. An opening noparse
                // tag was handled above, so this name matches a closing one that has no partner.
                if (name.starts_with("color") || name == "b" || name == "i" || name.starts_with("size") ||
                    name == "noparse") {
                    if (name.starts_with("color")) {
                        if (closing) {
                            if (!colors.empty()) colors.pop_back();
                        } else {
                            std::string_view v = name.substr(5);
                            if (!v.empty() && v.front() == '=') v.remove_prefix(1);
                            // An unreadable colour is pushed as an empty entry, so its closing tag
                            // still pops the right one. Text inside it shows uncoloured, even
                            // within an outer colour.
                            colors.push_back(hex_color(v));
                        }
                    }
                    i = close;
                    continue;
                }
            }
        }
        put(text[i]);
    }
    return runs;
}

std::string internal::strip_tags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Goes through rich_runs() so that the plain text agrees with the runs, escaped parts
    // included.
    for (const TextRun& r : rich_runs(text)) out += r.text;
    return out;
}

std::string escape_rich_text(std::string_view text) {
    // Without a '<' nothing can read as a tag: the text stays as it is.
    if (text.find('<') == std::string_view::npos) return std::string(text);
    // A closing tag inside the text ends the escaped run: its '<' closes one run and the rest opens
    // the next, so both parts still show.
    std::string out(kNoParse);
    size_t at = 0;
    while (true) {
        size_t hit = text.find(kNoParseEnd, at);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(at, hit - at));
        // The first run now ends in a plain '<' and the next begins with the tag's remaining nine
        // characters. Put together they show the tag as typed, and neither run holds a complete
        // closing tag that would end it early.
        out += "<";
        out += kNoParseEnd;
        out += kNoParse;
        out += kNoParseEnd.substr(1);
        at = hit + kNoParseEnd.size();
    }
    out.append(text.substr(at));
    out += kNoParseEnd;
    return out;
}

std::string shown_text(std::string_view rich) { return internal::strip_tags(rich); }

namespace {
int count_chars(std::string_view s) {
    int n = 0;
    // Counts code points by skipping continuation bytes, as cut_chars() does, so a two-byte letter
    // takes one cell.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

int internal::text_width_px(std::string_view text, int font_size) {
    int widest = 0;
    size_t start = 0;
    // The comparison includes the end, so empty text still makes one pass and measures 0.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, count_chars(text.substr(start, end - start)));
        start = end + 1;
    }
    // Every character is 6 pixels wide times the font scale, and the longest line decides: five
    // characters at size 14 give 5 * 6 * 2 = 60. Tags would be counted as characters, so rich text
    // has to be stripped first.
    return widest * 6 * font_scale(font_size);
}

int internal::text_height_px(std::string_view text, int font_size) {
    // Empty text is one line high, and a final line break adds a line. Two lines at size 14 give 2
    // * 8 * 2 = 32.
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines * 8 * font_scale(font_size);
}

// ---------------------------------------------------------------------------------------------
// Registration

void Canvas::describe(TypeBuilder<Canvas>& t) {
    // The registered names are plain strings, separate from the C++ members, so renaming a member
    // does not rename its field.
    t.name("UI.Canvas")
        .field("sort_order", &Canvas::sort_order)
        .field("scale_factor", &Canvas::scale_factor)
        .field("reference_resolution", &Canvas::reference_resolution)
        .field("match_width_or_height", &Canvas::match_width_or_height);
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.name("UI.RectTransform")
        .field("anchored_position", &RectTransform::anchored_position)
        .field("anchor_min", &RectTransform::anchor_min)
        .field("anchor_max", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("size_delta", &RectTransform::size_delta);
}

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.name("UI.Graphic")
        .field("color", &Graphic::color)
        .field("material", &Graphic::material)
        .field("raycast_target", &Graphic::raycast_target)
        .method("set_alpha", &Graphic::set_alpha);
}

void Text::describe(TypeBuilder<Text>& t) {
    // The inherited Graphic registration covers colour, material and raycast target. The font size
    // limit starts at 0 because font_scale() treats 0 as 14.
    t.name("UI.Text")
        .inherit<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("font_size", &Text::font_size, Limits{0, 1000})
        .field("alignment", &Text::alignment)
        .field("rich_text", &Text::rich_text)
        .method("set_text", &Text::set_text);
}

void Image::describe(TypeBuilder<Image>& t) {
    t.name("UI.Image")
        .inherit<Graphic>()
        .field("sprite", &Image::sprite)
        .field("image_type", &Image::type)  // "type" names the component in asset files
        .field("fill_method", &Image::fill_method)
        .field("fill_amount", &Image::fill_amount)
        .field("preserve_aspect", &Image::preserve_aspect)
        .method("set_fill_amount", &Image::set_fill_amount)
        .method("set_native_size", &Image::set_native_size);
}

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.name("UI.Selectable")
        .field("interactable", &Selectable::interactable)
        .field("target_graphic", &Selectable::target_graphic)
        .field("normal_color", &Selectable::normal_color)
        .field("disabled_color", &Selectable::disabled_color)
        .method("select", &Selectable::select);
}

void Button::describe(TypeBuilder<Button>& t) {
    t.name("UI.Button").inherit<Selectable>().field("on_click", &Button::on_click);
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
    // Both the is_on field and the set_is_on method are registered; the method is the one that
    // updates the graphic and raises the event.
    t.name("UI.Toggle")
        .inherit<Selectable>()
        .field("is_on", &Toggle::is_on)
        .field("graphic", &Toggle::graphic)
        .field("on_value_changed", &Toggle::on_value_changed)
        .method("set_is_on", &Toggle::set_is_on);
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.name("UI.Slider")
        .inherit<Selectable>()
        .field("min_value", &Slider::min_value)
        .field("max_value", &Slider::max_value)
        .field("value", &Slider::value)
        .field("whole_numbers", &Slider::whole_numbers)
        .field("fill_rect", &Slider::fill_rect)
        .field("on_value_changed", &Slider::on_value_changed)
        .method("set_value", &Slider::set_value);
}

void InputField::describe(TypeBuilder<InputField>& t) {
    t.name("UI.InputField")
        .inherit<Selectable>()
        .field("text", &InputField::text)
        .field("max_length", &InputField::max_length)
        .field("text_component", &InputField::text_component)
        .field("placeholder", &InputField::placeholder)
        .field("on_value_changed", &InputField::on_value_changed)
        .field("on_end_edit", &InputField::on_end_edit)
        .method("set_text", &InputField::set_text)
        .method("activate", &InputField::activate)
        .method("deactivate", &InputField::deactivate);
}

void DropdownOption::describe(RecordBuilder<DropdownOption>& b) {
    b.field("text", &DropdownOption::text).field("image", &DropdownOption::image);
}

void Dropdown::describe(TypeBuilder<Dropdown>& t) {
    t.name("UI.Dropdown")
        .inherit<Selectable>()
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("caption_text", &Dropdown::caption_text)
        .field("on_value_changed", &Dropdown::on_value_changed)
        .method("set_value", &Dropdown::set_value);
}

void GridLayout::describe(TypeBuilder<GridLayout>& t) {
    t.name("UI.GridLayout")
        .field("padding_left", &GridLayout::padding_left)
        .field("padding_right", &GridLayout::padding_right)
        .field("padding_top", &GridLayout::padding_top)
        .field("padding_bottom", &GridLayout::padding_bottom)
        .field("cell_size", &GridLayout::cell_size)
        .field("spacing", &GridLayout::spacing)
        .field("constraint", &GridLayout::constraint)
        .field("constraint_count", &GridLayout::constraint_count);
}

void Scrollbar::describe(TypeBuilder<Scrollbar>& t) {
    t.name("UI.Scrollbar")
        .inherit<Selectable>()
        .field("value", &Scrollbar::value)
        .field("size", &Scrollbar::size)
        .field("direction", &Scrollbar::direction)
        .field("on_value_changed", &Scrollbar::on_value_changed)
        .method("set_value", &Scrollbar::set_value);
}

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
    t.name("UI.ScrollRect")
        .field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("vertical_scrollbar", &ScrollRect::vertical_scrollbar)
        .field("horizontal_scrollbar", &ScrollRect::horizontal_scrollbar)
        .method("set_vertical_normalized_position", &ScrollRect::set_vertical_normalized_position)
        .method("set_horizontal_normalized_position", &ScrollRect::set_horizontal_normalized_position);
}

void Shadow::describe(TypeBuilder<Shadow>& t) {
    t.name("UI.Shadow")
        .field("effect_color", &Shadow::effect_color)
        .field("effect_distance", &Shadow::effect_distance)
        .field("use_graphic_alpha", &Shadow::use_graphic_alpha);
}

// Adds no fields of its own; everything it registers comes from Shadow.
void Outline::describe(TypeBuilder<Outline>& t) { t.name("UI.Outline").inherit<Shadow>(); }

void PointerClick::describe(TypeBuilder<PointerClick>& t) {
    t.name("UI.PointerClick").field("on_click", &PointerClick::on_click);
}

void EventSystem::describe(TypeBuilder<EventSystem>& t) {
    t.name("UI.EventSystem").field("first_selected", &EventSystem::first_selected);
}

// Base types stand before the types that inherit them: Graphic before Text and Image, Selectable
// before the controls, Shadow before Outline. A new control needs its describe() and a line here.
void internal::register_control_types() {
    register_type<Canvas>();
    register_type<RectTransform>();
    register_type<Graphic>();
    register_type<Text>();
    register_type<Image>();
    register_type<Selectable>();
    register_type<Button>();
    register_type<Toggle>();
    register_type<Slider>();
    register_type<InputField>();
    register_type<Dropdown>();
    register_type<GridLayout>();
    register_type<Scrollbar>();
    register_type<ScrollRect>();
    register_type<Shadow>();
    register_type<Outline>();
    register_type<PointerClick>();
    register_type<WorldTap>();
    register_type<EventSystem>();
}

// Drops the focus without raising on_end_edit. The sprite size lookup is not touched and stays in
// force.
void internal::controls_reset() { g_selected = nullptr; }

}  // namespace ui
}  // namespace eng
