// The device clock: set, runs with the engine's unscaled frames, moves on and back.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/engine.h"

namespace {

struct ClockTest : ::testing::Test {
    void SetUp() override {
        eng::register_device_module();
        eng::Engine::reset();
    }
    void TearDown() override {
        // The time scale is static and outlives the fixture, so a test that paused the game would
        // otherwise leave the next one paused.
        eng::Time::set_time_scale(1);
        eng::device::restore_defaults();
        eng::Engine::reset();
    }
};

TEST_F(ClockTest, SetClockRunsWithUnscaledFrames) {
    eng::device::LocalTime t;
    ASSERT_TRUE(eng::device::parse_local_time("2027-01-01T23:59:59", t));
    eng::device::set_clock(t);
    EXPECT_EQ(eng::device::local_time().text(), "2027-01-01T23:59:59");
    eng::Time::set_time_scale(0);  // paused game, the wall clock still runs
    // Sixty frames of 1/60 s add one second, which carries 23:59:59 over midnight and into the
    // next day.
    eng::Engine::step_frames(60, 1.0f / 60.0f);
    EXPECT_EQ(eng::device::local_time().text(), "2027-01-02T00:00:00");
    EXPECT_EQ(eng::device::local_day() - t.day_number(), 1);
    eng::device::advance_clock(-86400 * 2);
    EXPECT_EQ(eng::device::local_time().text(), "2026-12-31T00:00:00");
    // From 31 December, 31 days reach the end of January and 28 more the end of February, as 2027
    // is no leap year; the 60th is 1 March.
    eng::device::advance_clock(86400.0 * 60);
    EXPECT_EQ(eng::device::local_time().text(), "2027-03-01T00:00:00");
}

TEST_F(ClockTest, MalformedTimesAreRefused) {
    eng::device::LocalTime t;
    // The refused forms are an empty text, a missing time, a day, month or hour out of range, a
    // trailing zone letter, letters for digits and a year before 1970.
    for (const char* s : {"", "2027-01-01", "2027-02-30T10:00:00", "2027-13-01T10:00:00", "2027-01-01T24:00:00",
                          "2027-01-01T10:00:00Z", "abcd-01-01T10:00:00", "1969-12-31T10:00:00"})
        EXPECT_FALSE(eng::device::parse_local_time(s, t)) << s;
    EXPECT_TRUE(eng::device::parse_local_time("2028-02-29T10:00:00", t));
    // 58 years of 365 days plus 14 leap days make 21184 for 1 January 2028, and 59 more reach 29
    // February.
    EXPECT_EQ(t.day_number(), 21243);  // days since 1970-01-01
}

}  // namespace
