// Materials shared as assets versus a renderer's own copy; material, mesh and texture resources.
#include "fixture.h"

using namespace eng;

namespace {

struct MaterialTest : test::RenderingTest {};

TEST_F(MaterialTest, OwnMaterialIsACopyThatLeavesTheSharedAssetAlone) {
    auto red = Resources::load<Material>("Materials/Red");
    ASSERT_NE(red, nullptr);
    auto* a = create_object("A").add_component<MeshRenderer>();
    auto* b = create_object("B").add_component<MeshRenderer>();
    a->set_shared_material(red);
    b->set_shared_material(red);

    // Changing the asset changes every renderer that shares it.
    b->shared_material()->set_color("_EmissionColor", Color::white());
    EXPECT_EQ(a->shared_material()->get_color("_EmissionColor"), Color::white());

    // Asking for its own material copies it once; changes stay on that renderer.
    auto own = a->material();
    EXPECT_NE(own, red);
    EXPECT_EQ(own->name, "Red (Instance)");
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->shared_material(), own);
    own->set_color(Color::green());
    EXPECT_EQ(red->color(), Color::red());
    EXPECT_EQ(b->display_color(), Color::red());
    EXPECT_EQ(a->display_color(), Color::green());

    // A material put in place is copied before it is changed, so the skin asset stays as loaded.
    b->set_material(red);
    b->material()->set_color(Color::blue());
    EXPECT_EQ(red->color(), Color::red());

    // A copied object gets a copy of an own material, but keeps sharing assets.
    GameObject& copy = instantiate(a->game_object());
    auto* ca = copy.get_component<MeshRenderer>();
    EXPECT_NE(ca->shared_material(), own);
    EXPECT_EQ(ca->shared_material()->color(), Color::green());
    ca->material()->set_color(Color::white());
    EXPECT_EQ(own->color(), Color::green());

    // Without any material a renderer gets a default one of its own.
    auto* bare = create_object("Bare").add_component<MeshRenderer>();
    EXPECT_EQ(bare->shared_material(), nullptr);
    EXPECT_EQ(bare->material()->color(), Color::white());
    EXPECT_EQ(bare->material_count(), 1);
}

TEST_F(MaterialTest, ResourcesCarryTheirProperties) {
    auto red = Resources::load<Material>("Materials/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->name, "Red");
    EXPECT_EQ(red->shader, "Standard");
    EXPECT_EQ(red->get_color("_EmissionColor"), Color(0.5f, 0, 0, 1));
    EXPECT_FLOAT_EQ(red->get_float("_Glossiness"), 0.25f);
    EXPECT_EQ(red->main_texture_offset, Vec2(0.5f, 0));
    EXPECT_EQ(red->main_texture_scale, Vec2(2, 2));
    ASSERT_NE(red->main_texture, nullptr);
    EXPECT_EQ(red->main_texture->width(), 64);
    EXPECT_EQ(red->main_texture->height(), 32);
    EXPECT_FALSE(red->main_texture->has_pixels());
    EXPECT_FALSE(red->has_property("_Missing"));
    EXPECT_EQ(red->get_color("_Missing"), Color::white());

    auto crate = Resources::load<Mesh>("Meshes/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->bounds.size(), Vec3(2, 2, 2));
    EXPECT_EQ(crate->triangles.size(), 3u);

    // A misspelt member: a load error naming it, and no material.
    EXPECT_EQ(Resources::load<Material>("Materials/Broken"), nullptr);
    EXPECT_TRUE(log::contains("colour"));
}

TEST_F(MaterialTest, RendererBoundsFollowMeshFilterOrOwnBox) {
    ASSERT_TRUE(scenes::load_now("Boxes"));
    auto* blue = find_object("Blue box")->get_component<MeshRenderer>();
    // Mesh bounds of size 2 at scale 0.5.
    Bounds b = blue->bounds();
    EXPECT_NEAR(b.size().x, 1, 1e-5f);
    EXPECT_NEAR(b.center.x, 3, 1e-5f);
    auto* red = find_object("Red box")->get_component<MeshRenderer>();
    red->transform().set_euler_angles(Vec3(0, 45, 0));
    EXPECT_NEAR(red->bounds().size().x, std::sqrt(2.0f), 1e-4f);  // a turned unit cube
    EXPECT_EQ(red->shared_material(), Resources::load<Material>("Materials/Red"));
    EXPECT_EQ(blue->shared_material()->name, "Blue");
    EXPECT_FALSE(find_object("Switched off")->get_component<MeshRenderer>() == nullptr);
    EXPECT_FALSE(find_object("Switched off")->get_component<MeshRenderer>()->enabled());
}

}  // namespace
