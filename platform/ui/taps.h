// Taps on objects in the world: a press and a release of the primary pointer over the same collider,
// seen through the main camera, reach the tap handlers on that collider's object. A press that the
// interface takes (a control, a canvas graphic, a GUI button) is no tap on the world behind it.
//
//   class LevelIcon : public eng::Behaviour, public eng::ui::TapHandler {
//       void on_tap() override { open_level(); }
//   };
//   ...the object carries a collider; ui::click("/Map/Icon 3") taps it as well.
#pragma once
#include <optional>

#include "platform/engine.h"
#include "platform/core/events.h"

namespace eng {
template <class T> class TypeBuilder;
}

namespace eng::ui {

// A component that wants taps on its object also derives from this. Only active, enabled handlers hear.
class TapHandler {
public:
    virtual ~TapHandler() = default;
    virtual void on_tap_down() {}  // the press went down over this object's collider
    virtual void on_tap() = 0;     // pressed and released over the same collider
};

// A tap handler whose taps are bound in the scene file ("UI.WorldTap", its "on_tap" calls), the
// world objects' counterpart of UI.PointerClick.
class WorldTap : public Behaviour, public TapHandler {
public:
    Event on_tap_event;
    void on_tap() override { on_tap_event.invoke(); }
    static void describe(TypeBuilder<WorldTap>& t);
};

// The object whose collider the main camera sees at a screen point (the nearest), or null.
GameObject* object_at_screen_point(Vec2 screen);
// Where an object is on the screen: the centre of its rect transform's rectangle, else its position
// through the main camera when it lies in front of it; nullopt when neither.
std::optional<Vec2> screen_point_of(const GameObject& g);
// Calls on_tap of every active, enabled tap handler on the object; false when there is none.
bool tap(GameObject& g);
bool has_tap_handler(const GameObject& g);

}  // namespace eng::ui
