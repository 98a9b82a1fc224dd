// The input state: one snapshot per frame, built in the Input phase from the injected events (an
// event queue: injections are recorded in order and applied together, so a frame never sees half of
// them), then the key axes are eased and the touch-kit controls take their fingers.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>

#include "platform/describe.h"
#include "platform/input.h"
#include "platform/input/internal.h"

namespace eng::input {
namespace {

// A held state with the frames of its last edges (frame 0: never; the first Input phase is frame 1).
struct Switch {
    // A press and a release within one frame leave held false with down and up both equal to that
    // frame, so the tap still shows up in the edge queries.
    bool held = false;
    uint64_t down = 0, up = 0;
};

// The Press kinds apply a press at once and leave the matching Up event in State::carry, which is
// how a one-frame tap gets its release.
enum class EvKind {
    KeyDown, KeyUp, KeyPress, ButtonDown, ButtonUp, ButtonPress, MouseDown, MouseUp, MousePress,
    Pointer, Touches, Scroll, Axis, ReleaseAll
};

struct Event {
    explicit Event(EvKind k, int c = 0) : kind(k), code(c) {}
    EvKind kind;
    int code = 0;         // key index or mouse button
    std::string name;     // normalised button or axis name
    float value = 0;
    Vec2 pos;
    PointerPhase phase = PointerPhase::Move;
    std::vector<TouchPoint> fingers;
};

constexpr float kAxisSensitivity = 3;  // units per second toward a held key
constexpr float kAxisGravity = 3;      // units per second back to 0

struct KeyAxis {
    const char* name;
    float value = 0;
    float raw = 0;
};

struct State {
    uint64_t frame = 0;
    // True while frame_step runs; detail::kit_button reads it to choose between changing a switch
    // directly and queueing an event.
    bool in_hook = false;
    // Indexed by KeyTable index. Empty after a reset, until key_switch grows it to the size of the
    // table.
    std::vector<Switch> keys;
    std::unordered_map<std::string, Switch> buttons;  // by normalised name
    std::array<Switch, 3> mouse{};
    std::unordered_map<std::string, float> axes;  // injected, by normalised name
    std::vector<Event> queue, carry;  // carry: releases owed by last frame's presses
    std::vector<Event> applying;      // the frame's events while they apply, its room kept between frames
    Vec2 mouse_pos, mouse_delta;
    float scroll = 0;
    bool pointer_down = false;
    std::vector<Touch> touches;
    // Runs parallel to touches, index for index: finger_down appends to both, and age_touches
    // rebuilds both.
    std::vector<Vec2> touch_start;  // position of each touch at the start of this frame
    // Ids of fingers a control has taken. An id leaves the set through free_finger, or in
    // age_touches once its touch has ended.
    std::set<int> claimed;
    KeyAxis horizontal{"horizontal"}, vertical{"vertical"};
    float sensitivity = 0.1f;
    bool over_ui = false;
    CursorLock lock = CursorLock::None;
    bool cursor_visible = true;
    std::vector<Ref<Behaviour>> controls;
    std::vector<Ref<Behaviour>> running_controls;  // the frame's copy, its room kept between frames
    // Part of State, so after a reset a name that was already reported can be logged again.
    std::set<std::string> warned;
};

State& st() {
    static State s;
    return s;
}

// Names that outlive a reset: the built-in ones and those the game or its kit components defined.
std::set<std::string>& axis_names() {
    static std::set<std::string> n = {"horizontal", "vertical", "mousex", "mousey", "mousescrollwheel",
                                      "qvxjoystickhorizontal", "qvxjoystickvertical",
                                      "qvxfreelookhorizontal", "qvxfreelookvertical"};
    return n;
}
std::set<std::string>& button_names() {
    static std::set<std::string> n = {"jump"};
    return n;
}
// Kept outside State like the names above, so reset_state leaves a registered query in place.
std::function<bool(Vec2)>& over_ui_query() {
    static std::function<bool(Vec2)> q;
    return q;
}

// ---------------------------------------------------------------------------------------------
// Key names

struct KeyTable {
    std::vector<std::string> names;                    // display names by index
    std::unordered_map<std::string, int> by_name;      // normalised names and aliases
    // The returned index is the key's position in names. It is what queued events carry as their
    // code and what selects its Switch in State::keys.
    int add(std::string display) {
        int i = static_cast<int>(names.size());
        by_name[detail::normalize(display)] = i;
        names.push_back(std::move(display));
        return i;
    }
    // An alias gets the index of its target, so "Enter" and "Return" read and write the same
    // Switch. The target must have been added already, as at() throws for a missing name.
    void alias(std::string_view a, std::string_view of) { by_name[detail::normalize(a)] = by_name.at(detail::normalize(of)); }
};

const KeyTable& keys() {
    // Built once and constant afterwards, so an index stays valid for the whole run. The order of
    // the add calls fixes the numbering: "a" is 0, "z" is 25 and "0" is 26.
    static const KeyTable t = [] {
        KeyTable k;
        for (char c = 'a'; c <= 'z'; ++c) k.add(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) {
            k.add(std::string(1, c));
            k.alias(std::string("Alpha") + c, std::string(1, c));
        }
        for (const char* n : {"Space", "Escape", "Return", "Tab", "Backspace", "Delete", "Insert", "Home", "End",
                              "PageUp", "PageDown", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
                              "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
                              "Minus", "Equals", "Comma", "Period", "Slash", "Backslash", "Semicolon", "Quote",
                              "LeftBracket", "RightBracket", "BackQuote"})
            k.add(n);
        for (int i = 1; i <= 12; ++i) k.add("F" + std::to_string(i));
        for (int i = 0; i <= 9; ++i) k.add("Keypad" + std::to_string(i));
        k.alias("Back", "Escape");
        k.alias("Esc", "Escape");
        k.alias("Enter", "Return");
        k.alias("Up", "UpArrow");
        k.alias("Down", "DownArrow");
        k.alias("Left", "LeftArrow");
        k.alias("Right", "RightArrow");
        k.alias("Shift", "LeftShift");
        k.alias("Ctrl", "LeftControl");
        k.alias("Control", "LeftControl");
        k.alias("Alt", "LeftAlt");
        return k;
    }();
    return t;
}

void warn_once(std::string_view kind, std::string_view name) {
    // The name goes into the key as the caller spelled it, so two spellings of one unknown name
    // are logged separately.
    std::string key = std::string(kind) + ":" + std::string(name);
    if (st().warned.insert(key).second)
        log::warning("input: unknown " + std::string(kind) + " name '" + std::string(name) + "'");
}

// Returns -1 for an unknown name. Callers that take names from outside test for it before they use
// key_switch, which does not check its index.
int key_index(std::string_view name, bool warn = true) {
    auto& t = keys();
    auto it = t.by_name.find(detail::normalize(name));
    if (it != t.by_name.end()) return it->second;
    if (warn) warn_once("key", name);
    return -1;
}

Switch& key_switch(int i) {
    auto& s = st();
    // The whole table's size is allocated in one step, so later calls do not move the switches and
    // references to them hold until a reset.
    if (s.keys.size() < keys().names.size()) s.keys.resize(keys().names.size());
    return s.keys[static_cast<size_t>(i)];
}

// The test against 0 matters before the first Input phase: the frame number is then 0 as well, and
// a switch that was never pressed would otherwise read as just pressed.
bool down_now(const Switch& s) { return s.down != 0 && s.down == st().frame; }
bool up_now(const Switch& s) { return s.up != 0 && s.up == st().frame; }

void press(Switch& s) {
    // Only a change from up to down records an edge. Repeated down events for a held key therefore
    // do not make it read as newly pressed.
    if (!s.held) {
        s.held = true;
        s.down = st().frame;
    }
}
void release(Switch& s) {
    if (s.held) {
        s.held = false;
        s.up = st().frame;
    }
}

void enqueue(Event e) { st().queue.push_back(std::move(e)); }

bool valid_button(int b) { return b >= 0 && b < 3; }

// ---------------------------------------------------------------------------------------------
// Fingers

Touch* find_live_touch(int id) {
    // A finger can lift and go down again within one frame, which leaves an ended entry and a new
    // one with the same id. Skipping ended entries makes events act on the new one.
    for (auto& t : st().touches)
        if (t.finger_id == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void finger_down(int id, Vec2 p) {
    auto& s = st();
    if (Touch* t = find_live_touch(id)) {  // already down: treat as a move
        t->position = p;
        return;
    }
    Touch t;
    t.finger_id = id;
    t.position = p;
    t.phase = TouchPhase::Began;
    // settle_touches compares this with the current frame to keep the phase at Began and the delta
    // at zero, even if move events follow in the same frame.
    t.began_frame = s.frame;
    s.touches.push_back(t);
    s.touch_start.push_back(p);
}

void finger_move(int id, Vec2 p) {
    if (Touch* t = find_live_touch(id)) t->position = p;
}

void finger_up(int id, Vec2 p, bool cancel = false) {
    // The entry is only marked here. It stays in the list for the rest of the frame, so the lift
    // can be seen, and age_touches drops it at the start of the next one.
    if (Touch* t = find_live_touch(id)) {
        t->position = p;
        t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    }
}

// Phases and deltas once every event of the frame is in.
void settle_touches() {
    auto& s = st();
    for (size_t i = 0; i < s.touches.size(); ++i) {
        Touch& t = s.touches[i];
        // Measured from the start of the frame, not from the last event: a touch that starts at
        // (100, 50) and moves to (110, 50) and then (130, 60) gets (30, 10).
        t.delta_position = t.began_frame == s.frame ? Vec2{} : t.position - s.touch_start[i];
        // A lifted touch keeps its final phase, but its delta has already been set above, so the
        // last movement before the lift is not lost.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        if (t.began_frame == s.frame) t.phase = TouchPhase::Began;
        else t.phase = t.delta_position == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
}

// Drops the fingers that lifted last frame and marks where the others start this frame.
void age_touches() {
    auto& s = st();
    // Must run before the frame's events are applied, or fingers lifting in this frame would be
    // dropped before anyone could read them. Claims go together with their touches, so a finger
    // that later reuses the id can be claimed afresh.
    std::vector<Touch> kept;
    for (auto& t : s.touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) kept.push_back(t);
        else s.claimed.erase(t.finger_id);
    s.touches = std::move(kept);
    // Rebuilt from the surviving touches to keep the indices in step. Their current positions
    // become the base for this frame's deltas.
    s.touch_start.clear();
    for (auto& t : s.touches) s.touch_start.push_back(t.position);
}

// ---------------------------------------------------------------------------------------------
// The frame step

void apply(const Event& e) {
    auto& s = st();
    switch (e.kind) {
    case EvKind::KeyDown: press(key_switch(e.code)); break;
    case EvKind::KeyUp: release(key_switch(e.code)); break;
    case EvKind::KeyPress:
        press(key_switch(e.code));
        // The release is owed even when the key was held before, so press_key on a held key lets
        // it go one frame later.
        s.carry.emplace_back(EvKind::KeyUp, e.code);
        break;
    // operator[] creates the switch on first use; until then button_switch answers for the name
    // with a shared empty one.
    case EvKind::ButtonDown: press(s.buttons[e.name]); break;
    case EvKind::ButtonUp: release(s.buttons[e.name]); break;
    case EvKind::ButtonPress: {
        press(s.buttons[e.name]);
        Event up(EvKind::ButtonUp);
        up.name = e.name;
        s.carry.push_back(up);
        break;
    }
    // The index is not checked here; set_mouse_button and press_mouse_button refuse anything
    // outside 0 to 2 before they queue an event.
    case EvKind::MouseDown: press(s.mouse[e.code]); break;
    case EvKind::MouseUp: release(s.mouse[e.code]); break;
    case EvKind::MousePress:
        press(s.mouse[e.code]);
        s.carry.emplace_back(EvKind::MouseUp, e.code);
        break;
    case EvKind::Pointer:
        // Must come before mouse_pos is overwritten. Several moves in a frame add up: from x = 10
        // to 15 and then 25 gives 15. Down and Up set the position without adding movement, so a
        // tap elsewhere on the screen does not swing the mouse axes.
        if (e.phase == PointerPhase::Move) s.mouse_delta += e.pos - s.mouse_pos;
        s.mouse_pos = e.pos;
        if (e.phase == PointerPhase::Down) {
            s.pointer_down = true;
            press(s.mouse[0]);
            finger_down(0, e.pos);
        } else if (e.phase == PointerPhase::Move) {
            // Has no effect while finger 0 is up, which is what makes a Move without a Down a
            // plain hover.
            finger_move(0, e.pos);
        } else {
            s.pointer_down = false;
            release(s.mouse[0]);
            finger_up(0, e.pos);
        }
        break;
    case EvKind::Touches: {
        // Missing fingers are ended first. The loop at the end then passes each listed finger to
        // finger_down, which moves a live one and begins a new one.
        std::vector<int> ids;
        for (auto& f : e.fingers) ids.push_back(f.finger_id);
        for (auto& t : s.touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled &&
                std::find(ids.begin(), ids.end(), t.finger_id) == ids.end())
                t.phase = TouchPhase::Ended;
        // Finger 0 is also the primary pointer, so a list without it has to release mouse button 0
        // too, or the button would stay held with no finger behind it.
        if (std::find(ids.begin(), ids.end(), 0) == ids.end() && s.pointer_down) {
            s.pointer_down = false;
            release(s.mouse[0]);
        }
        for (auto& f : e.fingers) finger_down(f.finger_id, f.position);
        break;
    }
    case EvKind::Scroll: s.scroll += e.value; break;
    case EvKind::Axis: s.axes[e.name] = e.value; break;
    // Takes effect at its place in the queue: events recorded after it in the same frame still
    // apply.
    case EvKind::ReleaseAll:
        for (auto& k : s.keys) release(k);
        for (auto& [n, b] : s.buttons) release(b);
        for (auto& m : s.mouse) release(m);
        for (auto& t : s.touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) t.phase = TouchPhase::Canceled;
        s.pointer_down = false;
        s.axes.clear();
        // The owed releases have nothing left to release. Keeping them would do harm: after
        // press_key, release_all and set_key(down) on one key in one frame, the old release would
        // let the key go again a frame later.
        s.carry.clear();
        break;
    }
}

float move_towards(float v, float target, float step) {
    // Landing exactly on the target avoids overshoot, so a resting axis reads exactly 0 and a full
    // one exactly 1 or -1.
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

// The usual key-axis easing: toward a held direction at the sensitivity, back to rest at the gravity,
// and straight to 0 when the direction reverses.
void ease(KeyAxis& a, float target, float dt) {
    a.raw = target;
    // With value 1, target -1 and dt 0.1, the value drops to 0 and then moves by 3 x 0.1 to -0.3;
    // without this line it would only come down to 0.7.
    if (target != 0 && a.value != 0 && (target > 0) != (a.value > 0)) a.value = 0;
    // At 60 frames per second a step is 3 / 60 = 0.05, so an axis needs about 20 frames, a third
    // of a second, from rest to full.
    a.value = move_towards(a.value, target, (target != 0 ? kAxisSensitivity : kAxisGravity) * dt);
}

float key_dir(const char* plus1, const char* plus2, const char* minus1, const char* minus2) {
    // key_index gives -1 for a name missing from the table and key_switch would index with it, so
    // the names passed in must be real key names.
    auto held = [](const char* n) { return key_switch(key_index(n)).held; };
    // Two keys for the same direction still count as 1, and opposite directions held together
    // cancel to 0.
    float v = 0;
    if (held(plus1) || held(plus2)) v += 1;
    if (held(minus1) || held(minus2)) v -= 1;
    return v;
}

void frame_step() {
    auto& s = st();
    // The number advances before any event is applied, because press and release stamp their edges
    // with it and the queries compare against it until the next Input phase.
    ++s.frame;
    s.in_hook = true;
    age_touches();
    s.mouse_delta = {};
    s.scroll = 0;

    std::vector<Event>& events = s.applying;
    events.clear();
    // The swap empties carry before events are applied, so the releases that apply() adds to it
    // wait for the next frame instead of joining this one.
    events.swap(s.carry);
    // Carried releases go ahead of new injections. If press_key is called for the same key in two
    // consecutive frames, the second frame releases and then presses it, so both edges show and
    // the key reads as held.
    for (auto& e : s.queue) events.push_back(std::move(e));
    s.queue.clear();
    for (auto& e : events) apply(e);
    events.clear();
    // Phases and deltas need every event of the frame, and they are final before the controls
    // below run.
    settle_touches();

    float dt = Time::unscaled_delta_time();
    // A zero step leaves the eased values where they are, apart from the jump to 0 on a reversal.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    auto inj = [&](const char* n) {
        auto it = s.axes.find(n);
        return it == s.axes.end() ? 0.0f : it->second;
    };
    // The injected value is added to the keys before clamping: D held with -0.4 injected gives
    // 0.6, and with +0.5 it stays at 1. The raw reading can therefore be a fraction while a value
    // is injected.
    ease(s.horizontal, std::clamp(key_dir("d", "RightArrow", "a", "LeftArrow") + inj("horizontal"), -1.0f, 1.0f), dt);
    ease(s.vertical, std::clamp(key_dir("w", "UpArrow", "s", "DownArrow") + inj("vertical"), -1.0f, 1.0f), dt);

    // Controls take fingers in the order they were enabled; look pads last, as they may cover the
    // whole screen behind the other controls.
    std::erase_if(s.controls, [](const Ref<Behaviour>& r) { return !r; });
    auto& controls = s.running_controls;  // a control may disable itself while it runs
    // add_control and remove_control change s.controls, so looping over that list directly could
    // invalidate the loop. The enabled test is repeated for each control because one that ran
    // earlier may have switched off a later one.
    controls.assign(s.controls.begin(), s.controls.end());
    for (auto& c : controls)
        if (c && c->is_active_and_enabled()) {
            if (auto* j = dynamic_cast<Joystick*>(c.get())) j->process_input();
            else if (auto* b = dynamic_cast<TouchButton*>(c.get())) b->process_input();
        }
    for (auto& c : controls)
        if (c && c->is_active_and_enabled())
            if (auto* p = dynamic_cast<TouchPad*>(c.get())) p->process_input();
    s.in_hook = false;
}

// The axis value a live kit control gives the name, if one feeds it.
// Whether a name reads as the already normalised n, without building its normal form.
bool same_normalized(std::string_view raw, const std::string& n) {
    // Must skip and lower-case the same characters as detail::normalize_into, or a control would
    // stop feeding an axis whose name is spelled with, say, an underscore. "Mouse_X" matches
    // "mousex".
    size_t k = 0;
    for (char c : raw) {
        if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
        char low = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (k >= n.size() || n[k] != low) return false;
        ++k;
    }
    // Rejects a raw name that is only the beginning of n, such as "mouse" against "mousex".
    return k == n.size();
}

bool control_axis(const std::string& n, float& out) {
    // The first enabled control that feeds the name wins, in the order the controls were added. It
    // wins even when its value is 0, so the caller does not fall back to the injected value.
    for (auto& c : st().controls) {
        Behaviour* b = c.get();
        if (!b || !b->is_active_and_enabled()) continue;
        const JoystickAxis* h = nullptr;
        const JoystickAxis* v = nullptr;
        if (auto* j = dynamic_cast<Joystick*>(b)) { h = &j->horizontal; v = &j->vertical; }
        else if (auto* p = dynamic_cast<TouchPad*>(b)) { h = &p->horizontal; v = &p->vertical; }
        else continue;
        if (same_normalized(h->axis, n)) { out = h->value; return true; }
        if (same_normalized(v->axis, n)) { out = v->value; return true; }
    }
    return false;
}

float axis_value(std::string_view name, bool raw) {
    auto& s = st();
    static thread_local std::string n;  // kept between calls: reading an axis allocates nothing
    detail::normalize_into(n, name);
    // Unknown names stop here, before controls are asked, so an axis named by a control must also
    // be in axis_names() to be readable.
    if (!axis_names().count(n)) {
        warn_once("axis", name);
        return 0;
    }
    float v = 0;
    if (control_axis(n, v)) return v;
    // These two return without adding the injected value, since frame_step has already mixed it
    // in; adding it again would count it twice.
    if (n == "horizontal") return raw ? s.horizontal.raw : s.horizontal.value;
    if (n == "vertical") return raw ? s.vertical.raw : s.vertical.value;
    float injected = detail::injected_axis(n);
    // With the default sensitivity of 0.1, 20 pixels of movement read as 2, plus whatever is
    // injected.
    if (n == "mousex") return s.mouse_delta.x * s.sensitivity + injected;
    if (n == "mousey") return s.mouse_delta.y * s.sensitivity + injected;
    if (n == "mousescrollwheel") return s.scroll + injected;
    return injected;
}

const Switch* button_switch(std::string_view name) {
    std::string n = detail::normalize(name);
    if (!button_names().count(n)) {
        warn_once("button", name);
        return nullptr;
    }
    // Stands for a known button that has not been pressed since the last reset, so a query adds no
    // entry to the map. A null result is kept for unknown names.
    static const Switch none;
    auto it = st().buttons.find(n);
    return it == st().buttons.end() ? &none : &it->second;
}

const Switch* mouse_switch(int b) {
    if (valid_button(b)) return &st().mouse[static_cast<size_t>(b)];
    warn_once("mouse button", std::to_string(b));
    return nullptr;
}

// Drops everything held, queued or injected, the list of controls and the settings, and puts the
// frame number back to 0. Defined names and the UI query live outside State and remain.
void reset_state() { st() = State{}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared with the kit

void detail::normalize_into(std::string& out, std::string_view name) {
    // The output is cleared before the input is read, so name must not be a view into out. Only A
    // to Z are lowered and other bytes pass unchanged: "Left_Shift" and "left-shift" both give
    // "leftshift".
    out.clear();
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
}

std::string detail::normalize(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    normalize_into(out, name);
    return out;
}

float detail::injected_axis(std::string_view name) {
    auto& a = st().axes;
    // Separate from the buffer in axis_value, which passes its own as name; with a shared one, the
    // name would be cleared before it was read.
    static thread_local std::string n;
    normalize_into(n, name);
    auto it = a.find(n);
    return it == a.end() ? 0.0f : it->second;
}

bool detail::finger_claimed(int id) { return st().claimed.count(id) != 0; }
void detail::claim_finger(int id) { st().claimed.insert(id); }
void detail::free_finger(int id) { st().claimed.erase(id); }

void detail::kit_button(std::string_view name, bool down) {
    std::string n = normalize(name);
    // Defines the name on first use, so a kit button works with a name nobody has defined.
    button_names().insert(n);
    // During the Input phase the switch changes at once, so the edge carries this frame's number
    // and is seen in this frame. At other times the change is queued, so that no frame sees it
    // halfway through.
    if (st().in_hook) {
        if (down) press(st().buttons[n]);
        else release(st().buttons[n]);
    } else {
        Event e(down ? EvKind::ButtonDown : EvKind::ButtonUp);
        e.name = n;
        enqueue(std::move(e));
    }
}

void detail::add_control(Behaviour* c) {
    auto& v = st().controls;
    // Adding a control twice keeps its first place, so it does not run twice per frame. One that
    // was removed and is added again goes to the end and gets fingers after the others.
    for (auto& r : v)
        if (r.get() == c) return;
    v.push_back(Ref<Behaviour>(c));
}

void detail::remove_control(Behaviour* c) {
    // Also clears out empty references met along the way.
    std::erase_if(st().controls, [c](const Ref<Behaviour>& r) { return !r || r.get() == c; });
}

// ---------------------------------------------------------------------------------------------
// Queries

bool get_key(std::string_view name) {
    int i = key_index(name);
    return i >= 0 && key_switch(i).held;
}
bool get_key_down(std::string_view name) {
    int i = key_index(name);
    return i >= 0 && down_now(key_switch(i));
}
bool get_key_up(std::string_view name) {
    int i = key_index(name);
    return i >= 0 && up_now(key_switch(i));
}
bool is_key_name(std::string_view name) { return key_index(name, false) >= 0; }

float get_axis(std::string_view name) { return axis_value(name, false); }
float get_axis_raw(std::string_view name) { return axis_value(name, true); }
bool is_axis_name(std::string_view name) { return axis_names().count(detail::normalize(name)) != 0; }

bool get_button(std::string_view name) {
    auto* s = button_switch(name);
    return s && s->held;
}
bool get_button_down(std::string_view name) {
    auto* s = button_switch(name);
    return s && down_now(*s);
}
bool get_button_up(std::string_view name) {
    auto* s = button_switch(name);
    return s && up_now(*s);
}
bool is_button_name(std::string_view name) { return button_names().count(detail::normalize(name)) != 0; }

void define_axis(std::string_view name) {
    std::string n = detail::normalize(name);
    // A name made only of spaces, underscores, hyphens or tabs normalises to nothing and is
    // ignored.
    if (!n.empty()) axis_names().insert(n);
}
void define_button(std::string_view name) {
    std::string n = detail::normalize(name);
    if (!n.empty()) button_names().insert(n);
}

float mouse_sensitivity() { return st().sensitivity; }
void set_mouse_sensitivity(float s) {
    // A non-finite value is ignored and the previous sensitivity stays.
    if (std::isfinite(s)) st().sensitivity = s;
}

bool get_mouse_button(int b) {
    auto* s = mouse_switch(b);
    return s && s->held;
}
bool get_mouse_button_down(int b) {
    auto* s = mouse_switch(b);
    return s && down_now(*s);
}
bool get_mouse_button_up(int b) {
    auto* s = mouse_switch(b);
    return s && up_now(*s);
}
Vec2 mouse_position() { return st().mouse_pos; }
Vec2 mouse_scroll_delta() { return {0, st().scroll}; }

// Counts the fingers that lifted in this frame as well, since they stay listed until the next
// Input phase.
int touch_count() { return static_cast<int>(st().touches.size()); }
Touch get_touch(int index) {
    auto& t = st().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        warn_once("touch index", std::to_string(index));
        return Touch{};
    }
    return t[static_cast<size_t>(index)];
}
// Refers to the live list, which the next Input phase rewrites; copy what has to last longer than
// the frame.
const std::vector<Touch>& touches() { return st().touches; }

bool pointer_over_ui() {
    auto& s = st();
    Vec2 p = s.mouse_pos;
    // A registered query replaces the flag entirely; the flag counts only while the query is
    // empty.
    if (over_ui_query() ? over_ui_query()(p) : s.over_ui) return true;
    for (auto& c : s.controls) {
        Behaviour* b = c.get();
        if (!b || !b->is_active_and_enabled()) continue;
        // Only joysticks and buttons are tested. A look pad does not count as UI here, so a
        // pointer over nothing but a pad still reads as off the interface.
        if (auto* j = dynamic_cast<Joystick*>(b); j && j->area.contains(p)) return true;
        if (auto* k = dynamic_cast<TouchButton*>(b); k && k->area.contains(p)) return true;
    }
    return false;
}
void set_pointer_over_ui(bool over) { st().over_ui = over; }
void set_pointer_over_ui_query(std::function<bool(Vec2)> q) { over_ui_query() = std::move(q); }

CursorLock cursor_lock() { return st().lock; }
void set_cursor_lock(CursorLock m) { st().lock = m; }
bool cursor_visible() { return st().cursor_visible; }
void set_cursor_visible(bool v) { st().cursor_visible = v; }

// ---------------------------------------------------------------------------------------------
// Injection

bool press_key(std::string_view name) {
    // The name is resolved right away, so an unknown one is reported to the caller and only a
    // valid index enters the queue.
    int i = key_index(name);
    if (i < 0) return false;
    enqueue(Event(EvKind::KeyPress, i));
    return true;
}

bool set_key(std::string_view name, bool down) {
    int i = key_index(name);
    if (i < 0) return false;
    enqueue(Event(down ? EvKind::KeyDown : EvKind::KeyUp, i));
    return true;
}

bool set_axis(std::string_view name, float value) {
    std::string n = detail::normalize(name);
    if (!axis_names().count(n)) {
        warn_once("axis", name);
        return false;
    }
    // A NaN would pass through the clamp in frame_step, whose comparisons are false for it, and
    // come out as the raw axis value.
    if (!std::isfinite(value)) {
        log::warning("input: refused a non-finite value for axis '" + std::string(name) + "'");
        return false;
    }
    Event e(EvKind::Axis);
    e.name = n;
    e.value = value;
    enqueue(std::move(e));
    return true;
}

bool press_button(std::string_view name) {
    std::string n = detail::normalize(name);
    if (!button_names().count(n)) {
        warn_once("button", name);
        return false;
    }
    Event e(EvKind::ButtonPress);
    e.name = n;
    enqueue(std::move(e));
    return true;
}

bool set_button(std::string_view name, bool down) {
    std::string n = detail::normalize(name);
    if (!button_names().count(n)) {
        warn_once("button", name);
        return false;
    }
    Event e(down ? EvKind::ButtonDown : EvKind::ButtonUp);
    e.name = n;
    enqueue(std::move(e));
    return true;
}

void pointer(float x, float y, PointerPhase phase) {
    // A non-finite position would stay in mouse_pos and spoil the delta of the next Move, which is
    // measured from it.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        log::warning("input: refused a non-finite pointer position");
        return;
    }
    Event e(EvKind::Pointer);
    e.pos = {x, y};
    e.phase = phase;
    enqueue(std::move(e));
}

void press_mouse_button(int button) {
    if (!valid_button(button)) {
        warn_once("mouse button", std::to_string(button));
        return;
    }
    enqueue(Event(EvKind::MousePress, button));
}

bool set_mouse_button(int button, bool down) {
    if (!valid_button(button)) {
        warn_once("mouse button", std::to_string(button));
        return false;
    }
    enqueue(Event(down ? EvKind::MouseDown : EvKind::MouseUp, button));
    return true;
}

void scroll(float delta) {
    // Several scrolls queued for the same frame add up when they are applied.
    if (!std::isfinite(delta)) return;
    Event e(EvKind::Scroll);
    e.value = delta;
    enqueue(std::move(e));
}

void set_touches(std::span<const TouchPoint> fingers) {
    Event e(EvKind::Touches);
    for (auto& f : fingers) {
        // A refused finger is left out of the event, so it counts as missing, and a finger already
        // down with that id lifts.
        if (f.finger_id < 0 || !std::isfinite(f.position.x) || !std::isfinite(f.position.y)) {
            log::warning("input: refused a finger with id " + std::to_string(f.finger_id) + " or a non-finite position");
            continue;
        }
        bool dup = false;
        // The first entry for an id wins: ids 1, 2, 1 keep the first position given for 1.
        for (auto& g : e.fingers) dup = dup || g.finger_id == f.finger_id;
        if (!dup) e.fingers.push_back(f);
    }
    // Queued even when no finger is left in it, because an empty list is what lifts every finger.
    enqueue(std::move(e));
}

void release_all() { enqueue(Event(EvKind::ReleaseAll)); }

uint64_t frame() { return st().frame; }

}  // namespace eng::input

namespace eng {

void register_input_module() {
    // A second Input hook would run frame_step twice per phase, and edges stamped by the first run
    // would already be a frame old when the game reads them.
    static bool done = false;
    if (done) return;
    done = true;
    register_type<input::Joystick>();
    register_type<input::TouchButton>();
    register_type<input::TouchPad>();
    register_type<input::TouchControls>();
    Engine::add_hook(Phase::Input, [] { input::frame_step(); });
    Engine::add_reset_hook([] { input::reset_state(); });
}

}  // namespace eng
