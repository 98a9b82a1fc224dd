// Camera projections: world, screen and rays agree with each other and with the frustum's edges.
#include "fixture.h"

using namespace eng;

namespace {

// Tests build their cameras through this helper, so every camera is a real object in the world and
// goes through its transform and component. The world owns what is returned: a reference from
// before Engine::reset() must not be used after it, which is why the loops below call make_camera
// again for each case.
struct CameraTest : test::RenderingTest {
    Camera& make_camera(Vec3 pos, Vec3 euler, bool ortho, float fov_or_size) {
        GameObject& g = create_object("Camera");
        g.transform().set_position(pos);
        g.transform().set_euler_angles(euler);
        auto* c = g.add_component<Camera>();
        // The flag decides which field receives the last argument: half the view's height in world
        // units when orthographic, an angle in degrees otherwise. The other field keeps its
        // default.
        c->orthographic = ortho;
        if (ortho) c->orthographic_size = fov_or_size;
        else c->field_of_view = fov_or_size;
        return *c;
    }
};

// The tolerance applies to each axis separately, not to the distance between the points.
void expect_near(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Expected values are worked out by hand. At 90 degrees the half height equals the depth, so at
// depth 5 the view spans 5 up and 10 sideways. In the last case -2.5 is half of size 5 below the
// centre, giving 50 - 25 = 25. Screen z carries the depth.
TEST_F(CameraTest, FrustumEdgesLandOnScreenEdges) {
    struct Case {
        bool ortho;
        float fov_or_size;
        Vec3 world, screen;
    } cases[] = {
        {false, 90, Vec3(0, 0, 5), Vec3(100, 50, 5)},     // straight ahead: the centre
        {false, 90, Vec3(0, 5, 5), Vec3(100, 100, 5)},    // 45 degrees up: the top edge
        {false, 90, Vec3(-10, -5, 5), Vec3(0, 0, 5)},     // aspect 2: the bottom-left corner
        {true, 5, Vec3(10, 5, 3), Vec3(200, 100, 3)},     // half height 5, half width 10
        {true, 5, Vec3(0, -2.5f, 40), Vec3(100, 25, 40)}, // depth does not shrink an orthographic view
    };
    for (auto& c : cases) {
        Engine::reset();
        // The expected pixels hold only for this size, which gives the aspect of 2.
        screen::set_size(200, 100);
        Camera& cam = make_camera(Vec3(), Vec3(), c.ortho, c.fov_or_size);
        std::string what = (c.ortho ? "ortho " : "persp ") + std::to_string(c.world.x) + "," +
                           std::to_string(c.world.y) + "," + std::to_string(c.world.z);
        // Both directions are compared with fixed numbers, because two errors that cancel out
        // would pass a mere round trip.
        expect_near(cam.world_to_screen_point(c.world), c.screen, 1e-3f, what);
        expect_near(cam.screen_to_world_point(c.screen), c.world, 1e-3f, what);
    }
}

TEST_F(CameraTest, WorldScreenAndRayRoundTrip) {
    struct Case {
        bool ortho;
        float fov_or_size;
        Vec3 pos, euler, world;
    } cases[] = {
        {false, 60, Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(1, 2, 10)},
        {false, 60, Vec3(-5.6f, 8, -5.6f), Vec3(60, 45, 0), Vec3(2, 0, 3)},  // looking down at a board
        {false, 35, Vec3(3, 1, -2), Vec3(-10, 200, 15), Vec3(-4, 2, -6)},
        {true, 3, Vec3(0, 5, 0), Vec3(90, 0, 0), Vec3(1.5f, 0, -2)},         // from above
        {true, 6.2f, Vec3(2, 3, 4), Vec3(30, -60, 0), Vec3(0, 0, 9)},
    };
    for (auto& c : cases) {
        Engine::reset();
        Camera& cam = make_camera(c.pos, c.euler, c.ortho, c.fov_or_size);
        std::string what = (c.ortho ? "ortho at " : "persp at ") + std::to_string(c.pos.x) + "," +
                           std::to_string(c.pos.y) + "," + std::to_string(c.pos.z);
        Vec3 s = cam.world_to_screen_point(c.world);
        ASSERT_GT(s.z, 0) << what;  // every case's point is in front
        expect_near(cam.screen_to_world_point(s), c.world, 1e-3f, what);
        Vec3 vp = cam.world_to_viewport_point(c.world);
        expect_near(cam.viewport_to_world_point(vp), c.world, 1e-3f, what);

        // The ray through the point's pixel passes through the point, starting on the near plane.
        Ray ray = cam.screen_point_to_ray(Vec2(s.x, s.y));
        // Unit length is what makes the dot product below a distance along the ray.
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-4f) << what;
        float along = Vec3::dot(c.world - ray.origin, ray.direction);
        EXPECT_GT(along, 0) << what;
        expect_near(ray.point(along), c.world, 2e-3f, what);
        // Measured along the camera's forward axis, since an off-centre perspective ray starts
        // farther than near_clip from the camera's position.
        EXPECT_NEAR(Vec3::dot(ray.origin - cam.transform().position(), cam.transform().forward()), cam.near_clip,
                    1e-4f)
            << what;
    }
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = make_camera(Vec3(), Vec3(), false, 60);
    Camera& disabled = make_camera(Vec3(), Vec3(), false, 60);
    disabled.game_object().set_tag("MainCamera");
    disabled.set_enabled(false);
    Camera& inactive = make_camera(Vec3(), Vec3(), false, 60);
    inactive.game_object().set_tag("MainCamera");
    inactive.game_object().set_active(false);
    // An enabled camera without the tag does not serve as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& main = make_camera(Vec3(), Vec3(), false, 60);
    main.game_object().set_tag("MainCamera");
    // Puts this camera ahead of the untagged one, although it was created later, so the list below
    // shows sorting by depth and not by creation.
    main.depth = -1;
    EXPECT_EQ(Camera::main(), &main);
    // All enabled cameras on active objects, by depth.
    EXPECT_EQ(Camera::all(), (std::vector<Camera*>{&main, &untagged}));
    // Takes effect at once, so the next lookup already misses it; the reference main is dead from
    // here on.
    destroy_immediate(&main.game_object());
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
