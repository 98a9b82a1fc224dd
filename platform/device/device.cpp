// Device and OS services. The values that come from the system (memory, locale) are read once and
// can be overridden; links and permission requests never leave the process unless a setting says so.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <cctype>

#include "platform/device.h"

extern char** environ;

namespace eng::android::detail {
void reset();
}
namespace eng::device::detail {
void tick_clock();
}

namespace eng::device {
namespace {

constexpr const char* kDefaultPackage = "com.dinogame.rampage";

// Holds one unanswered request. The request object is shared with the caller, so it stays alive
// until answered even if the caller drops its handle; done may be empty.
struct Pending {
    std::shared_ptr<PermissionRequest> request;
    std::function<void(PermissionAnswer)> done;
};

// Overrides chosen by the program. The reset hook leaves them alone; only restore_defaults puts
// them all back.
struct Settings {
    // Zero means no override, so memory_mb falls through to the system value.
    int memory_override = 0;
    Language language_override = Language::Unknown;
    std::string package = kDefaultPackage;
    bool web_links = false;
    PermissionAnswer default_answer = PermissionAnswer::Granted;
    std::map<std::string, PermissionAnswer, std::less<>> answers;
};

// What happened during a run: links, requests and grants. The reset hook replaces it whole, except
// for openers, so frame starts again from 0 as well.
struct State {
    std::vector<std::string> urls;
    std::vector<std::string> asked;
    std::vector<Pending> pending;
    std::vector<std::string> granted;
    std::vector<pid_t> openers;  // children still to be reaped
    uint64_t frame = 0;          // Input phases run; a request is answered in a later one
};

Settings& settings() {
    static Settings s;
    return s;
}
State& st() {
    static State s;
    return s;
}

// The lambda initialises a static, so the file is read on the first call and the result, fallback
// included, is kept for the process. Each line is read as key, number and unit: "MemTotal: 2097152
// kB" gives 2048.
int system_memory_mb() {
    static const int mb = [] {
        std::ifstream in("/proc/meminfo");
        std::string key;
        long long kb = 0;
        std::string unit;
        while (in >> key >> kb >> unit)
            if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        log::warning("device: could not read the memory size; assuming 1024 MB");
        return 1024;
    }();
    return mb;
}

// Follows the usual locale precedence: LC_ALL beats LC_MESSAGES, which beats LANG. An empty
// variable counts as unset. The first non-empty one decides, even when it maps to Unknown.
Language system_language() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return language_from_locale(v);
    }
    return Language::English;
}

const std::vector<std::pair<Language, const char*>>& names() {
    static const std::vector<std::pair<Language, const char*>> n = {
        {Language::Unknown, "Unknown"}, {Language::Afrikaans, "Afrikaans"}, {Language::Arabic, "Arabic"},
        {Language::Basque, "Basque"}, {Language::Belarusian, "Belarusian"}, {Language::Bulgarian, "Bulgarian"},
        {Language::Catalan, "Catalan"}, {Language::Chinese, "Chinese"},
        {Language::ChineseSimplified, "ChineseSimplified"}, {Language::ChineseTraditional, "ChineseTraditional"},
        {Language::Czech, "Czech"}, {Language::Danish, "Danish"}, {Language::Dutch, "Dutch"},
        {Language::English, "English"}, {Language::Estonian, "Estonian"}, {Language::Faroese, "Faroese"},
        {Language::Finnish, "Finnish"}, {Language::French, "French"}, {Language::German, "German"},
        {Language::Greek, "Greek"}, {Language::Hebrew, "Hebrew"}, {Language::Hindi, "Hindi"},
        {Language::Hungarian, "Hungarian"}, {Language::Icelandic, "Icelandic"},
        {Language::Indonesian, "Indonesian"}, {Language::Italian, "Italian"}, {Language::Japanese, "Japanese"},
        {Language::Korean, "Korean"}, {Language::Latvian, "Latvian"}, {Language::Lithuanian, "Lithuanian"},
        {Language::Norwegian, "Norwegian"}, {Language::Polish, "Polish"}, {Language::Portuguese, "Portuguese"},
        {Language::Romanian, "Romanian"}, {Language::Russian, "Russian"},
        {Language::SerboCroatian, "SerboCroatian"}, {Language::Slovak, "Slovak"},
        {Language::Slovenian, "Slovenian"}, {Language::Spanish, "Spanish"}, {Language::Swedish, "Swedish"},
        {Language::Thai, "Thai"}, {Language::Turkish, "Turkish"}, {Language::Ukrainian, "Ukrainian"},
        {Language::Vietnamese, "Vietnamese"},
    };
    return n;
}

// Changes ASCII letters only and ignores the C locale; the bytes of a multi-byte character pass
// through unchanged.
std::string lower(std::string_view s) {
    std::string o(s);
    for (char& c : o)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return o;
}

// Answers the requests made before this frame (one frame later than asked, like the dialog).
void answer_permissions() {
    auto& s = st();
    // Counting up before the comparison makes requests from the previous frame due: one asked at
    // frame 5 is answered when this becomes 6. One made inside a callback below is stamped 6 and
    // waits for 7.
    ++s.frame;
    if (s.pending.empty()) return;
    uint64_t now = s.frame;
    // The due requests are moved out before any callback runs, because a callback may call
    // request_permission, which appends to s.pending and could invalidate a loop over it.
    std::vector<Pending> due, keep;
    for (auto& p : s.pending) (p.request->asked_frame < now ? due : keep).push_back(std::move(p));
    s.pending = std::move(keep);
    for (auto& p : due) {
        auto& set = settings();
        auto it = set.answers.find(p.request->permission);
        PermissionAnswer a = it == set.answers.end() ? set.default_answer : it->second;
        // The request is completed and the grant recorded before anyone is told, so a callback
        // already sees done set and has_permission returning true.
        p.request->answer = a;
        p.request->progress = 1;
        p.request->done = true;
        if (a == PermissionAnswer::Granted) s.granted.push_back(p.request->permission);
        log::info("device: permission " + p.request->permission + ": " + std::string(answer_name(a)));
        // The caller's own callback runs first, then the listeners on the request's completed
        // signal.
        if (p.done) p.done(a);
        p.request->completed.invoke(*p.request);
    }
}

void reap_openers() {
    auto& v = st().openers;
    // With WNOHANG, waitpid returns 0 while the child still runs. A pid (it exited) or -1 (nothing
    // to wait for) both drop the entry.
    std::erase_if(v, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Starts the opener without waiting for it. Earlier children are collected first, so finished ones
// don't pile up as zombies across many links.
void hand_to_opener(const std::string& url) {
    reap_openers();
    std::string prog = "xdg-open";
    // The url is passed as a single argument rather than through a shell command line, so
    // characters such as & or spaces in it need no quoting.
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number directly, and pid is meaningful only when that is 0,
    // which is why it is stored only then.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) log::warning("device: could not start xdg-open for " + url);
    else st().openers.push_back(pid);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int memory_mb() {
    int o = settings().memory_override;
    return o > 0 ? o : system_memory_mb();
}
// Zero or a negative size removes the override and brings the system value back.
void set_memory_mb(int mb) { settings().memory_override = mb > 0 ? mb : 0; }

Language language() {
    Language o = settings().language_override;
    return o != Language::Unknown ? o : system_language();
}
// Passing Unknown removes the override, so language() asks the environment again.
void set_language(Language l) { settings().language_override = l; }

std::string_view language_name(Language l) {
    for (auto& [lang, name] : names())
        if (lang == l) return name;
    return "Unknown";
}

// Matches without regard to ASCII case, so "german" finds German. Unknown is itself in the table,
// so that result can mean either the literal name or no match.
Language language_from_name(std::string_view name) {
    std::string n = lower(name);
    for (auto& [lang, nm] : names())
        if (lower(nm) == n) return lang;
    return Language::Unknown;
}

// Works on the lowercased part before any codeset or modifier: "de_DE.UTF-8" becomes "de_de",
// splits into "de" and "de", and gives German.
Language language_from_locale(std::string_view locale) {
    // language[_TERRITORY][.codeset][@modifier], or a tag like zh-Hant-TW.
    std::string loc = lower(locale.substr(0, locale.find_first_of(".@")));
    // The plain C locale names no language, so it counts as English; "C.UTF-8" gets here as "c".
    if (loc.empty() || loc == "c" || loc == "posix") return Language::English;
    // Starting with one empty part guarantees that parts[0] exists, even if the text begins with a
    // separator.
    std::vector<std::string> parts(1);
    for (char c : loc) {
        if (c == '-' || c == '_') parts.emplace_back();
        else parts.back().push_back(c);
    }
    const std::string& lang = parts[0];
    // Chinese needs the script or territory too. The first part that is recognised wins:
    // "zh-Hans-HK" is simplified because hans comes before hk. A bare "zh" stays plain Chinese.
    if (lang == "zh") {
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "hans" || p == "cn" || p == "sg") return Language::ChineseSimplified;
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return Language::ChineseTraditional;
        }
        return Language::Chinese;
    }
    // Several codes share a language: iw and in are the older codes for Hebrew and Indonesian, and
    // nb and nn are the two written forms of Norwegian. A code not listed gives Unknown.
    static const std::map<std::string, Language, std::less<>> codes = {
        {"af", Language::Afrikaans}, {"ar", Language::Arabic}, {"eu", Language::Basque},
        {"be", Language::Belarusian}, {"bg", Language::Bulgarian}, {"ca", Language::Catalan},
        {"cs", Language::Czech}, {"da", Language::Danish}, {"nl", Language::Dutch}, {"en", Language::English},
        {"et", Language::Estonian}, {"fo", Language::Faroese}, {"fi", Language::Finnish},
        {"fr", Language::French}, {"de", Language::German}, {"el", Language::Greek}, {"he", Language::Hebrew},
        {"iw", Language::Hebrew}, {"hi", Language::Hindi}, {"hu", Language::Hungarian},
        {"is", Language::Icelandic}, {"id", Language::Indonesian}, {"in", Language::Indonesian},
        {"it", Language::Italian}, {"ja", Language::Japanese}, {"ko", Language::Korean},
        {"lv", Language::Latvian}, {"lt", Language::Lithuanian}, {"no", Language::Norwegian},
        {"nb", Language::Norwegian}, {"nn", Language::Norwegian}, {"pl", Language::Polish},
        {"pt", Language::Portuguese}, {"ro", Language::Romanian}, {"ru", Language::Russian},
        {"sr", Language::SerboCroatian}, {"hr", Language::SerboCroatian}, {"bs", Language::SerboCroatian},
        {"sh", Language::SerboCroatian}, {"sk", Language::Slovak}, {"sl", Language::Slovenian},
        {"es", Language::Spanish}, {"sv", Language::Swedish}, {"th", Language::Thai}, {"tr", Language::Turkish},
        {"uk", Language::Ukrainian}, {"vi", Language::Vietnamese},
    };
    auto it = codes.find(lang);
    return it == codes.end() ? Language::Unknown : it->second;
}

bool development_build() { return Engine::development_build(); }
void set_development_build(bool on) { Engine::set_development_build(on); }
void quit() {
    log::info("device: quit");
    Engine::quit();
}
bool quit_requested() { return Engine::quit_requested(); }
// Returns a reference to the live setting, so a later set_package_id or restore_defaults changes
// what the holder reads.
const std::string& package_id() { return settings().package; }
// An empty id leaves the previous one in place.
void set_package_id(std::string id) {
    if (id.empty()) {
        log::warning("device: an empty package id was refused");
        return;
    }
    settings().package = std::move(id);
}

// ---------------------------------------------------------------------------------------------

void open_url(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            log::warning("device: refused a link with control characters");
            return;
        }
    size_t colon = url.find(':');
    std::string scheme = colon == std::string_view::npos ? "" : lower(url.substr(0, colon));
    // A scheme starts with a letter and continues with letters, digits, plus, minus or dot, so
    // "1ab:x" is refused. The casts matter because the ctype functions are undefined for negative
    // char values.
    bool scheme_ok = !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0]));
    for (char c : scheme) scheme_ok = scheme_ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
    if (!scheme_ok) {
        log::warning("device: refused a link without a scheme: '" + std::string(url) + "'");
        return;
    }
    std::string u(url);
    st().urls.push_back(u);
    bool web = scheme == "http" || scheme == "https";
    // Only http and https can reach the desktop, and only with the setting on; other schemes are
    // just recorded and logged.
    if (web && settings().web_links) {
        log::info("device: open url " + u + " (handed to the desktop)");
        hand_to_opener(u);
    } else {
        log::info("device: open url " + u);
    }
}

const std::vector<std::string>& opened_urls() { return st().urls; }
void clear_opened_urls() { st().urls.clear(); }
void set_open_web_links(bool on) { settings().web_links = on; }
bool open_web_links() { return settings().web_links; }

// ---------------------------------------------------------------------------------------------

std::string_view answer_name(PermissionAnswer a) {
    switch (a) {
    case PermissionAnswer::Granted: return "Granted";
    case PermissionAnswer::Denied: return "Denied";
    case PermissionAnswer::DeniedDontAskAgain: return "DeniedDontAskAgain";
    }
    // Reached only by a value outside the enumerators.
    return "Denied";
}

// Returns an unfinished request; done is not called from here but from answer_permissions in a
// later Input phase. The frame stamp is what enforces that delay.
std::shared_ptr<PermissionRequest> request_permission(std::string_view permission,
                                                      std::function<void(PermissionAnswer)> done) {
    auto r = std::make_shared<PermissionRequest>();
    r->permission = std::string(permission);
    r->asked_frame = st().frame;
    st().asked.push_back(r->permission);
    log::info("device: permission asked: " + r->permission);
    st().pending.push_back({r, std::move(done)});
    return r;
}

// True only once a Granted answer has been delivered since the last reset; configuring an answer
// does not grant anything by itself.
bool has_permission(std::string_view permission) {
    for (auto& g : st().granted)
        if (g == permission) return true;
    return false;
}

// Answers are looked up when a request is answered, so this still affects one that is already
// pending.
void set_permission_answer(std::string_view permission, PermissionAnswer a) {
    settings().answers[std::string(permission)] = a;
}
void set_default_permission_answer(PermissionAnswer a) { settings().default_answer = a; }
const std::vector<std::string>& permission_requests() { return st().asked; }

// Resets the settings and the clock, but keeps the recorded links, requests and grants.
void restore_defaults() {
    settings() = Settings{};
    use_system_clock();
}

}  // namespace eng::device

namespace eng {

void register_device_module() {
    // Without this guard a second call would add the hooks again, and the clock would advance
    // twice per frame.
    static bool done = false;
    if (done) return;
    done = true;
    Engine::add_hook(Phase::Input, [] {
        // The clock moves first, so permission callbacks read the time of the current frame.
        device::detail::tick_clock();
        device::answer_permissions();
    });
    Engine::add_reset_hook([] {
        // Child processes outlive a reset, so their pids are carried over; losing them would leave
        // nobody to reap those children.
        auto openers = std::move(device::st().openers);
        device::st() = device::State{};
        device::st().openers = std::move(openers);
        android::detail::reset();
    });
}

}  // namespace eng
