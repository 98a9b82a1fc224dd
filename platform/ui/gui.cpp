// The immediate-mode GUI: per-pass state, controls, the automatic layout and presses by label.
//
// Layout is solved without a second pass: controls record their items at once (a press by label does
// not need a rectangle), the layout calls build a small tree, and when an area ends (or the pass, for
// controls outside any area) the tree is measured and arranged and the items receive their rectangles.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/ui/internal.h"

namespace eng {
namespace gui {

namespace {

// Turns calls made by GUI code during a pass into a flat list of items that can be hit-tested
// afterwards, and answers those calls from presses and texts queued between passes. One State
// holds everything. Fixed controls store their rectangle at once, while layout controls also add a
// node to a tree whose open groups sit on a stack. Closing an area measures its tree from the
// leaves up, then arranges it from the root down, writing rectangles back into the items. The end
// of a pass moves the items to the last-pass list, where a pointer release finds a button and
// queues its label for a later pass.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kScrollbarWidth = 16;

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Sets the four properties in which the built-in styles differ; everything else keeps the defaults
// of Style.
Style make_style(std::string name, Color bg, Align align, float padding) {
    Style s;
    s.name = std::move(name);
    s.background = bg;
    s.alignment = align;
    s.padding = padding;
    return s;
}

std::shared_ptr<const Skin> build_default_skin() {
    auto s = std::make_shared<Skin>();
    s->box = make_style("box", {0.1f, 0.1f, 0.1f, 0.6f}, Align::UpperCenter, 4);
    s->label = make_style("label", Color::clear(), Align::UpperLeft, 2);
    s->button = make_style("button", {0.3f, 0.3f, 0.3f, 0.85f}, Align::MiddleCenter, 4);
    s->text_field = make_style("textfield", {0.05f, 0.05f, 0.05f, 0.85f}, Align::MiddleLeft, 3);
    s->window = make_style("window", {0.15f, 0.15f, 0.2f, 0.85f}, Align::UpperCenter, 6);
    s->scroll_view = make_style("scrollview", Color::clear(), Align::UpperLeft, 0);
    return s;
}

// One element of the layout tree. Nodes refer to each other and to their items by index, because
// both vectors grow while the tree is being built and pointers into them would dangle.
struct Node {
    enum class Kind { Group, Leaf, Space, Flexible, Scroll } kind = Kind::Group;
    bool horizontal = false;         // groups: direction of their children
    bool parent_horizontal = false;  // spaces: the direction they take
    int item = -1;                   // leaf item, or a group's background item
    // Negative means not set, so a fixed size of 0 is still a real size.
    float width = -1, height = -1;   // fixed sizes from options
    float min_w = 0, max_w = kInf, min_h = 0, max_h = kInf;
    // Three states: -1 leaves the choice to expands_w and expands_h, while 0 and 1 come from an
    // explicit option and override both the kind and a fixed size.
    int expand_w = -1, expand_h = -1;  // -1: the kind's default
    float space = 0;
    float padding = 0;
    Vec2 scroll;
    bool always_v = false;
    std::vector<int> children;
    // Filled in by measure and read by arrange; it has no meaning before the area is solved.
    Vec2 natural;
};

struct Area {
    Rect rect;
    int root = -1;
};

// Shared by all GUI calls. Skin, colour, depth, enabled and changed go back to their defaults when
// a pass opens, so settings made during one pass do not leak into the next. Queued presses and
// texts survive the opening, since they are meant for the pass that follows.
struct State {
    std::shared_ptr<const Skin> default_skin = build_default_skin();
    std::shared_ptr<const Skin> skin;
    Color color = Color::white();
    int depth = 0;
    bool enabled = true;
    bool changed = false;

    bool in_pass = false;
    // The first list is being built by the current pass; the second is the finished previous pass,
    // which pointer hits are tested against.
    std::vector<Item> items, last;
    uint64_t passes = 0;

    std::vector<std::string> queued_presses;
    // The seen lists hold each button label offered, disabled ones included; the pressed lists
    // hold those that actually took a press.
    std::vector<std::string> pressed_now, pressed_last, seen_now, seen_last;
    std::vector<std::pair<int, std::string>> queued_texts;
    // Gives text fields their index, counting from 0 in the order they are called within a pass.
    int field_counter = 0;

    // Kept until the next pass opens, even after an area is solved, so node indices stay valid
    // throughout a pass.
    std::vector<Node> nodes;
    std::vector<int> stack;      // open groups
    std::vector<Area> areas;     // open areas (the implicit screen area first, when used)
    bool implicit_area = false;
};

State& st() {
    static State s;
    return s;
}

const Skin& current_skin() {
    State& s = st();
    return s.skin ? *s.skin : *s.default_skin;
}

Rect screen_rect() {
    Vec2 sz = ui::screen_size();
    return {0, 0, sz.x, sz.y};
}

// Rectangles that do not overlap give a zero width or height rather than a negative one.
Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x_max(), b.x_max()), y1 = std::min(a.y_max(), b.y_max());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Makes sure a pass is open (when the engine calls on_gui directly, the first control opens it).
void ensure_pass() {
    if (!st().in_pass) ui::internal::gui_begin_pass();
}

// Records a control with its colours already resolved, so later changes to the colour, the enabled
// flag or the skin do not affect it. Returns the item's index, which layout nodes keep in order to
// fill in the rectangle later.
int add_item(Item::Kind kind, Rect r, std::string_view text, const Style& style) {
    ensure_pass();
    State& s = st();
    Item it;
    it.kind = kind;
    it.rect = r;
    it.text = std::string(text);
    it.color = s.color;
    Color tint = s.color;
    // A disabled control is drawn at half its opacity: the default button background with alpha
    // 0.85 ends up at 0.425 under a white GUI colour.
    if (!s.enabled) tint.a *= 0.5f;
    it.text_color = mul(style.text_color, tint);
    it.background = mul(style.background, tint);
    it.font_size = style.font_size > 0 ? style.font_size : 14;
    it.alignment = style.alignment;
    it.depth = s.depth;
    it.enabled = s.enabled;
    // Fixed controls keep this clip; for items in the layout tree arrange replaces it, for example
    // with the visible part of a scroll view.
    it.clip = screen_rect();
    s.items.push_back(std::move(it));
    return static_cast<int>(s.items.size()) - 1;
}

// Matches a queued press by label and uses it up, so of two buttons with the same label the first
// one called gets a single press. The label counts as seen before the enabled check. A disabled
// button leaves the press queued, where a later enabled button with that label can still take it
// in the same pass.
bool take_press(std::string_view text) {
    State& s = st();
    s.seen_now.emplace_back(text);
    if (!s.enabled) return false;
    for (size_t i = 0; i < s.queued_presses.size(); ++i)
        if (s.queued_presses[i] == text) {
            s.queued_presses.erase(s.queued_presses.begin() + static_cast<long>(i));
            s.pressed_now.emplace_back(text);
            return true;
        }
    return false;
}

// Limits the text to a number of UTF-8 code points without splitting one. A negative limit means
// no limit, and 0 gives an empty string.
std::string cut_chars(std::string_view t, int max_length) {
    if (max_length < 0) return std::string(t);
    int count = 0;
    for (size_t i = 0; i < t.size(); ++i)
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
            if (count == max_length) return std::string(t.substr(0, i));
            ++count;
        }
    return std::string(t);
}

// Returns the text queued for this field, or the caller's text when there is none. Fields are
// identified by call order alone, so adding or skipping a field shifts the index of those after
// it.
std::string edit_field(std::string_view text, int max_length) {
    ensure_pass();
    State& s = st();
    // Counted for disabled fields too, so that disabling a field does not renumber the others.
    int index = s.field_counter++;
    std::string result(text);
    for (size_t i = 0; i < s.queued_texts.size(); ++i)
        if (s.queued_texts[i].first == index) {
            if (s.enabled) {
                result = cut_chars(s.queued_texts[i].second, max_length);
                // Compared after cutting: typed text that ends up equal to the old text does not
                // raise the changed flag.
                if (result != text) s.changed = true;
            }
            // Removed even when the field is disabled; the typed text is then dropped. If several
            // texts are queued for one index, the first is used and the rest go when the pass
            // ends.
            s.queued_texts.erase(s.queued_texts.begin() + static_cast<long>(i));
            break;
        }
    return result;
}

const Style& or_default(const Style* style, const Style& fallback) { return style ? *style : fallback; }

// ---- layout ---------------------------------------------------------------------------------

void apply_options(Node& n, Options opts) {
    for (const Option& o : opts) {
        // Infinite or NaN values are ignored, since they would spread through the sums in measure
        // and arrange. An infinite maximum is the default anyway.
        if (!std::isfinite(o.value)) continue;
        switch (o.kind) {
            // Clamped at 0 because a negative width would read as not set.
            case Option::Kind::Width: n.width = std::max(0.0f, o.value); break;
            case Option::Kind::Height: n.height = std::max(0.0f, o.value); break;
            case Option::Kind::MinWidth: n.min_w = o.value; break;
            case Option::Kind::MaxWidth: n.max_w = o.value; break;
            case Option::Kind::MinHeight: n.min_h = o.value; break;
            case Option::Kind::MaxHeight: n.max_h = o.value; break;
            case Option::Kind::ExpandWidth: n.expand_w = o.value != 0; break;
            case Option::Kind::ExpandHeight: n.expand_h = o.value != 0; break;
        }
    }
}

// Decides whether a node takes spare width. An explicit option comes first, then a fixed width
// rules it out, then the kind decides: labels, buttons, fields, groups and scroll views stretch,
// textures and fixed spaces do not. Flexible space stretches along its parent's direction only.
bool expands_w(const Node& n) {
    if (n.expand_w >= 0) return n.expand_w;
    if (n.width >= 0) return false;
    switch (n.kind) {
        case Node::Kind::Flexible: return n.parent_horizontal;
        case Node::Kind::Space: return false;
        case Node::Kind::Leaf: return st().items[n.item].kind != Item::Kind::Texture;
        default: return true;
    }
}

// The same order of rules as for width, but by kind only scroll views and flexible space in a
// vertical parent take spare height. Controls and groups stay at their natural height unless told
// otherwise.
bool expands_h(const Node& n) {
    if (n.expand_h >= 0) return n.expand_h;
    if (n.height >= 0) return false;
    switch (n.kind) {
        case Node::Kind::Flexible: return !n.parent_horizontal;
        case Node::Kind::Scroll: return true;
        default: return false;
    }
}

void ensure_area() {
    ensure_pass();
    State& s = st();
    // Also reached after an explicit area has ended, in which case a new screen-wide area is
    // opened for the calls that follow.
    if (!s.areas.empty()) return;
    // Layout calls outside any area lay out over the whole screen.
    s.nodes.push_back(Node{});
    s.areas.push_back({screen_rect(), static_cast<int>(s.nodes.size()) - 1});
    s.stack.push_back(s.areas.back().root);
    // Lets end_area tell this area from those opened by the caller, so it stays open until the
    // pass ends.
    s.implicit_area = true;
}

// Appends a node as the last child of the innermost open group, opening the screen area first if
// needed.
int add_node(Node n) {
    ensure_area();
    State& s = st();
    Node& parent = s.nodes[s.stack.back()];
    n.parent_horizontal = parent.horizontal;
    s.nodes.push_back(std::move(n));
    int id = static_cast<int>(s.nodes.size()) - 1;
    // The parent is looked up again, because the push_back above may have moved the nodes and left
    // the earlier reference dangling.
    s.nodes[s.stack.back()].children.push_back(id);
    return id;
}

// Computes natural sizes depth first and stores them in the nodes. A group adds its children up
// along its direction and takes the largest across it: a row with padding 4 holding children of
// 100x20 and 50x30 measures 150x30 plus 8 each way, so 158x38.
Vec2 measure(int id) {
    State& s = st();
    Node n = s.nodes[id];  // a copy: measuring children may grow the node list's storage? (it does not, but stay safe)
    Vec2 size;
    switch (n.kind) {
        case Node::Kind::Leaf: {
            const Item& it = s.items[n.item];
            // A texture has no natural size, so it stays 0x0 unless options give it one or let it
            // expand.
            if (it.kind != Item::Kind::Texture) {
                std::string plain = ui::internal::strip_tags(it.text);
                size = {static_cast<float>(ui::internal::text_width_px(plain, it.font_size)) + 2 * n.padding,
                        static_cast<float>(ui::internal::text_height_px(plain, it.font_size)) + 2 * n.padding};
            }
            break;
        }
        case Node::Kind::Space:
            size = n.parent_horizontal ? Vec2{n.space, 0} : Vec2{0, n.space};
            break;
        case Node::Kind::Flexible: break;
        case Node::Kind::Group:
        case Node::Kind::Scroll: {
            bool horiz = n.kind == Node::Kind::Group && n.horizontal;
            for (int c : n.children) {
                Vec2 cs = measure(c);
                if (horiz) {
                    size.x += cs.x;
                    size.y = std::max(size.y, cs.y);
                } else {
                    size.y += cs.y;
                    size.x = std::max(size.x, cs.x);
                }
            }
            size += Vec2{2 * n.padding, 2 * n.padding};
            // Room for the bar is reserved here only when it is always shown; a bar that appears
            // because of overflow takes its width from the view in arrange.
            if (n.kind == Node::Kind::Scroll && n.always_v) size.x += kScrollbarWidth;
            break;
        }
    }
    if (n.width >= 0) size.x = n.width;
    if (n.height >= 0) size.y = n.height;
    // Limits are applied after fixed sizes and so win over them. The inner max keeps the bounds in
    // order, which std::clamp requires: a minimum of 50 with a maximum of 20 gives 50.
    size.x = std::clamp(size.x, n.min_w, std::max(n.min_w, n.max_w));
    size.y = std::clamp(size.y, n.min_h, std::max(n.min_h, n.max_h));
    s.nodes[id].natural = size;
    return size;
}

void arrange(int id, Rect r, Rect clip);

// Places the children one after another and splits the space left over evenly among those that
// expand. In a 300 wide row with natural widths 100, 50 and 50, 100 is left; if two expand, each
// gets 50 more. Across the direction, an expanding child fills the whole inner size.
void arrange_children(const std::vector<int>& kids, bool horizontal, Rect inner, Rect clip) {
    State& s = st();
    float total = 0;
    int flex = 0;
    for (int c : kids) {
        const Node& k = s.nodes[c];
        total += horizontal ? k.natural.x : k.natural.y;
        if (horizontal ? expands_w(k) : expands_h(k)) ++flex;
    }
    float extra = (horizontal ? inner.width : inner.height) - total;
    // When the children are larger than the space, nothing shrinks: the share is 0 and they run
    // past the end.
    float share = (extra > 0 && flex > 0) ? extra / static_cast<float>(flex) : 0;
    float cursor = horizontal ? inner.x : inner.y;
    for (int c : kids) {
        const Node& k = s.nodes[c];
        Rect cr;
        if (horizontal) {
            float w = k.natural.x + (expands_w(k) ? share : 0);
            float h = expands_h(k) ? inner.height : k.natural.y;
            cr = {cursor, inner.y, w, h};
            cursor += w;
        } else {
            float h = k.natural.y + (expands_h(k) ? share : 0);
            float w = expands_w(k) ? inner.width : k.natural.x;
            cr = {inner.x, cursor, w, h};
            cursor += h;
        }
        arrange(c, cr, clip);
    }
}

// Gives a node its final rectangle and passes the padded inside on to its children. Needs the
// natural sizes, so measure must have run on the whole tree first.
void arrange(int id, Rect r, Rect clip) {
    State& s = st();
    Node n = s.nodes[id];
    // Either the control of a leaf or the background of a styled group; spaces and unstyled groups
    // have no item.
    if (n.item >= 0) {
        s.items[n.item].rect = r;
        s.items[n.item].clip = clip;
    }
    Rect inner{r.x + n.padding, r.y + n.padding, std::max(0.0f, r.width - 2 * n.padding),
               std::max(0.0f, r.height - 2 * n.padding)};
    if (n.kind == Node::Kind::Group) {
        arrange_children(n.children, n.horizontal, inner, clip);
    } else if (n.kind == Node::Kind::Scroll) {
        float content_h = n.natural.y - 2 * n.padding, content_w = 0;
        for (int c : n.children) content_w = std::max(content_w, s.nodes[c].natural.x);
        bool bar = n.always_v || content_h > inner.height;
        // The bar takes its width from the view: an inner width of 200 leaves 184 for the content.
        float view_w = inner.width - (bar ? kScrollbarWidth : 0);
        // Scrolling shifts the content's origin by the offset, so at an offset of 30 the first
        // child starts 30 above the view. The content is at least as wide as the view, so
        // expanding children fill it.
        Rect content{inner.x - n.scroll.x, inner.y - n.scroll.y, std::max(content_w, view_w), content_h};
        // Intersecting with the clip passed in keeps nested scroll views inside the outer ones.
        arrange_children(n.children, false, content, intersect(clip, Rect{inner.x, inner.y, view_w, inner.height}));
    }
}

// The root always gets the area's rectangle, whatever its natural size. Items must still be in the
// current list, since nodes index into it.
void solve_area(const Area& a) {
    measure(a.root);
    arrange(a.root, a.rect, screen_rect());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Styles and skins

void Style::describe(RecordBuilder<Style>& b) {
    b.field("name", &Style::name)
        .field("font", &Style::font)
        .field("font_size", &Style::font_size)
        .field("text_color", &Style::text_color)
        .field("background", &Style::background)
        .field("alignment", &Style::alignment)
        .field("font_style", &Style::font_style)
        .field("word_wrap", &Style::word_wrap)
        .field("fixed_width", &Style::fixed_width)
        .field("fixed_height", &Style::fixed_height)
        .field("padding", &Style::padding);
}

// Built-in names are compared without case, spaces or underscores, so "Text_Field" and "text
// field" both find the text field style. Custom styles need their exact name and are searched
// last, so they cannot replace a built-in. Returns null when nothing matches.
const Style* Skin::find_style(std::string_view name) const {
    std::string n;
    for (char c : name)
        if (c != '_' && c != ' ') n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (n == "box") return &box;
    if (n == "label") return &label;
    if (n == "button") return &button;
    if (n == "textfield") return &text_field;
    if (n == "window") return &window;
    if (n == "scrollview") return &scroll_view;
    for (const Style& s : custom_styles)
        if (s.name == name) return &s;
    return nullptr;
}

std::shared_ptr<const Skin> Skin::default_skin() { return st().default_skin; }

// Starts from a copy of the default skin, so styles absent from the file keep their default look.
// Returns null when the file has no JSON or when ctx.ok is false after loading, rather than a
// partly loaded skin.
std::shared_ptr<Skin> Skin::load_resource(const ResourceFile& f) {
    if (!f.json) {
        log::error("gui skin '" + f.path + "' is not a JSON file");
        return nullptr;
    }
    const json& j = *static_cast<const json*>(f.json);
    auto skin = std::make_shared<Skin>(*st().default_skin);
    LoadContext ctx;
    ctx.file = f.path;
    ctx.object = "skin";
    if (j.contains("font") && j["font"].is_string()) skin->font = j["font"].get<std::string>();
    auto style = [&](const char* key, Style& into) {
        if (j.contains(key) && !Codec<Style>::load(into, j[key], ctx)) ctx.fail(std::string("bad style '") + key + "'");
    };
    style("box", skin->box);
    style("label", skin->label);
    style("button", skin->button);
    style("text_field", skin->text_field);
    style("window", skin->window);
    style("scroll_view", skin->scroll_view);
    if (j.contains("custom_styles")) {
        const json& cs = j["custom_styles"];
        if (!cs.is_array()) {
            ctx.fail("custom_styles is not a list");
        } else {
            for (const json& e : cs) {
                Style s;
                if (Codec<Style>::load(s, e, ctx)) skin->custom_styles.push_back(std::move(s));
            }
        }
    }
    return ctx.ok ? skin : nullptr;
}

// ---------------------------------------------------------------------------------------------
// State

void set_skin(std::shared_ptr<const Skin> s) { st().skin = std::move(s); }
const Skin& skin() { return current_skin(); }
Color color() { return st().color; }
void set_color(Color c) { st().color = c; }
int depth() { return st().depth; }
void set_depth(int d) { st().depth = d; }
bool enabled() { return st().enabled; }
void set_enabled(bool on) { st().enabled = on; }
bool changed() { return st().changed; }
void set_changed(bool c) { st().changed = c; }

// ---------------------------------------------------------------------------------------------
// Fixed controls

void box(Rect r, std::string_view text, const Style* style) {
    add_item(Item::Kind::Box, r, text, or_default(style, skin().box));
}

void label(Rect r, std::string_view text, const Style* style) {
    add_item(Item::Kind::Label, r, text, or_default(style, skin().label));
}

// True during the one call that takes a queued press for this label; the rectangle plays no part
// in that.
bool button(Rect r, std::string_view text, const Style* style) {
    add_item(Item::Kind::Button, r, text, or_default(style, skin().button));
    return take_press(text);
}

std::string text_field(Rect r, std::string_view text, int max_length, const Style* style) {
    // Done before the item is recorded, so the item already shows the newly typed text.
    std::string result = edit_field(text, max_length);
    add_item(Item::Kind::TextField, r, result, or_default(style, skin().text_field));
    return result;
}

void draw_texture(Rect r, std::string_view texture) {
    Style plain;
    plain.background = Color::white();
    add_item(Item::Kind::Texture, r, texture, plain);
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace layout {

namespace {
// Records the item with an empty rectangle, to be filled in when the area is solved, and ties a
// node to it.
int leaf(Item::Kind kind, std::string_view text, const Style& style, Options opts) {
    ensure_area();
    Node n;
    n.kind = Node::Kind::Leaf;
    n.item = add_item(kind, {}, text, style);
    n.padding = style.padding;
    if (style.fixed_width > 0) n.width = style.fixed_width;
    if (style.fixed_height > 0) n.height = style.fixed_height;
    // Applied after the style's fixed sizes, so the caller's options override them.
    apply_options(n, opts);
    return add_node(std::move(n));
}

void open_group(bool horizontal, const Style* style, Options opts) {
    ensure_area();
    Node n;
    n.kind = Node::Kind::Group;
    n.horizontal = horizontal;
    if (style) {
        // The background is recorded before the children's items, so it lies beneath them at equal
        // depth.
        n.item = add_item(Item::Kind::Box, {}, {}, *style);
        n.padding = style->padding;
    }
    apply_options(n, opts);
    int id = add_node(std::move(n));
    st().stack.push_back(id);
}

// Each open area keeps one root on the stack, so a stack no larger than the number of areas has no
// group left to close. A mismatch is logged and leaves the stack unchanged.
void close_group(Node::Kind kind, const char* what) {
    State& s = st();
    // The area's root stays on the stack until its area ends.
    if (s.stack.size() <= s.areas.size() || s.nodes[s.stack.back()].kind != kind) {
        log::warning(std::string("gui: ") + what + " without a matching begin");
        return;
    }
    s.stack.pop_back();
}
}  // namespace

void begin_area(Rect r, std::string_view text, const Style* style) {
    ensure_pass();
    State& s = st();
    // The background takes its rectangle directly and is not tied to the root node. A title
    // without a style is drawn in the box style, but the area then has no padding.
    if (style || !text.empty()) add_item(Item::Kind::Window, r, text, or_default(style, skin().box));
    Node root;
    root.padding = style ? style->padding : 0;
    s.nodes.push_back(std::move(root));
    s.areas.push_back({r, static_cast<int>(s.nodes.size()) - 1});
    s.stack.push_back(s.areas.back().root);
}

void end_area() {
    State& s = st();
    // With the screen area and one explicit area open, the count is 2 - 1 = 1; when only the
    // screen area is open it is 0 and the call is refused.
    size_t explicit_areas = s.areas.size() - (s.implicit_area ? 1 : 0);
    if (explicit_areas == 0) {
        log::warning("gui: end_area without begin_area");
        return;
    }
    // Close groups left open inside the area.
    while (!s.stack.empty() && s.stack.back() != s.areas.back().root) s.stack.pop_back();
    if (!s.stack.empty()) s.stack.pop_back();
    Area a = s.areas.back();
    s.areas.pop_back();
    solve_area(a);
}

void begin_horizontal(const Style* style, Options opts) { open_group(true, style, opts); }
void end_horizontal() { close_group(Node::Kind::Group, "end_horizontal"); }
void begin_vertical(const Style* style, Options opts) { open_group(false, style, opts); }
void end_vertical() { close_group(Node::Kind::Group, "end_vertical"); }

// Returns the offset in use, with negative parts raised to 0 and both parts left at their defaults
// if either is not finite. No upper limit is applied, as the content's size is unknown until the
// area is solved. The caller has to keep the offset, since nodes do not outlive the pass.
Vec2 begin_scroll_view(Vec2 scroll, bool /*always_show_horizontal*/, bool always_show_vertical, Options opts) {
    ensure_area();
    Node n;
    n.kind = Node::Kind::Scroll;
    if (std::isfinite(scroll.x) && std::isfinite(scroll.y)) n.scroll = {std::max(0.0f, scroll.x), std::max(0.0f, scroll.y)};
    n.always_v = always_show_vertical;
    apply_options(n, opts);
    Vec2 out = n.scroll;
    int id = add_node(std::move(n));
    st().stack.push_back(id);
    return out;
}

void end_scroll_view() { close_group(Node::Kind::Scroll, "end_scroll_view"); }

void space(float pixels) {
    Node n;
    n.kind = Node::Kind::Space;
    n.space = std::isfinite(pixels) ? std::max(0.0f, pixels) : 0;
    add_node(std::move(n));
}

void flexible_space() {
    Node n;
    n.kind = Node::Kind::Flexible;
    add_node(std::move(n));
}

void box(std::string_view text, const Style* style, Options opts) {
    leaf(Item::Kind::Box, text, or_default(style, skin().box), opts);
}

void label(std::string_view text, const Style* style, Options opts) {
    leaf(Item::Kind::Label, text, or_default(style, skin().label), opts);
}

bool button(std::string_view text, const Style* style, Options opts) {
    leaf(Item::Kind::Button, text, or_default(style, skin().button), opts);
    return take_press(text);
}

std::string text_field(std::string_view text, int max_length, const Style* style, Options opts) {
    std::string result = edit_field(text, max_length);
    leaf(Item::Kind::TextField, result, or_default(style, skin().text_field), opts);
    return result;
}

void draw_texture(std::string_view texture, Options opts) {
    Style plain;
    plain.background = Color::white();
    plain.padding = 0;
    leaf(Item::Kind::Texture, texture, plain, opts);
}

}  // namespace layout

const std::vector<Item>& last_pass() { return st().last; }
uint64_t pass_count() { return st().passes; }

}  // namespace gui

// ---------------------------------------------------------------------------------------------
// Pass control and the runner's presses

namespace ui {

// Does nothing when a pass is already open, so the engine and the first control can both call it
// without losing recorded items.
void internal::gui_begin_pass() {
    gui::State& s = gui::st();
    if (s.in_pass) return;
    s.in_pass = true;
    s.items.clear();
    s.nodes.clear();
    s.stack.clear();
    s.areas.clear();
    s.implicit_area = false;
    s.pressed_now.clear();
    s.seen_now.clear();
    s.field_counter = 0;
    s.skin = nullptr;
    s.color = Color::white();
    s.depth = 0;
    s.enabled = true;
    s.changed = false;
}

void internal::gui_end_pass() {
    gui::State& s = gui::st();
    if (!s.in_pass) return;
    // Areas left open are closed, so every item gets its rectangle.
    while (!s.areas.empty()) {
        gui::Area a = s.areas.back();
        s.areas.pop_back();
        gui::solve_area(a);
    }
    s.stack.clear();
    // Presses still queued here were taken by no enabled button. They are dropped, so a press
    // never waits beyond one pass.
    for (const std::string& p : s.queued_presses) log::warning("gui: no button '" + p + "' was shown to press");
    s.queued_presses.clear();
    s.queued_texts.clear();
    // Must come after the areas are solved, as solving writes into the current items.
    s.last = std::move(s.items);
    s.items.clear();
    s.pressed_last = std::move(s.pressed_now);
    s.seen_last = std::move(s.seen_now);
    s.pressed_now.clear();
    s.seen_now.clear();
    s.in_pass = false;
    ++s.passes;
}

bool internal::gui_in_pass() { return gui::st().in_pass; }

// Drops queued input, both item lists and the press records, including a half-built pass. The
// default skin and the pass count are kept.
void internal::gui_reset() {
    gui::State& s = gui::st();
    s.in_pass = false;
    s.items.clear();
    s.last.clear();
    s.nodes.clear();
    s.stack.clear();
    s.areas.clear();
    s.queued_presses.clear();
    s.queued_texts.clear();
    s.pressed_now.clear();
    s.pressed_last.clear();
    s.seen_now.clear();
    s.seen_last.clear();
    s.skin = nullptr;
    s.color = Color::white();
    s.depth = 0;
    s.enabled = true;
    s.changed = false;
}

namespace {
// The topmost item of the last pass at a point: lowest depth first, then the latest drawn.
const gui::Item* gui_item_at(Vec2 p) {
    const auto& items = gui::st().last;
    const gui::Item* best = nullptr;
    for (const gui::Item& it : items) {
        if (it.kind == gui::Item::Kind::Label) continue;  // labels do not block the pointer
        if (!it.rect.contains(p) || !it.clip.contains(p)) continue;
        // The <= makes a later item replace an earlier one of equal depth, matching the order in
        // which they are drawn.
        if (!best || it.depth <= best->depth) best = &it;
    }
    return best;
}
}  // namespace

bool internal::gui_hit(Vec2 p) { return gui_item_at(p) != nullptr; }

// Returns true whenever an item other than a label lies under the point, whether or not it reacts.
// Only a release over an enabled button queues a press, and the button call reports it in the next
// pass.
bool internal::gui_press_at(Vec2 p, bool release) {
    const gui::Item* it = gui_item_at(p);
    if (!it) return false;
    if (release && it->kind == gui::Item::Kind::Button && it->enabled) press_gui_button(it->text);
    return true;
}

void press_gui_button(std::string text) { gui::st().queued_presses.push_back(std::move(text)); }

// The index counts text fields from 0 in call order; negative values are ignored. The text waits
// for the next pass and is dropped at its end if no field has that index.
void type_gui_text(int field_index, std::string text) {
    if (field_index < 0) return;
    gui::st().queued_texts.emplace_back(field_index, std::move(text));
}

bool was_gui_button_pressed_last_pass(std::string_view text) {
    for (auto& p : gui::st().pressed_last)
        if (p == text) return true;
    return false;
}

// Also true for a button that was shown disabled, unlike the pressed check above.
bool gui_button_seen_last_pass(std::string_view text) {
    for (auto& p : gui::st().seen_last)
        if (p == text) return true;
    return false;
}

// True from the moment a press is queued until a button takes it or the pass ends.
bool gui_press_pending() { return !gui::st().queued_presses.empty(); }


}  // namespace ui
}  // namespace eng
