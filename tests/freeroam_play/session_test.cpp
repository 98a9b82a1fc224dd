// The session controller on the test map: the attack table, countdown -> clock -> end, the clock
// label, the 0.25 s poll ("utok", "SkoreDomy"), pause by each of its paths, and the experience gain.
#include <cmath>

#include "fixture.h"
#include "platform/physics.h"
#include "shell/hud.h"

using namespace freeroam_test;
using eng::prefs::get_float;
using eng::prefs::get_int;

// Names match whole and by case: "dime" and "Dime(Clone)" miss the "Dime" row and get the default
// speed 10 and duration 1, as the empty name does.
TEST(AttackTable, ExactNamesAndDefault) {
    struct Case { const char* name; float speed, duration; };
    const Case cases[] = {{"Dime", 18, 0.6f},      {"carnotaurus", 13, 1},   {"velociraptor", 6, 1.083f},
                          {"Triceratops2", 20, 0.5f}, {"Proto", 21, 0.4f},  {"Arge", 21, 0.8f},
                          {"Dime(Clone)", 10, 1},  {"dime", 10, 1},          {"", 10, 1}};
    for (const Case& c : cases) {
        auto row = kozaskript::attack_for(c.name);
        EXPECT_FLOAT_EQ(row.speed, c.speed) << c.name;
        EXPECT_FLOAT_EQ(row.duration, c.duration) << c.name;
    }
}

// Seconds are cut, not rounded: 59.5 reads 0:59, never 0:60. A time that is not a number reads
// 0:00 rather than garbage.
TEST(ClockLabel, MinutesAndTwoDigitSeconds) {
    EXPECT_EQ(kozaskript::clock_text(210), "3:30");
    EXPECT_EQ(kozaskript::clock_text(59.5f), "0:59");
    EXPECT_EQ(kozaskript::clock_text(0), "0:00");
    EXPECT_EQ(kozaskript::clock_text(NAN), "0:00");
}

TEST_F(PlayTest, EveryCreatureTemplateCarriesItsSessionPieces) {
    for (const char* key : {"carnotaurus", "Dilo", "tiranosaurus", "Arge"}) {
        std::string name = key;
        // Template paths start with a capital, keys need not: "carnotaurus" loads
        // "Characters/Carnotaurus", while nameDino must keep the key's own spelling because the
        // attack table is matched by case.
        name[0] = static_cast<char>(std::toupper(name[0]));
        eng::GameObject* g = eng::instantiate("Characters/" + name, {}, eng::Quat::identity());
        ASSERT_NE(g, nullptr) << name;
        auto* k = g->get_component_in_children<kozaskript>();
        ASSERT_NE(k, nullptr) << name;
        EXPECT_EQ(k->nameDino, key);
        EXPECT_FLOAT_EQ(k->dobaUtoku, kozaskript::attack_for(key).duration);
        EXPECT_NE(k->get_component<Skripty::Player::PlayerMovement>(), nullptr);
        EXPECT_NE(k->get_component<Skripty::Player::Stamina>(), nullptr);
        EXPECT_NE(g->get_component<eng::CharacterController>(), nullptr);
        bool anchor = false;
        // Looks at direct children only; an anchor nested deeper would fail the test.
        for (auto* ch : g->transform().children()) anchor |= ch->game_object().compare_tag("CameraAnchor");
        EXPECT_TRUE(anchor) << name;
        eng::destroy_immediate(g);
    }
    // Checked once after the loop, so it covers the loading of all four templates.
    EXPECT_EQ(eng::scenes::asset_errors(), 0);
}

TEST_F(PlayTest, CountdownThenClockThenEndStoresBestScore) {
    // A low stored best, so that the 40 set further down beats it and has to replace it.
    eng::prefs::set_int("skore", 5);
    kozaskript& k = start_session();
    auto* hud = gc->GetScenePrefabs()->GetUiRootHelper();
    ASSERT_NE(hud, nullptr);
    eng::widget::Label* countdown = hud->GetOdpocetLabel();
    eng::widget::Label* clock = hud->GetOdpocetCasuLabel();
    ASSERT_TRUE(countdown && clock);
    EXPECT_TRUE(countdown->game_object().active_in_hierarchy());
    EXPECT_FALSE(k.ovladani[0]->active_self());  // controls hidden during the countdown
    // The extra 0.05 s carries the check safely past the one-second mark; the next run ends at
    // 2.05 s for the same reason.
    run(1.05);
    EXPECT_EQ(countdown->text, "2");
    run(1.0);
    EXPECT_EQ(countdown->text, "1");
    EXPECT_FALSE(k.timerr);
    // Steps frame by frame to stop on the very frame the clock starts. A fixed run could
    // overshoot, and the label would no longer read 3:30. The limit of 120 frames keeps a
    // countdown that never ends from hanging the test.
    for (int i = 0; i < 120 && !k.timerr; ++i) frames(1);
    ASSERT_TRUE(k.timerr);
    frames(1);  // the first running frame
    EXPECT_FALSE(countdown->game_object().active_in_hierarchy());
    EXPECT_TRUE(k.ovladani[0]->active_self());
    EXPECT_EQ(clock->text, "3:30");

    k.konecnySkore = 40;  // as if banked
    // Stops about half a second short of the 210 s session; the next second crosses the end.
    run(209.5);
    EXPECT_FALSE(k.konec);
    run(1.0);
    EXPECT_TRUE(k.konec);
    EXPECT_TRUE(gc->IsSessionFinished());
    EXPECT_EQ(clock->text, "0:00");
    EXPECT_EQ(get_int("skore"), 5);  // stored 2.3 s after the end
    // The end came about half a second before this run, so some 2.9 s have passed since then,
    // beyond the 2.3 s delay.
    run(2.4);
    EXPECT_EQ(get_int("skore"), 40);
    EXPECT_TRUE(hud->GetKonecHry()[0]->active_self());
    EXPECT_TRUE(eng::log::contains("too low score"));
    // Paused after the end: nothing happens.
    k.pauza();
    EXPECT_FALSE(k.pauzaBool);
}

TEST_F(PlayTest, PollWritesUtokAndBanksSummedPendingScores) {
    kozaskript& k = start_session();
    past_countdown();
    eng::input::set_axis("QvxJoystickVertical", 1);
    // Longer than the 0.25 s poll, so at least one poll falls inside whatever its phase.
    run(0.3);
    EXPECT_EQ(get_int("utok"), 1);
    // A half-pushed stick does not count as a charge.
    eng::input::set_axis("QvxJoystickVertical", 0.5f);
    run(0.3);
    EXPECT_EQ(get_int("utok"), 0);

    // Two collapses inside one poll: both land (the world adds to the pending value).
    eng::prefs::set_int("SkoreDomy", 300);
    eng::prefs::set_int("SkoreDomy", get_int("SkoreDomy") + 100);
    run(0.26);
    EXPECT_EQ(get_int("SkoreDomy"), 0);
    // The poll takes the 400 as one payout, so the multiplier goes up once, not once per collapse.
    EXPECT_EQ(k.nasobek, 2);
    // The 400 taken plus 10 to 99 points on top.
    EXPECT_GE(k.aktualniSkore, 410);
    EXPECT_LE(k.aktualniSkore, 499);
    int combo = k.aktualniSkore;
    run(1.25);  // slide-out 0.2 s later, bank 1 s after that
    // The multiplier is applied at banking: a combo of 450 would bank 900. It then falls back to
    // 1.
    EXPECT_EQ(k.konecnySkore, 2 * combo);
    EXPECT_EQ(k.nasobek, 1);
    EXPECT_EQ(k.labely[1]->text, std::to_string(2 * combo));

    // An attack writes 2 until the next poll.
    k.attack();
    EXPECT_EQ(get_int("utok"), 2);
    EXPECT_TRUE(k.attackk);
    k.attack();  // a second press inside the attack starts nothing
    // The stick is still at 0.5, so the next poll overwrites the attack's 2 with 0.
    run(0.3);
    EXPECT_EQ(get_int("utok"), 0);
    // Now 1.1 s after the press, longer than the longest duration in the attack table test, 1.083
    // s.
    run(0.8);
    EXPECT_FALSE(k.attackk);
}

TEST_F(PlayTest, PauseByEachPathFreezesTheGame) {
    kozaskript& k = start_session();
    past_countdown();
    auto* hud = gc->GetScenePrefabs()->GetUiRootHelper();
    eng::GameObject* panel = hud->GetPauseObjAt(0);
    ASSERT_NE(panel, nullptr);
    auto* root = eng::find_object_of_type<UIRootController>();
    ASSERT_NE(root, nullptr);

    // HUD button, then the same button resumes.
    root->OnPause();
    EXPECT_TRUE(k.pauzaBool);
    EXPECT_EQ(eng::Time::time_scale(), 0);
    EXPECT_TRUE(panel->active_self());
    float t = k.timer;
    // Frames still step while paused, but at time scale 0 the session timer must not move.
    frames(30);
    EXPECT_FLOAT_EQ(k.timer, t);
    eng::input::press_key("Escape");  // the back key while paused does nothing
    frames(2);
    EXPECT_TRUE(k.pauzaBool);
    root->OnPause();
    EXPECT_FALSE(k.pauzaBool);
    EXPECT_EQ(eng::Time::time_scale(), 1);

    // The back key.
    eng::input::press_key("Escape");
    frames(2);
    EXPECT_TRUE(k.pauzaBool);
    // Called directly, it toggles too; this resumes the game so that the background case starts
    // unpaused.
    k.pauza();

    // The app going to the background pauses; going again keeps the pause.
    eng::Engine::application_pause(true);
    EXPECT_TRUE(k.pauzaBool);
    eng::Engine::application_pause(false);
    // Going to the background must set the pause, not toggle it; a toggle would resume the game
    // here.
    eng::Engine::application_pause(true);
    EXPECT_TRUE(k.pauzaBool);
    EXPECT_EQ(eng::Time::time_scale(), 0);
}

TEST_F(PlayTest, ExperienceGainIsSeededAndLevelsPerWholePoint) {
    kozaskript& k = start_session();
    // Repeats the draw expected of AddXP from the same seed, giving a gain from 0.3 up to about
    // 1.5.
    auto gain_for = [](int seed) {
        eng::Random::init_state(static_cast<uint32_t>(seed));
        return static_cast<float>(eng::Random::range(300, 1500)) * 0.001f;
    };
    struct Case { int score; bool reward; float xp_before; };
    // Just under the threshold, exactly on it, a reward that needs no score, and a stored 2.95
    // that lifts the sum to at least 3.25, so several levels come at once.
    const Case cases[] = {{999, false, 0.5f}, {1000, false, 0.8f}, {0, true, 0.8f}, {2000, false, 2.95f}};
    // The seed for the gain. One expected gain serves every case, so AddXP has to seed again on
    // each call rather than draw on.
    kozaskript::s_LastFrame = 4242;
    float gain = gain_for(4242);
    for (const Case& c : cases) {
        eng::prefs::set_int("level", 3);
        eng::prefs::set_float("xp", c.xp_before);
        k.konecnySkore = c.score;
        k.AddXP(c.reward);
        if (!c.reward && c.score < 1000) {
            EXPECT_EQ(get_int("level"), 3);
            EXPECT_FLOAT_EQ(get_float("xp"), c.xp_before);
            continue;
        }
        float x = c.xp_before + gain;
        // Whole points become levels and the fraction stays: 0.8 plus a gain of 0.5 makes 1.3, so
        // level 3 becomes 4 and 0.3 is kept.
        EXPECT_EQ(get_int("level"), 3 + static_cast<int>(std::floor(x))) << c.score;
        EXPECT_NEAR(get_float("xp"), x - std::floor(x), 1e-4) << c.score;
    }
    // A stored experience that is not a number counts as none.
    eng::prefs::set_float("xp", NAN);
    k.konecnySkore = 1000;
    k.AddXP(false);
    EXPECT_TRUE(std::isfinite(get_float("xp")));
}
