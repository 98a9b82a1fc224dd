// Input read back through real frames: injected keys, axes, buttons, the pointer and fingers, and
// the touch kit's controls feeding the named axes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/describe.h"
#include "platform/input.h"

using namespace eng;
namespace in = eng::input;

namespace {

// Expected axis values below follow from this step: an axis easing at 3 units/s moves 3 / 60 =
// 0.05 per frame.
constexpr float kDt = 1.0f / 60.0f;

// Reads the input from inside update(), as game components do.
struct Probe : Behaviour {
    // Empty except while frame() runs, so plain Engine::step calls in the tests do nothing here.
    std::function<void()> on_update;
    void update() override {
        if (on_update) on_update();
    }
    static void describe(TypeBuilder<Probe>& t) { t.name("Test.InputProbe"); }
};

// Tests inject input, step the engine, then check what a component saw or what the input calls
// still report after the step. Injected state shows up once a frame has run, and the values of
// that frame stay readable until the next step, so many checks come after frame() without stepping
// again.
struct InputTest : ::testing::Test {
    void SetUp() override {
        register_input_module();
        register_type<Probe>();
        Engine::reset();
        log::set_echo(false);
        // Cleared last, so that log_count() counts only lines written by the test itself.
        log::clear();
    }
    // Steps one frame and returns what a component saw of `read` during it.
    template <class F>
    auto frame(F read) {
        using R = decltype(read());
        // Value-initialised, so whatever `read` returns must have a default constructor.
        R seen{};
        // Captures `seen` and `read` by reference. The callback is dropped again right after the
        // step, because both are gone once this function returns.
        probe().on_update = [&] { seen = read(); };
        Engine::step(kDt);
        probe().on_update = nullptr;
        return seen;
    }
    Probe& probe() {
        // Created on first use and then kept, so several frame() calls in one test share one
        // component.
        if (!probe_) probe_ = create_object("probe").add_component<Probe>();
        return *probe_;
    }
    // The area is in the same coordinates as in::pointer(). It is set after the component is added
    // but before the test steps a frame.
    Joystick& joystick(Rect area) {
        auto* j = create_object("stick").add_component<Joystick>();
        j->area = area;
        return *j;
    }
    // Callers pass the name with its quotes, as in "'Bogus'", so only messages that quote that
    // exact name are counted.
    static int log_count(std::string_view sub) {
        int n = 0;
        for (auto& l : log::lines()) n += l.text.find(sub) != std::string::npos;
        return n;
    }
    Ref<Probe> probe_;
};

// One frame's state of a key or button, compared as a whole. The flags are independent: down and
// up can both be true in the same frame.
struct Edges {
    bool down, held, up;
    bool operator==(const Edges&) const = default;
};

TEST_F(InputTest, KeyPressIsDownForOneFrameThenUp) {
    in::press_key("Space");
    // The three spellings differ in case on purpose: name lookup ignores it.
    auto read = [] { return Edges{in::get_key_down("space"), in::get_key("SPACE"), in::get_key_up("Space")}; };
    // A press counts as held during its down frame; the release comes by itself one frame later.
    EXPECT_EQ(frame(read), (Edges{true, true, false}));
    EXPECT_EQ(frame(read), (Edges{false, false, true}));
    EXPECT_EQ(frame(read), (Edges{false, false, false}));

    // Held keys stay down until released; aliases and spacing name the same key.
    in::set_key("left shift", true);
    // The up flag is a fixed false here, since only down and held are being compared.
    EXPECT_EQ(frame([] { return Edges{in::get_key_down("LeftShift"), in::get_key("leftshift"), false}; }),
              (Edges{true, true, false}));
    EXPECT_TRUE(frame([] { return in::get_key("LeftShift") && !in::get_key_down("LeftShift"); }));
    in::set_key("LeftShift", false);
    EXPECT_TRUE(frame([] { return in::get_key_up("LeftShift"); }));

    // Two presses in consecutive frames give two down edges.
    in::press_key("Escape");
    EXPECT_TRUE(frame([] { return in::get_key_down("Escape"); }));
    in::press_key("Back");
    // "Back" is another name for Escape. The first press is released in the very frame in which
    // the second goes down, so all three flags are set at once. Merging the two presses would lose
    // the second down edge.
    EXPECT_EQ(frame([] { return Edges{in::get_key_down("Escape"), in::get_key("Escape"), in::get_key_up("Escape")}; }),
              (Edges{true, true, true}));
}

TEST_F(InputTest, KeyAxesEaseTowardTheKeysAndSnapOnReversal) {
    auto h = [] { return in::get_axis("Horizontal"); };
    in::set_key("d", true);
    EXPECT_NEAR(frame(h), 0.05f, 1e-4);
    // The raw axis skips the easing: it is already at 1 while the eased one stands at 0.05.
    EXPECT_EQ(in::get_axis_raw("Horizontal"), 1.0f);
    // One frame has run already, so these 18 bring the axis to 19 x 0.05 = 0.95 and the next
    // frame() reaches 1.
    for (int i = 0; i < 18; ++i) Engine::step(kDt);
    EXPECT_NEAR(frame(h), 1.0f, 1e-4);  // 20 frames at 3 units/s
    EXPECT_NEAR(frame(h), 1.0f, 1e-4);  // and no further

    // Reversing drops to 0 at once, then eases the other way.
    in::set_key("d", false);
    // Both changes land before the same frame, so the axis goes from 1 straight to 0 and takes one
    // step of 0.05 the other way. Without the snap it would read 0.95. The arrow key feeds the
    // same axis as "d".
    in::set_key("LeftArrow", true);
    EXPECT_NEAR(frame(h), -0.05f, 1e-4);
    // Letting go eases back to rest.
    in::set_key("LeftArrow", false);
    // From -0.05 a single step reaches 0, and it must stop there rather than overshoot.
    EXPECT_NEAR(frame(h), 0.0f, 1e-4);
    EXPECT_EQ(in::get_axis_raw("Horizontal"), 0.0f);

    in::set_key("w", true);
    in::set_key("s", true);  // opposite keys cancel
    EXPECT_EQ(frame([] { return in::get_axis_raw("Vertical"); }), 0.0f);
    in::set_key("s", false);
    // Full deflection needs 20 frames, so 30 make sure that the axis rests at 1 before "w" is
    // released.
    for (int i = 0; i < 30; ++i) Engine::step(kDt);
    in::set_key("w", false);
    EXPECT_NEAR(frame([] { return in::get_axis("Vertical"); }), 0.95f, 1e-4);
    // One frame after the release the axis is at 0.95; 19 more steps of 0.05 bring it to 0.
    for (int i = 0; i < 19; ++i) Engine::step(kDt);
    EXPECT_NEAR(in::get_axis("Vertical"), 0.0f, 1e-4);
}

TEST_F(InputTest, VirtualAxesHoldAndButtonsPulse) {
    ASSERT_TRUE(in::set_axis("QvxJoystickVertical", 0.7f));
    // A virtual axis takes its value at once, without easing, and keeps it from frame to frame
    // until it is set again.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(frame([] { return in::get_axis("QvxJoystickVertical"); }), 0.7f);
    in::set_axis("QvxJoystickVertical", 0);
    EXPECT_EQ(frame([] { return in::get_axis("QvxJoystickVertical"); }), 0.0f);

    ASSERT_TRUE(in::press_button("Jump"));
    auto read = [] { return Edges{in::get_button_down("Jump"), in::get_button("jump"), in::get_button_up("Jump")}; };
    EXPECT_EQ(frame(read), (Edges{true, true, false}));
    EXPECT_EQ(frame(read), (Edges{false, false, true}));
    // Unlike press_button, this holds the button: the second frame shows held without a new down
    // edge, and no up edge follows by itself.
    in::set_button("Jump", true);
    EXPECT_EQ(frame(read), (Edges{true, true, false}));
    EXPECT_EQ(frame(read), (Edges{false, true, false}));

    // The app going to the background lets go of everything.
    in::set_key("w", true);
    in::set_axis("QvxJoystickHorizontal", 1);
    // Lets the key and the axis take effect first, so there is something to let go of. "Jump" is
    // still held from above.
    Engine::step(kDt);
    in::release_all();
    // Letting go of everything still produces ordinary up edges, so code waiting for a release
    // gets one.
    EXPECT_EQ(frame(read), (Edges{false, false, true}));
    EXPECT_TRUE(in::get_key_up("w"));
    EXPECT_EQ(in::get_axis("QvxJoystickHorizontal"), 0.0f);
}

TEST_F(InputTest, UnknownNamesReadAsReleasedAndWarnOnce) {
    EXPECT_FALSE(in::get_key("Bogus"));
    EXPECT_FALSE(in::get_key_down("Bogus"));
    // Two different reads of the same unknown name leave a single line in the log.
    EXPECT_EQ(log_count("'Bogus'"), 1);
    EXPECT_FALSE(in::press_key("NoSuchKey"));
    EXPECT_EQ(in::get_axis("NoAxis"), 0.0f);
    EXPECT_FALSE(in::set_axis("NoAxis", 1));
    // The axis name is known here; it is the NaN that is passed along with it, and the call
    // returns false.
    EXPECT_FALSE(in::set_axis("Horizontal", std::nanf("")));
    EXPECT_FALSE(in::press_button("NoButton"));
    EXPECT_FALSE(in::get_button("NoButton"));
    EXPECT_FALSE(in::get_mouse_button(7));
    // Asking for a touch that does not exist gives a placeholder with finger_id -1 instead of
    // failing.
    EXPECT_EQ(in::get_touch(3).finger_id, -1);
    Engine::step(kDt);
    // Each of these names went through two calls, one setting and one reading, and still has just
    // one warning.
    EXPECT_EQ(log_count("'NoAxis'"), 1);
    EXPECT_EQ(log_count("'NoButton'"), 1);
    // A game-defined name becomes known.
    in::define_button("Fire");
    // The same call returned false for "NoButton"; defining the name is what makes it succeed,
    // again whatever the case.
    EXPECT_TRUE(in::press_button("fire"));
    EXPECT_TRUE(frame([] { return in::get_button_down("Fire"); }));
}

TEST_F(InputTest, PointerDrivesMouseAndFingerZero) {
    in::pointer(100, 50, in::PointerPhase::Down);
    // One pointer press shows up twice: as mouse button 0 and as a single touch at index 0.
    EXPECT_TRUE(frame([] { return in::get_mouse_button_down(0) && in::touch_count() == 1; }));
    EXPECT_EQ(in::get_touch(0).phase, in::TouchPhase::Began);
    EXPECT_EQ(in::mouse_position(), Vec2(100, 50));
    EXPECT_EQ(in::get_axis("Mouse X"), 0.0f);  // going down is not movement

    in::pointer(130, 40, in::PointerPhase::Move);
    // The pointer moved 30 to the right and the axis reads 3, so mouse axes are the movement times
    // 0.1. The touch delta below keeps the unscaled 30 and -10.
    EXPECT_NEAR(frame([] { return in::get_axis("Mouse X"); }), 3.0f, 1e-4);
    EXPECT_NEAR(in::get_axis("Mouse Y"), -1.0f, 1e-4);
    EXPECT_EQ(in::get_touch(0).delta_position, Vec2(30, -10));
    EXPECT_EQ(in::get_touch(0).phase, in::TouchPhase::Moved);
    // No new pointer event arrives for this frame, so the movement falls back to zero while the
    // finger stays down.
    Engine::step(kDt);
    EXPECT_EQ(in::get_touch(0).phase, in::TouchPhase::Stationary);
    EXPECT_EQ(in::get_axis("Mouse X"), 0.0f);

    in::pointer(130, 40, in::PointerPhase::Up);
    Engine::step(kDt);
    EXPECT_TRUE(in::get_mouse_button_up(0));
    // A lifted finger stays in the list for one frame as Ended, so components can react to it; the
    // next step removes it.
    EXPECT_EQ(in::get_touch(0).phase, in::TouchPhase::Ended);
    Engine::step(kDt);
    EXPECT_EQ(in::touch_count(), 0);

    in::press_mouse_button(1);
    in::scroll(0.5f);
    EXPECT_TRUE(frame([] { return in::get_mouse_button_down(1) && in::get_axis("Mouse ScrollWheel") == 0.5f; }));
    // Scrolling counts for one frame only, unlike a virtual axis, which holds its value.
    EXPECT_TRUE(frame([] { return in::get_mouse_button_up(1) && in::get_axis("Mouse ScrollWheel") == 0.0f; }));
}

TEST_F(InputTest, TwoFingerPinchReportsPerFrameDeltas) {
    // Each entry is a finger id and its position. set_touches() takes the complete set of fingers
    // that are down, so an id left out of the next call counts as lifted.
    in::TouchPoint start[] = {{0, {100, 100}}, {1, {200, 100}}};
    in::set_touches(start);
    Engine::step(kDt);
    ASSERT_EQ(in::touch_count(), 2);
    EXPECT_EQ(in::get_touch(1).phase, in::TouchPhase::Began);
    // A new finger has no earlier position, so its delta is zero rather than a jump from somewhere
    // else.
    EXPECT_EQ(in::get_touch(1).delta_position, Vec2());

    in::TouchPoint apart[] = {{0, {90, 100}}, {1, {210, 100}}};
    in::set_touches(apart);
    Engine::step(kDt);
    auto a = in::get_touch(0), b = in::get_touch(1);
    EXPECT_EQ(a.delta_position, Vec2(-10, 0));
    EXPECT_EQ(b.delta_position, Vec2(10, 0));
    // Position minus delta is where each finger was a frame ago: (90+10) and (210-10) give a
    // distance of 100, against 120 now. A pinch zoom can be worked out from one frame's touches
    // this way.
    float before = Vec2::distance(a.position - a.delta_position, b.position - b.delta_position);
    EXPECT_FLOAT_EQ(before, 100);
    EXPECT_FLOAT_EQ(Vec2::distance(a.position, b.position), 120);

    in::TouchPoint one[] = {{1, {210, 100}}};  // finger 0 lifts, finger 1 stays
    in::set_touches(one);
    Engine::step(kDt);
    // Still two: the lifted finger is listed once more as Ended, and finger 1 keeps index 1
    // meanwhile.
    ASSERT_EQ(in::touch_count(), 2);
    EXPECT_EQ(in::get_touch(0).phase, in::TouchPhase::Ended);
    EXPECT_EQ(in::get_touch(1).phase, in::TouchPhase::Stationary);
    in::set_touches({});
    // The first step reports finger 1 as Ended, the second drops it from the list.
    Engine::step(kDt);
    Engine::step(kDt);
    EXPECT_EQ(in::touch_count(), 0);
}

TEST_F(InputTest, JoystickFeedsItsAxesAndSpeedZeroFreezes) {
    Joystick& j = joystick({0, 0, 200, 200});  // centre (100, 100), radius 100
    auto v = [] { return in::get_axis("QvxJoystickVertical"); };

    in::pointer(100, 150, in::PointerPhase::Down);
    // The finger is 50 above the centre and the radius is 100, hence 0.5.
    EXPECT_NEAR(frame(v), 0.5f, 1e-5);
    EXPECT_TRUE(j.dragging());
    EXPECT_NEAR(j.vertical_value(), 0.5f, 1e-5);
    EXPECT_TRUE(in::pointer_over_ui());

    in::pointer(400, 100, in::PointerPhase::Move);  // far outside: the stick stays held, at most 1
    // The offset of 300 is limited to one radius. The finger is level with the centre now, so the
    // vertical value returns to 0.
    EXPECT_NEAR(frame([] { return in::get_axis("QvxJoystickHorizontal"); }), 1.0f, 1e-5);
    EXPECT_NEAR(j.vertical_value(), 0.0f, 1e-5);

    // Full deflection upwards: (200 - 100) / 100 = 1 before the speed is applied.
    in::pointer(100, 200, in::PointerPhase::Move);
    j.set_vertical_speed(0);
    EXPECT_EQ(frame(v), 0.0f);
    j.set_vertical_speed(1.3f);
    // The speed multiplies after the limit of 1, so the axis may go beyond 1.
    EXPECT_NEAR(frame(v), 1.3f, 1e-5);

    in::pointer(100, 200, in::PointerPhase::Up);
    // Lifting the finger brings the stick back to its centre at once.
    EXPECT_EQ(frame(v), 0.0f);
    EXPECT_FALSE(j.dragging());

    // Without a finger, the injected axis moves the stick, scaled by its speed; 0 freezes it.
    in::set_axis("QvxJoystickVertical", 1);
    EXPECT_NEAR(frame(v), 1.3f, 1e-5);
    // Writing the field has the same effect as set_vertical_speed(0).
    j.vertical.speed = 0;
    EXPECT_EQ(frame(v), 0.0f);
    EXPECT_EQ(j.vertical_value(), 0.0f);
    // A finger outside the area is not the stick's.
    j.vertical.speed = 1;
    in::set_axis("QvxJoystickVertical", 0);
    // The speed is back at 1 by now, so the zero below comes from the finger missing the area and
    // not from a frozen axis.
    in::pointer(500, 500, in::PointerPhase::Down);
    EXPECT_EQ(frame(v), 0.0f);
    EXPECT_FALSE(j.dragging());
    // Once the stick's object is gone, the injected value reads through again.
    in::pointer(500, 500, in::PointerPhase::Up);
    in::set_axis("QvxJoystickVertical", 0.25f);
    // Switching the object off is enough; it does not have to be destroyed.
    j.game_object().set_active(false);
    EXPECT_FLOAT_EQ(frame(v), 0.25f);
}

TEST_F(InputTest, TouchButtonPressesItsNamedButton) {
    auto* b = create_object("attack").add_component<TouchButton>();
    // No button name is set, so the component works its default one, "Jump".
    b->area = {300, 0, 100, 100};
    auto read = [] { return Edges{in::get_button_down("Jump"), in::get_button("Jump"), in::get_button_up("Jump")}; };

    in::pointer(350, 50, in::PointerPhase::Down);
    EXPECT_EQ(frame(read), (Edges{true, true, false}));
    EXPECT_EQ(frame(read), (Edges{false, true, false}));
    in::pointer(350, 50, in::PointerPhase::Up);
    EXPECT_EQ(frame(read), (Edges{false, false, true}));

    // A tap within one frame still gives a down frame, then an up frame.
    in::pointer(350, 50, in::PointerPhase::Down);
    // Both events arrive before the next step. The press must not be cancelled by the release that
    // follows it in the same frame.
    in::pointer(350, 50, in::PointerPhase::Up);
    EXPECT_EQ(frame(read), (Edges{true, true, false}));
    EXPECT_EQ(frame(read), (Edges{false, false, true}));

    // A kit root switched off for fingers mutes its controls.
    auto& root = create_object("controls");
    auto* controls = root.add_component<TouchControls>();
    // The switch acts on controls below the root, so the button has to be its child.
    b->transform().set_parent(&root.transform());
    controls->set_interactable(false);
    in::pointer(350, 50, in::PointerPhase::Down);
    // The finger is inside the button's area, as before; only the root's setting stops it.
    EXPECT_EQ(frame(read), (Edges{false, false, false}));
}

TEST_F(InputTest, KitControlsLoadFromSceneFiles) {
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"id": 1, "name": "TouchCanvas", "components": [{"type": "Qvx.TouchControls"}],
       "children": [
         {"id": 2, "name": "Joystick", "components": [{"type": "Qvx.Joystick", "area": [10, 10, 100, 100], "radius": 40,
            "horizontal": {"axis": "QvxJoystickHorizontal", "speed": 90},
            "vertical": {"axis": "QvxJoystickVertical", "speed": 1.3, "invert": true}}]},
         {"id": 3, "name": "Attack", "components": [{"type": "Qvx.Button", "area": [300, 0, 80, 80],
            "button": "Attack", "normal_sprite": "UI/attack"}]},
         {"id": 4, "name": "Look", "components": [{"type": "Qvx.TouchPad", "sensitivity": 0.5}]}]}]})");
    // Only top-level objects are returned; the three controls are children of the canvas.
    auto roots = build_objects(&doc, "touch.json", &scenes::active());
    ASSERT_EQ(roots.size(), 1u);
    auto* j = find_object("Joystick")->get_component<Joystick>();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->horizontal.speed, 90);
    EXPECT_TRUE(j->vertical.invert);
    // After loading, the name given in the scene file is a known button name.
    EXPECT_TRUE(in::is_button_name("Attack"));

    // The stick takes the first finger (it lies inside it); the pad, the second (anywhere else).
    in::TouchPoint f[] = {{0, {60, 100}}, {1, {600, 300}}};
    in::set_touches(f);
    // The first step puts both fingers down; the pad needs a second one with movement to report
    // anything.
    Engine::step(kDt);
    in::TouchPoint g[] = {{0, {60, 100}}, {1, {620, 290}}};
    in::set_touches(g);
    Engine::step(kDt);
    // The area's centre is (60, 60), so the finger is 40 above it; with radius 40 that is 1.
    // Inverted and times 1.3 it becomes -1.3.
    EXPECT_NEAR(in::get_axis("QvxJoystickVertical"), -1.3f, 1e-5);
    // The second finger moved by (20, -10), and the sensitivity of 0.5 halves it to (10, -5).
    EXPECT_NEAR(in::get_axis("QvxFreeLookHorizontal"), 10.0f, 1e-5);
    EXPECT_NEAR(in::get_axis("QvxFreeLookVertical"), -5.0f, 1e-5);
    Engine::step(kDt);
    // The pad reports movement per frame, so a resting finger gives 0, whereas a stick keeps its
    // deflection.
    EXPECT_EQ(in::get_axis("QvxFreeLookHorizontal"), 0.0f);
    // Reaches the method by its registered name, the way calls by name do, and returns true when
    // it was carried out.
    EXPECT_TRUE(call_method(*j, "SetHorizontalSpeed", 0.0f));
    EXPECT_EQ(j->horizontal.speed, 0);
}

TEST_F(InputTest, PointerOverUiAndCursorState) {
    in::pointer(10, 10, in::PointerPhase::Move);
    Engine::step(kDt);
    EXPECT_FALSE(in::pointer_over_ui());
    in::set_pointer_over_ui(true);
    EXPECT_TRUE(in::pointer_over_ui());
    in::set_pointer_over_ui_query([](Vec2 p) { return p.x < 5; });
    // The flag set above is still true, but the query takes precedence: the pointer is at x = 10,
    // which is not below 5.
    EXPECT_FALSE(in::pointer_over_ui());
    in::set_pointer_over_ui_query({});

    in::set_cursor_lock(in::CursorLock::Locked);
    in::set_cursor_visible(false);
    EXPECT_EQ(in::cursor_lock(), in::CursorLock::Locked);
    Engine::reset();
    EXPECT_EQ(in::cursor_lock(), in::CursorLock::None);
    EXPECT_TRUE(in::cursor_visible());
    // The flag was set to true and not taken back by this test, so the reset must have cleared it.
    EXPECT_FALSE(in::pointer_over_ui());
}

}  // namespace
