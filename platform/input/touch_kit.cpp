// The touch-control kit: on-screen joysticks, buttons and look pads. Each control claims the fingers
// that go down inside its screen rectangle and feeds named axes and buttons from them; the input
// module runs them in its Input phase, after the frame's fingers are known.
#include <cmath>

#include "platform/describe.h"
#include "platform/input.h"
#include "platform/input/internal.h"

namespace eng::input {
namespace {

// The finger's entry this frame: the live one, else the one that lifted this frame.
const Touch* touch_of(int finger) {
    // An ended entry is only remembered while the scan goes on, so a live entry with the same id
    // wins wherever it stands in the list. Null means the id is not listed at all, which the
    // callers treat like a lift.
    const Touch* ended = nullptr;
    for (auto& t : touches()) {
        if (t.finger_id != finger) continue;
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
        ended = &t;
    }
    return ended;
}

// Canceled counts as a lift too, so a finger the system takes away lets go of its control like one
// that was raised.
bool lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// The first free finger that went down inside the rectangle this frame (any finger when the
// rectangle is empty and `anywhere` is set).
const Touch* new_finger_in(const Rect& area, bool anywhere = false) {
    // Rect::contains is false for every point when a side is zero or less, so without this flag an
    // empty area would take no finger.
    bool whole = anywhere && (area.width <= 0 || area.height <= 0);
    // Only the frame of the touch-down counts: a finger that slides in from outside, or is let go
    // by a control in a later frame, is not picked up. The entry returned may already have lifted,
    // so callers check that themselves.
    for (auto& t : touches())
        if (t.began_frame == frame() && !detail::finger_claimed(t.finger_id) && (whole || area.contains(t.position)))
            return &t;
    return nullptr;
}

float signed_speed(const JoystickAxis& a) { return a.invert ? -a.speed : a.speed; }

}  // namespace

// A control with no TouchControls above it is never blocked.
bool detail::kit_blocked(const Component& control) {
    auto* root = control.get_component_in_parent<TouchControls>(true);
    return root && !root->interactable;
}

void JoystickAxis::describe(RecordBuilder<JoystickAxis>& b) {
    b.field("axis", &JoystickAxis::axis).field("speed", &JoystickAxis::speed).field("invert", &JoystickAxis::invert);
}

// ---------------------------------------------------------------------------------------------
// Joystick

void Joystick::awake() {
    define_axis(horizontal.axis);
    define_axis(vertical.axis);
}

// Calling awake again defines the axes under the names they hold now, in case they changed since
// the last enable.
void Joystick::on_enable() {
    awake();
    detail::add_control(this);
}

void Joystick::on_disable() {
    // The finger is given back before the control leaves the frame's list; a claim kept by a
    // disabled control would hide that finger from the others.
    release();
    detail::remove_control(this);
}

// Can be called with no finger held: it then just zeroes the outputs. The axis values are cleared
// here so that a blocked or disabled stick does not go on reporting its last push.
void Joystick::release() {
    if (finger_ >= 0) detail::free_finger(finger_);
    finger_ = -1;
    deflection_ = {};
    horizontal.value = vertical.value = 0;
}

// Runs once per frame in three steps: let go of a lifted finger, look for a new one, then turn the
// finger's offset or the injected values into axis values.
void Joystick::process_input() {
    // Returning here also skips the injected values, so a blocked stick reads zero from every
    // source.
    if (detail::kit_blocked(*this)) {
        release();
        return;
    }
    Vec2 finger_pos;
    if (finger_ >= 0) {
        const Touch* t = touch_of(finger_);
        if (!t || lifted(*t)) release();
        else finger_pos = t->position;
    }
    // Tested again rather than with an else, so a stick whose finger lifted this frame can take a
    // new one in the same frame. A touch that began and ended within the frame is passed over.
    if (finger_ < 0)
        if (const Touch* t = new_finger_in(area); t && !lifted(*t)) {
            finger_ = t->finger_id;
            detail::claim_finger(finger_);
            // A floating stick is centred under the finger, so it starts at zero deflection; a
            // fixed one deflects at once by the finger's distance from the middle of the area.
            centre_ = floating ? t->position : area.center();
            finger_pos = t->position;
        }

    Vec2 d;
    if (finger_ >= 0) {
        // Without a radius, half the shorter side is full deflection: a 200 by 120 area gives 60,
        // so a finger 30 to the right of the centre yields d.x = 0.5.
        float r = radius > 0 ? radius : 0.5f * std::min(area.width, area.height);
        // With no radius and an empty area r is 0; d then stays zero instead of being divided by
        // it.
        if (r > 0) d = (finger_pos - centre_) / r;
        // Past the rim the direction is kept and the length cut to 1: (3, 4) becomes (0.6, 0.8).
        if (d.magnitude() > 1) d = d.normalized();
    } else {
        // No finger: an injected value of the axis stands in for one.
        d = {std::clamp(detail::injected_axis(horizontal.axis), -1.0f, 1.0f),
             std::clamp(detail::injected_axis(vertical.axis), -1.0f, 1.0f)};
    }
    // The dead zone cuts without rescaling the rest: at 0.2, a push of 0.19 gives 0 and one of
    // 0.21 gives 0.21. It applies to injected values as well.
    if (d.magnitude() < dead_zone) d = {};
    // Kept before speed and inversion are applied, so it is the stick's position and not the axis
    // output.
    deflection_ = d;
    horizontal.value = d.x * signed_speed(horizontal);
    vertical.value = d.y * signed_speed(vertical);
}

void Joystick::describe(TypeBuilder<Joystick>& t) {
    t.name("Qvx.Joystick")
        .field("area", &Joystick::area)
        .field("radius", &Joystick::radius)
        .field("dead_zone", &Joystick::dead_zone)
        .field("floating", &Joystick::floating)
        .field("horizontal", &Joystick::horizontal)
        .field("vertical", &Joystick::vertical)
        .method("SetHorizontalSpeed", &Joystick::set_horizontal_speed)
        .method("SetVerticalSpeed", &Joystick::set_vertical_speed)
        .method("Release", &Joystick::release);
}

// ---------------------------------------------------------------------------------------------
// TouchButton

void TouchButton::awake() { define_button(button); }

void TouchButton::on_enable() {
    awake();
    detail::add_control(this);
}

void TouchButton::on_disable() {
    release();
    detail::remove_control(this);
}

void TouchButton::release() {
    if (finger_ >= 0) detail::free_finger(finger_);
    // Read before finger_ and tapped_ are reset, since they are what records the press; afterwards
    // the button-up would be lost.
    bool was = pressed();
    finger_ = -1;
    tapped_ = false;
    if (was) detail::kit_button(held_, false);
}

void TouchButton::process_input() {
    // A tap from the previous frame ends here. The return means no new press starts in that frame,
    // so the button is seen up between two presses.
    if (tapped_ || detail::kit_blocked(*this)) {
        release();
        return;
    }
    if (finger_ >= 0) {
        const Touch* t = touch_of(finger_);
        if (!t || lifted(*t)) release();
    }
    // If the held finger lifted just above, a new touch this frame presses again at once, after
    // the button-up has been sent.
    if (finger_ < 0)
        if (const Touch* t = new_finger_in(area)) {
            // The name is copied at the press, so the matching up goes to the same button even if
            // `button` is changed while held.
            held_ = button;
            detail::kit_button(held_, true);
            // A tap leaves finger_ at -1 and claims nothing, as the finger is already gone.
            if (lifted(*t)) {
                tapped_ = true;  // down and up within one frame: down now, up next frame
            } else {
                finger_ = t->finger_id;
                detail::claim_finger(finger_);
            }
        }
}

void TouchButton::describe(TypeBuilder<TouchButton>& t) {
    t.name("Qvx.Button")
        .field("area", &TouchButton::area)
        .field("button", &TouchButton::button)
        .field("normal_sprite", &TouchButton::normal_sprite)
        .field("pressed_sprite", &TouchButton::pressed_sprite)
        .method("Release", &TouchButton::release);
}

// ---------------------------------------------------------------------------------------------
// TouchPad

void TouchPad::awake() {
    define_axis(horizontal.axis);
    define_axis(vertical.axis);
}

void TouchPad::on_enable() {
    awake();
    detail::add_control(this);
}

void TouchPad::on_disable() {
    release();
    detail::remove_control(this);
}

void TouchPad::release() {
    if (finger_ >= 0) detail::free_finger(finger_);
    finger_ = -1;
    horizontal.value = vertical.value = 0;
}

// Works from the finger's movement since the last frame, not its position, so a resting finger
// gives zero and there is no centre or dead zone.
void TouchPad::process_input() {
    if (detail::kit_blocked(*this)) {
        release();
        return;
    }
    const Touch* t = nullptr;
    if (finger_ >= 0) {
        t = touch_of(finger_);
        if (!t || lifted(*t)) {
            release();
            // The lifted entry is dropped so that its last movement does not reach the axes below.
            t = nullptr;
        }
    }
    // An empty area takes touches anywhere on the screen. Claimed fingers are skipped, so a
    // control processed earlier in the frame keeps its finger and the pad gets what is left.
    if (finger_ < 0)
        if (const Touch* n = new_finger_in(area, true); n && !lifted(*n)) {
            finger_ = n->finger_id;
            detail::claim_finger(finger_);
            t = n;
        }
    if (t) {
        // A move of 10 with sensitivity 0.1 and an inverted speed of 2 gives 10 * 0.1 * -2 = -2.
        // The result is not clamped.
        horizontal.value = t->delta_position.x * sensitivity * signed_speed(horizontal);
        vertical.value = t->delta_position.y * sensitivity * signed_speed(vertical);
    } else {
        // Injected values skip the sensitivity and, unlike the joystick's, are not clamped to
        // -1..1.
        horizontal.value = detail::injected_axis(horizontal.axis) * signed_speed(horizontal);
        vertical.value = detail::injected_axis(vertical.axis) * signed_speed(vertical);
    }
}

void TouchPad::describe(TypeBuilder<TouchPad>& t) {
    t.name("Qvx.TouchPad")
        .field("area", &TouchPad::area)
        .field("sensitivity", &TouchPad::sensitivity)
        .field("horizontal", &TouchPad::horizontal)
        .field("vertical", &TouchPad::vertical)
        .method("Release", &TouchPad::release);
}

// ---------------------------------------------------------------------------------------------
// TouchControls

void TouchControls::set_interactable(bool on) {
    // Switching off lets go of everything right away instead of at the next Input phase;
    // kit_blocked then keeps the controls idle until the flag is set again.
    interactable = on;
    if (!on) release_all();
}

void TouchControls::release_all() {
    for (auto* j : game_object().get_components_in_children<Joystick>(true)) j->release();
    for (auto* b : game_object().get_components_in_children<TouchButton>(true)) b->release();
    for (auto* p : game_object().get_components_in_children<TouchPad>(true)) p->release();
}

void TouchControls::describe(TypeBuilder<TouchControls>& t) {
    t.name("Qvx.TouchControls")
        .field("interactable", &TouchControls::interactable)
        .method("SetInteractable", &TouchControls::set_interactable)
        .method("ReleaseAll", &TouchControls::release_all);
}

}  // namespace eng::input
