// The template's sound manager on real frames: its switches in the store, the pool of players, and
// the music switch stopping and replaying the music.
#include <gtest/gtest.h>

#include "battle/template/sound_manager.h"
#include "fresh_world.h"
#include "platform/audio.h"
#include "platform/prefs.h"

using namespace eng;

namespace {

struct SoundManager : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        // Tests compare the played list by exact size and by its first entry, so a clip left over
        // from an earlier test would upset both.
        audio::clear_played();
    }
    static void frames(int n) { Engine::step_frames(n); }
};

TEST_F(SoundManager, CreatingItWritesBothSwitchesAsFalse) {
    // This has to come before the first inter() call, since that call creates the manager and
    // creation writes the keys.
    EXPECT_FALSE(prefs::has_key("AudionSetting_MusiceOff"));
    AudionManger* m = AudionManger::inter();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->game_object().name(), "AudionManger");
    EXPECT_EQ(prefs::get_string("AudionSetting_MusiceOff"), "False");
    EXPECT_EQ(prefs::get_string("AudionSetting_SoundOff"), "False");
    EXPECT_FALSE(AudionManger::musiceOff());
    EXPECT_FALSE(AudionManger::soundOff());
    EXPECT_EQ(AudionManger::inter(), m);  // one manager for the run
}

TEST_F(SoundManager, StoredSwitchesAreReadAsOnlyTheTextTrueIsOff) {
    struct Case { const char* music; const char* sound; bool music_off; bool sound_off; };
    // Case matters: "true" leaves the music on and is stored again as "False", and so is "yes".
    const Case cases[] = {{"True", "False", true, false}, {"true", "True", false, true}, {"yes", "0", false, false}};
    for (const Case& c : cases) {
        // Dropping the old manager makes the next accessor build one that reads the store. The
        // strings must therefore be written after the reset and before musiceOff() is called.
        Engine::reset();
        prefs::set_string("AudionSetting_MusiceOff", c.music);
        prefs::set_string("AudionSetting_SoundOff", c.sound);
        EXPECT_EQ(AudionManger::musiceOff(), c.music_off) << c.music;
        EXPECT_EQ(AudionManger::soundOff(), c.sound_off) << c.sound;
        // Written back in the two spellings only.
        EXPECT_EQ(prefs::get_string("AudionSetting_MusiceOff"), c.music_off ? "True" : "False");
    }
}

TEST_F(SoundManager, SoundOffRefusesMusicByNameToo) {
    AudionManger::soundOff(true);
    EXPECT_EQ(prefs::get_string("AudionSetting_SoundOff"), "True");
    EXPECT_EQ(AudionManger::inter()->Play("ButtonClick"), nullptr);
    // The second argument asks for music. The sound switch refuses that as well, although the
    // music switch is still on.
    EXPECT_EQ(AudionManger::inter()->Play("ButtonClick", true), nullptr);
    frames(1);
    EXPECT_TRUE(audio::played().empty());
}

TEST_F(SoundManager, AMissingClipLogsItsPathAndGivesNone) {
    EXPECT_EQ(AudionManger::inter()->Play("NoSuchClip"), nullptr);
    EXPECT_TRUE(log::contains("Not Found Audion:Sound/NoSuchClip"));
    EXPECT_EQ(AudionManger::inter()->Play("NoSuchTune", true), nullptr);
    // The music flag also picks the folder: the same kind of request is looked up under Musice/
    // instead of Sound/.
    EXPECT_TRUE(log::contains("Not Found Audion:Musice/NoSuchTune"));
}

TEST_F(SoundManager, OverlappingSoundsGrowThePoolThenTheFirstFreeOneIsReused) {
    AudionManger* m = AudionManger::inter();
    // All three requests come before a frame has run, so no player is free yet and each one needs
    // its own.
    AudionObject* a = m->Play("ButtonClick");
    AudionObject* b = m->Play("LevelIconClick");
    AudionObject* c = m->Play("ButtonClick");
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    EXPECT_EQ(m->audioSources.size(), 3u);
    EXPECT_EQ(a->game_object().transform().parent(), &m->transform());
    frames(1);
    EXPECT_EQ(audio::played().size(), 3u);
    EXPECT_TRUE(a->game_object().active_self());
    // Thirty frames are about 0.5 s, well past the end of the clips. A finished player switches
    // its object off but stays in the pool.
    frames(30);  // the clips last 0.3 s
    EXPECT_FALSE(a->game_object().active_self());
    EXPECT_GT(a->time, 0.25f);
    AudionObject* d = m->Play("LevelIconClick");
    // All three players are free by now, and the search takes the first in pool order, which is
    // the one made first. The pool stays at three, and the object is renamed after its new clip.
    EXPECT_EQ(d, a);
    EXPECT_EQ(m->audioSources.size(), 3u);
    EXPECT_EQ(d->game_object().name(), "LevelIconClick");
    EXPECT_TRUE(d->game_object().active_self());
}

TEST_F(SoundManager, TheMusicSwitchStopsAndReplaysTheMusic) {
    AudionManger* m = AudionManger::inter();
    // Thirty seconds is far longer than the test runs, so a stopped source can only be the work of
    // the switch.
    auto tune = AudioClip::make("Tune", 30);
    AudionObject* music = m->Play(tune, true, false);
    ASSERT_NE(music, nullptr);
    // The manager remembers its music player here, which lets the switch and later music requests
    // find it again.
    EXPECT_EQ(m->musiceObj.get(), music);
    frames(1);
    AudioSource* src = music->audionSource.get();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->is_playing());
    EXPECT_TRUE(src->loop);

    AudionManger::musiceOff(true);
    EXPECT_EQ(prefs::get_string("AudionSetting_MusiceOff"), "True");
    frames(1);
    EXPECT_FALSE(src->is_playing());
    EXPECT_TRUE(music->game_object().active_self());  // music objects stay active

    AudionManger::musiceOff(false);
    frames(1);
    // The same source plays again without a new Play call: switching the music back on restarts
    // what the manager remembered.
    EXPECT_TRUE(src->is_playing());
    // A second music request reuses the music player.
    EXPECT_EQ(m->Play(AudioClip::make("Other", 30), true, false), music);
}

TEST_F(SoundManager, ASoundSwitchedOffDoesNotStopRunningSounds) {
    AudionManger* m = AudionManger::inter();
    // The clip lasts 2 s and only two frames pass, so it cannot have ended by itself. The sound
    // switch is looked at when a sound is requested and does not reach sounds already running,
    // unlike the music switch.
    AudionObject* a = m->Play(AudioClip::make("Long", 2), false, false);
    frames(1);
    AudionManger::soundOff(true);
    frames(1);
    EXPECT_TRUE(a->audionSource->is_playing());
    EXPECT_EQ(m->Play(AudioClip::make("Late", 1), false, false), nullptr);
}

TEST_F(SoundManager, EventObjectsRespectTheSoundSwitch) {
    GameObject& g = create_object("Roar");
    auto* src = g.add_component<AudioSource>();
    // Otherwise the source could start by itself and put "Roar" in the played list without the
    // event object.
    src->play_on_awake = false;
    src->clip = AudioClip::make("Roar", 1);
    auto* ev = g.add_component<AudionPlayEventObject>();
    AudionManger::soundOff(true);
    ev->PlayAudio();
    // Both forms are tried while sound is off: the source's own clip and a clip passed in.
    ev->PlayAudio(AudioClip::make("Other", 1));
    frames(1);
    EXPECT_TRUE(audio::played().empty());
    AudionManger::soundOff(false);
    ev->PlayAudio();
    frames(1);
    // Exactly one entry shows that the two refused calls were dropped, not kept back until the
    // switch came on again.
    ASSERT_EQ(audio::played().size(), 1u);
    EXPECT_EQ(audio::played()[0].clip, "Roar");
}

}  // namespace
