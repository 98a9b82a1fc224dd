/*
 * Reads a reward table from JSON and tracks two schedules in preferences: a daily series that
 * moves on one day per claim and restarts after a missed day, and a timed reward that falls due
 * once a period has passed. The readiness, countdown and claim calls all go back to the stored
 * keys, so they share one state. A stored value that fails its checks is replaced by one dated
 * now, which makes the player wait rather than collect at once. A claim sets its keys without
 * calling prefs::save() here.
 */
#include "platform/timed_rewards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/device.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace eng::timed_rewards {
namespace {

constexpr const char* kLastDay = "DailyRewardsLastDay";
constexpr const char* kDay = "DailyRewardsDay";
constexpr const char* kTimedLast = "TimedRewardsLast";

bool parse_rewards(const json_io::Doc& doc, const char* key, size_t most, std::vector<Reward>& out,
                   std::string& error) {
    const json_io::Doc* a = json_io::get_array(doc, key);
    if (!a || a->empty() || a->size() > most) {
        error = std::string("\"") + key + "\" must be a list of 1 to " + std::to_string(most) + " rewards";
        return false;
    }
    // Entries are added one by one, so a bad reward halfway leaves a partial list in out.
    // Config::parse fills a temporary for that reason.
    out.clear();
    for (size_t i = 0; i < a->size(); ++i) {
        const json_io::Doc& r = (*a)[i];
        auto unit = json_io::get_string(r, "unit");
        auto amount = json_io::get_int(r, "reward");
        auto sprite = json_io::get_string(r, "sprite");
        if (!unit || !amount || !sprite || *amount < 0 || *amount > 1000000 || unit->size() > 64 ||
            sprite->size() > 128) {
            error = std::string("\"") + key + "\" reward " + std::to_string(i) +
                    " needs \"unit\", \"sprite\" (text) and \"reward\" (a whole number 0-1000000)";
            return false;
        }
        out.push_back({*unit, static_cast<int>(*amount), *sprite});
    }
    return true;
}

}  // namespace

bool Config::parse(const std::string& text, Config& out, std::string& error) {
    auto doc = json_io::parse(text);
    if (!doc) {
        error = doc.error;
        return false;
    }
    // Everything goes into a local Config that is moved to out at the very end, so a failed parse
    // leaves the caller's settings untouched.
    Config c;
    if (!parse_rewards(doc.value, "daily", 31, c.daily, error)) return false;
    if (!parse_rewards(doc.value, "timed", 16, c.timed, error)) return false;
    auto period = json_io::get_number(doc.value, "period_seconds");
    if (!period || *period < 60 || *period > 30 * 86400.0) {
        error = "\"period_seconds\" must be a number from 60 to 2592000";
        return false;
    }
    c.period_seconds = *period;
    c.random_choice = json_io::get_bool(doc.value, "random_choice").value_or(false);
    c.keep_open = json_io::get_bool(doc.value, "keep_open").value_or(false);
    out = std::move(c);
    return true;
}

std::shared_ptr<Config> Config::load_resource(const ResourceFile& f) {
    auto c = std::make_shared<Config>();
    std::string error;
    if (!parse(f.text, *c, error)) {
        log::error("timed rewards: " + f.path + ": " + error);
        return nullptr;
    }
    return c;
}

std::string format_time_left(double seconds) {
    // Rounds up, so 0.2 seconds left shows 00:00:01 and zero appears only when nothing is left.
    // Hours are not wrapped into days: 360000 seconds gives 100:00:00.
    long long s = seconds > 0 ? static_cast<long long>(std::ceil(seconds)) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// ---------------------------------------------------------------------------------------------
// Daily

Daily::State Daily::state() const {
    State s;
    // Only when both keys are absent does the series count as never claimed; either one alone goes
    // on to the checks below.
    if (!prefs::has_key(kLastDay) && !prefs::has_key(kDay)) return s;
    long long today = device::local_day();
    bool ok = prefs::type_of(kLastDay) == prefs::Type::Int && prefs::type_of(kDay) == prefs::Type::Int;
    s.claimed = true;
    s.last_day = ok ? prefs::get_int(kLastDay) : 0;
    s.day = ok ? prefs::get_int(kDay) : 0;
    // A day of the series outside it, or a claim dated more than a year ahead, is not a state we wrote.
    if (!ok || s.day < 0 || s.day > days() || s.last_day < 0 || s.last_day > today + 366) {
        log::warning("timed rewards: the stored daily state is corrupt; the series starts again tomorrow");
        s.last_day = today;
        s.day = 0;
        prefs::set_int(kLastDay, static_cast<int>(today));
        prefs::set_int(kDay, 0);
        prefs::save();
    }
    return s;
}

bool Daily::ready() const {
    State s = state();
    return !s.claimed || device::local_day() > s.last_day;
}

int Daily::next_day() const {
    State s = state();
    if (!s.claimed) return 1;
    // Claimed day 3 on date 100: dates up to 101 give day 4, date 102 gives day 1. The last day
    // wraps to 1, and a repaired day 0 also leads to 1.
    long long today = device::local_day();
    // Claimed today (or the clock went back): the next claim is tomorrow's, one further.
    if (today <= s.last_day + 1) return s.day >= days() ? 1 : s.day + 1;
    return 1;  // a day was missed
}

const Reward& Daily::reward_of_day(int day) const {
    static const Reward none;
    if (config_.daily.empty()) return none;
    // Out-of-range days are clamped, so day 0 gives the first reward.
    return config_.daily[static_cast<size_t>(std::clamp(day, 1, days()) - 1)];
}

double Daily::time_left() const {
    if (ready()) return 0;
    State s = state();
    // Day numbers are turned into seconds here, so local_day() and wall_seconds() must count from
    // the same start. The clamp caps the wait at one day if the clock was set back.
    double next = static_cast<double>(s.last_day + 1) * 86400.0;
    return std::clamp(next - device::wall_seconds(), 0.0, 86400.0);
}

int Daily::claim() {
    if (!ready()) return 0;
    // The day must be worked out before the writes below, because next_day() reads the same two
    // keys.
    int day = next_day();
    prefs::set_int(kLastDay, static_cast<int>(device::local_day()));
    prefs::set_int(kDay, day);
    return day;
}

// ---------------------------------------------------------------------------------------------
// Timed

bool Timed::last(double& out) const {
    if (!prefs::has_key(kTimedLast)) return false;
    std::string t = prefs::get_string(kTimedLast);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    double now = device::wall_seconds();
    // The whole text must parse as a number: strtod stopping before the end counts as corrupt, as
    // does a time over 366 days ahead.
    if (prefs::type_of(kTimedLast) != prefs::Type::String || t.empty() || !end || *end || !std::isfinite(v) ||
        v < 0 || v > now + 366 * 86400.0) {
        log::warning("timed rewards: the stored timed state is corrupt; the next reward is a period away");
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", now);
        prefs::set_string(kTimedLast, buf);
        prefs::save();
        v = now;
    }
    out = v;
    return true;
}

bool Timed::ready() const {
    double l = 0;
    if (!last(l)) return true;
    double now = device::wall_seconds();
    return now >= l && now - l >= config_.period_seconds;  // a clock set back makes nothing due
}

double Timed::time_left() const {
    if (ready()) return 0;
    double l = 0;
    last(l);
    return std::clamp(l + config_.period_seconds - device::wall_seconds(), 0.0, config_.period_seconds);
}

bool Timed::claim(int index) {
    // The index is checked but not stored: all timed rewards share one timer, so claiming any of
    // them restarts the wait for the rest.
    if (index < 0 || index >= static_cast<int>(config_.timed.size()) || !ready()) return false;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", device::wall_seconds());
    prefs::set_string(kTimedLast, buf);
    return true;
}

const Reward& Timed::reward(int index) const {
    static const Reward none;
    if (config_.timed.empty()) return none;
    return config_.timed[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(config_.timed.size()) - 1))];
}

}  // namespace eng::timed_rewards
