// Object paths, clicks, texts, pointer hits and the module's registration and frame hooks.
#include <algorithm>

#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/ui/internal.h"
#include "platform/ui/taps.h"

namespace eng {
namespace ui {

// Finds scene objects by path and drives their controls, either directly by path or through
// pointer phases that go through a hit test first. Both routes end in click_object for retained
// controls, so a scripted click and a pointer click meet the same checks. Between phases the press
// lives in g_pointer: down records the receiver, moves drag it, and up clicks it only if the same
// receiver is under the point again. register_ui_module hooks this into the frame: input first,
// then one hook that opens the GUI pass and one that closes it, plus a reset hook that clears the
// state kept between frames.
Rect internal::intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x_max(), b.x_max()), y1 = std::min(a.y_max(), b.y_max());
    // Rectangles that do not meet get a zero size, not a negative one: x ranges 0..10 and 20..30
    // give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// ---------------------------------------------------------------------------------------------
// Paths

namespace {

// Empty segments are dropped, so "/Canvas//Play/" gives Canvas and Play, and "/" gives an empty
// list. The views point into the caller's path, which must outlive the result.
std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// `from` has already been matched and `i` is the next segment to match. The search backtracks:
// with two siblings named Panel of which only the second holds Play, the first yields null and the
// loop goes on. Testing active_self at each step means an inactive ancestor rules out everything
// below it.
GameObject* walk_down(GameObject& from, const std::vector<std::string_view>& segs, size_t i, bool active_only) {
    if (active_only && !from.active_self()) return nullptr;
    if (i == segs.size()) return &from;
    for (Transform* t : from.transform().children())
        if (t->game_object().name() == segs[i])
            if (GameObject* g = walk_down(t->game_object(), segs, i + 1, active_only)) return g;
    return nullptr;
}

std::vector<Scene*> scenes_in_search_order() {
    std::vector<Scene*> out;
    Scene* active = &scenes::active();
    out.push_back(active);
    // The active and persistent scenes are skipped here so that no object tree is searched twice;
    // the persistent one is appended last, unless it is the active scene and already stands first.
    for (Scene* s : scenes::loaded())
        if (s && s != active && s != &scenes::persistent()) out.push_back(s);
    if (&scenes::persistent() != active) out.push_back(&scenes::persistent());
    return out;
}

// Reads segs[0], so the list must not be empty; object_at checks that first. The active-only round
// covers all scenes before the second round starts, so an active object in a later scene beats an
// inactive one in the active scene.
GameObject* find_by_segments(const std::vector<std::string_view>& segs) {
    // Active objects win over inactive ones of the same path.
    for (bool active_only : {true, false})
        for (Scene* s : scenes_in_search_order())
            for (GameObject* root : s->root_objects())
                if (root && root->name() == segs[0])
                    if (GameObject* g = walk_down(*root, segs, 1, active_only)) return g;
    return nullptr;
}

std::string describe_path(std::string_view path) { return "'" + std::string(path) + "'"; }

}  // namespace

GameObject* object_at(std::string_view path, std::string* error) {
    auto segs = split_path(path);
    if (segs.empty()) {
        if (error) *error = "empty object path";
        return nullptr;
    }
    if (GameObject* g = find_by_segments(segs)) return g;
    // A leading slash makes the path strict: it has to match from a scene root. Without it the
    // looser lookups below get their turn. front() is valid because a non-empty segment list means
    // a non-empty path.
    if (path.front() != '/') {
        if (GameObject* g = find_object(path)) return g;
        // The segment is compared, not the raw path, so "Play/" still finds an object named Play
        // at any depth.
        if (segs.size() == 1)
            for (GameObject* g : all_objects(true))
                if (g->name() == segs[0]) return g;
    }
    if (error) *error = "no object at " + describe_path(path);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Clicks

namespace {

// Returns false so that callers can report and leave in one statement; with a null error the
// reason is dropped.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The control kinds form one chain, so only the first kind found on the object is operated. A
// control that fails its check ends the click at once, before pointer-click handlers or taps get a
// chance.
bool click_object(GameObject& g, std::string_view path, std::string* error) {
    if (!g.active_in_hierarchy()) return fail(error, "object " + describe_path(path) + " is inactive");
    bool clicked = false;
    auto selectable_check = [&](Selectable& s, const char* what) {
        if (!s.enabled()) return fail(error, std::string(what) + " at " + describe_path(path) + " is disabled");
        if (!s.is_interactable()) return fail(error, std::string(what) + " at " + describe_path(path) + " is not interactable");
        return true;
    };
    if (auto* b = g.get_component<Button>()) {
        if (!selectable_check(*b, "button")) return false;
        clicked = b->press();
    } else if (auto* t = g.get_component<Toggle>()) {
        if (!selectable_check(*t, "toggle")) return false;
        clicked = t->press();
    } else if (auto* d = g.get_component<Dropdown>()) {
        if (!selectable_check(*d, "dropdown")) return false;
        clicked = d->press();
    } else if (auto* f = g.get_component<InputField>()) {
        // activate() reports no result here, so focusing an input field that passed the check
        // counts as a click.
        if (!selectable_check(*f, "input field")) return false;
        f->activate();
        clicked = true;
    } else if (auto* wb = g.get_component<widget::Button>()) {
        // Two separate switches: enabled() belongs to the component, is_enabled to the widget
        // button itself. Each has its own message so the caller can tell which one blocked the
        // click.
        if (!wb->enabled()) return fail(error, "widget button at " + describe_path(path) + " is disabled");
        if (!wb->is_enabled) return fail(error, "widget button at " + describe_path(path) + " is not enabled");
        clicked = wb->click();
    } else if (auto* wt = g.get_component<widget::Toggle>()) {
        if (!wt->enabled()) return fail(error, "widget toggle at " + describe_path(path) + " is disabled");
        clicked = wt->click();
    }
    // These run in addition to the control above, and one active handler is enough for success
    // even if the control's press returned false.
    for (PointerClick* pc : g.get_components<PointerClick>())
        if (pc->is_active_and_enabled()) {
            pc->on_click.invoke();
            clicked = true;
        }
    // A world object with tap handlers: the runner's click taps it as a player would.
    if (!clicked && has_tap_handler(g)) clicked = tap(g);
    if (!clicked) return fail(error, "nothing to click at " + describe_path(path));
    return true;
}

}  // namespace

bool click(std::string_view path, std::string* error) {
    GameObject* g = object_at(path, error);
    if (!g) return false;
    return click_object(*g, path, error);
}

bool set_input_text(std::string_view path, std::string text, std::string* error) {
    GameObject* g = object_at(path, error);
    if (!g) return false;
    auto* f = g->get_component<InputField>();
    if (!f) return fail(error, "no input field at " + describe_path(path));
    if (!g->active_in_hierarchy()) return fail(error, "input field at " + describe_path(path) + " is inactive");
    if (!f->is_interactable()) return fail(error, "input field at " + describe_path(path) + " is not interactable");
    f->set_text(std::move(text));
    // The event carries the field's stored text, not the argument: the argument has been moved
    // from, and set_text may have cut it to the maximum length.
    f->on_end_edit.invoke(f->text, g);
    return true;
}

bool slide(std::string_view path, float value, std::string* error) {
    GameObject* g = object_at(path, error);
    if (!g) return false;
    auto* s = g->get_component<Slider>();
    if (!s) return fail(error, "no slider at " + describe_path(path));
    if (!g->active_in_hierarchy()) return fail(error, "slider at " + describe_path(path) + " is inactive");
    if (!s->enabled()) return fail(error, "slider at " + describe_path(path) + " is disabled");
    if (!s->is_interactable()) return fail(error, "slider at " + describe_path(path) + " is not interactable");
    // The call counts as done even when the value equals the current one and no change event
    // follows.
    s->set_value(value);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Texts

namespace {
// The first matching component decides, even if its text is empty: an empty input field returns an
// empty string, which also stops text_of from searching the children. nullopt means that there is
// no text source at all.
std::optional<std::string> own_text(const GameObject& g) {
    if (auto* f = g.get_component<InputField>()) return f->text;
    if (auto* t = g.get_component<Text>()) return t->text;
    if (auto* l = g.get_component<widget::Label>()) return l->text;
    if (auto* m = g.get_component<TextMesh>()) return m->text;
    if (auto* d = g.get_component<Dropdown>()) {
        if (Text* c = d->caption_text.get()) return c->text;
        // Without a caption object the selected option's text stands in, and the range check keeps
        // a value such as -1 from indexing the options.
        if (d->value >= 0 && d->value < static_cast<int>(d->options.size())) return d->options[d->value].text;
    }
    return std::nullopt;
}

// Depth first: a child's own text comes before its descendants' and those before the next
// sibling's. The starting object itself is not looked at, so callers try own_text on it first.
std::optional<std::string> first_text_below(const GameObject& g, bool active_only) {
    for (Transform* t : g.transform().children()) {
        const GameObject& c = t->game_object();
        if (active_only && !c.active_self()) continue;
        if (auto s = own_text(c)) return s;
        if (auto s = first_text_below(c, active_only)) return s;
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> text_of(std::string_view path) {
    GameObject* g = object_at(path);
    if (!g) return std::nullopt;
    if (auto s = own_text(*g)) return s;
    // Visible descendants go first, so a hidden label placed earlier does not hide the shown
    // caption. The second search still finds a caption whose objects are all inactive.
    if (auto s = first_text_below(*g, true)) return s;
    return first_text_below(*g, false);
}

// ---------------------------------------------------------------------------------------------
// Drawing order and hit tests

std::vector<Canvas*> internal::root_canvases_in_order() {
    std::vector<Canvas*> out;
    for (Canvas* c : find_objects_of_type<Canvas>(false))
        if (c->enabled() && c->is_root()) out.push_back(c);
    // Ascending order means bottom to top, and hit_test reads the list backwards. The stable sort
    // keeps canvases with an equal sort_order in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    return out;
}

namespace {
// Calls fn for a parent before its children and for siblings in order, so a later call lies on top
// of an earlier one; hit_test relies on this. An inactive object or a disabled canvas cuts off its
// whole subtree.
void walk_node(GameObject& g, const Rect& clip,
               const std::function<void(GameObject&, const Rect&, const Rect&)>& fn) {
    if (!g.active_self()) return;
    for (Canvas* c : g.get_components<Canvas>())
        if (!c->enabled()) return;
    internal::Placement p;
    internal::placement_of(g, p);
    Rect screen = p.to_screen.apply(p.local);
    // The object gets the clip it inherited; whatever it clips itself applies only to its children
    // through `inner`.
    fn(g, screen, clip);
    Rect inner = clip;
    // A scroll view without a viewport clips its children to its own rectangle. One with a
    // viewport leaves that to the viewport object, which the next test recognises from its parent.
    // Nested scroll views narrow the clip further, since each intersects with the inherited one.
    if (auto* sr = g.get_component<ScrollRect>(); sr && !sr->viewport) inner = internal::intersect(inner, screen);
    if (const Transform* pt = g.transform().parent())
        if (auto* sr = pt->game_object().get_component<ScrollRect>())
            if (RectTransform* v = sr->viewport.get(); v && &v->game_object() == &g) inner = internal::intersect(inner, screen);
    for (Transform* t : g.transform().children()) walk_node(t->game_object(), inner, fn);
}
}  // namespace

void internal::walk_canvas(Canvas& c, const std::function<void(GameObject&, const Rect&, const Rect&)>& fn) {
    Vec2 s = screen_size();
    walk_node(c.game_object(), Rect{0, 0, s.x, s.y}, fn);
}

// Drawing order of the widget kit: by depth, where a widget draws at least as high as every widget
// above it in the hierarchy, so a child is never hidden under its own parent's sprite; equal depths
// go in hierarchy order (a parent before its children, siblings in order, roots as first met).
std::vector<widget::Widget*> internal::widgets_in_order() {
    struct Entry {
        widget::Widget* w;
        int depth;
        std::vector<int> path;  // root rank, then sibling indices down to the widget's object
    };
    std::vector<Entry> entries;
    std::vector<const Transform*> roots;
    for (widget::Widget* w : find_objects_of_type<widget::Widget>(false)) {
        if (!w->enabled()) continue;
        Entry e{w, w->depth, {}};
        const Transform* t = &w->transform();
        for (; t->parent(); t = t->parent()) {
            // Sibling indices are gathered from the widget up to the root, then reversed below so
            // that comparison starts at the root. On the way the depth is raised to the highest
            // above: a child of depth 2 under a panel of depth 5 sorts as 5.
            e.path.push_back(t->sibling_index());
            for (widget::Widget* above : t->parent()->game_object().get_components<widget::Widget>())
                e.depth = std::max(e.depth, above->depth);
        }
        auto root = std::find(roots.begin(), roots.end(), t);
        // A root's rank is the position at which it was first met. The iterator is taken anew from
        // insert, because growing the vector can invalidate the old one.
        if (root == roots.end()) root = roots.insert(roots.end(), t);
        e.path.push_back(static_cast<int>(root - roots.begin()));
        std::reverse(e.path.begin(), e.path.end());
        entries.push_back(std::move(e));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        // Vectors compare element by element and a prefix sorts first, so a parent with path {0,
        // 1} comes before its child {0, 1, 0}, and that before the sibling {0, 2}.
        return a.path < b.path;
    });
    std::vector<widget::Widget*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.w);
    return out;
}

namespace {

enum class HitKind { None, Gui, Canvas, Widget };
// `object` is set for canvas and widget hits only; with None or Gui it stays empty, and
// receiver_of then gives null.
struct Hit {
    HitKind kind = HitKind::None;
    Ref<GameObject> object;  // the object under the point
};

// Flips y between the screen's bottom-left origin and the top-left origin of the immediate GUI: at
// a height of 600, y = 100 becomes 500.
Vec2 to_gui(Vec2 screen) { return {screen.x, screen_size().y - screen.y}; }

// Says only which objects take the pointer, not whether they may act on it: enabled and
// interactable states are checked later, in click_object and drag. Tap handlers are not listed, as
// world taps have their own path in taps.cpp.
bool handles_clicks(const GameObject& g) {
    return g.get_component<Selectable>() || g.get_component<PointerClick>() || g.get_component<widget::Button>() ||
           g.get_component<widget::Toggle>();
}

// The object that takes the pointer: the first one, from the hit object upwards, that handles it.
GameObject* receiver_of(GameObject* g) {
    for (; g; g = g->transform().parent() ? &g->transform().parent()->game_object() : nullptr)
        if (handles_clicks(*g)) return g;
    return nullptr;
}

// The layers are asked from top to bottom and the first hit wins: immediate GUI, canvases from the
// highest down, widgets from the highest down, then widget buttons. A raycast-target graphic
// counts as a hit even with no receiver above it, so a plain backdrop shields what lies behind.
Hit hit_test(Vec2 p) {
    Hit h;
    if (internal::gui_hit(to_gui(p))) {
        h.kind = HitKind::Gui;
        return h;
    }
    auto canvases = internal::root_canvases_in_order();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // Each match overwrites the last one, and since the walk follows drawing order, the final
        // value is the topmost graphic in this canvas.
        GameObject* top = nullptr;
        internal::walk_canvas(**it, [&](GameObject& g, const Rect& screen, const Rect& clip) {
            for (Graphic* gr : g.get_components<Graphic>())
                if (gr->enabled() && gr->raycast_target && screen.contains(p) && clip.contains(p)) top = &g;
        });
        if (top) {
            h.kind = HitKind::Canvas;
            h.object = top;
            return h;
        }
    }
    // Widgets take the pointer only where they answer it (buttons, toggles and what lies on them).
    auto widgets = internal::widgets_in_order();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->screen_rect().contains(p) && receiver_of(&(*it)->game_object())) {
            h.kind = HitKind::Widget;
            h.object = &(*it)->game_object();
            return h;
        }
    // Catches buttons whose own `size` reaches beyond their widgets or that have no widget at all,
    // which the loop above cannot find.
    for (widget::Button* b : find_objects_of_type<widget::Button>(false))
        if (b->enabled() && b->screen_rect().contains(p)) {
            h.kind = HitKind::Widget;
            h.object = &b->game_object();
            return h;
        }
    return h;
}

// What the pointer went down on. `gui` marks a press owned by the immediate GUI, and `pressed` is
// then empty. The Ref reads as null once the object is destroyed, so moves and the release must
// test it.
struct PointerState {
    bool gui = false;
    Ref<GameObject> pressed;
};
PointerState g_pointer;

void drag(GameObject& g, Vec2 p) {
    if (auto* s = g.get_component<Slider>(); s && s->is_interactable()) {
        if (auto* rt = g.get_component<RectTransform>()) {
            Rect r = rt->screen_rect();
            // Maps the pointer to a fraction of the width: for a rect from x = 100 to 300, p.x =
            // 150 gives 0.25. Past the ends the fraction falls below 0 or above 1. A zero width is
            // skipped because it would divide by zero.
            if (r.width > 0) s->set_normalized_value((p.x - r.x) / r.width);
        }
    } else if (auto* sb = g.get_component<Scrollbar>(); sb && sb->is_interactable()) {
        if (auto* rt = g.get_component<RectTransform>()) {
            Rect r = rt->screen_rect();
            bool vertical = sb->direction == Scrollbar::Direction::BottomToTop || sb->direction == Scrollbar::Direction::TopToBottom;
            float t = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0) : (r.width > 0 ? (p.x - r.x) / r.width : 0);
            // The fraction is measured from the left or bottom edge, so the two reversed
            // directions are mirrored: three quarters up a top-to-bottom bar gives 0.25.
            if (sb->direction == Scrollbar::Direction::TopToBottom || sb->direction == Scrollbar::Direction::RightToLeft) t = 1 - t;
            sb->set_value(t);
        }
    }
}

}  // namespace

// Only asks: g_pointer and the selection stay as they are, unlike with handle_pointer.
bool pointer_over_ui(Vec2 screen) { return hit_test(screen).kind != HitKind::None; }

bool handle_pointer(Vec2 p, int phase) {
    // A non-finite position leaves before any state changes, so a press in progress survives it.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    Hit h = hit_test(p);
    switch (phase) {
        case kPointerDown: {
            g_pointer = {};
            if (h.kind == HitKind::Gui) {
                g_pointer.gui = true;
                return true;
            }
            // The press goes to the nearest ancestor that handles it, so pressing a button's label
            // presses the button. If there is none, the selection is cleared, yet the return value
            // still says whether the interface was hit.
            GameObject* r = receiver_of(h.object.get());
            g_pointer.pressed = r;
            if (r) {
                if (auto* s = r->get_component<Selectable>(); s && s->is_interactable()) select(r);
                // Dragging at once makes a slider or scroll bar jump to the pressed point without
                // waiting for a move; for other controls drag does nothing.
                drag(*r, p);
            } else {
                clear_selection();
            }
            return h.kind != HitKind::None;
        }
        case kPointerMoved:
            // Follows the object that was pressed, not the one now under the pointer, so a slider
            // keeps moving after the pointer slips off it.
            if (GameObject* r = g_pointer.pressed.get()) drag(*r, p);
            return h.kind != HitKind::None;
        case kPointerUp: {
            // The state is copied and cleared before any handler runs, so a handler that feeds in
            // another pointer event finds no press pending.
            PointerState was = g_pointer;
            g_pointer = {};
            if (was.gui) return internal::gui_press_at(to_gui(p), true);
            GameObject* r = was.pressed.get();
            // Releasing elsewhere is no click. Receivers are compared, not hit objects, so
            // pressing a button's label and releasing on its background still counts. Sliders and
            // scroll bars already acted on the press and are left out.
            if (r && receiver_of(h.object.get()) == r && !r->get_component<Slider>() && !r->get_component<Scrollbar>())
                click_object(*r, r->path(), nullptr);
            return h.kind != HitKind::None;
        }
        // A cancel, or any other phase value, forgets the press without clicking.
        default:
            g_pointer = {};
            return h.kind != HitKind::None;
    }
}

// ---------------------------------------------------------------------------------------------
// Registration and the GUI pass

namespace {

// The engine calls every on_gui component between the AfterLateUpdate and Render phases; the pass
// opens before them and closes after them, so each frame's pass holds exactly that frame's drawing.
void open_gui_pass() {
    internal::gui_end_pass();  // one left open by controls drawn outside the frame
    internal::gui_begin_pass();
}

void close_gui_pass() { internal::gui_end_pass(); }

// The primary pointer of the input module (mouse button 0, finger 0) drives the hit tests, so the
// runner's pointer commands and a window build's clicks reach the controls the same way.
Vec2 g_last_pointer{-1, -1};
void pointer_from_input() {
    Vec2 p = input::mouse_position();
    if (input::get_mouse_button_down(0)) {
        // The interface sees the press first, and its answer tells the tap code to ignore the
        // world behind. The release is tested separately below, so a press and a release within
        // one frame both arrive, in that order.
        bool over_interface = handle_pointer(p, kPointerDown);
        internal::taps_pointer_down(p, over_interface);
    } else if (input::get_mouse_button(0) && !(p == g_last_pointer)) {
        handle_pointer(p, kPointerMoved);
    }
    if (input::get_mouse_button_up(0)) {
        handle_pointer(p, kPointerUp);
        internal::taps_pointer_up(p);
    }
    g_last_pointer = p;
}

// Clears the state that outlives a frame, so a press held during the reset cannot turn into a
// click or tap afterwards.
void reset_module() {
    internal::gui_reset();
    internal::controls_reset();
    internal::taps_reset();
    g_pointer = {};
    g_last_pointer = {-1, -1};
}

}  // namespace
}  // namespace ui

void register_ui_module() {
    // The flag keeps a second call from adding the hooks again, which would handle each pointer
    // event twice per frame.
    static bool done = false;
    if (done) return;
    done = true;
    ui::internal::register_control_types();
    ui::internal::register_widget_types();
    Engine::add_hook(Phase::Input, ui::pointer_from_input);
    Engine::add_hook(Phase::AfterLateUpdate, ui::open_gui_pass);
    Engine::add_hook(Phase::Render, ui::close_gui_pass);
    Engine::add_reset_hook(ui::reset_module);
    input::set_pointer_over_ui_query([](Vec2 p) { return ui::pointer_over_ui(p); });
    rendering::add_overlay_painter([](Image& img) { ui::paint(img); });
}

}  // namespace eng
