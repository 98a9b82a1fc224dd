// The simulated video-ad service: readiness, show length, queued answers, results in a later frame.
#include "fixture.h"

namespace ads_test {
namespace {

using eng::ads::ShowResult;

// Steps to just before and just after each one-second limit, at 0.95 s and 1.05 s, so frame
// rounding cannot decide the outcome. A placement is blocked for about 2 s after a show starts:
// one for the video and one for the refill.
TEST_F(AdsTest, PlacementIsReadyOneSecondAfterInitialisationAndAfterEachShow) {
    EXPECT_FALSE(eng::ads::is_ready("video"));
    eng::ads::initialize("123");
    EXPECT_TRUE(eng::ads::is_initialized());
    run(0.95);
    EXPECT_FALSE(eng::ads::is_ready("video"));
    run(0.1);
    EXPECT_TRUE(eng::ads::is_ready("video"));
    std::vector<ShowResult> got;
    eng::ads::show("video", [&](ShowResult r) { got.push_back(r); });
    EXPECT_TRUE(got.empty());  // never inside show
    EXPECT_FALSE(eng::ads::is_ready("video"));
    run(0.95);
    EXPECT_TRUE(got.empty());
    run(0.1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], ShowResult::Finished);
    EXPECT_FALSE(eng::ads::is_ready("video"));
    run(1.05);
    EXPECT_TRUE(eng::ads::is_ready("video"));
}

TEST_F(AdsTest, TimeScaleZeroDoesNotHoldTheService) {
    eng::ads::initialize("123");
    eng::Time::set_time_scale(0);
    run(1.05);
    EXPECT_TRUE(eng::ads::is_ready("rewardedVideoZone"));
}

// Three reasons for refusal lead to one answer: Failed, given once, in the next frame and not
// inside the call. The expected counts are absolute, so each row has to start with fresh records.
TEST_F(AdsTest, NotReadyOrDuringAnotherShowAnswersFailedInTheNextFrame) {
    struct Case {
        const char* what;
        bool fill;
        bool busy;
    } cases[] = {{"before initialisation", true, false}, {"fill off", false, false}, {"during another", true, true}};
    for (auto c : cases) {
        eng::Engine::reset();
        eng::ads::set_fill(c.fill);
        if (std::string(c.what) != "before initialisation") eng::ads::initialize("123");
        run(1.1);
        // Starts a 1 s show on the other placement, which is still running when the second request
        // comes; one video blocks them all.
        if (c.busy) eng::ads::show("video");
        int answers = 0;
        // Starts as the opposite of the expected answer, so Failed can only have come from the
        // callback.
        ShowResult got = ShowResult::Finished;
        eng::ads::show("rewardedVideoZone", [&](ShowResult r) {
            ++answers;
            got = r;
        });
        EXPECT_EQ(answers, 0) << c.what;
        frames(1);
        EXPECT_EQ(answers, 1) << c.what;
        EXPECT_EQ(got, ShowResult::Failed) << c.what;
        EXPECT_EQ(eng::ads::count("rewardedVideoZone", "failed"), 1) << c.what;
        EXPECT_EQ(eng::ads::count("rewardedVideoZone", "shown"), 0) << c.what;
    }
}

// Two answers are queued for three shows; once the queue is empty the service falls back to
// Finished.
TEST_F(AdsTest, QueuedAnswersComeInOrderThenFinished) {
    eng::ads::initialize("123");
    eng::ads::queue_results({ShowResult::Skipped, ShowResult::Failed});
    std::vector<ShowResult> got;
    for (int i = 0; i < 3; ++i) {
        // The wait comes first in the loop: it covers the start-up second in round one and the
        // refill in the later rounds.
        run(1.1);
        ASSERT_TRUE(eng::ads::is_ready("video"));
        eng::ads::show("video", [&](ShowResult r) { got.push_back(r); });
        run(1.05);
    }
    EXPECT_EQ(got, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Failed, ShowResult::Finished}));
    EXPECT_EQ(eng::ads::count("video", "show"), 3);
    EXPECT_EQ(eng::ads::count("video", "skipped"), 1);
    EXPECT_EQ(eng::ads::count("video", "finished"), 1);
}

}  // namespace
}  // namespace ads_test
