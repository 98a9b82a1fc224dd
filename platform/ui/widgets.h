// The retained widget kit.
#pragma once
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/ui/controls.h"

namespace eng {

template <class T> class TypeBuilder;

// ---------------------------------------------------------------------------------------------
// The retained widget kit. A root maps its widgets to the screen: positions come from the objects'
// transforms relative to the root (origin at the screen centre, y up), scaled so that the root's
// manual height fills the screen height.

namespace widget {

class Root : public Behaviour {
public:
    int manual_height = 720;  // 0: one unit is one pixel
    float pixel_scale() const;
    static void describe(TypeBuilder<Root>& t);
};

class Widget : public Behaviour {
public:
    Color color = Color::white();
    int width = 100, height = 100;
    int depth = 0;  // higher draws above lower; a child draws at least as high as its parent, above it
    Vec2 pivot{0.5f, 0.5f};
    float alpha() const { return color.a; }
    void set_alpha(float a) { color.a = a; }
    Root* root() const;
    Rect screen_rect() const;  // pixels, bottom-left origin
    static void describe(TypeBuilder<Widget>& t);
};

class Label : public Widget {
public:
    std::string text;
    std::string font;
    int font_size = 16;
    ui::Align alignment = ui::Align::MiddleCenter;
    void set_text(std::string t) { text = std::move(t); }
    static void describe(TypeBuilder<Label>& t);
};

class Sprite : public Widget {
public:
    std::string sprite_name;
    float fill_amount = 1;
    bool filled = false;  // the fill amount cuts the sprite (left to right)
    static void describe(TypeBuilder<Sprite>& t);
};

// A slider or progress bar: the foreground widget's width follows the value.
class Slider : public Behaviour {
public:
    float value = 1;  // 0..1
    int number_of_steps = 0;
    Ref<Widget> foreground;
    ui::ValueEvent<float> on_change;
    void set_value(float v);
    static void describe(TypeBuilder<Slider>& t);

private:
    int full_width_ = -1;
};

class ProgressBar : public Slider {
public:
    static void describe(TypeBuilder<ProgressBar>& t);
};

// A click sends the message "OnClick" to the components of the button's object and runs the calls
// bound to it. Its caption is the first label among its descendants.
class Button : public Behaviour {
public:
    bool is_enabled = true;  // the kit's interactable switch
    Event on_click;
    Vec2 size;               // hit area; zero: the rectangle of a widget on the object or below it
    bool click();            // false when disabled or inactive
    Label* caption() const;
    Rect screen_rect() const;
    static Button* current();  // the button being clicked, during its click
    static void describe(TypeBuilder<Button>& t);
};

class Toggle : public Behaviour {
public:
    bool value = false;
    int group = 0;  // toggles of the same non-zero group are exclusive
    Ref<Widget> active_sprite;  // enabled while on
    ui::ValueEvent<bool> on_change;
    void set_value(bool v);
    bool click();
    static void describe(TypeBuilder<Toggle>& t);
};

}  // namespace widget

}  // namespace eng
