// The interface as the runner and tests drive it: clicks and texts by object path, immediate-mode
// presses by label, pointer hits, and painting the whole interface into a screenshot.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace eng {

struct Image;  // the RGBA picture of platform/image.h (not the UI control)

// Registers every UI component type and installs the module's frame and reset hooks. Idempotent.
void register_ui_module();

namespace ui {
// ---------------------------------------------------------------------------------------------
// Runner and test interface.

// Clicks the control at an object path ("/Canvas/Panel/Play", names from the scene root; the active
// scene first, then the other loaded scenes, then the persistent scene; a name alone is looked up among
// active objects). Engine button, toggle, dropdown or input field (takes the focus), widget button or
// toggle; pointer-click handlers on the object are raised as well; an object with none of these but
// with tap handlers (platform/ui/taps.h) is tapped. False with a reason when the object
// is missing or inactive, the control disabled or not interactable, or there is nothing to click.
bool click(std::string_view path, std::string* error = nullptr);
// The object at a path (inactive ones included), or null with a reason.
GameObject* object_at(std::string_view path, std::string* error = nullptr);
// Sets an input field's text (cut to its maximum length) and raises its change and end-edit events.
bool set_input_text(std::string_view path, std::string text, std::string* error = nullptr);
// Moves a slider as a player dragging it would: clamped to its range (rounded with whole numbers); a
// change raises its value event. False with a reason when there is no slider at the path, or it is
// inactive, disabled or not interactable.
bool slide(std::string_view path, float value, std::string* error = nullptr);
// The text of a text control, input field, widget label, 3D text, dropdown caption, or the caption of
// a button (the first text or label among its descendants).
std::optional<std::string> text_of(std::string_view path);

// Immediate-mode presses by label: the next GUI pass makes the first enabled button with that label
// return true. A press that no button of that pass matched is dropped (and logged).
void press_gui_button(std::string text);
// Types into the n-th text field of the next GUI pass (0-based, in drawing order).
void type_gui_text(int field_index, std::string text);
bool was_gui_button_pressed_last_pass(std::string_view text);
bool gui_button_seen_last_pass(std::string_view text);
bool gui_press_pending();

// Pointer phases (the runner's "pointer x y down|move|up" passes 0, 1, 2).
enum PointerPhase { kPointerDown = 0, kPointerMoved = 1, kPointerUp = 2, kPointerCanceled = 3 };
// Hit-tests the interface, topmost first (immediate GUI, then canvases by sort order, then widgets by
// depth): a press and a release on the same control click it; a press focuses it; dragging moves a
// slider or scroll bar. Returns whether the point was over the interface.
bool handle_pointer(Vec2 screen, int phase);
bool pointer_over_ui(Vec2 screen);

// Draws the widget kit, every visible canvas and the last immediate GUI pass into a picture, scaled
// from the screen size to the picture's size. Screen captures call it as an overlay painter.
void paint(::eng::Image& img);

// What paint draws of the widget kit and the canvases, bottom to top (the immediate GUI's pass is
// gui::last_pass()): one item per visible sprite, image, label or text, so tests can read a screen's
// layout as a player sees it.
struct DrawnItem {
    enum class Kind { Fill, Text };
    Kind kind = Kind::Fill;
    Ref<GameObject> object;
    Rect rect;          // screen pixels, bottom-left origin; a filled image or sprite: its drawn part
    Rect clip;          // what a scroll view leaves visible of it (the screen when nothing clips)
    Color color;
    std::string text;   // Text: as shown (a rich text's tags removed)
    int font_size = 0;
};
std::vector<DrawnItem> drawn_items();

}  // namespace ui

}  // namespace eng
