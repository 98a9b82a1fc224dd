/*
 * Checks the pose arithmetic of scene transforms on small hierarchies: world against local values,
 * sibling order and path lookup, rotation helpers and a few mathf functions. The last test drives
 * five objects through a list of changes and after each one compares the world pose a transform
 * reports with the pose recomputed from local values. Hand-worked vectors go through expect_near
 * with a tolerance, while the cache comparison is exact. The changes in that list build on one
 * another, so their order is part of the test.
 */
#include "recorder.h"

using namespace eng;

namespace {
struct TransformTest : test::CoreTest {};

// The tolerance is absolute and per component; the default absorbs the float rounding of sines and
// cosines. A mismatch is reported from inside this helper, and the test carries on.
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
    // The local point (0,0,1) is scaled to (0,0,2), turned to (2,0,0) by the yaw, then moved by
    // the parent's 10 to x = 12.
    expect_near(c.transform().position(), {12, 0, 0});  // forward of a 90 degree yaw is +x
    expect_near(c.transform().forward(), {1, 0, 0});
    // The inverse undoes the steps in reverse order: 12 - 10 = 2 along x, turned back to 2 along
    // z, halved by the scale to 1.
    expect_near(p.transform().inverse_transform_point(c.transform().position()), {0, 0, 1});
    c.transform().set_parent(nullptr, true);  // keeps its world pose
    expect_near(c.transform().position(), {12, 0, 0});
    // Without a parent the local position equals the world one, so 12 is what must survive here;
    // the world position changes instead.
    c.transform().set_parent(&p.transform(), false);  // keeps its local pose
    expect_near(c.transform().local_position(), {12, 0, 0});
}

TEST_F(TransformTest, ChildrenOrderAndLookups) {
    auto& root = create_object("root");
    for (const char* n : {"a", "b", "c"}) create_object(n, &root.transform());
    // Child 1 is "b" at this point, before the reordering below.
    auto& deep = create_object("deep", root.transform().child(1));
    EXPECT_EQ(root.transform().child_count(), 3);
    // Moving "c" to the front shifts the others back, giving c, a, b.
    root.transform().child(2)->set_sibling_index(0);
    EXPECT_EQ(root.transform().child(0)->name(), "c");
    EXPECT_EQ(root.transform().find("b/deep"), &deep.transform());
    // A lookup by path starts at the direct children, so a grandchild's bare name is not found;
    // find_descendant searches deeper.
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
    // A yaw of 90 degrees takes +z to +x, and so takes -z to -x.
    g.transform().rotate(Vec3::up(), 90, Transform::Space::World);
    expect_near(g.transform().forward(), {-1, 0, 0});
    Vec3 e = Quat::euler(30, 45, 60).euler_angles();
    expect_near(e, {30, 45, 60}, 1e-2f);
    // An all-zero quaternion has no length to normalise by, so a plain division would give NaN.
    // The test asks for a finite result, not a particular one.
    Quat zero(0, 0, 0, 0);
    Quat s = Quat::slerp(zero, Quat::identity(), 0.5f);
    EXPECT_TRUE(std::isfinite(s.w));
    // Carries the velocity from one smooth_damp call to the next, so it must live outside the
    // loop. The 200 steps cover about 3.3 s, some eleven smoothing times.
    float v = 0;
    float x = 0;
    for (int i = 0; i < 200; ++i) x = mathf::smooth_damp(x, 10, v, 0.3f, 1 / 60.f);
    EXPECT_NEAR(x, 10, 0.05f);
    // A tie goes to the even neighbour; rounding halves up would give 3 here.
    EXPECT_EQ(mathf::round_half_even(2.5f), 2.0f);
    EXPECT_EQ(mathf::round_half_even(3.5f), 4.0f);
}

}  // namespace

namespace {
// Every transform's cached world pose equals the one worked out afresh from the local poses, to the bit.
int expect_cache_matches(const std::vector<GameObject*>& objects, const char* after) {
    int n = 0;
    for (GameObject* g : objects) {
        const Transform& t = g->transform();
        EXPECT_EQ(t.position(), t.computed_position()) << g->name() << " after " << after;
        EXPECT_EQ(t.rotation(), t.computed_rotation()) << g->name() << " after " << after;
        EXPECT_EQ(t.lossy_scale(), t.computed_lossy_scale()) << g->name() << " after " << after;
        ++n;
    }
    // The count lets the caller prove that the comparisons really ran.
    return n;
}
}  // namespace

// The world pose a transform keeps between changes follows every kind of change up its parents.
TEST_F(TransformTest, CachedWorldPoseFollowsEveryChange) {
    auto& root = create_object("root");
    auto& mid = create_object("mid", &root.transform());
    auto& leaf = create_object("leaf", &mid.transform());
    auto& other = create_object("other");
    // No change below touches twig directly, so its pose can go stale only through its ancestors.
    auto& twig = create_object("twig", &leaf.transform());
    const std::vector<GameObject*> all{&root, &mid, &leaf, &other, &twig};
    other.transform().set_position({-3, 1, 4});
    other.transform().set_euler_angles({10, 20, 30});
    other.transform().set_local_scale({1, 3, 0.5f});
    int n = 0;
    struct Change {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Change> changes{
        {"nothing", [] {}},
        {"a root's position", [&] { root.transform().set_position({1, 2, 3}); }},
        {"a root's rotation", [&] { root.transform().set_euler_angles({0, 45, 0}); }},
        {"a root's scale", [&] { root.transform().set_local_scale({2, 1, 2}); }},
        {"a middle local position", [&] { mid.transform().set_local_position({0, 1, 1}); }},
        {"a middle local rotation", [&] { mid.transform().set_local_rotation(Quat::euler({30, 0, 10})); }},
        {"a middle world position", [&] { mid.transform().set_position({5, 5, 5}); }},
        {"a middle world rotation", [&] { mid.transform().set_rotation(Quat::euler({0, 0, 90})); }},
        {"a leaf's own position", [&] { leaf.transform().set_local_position({0.5f, 0, 0}); }},
        {"a translate and a rotate", [&] { leaf.transform().translate({1, 0, 0}); mid.transform().rotate({0, 15, 0}); }},
        {"a reparent keeping the world pose", [&] { mid.transform().set_parent(&other.transform(), true); }},
        {"a change on the new parent", [&] { other.transform().set_position({0, -2, 0}); }},
        {"a reparent keeping the local pose", [&] { leaf.transform().set_parent(&root.transform(), false); }},
        {"a move to the top", [&] { leaf.transform().set_parent(nullptr, true); }},
        {"a move back under", [&] { leaf.transform().set_parent(&mid.transform(), false); }},
        {"a deactivation", [&] { mid.set_active(false); root.transform().set_position({9, 0, 0}); }},
        {"an activation", [&] { mid.set_active(true); }},
        {"a frame", [&] { Engine::step(0.02f); }},
        {"the old parent moved", [&] { root.transform().set_euler_angles({90, 0, 0}); }},
    };
    for (const auto& c : changes) {
        // Ask first so the cache is filled, change, then compare every transform.
        for (GameObject* g : all) (void)g->transform().position();
        c.run();
        n += expect_cache_matches(all, c.what);
    }
    // 19 changes times 5 objects makes 95 comparisons.
    EXPECT_EQ(n, int(changes.size() * all.size()));
    expect_near(twig.transform().position(), twig.transform().computed_position());
}
