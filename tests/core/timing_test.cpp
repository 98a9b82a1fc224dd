/*
 * Checks what depends on the clock: delayed calls by method name, routines and fixed steps, under
 * different time scales and while objects are disabled, deactivated or destroyed. Engine::run_for
 * advances frames by unscaled seconds, so a scale of 0 still lets it finish while scaled timers
 * stand still. Seeded random numbers are tested at the end.
 */
#include "recorder.h"

using namespace eng;
using test::journal;
using test::Recorder;

namespace {
struct TimingTest : test::CoreTest {
    static int count(const std::string& entry) {
        return static_cast<int>(std::count(journal().begin(), journal().end(), entry));
    }
};

TEST_F(TimingTest, DelayedCallsFollowScaledTime) {
    struct Case {
        float scale;
        double run;
        int pings;
    };
    // The call is due after 0.5 scaled seconds: 0.3 at scale 2 gives 0.6 and it runs, 0.2 gives
    // 0.4 and it does not, and at scale 0 it is never due.
    for (Case c : {Case{1, 1.0, 1}, Case{0, 5.0, 0}, Case{2, 0.3, 1}, Case{2, 0.2, 0}}) {
        Engine::reset();
        journal().clear();
        Recorder& r = make("r");
        Time::set_time_scale(c.scale);
        r.invoke("Ping", 0.5f);
        EXPECT_TRUE(r.is_invoking("Ping"));
        Engine::run_for(c.run);
        EXPECT_EQ(count("r:ping"), c.pings) << "scale " << c.scale << " run " << c.run;
    }
}

TEST_F(TimingTest, DelayedCallsRunWhileDisabledOrInactiveAndEndWithTheObject) {
    Recorder& r = make("r");
    r.invoke_repeating("Ping", 0.1f, 0.25f);
    r.invoke("Ping", 0.2f);
    r.invoke("Ping", 0.2f);  // several pending calls of one name
    r.set_enabled(false);
    Engine::run_for(0.5);
    r.game_object().set_active(false);
    Engine::run_for(0.5);
    // Repeating at 0.1, 0.35, 0.6, 0.85; two single calls at 0.2.
    EXPECT_EQ(count("r:ping"), 6);
    // Drops what is still pending under this name; the repeating call would otherwise be due again
    // at 1.1.
    r.cancel_invoke("Ping");
    EXPECT_FALSE(r.is_invoking("Ping"));
    r.invoke_repeating("Ping", 0, 0.1f);
    destroy(r.game_object());
    Engine::run_for(1.0);
    EXPECT_EQ(count("r:ping"), 7);  // the call due in the frame of destruction ran, nothing after
}

TEST_F(TimingTest, UnknownMethodIsReportedNotScheduled) {
    Recorder& r = make("r");
    r.invoke("Missing", 0.1f);
    EXPECT_FALSE(r.is_invoking("Missing"));
    EXPECT_TRUE(log::contains("unknown method 'Missing'"));
}

TEST_F(TimingTest, RoutinesWaitAndStopWithDeactivation) {
    Recorder& r = make("r");
    r.start_routine("Counter");
    Engine::run_for(2.5);  // ticks at 0, 1, 2
    EXPECT_EQ(count("r:tick"), 3);
    // Off and on again with no frame between: the routine must be stopped at deactivation, not at
    // the next update.
    r.game_object().set_active(false);
    r.game_object().set_active(true);
    Engine::run_for(3.0);
    EXPECT_EQ(count("r:tick"), 3);  // deactivation stopped it for good
    // A new routine starts from the top and ticks at once, making 4; it is stopped before its next
    // tick a second later.
    r.start_routine("Counter");
    Engine::step(1 / 60.f);
    r.stop_routine("Counter");
    Engine::run_for(3.0);
    EXPECT_EQ(count("r:tick"), 4);
}

TEST_F(TimingTest, RoutineAwaitsAnotherAndRealTimeIgnoresTheScale) {
    Recorder& r = make("r");
    std::vector<std::string> order;
    auto inner = [&]() -> Routine {
        co_await seconds(1);
        order.push_back("inner done");
    };
    RoutineHandle h = r.start_routine(inner());
    // The handle comes in as a parameter, which the coroutine keeps in its own frame; captures
    // stay in the lambda, which lives to the end of the test.
    auto outer = [&](RoutineHandle wait_on) -> Routine {
        co_await wait_on;
        order.push_back("outer resumed");
        co_await realtime_seconds(1);
        order.push_back("real second");
    };
    r.start_routine(outer(h));
    // The inner routine ends at 1 second and the outer one resumes, but its real-time second then
    // lasts until about 2, past these 1.1.
    Engine::run_for(1.1);
    EXPECT_EQ(order, (std::vector<std::string>{"inner done", "outer resumed"}));
    Time::set_time_scale(0);
    Engine::run_for(1.1);
    EXPECT_EQ(order.back(), "real second");
}

TEST_F(TimingTest, FixedStepsFollowScaledTime) {
    struct Fixed : Behaviour {
        int steps = 0;
        void fixed_update() override { ++steps; }
        static void describe(TypeBuilder<Fixed>& t) { t.name("Test.Fixed"); }
    };
    register_type<Fixed>();
    auto* f = create_object("f").add_component<Fixed>();
    Engine::run_for(1.0);
    // 50 steps per scaled second, give or take one at the edge.
    EXPECT_NEAR(f->steps, 50, 1);
    Time::set_time_scale(0);
    int before = f->steps;
    Engine::run_for(1.0);
    EXPECT_EQ(f->steps, before);
    Time::set_time_scale(2);
    Engine::run_for(1.0);
    EXPECT_NEAR(f->steps - before, 100, 1);
}

TEST_F(TimingTest, SeededRandomRepeatsAndStaysInRange) {
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            int n = Random::range(10, 100);
            EXPECT_GE(n, 10);
            // The integer range excludes its upper bound, while the float range may include it.
            EXPECT_LT(n, 100);
            float f = Random::range(-1.0f, 1.0f);
            EXPECT_GE(f, -1.0f);
            EXPECT_LE(f, 1.0f);
            v.push_back(static_cast<float>(n) + f);
        }
        return v;
    };
    Random::init_state(1234);
    auto a = draw();
    Random::init_state(1234);
    EXPECT_EQ(a, draw());
    EXPECT_EQ(Random::range(5, 5), 5);
}

}  // namespace
