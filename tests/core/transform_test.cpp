#include "recorder.h"

using namespace eng;

namespace {
struct TransformTest : test::CoreTest {};

void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldAndLocalPoseThroughParents) {
    auto& p = create_object("p");
    auto& c = create_object("c", &p.transform());
    p.transform().set_position({10, 0, 0});
    p.transform().set_euler_angles({0, 90, 0});
    p.transform().set_local_scale({2, 2, 2});
    c.transform().set_local_position({0, 0, 1});
    expect_near(c.transform().position(), {12, 0, 0});  // forward of a 90 degree yaw is +x
    expect_near(c.transform().forward(), {1, 0, 0});
    expect_near(p.transform().inverse_transform_point(c.transform().position()), {0, 0, 1});
    c.transform().set_parent(nullptr, true);  // keeps its world pose
    expect_near(c.transform().position(), {12, 0, 0});
    c.transform().set_parent(&p.transform(), false);  // keeps its local pose
    expect_near(c.transform().local_position(), {12, 0, 0});
}

TEST_F(TransformTest, ChildrenOrderAndLookups) {
    auto& root = create_object("root");
    for (const char* n : {"a", "b", "c"}) create_object(n, &root.transform());
    auto& deep = create_object("deep", root.transform().child(1));
    EXPECT_EQ(root.transform().child_count(), 3);
    root.transform().child(2)->set_sibling_index(0);
    EXPECT_EQ(root.transform().child(0)->name(), "c");
    EXPECT_EQ(root.transform().find("b/deep"), &deep.transform());
    EXPECT_EQ(root.transform().find("deep"), nullptr);
    EXPECT_EQ(root.transform().find_descendant("deep"), &deep.transform());
    // A parent cannot become its own descendant's child.
    root.transform().set_parent(&deep.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
    EXPECT_EQ(deep.path(), "/root/b/deep");
}

TEST_F(TransformTest, RotationHelpers) {
    auto& g = create_object("g");
    g.transform().look_at({0, 0, -5});
    expect_near(g.transform().forward(), {0, 0, -1});
    g.transform().rotate(Vec3::up(), 90, Transform::Space::World);
    expect_near(g.transform().forward(), {-1, 0, 0});
    Vec3 e = Quat::euler(30, 45, 60).euler_angles();
    expect_near(e, {30, 45, 60}, 1e-2f);
    Quat zero(0, 0, 0, 0);
    Quat s = Quat::slerp(zero, Quat::identity(), 0.5f);
    EXPECT_TRUE(std::isfinite(s.w));
    float v = 0;
    float x = 0;
    for (int i = 0; i < 200; ++i) x = mathf::smooth_damp(x, 10, v, 0.3f, 1 / 60.f);
    EXPECT_NEAR(x, 10, 0.05f);
    EXPECT_EQ(mathf::round_half_even(2.5f), 2.0f);
    EXPECT_EQ(mathf::round_half_even(3.5f), 4.0f);
}

}  // namespace
