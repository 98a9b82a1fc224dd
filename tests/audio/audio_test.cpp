// Headless audio sources on the game clock, one-shots, the listener volume and clip loading.
#include <gtest/gtest.h>

#include <string>

#include "alloc_count.h"
#include "platform/audio.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct AudioTest : ::testing::Test {
    void SetUp() override {
        register_audio_module();
        Resources::set_root(DINO_TEST_DIR "/assets");
        Engine::reset();
        Time::set_time_scale(1);
        log::clear();
        log::set_echo(false);
    }
    void TearDown() override {
        Time::set_time_scale(1);
        Engine::reset();  // the world is freed before exit
        log::set_echo(true);
    }
    static AudioSource& source(const char* name = "Speaker") {
        auto* s = create_object(name).add_component<AudioSource>();
        s->play_on_awake = false;
        return *s;
    }
};

TEST_F(AudioTest, SourcePlaysForItsClipLengthOnScaledTime) {
    AudioSource& s = source();
    s.clip = Resources::load<AudioClip>("Sound/roar");
    ASSERT_NE(s.clip, nullptr);
    EXPECT_EQ(s.clip->name, "roar");
    s.play();
    Engine::run_for(1.0, kDt);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), 1.0f, 0.02f);

    Time::set_time_scale(0);  // the paused game holds the sound where it is
    Engine::run_for(5.0, kDt);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), 1.0f, 0.02f);

    Time::set_time_scale(1);
    Engine::run_for(0.45, kDt);
    EXPECT_TRUE(s.is_playing());
    Engine::run_for(0.1, kDt);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.time(), 0.0f);

    // A looping source wraps and keeps playing; pause stops the clock, stop ends it.
    s.loop = true;
    s.play();
    Engine::run_for(2.0, kDt);
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), 0.5f, 0.02f);
    s.pause();
    EXPECT_FALSE(s.is_playing());
    Engine::run_for(1.0, kDt);
    s.unpause();
    EXPECT_NEAR(s.time(), 0.5f, 0.02f);
    EXPECT_EQ(audio::playing_count(), 1);
    s.stop();
    EXPECT_FALSE(s.is_playing());

    // Switching the source off silences it.
    s.play();
    s.set_enabled(false);
    EXPECT_FALSE(s.is_playing());
    s.play();
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(log::contains("cannot play a disabled audio source"));
}

TEST_F(AudioTest, OneShotsAreRecordedWithTheirVolumes) {
    AudioSource& s = source("Rex");
    s.volume = 0.5f;
    auto hit = Resources::load<AudioClip>("Sound/hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "hit");  // named after its file
    AudioListener::set_volume(0.5f);
    s.play_one_shot(hit, 0.8f);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(s.clip, nullptr);  // a one-shot leaves the source's clip alone
    s.ignore_listener_volume = true;
    s.play_one_shot(hit);
    s.mute = true;
    s.play_one_shot(hit);

    const auto& p = audio::played();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].clip, "hit");
    EXPECT_TRUE(p[0].one_shot);
    EXPECT_EQ(p[0].source, s.game_object().path());
    EXPECT_FLOAT_EQ(p[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(p[0].heard, 0.2f);  // the master volume applies
    EXPECT_FLOAT_EQ(p[1].heard, 0.5f);  // unless the source ignores it
    EXPECT_FLOAT_EQ(p[2].heard, 0.0f);  // muted: still played, silently

    Engine::run_for(0.3, kDt);
    EXPECT_FALSE(s.is_playing());

    AudioListener::set_volume(3);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    s.play_one_shot(nullptr);
    EXPECT_EQ(audio::played().size(), 3u);
}

TEST_F(AudioTest, SceneSourcesPlayOnAwakeAndFoldersLoadByKind) {
    auto doc = json::parse(R"({"objects": [
        {"id": 1, "name": "Music", "components": [ {"type": "AudioSource", "clip": {"asset": "Sound/roar"}, "loop": true} ]},
        {"id": 2, "name": "Quiet", "active": false, "components": [ {"type": "AudioSource", "clip": {"asset": "Sound/hit"}} ]},
        {"id": 3, "name": "Ear", "components": [ {"type": "AudioListener"} ]} ]})");
    auto roots = build_objects(&doc, "inline.json", nullptr);
    ASSERT_EQ(roots.size(), 3u);
    auto* music = roots[0]->get_component<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->is_playing());
    EXPECT_FALSE(roots[1]->get_component<AudioSource>()->is_playing());
    roots[1]->set_active(true);  // plays when it becomes active
    EXPECT_TRUE(roots[1]->get_component<AudioSource>()->is_playing());
    EXPECT_EQ(audio::played().size(), 2u);

    auto clips = Resources::load_all<AudioClip>("Music/Levels");
    ASSERT_EQ(clips.size(), 2u);  // the clip of another kind in the folder is not a sound
    EXPECT_EQ(clips[0]->name, "0");
    EXPECT_FLOAT_EQ(clips[1]->length, 40.0f);
}

// The log of starts sets its room aside at the first start: later starts, with clip names and object
// paths well past the short-string size, allocate nothing, long before the log lets go of any entry.
TEST_F(AudioTest, StartsAreLoggedWithoutAllocatingBeforeTheLogIsFull) {
    auto hit = Resources::load<AudioClip>("Sound/hit");
    ASSERT_NE(hit, nullptr);
    AudioSource& first = source("Speaker");
    first.play_one_shot(hit);  // the log's room is set aside here
    GameObject& street = create_object("A street with a long name");
    GameObject& house = create_object("The house at the corner");
    house.transform().set_parent(&street.transform());
    auto* s = house.add_component<AudioSource>();
    s->play_on_awake = false;
    s->clip = hit;
    s->play();  // the source joins the sounding list
    ASSERT_GT(house.path().size(), 40u);
    const long long allocations = alloc_count::during([&] {
        for (int i = 0; i < 500; ++i) s->play();
    });
    EXPECT_EQ(allocations, 0);
    ASSERT_EQ(audio::played().size(), 502u);
    EXPECT_EQ(audio::played().back().source, house.path());
    EXPECT_EQ(audio::played().back().clip, "hit");
    EXPECT_EQ(audio::played().front().source, first.game_object().path());
}

}  // namespace
