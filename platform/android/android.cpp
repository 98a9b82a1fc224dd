// The Android bridge stand-in: records and logs every interaction, answers with placeholders.
#include <cstdio>

#include "platform/android.h"
#include "platform/engine.h"

namespace eng::android {
namespace {

// Answers the platform calls of the start-up code by logging them, adding them to one shared list
// and handing back placeholder objects. Objects and classes both funnel through record(), which
// keeps the order of interactions, and make(), which numbers the placeholders. The list and the id
// counter live together here, so a reset clears both at once.
struct State {
    std::vector<Call> calls;
    int next_id = 0;
};

State& st() {
    static State s;
    return s;
}

std::string render(const AndroidObject::Arg& a) {
    struct V {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(long long i) const { return std::to_string(i); }
        // Goes through the double form so both types print alike: %g keeps six significant digits,
        // so 1234567.0 becomes 1.23457e+06.
        std::string operator()(float f) const { return (*this)(static_cast<double>(f)); }
        std::string operator()(double d) const {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", d);
            return buf;
        }
        // The quotes tell the text "3" from the number 3 in a record.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const AndroidObject& o) const { return o.text(); }
    };
    return std::visit(V{}, a);
}

// What a placeholder answer is an instance of, for the names the game uses.
std::string result_class(std::string_view member) {
    if (member == "currentActivity") return "android.app.Activity";
    if (member == "getApplicationContext") return "android.content.Context";
    return "java.lang.Object";
}

void record(Call c) {
    // The text is taken before the call is moved into the list, since the move may empty its
    // strings.
    log::info("android: " + c.text());
    st().calls.push_back(std::move(c));
}

std::vector<std::string> render_all(const std::vector<AndroidObject::Arg>& args) {
    std::vector<std::string> out;
    for (auto& a : args) out.push_back(render(a));
    return out;
}

}  // namespace

std::string Call::text() const {
    std::string s;
    std::string owner = object ? "object#" + std::to_string(object) + "(" + class_name + ")" : class_name;
    switch (kind) {
    case Kind::New: s = "new " + class_name; break;
    // A field read returns early because it has no argument list.
    case Kind::GetStatic: return class_name + "." + member;
    case Kind::Call: s = owner + "." + member; break;
    case Kind::CallStatic: s = class_name + "." + member; break;
    }
    s += "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
    return s + ")";
}

AndroidObject AndroidObject::make(std::string class_name) {
    AndroidObject o;
    // Counting starts at 1, which leaves 0 to mean null.
    o.id_ = ++st().next_id;
    o.class_ = std::move(class_name);
    return o;
}

AndroidObject::AndroidObject(std::string_view class_name, std::vector<Arg> args) {
    // The handle stays null, and neither a record nor an id is used up.
    if (class_name.empty()) {
        log::error("android: an object of a class without a name was asked for");
        return;
    }
    *this = make(std::string(class_name));
    // Recorded after make(), because the entry needs the new class_ and id_.
    record({Call::Kind::New, class_, id_, "", render_all(args)});
}

std::string AndroidObject::text() const {
    return is_null() ? std::string("null") : "object#" + std::to_string(id_) + "(" + class_ + ")";
}

AndroidObject AndroidObject::invoke(std::string_view method, std::vector<Arg> args) {
    // The null result makes further calls on it end here too, each logged as an error but not
    // recorded.
    if (is_null()) {
        log::error("android: call of '" + std::string(method) + "' on a null object");
        return {};
    }
    record({Call::Kind::Call, class_, id_, std::string(method), render_all(args)});
    // Calls whose answer is discarded also take an id, so the ids seen in the records can have
    // gaps.
    return make(result_class(method));
}

AndroidObject AndroidClass::get_static(std::string_view field) {
    record({Call::Kind::GetStatic, name_, 0, std::string(field), {}});
    // Each read makes a new placeholder, so two reads of the same field compare unequal.
    return AndroidObject::make(result_class(field));
}

AndroidObject AndroidClass::invoke(std::string_view method, std::vector<AndroidObject::Arg> args) {
    record({Call::Kind::CallStatic, name_, 0, std::string(method), render_all(args)});
    return AndroidObject::make(result_class(method));
}

// Refers to the live list, which grows with the next interaction; copy it to keep a snapshot.
const std::vector<Call>& calls() { return st().calls; }
// Ids keep counting on; only reset() starts them again.
void clear_calls() { st().calls.clear(); }

std::vector<Call> calls_to(std::string_view member) {
    std::vector<Call> out;
    // Constructions are stored with an empty member, so an empty name selects those.
    for (auto& c : st().calls)
        if (c.member == member) out.push_back(c);
    return out;
}

namespace detail {
void reset() { st() = State{}; }
}  // namespace detail

}  // namespace eng::android
