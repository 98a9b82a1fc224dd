#include <gtest/gtest.h>

#include <cmath>

#include "platform/describe.h"
#include "platform/navigation.h"
#include "platform/scenes.h"

using namespace eng;

namespace {

struct NavTest : ::testing::Test {
    void SetUp() override {
        register_navigation_module();
        Resources::set_root(DINO_TEST_DIR "/assets");
        Engine::reset();
        log::clear();
        log::set_echo(false);
    }
    void TearDown() override {
        Engine::reset();  // frees the objects, so leak checks see a clean exit
        log::set_echo(true);
    }

    static NavMeshSurface& floor(Vec3 center, Vec3 size, bool walkable = true) {
        GameObject& g = create_object(walkable ? "Floor" : "Wall");
        g.transform().set_position(center);
        auto* s = g.add_component<NavMeshSurface>();
        s->size = size;
        s->walkable = walkable;
        return *s;
    }
    static NavMeshAgent& agent(Vec3 at) {
        GameObject& g = create_object("Agent");
        g.transform().set_position(at);
        return *g.add_component<NavMeshAgent>();
    }
    static float flat_distance(Vec3 a, Vec3 b) {
        a.y = b.y = 0;
        return Vec3::distance(a, b);
    }
    // Runs frames until the agent stands still with its path done, or the time is up.
    static void walk(NavMeshAgent& a, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            Engine::step(1.0f / 60);
            if (a.has_path() && a.remaining_distance() <= a.stopping_distance + 1e-3f &&
                a.velocity() == Vec3{})
                break;
        }
    }
};

TEST_F(NavTest, AgentReachesItsTargetAndStopsAtTheStoppingDistance) {
    struct Case {
        const char* what;
        bool wall;
        float stopping;
        float speed;
    };
    const Case cases[] = {
        {"open floor", false, 0.0f, 3.5f},
        {"open floor, stopping short", false, 2.0f, 6.0f},
        {"around a wall", true, 0.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        floor({0, -0.1f, 0}, {40, 0.2f, 40});
        if (c.wall) floor({0, 1, 0}, {2, 2, 24}, false);
        NavMeshAgent& a = agent({-10, 0, 0});
        a.stopping_distance = c.stopping;
        a.speed = c.speed;
        const Vec3 target{10, 0, 3};
        ASSERT_TRUE(a.set_destination(target));
        EXPECT_EQ(a.path_status(), NavPathStatus::Complete);
        EXPECT_TRUE(a.has_path());
        EXPECT_FALSE(a.path_pending());
        EXPECT_GT(a.remaining_distance(), 20.0f);
        if (c.wall) {
            auto path = navigation::calculate_path({-10, 0, 0}, target);
            EXPECT_GE(path.corners.size(), 3u);  // it has to turn round the wall's end
        }
        walk(a, 30);
        Vec3 p = a.transform().position();
        ASSERT_TRUE(p.is_finite());
        EXPECT_NEAR(flat_distance(p, target), c.stopping, 0.15f);
        EXPECT_NEAR(p.y, 0.0f, 0.3f);
        EXPECT_EQ(a.velocity(), Vec3{});
        EXPECT_TRUE(a.is_on_nav_mesh());
        // Turned to face the way it walked.
        EXPECT_GT(a.transform().forward().x, 0.3f);
    }
}

TEST_F(NavTest, UnreachableTargetGivesAPartialPathToTheNearestPoint) {
    floor({0, -0.1f, 0}, {20, 0.2f, 20});
    floor({40, -0.1f, 0}, {10, 0.2f, 10});  // an island nothing connects to
    NavMeshAgent& a = agent({-5, 0, 0});
    ASSERT_TRUE(a.set_destination({40, 0, 0}));
    EXPECT_EQ(a.path_status(), NavPathStatus::Partial);
    walk(a, 20);
    Vec3 p = a.transform().position();
    ASSERT_TRUE(p.is_finite());
    EXPECT_GT(p.x, 8.5f);   // at the main floor's far edge (less the agent radius)
    EXPECT_LT(p.x, 10.0f);
    EXPECT_EQ(a.path_status(), NavPathStatus::Partial);

    // A target far off any mesh still gets a partial path when something is within reach.
    ASSERT_TRUE(a.set_destination({0, 0, 50}));
    EXPECT_EQ(a.path_status(), NavPathStatus::Partial);
}

TEST_F(NavTest, StoppedAgentBrakesKeepsItsPathAndGoesOnWhenResumed) {
    floor({0, -0.1f, 0}, {40, 0.2f, 40});
    NavMeshAgent& a = agent({-10, 0, 0});
    ASSERT_TRUE(a.set_destination({10, 0, 0}));
    Engine::run_for(1.0);
    float moved = a.transform().position().x + 10;
    EXPECT_GT(moved, 1.0f);
    a.is_stopped = true;
    Engine::run_for(2.0);
    EXPECT_EQ(a.velocity(), Vec3{});
    float held = a.transform().position().x;
    Engine::run_for(0.5);
    EXPECT_FLOAT_EQ(a.transform().position().x, held);
    EXPECT_TRUE(a.has_path());
    a.is_stopped = false;
    walk(a, 20);
    EXPECT_NEAR(a.transform().position().x, 10, 0.15f);

    a.reset_path();
    EXPECT_FALSE(a.has_path());
    EXPECT_EQ(a.path_status(), NavPathStatus::Invalid);
    EXPECT_TRUE(a.warp({-5, 3, 5}));
    EXPECT_NEAR(a.transform().position().y, 0, 0.3f);
}

TEST_F(NavTest, BadInputIsRefusedWithALogLine) {
    floor({0, -0.1f, 0}, {20, 0.2f, 20});
    NavMeshAgent& a = agent({0, 0, 0});
    const float nan = std::nanf("");
    EXPECT_FALSE(a.set_destination({nan, 0, 0}));
    EXPECT_TRUE(log::contains("not a finite point"));
    EXPECT_FALSE(a.warp({0, nan, 0}));
    EXPECT_FALSE(navigation::sample_position({nan, 0, 0}, 1).has_value());
    Engine::run_for(0.5);
    EXPECT_TRUE(a.transform().position().is_finite());

    // An agent far from every mesh is not on one and cannot path.
    NavMeshAgent& lost = agent({500, 0, 500});
    EXPECT_FALSE(lost.is_on_nav_mesh());
    EXPECT_FALSE(lost.set_destination({0, 0, 0}));
    Engine::run_for(0.2);
    EXPECT_FLOAT_EQ(lost.transform().position().x, 500);

    // A malformed mesh resource is a load error, not a crash.
    EXPECT_EQ(Resources::load<NavGeometry>("Nav/broken"), nullptr);
    EXPECT_TRUE(log::contains("out of range"));
}

TEST_F(NavTest, MeshResourcesSamplingAndRebuilds) {
    GameObject& g = create_object("Slab");
    g.transform().set_position({0, 2, 0});
    auto* s = g.add_component<NavMeshSurface>();
    s->mesh = Resources::load<NavGeometry>("Nav/slab");
    ASSERT_TRUE(s->mesh);
    EXPECT_TRUE(navigation::has_mesh());
    EXPECT_GT(navigation::polygon_count(), 0);

    auto on = navigation::sample_position({3, 2.5f, -4}, 1);
    ASSERT_TRUE(on.has_value());
    EXPECT_NEAR(on->y, 2, 0.2f);
    EXPECT_NEAR(on->x, 3, 0.01f);
    EXPECT_FALSE(navigation::sample_position({30, 2, 0}, 1).has_value());

    NavMeshAgent& a = agent({0, 2, 0});
    EXPECT_TRUE(a.is_on_nav_mesh());
    // Switching the only surface off takes the mesh away at the next use; back on, it returns.
    s->set_enabled(false);
    EXPECT_FALSE(a.is_on_nav_mesh());
    EXPECT_FALSE(navigation::has_mesh());
    s->set_enabled(true);
    EXPECT_TRUE(a.is_on_nav_mesh());
}

TEST_F(NavTest, AgentsLoadFromSceneFiles) {
    json doc = json::parse(R"({"objects": [
      {"id": 1, "name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "NavMeshSource", "size": [30, 1, 30]}]},
      {"id": 2, "name": "Walker", "position": [-8, 0, 0],
       "components": [{"type": "NavMeshAgent", "speed": 8, "stopping_distance": 0.5, "update_rotation": false}]}
    ]})");
    auto roots = build_objects(&doc, "inline", &scenes::active());
    ASSERT_EQ(roots.size(), 2u);
    auto* a = roots[1]->get_component<NavMeshAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 8);
    EXPECT_FALSE(a->update_rotation);
    a->SetDestination({8, 0, 0});
    walk(*a, 10);
    EXPECT_NEAR(a->transform().position().x, 7.5f, 0.15f);
    EXPECT_EQ(a->transform().rotation(), Quat::identity());
}

}  // namespace

namespace {

// An agent's size sets how far the library searches around it: a value far outside any creature's
// size is refused at load with a line naming file, object and field, and the frame goes on.
TEST_F(NavTest, ExtremeSizesInAFileAreRefusedAtLoad) {
    struct Case {
        const char* field;
        const char* value;
    };
    const Case cases[] = {{"radius", "2147483647"}, {"radius", "-1"}, {"height", "1e30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        Engine::reset();
        log::clear();
        floor(Vec3(), Vec3(40, 1, 40));
        json doc = json::parse(std::string(R"({"objects": [{"name": "Walker", "position": [0, 0.5, 0],
            "components": [{"type": "NavMeshAgent", ")") + c.field + "\": " + c.value + "}]}]}");
        auto roots = build_objects(&doc, "scenes/Walk.json", &scenes::active());
        ASSERT_EQ(roots.size(), 1u);
        auto* a = roots[0]->get_component<NavMeshAgent>();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(log::contains(std::string("scenes/Walk.json: object 'Walker': NavMeshAgent.") + c.field +
                                  " must lie within 0 .. 100"));
        EXPECT_EQ(a->radius, NavMeshAgent().radius);
        EXPECT_EQ(a->height, NavMeshAgent().height);
        a->set_destination(Vec3(10, 0, 10));
        walk(*a, 10);
        EXPECT_LT(flat_distance(a->transform().position(), Vec3(10, 0, 10)), 1.0f);
    }
}

// A surface of no depth (a size of 0 on one side) gives no mesh, and agents wait, rather than a fault
// inside the rasteriser.
TEST_F(NavTest, SurfaceWithoutAreaGivesNoMesh) {
    floor(Vec3(), Vec3(50, 1, 0));
    NavMeshAgent& a = agent(Vec3(0, 0.5f, 0));
    EXPECT_FALSE(a.set_destination(Vec3(10, 0, 0)));
    for (int i = 0; i < 5; ++i) Engine::step(1 / 60.f);
    EXPECT_TRUE(log::contains("the walkable surfaces have no area"));
    EXPECT_FALSE(navigation::has_mesh());
}

}  // namespace
