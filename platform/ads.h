// The video-ad service: initialise with the game's id, ask whether a placement ("video",
// "rewardedVideoZone") is ready, show it and hear how it ended.
//
// On this machine the service is simulated: nothing leaves the process, every call is recorded, and
// results always arrive in a later frame (never inside show()). Defaults: fill on; a placement is
// ready 1 s of unscaled time after initialisation and 1 s after each of its shows ends; a show lasts
// 1 s and finishes unless an answer was queued; a show that is not ready, or that comes while another
// runs, answers Failed.
//
//   eng::ads::initialize("1234567");
//   if (eng::ads::is_ready("rewardedVideoZone"))
//       eng::ads::show("rewardedVideoZone", [](eng::ads::ShowResult r) { ... });
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace eng::ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
std::string_view result_name(ShowResult r);  // "Failed", "Skipped", "Finished"

bool is_supported();
bool is_initialized();
void initialize(std::string_view game_id);
bool is_ready(std::string_view placement);
// The callback runs once, in a later frame, with the result.
void show(std::string_view placement, std::function<void(ShowResult)> done = {});
bool is_showing();

// Events of the service, each with the placement.
Signal<const std::string&>& on_loaded();    // a placement became ready
Signal<const std::string&>& on_failed();    // a show failed
Signal<const std::string&>& on_shown();     // a show started
Signal<const std::string&>& on_finished();  // watched to the end
Signal<const std::string&>& on_skipped();   // closed early
Signal<const std::string&>& on_clicked();   // the viewer clicked the advert

// ---------------------------------------------------------------------------------------------
// Simulation controls (tests, the runner's "ads" commands)

void set_supported(bool on);  // on by default
void set_fill(bool on);       // off: nothing becomes ready, shows fail
bool fill();
// The next shows' results, in order; an empty queue means Finished.
void queue_results(const std::vector<ShowResult>& results);
void click_current();  // the viewer clicks the advert being shown

// One recorded operation: "initialize", "show", "shown", "finished", "skipped", "failed", "clicked",
// "loaded". `at` is the engine's unscaled time.
struct Record {
    std::string op;
    std::string placement;  // the game id for "initialize"
    double at = 0;
};
const std::vector<Record>& records();
int count(std::string_view placement, std::string_view op);

// Back to the defaults: supported, filled, not initialised, nothing queued or recorded.
void restore_defaults();

}  // namespace eng::ads

namespace eng {
// Registers the ad service's frame hook and reset hook. Idempotent.
void register_ads_module();
}  // namespace eng
