/*
 * Plays music and sound effects through a pool of player objects owned by one manager, which is
 * created on first use and kept across scene loads. A request by name is resolved to a clip, then
 * either reuses a player or creates one; the player itself checks the matching off switch before
 * starting its source. Finished sound players deactivate themselves, and being inactive is what
 * marks them as free. The two switches are read from the preferences when the manager starts and
 * written back whenever they change.
 */
#include "battle/template/sound_manager.h"

#include "platform/prefs.h"
#include "platform/scenes.h"

namespace {
// The one manager; reads as none once its object is gone (a world reset in tests).
eng::Ref<AudionManger> g_inter;

// Only the exact text "True", as store_switches writes it, counts as off; "true" or "1" would
// leave the channel on.
bool read_switch(const char* key) { return eng::prefs::get_string(key, "") == "True"; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// AudionObject

void AudionObject::Play(std::shared_ptr<eng::AudioClip> clip, bool _isMusice) {
    eng::AudioSource* source = audionSource.get();
    if (!source) source = get_component<eng::AudioSource>();
    if (!source) source = game_object().add_component<eng::AudioSource>();
    audionSource = source;
    isMusice = _isMusice;
    source->play_on_awake = false;
    source->loop = _isMusice;
    source->clip = clip;
    audioClip = clip;
    if (clip) game_object().set_name(clip->name);
    game_object().set_active(true);
    isPlaying = true;
    // A switched-off channel still gets its clip, loop flag and active object. For music this lets
    // the manager start the prepared player later; a muted sound is found not playing at its next
    // update and returns to the pool.
    bool on = _isMusice ? !AudionManger::musiceOff() : !AudionManger::soundOff();
    if (on) source->play();
}

void AudionObject::Play() {
    eng::AudioSource* source = audionSource.get();
    if (!source) {
        eng::log::info("No Have AudionSource!");
        return;
    }
    game_object().set_active(true);
    isPlaying = true;
    source->play();
}

void AudionObject::Stop() {
    if (eng::AudioSource* source = audionSource.get()) source->stop();
}

void AudionObject::update() {
    eng::AudioSource* source = audionSource.get();
    if (!source) return;
    isPlaying = source->is_playing();
    // Music is exempt: a track silenced by the switch must stay active, so that it keeps its place
    // as the music player and can be resumed.
    if (!isMusice && !isPlaying) {
        time = static_cast<float>(eng::Time::time());
        game_object().set_active(false);
    }
}

void AudionObject::describe(eng::TypeBuilder<AudionObject>& t) {
    t.name("AudionObject")
        .field("audionSource", &AudionObject::audionSource)
        .field("isMusice", &AudionObject::isMusice)
        .field("audioClip", &AudionObject::audioClip);
}

// ---------------------------------------------------------------------------------------------
// AudionManger

AudionManger* AudionManger::inter() {
    // A manager already being destroyed counts as absent, so a late call builds a new one instead
    // of using the dying object.
    if (AudionManger* m = g_inter.get(); m && !m->is_destroying()) return m;
    eng::GameObject& g = eng::create_object("AudionManger");
    eng::dont_destroy_on_load(g);
    AudionManger* m = g.add_component<AudionManger>();
    // Assigned here even though awake may have done it, because awake fills only an empty
    // reference and a dying manager can still occupy it.
    g_inter = m;
    m->load_switches();
    return m;
}

bool AudionManger::musiceOff() { return inter()->_musiceOff; }
void AudionManger::musiceOff(bool off) {
    AudionManger* m = inter();
    m->_musiceOff = off;
    m->store_switches();
}
bool AudionManger::soundOff() { return inter()->_soundOff; }
void AudionManger::soundOff(bool off) {
    AudionManger* m = inter();
    m->_soundOff = off;
    m->store_switches();
}

void AudionManger::load_switches() {
    _musiceOff = read_switch(musiceSaveID);
    _soundOff = read_switch(soundSaveID);
    // Writing straight back leaves both keys stored as "True" or "False", whatever was read.
    store_switches();
}

void AudionManger::store_switches() const {
    eng::prefs::set_string(musiceSaveID, _musiceOff ? "True" : "False");
    eng::prefs::set_string(soundSaveID, _soundOff ? "True" : "False");
}

void AudionManger::awake() {
    if (!g_inter) {
        g_inter = this;
        load_switches();
    }
}

AudionObject* AudionManger::Play(const std::string& audionName) { return Play(audionName, false, false); }
AudionObject* AudionManger::Play(const std::string& audionName, bool isMusice) {
    return Play(audionName, isMusice, false);
}

AudionObject* AudionManger::Play(const std::string& audionName, bool isMusice, bool isOnlyOne) {
    // Sound off silences music requests by name as well.
    if (_soundOff) return nullptr;
    // The name is relative to a folder chosen by kind: "Click" as a sound is looked up as
    // "Sound/Click".
    std::string path = (isMusice ? "Musice/" : "Sound/") + audionName;
    if (!eng::Resources::exists(path)) {
        eng::log::info("Not Found Audion:" + path);
        return nullptr;
    }
    std::shared_ptr<eng::AudioClip> clip = eng::Resources::load<eng::AudioClip>(path);
    if (!clip) return nullptr;
    return Play(clip, isMusice, isOnlyOne);
}

AudionObject* AudionManger::Play(const std::shared_ptr<eng::AudioClip>& audionClip, bool isMusice, bool isOnlyOne) {
    if (!audionClip) return nullptr;
    if (isMusice) {
        // The first live music player takes every music request, so tracks replace each other
        // rather than overlap. Asking for the clip it is already active with changes nothing, and
        // the track does not restart. The sound switch is not consulted on this path; the player
        // checks the music switch.
        for (auto& ref : audioSources) {
            AudionObject* o = ref.get();
            if (!o || !o->isMusice) continue;
            if (!o->game_object().active_self()) o->Play(audionClip, true);
            else if (o->audioClip != audionClip) o->Play(audionClip, true);
            return o;
        }
        AudionObject* o = create_player(audionClip, true);
        musiceObj = o;
        return o;
    }
    if (!isOnlyOne) {
        if (_soundOff) return nullptr;
        // Takes the first inactive player, whatever it played before, since Play resets its clip,
        // loop and music flag. A new one is created only when all are busy, so the pool grows to
        // the largest number of overlapping sounds.
        for (auto& ref : audioSources) {
            AudionObject* o = ref.get();
            if (o && !o->game_object().active_self()) {
                o->Play(audionClip, false);
                return o;
            }
        }
    } else {
        for (auto& ref : audioSources) {
            AudionObject* o = ref.get();
            if (o && o->audioClip == audionClip) {
                if (o->time > 0.2f) o->Play(audionClip, false);
                return o;
            }
        }
    }
    return create_player(audionClip, false);
}

AudionObject* AudionManger::Play(const std::shared_ptr<eng::AudioClip>& audionClip, bool isMusice, bool isOnlyOne,
                                 float /*waitTime*/) {
    return Play(audionClip, isMusice, isOnlyOne);
}

// The clip must not be null, because its name is read at once; the calling overload has already
// rejected null. Players are children of the manager and so live and die with it. Their entries
// are not removed from audioSources, which is why the loops skip dead references.
AudionObject* AudionManger::create_player(const std::shared_ptr<eng::AudioClip>& clip, bool isMusice) {
    eng::GameObject& g = eng::create_object(clip->name, &transform());
    AudionObject* o = g.add_component<AudionObject>();
    o->Play(clip, isMusice);
    audioSources.emplace_back(o);
    return o;
}

void AudionManger::Stop(AudionObject* audionObj) {
    if (!audionObj) return;
    audionObj->time = static_cast<float>(eng::Time::time());
    // Deactivating, rather than only stopping the source, is what makes the player available for
    // reuse.
    audionObj->game_object().set_active(false);
}

void AudionManger::StopMusice() { Stop(musiceObj.get()); }

void AudionManger::update() {
    // Work is done only when the switch differs from the state last applied, so flipping it twice
    // between two updates has no effect on the players.
    if (_musiceOff == curMusiceOff) return;
    curMusiceOff = _musiceOff;
    for (auto& ref : audioSources) {
        AudionObject* o = ref.get();
        if (!o || !o->isMusice) continue;
        eng::AudioSource* source = o->audionSource.get();
        bool playing = source && source->is_playing();
        // Stopping the source leaves the object active, so switching music back on finds the same
        // player with its clip still set.
        if (curMusiceOff && playing) o->Stop();
        else if (!curMusiceOff && !playing) o->Play();
    }
}

void AudionManger::on_disable() { store_switches(); }
void AudionManger::on_destroy() { store_switches(); }
void AudionManger::on_application_quit() { store_switches(); }

void AudionManger::describe(eng::TypeBuilder<AudionManger>& t) {
    t.name("AudionManger").method("StopMusice", &AudionManger::StopMusice);
}

// ---------------------------------------------------------------------------------------------
// AudionPlayEventObject

void AudionPlayEventObject::awake() { audioSource = get_component<eng::AudioSource>(); }

// Uses the source on this object and bypasses the pool, so a repeated call acts on that same
// source; the overload taking a clip goes through the manager and can overlap.
void AudionPlayEventObject::PlayAudio() {
    if (AudionManger::soundOff()) return;
    if (eng::AudioSource* s = audioSource.get()) s->play();
}

void AudionPlayEventObject::PlayAudio(const std::shared_ptr<eng::AudioClip>& clip) {
    if (AudionManger::soundOff()) return;
    AudionManger::inter()->Play(clip, false, false);
}

void AudionPlayEventObject::describe(eng::TypeBuilder<AudionPlayEventObject>& t) {
    // PlayAudio is overloaded, so the cast is needed to select the version without arguments; the
    // one taking a clip is not exposed by name.
    t.name("AudionPlayEventObject").method("PlayAudio", static_cast<void (AudionPlayEventObject::*)()>(&AudionPlayEventObject::PlayAudio));
}
