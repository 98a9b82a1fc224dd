// Pointer-down, drag and pointer-up for components under a canvas. A component that derives from
// PointerHandler (beside its Behaviour base) and whose object has a rect transform gets the primary
// pointer's press when the press lands in its rectangle (the topmost canvas first), then every move
// while held as a drag, and the release, wherever the pointer is by then.
//
//   class Joystick : public eng::Behaviour, public eng::PointerHandler {
//       void on_pointer_down(const eng::PointerEventData& e) override { ... e.position ... }
//   };
#pragma once
#include "platform/engine.h"

namespace eng {

class Camera;

struct PointerEventData {
    Vec2 position;            // screen pixels, bottom-left origin
    Vec2 press_position;      // where the press began
    Vec2 delta;               // movement since the last event
    Ref<Camera> press_camera; // the camera of the pressed canvas; empty for screen overlays
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void on_pointer_down(const PointerEventData&) {}
    virtual void on_drag(const PointerEventData&) {}
    virtual void on_pointer_up(const PointerEventData&) {}
};

namespace pointer_events {
// The handler's component the current press went to, or null.
Component* pressed();
}  // namespace pointer_events

// Hooks the dispatch into the frame's input phase (after the input snapshot). Idempotent.
void register_pointer_events_module();

}  // namespace eng
