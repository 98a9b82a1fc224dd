// A collapsing building's explosion copies are kept when their half second is up and started over for
// the next copy: a copy taken from the kept ones is what a fresh copy of the same original would be,
// frame by frame, and taking one allocates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc_count.h"
#include "freeroam/world/buildings.h"
#include "freeroam/world/explosion_copies.h"
#include "world_fixture.h"

using namespace eng;
using freeroam::world::ExplosionCopies;
using world_test::kFrame;
using world_test::WorldTest;

namespace {

struct ExplosionCopiesTest : WorldTest {
    // The building's explosion source, as its collapse loads it.
    static GameObject& explosion() {
        GameObject* g = Loader::Load("Effects/ExplosionDefault_Prefab");
        EXPECT_NE(g, nullptr);
        return *g;
    }
};

// Everything a copy shows: its own settings and pose, each component's switch and fields (as the scene
// dump writes them), and the effect's and the sound's state.
std::vector<std::string> state_of(const GameObject& g) {
    std::vector<std::string> s;
    s.push_back(g.name() + " tag " + g.tag() + " layer " + std::to_string(g.layer()));
    s.push_back(std::string("active ") + (g.active_self() ? "self " : "") + (g.active_in_hierarchy() ? "hier" : ""));
    const Transform& t = g.transform();
    auto v = [](Vec3 p) { return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z); };
    s.push_back("at " + v(t.position()) + " facing " + v(t.forward()) + " scale " + v(t.local_scale()));
    for (auto& c : g.components()) {
        if (c.get() == &g.transform()) continue;
        s.push_back(c->type()->name + (c->enabled() ? " on" : " off"));
        for (auto& f : c->type()->fields)
            if (f.show) s.push_back("  " + f.name + " = " + f.show(*c));
        if (auto* p = dynamic_cast<const ParticleSystem*>(c.get()))
            s.push_back("  playing " + std::to_string(p->is_playing()) + " paused " + std::to_string(p->is_paused()) +
                        " alive " + std::to_string(p->is_alive()) + " emitting " + std::to_string(p->is_emitting()) +
                        " time " + std::to_string(p->time()) + " particles " + std::to_string(p->particle_count()));
        if (auto* a = dynamic_cast<const AudioSource*>(c.get()))
            s.push_back("  sounding " + std::to_string(a->is_playing()) + " time " + std::to_string(a->time()) +
                        " heard " + std::to_string(a->effective_volume()));
    }
    return s;
}

TEST_F(ExplosionCopiesTest, AKeptCopyStartsOverAsAFreshCopyOfTheSameOriginal) {
    GameObject& original = explosion();
    ASSERT_TRUE(ExplosionCopies::keepable(original));
    run(0.1);
    GameObject& first = ExplosionCopies::spawn(original, Vec3(1, 2, 3), Quat::identity(), 0.5f);
    const ObjectId first_id = first.id();
    run(0.2);
    // What play does to a copy: moved, switched about, its fields changed.
    first.set_tag("wood");
    first.transform().set_local_scale(Vec3(2, 2, 2));
    first.get_component<AudioSource>()->mute = true;
    first.get_component<ParticleSystem>()->start_size = 9;
    first.get_component<ParticleSystem>()->set_emission_enabled(false);
    run(0.4);
    ASSERT_EQ(first.id(), first_id);  // kept, not destroyed
    EXPECT_FALSE(first.active_self());
    EXPECT_EQ(ExplosionCopies::kept_count(), 1u);
    // The original changed meanwhile: a copy takes its fields as they are now.
    original.get_component<ParticleSystem>()->emission_rate = 45;
    original.get_component<AudioSource>()->volume = 0.7f;

    audio::clear_played();
    const Vec3 at(-4, 1, 6);
    const Quat facing = Quat::euler(Vec3(0, 40, 0));
    GameObject& reused = ExplosionCopies::spawn(original, at, facing, 0.5f);
    GameObject& fresh = instantiate(original, at, facing);
    destroy(&fresh, 0.5f);
    EXPECT_EQ(&reused, &first);
    EXPECT_EQ(ExplosionCopies::kept_count(), 0u);
    EXPECT_EQ(state_of(reused), state_of(fresh));
    EXPECT_EQ(reused.get_component<ParticleSystem>()->emission_rate, 45);
    EXPECT_EQ(reused.get_component<AudioSource>()->volume, 0.7f);
    // Both started their sound on waking, the same start.
    const auto& played = audio::played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, played[1].clip);
    EXPECT_EQ(played[0].source, played[1].source);
    EXPECT_EQ(played[0].volume, played[1].volume);
    EXPECT_EQ(played[0].heard, played[1].heard);
    EXPECT_EQ(played[0].time, played[1].time);

    // Frame by frame alike, until both leave the world in the same frame.
    Ref<GameObject> fresh_ref(&fresh);
    int frames = 0;
    while (fresh_ref && frames < 100) {
        EXPECT_EQ(state_of(reused), state_of(*fresh_ref)) << "frame " << frames;
        Engine::step(kFrame);
        ++frames;
    }
    EXPECT_FALSE(fresh_ref);
    EXPECT_FALSE(reused.active_in_hierarchy());
    EXPECT_GE(frames, 25);  // 0.5 s, give or take the frame times' rounding
    EXPECT_LE(frames, 26);
    EXPECT_EQ(ExplosionCopies::kept_count(), 1u);
}

TEST_F(ExplosionCopiesTest, CopiesTakenFromTheKeptOnesAllocateNothing) {
    GameObject& original = explosion();
    Ref<GameObject> last;
    auto collapse = [&] {  // a copy every fifth frame, as a sinking building sets them off
        for (int f = 0; f < 60; ++f) {
            if (f % 5 == 0) last = &ExplosionCopies::spawn(original, Vec3(float(f), 0, 0), Quat::identity(), 0.5f);
            Engine::step(kFrame);
        }
        EXPECT_TRUE(last->active_self());
        run(1);  // the last copies' time runs out
    };
    collapse();  // the kept copies and every buffer grow here
    const size_t kept = ExplosionCopies::kept_count();
    EXPECT_GE(kept, 5u);
    EXPECT_LE(kept, 8u);  // no more than live at once: 0.5 s of copies every fifth frame
    EXPECT_EQ(alloc_count::during(collapse), 0);
    EXPECT_EQ(ExplosionCopies::kept_count(), kept);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->active_self());
}

// An original with more than the effect and its sound is copied and destroyed as before.
TEST_F(ExplosionCopiesTest, OtherOriginalsAreCopiedAndDestroyed) {
    GameObject& original = create_object("Crate");
    original.add_component<BoxCollider>();
    EXPECT_FALSE(ExplosionCopies::keepable(original));
    Ref<GameObject> copy(&ExplosionCopies::spawn(original, Vec3(0, 1, 0), Quat::identity(), 0.5f));
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    run(0.4);
    EXPECT_TRUE(copy);
    run(0.2);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ExplosionCopies::kept_count(), 0u);
}

}  // namespace
