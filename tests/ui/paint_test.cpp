// Painting: canvases, widgets and the immediate GUI land in a screenshot where their rects say.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/describe.h"
#include "platform/image.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace {

using namespace eng;

// Drawn by the first test through the immediate GUI callback. The colour set before the draw call
// decides the result: the probe at (20, 10) expects pure blue although the texture is named
// "black".
class Overlay : public Behaviour {
public:
    void on_gui() override {
        gui::set_color({0, 0, 1, 1});
        gui::draw_texture({0, 0, 100, 50}, "black");  // tinted blue, top-left corner
    }
    static void describe(TypeBuilder<Overlay>& t) { t.name("Test.Overlay"); }
};

// Engine objects are global, so they are dropped after each test. The tests also reset at their
// start, before building their own scene.
struct UiPaint : ::testing::Test {
    void TearDown() override { Engine::reset(); }
};

TEST_F(UiPaint, ControlsWidgetsAndGuiAppearWhereTheirRectsAre) {
    register_ui_module();
    register_type<Overlay>();
    Engine::reset();
    log::set_echo(false);
    // Every expected position below follows from this 1280 x 720 size.
    ui::set_screen_size(1280, 720);

    auto& canvas = create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    auto& box = create_object("Red", &canvas.transform());
    auto* rt = box.add_component<ui::RectTransform>();
    // Canvas y grows upward, so y = 0 is the bottom edge, while image rows count from the top.
    // With anchor and pivot both in that corner, the 200 x 100 box covers screen x 1080 to 1280
    // and rows 620 to 720.
    rt->anchor_min = rt->anchor_max = rt->pivot = {1, 0};  // lower-right corner
    rt->size_delta = {200, 100};
    box.add_component<ui::Image>()->color = Color::red();
    auto& hidden = create_object("Hidden", &canvas.transform());
    hidden.add_component<ui::RectTransform>()->size_delta = {50, 50};  // screen centre
    hidden.add_component<ui::Image>()->color = Color::white();
    // If it were drawn, this box would fill the half-size image around (320, 180) with white,
    // which is where the black probe for it looks.
    hidden.set_active(false);

    auto& root = create_object("UIRoot");
    root.add_component<widget::Root>();
    auto& bar = create_object("Bar", &root.transform());
    // Widget positions count from the screen's centre with y upward: (-400, 200) becomes screen
    // point (240, 160), or (120, 80) in the half-size image.
    bar.transform().set_local_position({-400, 200, 0});
    auto* sprite = bar.add_component<widget::Sprite>();
    sprite->color = Color::green();
    sprite->width = 100;
    sprite->height = 40;
    sprite->filled = true;
    // The sprite spans x 95 to 145 in the half-size image, and half a fill ends at x = 120. The
    // probes at 112 and 132 sit on either side of that cut.
    sprite->fill_amount = 0.5f;  // only the left half is drawn

    create_object("Overlay").add_component<Overlay>();
    Engine::step(1.0f / 60);

    Image img(640, 360, Color::black());  // half the screen size: everything scales by 0.5
    ui::paint(img);
    struct Probe {
        int x, y;
        Color want;
        const char* what;
    };
    // Coordinates are pixels of the 640 x 360 image, so screen positions are halved: the red box
    // covers x 540 to 640 and y 310 to 360. The second probe, at y = 300, lies ten rows above it.
    const Probe probes[] = {
        {590, 330, Color::red(), "canvas image in the lower-right corner"},
        {540, 300, Color::black(), "outside the image"},
        {320, 180, Color::black(), "inactive image not drawn"},
        {112, 80, Color::green(), "left half of the filled sprite"},
        {132, 80, Color::black(), "cut-off half of the sprite"},
        {20, 10, Color::blue(), "GUI texture on top, top-left corner"},
    };
    for (const Probe& p : probes) {
        Color c = img.pixel(p.x, p.y);
        // Channels are compared with a small tolerance, alpha not at all. A miss does not stop the
        // loop, and the label tells which probe it was.
        EXPECT_NEAR(c.r, p.want.r, 0.02f) << p.what;
        EXPECT_NEAR(c.g, p.want.g, 0.02f) << p.what;
        EXPECT_NEAR(c.b, p.want.b, 0.02f) << p.what;
    }
    // Screen captures paint the interface over the camera's view.
    Image shot = rendering::render_screen();
    // Stops the test on a wrong width, since the full-size coordinates used next would then mean
    // another place. (1180, 670) lies inside the red box's unscaled rectangle.
    ASSERT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.pixel(1180, 670), Color::red());
}

}  // namespace

namespace {

// A text's colour tags colour what they hold; the rest keeps the text's own colour.
TEST_F(UiPaint, ColourTagsPaintTheirRunsInTheirColour) {
    register_ui_module();
    Engine::reset();
    log::set_echo(false);
    ui::set_screen_size(1280, 720);
    auto& canvas = create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    auto& line = create_object("Line", &canvas.transform());
    auto* rt = line.add_component<ui::RectTransform>();
    // Centred on the screen, the rectangle spans rows 260 to 460, the band both scans read. Its
    // width leaves 75 pixels for each of the sixteen letters.
    rt->size_delta = {1200, 200};
    auto* t = line.add_component<ui::Text>();
    t->color = Color::white();
    t->font_size = 60;
    // Both runs hold the same eight letters, so only the tag can make them differ in colour.
    t->text = "<color=#ff0000ff>MMMMMMMM</color>MMMMMMMM";
    Engine::step(1.0f / 60);
    Image img(1280, 720, Color::black());
    ui::paint(img);
    int red = 0, white = 0, other = 0;
    for (int y = 260; y < 460; ++y)
        for (int x = 0; x < 1280; ++x) {
            Color c = img.pixel(x, y);
            // Red and white both have a full red channel, so this one test separates text from the
            // black background. Green and blue then tell the two runs apart.
            if (c.r < 0.5f) continue;  // background and faint edges
            if (c.g < 0.2f && c.b < 0.2f) ++red;
            else if (c.g > 0.8f && c.b > 0.8f) ++white;
            else ++other;
        }
    // These minimums also give the order check below its meaning: with no white pixel at all,
    // first_white_x would stay at 1280 and the comparison would pass by itself.
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);
    // The red run is on the left: no white pixel left of the leftmost red one's column band.
    int first_white_x = 1280, last_red_x = -1;
    for (int y = 260; y < 460; ++y)
        for (int x = 0; x < 1280; ++x) {
            Color c = img.pixel(x, y);
            if (c.r < 0.5f) continue;
            if (c.g < 0.2f && c.b < 0.2f) last_red_x = std::max(last_red_x, x);
            else if (c.g > 0.8f && c.b > 0.8f) first_white_x = std::min(first_white_x, x);
        }
    // Compares the rightmost red column with the leftmost white one, so a single column holding
    // both colours is enough to fail.
    EXPECT_LT(last_red_x, first_white_x);
}

}  // namespace

namespace {

// A text that reads no markup shows its tags as characters; a rich one drops them.
TEST_F(UiPaint, ATextWithoutRichTextShowsItsTags) {
    register_ui_module();
    Engine::reset();
    log::set_echo(false);
    ui::set_screen_size(1280, 720);
    auto& canvas = create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    // Both texts sit on the same spot, which does no harm because the test reads the list of drawn
    // items and no pixels. The expected list relies on this creation order.
    for (bool rich : {true, false}) {
        auto& g = create_object(rich ? "Rich" : "Plain", &canvas.transform());
        g.add_component<ui::RectTransform>()->size_delta = {600, 40};
        auto* t = g.add_component<ui::Text>();
        t->rich_text = rich;
        t->text = "<b>x</b>";
    }
    Engine::step(1.0f / 60);
    std::vector<std::string> shown;
    for (const ui::DrawnItem& d : ui::drawn_items())
        if (d.kind == ui::DrawnItem::Kind::Text) shown.push_back(d.object->name() + ": " + d.text);
    // Comparing whole lists checks the number of texts and their order along with their content.
    EXPECT_EQ(shown, (std::vector<std::string>{"Rich: x", "Plain: <b>x</b>"}));
}

}  // namespace

// An image whose sprite has pixels shows them (stretched over its rectangle, tinted by its colour);
// one whose sprite is known only by its size stays a rectangle of its colour.
TEST_F(UiPaint, AnImageWhoseSpriteHasPixelsShowsThemTinted) {
    register_ui_module();
    Engine::reset();
    log::set_echo(false);
    ui::set_screen_size(1280, 720);
    // The resource root is shared by the whole process, so it is kept here and put back at the
    // end. The process id in the folder name keeps test processes running at the same time apart.
    std::filesystem::path before = Resources::root();
    auto dir = std::filesystem::temp_directory_path() / ("ui-paint-sprite-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "resources/Icons");
    Image quad(2, 2, Color::white());  // top row red, green; bottom row blue, white
    quad.set_pixel(0, 0, Color::red());
    quad.set_pixel(1, 0, Color::green());
    quad.set_pixel(0, 1, Color::blue());
    ASSERT_TRUE(quad.write_png(dir / "resources/Icons/Quad.png"));
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(dir / "resources/Icons/Quad.json") << R"({"kind": "sprite", "image": "Quad.png"})";
    std::ofstream(dir / "resources/Icons/Plain.json") << R"({"kind": "sprite", "width": 8, "height": 8})";
    Resources::set_root(dir);
    // Cleared after each change of root, so that nothing loaded under the former root answers for
    // a name under the new one.
    Resources::clear_cache();

    auto& canvas = create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    // Places a 200 x 200 image at an offset from the screen's centre. The sprite's name serves as
    // the object's name too, so two objects here are called "Icons/Quad".
    auto image = [&](const char* sprite, Vec2 pos, Color color) {
        auto& g = create_object(sprite, &canvas.transform());
        auto* rt = g.add_component<ui::RectTransform>();
        rt->anchored_position = pos;
        rt->size_delta = {200, 200};
        auto* im = g.add_component<ui::Image>();
        im->sprite = sprite;
        im->color = color;
    };
    image("Icons/Quad", {-300, 0}, Color::white());
    image("Icons/Quad", {0, 0}, Color{0.5f, 0.5f, 0.5f, 1});
    image("Icons/Plain", {300, 0}, Color::green());
    Engine::step(1.0f / 60);
    Image img(1280, 720, Color::black());
    ui::paint(img);
    struct Probe {
        int x, y;
        Color want;
        const char* what;
    };
    // The first quad covers x 240 to 440 and y 260 to 460, so each of its four pixels becomes a
    // 100 x 100 block, and the probes hit the block centres. The tint multiplies: red (1, 0, 0)
    // times 0.5 gives (0.5, 0, 0).
    const Probe probes[] = {
        {290, 310, Color::red(), "top left"},       {390, 310, Color::green(), "top right"},
        {290, 410, Color::blue(), "bottom left"},   {390, 410, Color::white(), "bottom right"},
        {590, 310, Color{0.5f, 0, 0, 1}, "tinted"}, {940, 360, Color::green(), "size-only sprite: its colour"},
    };
    for (const Probe& p : probes) {
        Color c = img.pixel(p.x, p.y);
        EXPECT_NEAR(c.r, p.want.r, 0.02f) << p.what;
        EXPECT_NEAR(c.g, p.want.g, 0.02f) << p.what;
        EXPECT_NEAR(c.b, p.want.b, 0.02f) << p.what;
    }
    // The root goes back before the folder is deleted, so it does not point at a removed
    // directory.
    Resources::set_root(before);
    Resources::clear_cache();
    std::filesystem::remove_all(dir);
}
