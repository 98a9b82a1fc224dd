// The template's process-wide sound manager: a pool of players under one persistent object, clips
// loaded by name from "Musice/" (music) and "Sound/" (sounds), and the music and sound switches kept
// in the store as the strings "True" and "False".
//
//   AudionManger::inter()->Play("Star");                 // a sound; none while sound is off
//   AudionManger::musiceOff(true);                        // stops the music (stores both switches)
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/engine.h"

// One pooled player: active while it plays; a finished sound deactivates itself and is free again.
class AudionObject : public eng::Behaviour {
public:
    eng::Ref<eng::AudioSource> audionSource;
    bool isMusice = false;
    float time = 0;  // game time at which it last finished or was stopped
    bool isPlaying = false;
    std::shared_ptr<eng::AudioClip> audioClip;

    void Play(std::shared_ptr<eng::AudioClip> clip, bool _isMusice);
    void Play();  // its clip again
    void Stop();
    void update() override;
    static void describe(eng::TypeBuilder<AudionObject>& t);
};

class AudionManger : public eng::Behaviour {
public:
    static constexpr const char* musiceSaveID = "AudionSetting_MusiceOff";
    static constexpr const char* soundSaveID = "AudionSetting_SoundOff";

    bool _musiceOff = false;
    bool _soundOff = false;
    std::vector<eng::Ref<AudionObject>> audioSources;  // in order of creation
    eng::Ref<AudionObject> musiceObj;
    bool curMusiceOff = false;

    // The manager, created on first use (an object "AudionManger" kept across scene loads).
    static AudionManger* inter();
    static bool musiceOff();
    static void musiceOff(bool off);
    static bool soundOff();
    static void soundOff(bool off);

    AudionObject* Play(const std::string& audionName);
    AudionObject* Play(const std::string& audionName, bool isMusice);
    AudionObject* Play(const std::string& audionName, bool isMusice, bool isOnlyOne);
    AudionObject* Play(const std::shared_ptr<eng::AudioClip>& audionClip, bool isMusice, bool isOnlyOne);
    AudionObject* Play(const std::shared_ptr<eng::AudioClip>& audionClip, bool isMusice, bool isOnlyOne, float waitTime);
    void Stop(AudionObject* audionObj);
    void StopMusice();

    void awake() override;
    void update() override;
    void on_disable() override;
    void on_destroy() override;
    void on_application_quit() override;
    static void describe(eng::TypeBuilder<AudionManger>& t);

private:
    void load_switches();
    void store_switches() const;
    AudionObject* create_player(const std::shared_ptr<eng::AudioClip>& clip, bool isMusice);
};

// Lets scene objects (animation events among them) play a sound that respects the sound switch.
class AudionPlayEventObject : public eng::Behaviour {
public:
    eng::Ref<eng::AudioSource> audioSource;
    void awake() override;
    void PlayAudio();
    void PlayAudio(const std::shared_ptr<eng::AudioClip>& clip);
    static void describe(eng::TypeBuilder<AudionPlayEventObject>& t);
};
