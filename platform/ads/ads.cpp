// The simulated video-ad service. Time is the engine's unscaled time, so an advert plays on while
// the game's time scale is 0, as a real full-screen advert would.
#include "platform/ads.h"

#include <algorithm>
#include <deque>
#include <map>

namespace eng::ads {
namespace {

constexpr double kReadyDelay = 1.0;  // after initialisation and after each show
constexpr double kShowLength = 1.0;

// The pending outcome of one show request. A refused request keeps due at 0, which makes it
// deliverable in the next frame and also tells deliver_due that no advert ran for it.
struct Answer {
    std::string placement;
    ShowResult result;
    std::function<void(ShowResult)> done;
    double due = 0;          // unscaled time at which it is delivered
    uint64_t after_frame = 0;  // never in the frame that asked
};

struct State {
    bool supported = true;
    bool fill = true;
    bool initialized = false;
    double init_at = 0;
    std::map<std::string, double, std::less<>> ready_at;  // placements seen, and when they are ready
    std::map<std::string, bool, std::less<>> announced;   // "loaded" raised for the current readiness
    std::deque<ShowResult> queued;
    bool showing = false;
    std::string showing_placement;
    bool clicked = false;
    std::vector<Answer> answers;
    std::vector<Record> records;
    Signal<const std::string&> loaded, failed, shown, finished, skipped, clicked_sig;
};

// Built on first use, so the service's functions work even before register_ads_module has run.
State& st() {
    static State s;
    return s;
}

double now() { return Time::unscaled_time(); }

void record(std::string op, std::string_view placement) {
    st().records.push_back({std::move(op), std::string(placement), now()});
}

// Adds an unseen placement with a time counted from initialisation, not from the first question:
// initialised at 2.0 and first asked about at 10.0, it is due at 3.0 and so ready at once. The
// reference stays valid through later insertions because map nodes do not move.
double& ready_time(std::string_view placement) {
    State& s = st();
    auto it = s.ready_at.find(placement);
    if (it == s.ready_at.end())
        it = s.ready_at.emplace(std::string(placement), s.init_at + kReadyDelay).first;
    return it->second;
}

bool ready_now(std::string_view placement) {
    State& s = st();
    // Tested before ready_time, so a placement is not entered in ready_at until the service is
    // initialised. A running show makes every placement unready, not just its own.
    if (!s.initialized || !s.fill || s.showing) return false;
    return now() + 1e-9 >= ready_time(placement);
}

void deliver_due() {
    State& s = st();
    // Announce placements that became ready.
    for (auto& [p, at] : s.ready_at) {
        bool r = ready_now(p);
        bool& a = s.announced[p];
        if (r && !a) {
            a = true;
            record("loaded", p);
            // A handler may ask about another placement here; inserting into a std::map does not
            // disturb this loop.
            s.loaded.invoke(p);
        } else if (!r) {
            // Lets "loaded" be raised again at the next readiness. A show of one placement
            // therefore also causes a new announcement for the others once it has ended.
            a = false;
        }
    }
    // Due answers are moved out before any callback runs, because a callback may call show(),
    // which appends to s.answers and would invalidate the iterators.
    std::vector<Answer> due;
    for (auto it = s.answers.begin(); it != s.answers.end();) {
        // The frame test holds back a refused show, whose due of 0 passes the time test
        // immediately; the small tolerance absorbs rounding in the summed times.
        if (it->due <= now() + 1e-9 && Time::frame_count() > it->after_frame) {
            due.push_back(std::move(*it));
            it = s.answers.erase(it);
        } else {
            ++it;
        }
    }
    for (Answer& a : due) {
        // A show that ran ends here; its placement is ready again a second later.
        if (a.due > 0 && s.showing && s.showing_placement == a.placement) {
            s.showing = false;
            // A show started at 10.0 and delivered at 11.0 makes its placement ready at 12.0. This
            // is set before the signals and the callback, so they already see the show as over and
            // may start a different placement.
            ready_time(a.placement) = now() + kReadyDelay;
            s.announced[a.placement] = false;
        }
        switch (a.result) {
            case ShowResult::Finished: record("finished", a.placement); s.finished.invoke(a.placement); break;
            case ShowResult::Skipped: record("skipped", a.placement); s.skipped.invoke(a.placement); break;
            case ShowResult::Failed: record("failed", a.placement); s.failed.invoke(a.placement); break;
        }
        log::info("ads: " + a.placement + " " + std::string(result_name(a.result)));
        if (a.done) a.done(a.result);
    }
}

}  // namespace

std::string_view result_name(ShowResult r) {
    switch (r) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "?";
}

bool is_supported() { return st().supported; }
bool is_initialized() { return st().initialized; }

void initialize(std::string_view game_id) {
    State& s = st();
    // Recorded before the checks, so unsupported and repeated calls also appear in the records.
    record("initialize", game_id);
    if (!s.supported) {
        log::warning("ads: the service is not supported here");
        return;
    }
    // A repeated call keeps the first start time, so placements do not have to wait again.
    if (s.initialized) return;
    s.initialized = true;
    s.init_at = now();
    for (auto& [p, at] : s.ready_at) at = s.init_at + kReadyDelay;
    log::info("ads: initialised with game id '" + std::string(game_id) + "'");
}

bool is_ready(std::string_view placement) { return ready_now(placement); }
bool is_showing() { return st().showing; }

void show(std::string_view placement, std::function<void(ShowResult)> done) {
    State& s = st();
    record("show", placement);
    // Prepared as a refusal, with Failed and due 0; only an accepted show overwrites the result
    // and the time.
    Answer a{std::string(placement), ShowResult::Failed, std::move(done), 0, Time::frame_count()};
    if (!ready_now(placement)) {
        log::info("ads: " + std::string(placement) + (s.showing ? " asked during another show" : " is not ready"));
        s.answers.push_back(std::move(a));
        return;
    }
    s.showing = true;
    s.showing_placement = std::string(placement);
    s.clicked = false;
    record("shown", placement);
    // The showing flag is already set, so a handler that calls show() from here is refused instead
    // of nesting a second advert.
    s.shown.invoke(a.placement);
    a.result = ShowResult::Finished;
    // Only accepted shows take from the queue. With Skipped queued, a refused show answers Failed,
    // the next accepted one Skipped, and the one after that Finished.
    if (!s.queued.empty()) {
        a.result = s.queued.front();
        s.queued.pop_front();
    }
    a.due = now() + kShowLength;
    s.answers.push_back(std::move(a));
}

Signal<const std::string&>& on_loaded() { return st().loaded; }
Signal<const std::string&>& on_failed() { return st().failed; }
Signal<const std::string&>& on_shown() { return st().shown; }
Signal<const std::string&>& on_finished() { return st().finished; }
Signal<const std::string&>& on_skipped() { return st().skipped; }
Signal<const std::string&>& on_clicked() { return st().clicked_sig; }

// Consulted only by initialize, so a change affects later initialisation and not a service already
// running.
void set_supported(bool on) { st().supported = on; }
void set_fill(bool on) {
    // A show in progress still ends with the result chosen at its start, as delivery does not look
    // at fill.
    st().fill = on;
    log::info(std::string("ads: fill ") + (on ? "on" : "off"));
}
bool fill() { return st().fill; }

void queue_results(const std::vector<ShowResult>& results) {
    for (ShowResult r : results) st().queued.push_back(r);
}

void click_current() {
    State& s = st();
    // Counts at most one click per show; show() clears the flag for the next advert.
    if (!s.showing || s.clicked) return;
    s.clicked = true;
    record("clicked", s.showing_placement);
    s.clicked_sig.invoke(s.showing_placement);
}

const std::vector<Record>& records() { return st().records; }

// The operation must match exactly: "show" counts every request, refused ones included, while
// "shown" counts only adverts that started.
int count(std::string_view placement, std::string_view op) {
    return static_cast<int>(std::count_if(st().records.begin(), st().records.end(), [&](const Record& r) {
        return r.op == op && r.placement == placement;
    }));
}

void restore_defaults() {
    State& s = st();
    s.supported = true;
    s.fill = true;
    s.queued.clear();
}

}  // namespace eng::ads

namespace eng {

void register_ads_module() {
    static bool done = false;
    // A second pass would add both hooks again.
    if (done) return;
    done = true;
    Engine::add_hook(Phase::Input, [] { ads::deliver_due(); });
    // A fresh world: the service starts over (settings such as fill stay until restore_defaults).
    Engine::add_reset_hook([] {
        ads::State& s = ads::st();
        bool supported = s.supported, fill = s.fill;
        auto queued = std::move(s.queued);
        // Pending answers are dropped without running their callbacks, so nothing asked for in the
        // old world reports into the new one.
        s.answers.clear();
        s.records.clear();
        s.ready_at.clear();
        s.announced.clear();
        s.showing = false;
        // init_at may keep its old value, since initialize rewrites it before readiness is next
        // worked out.
        s.initialized = false;
        s.supported = supported;
        s.fill = fill;
        s.queued = std::move(queued);
        // Handlers are removed too, so listeners have to subscribe again after a reset.
        s.loaded.remove_all();
        s.failed.remove_all();
        s.shown.remove_all();
        s.finished.remove_all();
        s.skipped.remove_all();
        s.clicked_sig.remove_all();
    });
}

}  // namespace eng
