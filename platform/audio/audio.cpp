// Headless audio: sources keep time on the game clock and record what they start.
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio.h"

namespace eng {

namespace {
// When the log reaches this size, record() drops the oldest quarter in one go: 1024 entries leave,
// 3072 stay, and the new one follows. Trimming in blocks avoids shifting the whole list down at
// each start.
constexpr size_t kPlayedKept = 4096;
// Room set aside in each entry of the log at its first start, so that starts allocate nothing
// before the log has let go of its first entries: clip names and object paths up to these lengths.
constexpr size_t kClipRoom = 32, kSourceRoom = 64;

struct AudioState {
    float master = 1;
    // A source that has stopped may still be listed until the next step_frame(), so readers must
    // ask is_playing() as well.
    std::vector<Ref<AudioSource>> sounding;  // sources that may be playing, in the order they started
    std::vector<PlayedSound> played;
    // Entries that left the log (trimmed or cleared), their strings' buffers kept for the next starts.
    std::vector<PlayedSound> spare;
    std::set<std::string> warned;
};
AudioState& st() {
    static AudioState s;
    return s;
}

// insert() reports whether the key was new, so a text is logged once per key until the reset hook
// empties the set. play() and play_one_shot() share the "disabled:" key, so an object warns once
// for both together.
void warn_once(const std::string& key, const std::string& text) {
    if (st().warned.insert(key).second) log::warning(text);
}

// Moves the first n entries, the oldest, to the spare list and closes the gap. n must not exceed
// the list's size.
void retire(std::vector<PlayedSound>& list, size_t n) {
    auto& spare = st().spare;
    spare.insert(spare.end(), std::make_move_iterator(list.begin()),
                 std::make_move_iterator(list.begin() + static_cast<long>(n)));
    list.erase(list.begin(), list.begin() + static_cast<long>(n));
}

// volume is what the game asked for; heard is what is left after mute and the master volume, both
// fixed at the moment of the start.
void record(const AudioSource& s, const std::string& clip, float volume, float heard, bool one_shot) {
    auto& a = st();
    auto& list = a.played;
    // True only at the first start, since reserve() lifts the capacity for good. From then on the
    // 4096 prepared entries circulate between the two lists.
    if (list.capacity() < kPlayedKept) {
        list.reserve(kPlayedKept);
        a.spare.reserve(kPlayedKept);
        while (a.spare.size() < kPlayedKept) {
            PlayedSound room;
            room.clip.reserve(kClipRoom);
            room.source.reserve(kSourceRoom);
            a.spare.push_back(std::move(room));
        }
    }
    // Trim before taking a spare: when the log is full all the prepared entries are in it, and
    // this is what refills the spare list.
    if (list.size() >= kPlayedKept) retire(list, kPlayedKept / 4);
    // A retired entry is written over, so its strings allocate only when this start's are longer.
    PlayedSound e;
    if (!a.spare.empty()) {
        e = std::move(a.spare.back());
        a.spare.pop_back();
    }
    e.clip.assign(clip);
    e.volume = volume;
    e.heard = heard;
    e.one_shot = one_shot;
    s.game_object().path_into(e.source);
    e.time = Time::time();
    list.push_back(std::move(e));
}

// Runs after update on scaled time. Each handle is checked before use because a source may have
// been destroyed since it was listed.
void step_frame() {
    float dt = Time::delta_time();
    auto& list = st().sounding;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Ref<AudioSource> r = list[i];
        if (AudioSource* s = r.get()) s->advance(dt);
    }
    // Silent and paused sources leave the list; play() and unpause() put them back.
    std::erase_if(list, [](const Ref<AudioSource>& r) { return !r || !r->is_playing(); });
}
}  // namespace

// --- clips -----------------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::make(std::string name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    // Zero, negative and non-finite lengths become 1 s, because advance() takes a remainder by the
    // length when looping.
    c->length = std::isfinite(length) && length > 0 ? length : 1;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::load_resource(const ResourceFile& f) {
    // The part after the last slash, so "Sound/roar" gives "roar"; a path without a slash is used
    // whole.
    std::string base = f.path.substr(f.path.find_last_of('/') == std::string::npos ? 0 : f.path.find_last_of('/') + 1);
    if (!f.json || !static_cast<const json*>(f.json)->is_object()) {
        log::error(f.path + ": an audio clip must be a JSON object");
        return nullptr;
    }
    const json& j = *static_cast<const json*>(f.json);
    // A name that is absent or not a string falls back to the file name. The clip starts at 1 s,
    // so the warning branch below has nothing left to set.
    auto c = make(j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : base, 1);
    auto it = j.find("length");
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (it == j.end() || !it->is_number() || !(it->get<float>() > 0) || !std::isfinite(it->get<float>()))
        log::warning(f.path + ": audio clip length missing or not above 0; 1 s is used");
    else
        c->length = it->get<float>();
    return c;
}

// --- sources ---------------------------------------------------------------------------------

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.name("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .field("ignore_listener_volume", &AudioSource::ignore_listener_volume)
        .method("Play", &AudioSource::bound_play)
        .method("Stop", &AudioSource::bound_stop);
}

// Puts the source on the list that step_frame() advances. A second entry would advance it twice a
// frame and count it twice in playing_count(), hence the search first.
void AudioSource::listen() {
    for (auto& r : st().sounding)
        if (r.get() == this) return;
    st().sounding.push_back(Ref<AudioSource>(this));
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() {
    // A switched-off source falls silent, as the speaker it stands for would.
    playing_ = paused_ = false;
    // The position is lost too, so a source that is enabled again starts afresh through
    // on_enable() or stays silent. Its list entry goes at the next step_frame().
    time_ = 0;
    shots_.clear();
}

// Restarts the clip even if it is already playing, and logs another start. One-shots still
// sounding are kept, and clearing the pause lets them run on.
void AudioSource::play() {
    if (!game_object().active_in_hierarchy() || !enabled()) {
        warn_once("disabled:" + game_object().path(), game_object().path() + ": cannot play a disabled audio source");
        return;
    }
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    // Backwards playback starts at the end of the clip, as advance() treats a time at or below 0
    // as finished for a negative pitch.
    time_ = pitch < 0 ? clip->length : 0;
    listen();
    record(*this, clip->name, volume, effective_volume(), false);
}

void AudioSource::stop() {
    playing_ = paused_ = false;
    time_ = 0;
    shots_.clear();
}

// Does nothing on an idle source, so a pause cannot be stored up for a later sound. Clip and
// one-shots are held together.
void AudioSource::pause() {
    if (playing_ || !shots_.empty()) paused_ = true;
}

void AudioSource::unpause() {
    if (!paused_) return;
    paused_ = false;
    listen();
}

void AudioSource::play_one_shot(const std::shared_ptr<AudioClip>& c, float volume_scale) {
    if (!c) {
        warn_once("oneshot-null:" + game_object().path(), game_object().path() + ": one-shot with no clip");
        return;
    }
    if (!game_object().active_in_hierarchy() || !enabled()) {
        warn_once("disabled:" + game_object().path(), game_object().path() + ": cannot play a disabled audio source");
        return;
    }
    if (!std::isfinite(volume_scale)) volume_scale = 1;
    // Name and length are copied, so the shot no longer depends on the clip object. Clearing the
    // pause below also resumes a main clip that was paused.
    shots_.push_back({c->name, c->length});
    paused_ = false;
    listen();
    record(*this, c->name, volume * volume_scale, effective_volume() * volume_scale, true);
}

bool AudioSource::is_playing() const { return !paused_ && (playing_ || !shots_.empty()); }

// Only moves the position; it neither starts nor stops playback. Non-finite times are ignored, and
// without a clip the position is 0.
void AudioSource::set_time(float t) {
    if (!std::isfinite(t)) return;
    time_ = clip ? std::clamp(t, 0.0f, clip->length) : 0;
}

// The source volume is clamped before the master is applied: volume 1.4 with master 0.5 gives 0.5.
// A non-finite volume counts as silence.
float AudioSource::effective_volume() const {
    if (mute) return 0;
    float v = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    return ignore_listener_volume ? v : v * AudioListener::volume();
}

// A zero step returns early, which is how a time scale of 0 holds every sound where it is.
void AudioSource::advance(float dt) {
    if (paused_ || !(dt > 0)) return;
    // One-shots only count down, so they use the size of the pitch: a 1.5 s shot at pitch 2 or -2
    // lasts 0.75 s. At pitch 0 nothing moves and a shot does not end.
    float rate = std::isfinite(pitch) ? std::abs(pitch) : 1;
    for (auto& s : shots_) s.left -= dt * rate;
    std::erase_if(shots_, [](const Shot& s) { return s.left <= 0; });
    if (!playing_) return;
    if (!clip) {
        playing_ = false;
        return;
    }
    float len = clip->length;
    time_ += dt * (std::isfinite(pitch) ? pitch : 1);
    bool past = pitch >= 0 ? time_ >= len : time_ <= 0;
    if (past && loop) {
        // fmod keeps the sign of its first argument, so the length is added and the remainder
        // taken again. With a length of 1.5, time 1.7 wraps to 0.2 and, playing backwards, -0.2
        // wraps to 1.3.
        time_ = std::fmod(std::fmod(time_, len) + len, len);
    } else if (past) {
        playing_ = false;
        time_ = 0;
    }
}

// --- listener --------------------------------------------------------------------------------

void AudioListener::describe(TypeBuilder<AudioListener>& t) { t.name("AudioListener"); }

float AudioListener::volume() { return st().master; }

void AudioListener::set_volume(float v) {
    if (!std::isfinite(v)) {
        log::warning("audio listener: non-finite volume ignored");
        return;
    }
    st().master = std::clamp(v, 0.0f, 1.0f);
}

// --- module ----------------------------------------------------------------------------------

namespace audio {
const std::vector<PlayedSound>& played() { return st().played; }
void clear_played() { retire(st().played, st().played.size()); }
// Asks each source instead of taking the list's size, since stopped and paused ones stay listed
// until the frame step.
int playing_count() {
    int n = 0;
    for (auto& r : st().sounding)
        if (AudioSource* s = r.get(); s && s->is_playing()) ++n;
    return n;
}
}  // namespace audio

// The types are registered again on each call, but the hooks are added once; a second frame hook
// would advance every source twice a frame.
void register_audio_module() {
    static bool done = false;
    register_type<AudioSource>();
    register_type<AudioListener>();
    if (done) return;
    done = true;
    Engine::add_hook(Phase::AfterUpdate, step_frame);
    Engine::add_reset_hook([] {
        st().master = 1;
        st().sounding.clear();
        // The log is emptied through retire(), so its string buffers survive the reset and serve
        // the next starts.
        retire(st().played, st().played.size());
        st().warned.clear();
    });
}

}  // namespace eng
