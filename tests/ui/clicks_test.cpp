// Clicks by path reaching scene-bound methods for the three UI kinds, refusals, input fields, texts.
#include <gtest/gtest.h>

#include "platform/describe.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace {

using namespace eng;

// Receives the calls the controls are bound to.
class Probe : public Behaviour {
public:
    // Play and OnClick have separate counters so that a test can tell a call bound in the scene
    // from the OnClick a widget button sends to its own object.
    int plays = 0, on_clicks = 0, guis = 0;
    bool flag = false;
    std::string typed;
    void Play() { ++plays; }
    void OnClick() { ++on_clicks; }
    void SetFlag(bool f) { flag = f; }
    void Typed(std::string s) { typed = std::move(s); }
    // The names given here are the strings the scene uses in "type", "component" and "method", so
    // a rename must be made in both places or the bindings no longer resolve.
    static void describe(TypeBuilder<Probe>& t) {
        t.name("Test.Probe")
            .method("Play", &Probe::Play)
            .method("OnClick", &Probe::OnClick)
            .method("SetFlag", &Probe::SetFlag)
            .method("Typed", &Probe::Typed);
    }
};

// An immediate-mode menu: two buttons in a layout area and a text field.
class Menu : public Behaviour {
public:
    int starts = 0, quits = 0;
    std::string name = "REX";
    bool name_changed = false;
    // The field's result is stored back on each pass, so typed text survives into the next one.
    // The changed flag is read straight after the field, before another control is drawn, and
    // name_changed latches it. Disabling comes after Start and the field, so it touches Quit
    // alone.
    void on_gui() override {
        gui::layout::begin_area({100, 100, 400, 300});
        if (gui::layout::button("Start")) ++starts;
        name = gui::layout::text_field(name, 5);
        if (gui::changed()) name_changed = true;
        gui::set_enabled(false);
        if (gui::layout::button("Quit")) ++quits;
        gui::layout::end_area();
    }
    static void describe(TypeBuilder<Menu>& t) { t.name("Test.Menu"); }
};

// Three roots: the receiver, a canvas and a widget-kit tree. Bindings find their receiver by id
// (target 1); some name the component and others leave it out, and both forms must reach the
// Probe. Play is moved away from the middle, where the other canvas controls sit on top of one
// another, so a pointer at its centre meets Play and not one of them.
const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Receiver", "components": [ { "type": "Test.Probe" } ] },
  { "id": 2, "name": "Canvas", "components": [ { "type": "UI.Canvas" } ], "children": [
    { "id": 3, "name": "Play", "components": [
        { "type": "UI.RectTransform", "anchored_position": [-400, -200] }, { "type": "UI.Image" },
        { "type": "UI.Button", "on_click": [ { "target": 1, "component": "Test.Probe", "method": "Play" } ] } ],
      "children": [ { "id": 4, "name": "Caption", "components": [ { "type": "UI.RectTransform" },
                                                                   { "type": "UI.Text", "text": "PLAY" } ] } ] },
    { "id": 5, "name": "Locked", "components": [
        { "type": "UI.RectTransform" },
        { "type": "UI.Button", "interactable": false,
          "on_click": [ { "target": 1, "method": "Play" } ] } ] },
    { "id": 6, "name": "Hidden", "active": false, "components": [
        { "type": "UI.RectTransform" },
        { "type": "UI.Button", "on_click": [ { "target": 1, "method": "Play" } ] } ] },
    { "id": 7, "name": "Music", "components": [
        { "type": "UI.RectTransform" },
        { "type": "UI.Toggle", "is_on": false,
          "on_value_changed": [ { "target": 1, "method": "SetFlag" } ] } ] },
    { "id": 8, "name": "Name", "components": [
        { "type": "UI.RectTransform" },
        { "type": "UI.InputField", "max_length": 4, "text_component": {"object": 9, "component": "UI.Text"},
          "on_value_changed": [ { "target": 1, "method": "Typed" } ] } ],
      "children": [ { "id": 9, "name": "Shown", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Text" } ] } ] }
  ] },
  { "id": 10, "name": "UIRoot", "components": [ { "type": "Widget.Root" } ], "children": [
    { "id": 11, "name": "Pause", "components": [
        { "type": "Widget.Sprite", "width": 80, "height": 40 }, { "type": "Widget.Button",
          "on_click": [ { "target": 1, "method": "Play" } ] }, { "type": "Test.Probe" } ],
      "children": [ { "id": 12, "name": "Label", "components": [ { "type": "Widget.Label", "text": "PAUSE" } ] } ] },
    { "id": 13, "name": "Off", "components": [ { "type": "Widget.Button", "is_enabled": false,
          "on_click": [ { "target": 1, "method": "Play" } ] } ] }
  ] }
] })";

class UiClicks : public ::testing::Test {
protected:
    void TearDown() override { Engine::reset(); }
    // Types are registered before the scene is built, since the scene names them by string. A
    // failed ASSERT here makes gtest skip the test body, so the tests use receiver without
    // checking it.
    void SetUp() override {
        register_input_module();
        register_ui_module();
        register_type<Probe>();
        register_type<Menu>();
        Engine::reset();
        log::set_echo(false);
        doc = json::parse(kScene);
        // Only top-level objects are returned: 3 here, although the scene holds 13. Their order is
        // that of the scene, so Receiver must stay first for roots[0] to be the Probe's object.
        roots = build_objects(&doc, "clicks_test", &scenes::active());
        ASSERT_EQ(roots.size(), 3u);
        receiver = roots[0]->get_component<Probe>();
        ASSERT_NE(receiver, nullptr);
    }
    json doc;
    std::vector<GameObject*> roots;
    Probe* receiver = nullptr;
};

TEST_F(UiClicks, ClicksReachBoundMethodsOrAreRefused) {
    struct Case {
        const char* path;
        bool ok;
        // A running total over the table, not a count per row. The rows therefore depend on their
        // order: a refused click must leave the total of the row before it.
        int plays_after;
        const char* reason;  // part of the refusal
    };
    // Each refusal has its own cause and wording. The last row shows that a click on a caption is
    // not passed up to the button above it: Label lies inside Pause, yet the total stays at 2.
    const Case cases[] = {
        {"/Canvas/Play", true, 1, ""},
        {"/Canvas/Locked", false, 1, "not interactable"},
        {"/Canvas/Hidden", false, 1, "inactive"},
        {"/Canvas/Nowhere", false, 1, "no object"},
        {"/UIRoot/Pause", true, 2, ""},
        {"/UIRoot/Off", false, 2, "not enabled"},
        {"/UIRoot/Pause/Label", false, 2, "nothing to click"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(ui::click(c.path, &why), c.ok) << c.path;
        EXPECT_EQ(receiver->plays, c.plays_after) << c.path;
        // An accepted click has an empty reason, and find("") gives 0 on any string, so this line
        // checks only the refusals.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
    }
    // The widget button also delivered OnClick to its own object's components, not to the receiver.
    auto* own = ui::object_at("/UIRoot/Pause")->get_component<Probe>();
    EXPECT_EQ(own->on_clicks, 1);
    EXPECT_EQ(receiver->on_clicks, 0);
}

// Switching the component off is a different state from "interactable": false, which the Locked
// case covers. Both must stop a click.
TEST_F(UiClicks, DisabledButtonComponentIsNotClicked) {
    auto* b = ui::object_at("/Canvas/Play")->get_component<ui::Button>();
    int listened = 0;
    b->on_click.add_listener([&] { ++listened; });
    b->set_enabled(false);
    std::string why;
    EXPECT_FALSE(ui::click("/Canvas/Play", &why));
    b->set_enabled(true);
    // The same path without its leading slash must find the same object.
    EXPECT_TRUE(ui::click("Canvas/Play"));
    // One click was refused and one accepted, so a count of 1 shows that the refusal ran no
    // listener. The total below shows the same for the binding read from the scene, and that both
    // kinds of handler run on one click.
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(receiver->plays, 1);
}

// The SetFlag binding carries no "arg", so the value it receives is the toggle's new state. Music
// starts off: the first click passes true, the second false.
TEST_F(UiClicks, ToggleHandsItsStateToBoundCalls) {
    ASSERT_TRUE(ui::click("/Canvas/Music"));
    EXPECT_TRUE(receiver->flag);
    EXPECT_TRUE(ui::object_at("/Canvas/Music")->get_component<ui::Toggle>()->is_on);
    ASSERT_TRUE(ui::click("/Canvas/Music"));
    EXPECT_FALSE(receiver->flag);
}

TEST_F(UiClicks, InputFieldTextReachesChangeHandlers) {
    std::string ended;
    auto* f = ui::object_at("/Canvas/Name")->get_component<ui::InputField>();
    f->on_end_edit.add_listener([&](std::string s) { ended = std::move(s); });
    // One call runs both the change and the end-edit handlers. "Raptor" has 6 letters and the
    // field allows 4, so both must receive the cut text, as must Shown, the field's
    // text_component.
    ASSERT_TRUE(ui::set_input_text("/Canvas/Name", "Raptor"));
    EXPECT_EQ(receiver->typed, "Rapt");  // cut to the field's maximum length
    EXPECT_EQ(ended, "Rapt");
    EXPECT_EQ(ui::text_of("/Canvas/Name/Shown"), "Rapt");
    std::string why;
    // Play exists but has no input field, so this refusal is about the component and not about a
    // wrong path.
    EXPECT_FALSE(ui::set_input_text("/Canvas/Play", "x", &why));
    EXPECT_NE(why.find("no input field"), std::string::npos);
}

TEST_F(UiClicks, TextOfReadsTextsLabelsAndCaptions) {
    EXPECT_EQ(ui::text_of("/Canvas/Play/Caption"), "PLAY");
    EXPECT_EQ(ui::text_of("/Canvas/Play"), "PLAY");  // the caption below the button
    EXPECT_EQ(ui::text_of("/UIRoot/Pause"), "PAUSE");
    EXPECT_EQ(ui::object_at("/UIRoot/Pause")->get_component<widget::Button>()->caption()->text, "PAUSE");
    // Locked exists but has no text on it or below it. It gives nullopt, as a missing object does,
    // and not an empty string.
    EXPECT_EQ(ui::text_of("/Canvas/Locked"), std::nullopt);
    EXPECT_EQ(ui::text_of("/Missing"), std::nullopt);
}

TEST_F(UiClicks, ImmediateButtonPressedByLabel) {
    auto& g = create_object("Menu");
    auto* menu = g.add_component<Menu>();
    // A first pass with no press queued: the button is drawn and recorded as seen, but does not
    // answer.
    Engine::step(1.0f / 60);
    EXPECT_EQ(menu->starts, 0);
    EXPECT_TRUE(ui::gui_button_seen_last_pass("Start"));

    // The press is only queued here. The button answers during the next GUI pass, so starts cannot
    // change before the step.
    ui::press_gui_button("Start");
    EXPECT_TRUE(ui::gui_press_pending());
    Engine::step(1.0f / 60);
    EXPECT_EQ(menu->starts, 1);
    EXPECT_TRUE(ui::was_gui_button_pressed_last_pass("Start"));
    Engine::step(1.0f / 60);
    EXPECT_EQ(menu->starts, 1);  // a press is used once
    EXPECT_FALSE(ui::was_gui_button_pressed_last_pass("Start"));

    // A disabled button is seen but does not answer; an unknown label is dropped after one pass.
    ui::press_gui_button("Quit");
    // Queued together with Quit, so a single pass has to clear both presses.
    ui::press_gui_button("Nothing");
    Engine::step(1.0f / 60);
    EXPECT_EQ(menu->quits, 0);
    EXPECT_TRUE(ui::gui_button_seen_last_pass("Quit"));
    EXPECT_FALSE(ui::gui_press_pending());

    // Typing into the first field, cut to its maximum length.
    ui::type_gui_text(0, "TRICERATOPS");
    // The text enters through the field's own pass: index 0 is the first field drawn, and its
    // limit of 5 leaves "TRICE".
    Engine::step(1.0f / 60);
    EXPECT_EQ(menu->name, "TRICE");
    EXPECT_TRUE(menu->name_changed);
}

TEST_F(UiClicks, PointerPressAndReleaseClickTheTopmostControl) {
    auto* play = ui::object_at("/Canvas/Play")->get_component<ui::RectTransform>();
    Rect r = play->screen_rect();
    Vec2 centre = r.center();
    EXPECT_TRUE(ui::pointer_over_ui(centre));
    EXPECT_TRUE(ui::handle_pointer(centre, ui::kPointerDown));
    // The selection is made on the press, before any release. It is the button's object, although
    // its Caption child is drawn over the same point.
    EXPECT_EQ(ui::selected(), &play->game_object());
    ui::handle_pointer(centre, ui::kPointerUp);
    EXPECT_EQ(receiver->plays, 1);
    // Released elsewhere: no click.
    ui::handle_pointer(centre, ui::kPointerDown);
    // The point (1, 1) is in the screen's corner, clear of the controls, so press and release meet
    // different targets and the total stays at 1.
    ui::handle_pointer({1, 1}, ui::kPointerUp);
    EXPECT_EQ(receiver->plays, 1);
    EXPECT_FALSE(ui::pointer_over_ui({1, 1}));

    // The input module's primary pointer drives the same path, and asks the interface what is under it.
    input::pointer(centre.x, centre.y, input::PointerPhase::Down);
    Engine::step(1.0f / 60);
    EXPECT_TRUE(input::pointer_over_ui());
    input::pointer(centre.x, centre.y, input::PointerPhase::Up);
    Engine::step(1.0f / 60);
    EXPECT_EQ(receiver->plays, 2);
}

}  // namespace

namespace {

// Without a fixture, the test registers the modules and resets the engine itself, at the start and
// at the end.
TEST(BoundSwitch, AButtonSwitchesAnObjectOnAndAToggleFollowsItsValue) {
    register_input_module();
    register_ui_module();
    Engine::reset();
    log::set_echo(false);
    // "component": "GameObject" addresses the object itself and not a component on it. Open's
    // binding has a fixed "arg" of true, so it can only switch the panel on; Show's has none and
    // passes the toggle's value.
    json doc = json::parse(R"({ "objects": [
      { "id": 1, "name": "Panel", "active": false },
      { "id": 2, "name": "Canvas", "components": [ { "type": "UI.Canvas" } ], "children": [
        { "id": 3, "name": "Open", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Image" },
            { "type": "UI.Button", "on_click": [ { "target": 1, "component": "GameObject", "method": "SetActive", "arg": true } ] } ] },
        { "id": 4, "name": "Show", "components": [ { "type": "UI.RectTransform" },
            { "type": "UI.Toggle", "is_on": true,
              "on_value_changed": [ { "target": 1, "component": "GameObject", "method": "SetActive" } ] } ] } ] } ] })");
    auto roots = build_objects(&doc, "switch_test", &scenes::active());
    ASSERT_EQ(roots.size(), 2u);
    GameObject* panel = roots[0];
    // Show is loaded with is_on true, yet the panel is still inactive: reading the scene does not
    // fire the value handlers.
    EXPECT_FALSE(panel->active_self());
    ASSERT_TRUE(ui::click("/Canvas/Open"));
    EXPECT_TRUE(panel->active_self());
    ASSERT_TRUE(ui::click("/Canvas/Show"));  // the toggle goes off: so does the panel
    EXPECT_FALSE(panel->active_self());

    // A misspelt method of the object is refused when the scene is read.
    json bad = json::parse(R"({ "objects": [ { "id": 1, "name": "P" }, { "id": 2, "name": "B", "components": [
        { "type": "UI.Button", "on_click": [ { "target": 1, "component": "GameObject", "method": "SetActiv" } ] } ] } ] })");
    // Cleared so that the message found below can only come from this build. Nothing is clicked,
    // so the check of the method name happens while building.
    log::clear();
    build_objects(&bad, "switch_bad", &scenes::active());
    EXPECT_TRUE(log::contains("names no registered method"));
    Engine::reset();
}

}  // namespace
