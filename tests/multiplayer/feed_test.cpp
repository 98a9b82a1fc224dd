// The feed on a city map's match object: the controller's "PlayerJoinedTeam" at the join and the
// arrival at start become lines on every client, a leaver is named by the master, and nothing of it
// is refused by the server or logged as a fault.
#include <gmock/gmock.h>

#include "match_fixture.h"
#include "multiplayer/shooter/player.h"
#include "platform/ui.h"

using namespace eng;
using namespace match_test;
using multiplayer::WhoKilledWho;

namespace {

// Sees the feed from both ends: lines() reads what this client's component holds, received() what
// arrived at another client core. Both give "killer|middle text|killed", so a test can hold them
// against the same literals.
struct CityFeed : MatchWorld {
    // Null when no object has the tag or the object lacks the component; lines() then returns an
    // empty list.
    WhoKilledWho* feed() {
        GameObject* g = find_with_tag("Room");
        return g ? g->get_component<WhoKilledWho>() : nullptr;
    }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        if (WhoKilledWho* f = feed())
            for (auto& e : f->whoKillWho) out.push_back(e.killer + "|" + e.middleText + "|" + e.killed);
        return out;
    }
    // The call carries killer, killed, middle text and one more argument, so indices 2 and 1 are
    // swapped here to match the order of lines(). For example ("BOB", "", "joined battle", "")
    // becomes "BOB|joined battle|".
    static std::vector<std::string> received(const Other& o) {
        std::vector<std::string> out;
        for (auto& e : o.events)
            if (e.kind == room::ClientEvent::Call && e.name == "networkAddMessage" && e.args.size() == 4)
                out.push_back(std::get<std::string>(e.args[0]) + "|" + std::get<std::string>(e.args[2]) + "|" +
                              std::get<std::string>(e.args[1]));
        return out;
    }
    // Looks only at lines above or beside Info level that mention the feed, its call or the
    // network, so unrelated warnings do not fail a test.
    static bool faults_logged() {
        for (auto& l : log::lines())
            if (l.level != LogLevel::Info &&
                (l.text.find("feed") != std::string::npos || l.text.find("networkAddMessage") != std::string::npos ||
                 l.text.find("Network") != std::string::npos))
                return true;
        return false;
    }
};

TEST_F(CityFeed, TheMastersArrivalAndJoinReachEveryoneAndALeaverIsNamed) {
    Other& bob = other("BOB");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    frames(3);
    ASSERT_NE(feed(), nullptr);
    EXPECT_THAT(lines(), ::testing::ElementsAre("ALPHA|connected|"));
    run(2.5);  // the join 2.2 s after the map woke
    EXPECT_THAT(lines(), ::testing::ElementsAre("ALPHA|connected|", "ALPHA|joined battle|"));
    // Bob enters only after host() has returned with the map active, and his list must still begin
    // with the "connected" line.
    EXPECT_THAT(received(bob), ::testing::ElementsAre("ALPHA|connected|", "ALPHA|joined battle|"));
    // A city room is a deathmatch: both names in the first team's colour, cyan.
    RoomMultiplayerMenu& m = match();
    for (auto& e : feed()->whoKillWho) {
        EXPECT_EQ(e.killerColor, m.team_1_Color);
        EXPECT_EQ(e.killedColor, m.team_1_Color);
        // Pins the colour itself; the two comparisons above would still hold if team_1_Color
        // changed.
        EXPECT_EQ(e.killerColor, Color(0, 1, 1, 1));
    }
    bool drawn = false;
    for (auto& item : gui::last_pass()) drawn = drawn || item.text == "joined battle";
    EXPECT_TRUE(drawn);

    // Bob is a bare client core and sends no line of his own here, so the one that names him has
    // to come from this client, the master.
    bob.core.disconnect();
    frames(10);
    EXPECT_EQ(lines().back(), "BOB|left|");
    EXPECT_TRUE(room::local_server()->stats().refusals.empty());
    EXPECT_FALSE(faults_logged());
}

TEST_F(CityFeed, AJoinersLinesReachTheMasterAndTheMastersLinesShowOnTheJoiner) {
    Other& bob = other("BOB");
    join(bob, "CID");
    run(2.5);
    EXPECT_THAT(received(bob), ::testing::ElementsAre("CID|connected|", "CID|joined battle|"));
    GameObject* net = find_with_tag("Room");
    ASSERT_TRUE(net);
    // Bob's core has no scene to look the feed up in, so the test takes the view id from this
    // client's "Room" object and sends the call in his name.
    room::ViewId v = net->get_component<room::RoomView>()->id();
    bob.core.send_call(v, "networkAddMessage", room::Target::All,
                       {std::string("BOB"), std::string(""), std::string("joined battle"), std::string("")});
    frames(5);
    EXPECT_THAT(lines(), ::testing::ElementsAre("CID|connected|", "CID|joined battle|", "BOB|joined battle|"));
    EXPECT_TRUE(room::local_server()->stats().refusals.empty());
    EXPECT_FALSE(faults_logged());
}

TEST_F(CityFeed, PlayingAloneTheMapHasNoFeed) {
    // SetUp() has stored 0, so this has to come after it and before the map wakes.
    prefs::set_int("single", 1);
    load("Hra 3");
    run(3);
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(faults_logged());
}

}  // namespace
