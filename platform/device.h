// The device and the operating system: memory size, language, build flags, quitting, the app's own
// package id, opening links and runtime permission requests.
//
// Everything that would reach outside the process has a setting, so tests and headless runs stay
// inside it: links are recorded (and handed to the desktop's opener only when asked for), and
// permission requests are answered from a setting one frame later, as the system dialog would.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace eng::device {

// ---------------------------------------------------------------------------------------------
// Memory

// Installed memory in MB (MemTotal of /proc/meminfo; 1024 when unreadable), or the override.
int memory_mb();
void set_memory_mb(int mb);  // <= 0: back to what the system says

// ---------------------------------------------------------------------------------------------
// Language of the device (from LC_ALL, LC_MESSAGES, then LANG), or the override.

enum class Language {
    Unknown, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified,
    ChineseTraditional, Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek,
    Hebrew, Hindi, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian,
    Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish,
    Thai, Turkish, Ukrainian, Vietnamese,
};

Language language();
void set_language(Language l);  // Unknown: back to the locale
std::string_view language_name(Language l);     // "English", "ChineseTraditional", ...
Language language_from_name(std::string_view name);  // Unknown when not a language name
// "cs_CZ.UTF-8", "zh-TW", "pt": the language a locale string names. "C" and "POSIX" read as English;
// Chinese is told apart by region or script: CN, SG, Hans simplified; TW, HK, MO, Hant traditional.
Language language_from_locale(std::string_view locale);

// ---------------------------------------------------------------------------------------------
// Build and application

bool development_build();  // the runner's --dev
void set_development_build(bool on);
void quit();
bool quit_requested();
const std::string& package_id();  // the app's own store id
void set_package_id(std::string id);

// ---------------------------------------------------------------------------------------------
// Links. Every link is logged and recorded. With the setting on, http and https links go to the
// desktop's opener (xdg-open, run directly, no shell); every other scheme ("market://...") is only
// logged. A link with control characters or without a scheme is refused (logged, not recorded).

void open_url(std::string_view url);
const std::vector<std::string>& opened_urls();
void clear_opened_urls();
void set_open_web_links(bool on);  // off by default
bool open_web_links();

// ---------------------------------------------------------------------------------------------
// Runtime permissions ("android.permission.ACCESS_FINE_LOCATION", "android.permission.GET_ACCOUNTS").

enum class PermissionAnswer { Granted, Denied, DeniedDontAskAgain };
std::string_view answer_name(PermissionAnswer a);  // "Granted", "Denied", "DeniedDontAskAgain"

// Finishes in the next frame's Input phase with the answer the settings give; the callback runs then.
// A routine can co_await it.
class PermissionRequest : public AsyncOperation {
public:
    std::string permission;
    PermissionAnswer answer = PermissionAnswer::Denied;  // valid once done
    uint64_t asked_frame = 0;
};

std::shared_ptr<PermissionRequest> request_permission(std::string_view permission,
                                                      std::function<void(PermissionAnswer)> done = {});
bool has_permission(std::string_view permission);  // granted by an earlier answer
void set_permission_answer(std::string_view permission, PermissionAnswer a);  // one permission
void set_default_permission_answer(PermissionAnswer a);  // the rest; Granted by default
const std::vector<std::string>& permission_requests();  // every permission asked for, in order

// ---------------------------------------------------------------------------------------------
// Clock: wall time and the local date. It starts from the system time and then runs with the
// engine's unscaled frame time (so a headless run at 60 frames a second sees 1 s per 60 frames,
// whatever the machine's speed). Tests and the runner set it, move it on or back.

struct LocalTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    long long day_number() const;  // days since 1970-01-01 of this local date
    std::string text() const;      // "2027-01-01T10:00:00"
};

double wall_seconds();      // local time as seconds since 1970-01-01T00:00:00 (no time zone)
LocalTime local_time();     // the same, split up
long long local_day();      // local_time().day_number()
// Pins the clock to a local time; it keeps running with the engine's frames from there.
void set_clock(const LocalTime& t);
bool parse_local_time(std::string_view text, LocalTime& out);  // "2027-01-01T10:00:00"; false when malformed
void advance_clock(double seconds);  // negative goes back
void use_system_clock();             // back to the system time

// Settings back to their defaults (language and memory from the system, package id, links,
// permission answers and the system clock); the reset hook only drops records and pending requests.
void restore_defaults();

}  // namespace eng::device

namespace eng {
// Registers the device module's frame hook (permission answers) and reset hook, and the Android
// bridge's reset hook. Idempotent.
void register_device_module();
}  // namespace eng
