// Quality levels, render settings, the screen, particle systems and line renderers.
#include "fixture.h"

using namespace eng;

namespace {

// Drives engine-wide settings and two components through their public calls and reads the results
// back. Quality, screen and ambient light are global state, so the first test changes them and
// then calls Engine::reset to see the defaults return. The particle test moves game time forward
// with Engine::run_for, so each of its checks depends on the seconds run before it. The line test
// needs no frames at all.
struct SettingsTest : test::RenderingTest {};

TEST_F(SettingsTest, QualityLevelsBringTheirSettingsButKeepTheTextureLimit) {
    EXPECT_EQ(quality::names(),
              (std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}));
    EXPECT_EQ(quality::level(), 3);
    EXPECT_EQ(quality::shadows(), ShadowQuality::All);
    // This value must outlive the level change on the next line, which does replace the shadow
    // setting.
    quality::set_master_texture_limit(2);
    quality::set_level(0);
    EXPECT_EQ(quality::shadows(), ShadowQuality::Disable);
    EXPECT_EQ(quality::master_texture_limit(), 2);
    EXPECT_TRUE(quality::set_level("Fantastic"));
    EXPECT_EQ(quality::level(), 5);
    EXPECT_EQ(quality::shadow_cascades(), 4);
    EXPECT_FALSE(quality::set_level("Ultra"));
    quality::set_level(9);  // clamped, logged
    EXPECT_EQ(quality::level(), 5);
    EXPECT_TRUE(log::contains("out of range"));

    // Other values go down to the nearest of 0, 2, 4 and 8: 3 gives 2, 16 gives 8 and -1 gives 0.
    struct { int in, out; } aa[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {8, 8}, {16, 8}, {-1, 0}};
    for (auto& c : aa) {
        quality::set_anti_aliasing(c.in);
        EXPECT_EQ(quality::anti_aliasing(), c.out) << c.in;
    }
    quality::set_shadow_cascades(3);
    EXPECT_EQ(quality::shadow_cascades(), 2);
    quality::set_shadow_distance(NAN);
    EXPECT_EQ(quality::shadow_distance(), 0);
    quality::set_shadows(static_cast<ShadowQuality>(7));  // refused
    EXPECT_EQ(quality::shadows(), ShadowQuality::All);

    // These values differ from the defaults checked after the reset, so a reset that did nothing
    // would show.
    render_settings::set_ambient_light(Color(0.7f, 0.7f, 0.7f, 1));
    screen::set_resolution(1920, 1080, false);
    screen::set_sleep_timeout(screen::kNeverSleep);
    screen::set_size(0, 10);  // refused
    EXPECT_EQ(screen::width(), 1920);
    EXPECT_FALSE(screen::full_screen());
    Engine::reset();  // a fresh world brings the defaults back
    EXPECT_EQ(quality::level(), 3);
    EXPECT_EQ(quality::master_texture_limit(), 0);
    EXPECT_EQ(render_settings::ambient_light(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(screen::width(), 1280);
    EXPECT_EQ(screen::height(), 720);
    EXPECT_EQ(screen::sleep_timeout(), screen::kSystemSleepSetting);
    // The index picks the middle entry, or the lower middle of an even count: 1 for four entries.
    EXPECT_EQ(screen::resolutions()[(screen::resolutions().size() - 1) / 2], (Resolution{1280, 720, 60}));
}

TEST_F(SettingsTest, ParticleSystemsKeepPlayStateOnGameTime) {
    GameObject& root = create_object("Effect");
    auto* ps = root.add_component<ParticleSystem>();
    GameObject& child = create_object("Sparks", &root.transform());
    auto* sparks = child.add_component<ParticleSystem>();
    EXPECT_TRUE(ps->is_playing());  // plays on awake
    Engine::run_for(1.0);
    EXPECT_GT(ps->particle_count(), 0);
    EXPECT_NEAR(ps->time(), 1.0f, 0.05f);

    ps->set_emission_enabled(false);
    EXPECT_FALSE(ps->is_emitting());
    EXPECT_TRUE(ps->is_playing());
    ps->stop();  // children follow
    EXPECT_FALSE(ps->is_playing());
    EXPECT_FALSE(sparks->is_playing());
    EXPECT_TRUE(ps->is_alive());  // particles already out fade on their own
    // Particles can be as young as the stop itself, so a whole lifetime must pass; 0.1 s is
    // margin.
    Engine::run_for(ps->start_lifetime + 0.1);
    EXPECT_FALSE(ps->is_alive());
    EXPECT_TRUE(ps->is_stopped());

    // A one-shot system plays its duration, then lives until its last particle is gone.
    ps->loop = false;
    ps->duration = 1;
    ps->start_lifetime = 0.5f;
    ps->set_emission_enabled(true);
    // With false the children are left alone, unlike in the stop above.
    ps->play(false);
    EXPECT_FALSE(sparks->is_playing());
    // At 1.2 s the 1 s duration is over, but a particle born near its end lives until about 1.5 s;
    // at 1.7 s none is left.
    Engine::run_for(1.2);
    EXPECT_TRUE(ps->is_playing());
    EXPECT_FALSE(ps->is_emitting());
    Engine::run_for(0.5);
    EXPECT_FALSE(ps->is_playing());

    // Frozen game time freezes it.
    ps->play();
    Time::set_time_scale(0);
    Engine::run_for(2.0);
    EXPECT_EQ(ps->time(), 0);
    Time::set_time_scale(1);
}

TEST_F(SettingsTest, LineRendererPoints) {
    auto* line = create_object("Path").add_component<LineRenderer>();
    line->set_position_count(3);
    line->set_position(2, Vec3(1, 2, 3));
    EXPECT_EQ(line->get_positions(), (std::vector<Vec3>{Vec3(), Vec3(), Vec3(1, 2, 3)}));
    line->set_position(3, Vec3(9, 9, 9));  // out of range: logged, ignored
    EXPECT_EQ(line->get_position(-1), Vec3());
    EXPECT_TRUE(log::contains("out of range"));
    line->set_position_count(1);
    EXPECT_EQ(line->position_count(), 1);
    line->use_world_space = false;
    line->transform().set_position(Vec3(10, 0, 0));
    const Vec3 pts[] = {Vec3(0, 0, 0), Vec3(0, 0, 4)};
    // The count follows the array, from 1 to 2, so index 1 can be read next.
    line->set_positions(pts);
    // With world space off, the transform's x of 10 is added to the stored (0, 0, 4).
    EXPECT_EQ(line->world_point(1), Vec3(10, 0, 4));
    EXPECT_NEAR(line->bounds().center.z, 2, 1e-5f);
}

}  // namespace
