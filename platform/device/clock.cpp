// The device clock: local wall time that starts from the system and then advances by the engine's
// unscaled frame time, so scripted runs see the same clock every time once they set it.
#include <cmath>
#include <ctime>
#include <cstdio>

#include "platform/device.h"

namespace eng::device {
namespace {

struct Clock {
    bool pinned = false;   // set by a test or the runner
    double seconds = 0;    // local seconds since the epoch
    bool started = false;
};

Clock& clk() {
    static Clock c;
    return c;
}

double system_local_seconds() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return static_cast<double>(now) + static_cast<double>(tm.tm_gmtoff);
}

Clock& started() {
    Clock& c = clk();
    if (!c.started) {
        c.started = true;
        if (!c.pinned) c.seconds = system_local_seconds();
    }
    return c;
}

// Howard Hinnant's civil-date algorithms (public domain), for dates without a time zone library.
long long days_from_civil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civil_from_days(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

long long LocalTime::day_number() const {
    return days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

std::string LocalTime::text() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

double wall_seconds() { return started().seconds; }

LocalTime local_time() {
    double s = wall_seconds();
    long long whole = static_cast<long long>(std::floor(s + 1e-4));  // frame sums of 1/60 s fall just short
    long long days = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
    long long rest = whole - days * 86400;
    LocalTime t;
    civil_from_days(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

long long local_day() { return local_time().day_number(); }

void set_clock(const LocalTime& t) {
    Clock& c = clk();
    c.started = c.pinned = true;
    c.seconds = static_cast<double>(t.day_number()) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second;
}

bool parse_local_time(std::string_view text, LocalTime& out) {
    LocalTime t;
    char tail = 0;
    std::string s(text);
    int n = std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                        &t.second, &tail);
    if (n != 6 || s.size() != 19) return false;
    if (t.year < 1970 || t.year > 9999 || t.month < 1 || t.month > 12 || t.hour > 23 || t.minute > 59 ||
        t.second > 59 || t.day < 1)
        return false;
    // The day must exist in that month.
    LocalTime back;
    civil_from_days(t.day_number(), back.year, back.month, back.day);
    if (back.day != t.day || back.month != t.month) return false;
    out = t;
    return true;
}

void advance_clock(double seconds) {
    if (!std::isfinite(seconds)) return;
    started().seconds += seconds;
}

void use_system_clock() {
    Clock& c = clk();
    c.pinned = false;
    c.started = true;
    c.seconds = system_local_seconds();
}

namespace detail {
void tick_clock() { started().seconds += Time::unscaled_delta_time(); }
}  // namespace detail

}  // namespace eng::device
