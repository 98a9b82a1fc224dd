// The Android bridge: platform classes and objects by name, their static fields and their methods.
// On this machine there is no Android runtime: every construction, field read and call is logged at
// info level and recorded (tests and the runner read the record), and answers with a placeholder
// object or a zero value, so the start-up code that talks to the platform runs unchanged.
//
//   eng::android::AndroidObject sdk("com.example.Sdk");
//   auto activity = eng::android::AndroidClass("com.dinogame.player.GamePlayer").get_static("currentActivity");
//   auto context = activity.call_object("getApplicationContext");
//   sdk.call("enable", context);
//   sdk.call("initialize", context);
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::android {

class AndroidObject;

// One recorded interaction.
struct Call {
    enum class Kind { New, GetStatic, Call, CallStatic };
    Kind kind;
    std::string class_name;  // the class of the object or the class itself
    int object = 0;          // the object's id; 0 for class-level interactions
    std::string member;      // method or field name; empty for New
    std::vector<std::string> args;  // rendered: "\"text\"", "3", "true", "object#2(android.content.Context)"
    std::string text() const;       // "object#1(com.x.Y).enable(object#2(android.content.Context))"
};

// A handle to a platform object. A default one is null; calls on it are logged as errors.
class AndroidObject {
public:
    using Arg = std::variant<bool, int, long long, float, double, std::string, AndroidObject>;

    AndroidObject() = default;
    // Constructs an instance of the class (recorded as New).
    explicit AndroidObject(std::string_view class_name, std::vector<Arg> args = {});

    bool is_null() const { return id_ == 0; }
    explicit operator bool() const { return !is_null(); }
    int id() const { return id_; }
    const std::string& class_name() const { return class_; }
    std::string text() const;  // "object#3(android.content.Context)" or "null"

    // Methods by name; the typed forms answer 0, false, "" or a placeholder object.
    template <class... A> void call(std::string_view method, A&&... args) { invoke(method, pack(args...)); }
    template <class... A> AndroidObject call_object(std::string_view method, A&&... args) {
        return invoke(method, pack(args...));
    }
    template <class... A> int call_int(std::string_view method, A&&... args) {
        invoke(method, pack(args...));
        return 0;
    }
    template <class... A> bool call_bool(std::string_view method, A&&... args) {
        invoke(method, pack(args...));
        return false;
    }
    template <class... A> std::string call_string(std::string_view method, A&&... args) {
        invoke(method, pack(args...));
        return {};
    }

    bool operator==(const AndroidObject& o) const { return id_ == o.id_; }

private:
    friend class AndroidClass;
    template <class... A> static std::vector<Arg> pack(A&&... a) {
        std::vector<Arg> v;
        (v.emplace_back(to_arg(std::forward<A>(a))), ...);
        return v;
    }
    template <class T> static Arg to_arg(T&& a) {
        if constexpr (std::is_convertible_v<T, std::string_view> && !std::is_same_v<std::decay_t<T>, std::nullptr_t>)
            return Arg(std::string(std::string_view(a)));
        else
            return Arg(std::forward<T>(a));
    }
    AndroidObject invoke(std::string_view method, std::vector<Arg> args);
    static AndroidObject make(std::string class_name);
    int id_ = 0;
    std::string class_;
};

// A platform class by name: static fields and static methods.
class AndroidClass {
public:
    explicit AndroidClass(std::string_view name) : name_(name) {}
    const std::string& name() const { return name_; }

    AndroidObject get_static(std::string_view field);  // "currentActivity": the running activity
    template <class... A> AndroidObject call_static(std::string_view method, A&&... args) {
        return invoke(method, AndroidObject::pack(args...));
    }

private:
    AndroidObject invoke(std::string_view method, std::vector<AndroidObject::Arg> args);
    std::string name_;
};

// Everything done through the bridge since the last reset, in order.
const std::vector<Call>& calls();
void clear_calls();
// The recorded calls whose method or field is `member`.
std::vector<Call> calls_to(std::string_view member);

}  // namespace eng::android
