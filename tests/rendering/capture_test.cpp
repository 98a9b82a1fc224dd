// Screen capture of a small scene, checked by pixel probes at projected positions.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixture.h"

using namespace eng;

namespace {

struct CaptureTest : test::RenderingTest {
    std::filesystem::path dir;
    void SetUp() override {
        RenderingTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("dino_capture_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        data_dir::set(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        RenderingTest::TearDown();
    }
    // The picture pixel under a screen point (screen y grows upwards, picture rows downwards).
    static Color at(const Image& img, Vec3 screen_point) {
        return img.pixel(static_cast<int>(screen_point.x), img.height - 1 - static_cast<int>(screen_point.y));
    }
    static bool reddish(Color c) { return c.r > 0.4f && c.g < 0.1f && c.b < 0.1f; }
    static bool bluish(Color c) { return c.b > 0.4f && c.r < 0.1f && c.g < 0.1f; }
};

TEST_F(CaptureTest, ScreenshotShowsVisibleBoxesWhereTheCameraProjectsThem) {
    ASSERT_TRUE(scenes::load_now("Boxes"));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(rendering::capture_screenshot("shots/screen1.png"));

    // Written in the data folder, and it decodes to the screen's size.
    std::ifstream in(dir / "shots/screen1.png", std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image img = Image::decode(bytes);
    ASSERT_EQ(img.width, screen::width());
    ASSERT_EQ(img.height, screen::height());

    const Color background = Color::black();
    EXPECT_TRUE(reddish(at(img, cam->world_to_screen_point(Vec3(0, 0, 5)))));
    EXPECT_TRUE(bluish(at(img, cam->world_to_screen_point(Vec3(3, 0, 6)))));
    // Just outside the blue box (half a unit wide at depth 5.5 in front): background.
    EXPECT_TRUE(test::near_color(at(img, cam->world_to_screen_point(Vec3(4.2f, 0, 6))), background));
    // The switched-off renderer, the inactive object and the box behind the camera leave no trace.
    EXPECT_TRUE(test::near_color(at(img, cam->world_to_screen_point(Vec3(-3, 0, 6))), background));
    EXPECT_TRUE(test::near_color(at(img, cam->world_to_screen_point(Vec3(0, 2, 5))), background));
    EXPECT_TRUE(test::near_color(img.pixel(5, 5), background));
    EXPECT_TRUE(test::near_color(img.pixel(img.width - 5, img.height - 5), background));
}

TEST_F(CaptureTest, NearerBoxCoversFartherOneAndFogFadesTowardsItsColour) {
    ASSERT_TRUE(scenes::load_now("Boxes"));
    GameObject& g = create_object("Green in front");
    g.transform().set_position(Vec3(0, 0, 3));
    g.transform().set_local_scale(Vec3(0.4f, 0.4f, 0.4f));
    g.add_component<MeshRenderer>()->material()->set_color(Color::green());
    Camera* cam = Camera::main();
    Image img = rendering::render_screen();
    Color centre = at(img, cam->world_to_screen_point(Vec3(0, 0, 3)));
    EXPECT_GT(centre.g, 0.4f);
    EXPECT_LT(centre.r, 0.1f);
    // Still red around the small green box.
    EXPECT_TRUE(reddish(at(img, cam->world_to_screen_point(Vec3(0.4f, 0, 4.5f)))));

    render_settings::set_fog(true);
    render_settings::set_fog_color(Color::white());
    render_settings::set_fog_start_distance(0);
    render_settings::set_fog_end_distance(4);
    Color fogged = at(rendering::render_screen(), cam->world_to_screen_point(Vec3(3, 0, 6)));
    EXPECT_TRUE(test::near_color(fogged, Color::white()));
}

TEST_F(CaptureTest, OrthographicViewportAndOverlayPainters) {
    ASSERT_TRUE(scenes::load_now("Boxes"));
    Camera* cam = Camera::main();
    cam->orthographic = true;
    cam->orthographic_size = 2;
    cam->viewport = Rect(0.5f, 0, 0.5f, 1);  // the right half of the screen
    cam->background = Color(0, 0.5f, 0.5f, 1);
    int id = rendering::add_overlay_painter([](Image& img) { img.fill_rect(0, 0, 10, 10, Color::green()); });
    Image img = rendering::render_screen();
    rendering::remove_overlay_painter(id);
    EXPECT_TRUE(reddish(at(img, cam->world_to_screen_point(Vec3(0, 0, 5)))));
    EXPECT_GT(cam->world_to_screen_point(Vec3(0, 0, 5)).x, screen::width() / 2.0f);
    // Left of the viewport nothing is drawn, not even the background.
    EXPECT_TRUE(test::near_color(img.pixel(screen::width() / 4, screen::height() / 2), Color::black()));
    EXPECT_TRUE(test::near_color(img.pixel(screen::width() - 5, 5), cam->background, 0.01f));
    EXPECT_TRUE(test::near_color(img.pixel(2, 2), Color::green()));  // painted over the view
    EXPECT_FALSE(test::near_color(rendering::render_screen().pixel(2, 2), Color::green()));  // removed
}

TEST_F(CaptureTest, LineRendererDrawsItsSegmentsInItsColours) {
    ASSERT_TRUE(scenes::load_now("Boxes"));
    GameObject& g = create_object("Path");
    auto* line = g.add_component<LineRenderer>();
    const Vec3 pts[] = {Vec3(-2, -1, 5), Vec3(2, -1, 5)};
    line->set_positions(pts);
    line->start_color = line->end_color = Color::yellow();
    line->start_width = line->end_width = 0.2f;
    Camera* cam = Camera::main();
    Color c = at(rendering::render_screen(), cam->world_to_screen_point(Vec3(-1.5f, -1, 5)));
    EXPECT_GT(c.r, 0.8f);
    EXPECT_GT(c.g, 0.8f);
    EXPECT_LT(c.b, 0.1f);
}

TEST_F(CaptureTest, WithoutCameraThePictureIsGreyAndSaysSo) {
    screen::set_size(320, 200);
    Image img = rendering::render_screen();
    ASSERT_EQ(img.width, 320);
    int ink = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) ink += test::near_color(img.pixel(x, y), Color::white());
    EXPECT_TRUE(test::near_color(img.pixel(0, 0), Color::gray()));
    EXPECT_GT(ink, 9 * 10);  // nine characters of text
    // A folder that cannot be made: false and a log line, no crash.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file, not a folder";
    EXPECT_FALSE(rendering::capture_screenshot(dir / "blocker" / "x.png"));
    EXPECT_TRUE(log::contains("cannot write"));
}

}  // namespace
