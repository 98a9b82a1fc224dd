// Client cores on one server core: operations and their callbacks, joins, hand-over, properties,
// calls and their targets, the buffer, streams, time-to-live.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "room_harness.h"

using namespace room_test;
using ::testing::ElementsAre;

namespace {

// Runs several client cores against one server core on a simulated network and clock, and compares
// what each side ends up with. A test brings peers into rooms, sends operations through one core
// and lets time pass with Net::run. Results are read from the peers' event lists, from the cores'
// own copies of the room, and from the server's rooms and refusal counts. Event lists keep growing
// until they are cleared, so a test that compares an exact list usually clears it just before the
// step it is about.
RoomOptions opts(int max = 4, int ttl = 5000) {
    RoomOptions o;
    o.max_players = max;
    o.player_ttl_ms = ttl;
    return o;
}

// Player numbers start at 1 in each room, which leaves 0 free to mean "not in a room".
int32_t actor(Peer& p) { return p.core->room() ? p.core->room()->local : 0; }

// Takes an id from the peer's own block and runs the network before returning, so the server knows
// the object by the time the caller sends calls or streams on it. The other members have their
// Instantiate event by then too, so callers that compare events clear them afterwards.
ViewId spawn(Net& n, Peer& p, const std::string& tmpl = "thing") {
    ViewId v = p.core->allocate_view();
    p.core->send_instantiate(v, tmpl, {1, 2, 3}, {}, 0);
    n.run();
    return v;
}

}  // namespace

TEST(RoomOperations, ConnectCreateLeaveDisconnectGiveTheirCallbacksInOrder) {
    Net n;
    Peer& a = n.online("ann");
    EXPECT_EQ(a.names(), (std::vector<std::string>{"OnConnectedToQuillon", "OnJoinedLobby", "OnReceivedRoomListUpdate"}));
    EXPECT_EQ(a.core->state(), State::InLobby);
    a.clear();
    a.core->create_room("T1", opts());
    n.run();
    EXPECT_EQ(a.names(), (std::vector<std::string>{"OnCreatedRoom", "OnJoinedRoom"}));
    EXPECT_EQ(a.core->room()->master, a.core->room()->local);
    a.clear();
    a.core->leave_room();
    n.run();
    // The leaver is told to destroy with number 0, ahead of its own OnLeftRoom; members who stay
    // get the leaver's number instead, as in "DestroyOwnedBy 2" further down.
    EXPECT_EQ(a.names(), (std::vector<std::string>{"DestroyOwnedBy 0", "OnLeftRoom", "OnJoinedLobby", "OnReceivedRoomListUpdate"}));
    a.core->join_random();
    n.run();
    EXPECT_EQ(a.count("OnQuillonRandomJoinFailed"), 1u);  // the room ended with its last player
    a.core->create_room("T2", opts());
    n.run();
    a.clear();
    // Disconnecting inside a room goes through the same leaving steps first, but does not return
    // to the lobby in between.
    a.core->disconnect();
    n.run();
    EXPECT_EQ(a.names(), (std::vector<std::string>{"DestroyOwnedBy 0", "OnLeftRoom", "OnDisconnectedFromQuillon"}));
    EXPECT_TRUE(n.server->rooms().empty());
}

TEST(RoomOperations, WithoutAutomaticLobbyJoinTheClientHearsConnectedToMaster) {
    Net n;
    Peer& a = n.add("ann");
    // Has to be set before connect, since joining the lobby follows from connecting. With it off,
    // the sequence stops at Connected.
    a.core->auto_join_lobby = false;
    a.core->connect("0.9");
    EXPECT_EQ(a.core->state(), State::Connecting);
    n.run();
    EXPECT_EQ(a.names(), (std::vector<std::string>{"OnConnectedToQuillon", "OnConnectedToMaster"}));
    EXPECT_EQ(a.core->state(), State::Connected);
}

TEST(RoomOperations, JoinFailuresCarryACodeAndTheServersMessage) {
    struct Case {
        const char* what;
        std::function<void(Net&, Peer&)> act;
        const char* callback;
        int code;
        const char* message;
    };
    // The last case joins a room that does exist, but under another game version; the answer is
    // the same code 1 as for a name nobody uses.
    std::vector<Case> cases = {
        {"name taken", [](Net&, Peer& p) { p.core->create_room("T1", opts()); }, "OnQuillonCreateRoomFailed", 5,
         "a room of that name exists"},
        {"no such room", [](Net&, Peer& p) { p.core->join_room("nope"); }, "OnQuillonJoinRoomFailed", 1, "no room of that name"},
        {"full", [](Net&, Peer& p) { p.core->join_room("Full"); }, "OnQuillonJoinRoomFailed", 2, "the room is full"},
        {"closed", [](Net&, Peer& p) { p.core->join_room("Closed"); }, "OnQuillonJoinRoomFailed", 3, "the room is closed"},
        {"other version", [](Net&, Peer& p) { p.core->join_room("Old"); }, "OnQuillonJoinRoomFailed", 1, "no room of that name"},
    };
    // A new Net for each case keeps the cases apart. It always holds the same four rooms: T1, Full
    // with its single seat taken by its creator, Closed, and Old under another version.
    for (auto& c : cases) {
        Net n;
        n.in_room("a", "T1", true, opts());
        n.in_room("f", "Full", true, opts(1));
        RoomOptions closed = opts();
        closed.open = false;
        n.in_room("c", "Closed", true, closed);
        Peer& old = n.online("o", "v0.0.1");
        old.core->create_room("Old", opts());
        n.run();
        Peer& p = n.online("joiner");
        // Drops the connection callbacks, so the exact comparison below sees the failure alone.
        // That comparison is an ASSERT because the lines after it index events[0].
        p.clear();
        c.act(n, p);
        n.run();
        ASSERT_EQ(p.names(), std::vector<std::string>{c.callback}) << c.what;
        ASSERT_EQ(p.events[0].args.size(), 2u) << c.what;
        EXPECT_EQ(std::get<int32_t>(p.events[0].args[0]), c.code) << c.what;
        EXPECT_EQ(std::get<std::string>(p.events[0].args[1]), c.message) << c.what;
        EXPECT_EQ(p.core->state(), State::InLobby) << c.what;
    }
}

TEST(RoomLobby, ListsOnlyVisibleRoomsOfItsVersionWithLobbyPropertiesAndCounts) {
    Net n;
    RoomOptions o = opts();
    // Only keys named here travel to the lobby: RoundDuration is set on the room as well, yet the
    // listed entry has one property.
    o.lobby_names = {"MapName"};
    o.props = {{"MapName", std::string("Hra 2")}, {"RoundDuration", int32_t{300}}};
    n.in_room("a", "T1", true, o);
    RoomOptions hidden = opts();
    hidden.visible = false;
    n.in_room("h", "Hidden", true, hidden);
    Peer& other = n.online("x", "v0.0.1");
    other.core->create_room("Shooter", opts());
    Peer& b = n.online("b");
    n.run(0.5);
    // Three rooms exist. Hidden is left out because it is invisible, Shooter because b runs
    // another version.
    ASSERT_EQ(b.core->room_list().size(), 1u);
    const RoomInfo& r = b.core->room_list()[0];
    EXPECT_EQ(r.name, "T1");
    EXPECT_EQ(r.players, 1);
    EXPECT_EQ(r.max_players, 4);
    EXPECT_EQ(r.lobby_props.size(), 1u);
    EXPECT_EQ(std::get<std::string>(r.lobby_props.at("MapName")), "Hra 2");
    EXPECT_EQ(b.core->rooms_count(), 2);        // the hidden one counts, but is not listed
    // The four are a, h, x and b. So x counts here in spite of its version, although its room is
    // missing from the count of 2 above. Only b is outside a room.
    EXPECT_EQ(b.core->players_online(), 4);
    EXPECT_EQ(b.core->players_outside_rooms(), 1);
}

TEST(RoomMaster, TheLowestNumberedPlayerTakesOverAndIsKnownBeforeTheDepartureCallback) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts());
    Peer& b = n.in_room("b", "T1", false);
    Peer& c = n.in_room("c", "T1", false);
    EXPECT_EQ(b.core->room()->master, 1);
    EXPECT_EQ(actor(b), 2);
    EXPECT_EQ(actor(c), 3);
    b.clear();
    c.clear();
    a.core->leave_room();
    // Watch c's mirror at the moment its departure event is produced.
    int master_at_callback = -1;
    // Net::run would show the state only after everything had settled. These are its steps by
    // hand, 10 ms at a time for at most 0.3 s, so the master can be read in the same round in
    // which the departure event comes out. The events land in ev and not in the peers' own lists.
    for (int i = 0; i < 30 && master_at_callback < 0; ++i) {
        n.clock += 0.01;
        n.net->pump();
        n.server->tick();
        for (auto& p : n.peers) {
            p->core->poll();
            std::vector<ClientEvent> ev;
            while (p->core->next(ev)) {}
            for (auto& e : ev)
                if (p.get() == &c && e.name == "OnQuillonPlayerDisconnected") master_at_callback = c.core->room()->master;
        }
    }
    // Of the remaining numbers 2 and 3 the lower one takes over; -1 would mean that the event
    // never came.
    EXPECT_EQ(master_at_callback, 2);
    n.run();
    EXPECT_EQ(b.core->room()->master, 2);
    EXPECT_EQ(n.server->rooms()[0].master, 2);
    EXPECT_EQ(b.core->room()->players.size(), 2u);
}

TEST(RoomTimeToLive, ASilentPlayerKeepsItsPlaceForTheRoomsTtlThenLeaves) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts(4, 5000));
    Peer& b = n.in_room("b", "T1", false);
    n.net->vanish(*a.link);  // a killed process: not another word (its last ping was at most 1 s ago)
    // The time to live counts from a's last message, which may be up to 1 s older than the cut. So
    // a may go at 4.0 s at the earliest and must be gone at 5.0 s: 3.9 s lies before that span,
    // 3.9 + 1.2 = 5.1 s after it.
    n.run(3.9);
    EXPECT_EQ(b.core->room()->players.size(), 2u);
    n.run(1.2);
    ASSERT_EQ(b.core->room()->players.size(), 1u);
    EXPECT_EQ(b.core->room()->master, actor(b));
}

TEST(RoomTimeToLive, PingsKeepAQuietPlayerInItsRoom) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts(4, 2000));
    // Six seconds are three times the 2000 ms limit, so the player would be gone if its pings did
    // not renew its place.
    n.run(6);
    EXPECT_TRUE(a.core->in_room());
    EXPECT_GT(a.core->server_time(), 5.0);
    EXPECT_EQ(n.server->rooms().size(), 1u);
}

TEST(RoomProperties, MergedSetsReachEveryMemberAndAbsentKeysReadAbsent) {
    Net n;
    RoomOptions o = opts();
    o.props = {{"MapName", std::string("Hra")}, {"RoundDuration", int32_t{300}}};
    Peer& a = n.in_room("a", "T1", true, o);
    Peer& b = n.in_room("b", "T1", false);
    // This set names only RefTime; the properties given at creation must survive it.
    a.core->set_room_props({{"RefTime", 12.5f}});
    a.core->set_player_props({{"Kills", int32_t{1230}}});
    n.run();
    const Props& p = b.core->room()->props;
    EXPECT_EQ(std::get<std::string>(p.at("MapName")), "Hra");
    EXPECT_EQ(std::get<float>(p.at("RefTime")), 12.5f);
    EXPECT_EQ(p.count("Team1Score"), 0u);
    EXPECT_EQ(std::get<int32_t>(b.core->room()->find(actor(a))->props.at("Kills")), 1230);
    // A joiner sees both at once.
    Peer& c = n.in_room("c", "T1", false);
    EXPECT_EQ(std::get<float>(c.core->room()->props.at("RefTime")), 12.5f);
    EXPECT_EQ(std::get<int32_t>(c.core->room()->find(actor(a))->props.at("Kills")), 1230);
}

TEST(RoomProperties, OnlyTheMasterWritesRoomKeysButTheTeamScoresAndNobodyWritesAnothersPlayer) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts());
    Peer& b = n.in_room("b", "T1", false);
    b.core->set_room_props({{"RefTime", 99.0f}});
    // set_player_props takes no player number, so a write to a's properties from b has to be built
    // by hand.
    Msg m;
    m.op = Op::SetProps;
    m.number = actor(a);
    m.props = {{"Kills", int32_t{5}}};
    b.core->send_raw(encode(m));
    // A team score is open to every member, so this write from a non-master goes through while
    // RefTime above is refused.
    b.core->set_room_props({{"Team1Score", int32_t{1}}});
    n.run();
    EXPECT_EQ(a.core->room()->props.count("RefTime"), 0u);
    EXPECT_EQ(a.core->room()->find(actor(a))->props.count("Kills"), 0u);
    EXPECT_EQ(std::get<int32_t>(a.core->room()->props.at("Team1Score")), 1);
    EXPECT_EQ(n.refusals("room properties from a non-master"), 1u);
    EXPECT_EQ(n.refusals("properties of another player"), 1u);
}

TEST(RoomProperties, RacingWritersWithExpectedValuesLoseNoIncrement) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts());
    Peer& b = n.in_room("b", "T1", false);
    a.core->set_room_props({{"Team1Score", int32_t{0}}});
    n.run();
    // Both read 0 and add 1 in the same instant; one write must be refused, then retried.
    for (Peer* p : {&a, &b}) p->core->set_room_props({{"Team1Score", int32_t{1}}}, {{"Team1Score", int32_t{0}}});
    n.run();
    // Whichever write comes first takes the score from 0 to 1. The other still expects 0, finds 1
    // and is refused, so the score stays at 1.
    EXPECT_EQ(std::get<int32_t>(a.core->room()->props.at("Team1Score")), 1);
    EXPECT_EQ(n.refusals("expected values differ"), 1u);
    // b reads the score again after the run, so it gets 1 no matter whose write won. The retry
    // then writes 2 and expects 1; repeating the old expectation of 0 would be refused again.
    int32_t now = std::get<int32_t>(b.core->room()->props.at("Team1Score"));
    b.core->set_room_props({{"Team1Score", now + 1}}, {{"Team1Score", now}});
    n.run();
    EXPECT_EQ(std::get<int32_t>(a.core->room()->props.at("Team1Score")), 2);
    EXPECT_EQ(std::get<int32_t>(b.core->room()->props.at("Team1Score")), 2);
}

TEST(RoomCalls, TargetsReachTheRightClients) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts());
    Peer& b = n.in_room("b", "T1", false);
    Peer& c = n.in_room("c", "T1", false);
    ViewId v = spawn(n, b);
    for (auto* p : {&a, &b, &c}) p->clear();
    b.core->send_call(v, "say", Target::All, {std::string("hi")});
    b.core->send_call(v, "others", Target::Others, {int32_t{1}});
    b.core->send_call(v, "to_master", Target::MasterClient, {int32_t{2}});
    // The object belongs to b, but other members may call on it too. This call shows up in
    // nobody's list, since calls() holds only what came over the wire.
    a.core->send_call(v, "to_master", Target::MasterClient, {int32_t{3}});  // the master runs it itself
    n.run();
    EXPECT_THAT(a.calls(), ElementsAre("say(\"hi\") from #2", "others(1) from #2", "to_master(2) from #2"));
    EXPECT_TRUE(b.calls().empty());  // the sender runs "all" at once itself, not from the wire
    EXPECT_THAT(c.calls(), ElementsAre("say(\"hi\") from #2", "others(1) from #2"));
}

TEST(RoomCalls, ALateJoinerReplaysTheBufferInSendingOrderBeforeLiveTraffic) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts());
    // House and car are scene objects whose ids carry the key of "Hra". The room must have that
    // scene loaded before the server accepts calls on them.
    a.core->load_scene("Hra");
    n.run();
    ViewId house{scene_key("Hra"), 12}, car{scene_key("Hra"), 40};
    ViewId creature = spawn(n, a, "carno");
    a.core->send_call(house, "set", Target::AllBuffered, {int32_t{1}});    // Shake
    a.core->send_call(car, "hit", Target::AllBuffered, {});
    a.core->send_call(house, "set", Target::AllBuffered, {int32_t{2}});    // HitDestroy
    // Repeats of the same call collapse into one, while set 1 and set 2 differ in their argument
    // and both stay. The kept hit stands at its latest place: the first was sent between the two
    // sets, yet the replay brings it after set 2.
    for (int i = 0; i < 100; ++i) a.core->send_call(car, "hit", Target::AllBuffered, {});  // one kept
    a.core->send_call(creature, "say", Target::All, {std::string("not kept")});
    n.run();
    Peer& b = n.add("b");
    b.core->connect("0.9");
    n.run();
    b.core->join_room("T1");
    // Live traffic sent while b joins arrives after the replay.
    n.clock += 0.01;
    n.net->pump();
    a.core->send_call(house, "set", Target::AllBuffered, {int32_t{3}});
    n.run();
    // The names also include connection and lobby callbacks, so only the entries whose order
    // matters are picked out.
    std::vector<std::string> seen;
    for (auto& s : b.names())
        if (s.rfind("Call", 0) == 0 || s.rfind("Instantiate", 0) == 0 || s.rfind("SyncScene", 0) == 0 || s == "OnJoinedRoom")
            seen.push_back(s);
    EXPECT_THAT(seen, ElementsAre("OnJoinedRoom", "SyncScene Hra", "Instantiate carno", "Call set", "Call set", "Call hit",
                                  "Call set"));
    EXPECT_THAT(b.calls(), ElementsAre("set(1) from #1", "set(2) from #1", "hit() from #1", "set(3) from #1"));
    EXPECT_EQ(n.server->rooms()[0].buffered, 5u);  // carno, set 1, set 2, hit, set 3
}

TEST(RoomCalls, APlayersObjectsAndTheirBufferedCallsGoWhenItLeavesButSceneCallsStay) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts());
    a.core->load_scene("Hra");
    Peer& b = n.in_room("b", "T1", false);
    ViewId mine = spawn(n, b, "CatMeal");
    b.core->send_call(mine, "hit", Target::AllBuffered, {});
    b.core->send_call(ViewId{scene_key("Hra"), 7}, "hit", Target::AllBuffered, {});
    n.run();
    // The three entries are the creation of CatMeal, the hit on it, and the hit on scene object 7.
    EXPECT_EQ(n.server->rooms()[0].buffered, 3u);
    a.clear();
    b.core->leave_room();
    n.run();
    EXPECT_THAT(a.names(), ElementsAre("DestroyOwnedBy 2", "OnQuillonPlayerDisconnected"));
    // The first two entries go with b's object. The scene object's hit stays although its sender
    // has left, and c still gets it as coming from #2.
    EXPECT_EQ(n.server->rooms()[0].buffered, 1u);
    EXPECT_TRUE(n.server->rooms()[0].views.empty());
    Peer& c = n.in_room("c", "T1", false);
    EXPECT_THAT(c.calls(), ElementsAre("hit() from #2"));
    EXPECT_EQ(c.count("Instantiate CatMeal"), 0u);
}

TEST(RoomCalls, OneSendersCallsKeepTheirOrderAcrossTargets) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts());
    Peer& b = n.in_room("b", "T1", false);
    ViewId v = spawn(n, b);
    a.clear();
    for (int i = 0; i < 20; ++i) {
        b.core->send_call(v, "others", Target::Others, {int32_t{i}});
        b.core->send_call(v, "set", Target::AllBuffered, {int32_t{i}});
        b.core->send_call(v, "to_master", Target::MasterClient, {int32_t{i}});
    }
    n.run();
    auto calls = a.calls();
    // a is the master and not the sender, so all three targets reach it: 20 rounds of 3 calls.
    // Round i fills entries 3i to 3i + 2, so round 2 is at 6, 7 and 8, and the ASSERT guards that
    // indexing.
    ASSERT_EQ(calls.size(), 60u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(calls[3 * i], "others(" + std::to_string(i) + ") from #2");
        EXPECT_EQ(calls[3 * i + 1], "set(" + std::to_string(i) + ") from #2");
        EXPECT_EQ(calls[3 * i + 2], "to_master(" + std::to_string(i) + ") from #2");
    }
}

TEST(RoomStreams, ArriveInOrderLateOnesAreDroppedAndNonOwnersAreRefused) {
    Net n;
    // Updates go out every 0.01 s while the delay varies by up to 0.08 s, so one can be overtaken
    // by several later ones.
    n.faults.jitter = 0.08;  // unreliable packets overtake each other
    Peer& a = n.in_room("a", "T1", true, opts());
    Peer& b = n.in_room("b", "T1", false);
    ViewId v = spawn(n, a, "carno");
    b.clear();
    for (int i = 1; i <= 50; ++i) {
        a.core->send_stream(v, {int32_t{i}, eng::Vec3{float(i), 0, 0}});
        n.run(0.01);
    }
    b.core->send_stream(v, {int32_t{-1}});  // not b's object
    EXPECT_FALSE(a.core->send_stream(v, {}));  // empty updates are not sent
    // Longer than the jitter, so the last stragglers are in before the events are read.
    n.run(0.3);
    int last = 0, count = 0;
    for (auto& e : b.events)
        if (e.kind == ClientEvent::Stream) {
            int x = std::get<int32_t>(e.args[0]);
            // Strictly greater, so neither an older update nor a second copy of the same one may
            // come through.
            EXPECT_GT(x, last);
            EXPECT_EQ(e.actor, 1);
            last = x;
            ++count;
        }
    // Nothing newer than 50 is ever sent, so it cannot be dropped as late, whatever happened to
    // those before it.
    EXPECT_EQ(last, 50);
    EXPECT_LT(count, 50);  // some came late and were dropped
    EXPECT_GT(count, 5);
    EXPECT_EQ(n.refusals("stream from a non-owner"), 1u);
}

TEST(RoomStreams, WhileNothingIsDeliveredOnlyTheNewestUpdateWaits) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts());
    Peer& b = n.in_room("b", "T1", false);
    ViewId v = spawn(n, a, "carno");
    a.core->send_call(v, "say", Target::All, {std::string("before")});
    for (int i = 1; i <= 5; ++i) a.core->send_stream(v, {int32_t{i}});
    a.core->send_call(v, "say", Target::All, {std::string("after")});
    // b holds its queue (a scene load): read the wire, deliver nothing.
    for (int i = 0; i < 20; ++i) {
        // Net::run would also take b's events out. Here b only polls for 0.2 s, and they pile up
        // inside the core until next is called below.
        n.clock += 0.01;
        n.net->pump();
        n.server->tick();
        b.core->poll();
    }
    b.clear();
    while (b.core->next(b.events)) {}
    std::vector<std::string> seen;
    for (auto& e : b.events)
        seen.push_back(e.kind == ClientEvent::Stream ? "stream " + to_text(e.args[0]) : e.name);
    // The five updates share one place between the two calls and only the value 5 is left in it.
    // Calls are never merged this way, so both remain, in order.
    EXPECT_THAT(seen, ElementsAre("say", "stream 5", "say"));
}

TEST(RoomObjects, InstantiationIsCheckedAgainstTheOwnersBlockAndTheObjectLimit) {
    ServerSettings s;
    s.max_objects_per_player = 3;
    Net n(s);
    Peer& a = n.in_room("a", "T1", true, opts());
    Peer& b = n.in_room("b", "T1", false);
    b.core->send_instantiate(ViewId{0, 1005}, "carno", {}, {}, 0);  // a's block
    n.run();
    EXPECT_EQ(n.refusals("object id outside the sender's block"), 1u);
    // The limit is 3, so the fourth object is refused and b hears of three.
    for (int i = 0; i < 4; ++i) spawn(n, a);
    EXPECT_EQ(n.refusals("too many objects"), 1u);
    EXPECT_EQ(b.count("Instantiate thing"), 3u);
    // Destruction by the owner only.
    ViewId v = n.server->rooms()[0].views.begin()->first;
    b.core->send_destroy(v);
    n.run();
    EXPECT_EQ(n.refusals("destruction by a non-owner"), 1u);
    // The same id that was refused from b works from its owner, and the room goes from three
    // objects to two.
    a.core->send_destroy(v);
    n.run();
    EXPECT_EQ(b.count("Destroy"), 1u);
    EXPECT_EQ(n.server->rooms()[0].views.size(), 2u);
}

TEST(RoomScene, TheMastersSceneReachesMembersAndLaterJoinersAndOnlyTheMasterSetsIt) {
    Net n;
    Peer& a = n.in_room("a", "T1", true, opts());
    Peer& b = n.in_room("b", "T1", false);
    // Built by hand to put a non-master's request in front of the server itself. It is sent before
    // a's load, so if it were accepted, "Hra 5" would reach a.
    Msg load;
    load.op = Op::LoadScene;
    load.text = "Hra 5";
    b.core->send_raw(encode(load));
    a.core->load_scene("Hra 2");
    n.run();
    EXPECT_EQ(b.count("SyncScene Hra 2"), 1u);
    EXPECT_EQ(a.count("SyncScene Hra 5"), 0u);
    Peer& c = n.in_room("c", "T1", false);
    EXPECT_EQ(c.count("SyncScene Hra 2"), 1u);
    EXPECT_EQ(n.refusals("scene load from a non-master"), 1u);
    // Flags: master only; a closed room takes no joiner, an invisible one is not listed.
    a.core->set_flags(false, false);
    n.run();
    Peer& d = n.online("d");
    // The room still exists with three players in it, but its name no longer appears. Knowing the
    // name does not help d either, because the room is closed as well as hidden.
    EXPECT_TRUE(d.core->room_list().empty());
    d.core->join_room("T1");
    n.run();
    EXPECT_EQ(d.count("OnQuillonJoinRoomFailed"), 1u);
}
