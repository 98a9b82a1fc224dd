// Drawing order of a screenshot: a widget's children draw over it whatever their own depth, depth
// still orders unrelated widgets, and the canvases draw over the widget kit (as the pointer meets them).
#include <gtest/gtest.h>

#include "platform/describe.h"
#include "platform/image.h"
#include "platform/ui.h"

namespace {

using namespace eng;

struct DrawOrder : ::testing::Test {
    void SetUp() override {
        register_ui_module();
        Engine::reset();
        log::set_echo(false);
        ui::set_screen_size(1280, 720);
    }
    void TearDown() override { Engine::reset(); }

    static widget::Sprite& sprite(GameObject& parent, const char* name, Color c, int depth, int size) {
        auto& g = create_object(name, &parent.transform());
        auto* s = g.add_component<widget::Sprite>();
        s->color = c;
        s->depth = depth;
        s->width = s->height = size;
        return *s;
    }
    static Color centre() {
        Image img(1280, 720, Color::black());
        ui::paint(img);
        return img.pixel(640, 360);
    }
};

TEST_F(DrawOrder, ChildrenDrawOverTheirParentWhateverTheirDepth) {
    auto& root = create_object("UIRoot");
    root.add_component<widget::Root>();
    widget::Sprite& panel = sprite(root, "Panel", Color::blue(), 10, 400);
    widget::Sprite& text_bg = sprite(panel.game_object(), "Inner", Color::red(), 0, 100);
    Engine::step(1.0f / 60);
    EXPECT_EQ(centre(), Color::red());

    // Depth still orders widgets that do not contain each other: a sibling above hides both.
    widget::Sprite& cover = sprite(root, "Cover", Color::green(), 11, 600);
    Engine::step(1.0f / 60);
    EXPECT_EQ(centre(), Color::green());
    cover.depth = 5;  // below the panel now, and so below the panel's child
    EXPECT_EQ(centre(), Color::red());

    auto items = ui::drawn_items();
    auto index = [&](const widget::Sprite& s) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].object.get() == &s.game_object()) return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(index(cover), index(panel));
    EXPECT_LT(index(panel), index(text_bg));
}

TEST_F(DrawOrder, CanvasesDrawOverTheWidgetKit) {
    auto& root = create_object("UIRoot");
    root.add_component<widget::Root>();
    sprite(root, "Widget", Color::blue(), 100, 400);
    auto& canvas = create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    auto& box = create_object("Box", &canvas.transform());
    box.add_component<ui::RectTransform>()->size_delta = {100, 100};
    box.add_component<ui::Image>()->color = Color::red();
    Engine::step(1.0f / 60);
    EXPECT_EQ(centre(), Color::red());
}

}  // namespace
