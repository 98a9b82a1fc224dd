// Geometry: rect transform anchors to screen rectangles, local points, the grid layout, scroll views
// and the immediate-mode layout's rectangles.
#include <gtest/gtest.h>

#include "platform/describe.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace {

using namespace eng;

// A failure is reported at these lines and not at the caller's, so `what` is needed to tell which
// case it was. The tolerance is a hundredth of a pixel, for float rounding.
void expect_rect(Rect got, Rect want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class UiLayout : public ::testing::Test {
protected:
    void TearDown() override { Engine::reset(); }
    void SetUp() override {
        register_ui_module();
        Engine::reset();
        log::set_echo(false);
        // Set for every test, since the expected rectangles are worked out for 1280 x 720 and one
        // test changes the size.
        ui::set_screen_size(1280, 720);
        canvas_obj = &create_object("Canvas");
        canvas = canvas_obj->add_component<ui::Canvas>();
    }
    // The rectangle keeps its defaults, 100 x 100 centred on the parent; the reference resolution
    // test relies on them.
    ui::RectTransform* add_rect(const char* name, Transform* parent) {
        auto& g = create_object(name, parent);
        return g.add_component<ui::RectTransform>();
    }
    GameObject* canvas_obj = nullptr;
    ui::Canvas* canvas = nullptr;
};

TEST_F(UiLayout, AnchorsGiveScreenRects) {
    struct Case {
        const char* what;
        Vec2 anchor_min, anchor_max, pivot, anchored, size_delta;
        float canvas_scale;
        Rect want;  // bottom-left origin
    };
    // The size is the anchors' span of the parent plus size_delta, and the pivot lands at the
    // anchor plus the offset. Top left corner: (0, 720) + (10, -10) = (10, 710), minus the height
    // of 50 gives y 660. On the scaled canvas offset and size both double: the right edge is at
    // 1280 - 20 = 1260 and the width is 200.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, 1, {590, 310, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 1, {10, 10, 1260, 700}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 50}, 1, {10, 660, 200, 50}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, 1, {0, 5, 1280, 40}},
        {"right middle, scaled canvas", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 50}, 2, {1260 - 200, 310, 200, 100}},
    };
    // One rectangle serves all the cases, so each case must set every field or it would inherit
    // values from the one before.
    auto* rt = add_rect("Box", &canvas_obj->transform());
    for (const Case& c : cases) {
        canvas->scale_factor = c.canvas_scale;
        rt->anchor_min = c.anchor_min;
        rt->anchor_max = c.anchor_max;
        rt->pivot = c.pivot;
        rt->anchored_position = c.anchored;
        rt->size_delta = c.size_delta;
        expect_rect(rt->screen_rect(), c.want, c.what);
    }
}

TEST_F(UiLayout, ReferenceResolutionScalesWithTheScreen) {
    // 1280 / 640 and 720 / 360 both give 2, so width and height agree on the scale. The default
    // box becomes 200 x 200 around (640, 360), with its corner at (540, 260).
    canvas->reference_resolution = {640, 360};
    auto* rt = add_rect("Box", &canvas_obj->transform());
    EXPECT_FLOAT_EQ(canvas->effective_scale(), 2.0f);
    expect_rect(rt->screen_rect(), {540, 260, 200, 200}, "scaled twice");
    // No step follows: screen_rect must reflect the new size at once. The scale is now 1, and the
    // corner is at 320 - 50 = 270 and 180 - 50 = 130.
    ui::set_screen_size(640, 360);
    expect_rect(rt->screen_rect(), {270, 130, 100, 100}, "at the reference size");
}

TEST_F(UiLayout, NestedRectsScaleAndMapPointsBack) {
    auto* panel = add_rect("Panel", &canvas_obj->transform());
    panel->size_delta = {400, 200};
    panel->set_scale({0.5f, 0.5f});
    auto* child = add_rect("Child", &panel->game_object().transform());
    child->anchor_min = {0, 0};
    child->anchor_max = {0, 0};
    child->pivot = {0, 0};
    child->size_delta = {100, 100};
    // Panel: 400 x 200 at the centre, drawn at half size around its pivot.
    expect_rect(panel->screen_rect(), {540, 310, 200, 100}, "panel");
    expect_rect(child->screen_rect(), {540, 310, 50, 50}, "child at the panel's lower left");
    Vec2 local;
    // Local points are measured from the pivot, here the centre, in units before scaling: (50,
    // -25) pixels divided by 0.5 gives (100, -50).
    ASSERT_TRUE(panel->screen_point_to_local_point({640 + 50, 360 - 25}, local));
    EXPECT_NEAR(local.x, 100, 0.01f);
    EXPECT_NEAR(local.y, -50, 0.01f);
    // With both anchors at one point, size_delta equals the size. The panel's scale of 0.5 plays
    // no part in it.
    panel->set_size({300, 300});
    EXPECT_EQ(panel->size_delta, Vec2(300, 300));
}

TEST_F(UiLayout, GridLayoutPlacesActiveChildren) {
    auto* panel = add_rect("Grid", &canvas_obj->transform());
    panel->size_delta = {400, 300};  // lower-left corner at (440, 210), top at 510
    auto* grid = panel->game_object().add_component<ui::GridLayout>();
    grid->cell_size = {100, 50};
    grid->spacing = {10, 5};
    grid->padding_left = 5;
    grid->padding_top = 5;
    grid->constraint = ui::GridLayout::Constraint::FixedColumnCount;
    grid->constraint_count = 3;
    std::vector<ui::RectTransform*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(add_rect(std::to_string(i).c_str(), &panel->game_object().transform()));
    cells[1]->game_object().set_active(false);  // skipped: the others move up one place
    struct Case {
        int cell;
        Rect want;
    };
    // Rows fill from the top: cell 0 is at x 440 + 5 = 445 and y 510 - 5 - 50 = 455. A column step
    // is 100 + 10 and a row step 50 + 5, so cell 4, fourth among the active ones, starts the
    // second row at y 400.
    const Case cases[] = {
        {0, {445, 455, 100, 50}},
        {2, {555, 455, 100, 50}},
        {3, {665, 455, 100, 50}},
        {4, {445, 400, 100, 50}},
        {5, {555, 400, 100, 50}},
    };
    for (const Case& c : cases) expect_rect(cells[c.cell]->screen_rect(), c.want, "cell " + std::to_string(c.cell));
    grid->constraint = ui::GridLayout::Constraint::Flexible;  // (400 - 5 + 10) / 110 = 3 columns
    EXPECT_EQ(grid->column_count(), 3);
}

TEST_F(UiLayout, ScrollViewNormalisedPositionMovesContent) {
    auto* view = add_rect("Scroll", &canvas_obj->transform());
    view->size_delta = {200, 100};
    auto* content = add_rect("Content", &view->game_object().transform());
    // The content hangs from the view's top edge and takes its full width. It is 400 high in a
    // view of 100, so it has 300 to travel.
    content->anchor_min = {0, 1};
    content->anchor_max = {1, 1};
    content->pivot = {0.5f, 1};
    content->size_delta = {0, 400};
    auto& bar_obj = create_object("Bar", &view->game_object().transform());
    auto* bar = bar_obj.add_component<ui::Scrollbar>();
    auto* sr = view->game_object().add_component<ui::ScrollRect>();
    sr->content = content;
    sr->vertical_scrollbar = bar;
    EXPECT_NEAR(sr->vertical_normalized_position(), 1, 1e-4);  // content top at the view's top
    // Position 1 is the top and 0 the bottom, where the lower edges of content and view meet.
    sr->set_vertical_normalized_position(0);
    EXPECT_NEAR(content->screen_rect().y, view->screen_rect().y, 0.01f);
    EXPECT_NEAR(bar->value, 0, 1e-4);
    // The link works both ways: above, the bar followed the view; here, the view must follow the
    // bar.
    bar->set_value(0.5f);
    EXPECT_NEAR(sr->vertical_normalized_position(), 0.5f, 1e-4);
}

// An immediate-mode window laid out in rows.
class Lobby : public Behaviour {
public:
    // The first flexible space takes the width left over in the row and pushes JOIN right; the
    // second takes the height left over in the area and pushes MAIN MENU down. The box comes after
    // end_area, so its rectangle is in screen coordinates and takes no part in the layout.
    void on_gui() override {
        gui::layout::begin_area({100, 50, 490, 330}, "", &gui::skin().window);
        gui::layout::space(10);
        gui::layout::begin_horizontal();
        gui::layout::label("ROOM", nullptr, {gui::width(150)});
        gui::layout::flexible_space();
        gui::layout::button("JOIN", nullptr, {gui::width(100), gui::height(30)});
        gui::layout::end_horizontal();
        gui::layout::flexible_space();
        gui::layout::button("MAIN MENU", nullptr, {gui::width(130), gui::height(25)});
        gui::layout::end_area();
        gui::box({10, 10, 50, 20}, "Connecting...");
    }
    static void describe(TypeBuilder<Lobby>& t) { t.name("Test.Lobby"); }
};

TEST_F(UiLayout, ImmediateLayoutComputesRects) {
    register_type<Lobby>();
    create_object("Lobby").add_component<Lobby>();
    Engine::step(1.0f / 60);
    const auto& items = gui::last_pass();
    // Gives the first item with this text, or nullptr. The pointers lead into the list of the last
    // pass, so no step is made while they are in use.
    auto find = [&](std::string_view text) -> const gui::Item* {
        for (auto& it : items)
            if (it.text == text) return &it;
        return nullptr;
    };
    const float pad = gui::skin().window.padding;
    const gui::Item* room = find("ROOM");
    const gui::Item* join = find("JOIN");
    const gui::Item* menu = find("MAIN MENU");
    ASSERT_TRUE(room && join && menu);
    // The label's height is compared with itself, which leaves it unchecked: on_gui fixes only the
    // width.
    expect_rect(room->rect, {100 + pad, 50 + pad + 10, 150, room->rect.height}, "label after the space");
    expect_rect(join->rect, {100 + 490 - pad - 100, 50 + pad + 10, 100, 30}, "button pushed right");
    // Here y runs downwards from the top, unlike the canvas rectangles: the area's bottom is at 50
    // + 330 = 380, less the padding and the button's 25.
    expect_rect(menu->rect, {100 + pad, 50 + 330 - pad - 25, 130, 25}, "last row pushed down");
    ASSERT_NE(find("Connecting..."), nullptr);
    EXPECT_EQ(find("Connecting...")->kind, gui::Item::Kind::Box);
    // The window frame is drawn first, behind the rows.
    EXPECT_EQ(items.front().kind, gui::Item::Kind::Window);
}

}  // namespace
