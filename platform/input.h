// Input: keys, named axes and buttons, the mouse, touches, and the touch-control kit (on-screen
// joysticks, buttons and look pads read through the named axes).
//
// Everything the game reads is a snapshot taken once per frame, in the Input phase: a key that went
// down reads as down for exactly that frame, whatever the order of components. The runner and tests
// inject input through the functions under "Injection"; what they inject is applied at the next
// Input phase, so a whole frame sees it the same way.
//
// Names of keys, axes and buttons ignore case, spaces and underscores ("LeftShift", "left shift").
// An unknown name logs one warning (once per name) and reads as released / 0.
//
// Screen positions are in pixels with the origin at the bottom-left corner, y up.
//
//   if (eng::input::get_key_down("Escape")) pause();           // the phone's back key is Escape
//   float h = eng::input::get_axis("Horizontal");              // A/D and arrows, smoothed
//   float v = eng::input::get_axis("QvxJoystickVertical");     // the on-screen joystick
//   if (eng::input::get_button_down("Jump")) attack();          // the touch kit's button
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace eng {

template <class T> class TypeBuilder;
template <class R> class RecordBuilder;

namespace input {

// ---------------------------------------------------------------------------------------------
// Keys: letters "a".."z", digits "0".."9", "Space", "Escape" (also "Back"), "Return" (also "Enter"),
// "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown", "UpArrow",
// "DownArrow", "LeftArrow", "RightArrow", "LeftShift", "RightShift", "LeftControl",
// "RightControl", "LeftAlt", "RightAlt", "F1".."F12", "Keypad0".."Keypad9", "Minus", "Equals",
// "Comma", "Period", "Slash", "Backslash", "Semicolon", "Quote", "LeftBracket", "RightBracket",
// "BackQuote".

bool get_key(std::string_view name);       // held
bool get_key_down(std::string_view name);  // went down this frame
bool get_key_up(std::string_view name);    // went up this frame
bool is_key_name(std::string_view name);   // no warning

// ---------------------------------------------------------------------------------------------
// Named axes:
//   "Horizontal", "Vertical"       D/Right arrow +1, A/Left arrow -1 (W/Up, S/Down); get_axis eases
//                                  toward the keys at 3 units/s and drops to 0 when they reverse
//   "Mouse X", "Mouse Y"           pointer movement this frame in pixels x mouse_sensitivity()
//   "Mouse ScrollWheel"            wheel movement this frame
//   "QvxJoystickHorizontal", "QvxJoystickVertical", "QvxFreeLookHorizontal",
//   "QvxFreeLookVertical"          fed by the touch kit (or injected)
// An axis that a touch-kit control feeds reads that control's value while the control is active;
// otherwise it reads the injected value. Axes named by kit components or define_axis also exist.
float get_axis(std::string_view name);
float get_axis_raw(std::string_view name);  // no easing: -1, 0 or 1 for the key axes
bool is_axis_name(std::string_view name);

// Named (virtual) buttons: "Jump", plus any a kit button or define_button names.
bool get_button(std::string_view name);
bool get_button_down(std::string_view name);
bool get_button_up(std::string_view name);
bool is_button_name(std::string_view name);

// Game-defined axis and button names (the kit's components define theirs when they load).
void define_axis(std::string_view name);
void define_button(std::string_view name);

float mouse_sensitivity();  // axis units per pixel of pointer movement; 0.1
void set_mouse_sensitivity(float s);

// ---------------------------------------------------------------------------------------------
// Mouse: button 0 left (the primary pointer), 1 right, 2 middle.

bool get_mouse_button(int button);
bool get_mouse_button_down(int button);
bool get_mouse_button_up(int button);
Vec2 mouse_position();
Vec2 mouse_scroll_delta();  // this frame

// ---------------------------------------------------------------------------------------------
// Touches: every finger on the screen this frame, in the order they went down. A finger that lifted
// is listed once more with phase Ended, in the frame it lifted.

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = -1;
    Vec2 position;
    Vec2 delta_position;  // movement since the last frame; zero in the frame it began
    TouchPhase phase = TouchPhase::Ended;
    uint64_t began_frame = 0;  // input frame it went down in (a finger can begin and end in one frame)
};

int touch_count();
Touch get_touch(int index);  // an empty touch (finger -1, logged) when out of range
const std::vector<Touch>& touches();

// ---------------------------------------------------------------------------------------------
// Pointer over the user interface: the UI module either sets a flag or registers a query; the touch
// kit's own controls count as well.

bool pointer_over_ui();
void set_pointer_over_ui(bool over);
void set_pointer_over_ui_query(std::function<bool(Vec2 screen_point)> query);  // empty: use the flag

// ---------------------------------------------------------------------------------------------
// Cursor (stored; a window build applies it).

enum class CursorLock { None, Locked, Confined };
CursorLock cursor_lock();
void set_cursor_lock(CursorLock mode);
bool cursor_visible();
void set_cursor_visible(bool visible);

// ---------------------------------------------------------------------------------------------
// Injection (runner and tests). False, with a warning, for unknown names.

bool press_key(std::string_view name);              // down next frame, up the frame after
bool set_key(std::string_view name, bool down);     // held until set again
bool set_axis(std::string_view name, float value);  // held until set again; NaN is refused
bool press_button(std::string_view name);           // down next frame, up the frame after
bool set_button(std::string_view name, bool down);

// The primary pointer: moves the mouse, drives mouse button 0 and finger 0. A Move while the pointer
// is up only moves the mouse (hover).
enum class PointerPhase { Down, Move, Up };
void pointer(float x, float y, PointerPhase phase);
void press_mouse_button(int button);  // 1 or 2 (or 0): down next frame, up the frame after
bool set_mouse_button(int button, bool down);
void scroll(float delta);  // "Mouse ScrollWheel" for one frame

// Every finger on the screen from the next frame on (pinch tests): new ids begin, known ids move,
// missing ids lift. Finger ids are >= 0; an empty list lifts every finger, finger 0 included.
struct TouchPoint {
    int finger_id = 0;
    Vec2 position;
};
void set_touches(std::span<const TouchPoint> fingers);

// Lets go of everything held: keys, buttons, mouse buttons, fingers, injected axes (the app going to
// the background). Applied at the next Input phase like any injection.
void release_all();

// The number of Input phases run since the last reset.
uint64_t frame();

// ---------------------------------------------------------------------------------------------
// The touch-control kit. A control takes the fingers that go down inside its screen rectangle;
// kit controls sit under a TouchControls root on the touch canvas (their pictures are plain UI).

// One axis of a joystick: the named axis it feeds, and a speed that scales its value (0 freezes it).
struct JoystickAxis {
    std::string axis;
    float speed = 1;
    bool invert = false;
    float value = 0;  // deflection (-1..1) x speed; set every frame
    static void describe(RecordBuilder<JoystickAxis>& b);
};

// An on-screen stick. Deflection is the finger's offset from the centre of `area` divided by
// `radius`, at most 1 long. While no finger holds it, an injected value of its axis name moves it.
class Joystick : public Behaviour {
public:
    Rect area{20, 20, 240, 240};
    float radius = 0;       // pixels for full deflection; 0: half the smaller side of the area
    float dead_zone = 0;    // deflection shorter than this reads as 0
    bool floating = false;  // the centre is where the finger went down
    JoystickAxis horizontal{"QvxJoystickHorizontal"};
    JoystickAxis vertical{"QvxJoystickVertical"};

    Vec2 deflection() const { return deflection_; }
    bool dragging() const { return finger_ >= 0; }
    float horizontal_value() const { return horizontal.value; }
    float vertical_value() const { return vertical.value; }
    void set_horizontal_speed(float s) { horizontal.speed = s; }
    void set_vertical_speed(float s) { vertical.speed = s; }
    void release();  // lets go of the finger; the stick centres

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void process_input();  // the input module, each Input phase
    static void describe(TypeBuilder<Joystick>& t);

private:
    int finger_ = -1;
    Vec2 centre_;
    Vec2 deflection_;
};

// An on-screen button feeding a named button while a finger is on it.
class TouchButton : public Behaviour {
public:
    Rect area{0, 0, 160, 160};
    std::string button = "Jump";
    std::string normal_sprite;   // resource paths of its pictures (drawn by the UI)
    std::string pressed_sprite;

    bool pressed() const { return finger_ >= 0 || tapped_; }
    void release();

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void process_input();
    static void describe(TypeBuilder<TouchButton>& t);

private:
    int finger_ = -1;
    bool tapped_ = false;  // a finger went down and up in one frame: the button lets go next frame
    std::string held_;     // the button name pressed, in case `button` changes meanwhile
};

// A look pad: a finger dragged inside `area` feeds its movement this frame, scaled by sensitivity.
class TouchPad : public Behaviour {
public:
    Rect area{0, 0, 0, 0};  // zero size: the whole screen, outside the other controls
    float sensitivity = 0.1f;  // axis units per pixel
    JoystickAxis horizontal{"QvxFreeLookHorizontal"};
    JoystickAxis vertical{"QvxFreeLookVertical"};

    bool dragging() const { return finger_ >= 0; }
    void release();

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void process_input();
    static void describe(TypeBuilder<TouchPad>& t);

private:
    int finger_ = -1;
};

// The kit's root on the touch canvas: switches every control under it on and off for fingers.
class TouchControls : public Behaviour {
public:
    bool interactable = true;
    void set_interactable(bool on);  // off: the controls under it let go and ignore fingers
    void release_all();
    static void describe(TypeBuilder<TouchControls>& t);
};

}  // namespace input

using input::Joystick;
using input::TouchButton;
using input::TouchControls;
using input::TouchPad;

// Registers the touch-kit types ("Qvx.Joystick", "Qvx.Button", "Qvx.TouchPad", "Qvx.TouchControls"),
// the Input-phase hook and the reset hook. Idempotent.
void register_input_module();

}  // namespace eng
