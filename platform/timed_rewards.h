// Daily and timed rewards for the reward popups: a daily series (one claim per local day; the next
// day moves the series on, a missed day starts it again at day 1) and timed rewards (claimable a
// period after the last claim). The clock is the device clock (device.h); the claim state lives in
// the preference store; amounts, pictures and periods come from a data asset checked at load.
//
// A claim only records itself (the store is not saved): the caller pays and then saves once, so the
// claim and what it paid land in the store together.
//
//   auto cfg = eng::Resources::load<eng::timed_rewards::Config>("Rewards/TimedRewards");
//   eng::timed_rewards::Daily daily(*cfg);
//   if (daily.ready()) { int day = daily.claim(); pay(daily.reward_of_day(day)); eng::prefs::save(); }
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
struct ResourceFile;
}

namespace eng::timed_rewards {

struct Reward {
    std::string unit;    // the reward's name
    int reward = 0;      // the amount
    std::string sprite;  // its picture's name
};

// {"kind": "timed_rewards", "daily": [{"unit": "XP", "reward": 100, "sprite": "day1"}, ...],
//  "timed": [...], "period_seconds": 14400, "random_choice": true, "keep_open": false}
// Checked at load: 1-31 daily rewards, 1-16 timed ones, amounts 0-1000000, a period of 60 s to 30 days.
// A bad asset logs what is wrong and gives null.
struct Config {
    std::vector<Reward> daily;
    std::vector<Reward> timed;
    double period_seconds = 4 * 3600;
    bool random_choice = false;
    bool keep_open = false;
    static constexpr const char* kind = "timed_rewards";
    static std::shared_ptr<Config> load_resource(const ResourceFile& f);
    static bool parse(const std::string& json_text, Config& out, std::string& error);
};

std::string format_time_left(double seconds);  // "03:59:58"

// The daily series. Stored keys: "DailyRewardsLastDay" (the local day number of the last claim) and
// "DailyRewardsDay" (the day of the series claimed then, 1-based).
class Daily {
public:
    explicit Daily(const Config& c) : config_(c) {}
    int days() const { return static_cast<int>(config_.daily.size()); }
    bool ready() const;             // a claim is due today
    int next_day() const;           // the day a claim now (or the next one) pays, 1-based
    const Reward& reward_of_day(int day) const;  // clamped to the series
    double time_left() const;       // until the next claim is due; 0 when ready
    std::string time_left_text() const { return format_time_left(time_left()); }
    bool keep_open() const { return config_.keep_open; }
    // Records a claim and gives the day it pays; 0 when nothing is due.
    int claim();

private:
    struct State {
        bool claimed = false;  // ever
        long long last_day = 0;
        int day = 0;
    };
    State state() const;  // corrupt state restarts the series with nothing due today (logged, rewritten)
    const Config& config_;
};

// Timed rewards. Stored key: "TimedRewardsLast" (the wall time of the last claim, as text).
class Timed {
public:
    explicit Timed(const Config& c) : config_(c) {}
    const std::vector<Reward>& rewards() const { return config_.timed; }
    bool random_choice() const { return config_.random_choice; }
    bool keep_open() const { return config_.keep_open; }
    double period() const { return config_.period_seconds; }
    bool ready() const;
    double time_left() const;  // never more than the period; 0 when ready
    std::string time_left_text() const { return format_time_left(time_left()); }
    // Records a claim of reward `index`; false when not ready or no such reward.
    bool claim(int index);
    const Reward& reward(int index) const;  // clamped

private:
    bool last(double& out) const;
    const Config& config_;
};

}  // namespace eng::timed_rewards
