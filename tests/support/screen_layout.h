// Reading a screen's layout as a player sees it, from what a screenshot draws: the texts and the
// controls that can be clicked, minus whatever lies under a full-screen cover drawn above it. Each
// check returns one line per fault, naming the objects by path, so a test prints them all at once.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace dino_test {

struct SeenControl {
    eng::GameObject* object = nullptr;
    std::string path;   // "/MenuUI/MainPanelHolder/MainPanel/Play"
    eng::Rect rect;     // screen pixels
    bool is_text = false;
    std::string text;   // texts only
    int font_size = 0;  // texts only
};

// The visible texts (non-empty) and clickable controls (widget-kit buttons and toggles, canvas buttons,
// toggles and sliders) on screen now, bottom to top. A full-screen opaque fill hides everything drawn
// before it, and so does a full-screen backdrop that takes the clicks (a modal window's dimming);
// the cover itself is not a control.
std::vector<SeenControl> seen_controls();

// Pairs of controls whose rectangles overlap where neither object lies inside the other.
std::vector<std::string> overlapping(const std::vector<SeenControl>& controls);
// Texts that do not fit their rectangle at the size a screenshot draws them.
std::vector<std::string> not_fitting(const std::vector<SeenControl>& controls);
// Controls reaching past the screen's edges.
std::vector<std::string> off_screen(const std::vector<SeenControl>& controls);
// All three at once.
std::vector<std::string> layout_faults(const std::vector<SeenControl>& controls);

// Controls and texts below `panel` (an object path) that reach past the rectangle the panel fills.
std::vector<std::string> outside_panel(const std::vector<SeenControl>& controls, const std::string& panel);

// Texts that read as a number alone ("0", "13", "03 / 04") where words belong. `numbers_shown` lists
// the texts whose number is what the screen means to show (a count, a price, a score, a level's
// number): a path that ends with one of them, or lies below one ending with "/...".
std::vector<std::string> bare_numbers(const std::vector<SeenControl>& controls,
                                      const std::vector<std::string>& numbers_shown);
// Texts that show what the player was never meant to read: a text id of the language files (an id
// of the loaded table alone), a placeholder left unformatted ("{0}", "{1:N0}"), or a key-like word
// ("UI_PLAY", "menu.play": no spaces, with an underscore or a dot between letters).
std::vector<std::string> raw_texts(const std::vector<SeenControl>& controls);

// The same for the last immediate-mode GUI pass (a lobby window, a connecting overlay, a kill feed):
// labels, buttons and text fields that overlap one another, buttons whose caption does not fit, and
// items reaching past the screen's edges. Boxes and windows hold the others and are not checked.
std::vector<std::string> gui_faults();

std::string path_of(const eng::GameObject& g);
// The first text drawn on the object or below it (a button's caption as the screenshot shows it).
std::string caption_of(const eng::GameObject& g, const std::vector<SeenControl>& controls);

}  // namespace dino_test
