// Legacy clip playback: named clips with their own time, speed and wrap mode, plus cross-fades.
#include <cmath>

#include "platform/animation/anim_internal.h"

namespace eng {

using animation_detail::warn_once;

// --- clips -----------------------------------------------------------------------------------

std::shared_ptr<AnimationClip> AnimationClip::make(std::string name, float length, WrapMode wrap) {
    // Zero, negative and non-finite lengths become 1, so the clip starts with a length that can be
    // divided by.
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length > 0 && std::isfinite(length) ? length : 1;
    c->wrap_mode = wrap;
    return c;
}

// Null comes back only when j is not an object; bad optional fields are logged and keep their
// defaults.
std::shared_ptr<AnimationClip> AnimationClip::from_json(const json& j, std::string_view file, std::string_view fallback_name) {
    std::string where(file);
    if (!j.is_object()) {
        log::error(where + ": a clip must be a JSON object");
        return nullptr;
    }
    auto c = make(j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string(fallback_name), 1);
    where += ": clip '" + c->name + "'";
    if (auto it = j.find("length"); it != j.end()) {
        // make has already set the length to 1, so a refused value needs no assignment.
        if (it->is_number() && it->get<float>() > 0 && std::isfinite(it->get<float>())) c->length = it->get<float>();
        else log::warning(where + ": length must be a number above 0; 1 s is used");
    }
    if (auto it = j.find("wrap"); it != j.end()) {
        bool ok = false;
        // A value that is not a string skips the search and leaves ok false, so it gets the same
        // warning as an unknown name.
        if (it->is_string())
            for (auto& [n, w] : EnumNames<WrapMode>::names)
                if (n == it->get<std::string>()) { c->wrap_mode = w; ok = true; }
        if (!ok) log::warning(where + ": unknown wrap mode; default used");
    }
    if (auto it = j.find("events"); it != j.end()) c->events = animation_detail::parse_events(*it, where);
    return c;
}

std::shared_ptr<AnimationClip> AnimationClip::load_resource(const ResourceFile& f) {
    if (!f.json) {
        log::error(f.path + ": a clip must be a JSON file");
        return nullptr;
    }
    std::string_view base = f.path;
    if (auto p = base.find_last_of('/'); p != std::string_view::npos) base = base.substr(p + 1);
    return from_json(*static_cast<const json*>(f.json), f.path, base);
}

// Takes null, {"asset": path} or an inline clip, and "asset" wins over inline fields. False means
// the JSON has the wrong shape; an asset that cannot be loaded is reported through ctx, yet
// returns true with v null.
bool Codec<std::shared_ptr<AnimationClip>>::load(std::shared_ptr<AnimationClip>& v, const json& j, LoadContext& ctx) {
    if (j.is_null()) { v.reset(); return true; }
    if (!j.is_object()) return false;
    if (auto it = j.find("asset"); it != j.end()) {
        if (!it->is_string()) return false;
        v = Resources::load<AnimationClip>(it->get<std::string>());
        if (!v) ctx.fail("missing clip '" + it->get<std::string>() + "'");
        return true;
    }
    if (!j.contains("name") || !j["name"].is_string()) return false;
    v = AnimationClip::from_json(j, ctx.file, "");
    return v != nullptr;
}

// A null pointer becomes JSON null, which load turns back into a null pointer. A clip with a
// resource path is saved as a reference to it.
json Codec<std::shared_ptr<AnimationClip>>::save(const std::shared_ptr<AnimationClip>& v) {
    if (!v) return nullptr;
    std::string path = Resources::path_of(v.get());
    if (!path.empty()) return json{{"asset", path}};
    return json{{"name", v->name}, {"length", v->length}};
}

// --- the component ---------------------------------------------------------------------------

void Animation::describe(TypeBuilder<Animation>& t) {
    t.name("Animation")
        .field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("play_automatically", &Animation::play_automatically)
        .field("wrap_mode", &Animation::wrap_mode)
        .method("Play", &Animation::bound_play)
        .method("Stop", &Animation::bound_stop);
}

void Animation::awake() {
    animation_detail::track_animation(*this);
    sync_states();
}

void Animation::on_enable() {
    // A component that is already playing is left alone, so enabling it does not reset its states.
    if (play_automatically && !is_playing() && (clip || !clips.empty())) play();
}

// Builds the states once, so later changes to clip or clips are not picked up here; add_clip is
// the way in after that. It is const because the queries call it too. states_ and fade_rate_ are
// parallel: each push to one needs a push to the other.
void Animation::sync_states() const {
    if (synced_) return;
    synced_ = true;
    auto add = [&](const std::shared_ptr<AnimationClip>& c) {
        if (!c) return;
        // The first clip of a name wins, so clip takes precedence over an entry of the same name
        // in clips.
        for (auto& s : states_)
            if (s.name == c->name) return;
        AnimationState s;
        s.name = c->name;
        s.clip = c;
        s.length = c->length;
        s.wrap_mode = c->wrap_mode;
        states_.push_back(std::move(s));
        fade_rate_.push_back(0);
    };
    add(clip);
    for (auto& c : clips) add(c);
}

// Replacing the clip of an existing state keeps its time, weight, speed and wrap mode. Adding a
// new state can move the others in memory, so pointers from state() must not be held across this
// call.
void Animation::add_clip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) return;
    // Must come first, so that a clip from the fields with the same name is found and replaced
    // below.
    sync_states();
    if (name.empty()) name = c->name;
    for (auto& s : states_)
        if (s.name == name) {
            s.clip = c;
            s.length = c->length;
            return;
        }
    AnimationState s;
    s.name = std::move(name);
    s.clip = c;
    s.length = c->length;
    s.wrap_mode = c->wrap_mode;
    states_.push_back(std::move(s));
    fade_rate_.push_back(0);
}

AnimationState* Animation::find(std::string_view name) const {
    sync_states();
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationState* Animation::state(std::string_view name) { return find(name); }
const AnimationState* Animation::state(std::string_view name) const { return find(name); }

namespace {
// The state's own mode wins, then the component's, and Once when both are Default.
WrapMode effective(const AnimationState& s, WrapMode component) {
    WrapMode w = s.wrap_mode != WrapMode::Default ? s.wrap_mode : component;
    return w == WrapMode::Default ? WrapMode::Once : w;
}
}  // namespace

// Finds and enables a state but leaves weight and fade rate to play and cross_fade.
AnimationState* Animation::start(std::string_view name) {
    AnimationState* s = find(name);
    if (!s) {
        warn_once("clip:" + describe_self() + ":" + std::string(name),
                  describe_self() + ": no clip named '" + std::string(name) + "'");
        return nullptr;
    }
    // A running state carries on from its current time; the rewind is for disabled ones. With
    // length 2, a backward start at 0 jumps to 2, and a Once clip that stopped at 2 restarts at 0.
    // Otherwise a Once clip would finish again in the first step.
    if (!s->enabled) {
        WrapMode w = effective(*s, wrap_mode);
        bool once = w == WrapMode::Once || w == WrapMode::ClampForever;
        if (s->speed < 0 && s->time <= 0) s->time = s->length;
        else if (once && s->speed >= 0 && s->time >= s->length) s->time = 0;
    }
    s->enabled = true;
    return s;
}

bool Animation::play() {
    sync_states();
    // Uses clip, else the first entry of clips; if that entry is null, later ones are not tried.
    std::string name = clip ? clip->name : (!clips.empty() && clips.front() ? clips.front()->name : std::string());
    if (name.empty()) {
        warn_once("noclip:" + describe_self(), describe_self() + ": play() with no default clip");
        return false;
    }
    return play(name);
}

bool Animation::play(std::string_view name) {
    AnimationState* s = start(name);
    if (!s) return false;
    for (size_t i = 0; i < states_.size(); ++i) {
        if (&states_[i] == s) {
            s->weight = 1;
            fade_rate_[i] = 0;
        } else if (states_[i].enabled) {
            // The others are cut off at once and rewound, and their fades are cleared so that none
            // keeps running.
            states_[i].enabled = false;
            states_[i].weight = 0;
            states_[i].time = 0;
            fade_rate_[i] = 0;
        }
    }
    return true;
}

bool Animation::cross_fade(std::string_view name, float fade_length) {
    // The negated test sends NaN to play() as well as zero and negative lengths, which avoids a
    // division by zero below.
    if (!(fade_length > 0)) return play(name);
    AnimationState* s = start(name);
    if (!s) return false;
    for (size_t i = 0; i < states_.size(); ++i) {
        // Rates are weight per second: a fade of 0.5 s gives 2 and -2. The weight is not reset, so
        // a state already at 0.5 is full after 0.25 s.
        if (&states_[i] == s) fade_rate_[i] = 1 / fade_length;
        else if (states_[i].enabled) fade_rate_[i] = -1 / fade_length;
    }
    return true;
}

void Animation::stop() {
    sync_states();
    for (size_t i = 0; i < states_.size(); ++i) {
        states_[i].enabled = false;
        states_[i].weight = 0;
        states_[i].time = 0;
        fade_rate_[i] = 0;
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = find(name)) {
        s->enabled = false;
        s->weight = 0;
        s->time = 0;
        // The offset from data() is the state's index, which is also its place in fade_rate_.
        fade_rate_[s - states_.data()] = 0;
    }
}

bool Animation::is_playing() const {
    sync_states();
    for (auto& s : states_)
        if (s.enabled) return true;
    return false;
}

bool Animation::is_playing(std::string_view name) const {
    const AnimationState* s = find(name);
    return s && s->enabled;
}

void Animation::advance(float dt) {
    sync_states();
    if (!std::isfinite(dt) || dt == 0) return;
    struct Due {
        AnimationEvent event;
        std::string clip;
    };
    // Events are copied and sent after the loop, because a handler may call play, stop or add_clip
    // and change states_ while it is being walked.
    std::vector<Due> due;
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.enabled) continue;
        float len = s.length > 0 ? s.length : 1;
        float prev = s.time;
        float cur = prev + dt * s.speed;
        WrapMode w = effective(s, wrap_mode);
        bool loop = w == WrapMode::Loop || w == WrapMode::PingPong;
        // Looping modes pass the unwrapped time on, so the crossing check sees the whole step.
        // With length 2, time 1.8 and a step of 0.5 it gets 0.9 to 1.15, and Loop then stores 0.3.
        float shown = cur;
        bool finished = false;
        if (!loop) {
            shown = std::clamp(cur, 0.0f, len);
            // Once ends at either end of the clip, while ClampForever stays enabled there. A speed
            // of 0 never finishes, so a state paused at time 0 stays enabled.
            finished = w == WrapMode::Once && (cur >= len || cur <= 0) && s.speed != 0;
        }
        if (s.clip)
            animation_detail::for_each_crossing(s.clip->events, prev / len, shown / len, loop, [&](const AnimationEvent& e) {
                due.push_back({e, s.name});
            });
        // PingPong keeps its unwrapped time.
        s.time = w == WrapMode::Loop ? mathf::repeat(cur, len) : shown;
        if (finished) {
            s.enabled = false;
            s.weight = 0;
            fade_rate_[i] = 0;
        }
        if (fade_rate_[i] != 0) {
            // Uses the size of dt, so fades move forward even when time runs backward.
            s.weight = std::clamp(s.weight + fade_rate_[i] * std::abs(dt), 0.0f, 1.0f);
            // A finished fade-out disables and rewinds the state, as stop does; a finished fade-in
            // just clears its rate.
            if (fade_rate_[i] < 0 && s.weight <= 0) {
                s.enabled = false;
                s.time = 0;
                fade_rate_[i] = 0;
            } else if (fade_rate_[i] > 0 && s.weight >= 1) {
                fade_rate_[i] = 0;
            }
        }
    }
    if (due.empty()) return;
    Ref<Animation> self(this);
    for (auto& d : due) {
        // Checked before each event, since the previous handler may have destroyed this component;
        // the remaining events are then dropped.
        if (!self) return;
        animation_detail::send_event(game_object(), d.event, describe_self() + " clip '" + d.clip + "'");
    }
}

}  // namespace eng
