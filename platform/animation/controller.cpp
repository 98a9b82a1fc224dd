// Animator controller files: parameters, layers, states, transitions, events and behaviour lists.
// Every problem is logged with the file and the item, and that item is skipped.
#include <cmath>
#include <set>

#include "platform/animation/anim_internal.h"

namespace eng {

namespace animation_detail {

namespace {
// Holds the keys warn_once has already reported; a function-local static, so it is built at the
// first call, whichever caller comes first.
std::set<std::string>& warned() {
    static std::set<std::string> s;
    return s;
}
// Registered types in registration order. find_behaviour_type returns pointers into this vector,
// so a later add_behaviour_type can invalidate them.
std::vector<BehaviourType>& behaviour_types() {
    static std::vector<BehaviourType> v;
    return v;
}
}  // namespace

// The insert reports whether the key is new, so a repeated problem logs once. The key decides, not
// the text: a second message under a used key stays silent until clear_warnings runs.
void warn_once(const std::string& key, std::string_view text) {
    if (warned().insert(key).second) log::warning(text);
}
void clear_warnings() { warned().clear(); }

// The first registration of a name wins; a later one with the same name is dropped without a
// message.
void add_behaviour_type(BehaviourType t) {
    for (auto& e : behaviour_types())
        if (e.name == t.name) return;
    behaviour_types().push_back(std::move(t));
}

// Exact-name search that returns null for an unregistered name.
const BehaviourType* find_behaviour_type(std::string_view name) {
    for (auto& e : behaviour_types())
        if (e.name == name) return &e;
    return nullptr;
}

// Returns false and leaves out untouched for objects, for arrays that are not three numbers and
// for floats that are not finite. The integer test must come before the general number test, which
// integers also pass: 3 becomes an int, 3.0 a float.
bool parse_value(const json& j, Value& out) {
    if (j.is_null()) { out = std::monostate{}; return true; }
    if (j.is_boolean()) { out = j.get<bool>(); return true; }
    if (j.is_number_integer()) { out = static_cast<int>(j.get<long long>()); return true; }
    if (j.is_number()) {
        float f = j.get<float>();
        // A JSON number too large for a float, such as 1e300, turns into infinity in the narrowing
        // and is refused here.
        if (!std::isfinite(f)) return false;
        out = f;
        return true;
    }
    if (j.is_string()) { out = j.get<std::string>(); return true; }
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
        out = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return true;
    }
    return false;
}

// A bad event is dropped on its own and the others keep their file order. An event without a time
// or an argument keeps the defaults of AnimationEvent.
std::vector<AnimationEvent> parse_events(const json& j, std::string_view where) {
    std::vector<AnimationEvent> out;
    if (!j.is_array()) {
        log::warning(std::string(where) + ": \"events\" is not a list; ignored");
        return out;
    }
    for (const json& e : j) {
        AnimationEvent ev;
        // The order of the tests matters: contains must succeed before [] is used, because [] on a
        // const json requires the key to exist.
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string() || e["method"].get<std::string>().empty()) {
            log::warning(std::string(where) + ": an event without a method name; skipped");
            continue;
        }
        ev.method = e["method"].get<std::string>();
        if (e.contains("time")) {
            if (!e["time"].is_number() || !std::isfinite(e["time"].get<float>())) {
                log::warning(std::string(where) + ": event '" + ev.method + "' has a bad time; skipped");
                continue;
            }
            ev.time = e["time"].get<float>();
        }
        if (e.contains("arg") && !parse_value(e["arg"], ev.arg)) {
            log::warning(std::string(where) + ": event '" + ev.method + "' has an argument of an unsupported kind; skipped");
            continue;
        }
        out.push_back(std::move(ev));
    }
    return out;
}

// An event nobody receives is reported once per owner and method. The object's name is in the text
// but not in the key, so two objects with the same owner string share one warning.
void send_event(GameObject& g, const AnimationEvent& e, std::string_view owner) {
    if (!g.send_message(e.method, e.arg, SendOptions::DontRequireReceiver))
        warn_once("event:" + std::string(owner) + ":" + e.method,
                  std::string(owner) + ": animation event '" + e.method + "' on '" + g.name() + "' has no receiver");
}

}  // namespace animation_detail

// Returns -1 when no state matches. The parser refuses duplicate names, so in a parsed layer the
// match is unique.
int AnimatorLayerDef::state_index(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// The result indexes parameters, or is -1 for an unknown name. The map and the vector have to grow
// together for this to hold.
int AnimatorController::parameter_index(std::string_view n) const {
    auto it = param_index_.find(n);
    return it == param_index_.end() ? -1 : it->second;
}

// Walks the JSON once and fills c in place. Names are turned into indices as soon as they are met,
// so parameters must be read before layers, and a layer's states before its transitions. The
// controller must outlive the parser, which holds a reference to it.
struct ControllerParser {
    AnimatorController& c;
    std::string file;

    void warn(const std::string& what) { log::warning(file + ": " + what); }

    // A value of the wrong type counts as missing and yields def without a warning, so callers
    // that need a name test for an empty result.
    static std::string str(const json& j, const char* key, std::string def = {}) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : def;
    }
    // True means absent or valid, and an absent key leaves out at its default. False comes after a
    // warning, also with out unchanged: states ignore it and keep the default, while transitions
    // and conditions drop the whole item.
    bool num(const json& j, const char* key, float& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number() || !std::isfinite(it->get<float>())) {
            warn(where + ": \"" + key + "\" is not a number; default kept");
            return false;
        }
        out = it->get<float>();
        return true;
    }
    // Same contract as num. JSON booleans are required, so 1 and "true" are refused.
    bool flag(const json& j, const char* key, bool& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) {
            warn(where + ": \"" + key + "\" is not true or false; default kept");
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    // Skipped entries use up no index: for a, a broken entry and b, the indices are a = 0 and b =
    // 1.
    void parameters(const json& list) {
        if (!list.is_array()) { warn("\"parameters\" is not a list; no parameters"); return; }
        for (const json& p : list) {
            AnimatorParameter ap;
            ap.name = p.is_object() ? str(p, "name") : std::string();
            if (ap.name.empty()) { warn("a parameter without a name; skipped"); continue; }
            std::string where = "parameter '" + ap.name + "'";
            // A missing or non-string type is read as float; an unrecognised string skips the
            // parameter.
            std::string type = str(p, "type", "float");
            if (type == "float") ap.type = AnimatorParameterType::Float;
            else if (type == "int" || type == "integer") ap.type = AnimatorParameterType::Int;
            else if (type == "bool") ap.type = AnimatorParameterType::Bool;
            else if (type == "trigger") ap.type = AnimatorParameterType::Trigger;
            else { warn(where + ": unknown type '" + type + "'; skipped"); continue; }
            if (c.param_index_.count(ap.name)) { warn(where + " is listed twice; the second is skipped"); continue; }
            if (auto it = p.find("default"); it != p.end()) {
                bool ok = true;
                // The accepted kind depends on the type: a float takes 2 or 2.5, an int takes 2
                // but not 2.0, and bools and triggers take true or false.
                switch (ap.type) {
                case AnimatorParameterType::Float:
                    ok = it->is_number() && std::isfinite(it->get<float>());
                    if (ok) ap.default_float = it->get<float>();
                    break;
                case AnimatorParameterType::Int:
                    ok = it->is_number_integer();
                    if (ok) ap.default_int = static_cast<int>(it->get<long long>());
                    break;
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger:
                    ok = it->is_boolean();
                    if (ok) ap.default_bool = it->get<bool>();
                    break;
                }
                // The parameter is kept despite a bad default, so that conditions naming it still
                // resolve.
                if (!ok) warn(where + ": bad default; the type's zero is used");
            }
            // The size before the push is the new element's index, and ap.name has to be read
            // before ap is moved from.
            c.param_index_[ap.name] = static_cast<int>(c.parameters.size());
            c.parameters.push_back(std::move(ap));
        }
    }

    // Only a missing or repeated name drops the state. Problems in its other fields fall back to
    // defaults or lose just the faulty entry.
    void state(AnimatorLayerDef& layer, const json& s) {
        AnimatorStateDef st;
        st.name = s.is_object() ? str(s, "name") : std::string();
        if (st.name.empty()) { warn("layer '" + layer.name + "': a state without a name; skipped"); return; }
        std::string where = "state '" + st.name + "'";
        if (layer.state_index(st.name) >= 0) { warn(where + " is listed twice; the second is skipped"); return; }
        // Without a clip key the state's own name is used: {"name": "Run"} refers to the clip
        // "Run".
        st.clip = str(s, "clip", st.name);
        num(s, "length", st.length, where);
        // num has refused non-numbers by now; this catches numbers that cannot be a length, such
        // as 0 or -2.
        if (!(st.length > 0)) {
            warn(where + ": length must be above 0; 1 s is used");
            st.length = 1;
        }
        num(s, "speed", st.speed, where);
        flag(s, "loop", st.loop, where);
        if (auto it = s.find("speed_parameter"); it != s.end() && !it->is_null()) {
            // A value that is not a string becomes an empty name, which parameters() never
            // registers, so the lookup fails and the warning below covers this case too.
            std::string pn = it->is_string() ? it->get<std::string>() : std::string();
            int pi = c.parameter_index(pn);
            if (pi < 0 || c.parameters[pi].type != AnimatorParameterType::Float)
                warn(where + ": unknown float parameter '" + pn + "' as speed multiplier; skipped");
            else
                st.speed_parameter = pi;
        }
        if (auto it = s.find("events"); it != s.end()) st.events = animation_detail::parse_events(*it, file + ": " + where);
        if (auto it = s.find("behaviours"); it != s.end()) {
            if (!it->is_array()) warn(where + ": \"behaviours\" is not a list; ignored");
            else
                for (const json& b : *it) {
                    StateBehaviourEntry e;
                    if (b.is_string()) e.type = b.get<std::string>();
                    else if (b.is_object() && b.contains("type") && b["type"].is_string()) {
                        // The type key is stripped so that fields holds just the settings:
                        // {"type": "Foo", "speed": 2} gives type Foo and fields {"speed": 2}. A
                        // plain string entry carries no settings.
                        e.type = b["type"].get<std::string>();
                        e.fields = b;
                        e.fields.erase("type");
                    }
                    // Catches an empty string as well as entries of neither form. Whether the type
                    // is registered is not checked here.
                    if (e.type.empty()) { warn(where + ": a behaviour without a type name; skipped"); continue; }
                    st.behaviours.push_back(std::move(e));
                }
        }
        layer.states.push_back(std::move(st));
    }

    // A false result makes transition() drop the whole transition, so none is kept with fewer
    // conditions than the file lists.
    bool condition(const json& j, AnimatorCondition& cond, const std::string& where) {
        if (!j.is_object()) { warn(where + ": a condition is not an object; transition skipped"); return false; }
        std::string pn = str(j, "parameter");
        cond.parameter = c.parameter_index(pn);
        if (cond.parameter < 0) { warn(where + ": unknown parameter '" + pn + "'; transition skipped"); return false; }
        AnimatorParameterType type = c.parameters[cond.parameter].type;
        bool is_switch = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        // Bools and triggers default to "if". A number has no default mode, so leaving it out ends
        // in the unknown mode branch.
        std::string mode = str(j, "mode", is_switch ? "if" : "");
        bool ok = false;
        // ok records whether the mode suits the parameter type. Greater and less take floats and
        // ints, equality takes ints, and "if_not" takes bools but not triggers; "equals" on a
        // float is therefore refused.
        if (mode == "if" || mode == "trigger") { cond.mode = ConditionMode::If; ok = is_switch; }
        else if (mode == "if_not") { cond.mode = ConditionMode::IfNot; ok = type == AnimatorParameterType::Bool; }
        else if (mode == "greater") { cond.mode = ConditionMode::Greater; ok = !is_switch; }
        else if (mode == "less") { cond.mode = ConditionMode::Less; ok = !is_switch; }
        else if (mode == "equals") { cond.mode = ConditionMode::Equals; ok = type == AnimatorParameterType::Int; }
        else if (mode == "not_equal") { cond.mode = ConditionMode::NotEqual; ok = type == AnimatorParameterType::Int; }
        else { warn(where + ": unknown condition mode '" + mode + "'; transition skipped"); return false; }
        if (!ok) {
            warn(where + ": mode '" + mode + "' does not fit parameter '" + pn + "'; transition skipped");
            return false;
        }
        if (!num(j, "threshold", cond.threshold, where)) return false;
        return true;
    }

    // Every early return leaves the layer unchanged, because tr is appended at the very end.
    void transition(AnimatorLayerDef& layer, const json& t) {
        if (!t.is_object()) { warn("layer '" + layer.name + "': a transition is not an object; skipped"); return; }
        AnimatorTransition tr;
        std::string from = str(t, "from", "any"), to = str(t, "to");
        std::string where = "transition " + from + " -> " + to;
        // "any", also assumed when the key is missing, is a reserved word: it skips the lookup and
        // leaves tr.from at its default.
        if (from != "any") {
            tr.from = layer.state_index(from);
            if (tr.from < 0) { warn(where + ": unknown state '" + from + "'; skipped"); return; }
        }
        tr.to = layer.state_index(to);
        if (tr.to < 0) { warn(where + ": unknown state '" + to + "'; skipped"); return; }
        if (auto it = t.find("conditions"); it != t.end()) {
            if (!it->is_array()) { warn(where + ": \"conditions\" is not a list; skipped"); return; }
            for (const json& cj : *it) {
                AnimatorCondition cond;
                if (!condition(cj, cond, where)) return;
                tr.conditions.push_back(cond);
            }
        }
        // The chain stops at the first bad field, so one field warning is logged before the skip
        // message.
        if (!flag(t, "has_exit_time", tr.has_exit_time, where) || !num(t, "exit_time", tr.exit_time, where) ||
            !num(t, "duration", tr.duration, where) || !flag(t, "to_self", tr.to_self, where)) {
            warn(where + ": skipped");
            return;
        }
        if (tr.duration < 0) tr.duration = 0;
        // Such a transition would have nothing to wait for.
        if (tr.conditions.empty() && !tr.has_exit_time) {
            warn(where + ": neither conditions nor an exit time; skipped");
            return;
        }
        layer.transitions.push_back(std::move(tr));
    }

    // index serves the default name alone. Since skipped layers still count, an unnamed second
    // layer is "Layer 1" even when it ends up first in c.layers.
    void layer(const json& l, int index) {
        AnimatorLayerDef layer;
        layer.name = str(l, "name", index == 0 ? "Base Layer" : "Layer " + std::to_string(index));
        num(l, "weight", layer.weight, "layer '" + layer.name + "'");
        auto states = l.find("states");
        if (states == l.end() || !states->is_array() || states->empty()) {
            warn("layer '" + layer.name + "' has no states; skipped");
            return;
        }
        // All states come first because the default state and the transitions are looked up by
        // name among them.
        for (const json& s : *states) state(layer, s);
        if (layer.states.empty()) { warn("layer '" + layer.name + "' has no usable states; skipped"); return; }
        std::string def = str(l, "default");
        if (!def.empty()) {
            layer.default_state = layer.state_index(def);
            // The failed lookup has stored -1, which must not stay; 0 is a valid index because
            // states is not empty at this point.
            if (layer.default_state < 0) {
                warn("layer '" + layer.name + "': unknown default state '" + def + "'; the first state is used");
                layer.default_state = 0;
            }
        }
        if (auto it = l.find("transitions"); it != l.end()) {
            if (!it->is_array()) warn("layer '" + layer.name + "': \"transitions\" is not a list; ignored");
            else
                for (const json& t : *it) transition(layer, t);
        }
        c.layers.push_back(std::move(layer));
    }

    void document(const json& doc) {
        if (!doc.is_object()) { log::error(file + ": an animator controller must be a JSON object"); return; }
        c.name = str(doc, "name", c.name);
        if (auto it = doc.find("parameters"); it != doc.end()) parameters(*it);
        if (auto it = doc.find("layers"); it != doc.end()) {
            if (!it->is_array()) { log::error(file + ": \"layers\" is not a list"); return; }
            int i = 0;
            for (const json& l : *it) {
                if (!l.is_object()) { warn("a layer is not an object; skipped"); continue; }
                layer(l, i++);
            }
        } else if (doc.contains("states")) {
            // Short form with a single layer at the top level. The document doubles as the layer,
            // so its "name" names both the controller and the layer.
            layer(doc, 0);
        }
        if (c.layers.empty()) log::error(file + ": the animator controller has no usable layer; it will do nothing");
    }
};

// Never returns null: a broken document gives a controller without layers and a logged error.
std::shared_ptr<AnimatorController> AnimatorController::from_json(const json& doc, std::string_view file) {
    auto c = std::make_shared<AnimatorController>();
    c->file = std::string(file);
    // Keeps what follows the last slash, extension included: "anim/hero.json" gives "hero.json".
    // It must be set before parsing, as document() uses it when the file gives no name.
    std::string_view base = file.substr(file.find_last_of('/') == std::string_view::npos ? 0 : file.find_last_of('/') + 1);
    c->name = std::string(base);
    ControllerParser{*c, std::string(file)}.document(doc);
    return c;
}

// f.json is an untyped pointer and must point to a json value for the cast to hold.
std::shared_ptr<AnimatorController> AnimatorController::load_resource(const ResourceFile& f) {
    if (!f.json) {
        log::error(f.path + ": an animator controller must be a JSON file");
        return nullptr;
    }
    return from_json(*static_cast<const json*>(f.json), f.path);
}

}  // namespace eng
