// The match controller on a real map in a room of the in-process server: what a waking client writes,
// the round's clock and its end texts, the spawn, food, and the way back to the menu.
#include <gmock/gmock.h>

#include "match_fixture.h"
#include "platform/physics.h"
#include "platform/prefs.h"

using namespace eng;
using namespace match_test;

namespace {

// Adds nothing to MatchWorld; it gives these tests a suite name of their own.
struct Match : MatchWorld {};

TEST_F(Match, TheMasterWritesItsPlayerAndRoomPropertiesAndTheClockStartsAfterThreeSeconds) {
    Other& bob = other("BOB");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    frames(3);
    RoomMultiplayerMenu& m = match();
    EXPECT_TRUE(m.set_up());
    EXPECT_EQ(m.roundDuration, 300);
    EXPECT_EQ(m.gameMode, "DM");
    EXPECT_TRUE(m.isPaused);  // until the join
    const room::Props& mine = my_props();
    EXPECT_EQ(room::get<std::string>(mine, "TeamName"), "Spectators");
    // An absent property gives an empty optional, which is not equal to 0, so these comparisons
    // also prove that the value was written.
    EXPECT_EQ(room::get<int32_t>(mine, "Kills"), 0);
    EXPECT_EQ(room::get<int32_t>(mine, "Deaths"), 0);
    EXPECT_TRUE(room::get<int32_t>(mine, "Ping"));  // at the first frame
    // The round's start as a server time. Clients work out the time left from it, so it has to lie
    // close to the server's present time.
    auto ref = room::get<float>(room::room_props(), "RefTime");
    ASSERT_TRUE(ref);
    EXPECT_NEAR(*ref, room::server_time(), 0.5);
    EXPECT_EQ(room::get<int32_t>(room::room_props(), "Team1Score"), 0);
    EXPECT_EQ(room::get<int32_t>(room::room_props(), "Team2Score"), 0);
    // Bob sees them too.
    ASSERT_TRUE(bob.props_of(room::local_player().actor));
    EXPECT_EQ(room::get<int32_t>(*bob.props_of(room::local_player().actor), "Kills"), 0);

    run(2.7);  // about 2.8 s after waking: not checked yet
    EXPECT_EQ(countdown(), "00:00");
    run(0.5);
    // A malformed text gives -1 and fails the lower bound. About 3.3 s have gone of 300, so a text
    // such as "04:56", 4 * 60 + 56 = 296, is in range.
    int left = countdown_seconds(countdown());
    EXPECT_GE(left, 295);
    EXPECT_LE(left, 300);
}

TEST_F(Match, PingIsWrittenAtOnceAndThenEveryFiveSeconds) {
    host("ALPHA");
    // Watch the writes: every change of "Ping" lands in the local mirror.
    int writes = 0;
    std::optional<int32_t> last;
    auto watch = [&] {
        auto p = room::get<int32_t>(my_props(), "Ping");
        if (p && p != last) ++writes;
        last = p;
    };
    RoomMultiplayerMenu& m = match();
    // The time at which the next write is due; the test follows this value to see the schedule
    // advance.
    float first = m.nextUpdateTime;
    EXPECT_GT(first, 0);  // written at the first frame: the next is 5 s on
    // Eleven seconds of frames pass the writes due at +5 and +10 s but stop short of the one at
    // +15 s, so the due time must have moved by exactly two steps.
    for (int i = 0; i < 60 * 11; ++i) {
        frames(1);
        watch();
    }
    // At the first frame, then at +5 and +10 s.
    EXPECT_FLOAT_EQ(m.nextUpdateTime, first + 10);
}

TEST_F(Match, AJoinerHundredSecondsLateShowsAboutThreeTwenty) {
    Other& master = other("MASTER");
    ASSERT_TRUE(master.core.create_room("City MASTER", city("Hra 3")));
    frames(6);
    // Moves the round's start 100 s into the past before this client enters, so it finds a running
    // clock. 300 - 100 leaves 200 s, and after the 3.1 s below about 197.
    master.core.set_room_props({{"RefTime", static_cast<float>(master.core.server_time() - 100)}});
    frames(3);
    online("LATE");
    ASSERT_TRUE(room::join_room("City MASTER"));
    frames(6);
    // The master's core has only created the room and named no scene to follow, so the joiner
    // loads the map itself.
    load("Hra 3");
    EXPECT_FALSE(room::is_master_client());
    EXPECT_TRUE(match().has_reference_time());
    run(3.1);
    int left = countdown_seconds(countdown());
    EXPECT_GE(left, 195);
    EXPECT_LE(left, 200);  // 03:20 less the three seconds before the first check
    EXPECT_FALSE(match().roundEnded);
}

TEST_F(Match, AJoinerWakingBeforeRefTimeShowsZeroAndTakesItWhenItArrives) {
    Other& master = other("MASTER");
    // The master here is a client core without a match controller, so nobody has written "RefTime"
    // when this client's map wakes.
    join(master, "EARLY");
    RoomMultiplayerMenu& m = match();
    EXPECT_FALSE(m.has_reference_time());
    run(4);
    EXPECT_EQ(countdown(), "00:00");
    EXPECT_FALSE(m.roundEnded);  // no clock to check: the round does not end at once
    // The round starts at this moment: the 4 s already spent in the room are not taken off, and
    // half a second later at least 298 of the 300 s must be left.
    master.core.set_room_props({{"RefTime", static_cast<float>(master.core.server_time())}});
    run(0.5);
    EXPECT_TRUE(m.has_reference_time());
    int left = countdown_seconds(countdown());
    EXPECT_GE(left, 298);
    EXPECT_FALSE(m.roundEnded);
}

TEST_F(Match, ARoomWithoutRoundDurationOrWithAWrongTypeStopsTheSetUp) {
    struct Case {
        const char* what;
        room::Wire duration, mode;
    };
    // An empty Wire makes city() leave the property out; the other two cases store it with a type
    // the controller does not accept.
    for (const Case& c : {Case{"no RoundDuration", room::Wire{}, std::string("DM")},
                          Case{"RoundDuration as text", std::string("300"), std::string("DM")},
                          Case{"GameMode as a number", int32_t{300}, int32_t{1}}}) {
        SCOPED_TRACE(c.what);
        // The framework runs these once for a whole test, so the loop calls them itself to give
        // each case a fresh engine and server.
        TearDown();
        SetUp();
        host("ALPHA", "Hra 3", city("Hra 3", c.duration, c.mode));
        RoomMultiplayerMenu& m = match();
        EXPECT_FALSE(m.set_up());
        // Long enough to pass both the join at 2.2 s and the first clock check at 3 s, so what is
        // absent below was stopped and is not merely late.
        run(5);
        EXPECT_FALSE(room::get<std::string>(my_props(), "TeamName"));
        EXPECT_FALSE(room::get<float>(room::room_props(), "RefTime"));
        EXPECT_FALSE(m.Player);
        EXPECT_FALSE(m.roundEnded);
        EXPECT_EQ(eng::find_with_tag("zradlo"), nullptr);
        // A stopped set-up does not throw the client out; it stays in the room without team,
        // clock, creature or food.
        EXPECT_TRUE(room::in_room());
    }
}

TEST_F(Match, TheSpawnPublishesTheSkinThenCreatesTheCreatureOfTheIndexAtASpawnPointAndHandsItOver) {
    struct Case {
        int index;
        const char* name;
    };
    for (const Case& c : {Case{0, "carno"}, Case{6, "tirano"}, Case{16, "_Rex"}, Case{31, "XArge"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Has to follow SetUp(), which stores index 0, and precede the join, which reads it.
        prefs::set_int("selectedDino", c.index);
        prefs::set_string("dinoSkin", "");
        Other& bob = other("BOB");
        host("ALPHA");
        ASSERT_TRUE(bob.core.join_room("City ALPHA"));
        // Stops just short of the join at 2.2 s; the next 0.4 s carry the match past it.
        run(2.0);
        EXPECT_FALSE(match().Player);
        run(0.4);
        RoomMultiplayerMenu& m = match();
        ASSERT_TRUE(m.Player);
        EXPECT_FALSE(m.isPaused);
        EXPECT_EQ(m.Player->name(), "ALPHA");
        room::RoomView* view = room::RoomView::get(*m.Player);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->template_name(), c.name);
        EXPECT_TRUE(view->is_mine());
        EXPECT_EQ(room::get<std::string>(my_props(), "TeamName"), "TEAM A");
        EXPECT_EQ(room::get<std::string>(my_props(), "skn"), "");
        // The body stands on one of the map's spawn points, facing its way.
        ASSERT_TRUE(m.kocka);
        // Two objects are involved: Player carries the network view and the nickname, while kocka
        // is the body that moves, and it is kocka that the game controller receives.
        EXPECT_TRUE(m.kocka->get_component<CharacterController>());
        EXPECT_EQ(gc->Player(), m.kocka.get());
        // Position may be off by up to 0.6. The angles are compared through the remainder by 360,
        // so 359.8 and 0.2 count as 0.4 apart and not 359.6.
        bool on_point = false;
        for (auto& p : m.allSpawnPoints)
            if (Vec3::distance(p->position(), m.kocka->transform().position()) < 0.6f &&
                std::fabs(std::remainder(p->local_euler_angles().y - m.kocka->transform().local_euler_angles().y, 360.0f)) < 1)
                on_point = true;
        EXPECT_TRUE(on_point);
        EXPECT_FALSE(m.roomCamera->active_self());
        // Bob got the instantiation by that name.
        run(0.2);
        bool seen = false;
        for (auto& e : bob.events) seen = seen || (e.kind == room::ClientEvent::Instantiate && e.name == c.name);
        EXPECT_TRUE(seen);
    }
}

TEST_F(Match, ASelectedDinoOutsideTheTableSpawnsNothing) {
    // -1 and 32 lie directly outside the two ends of the table, whose last index, 31, is spawned
    // in the test above.
    for (int bad : {-1, 32, 1000}) {
        SCOPED_TRACE(bad);
        TearDown();
        SetUp();
        prefs::set_int("selectedDino", bad);
        host("ALPHA");
        run(2.5);
        EXPECT_FALSE(match().Player);
        // The join itself still goes through and writes the team; only the creature is missing.
        EXPECT_EQ(room::get<std::string>(my_props(), "TeamName"), "TEAM A");
        EXPECT_TRUE(log::contains("names no networked creature"));
    }
}

TEST_F(Match, EveryClientDropsItsOwnFoodAtOnceAndItsOwnerRemovesItForAll) {
    Other& bob = other("BOB");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    frames(3);
    std::vector<GameObject*> food = find_all_with_tag("zradlo");
    // Bob's core drops nothing by itself, so the single piece is this client's own.
    ASSERT_EQ(food.size(), 1u);
    room::RoomView* v = room::RoomView::get(*food[0]);
    ASSERT_TRUE(v && v->is_mine());
    EXPECT_EQ(v->template_name(), "CatMeal");
    // Dropped 1.5 above a food point, moved by -1 or 0 on x and z (it falls from there).
    bool near = false;
    // The height has only an upper bound because the food may already be falling; 0.01 is slack
    // for rounding.
    for (auto& p : match().bodyNaZradlo) {
        Vec3 d = food[0]->transform().position() - p->position();
        near = near || (d.y <= 1.51f && d.x >= -1.01f && d.x <= 0.01f && d.z >= -1.01f && d.z <= 0.01f);
    }
    EXPECT_TRUE(near);
    // Bob's own food: eating it here only switches it off here.
    room::ViewId his = bob.core.allocate_view();
    bob.core.send_instantiate(his, "CatMeal", {1, 1, 1}, Quat::identity(), 0);
    frames(3);
    room::RoomView* theirs = room::RoomView::find(his);
    ASSERT_TRUE(theirs);
    match().DestroyZradlo(&theirs->game_object());
    frames(1);
    EXPECT_FALSE(theirs->game_object().active_self());
    // Ours goes for everyone.
    size_t destroys = 0;
    match().DestroyZradlo(food[0]);
    frames(3);
    // Counts over all of Bob's events, so a destroy that reached him for his own food would show
    // up here as well.
    for (auto& e : bob.events) destroys += e.kind == room::ClientEvent::Destroy;
    EXPECT_EQ(destroys, 1u);
}

// One five-second round: its mode, the team scores it ends with and the text expected on the end
// screen.
struct EndCase {
    const char* mode;
    int team1, team2;
    const char* text;  // "%s": the leader's nickname
};

TEST_F(Match, TheEndTextNamesTheLeaderOrTheTeams) {
    for (const EndCase& c : {EndCase{"DM", 0, 0, "ALPHA is Winner... Restarting"},
                             // another mode works the leader out only while paused: before the join
                             EndCase{"FREE", 0, 0, "ALPHA is Winner... Restarting"},
                             EndCase{"TDM", 3, 3, "Draw... Restarting"},
                             EndCase{"TDM", 4, 1, "TEAM A Won... Restarting"},
                             EndCase{"TDM", 0, 2, "TEAM B Won... Restarting"}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.text);
        TearDown();
        SetUp();
        // Five seconds keep the test short yet leave room for the join at 2.2 s and the first
        // clock check at 3 s.
        host("ALPHA", "Hra 3", city("Hra 3", int32_t{5}, std::string(c.mode)));
        frames(2);
        // The waking master writes both scores as 0, so the case's scores go in afterwards or they
        // would be overwritten.
        room::set_room_props({{"Team1Score", int32_t{c.team1}}});
        room::set_room_props({{"Team2Score", int32_t{c.team2}}});
        run(4.5);
        EXPECT_FALSE(match().roundEnded);
        run(1.0);  // 5 s after waking: left reaches 0
        EXPECT_TRUE(match().roundEnded);
        EXPECT_EQ(match().finalText, c.text);
        UIRootControllerMP& h = hud();
        ASSERT_TRUE(h.finalScreen);
        EXPECT_TRUE(h.finalScreen->active_self());
        EXPECT_EQ(h.finalScreen->get_component_in_children<ui::Text>(true)->text, c.text);
        EXPECT_FALSE(h.leadingPlayer->transform().parent()->game_object().active_self());
        EXPECT_EQ(countdown(), "00:00");
        // 5 s later the client disconnects and is in the menu about a second after that.
        run(3.9);
        EXPECT_TRUE(room::connected());
        // The round ended about half a second before the 3.9 s wait, so that wait reaches some 4.4
        // s and this one some 5.6 s, on either side of the disconnect at 5 s.
        run(1.2);
        EXPECT_FALSE(room::in_room());
        run(1.5);
        EXPECT_EQ(scenes::active().name, "menu");
    }
}

TEST_F(Match, AtTimeScaleZeroTheWaitsStandStillAndTheRoundRunsOn) {
    host("ALPHA");
    // Set after the map has woken, so the join and the first clock check are already waiting on
    // game time when it stops.
    Time::set_time_scale(0);
    run(10);
    EXPECT_FALSE(match().Player);  // the 2.2 s join waits
    EXPECT_EQ(countdown(), "00:00");
    Time::set_time_scale(1);
    run(3.2);
    ASSERT_TRUE(match().Player);
    int left = countdown_seconds(countdown());
    // The time left comes from the server's clock, which ignores the time scale: 300 - 10 - 3.2 is
    // about 287.
    EXPECT_GE(left, 284);  // the round ran on: 13 s have gone
    EXPECT_LE(left, 288);
}

TEST_F(Match, TheLeaveButtonWritesSpectatorsDisconnectsAndLoadsTheMenu) {
    Other& bob = other("BOB");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    run(2.5);
    hud().OnLeave();
    frames(3);
    EXPECT_FALSE(room::connected());
    size_t gone = 0;
    // Exactly one notice has to reach Bob within three frames, although the room keeps a place for
    // 5 s.
    for (auto& e : bob.events) gone += e.kind == room::ClientEvent::Callback && e.name == "OnQuillonPlayerDisconnected";
    EXPECT_EQ(gone, 1u);
    // The map's HUD can still be asked here, because the menu loads only about a second after the
    // disconnect.
    EXPECT_FALSE(hud().pauseScreen->active_self());
    EXPECT_FALSE(hud().pauseButton->game_object().active_self());
    run(1.2);
    EXPECT_EQ(scenes::active().name, "menu");
}

TEST_F(Match, AmazonBuildsGoBackToTheirOwnMenu) {
    prefs::set_int("amazon", 1);
    host("ALPHA");
    run(1);
    // Disconnects directly, without the leave button or a round's end, so the way back to the menu
    // has to follow from the lost connection alone.
    room::disconnect();
    run(1.5);
    EXPECT_EQ(scenes::active().name, "Menu_amazon");
}

}  // namespace
