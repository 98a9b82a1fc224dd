// Audio: clips, sources and the listener.
//
// Headless there is no sound device: a source "plays" for its clip's length on scaled game time
// (so is_playing ends at the clip's end, and a time scale of 0 holds it), loops wrap, and every start
// is written to a list that tests and the runner can read.
//
//   src->clip = eng::Resources::load<eng::AudioClip>("Sound/roar");
//   src->play();
//   src->play_one_shot(hit_clip, 0.8f);
//   for (auto& p : eng::audio::played()) ...            // {"roar", 1.0}, {"hit", 0.8}
//   eng::AudioListener::set_volume(0);                   // master volume 0..1
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace eng {

// A clip resource, kind "audio": { "kind": "audio", "name": "roar", "length": 1.5 }. The name
// defaults to the file name; a missing or bad length logs and reads 1 s.
class AudioClip {
public:
    std::string name;
    float length = 1;  // seconds

    static constexpr const char* kind = "audio";
    static std::shared_ptr<AudioClip> load_resource(const ResourceFile& f);
    static std::shared_ptr<AudioClip> make(std::string name, float length);
};

class AudioSource : public Behaviour {
public:
    // Fields: "clip" ({"asset": "Sound/roar"}), "volume", "pitch", "mute", "loop", "play_on_awake",
    // "ignore_listener_volume".
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate; negative plays backwards
    bool mute = false;  // still plays (and counts as playing), silently
    bool loop = false;
    bool play_on_awake = true;  // plays whenever the source becomes active and enabled
    bool ignore_listener_volume = false;

    static void describe(TypeBuilder<AudioSource>& t);
    void on_enable() override;
    void on_disable() override;

    void play();  // from the start; a disabled source or inactive object refuses (warning)
    void stop();
    void pause();
    void unpause();
    // Overlaps whatever plays; does not touch `clip`. volume_scale multiplies the source volume.
    void play_one_shot(const std::shared_ptr<AudioClip>& c, float volume_scale = 1);
    bool is_playing() const;  // the clip or a one-shot is sounding (not while paused)
    float time() const { return time_; }  // seconds into the clip
    void set_time(float t);
    // What the listener would hear: volume, mute and (unless ignored) the master volume.
    float effective_volume() const;

    void advance(float dt);

private:
    void bound_play() { play(); }
    void bound_stop() { stop(); }
    void listen();
    struct Shot {
        std::string clip;
        float left;
    };
    float time_ = 0;
    bool playing_ = false, paused_ = false;
    std::vector<Shot> shots_;
};

// The ear of the scene. Its master volume is global; stored values are clamped to 0..1.
class AudioListener : public Component {
public:
    static void describe(TypeBuilder<AudioListener>& t);
    static float volume();
    static void set_volume(float v);
};

// One start of a clip, as the game asked for it.
struct PlayedSound {
    std::string clip;
    float volume = 1;        // source volume × one-shot scale
    float heard = 1;         // with mute and the master volume applied
    bool one_shot = false;
    std::string source;      // object path
    double time = 0;         // game time
};

namespace audio {
const std::vector<PlayedSound>& played();  // the last 4096 starts
void clear_played();
int playing_count();  // sources sounding now
}  // namespace audio

// Registers AudioSource and AudioListener and installs the frame hook. Idempotent.
void register_audio_module();

}  // namespace eng
