/*
 * Checks spline paths and the followers that ride them by stepping whole engine frames and
 * comparing positions, directions and lengths with values worked out by hand. The fixture builds a
 * path from child objects; a test then points a follower at it, runs some seconds and reads the
 * follower's transform. The objects live in the engine's global world, so references to them hold
 * only until the next Engine::reset().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/describe.h"
#include "platform/scenes.h"
#include "platform/spline.h"

using namespace eng;

namespace {

// Each test starts with an empty world and an empty log. The log's echo is off while the test runs
// and back on afterwards.
struct SplineTest : ::testing::Test {
    void SetUp() override {
        register_spline_module();
        Engine::reset();
        log::clear();
        log::set_echo(false);
    }
    void TearDown() override {
        Engine::reset();  // frees the objects, so leak checks see a clean exit
        log::set_echo(true);
    }

    // A path through child transforms at the given points.
    static SplinePath& path_through(std::initializer_list<Vec3> pts, bool closed, SplineMode mode) {
        // Children are created in list order, which is the order the path runs through them.
        GameObject& g = create_object("Road");
        for (Vec3 p : pts) create_object("Point", &g.transform()).transform().set_position(p);
        auto* s = g.add_component<SplinePath>();
        s->closed = closed;
        s->mode = mode;
        return *s;
    }
    // Whole frames of 1/50 s.
    static void run_seconds(double s) { Engine::step_frames(static_cast<int>(std::lround(s * 50)), 0.02f); }
    static void expect_near(Vec3 a, Vec3 b, float tol) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};

// The distance is speed times seconds, and then the end rule applies. On the open 30 m path, 4 m/s
// for 8.5 s gives 34 m: Loop wraps to 4 m, on the first side, while PingPong comes back from the
// end to 26 m, which is 6 m along the third side at x = 4, facing the other way. On the closed
// path, 38 m of 40 leaves 2 m to go on the side that leads back to the start.
TEST_F(SplineTest, FollowerPositionAfterSomeSeconds) {
    struct Case {
        const char* what;
        bool closed;
        SplineEnd end;
        float speed, seconds;
        Vec3 want;
        Vec3 want_forward;
    };
    // A 10 x 10 square, corners in order: 30 m open, 40 m closed.
    const Case cases[] = {
        {"first side", false, SplineEnd::Stop, 4, 2, {8, 0, 0}, {1, 0, 0}},
        {"round the corner", false, SplineEnd::Stop, 4, 3, {10, 0, 2}, {0, 0, 1}},
        {"stops at the end", false, SplineEnd::Stop, 4, 20, {0, 0, 10}, {-1, 0, 0}},
        {"loops to the start", false, SplineEnd::Loop, 4, 8.5f, {4, 0, 0}, {1, 0, 0}},
        {"turns back", false, SplineEnd::PingPong, 4, 8.5f, {4, 0, 10}, {1, 0, 0}},
        {"closed goes round", true, SplineEnd::Stop, 4, 9.5f, {0, 0, 2}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's path and car, since SetUp() runs once for the whole table.
        Engine::reset();
        SplinePath& p = path_through({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, c.closed, SplineMode::Linear);
        EXPECT_NEAR(p.length(), c.closed ? 40 : 30, 1e-3f);
        auto* f = create_object("Car").add_component<SplineFollower>();
        f->spline = &p;
        f->speed = c.speed;
        f->end = c.end;
        run_seconds(c.seconds);
        expect_near(f->transform().position(), c.want, 0.02f);
        expect_near(f->transform().forward(), c.want_forward, 0.02f);
    }
}

TEST_F(SplineTest, CatmullRomPassesThroughItsPointsSmoothly) {
    SplinePath& p = path_through({{0, 0, 0}, {10, 0, 0}, {20, 0, 10}, {30, 0, 10}}, false, SplineMode::CatmullRom);
    float len = p.length();
    EXPECT_GT(len, 10 + std::sqrt(200.0f) + 10 - 0.01f);  // never shorter than the straight segments
    expect_near(p.point_at(0), {0, 0, 0}, 1e-4f);
    expect_near(p.point_at(1), {30, 0, 10}, 1e-4f);
    float at_second = p.nearest_distance({10, 0, 0});
    expect_near(p.point_at_distance(at_second), {10, 0, 0}, 0.3f);
    // The tangent turns gradually through the middle point rather than snapping.
    Vec3 before = p.tangent_at_distance(at_second - 1), after = p.tangent_at_distance(at_second + 1);
    // Straight segments would turn by 45 degrees at this point, so a bound of 30 tells a curve
    // from a corner.
    EXPECT_LT(Vec3::angle(before, after), 30.0f);
    EXPECT_NEAR(p.tangent_at_distance(at_second).magnitude(), 1, 1e-4f);
}

TEST_F(SplineTest, ClearingOrSwitchingOffStopsTheFollowerSafely) {
    SplinePath& p = path_through({{0, 0, 0}, {100, 0, 0}}, false, SplineMode::Linear);
    auto* f = create_object("Car").add_component<SplineFollower>();
    f->spline = &p;
    f->speed = 10;
    run_seconds(1.0);
    EXPECT_NEAR(f->transform().position().x, 10, 0.02f);

    f->set_enabled(false);
    run_seconds(1.0);
    EXPECT_NEAR(f->transform().position().x, 10, 0.02f);
    f->set_enabled(true);
    f->clear_spline();
    // The path lies at y = 0, so a follower that still wrote its position would show in y as well
    // as x.
    f->transform().set_position({50, 5, 0});  // knocked off the road
    run_seconds(1.0);
    expect_near(f->transform().position(), {50, 5, 0}, 1e-5f);

    // A destroyed path reads as cleared; degenerate paths give finite answers.
    f->spline = &p;
    destroy_immediate(&p.game_object());
    Engine::run_for(0.2);
    expect_near(f->transform().position(), {50, 5, 0}, 1e-5f);
    auto& empty = *create_object("Empty").add_component<SplinePath>();
    EXPECT_EQ(empty.length(), 0);
    EXPECT_TRUE(empty.point_at_distance(5).is_finite());
    auto& one = *create_object("One").add_component<SplinePath>();
    // With one point, even a NaN distance has to give that point. There is no direction to report,
    // so the tangent is the zero vector.
    one.points = {{1, 2, 3}};
    expect_near(one.point_at_distance(std::nanf("")), {1, 2, 3}, 1e-6f);
    EXPECT_EQ(one.tangent_at_distance(1), Vec3{});
}

// The follower starts 2 m along and moves 5 m in one second, so x is 7. z is 100 because the
// points are relative to the path's own object.
TEST_F(SplineTest, PathsLoadFromSceneFilesWithLocalPoints) {
    json doc = json::parse(R"({"objects": [
      {"id": 1, "name": "Loop", "position": [0, 0, 100],
       "components": [{"type": "SplinePath", "points": [[0,0,0], [20,0,0]], "mode": "Linear"}]},
      {"id": 2, "name": "Car",
       "components": [{"type": "SplineFollower", "spline": {"object": 1}, "speed": 5, "distance": 2, "end": "Stop"}]}
    ]})");
    auto roots = build_objects(&doc, "inline", &scenes::active());
    // An ASSERT, because roots[1] is read below.
    ASSERT_EQ(roots.size(), 2u);
    run_seconds(1.0);
    expect_near(roots[1]->transform().position(), {7, 0, 100}, 0.02f);
}

}  // namespace
