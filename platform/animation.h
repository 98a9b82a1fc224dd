// Animation: animator controllers (state machines with parameters, transitions, events and state
// behaviours), the Animator component that runs them, legacy clip playback (the Animation component)
// and animation curves.
//
// Headless there are no poses: what runs is the timing. States and clips advance on scaled game
// time right after the frame's update, so normalised times, transitions, events and is-playing
// tests behave exactly as the game reads them.
//
//   auto* a = obj.add_component<eng::Animator>();
//   a->controller = eng::Resources::load<eng::AnimatorController>("Animators/Unit");
//   a->set_bool("Attacking", true);
//   a->set_float("Vertical", v, 0.05f, eng::Time::delta_time());   // damped towards v
//   if (a->current_state_info().is_name("Attack") && a->current_state_info().normalized_time > 1) ...
//
//   anim->state("LoadGUIAnimation")->speed = -1;                    // legacy clip, backwards
//   anim->state("LoadGUIAnimation")->time = anim->state("LoadGUIAnimation")->length;
//   anim->play("LoadGUIAnimation");
#pragma once
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/scenes.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Curves

struct Keyframe {
    float time = 0, value = 0;
    float in_tangent = 0, out_tangent = 0;  // slopes; an infinite one makes the segment a step
};

// Cubic Hermite segments between keys; before the first key and after the last the end values hold.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // kept sorted by time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);
    float evaluate(float t) const;  // 0 for an empty curve
    int add_key(Keyframe k);        // index where it landed
    int add_key(float time, float value) { return add_key(Keyframe{time, value, 0, 0}); }
    int length() const { return static_cast<int>(keys.size()); }

    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve ease_in_out(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float t0, float t1, float v);
};

// Curve fields in asset files: a list of keys, each [time, value] (straight lines to its neighbours),
// [time, value, in, out] or {"time", "value", "in", "out"}; also {"keys": [...]} and the presets
// "linear" and "ease_in_out" (0..1 to 0..1). A tangent may be "inf" for a step.
template <>
struct Codec<AnimationCurve> {
    static bool load(AnimationCurve& v, const json& j, LoadContext& ctx);
    static void copy(AnimationCurve& d, const AnimationCurve& s, CopyContext&) { d = s; }
    static json save(const AnimationCurve& v);
};

// ---------------------------------------------------------------------------------------------
// Events: a method called by name on the object's components when playback passes a moment.

struct AnimationEvent {
    float time = 0;  // normalised: 0 the start, 1 the end of one loop
    std::string method;
    Value arg;
};

// ---------------------------------------------------------------------------------------------
// Animator controllers: JSON resources of kind "animator".
//
// { "kind": "animator", "name": "Unit",
//   "parameters": [ {"name": "Attacking", "type": "bool", "default": false},
//                   {"name": "Vertical", "type": "float"}, {"name": "Die", "type": "trigger"} ],
//   "layers": [ { "name": "Base", "default": "Idle",
//     "states": [ {"name": "Idle", "clip": "idle", "length": 1.2, "speed": 1, "loop": true,
//                  "speed_parameter": "AnimSpeed",
//                  "events": [ {"time": 0.5, "method": "OnStep", "arg": 1} ],
//                  "behaviours": [ "AttackingState", {"type": "Other", "field": 2} ] } ],
//     "transitions": [ {"from": "Idle" or "any", "to": "Attack",
//                       "conditions": [ {"parameter": "Attacking", "mode": "if"},
//                                       {"parameter": "Vertical", "mode": "greater", "threshold": 0.1} ],
//                       "has_exit_time": false, "exit_time": 0.9, "duration": 0.25, "to_self": false} ] } ] }
//
// A single-layer controller may put "default", "states" and "transitions" at the top level.
// Modes: "if", "if_not" (bool, trigger), "trigger" (same as "if"), "greater", "less" (float, int),
// "equals", "not_equal" (int). Durations are seconds. A transition from "any" skips the state it
// leads to unless "to_self" is set. A transition naming an unknown state or parameter is logged
// (file and item) and skipped; so is a state with an unknown speed parameter's multiplier.

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float default_float = 0;
    int default_int = 0;
    bool default_bool = false;
};

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    int parameter = -1;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool has_exit_time = false;
    float exit_time = 1;  // normalised
    float duration = 0;   // seconds
    bool to_self = false;
};

struct StateBehaviourEntry {
    std::string type;
    json fields;  // the entry's other members, loaded into the instance when its type has a describe
};

struct AnimatorStateDef {
    std::string name;
    std::string clip;
    float length = 1;  // seconds
    float speed = 1;
    bool loop = false;
    int speed_parameter = -1;  // a float parameter multiplying the speed
    std::vector<AnimationEvent> events;
    std::vector<StateBehaviourEntry> behaviours;
};

struct AnimatorLayerDef {
    std::string name = "Base Layer";
    float weight = 1;
    int default_state = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    int state_index(std::string_view name) const;  // -1 when unknown
};

class AnimatorController {
public:
    std::string name;
    std::string file;  // for log lines
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;
    int parameter_index(std::string_view name) const;  // -1 when unknown

    static constexpr const char* kind = "animator";
    static std::shared_ptr<AnimatorController> load_resource(const ResourceFile& f);
    // Builds from a parsed document; problems are logged with `file` and skipped.
    static std::shared_ptr<AnimatorController> from_json(const json& doc, std::string_view file);

private:
    std::map<std::string, int, std::less<>> param_index_;
    friend struct ControllerParser;
};

// ---------------------------------------------------------------------------------------------
// The Animator component

class Animator;

struct AnimatorStateInfo {
    std::string name;
    std::string layer;          // is_name also takes "Layer.State"
    float normalized_time = 0;  // grows past 1: 2.25 is a quarter into the third loop
    float length = 0;           // seconds of one loop
    float speed = 1;
    bool loop = false;
    bool valid = false;
    bool is_name(std::string_view n) const {
        if (!valid) return false;
        if (n == name) return true;
        return n.size() == layer.size() + 1 + name.size() && n.starts_with(layer) && n[layer.size()] == '.' &&
               n.ends_with(name);
    }
};

// Code run by a state: derive, override, register with register_state_behaviour<T>("Name"), and list
// the name on states in the controller. Each animator holds one instance of each listed type,
// shared by every state that lists it, so game code can find it with get_behaviour<T>() and set it
// up. Callbacks run inside the animator's step, after the frame's update.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void on_state_enter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void on_state_update(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void on_state_exit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

namespace animation_detail {
struct BehaviourType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<StateBehaviour>()> create;
    std::function<void(StateBehaviour&, const json&, LoadContext&)> load;  // null without a describe
};
void add_behaviour_type(BehaviourType t);
const BehaviourType* find_behaviour_type(std::string_view name);
}  // namespace animation_detail

// Registers a state behaviour type by the name controllers use. Repeated calls do nothing. When T has
// `static void describe(eng::RecordBuilder<T>&)`, a controller entry may set its fields.
template <class T>
void register_state_behaviour(std::string name) {
    static_assert(std::is_base_of_v<StateBehaviour, T>);
    animation_detail::BehaviourType t;
    t.name = std::move(name);
    t.type = typeid(T);
    t.create = [] { return std::shared_ptr<StateBehaviour>(std::make_shared<T>()); };
    if constexpr (detail::Record<T>)
        t.load = [](StateBehaviour& b, const json& j, LoadContext& ctx) { Codec<T>::load(static_cast<T&>(b), j, ctx); };
    animation_detail::add_behaviour_type(std::move(t));
}

enum class AnimatorUpdateMode { Normal, UnscaledTime };
template <>
struct EnumNames<AnimatorUpdateMode> {
    static inline const std::vector<std::pair<std::string, AnimatorUpdateMode>> names{
        {"normal", AnimatorUpdateMode::Normal}, {"unscaled_time", AnimatorUpdateMode::UnscaledTime}};
};

// Runs a controller. Advances once a frame after update by the frame's scaled time × speed, only while
// enabled and active. Disabling it (or its object) puts it back to the default states and parameter
// defaults, so a re-shown object starts its animation afresh. An unknown parameter or state name
// warns once and does nothing.
class Animator : public Behaviour {
public:
    // Fields (asset names in quotes): "controller", "speed", "update_mode". Assigning `controller`
    // at run time replaces the controller; the animator restarts from its defaults.
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    AnimatorUpdateMode update_mode = AnimatorUpdateMode::Normal;

    Animator();
    ~Animator() override;
    static void describe(TypeBuilder<Animator>& t);
    void awake() override;
    void on_disable() override;

    void set_controller(std::shared_ptr<AnimatorController> c) { controller = std::move(c); }

    void set_float(std::string_view name, float v);
    // Moves towards v as a critically damped spring with the given smoothing time.
    void set_float(std::string_view name, float v, float damp_time, float delta_time);
    float get_float(std::string_view name) const;
    void set_bool(std::string_view name, bool v);
    bool get_bool(std::string_view name) const;
    void set_integer(std::string_view name, int v);
    int get_integer(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires (which clears it) or it is reset.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool has_parameter(std::string_view name) const;

    // Jumps to a state now (no transition). layer -1: the first layer that has the state.
    // normalized_time < 0: from 0, unless the state is already current, which then keeps running.
    void play(std::string_view state, int layer = -1, float normalized_time = -1);

    AnimatorStateInfo current_state_info(int layer = 0) const;
    AnimatorStateInfo next_state_info(int layer = 0) const;  // invalid unless in transition
    bool is_in_transition(int layer = 0) const;
    int layer_count() const;

    template <class T> T* get_behaviour() const {
        for (auto* b : behaviours())
            if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> get_behaviours() const {
        std::vector<T*> out;
        for (auto* b : behaviours())
            if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        return out;
    }
    std::vector<StateBehaviour*> behaviours() const;

    // One step by dt seconds of animation time (the frame hook calls this; tests may too).
    void advance(float dt);

    struct Impl;

private:
    // Forms callable by name (scene bindings, animation events).
    void bound_set_trigger(std::string n) { set_trigger(n); }
    void bound_reset_trigger(std::string n) { reset_trigger(n); }
    void bound_play(std::string n) { play(n); }
    std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------------------------
// Legacy clip animation

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
template <>
struct EnumNames<WrapMode> {
    static inline const std::vector<std::pair<std::string, WrapMode>> names{
        {"default", WrapMode::Default}, {"once", WrapMode::Once}, {"loop", WrapMode::Loop},
        {"ping_pong", WrapMode::PingPong}, {"clamp_forever", WrapMode::ClampForever}};
};

// A clip resource, kind "clip": { "kind": "clip", "name": "LabelDole", "length": 0.5, "wrap": "once",
// "events": [ {"time": 1, "method": "Done"} ] }. The name defaults to the file name.
class AnimationClip {
public:
    std::string name;
    float length = 1;  // seconds
    WrapMode wrap_mode = WrapMode::Default;
    std::vector<AnimationEvent> events;

    static constexpr const char* kind = "clip";
    static std::shared_ptr<AnimationClip> load_resource(const ResourceFile& f);
    static std::shared_ptr<AnimationClip> from_json(const json& j, std::string_view file, std::string_view fallback_name);
    static std::shared_ptr<AnimationClip> make(std::string name, float length, WrapMode wrap = WrapMode::Default);
};

// Clip fields: {"asset": "Anim/Curtain"} for a resource, or inline {"name": "MenuKamera", "length": 2}.
template <>
struct Codec<std::shared_ptr<AnimationClip>> {
    static bool load(std::shared_ptr<AnimationClip>& v, const json& j, LoadContext& ctx);
    static void copy(std::shared_ptr<AnimationClip>& d, const std::shared_ptr<AnimationClip>& s, CopyContext&) { d = s; }
    static json save(const std::shared_ptr<AnimationClip>& v);
};

// Playback of one clip inside an Animation component.
struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float time = 0;    // seconds; set it before play() to start elsewhere
    float speed = 1;   // -1 plays backwards, towards 0, where a non-looping clip stops
    float length = 1;
    float weight = 0;  // 1 when playing alone; cross-fades move it
    WrapMode wrap_mode = WrapMode::Default;
    bool enabled = false;  // playing
    float normalized_time() const { return length > 0 ? time / length : 0; }
    void set_normalized_time(float t) { time = t * length; }
};

class Animation : public Behaviour {
public:
    // Fields: "clip" (the default clip), "clips", "play_automatically", "wrap_mode".
    std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool play_automatically = true;
    WrapMode wrap_mode = WrapMode::Default;  // for clips whose own mode is Default

    static void describe(TypeBuilder<Animation>& t);
    void awake() override;
    void on_enable() override;

    // Plays the clip alone (the others stop). A clip stopped at its end starts over; one going
    // backwards from 0 starts at its end. False (with a warning) for an unknown name.
    bool play();
    bool play(std::string_view name);
    // Fades the clip in and the others out over fade_length seconds.
    bool cross_fade(std::string_view name, float fade_length = 0.3f);
    void stop();
    void stop(std::string_view name);
    bool is_playing() const;
    bool is_playing(std::string_view name) const;
    // Per-clip playback (time, speed, length); null for an unknown name.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    void add_clip(std::shared_ptr<AnimationClip> c, std::string name = {});
    int clip_count() const { return static_cast<int>(states_.size()); }

    void advance(float dt);

private:
    void sync_states() const;
    AnimationState* find(std::string_view name) const;
    AnimationState* start(std::string_view name);
    void bound_play(std::string n) { n.empty() ? play() : play(n); }
    void bound_stop() { stop(); }
    mutable std::vector<AnimationState> states_;
    mutable std::vector<float> fade_rate_;  // per state: weight change per second while fading
    mutable bool synced_ = false;
};

// Registers Animator and Animation and installs the frame hook. Idempotent.
void register_animation_module();

}  // namespace eng
