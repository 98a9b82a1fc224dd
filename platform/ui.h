// The 2D user interface: engine controls on canvases, the retained widget kit, the immediate-mode GUI,
// focus, clicks and pointer hits from the runner, and painting the interface into a screenshot.
//
// Coordinates. Screen points (the pointer, hit tests, RectTransform::screen_rect, widget rects) are in
// pixels with the origin at the bottom-left corner and y up. Immediate-mode GUI rects are in pixels with
// the origin at the top-left corner and y down. Inside a canvas, rect transforms work in canvas units
// (pixels divided by the canvas scale), y up, relative to their parent's rectangle.
//
//   ui::click("/Canvas/Panel/Play", &why);          // a button, toggle, dropdown or widget button
//   ui::text_of("/UIRoot/Score");                    // a text, input field, label or button caption
//   ui::press_gui_button("JOIN ROOM");               // the next GUI pass: that button returns true
//   if (gui::layout::button("JOIN ROOM", nullptr, {gui::width(100)})) join();   // inside on_gui()
//
//   platform/ui/controls.h   engine controls on canvases, value events, focus
//   platform/ui/widgets.h    the retained widget kit
//   platform/ui/gui.h        the immediate-mode GUI
//   platform/ui/runner.h     the module, clicks and texts by path, GUI presses, pointer hits, painting
//   platform/ui/taps.h       taps on world objects through the main camera (tap handlers)
// 3D text and sprites in the world (TextMesh, SpriteRenderer) are in platform/rendering.h.
#pragma once
#include "platform/ui/controls.h"
#include "platform/ui/gui.h"
#include "platform/ui/runner.h"
#include "platform/ui/taps.h"
#include "platform/ui/widgets.h"
