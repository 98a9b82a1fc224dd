/*
 * Turns the primary mouse button into press, drag and release calls on one component at a time. A
 * press runs the hit test once and keeps the result in shared state, so later frames reach that
 * component without testing its rectangle again.
 */
#include "platform/pointer_events.h"

#include "platform/input.h"
#include "platform/ui.h"

namespace eng {

namespace {

struct State {
    Ref<Component> pressed;
    Vec2 press_position, last;
};
State& state() {
    static State s;
    return s;
}

// The topmost active handler whose rectangle holds the point: higher canvas sort order first, then
// the later created.
Component* handler_at(Vec2 p) {
    Component* best = nullptr;
    int best_order = 0;
    for (GameObject* g : all_objects(false)) {
        auto* rt = g->get_component<ui::RectTransform>();
        if (!rt || !rt->canvas() || !rt->contains_screen_point(p)) continue;
        for (auto& c : g->components()) {
            if (c->is_destroying() || !dynamic_cast<PointerHandler*>(c.get())) continue;
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && !b->enabled()) continue;
            ui::Canvas* canvas = rt->canvas();
            int order = canvas ? canvas->sort_order : 0;
            // The null test lets a lone canvas of order -1 win over the initial 0; with orders 2,
            // 5, 5 the third visited wins.
            if (!best || order >= best_order) {
                best = c.get();
                best_order = order;
            }
        }
    }
    return best;
}

void dispatch() {
    State& s = state();
    Vec2 p = input::mouse_position();
    PointerEventData e;
    e.position = p;
    if (input::get_mouse_button_down(0)) {
        Component* c = handler_at(p);
        // Stored before the callback, so pressed() already answers inside it; a miss stores null
        // and silences the frames until the next press.
        s.pressed = c;
        s.press_position = p;
        s.last = p;
        if (c) {
            e.press_position = p;
            dynamic_cast<PointerHandler*>(c)->on_pointer_down(e);
        }
        return;
    }
    Component* c = s.pressed.get();
    if (!c) return;
    e.press_position = s.press_position;
    e.delta = p - s.last;
    if (input::get_mouse_button(0)) {
        if (e.delta.x != 0 || e.delta.y != 0) dynamic_cast<PointerHandler*>(c)->on_drag(e);
        s.last = p;
    } else {
        // Movement in the release frame arrives only here: from x 100 to 130 gives delta 30 and no
        // drag.
        dynamic_cast<PointerHandler*>(c)->on_pointer_up(e);
        s.pressed.reset();
    }
}

}  // namespace

Component* pointer_events::pressed() { return state().pressed.get(); }

void register_pointer_events_module() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::add_hook(Phase::Input, dispatch);
    // Drops a press in progress, so a button still held sends nothing more.
    Engine::add_reset_hook([] { state() = State{}; });
}

}  // namespace eng
