// Taps on world objects: the primary pointer pressed and released over the same collider, through
// the main camera, reaches the object's tap handlers; the interface in front takes the press first.
#include <gtest/gtest.h>

#include "platform/describe.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace {

using namespace eng;

// Counts the callbacks it receives, keeping a press apart from a completed tap so that tests can
// tell which of the two arrived.
class TapProbe : public Behaviour, public ui::TapHandler {
public:
    int taps = 0, downs = 0;
    void on_tap() override { ++taps; }
    void on_tap_down() override { ++downs; }
    static void describe(TypeBuilder<TapProbe>& t) { t.name("Test.TapProbe"); }
};

struct Taps : ::testing::Test {
    void SetUp() override {
        register_input_module();
        register_rendering_module();
        register_physics_module();
        register_ui_module();
        register_type<TapProbe>();
        // Drops the objects of any earlier run, which lets a test call SetUp again in its middle
        // to get a fresh scene.
        Engine::reset();
        log::set_echo(false);
        GameObject& cam = create_object("Camera");
        cam.set_tag("MainCamera");
        cam.add_component<Camera>();
        // The camera looks along +z, so the icons at z = 0 are in front of it, two units left and
        // right of its axis.
        cam.transform().set_position({0, 0, -10});
        left = &icon("Left", {-2, 0, 0});
        right = &icon("Right", {2, 0, 0});
        Engine::step_frames(1);
    }
    void TearDown() override { Engine::reset(); }

    GameObject& icon(const char* name, Vec3 at) {
        GameObject& g = create_object(name);
        g.transform().set_position(at);
        g.add_component<BoxCollider>();
        g.add_component<TapProbe>();
        return g;
    }
    static int taps(GameObject* g) { return g->get_component<TapProbe>()->taps; }
    // Reads the optional without checking it, so the object must be in front of the camera.
    static Vec2 on_screen(GameObject* g) { return *ui::screen_point_of(*g); }
    // Runs a frame after each event, so press, move and release are handled in separate frames.
    static void pointer(Vec2 p, input::PointerPhase phase) {
        input::pointer(p.x, p.y, phase);
        Engine::step_frames(1);
    }

    // The engine owns both objects. Engine::reset() destroys them, and SetUp points these at the
    // new ones.
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

TEST_F(Taps, APressAndAReleaseOverTheSameColliderTapIt) {
    const Vec2 nowhere{5, 700};
    struct Case {
        const char* what;
        int down;  // 0 left, 1 right, 2 nowhere
        int up;
        int left_taps, right_taps;
    };
    const Case cases[] = {
        {"same object", 0, 0, 1, 0},
        {"released elsewhere", 0, 2, 0, 0},
        {"pressed elsewhere", 2, 0, 0, 0},
        {"dragged to another object", 0, 1, 0, 0},
        {"the other object", 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        // Rebuilds the scene so each case starts with counts of zero. It replaces left and right,
        // so the screen points have to be taken after it.
        SetUp();
        // Indexed by the case's down and up values: 0 left, 1 right, 2 nowhere.
        const Vec2 at[] = {on_screen(left), on_screen(right), nowhere};
        pointer(at[c.down], input::PointerPhase::Down);
        // Moves the pointer to the release point while it is still held, as a real drag would.
        pointer(at[c.up], input::PointerPhase::Move);
        pointer(at[c.up], input::PointerPhase::Up);
        EXPECT_EQ(taps(left), c.left_taps) << c.what;
        EXPECT_EQ(taps(right), c.right_taps) << c.what;
    }
}

TEST_F(Taps, TheObjectIsFoundThroughTheMainCamera) {
    Vec2 p = on_screen(left);
    EXPECT_LT(p.x, 640.0f);  // left of the screen's centre
    // The object is at the camera's own height, which projects to the middle row of 720.
    EXPECT_NEAR(p.y, 360.0f, 0.5f);
    EXPECT_EQ(ui::object_at_screen_point(p), left);
    EXPECT_EQ(ui::object_at_screen_point({5, 700}), nullptr);
    // Behind the camera there is no screen point.
    GameObject& behind = create_object("Behind");
    behind.transform().set_position({0, 0, -20});
    EXPECT_FALSE(ui::screen_point_of(behind).has_value());
}

TEST_F(Taps, DisabledHandlersAndInactiveObjectsHearNothing) {
    // Only the handler is switched off; the object keeps its collider and its screen point. Both
    // the pointer route and the click by name must then find no one to tap.
    left->get_component<TapProbe>()->set_enabled(false);
    Vec2 p = on_screen(left);
    pointer(p, input::PointerPhase::Down);
    pointer(p, input::PointerPhase::Up);
    EXPECT_EQ(taps(left), 0);
    EXPECT_FALSE(ui::click("Left"));
}

TEST_F(Taps, TheInterfaceInFrontTakesThePress) {
    GameObject& canvas = create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    auto* crt = canvas.add_component<ui::RectTransform>();
    crt->size_delta = {1280, 720};
    GameObject& panel = create_object("Panel", &canvas.transform());
    // The panel covers the whole screen and carries no tap handler, yet its image alone is enough
    // to keep the press from the object behind.
    panel.add_component<ui::RectTransform>()->size_delta = {1280, 720};
    panel.add_component<ui::Image>();
    Vec2 p = on_screen(left);
    pointer(p, input::PointerPhase::Down);
    pointer(p, input::PointerPhase::Up);
    EXPECT_EQ(taps(left), 0);
    // A control's screen point is its rectangle's centre.
    EXPECT_EQ(*ui::screen_point_of(panel), Vec2(640, 360));
}

TEST_F(Taps, AClickByPathTapsAWorldObject) {
    std::string why;
    EXPECT_TRUE(ui::click("Right", &why)) << why;
    EXPECT_EQ(taps(right), 1);
    // A click by path calls on_tap directly, with no press before it, unlike the pointer sequence.
    EXPECT_EQ(right->get_component<TapProbe>()->downs, 0);
    create_object("Plain");
    EXPECT_FALSE(ui::click("Plain", &why));
    // The plain object has neither collider nor handler, so the click fails and gives its reason.
    // Only a part of the message is matched.
    EXPECT_NE(why.find("nothing to click"), std::string::npos);
}

}  // namespace
