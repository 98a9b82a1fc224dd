// The game's wire facts and the server's sender rules for every remote call, as the online game
// defines them.
#include <cmath>

#include <gtest/gtest.h>

#include "multiplayer/wire.h"
#include "room_harness.h"

using namespace room_test;

// Pins the literal values that go over the wire, so a changed default in the option builders or a
// reordered creature table fails here.
TEST(MultiplayerWire, VersionsRoomOptionsAndTemplateNames) {
    EXPECT_EQ(multiplayer::kGameVersion, "0.9");
    EXPECT_EQ(multiplayer::kShooterGameVersion, "v0.0.1");
    RoomOptions city = multiplayer::city_room_options("Hra 3");
    EXPECT_EQ(city.max_players, 4);
    EXPECT_EQ(city.player_ttl_ms, 5000);
    EXPECT_EQ(city.lobby_names, (std::vector<std::string>{"map", "ai"}));
    // std::get throws if the property holds another type and at() throws if the key is missing, so
    // these three lines check key, type and value together.
    EXPECT_EQ(std::get<std::string>(city.props.at("MapName")), "Hra 3");
    EXPECT_EQ(std::get<int32_t>(city.props.at("RoundDuration")), 300);
    EXPECT_EQ(std::get<std::string>(city.props.at("GameMode")), "DM");
    // Closes the set: an extra property would slip past the three lookups above, but not past this
    // count.
    EXPECT_EQ(city.props.size(), 3u);
    EXPECT_EQ(multiplayer::kShooterDefaultMaxPlayers, 12);
    RoomOptions shooter = multiplayer::shooter_room_options("MILITARY BASE", 8, 600, "TDM");
    EXPECT_EQ(shooter.lobby_names, (std::vector<std::string>{"MapName", "RoundDuration", "GameMode"}));
    EXPECT_EQ(shooter.player_ttl_ms, 0);  // the service's default
    EXPECT_EQ(multiplayer::kShooterRoundDuration, 600);
    EXPECT_EQ(multiplayer::kShooterGameMode, "TDM");
    // The position is what counts: entry i must be the name for number i, so moving an entry
    // changes which creature a number means. Prefix and case matter too, as "para" is 8 and
    // "_Para" is 14.
    const char* names[32] = {"carno", "ankylo", "veloc", "stego", "apato", "tricera", "tirano", "spino",
                             "para", "_Dilo", "_Brach", "_Comp", "_Dimo", "_Ovi", "_Para", "_Rap",
                             "_Rex", "_Spino", "_Steg", "_Tricera", "_Ankylo", "XTroo", "XStyra", "XProto",
                             "XPachy", "XOura", "XKent", "XIgua", "XGalli", "XCarn", "XBary", "XArge"};
    for (int i = 0; i < 32; ++i) EXPECT_EQ(multiplayer::creature_name(i), names[i]) << i;
    // Numbers outside 0 to 31 fall back to entry 0 on both sides: 32 is one past the last entry
    // and -1 one before the first.
    EXPECT_EQ(multiplayer::creature_name(32), "carno");
    EXPECT_EQ(multiplayer::creature_name(-1), "carno");
    EXPECT_EQ(multiplayer::kFoodTemplate, "CatMeal");
}

namespace {

// A room on the game's own rules: ann (1) is master, bob (2) owns a creature, cid (3) is a member.
struct GameRoom {
    // The room runs on the game's own server settings, so the refusals counted below come from the
    // rules the online game uses.
    Net n{multiplayer::server_settings()};
    Peer *ann, *bob, *cid;
    // The creature's id is filled in by the constructor, while the house is addressed by scene key
    // and number without being instantiated. Its key is built from the same scene name that ann
    // loads.
    ViewId creature, house{scene_key("Hra"), 12};
    GameRoom() {
        RoomOptions o;
        o.max_players = 4;
        // The order of the three joins matters: the tests write bob as player 2 and cid as player
        // 3.
        ann = &n.in_room("ann", "T1", true, o);
        ann->core->load_scene("Hra");
        bob = &n.in_room("bob", "T1", false);
        cid = &n.in_room("cid", "T1", false);
        // Bob's own core allocates the id and sends the instantiate, which makes him the owner
        // that the owner-only cases rely on.
        creature = bob->core->allocate_view();
        bob->core->send_instantiate(creature, "carno", {}, {}, 0);
        // Lets the server take in the creature before a test sends calls on its view.
        n.run();
    }
    // Adds up the refusals over all reasons, so passes() need not know which rule will turn a call
    // down. Counts of 2 and 1 under two reasons give 3.
    uint64_t refused() const {
        uint64_t t = 0;
        for (auto& [r, k] : n.server->stats().refusals) t += k;
        return t;
    }
    // Sends and says whether the server let it through.
    bool passes(Peer* from, ViewId v, const std::string& method, Target t, Args args) {
        // The counters keep growing over the life of the room, so a call is judged by the change
        // and not by the total.
        uint64_t before = refused();
        from->core->send_call(v, method, t, args);
        // The server must handle the call before the second count. Compared any earlier, a refused
        // call would look allowed.
        n.run(0.05);
        return refused() == before;
    }
};

}  // namespace

// Sends the rows one after another in a single room. A refused row mostly differs from an allowed
// one in a single point (sender, target, value type or length), which ties the refusal to that
// point.
TEST(MultiplayerWire, EveryCallIsCheckedAgainstItsSenderRuleTargetAndValues) {
    GameRoom g;
    Peer *ann = g.ann, *bob = g.bob, *cid = g.cid;
    // Handles for the arguments that name a player. They must match the sender: damage from cid
    // passes with p3 and is refused with p2.
    PlayerRef p2{2}, p3{3};
    // Lengths on both sides of the limits: 200 and 64 characters still pass, 201 and 65 are
    // refused.
    std::string chat200(200, 'c'), chat201(201, 'c'), s64(64, 's'), s65(65, 's');
    struct Case {
        const char* what;
        Peer* from;
        ViewId view;
        std::string method;
        Target target;
        Args args;
        bool allowed;
    };
    ViewId cr = g.creature, hs = g.house;
    // "Score by another" carries cid's own handle, so ownership is all that is wrong with it. In
    // the networkDestroy rows the call goes through the house's view and the argument names the
    // target: the creature is refused from cid and accepted from bob, its owner.
    std::vector<Case> cases = {
        // Owner only.
        {"score by the owner", bob, cr, "doSkore", Target::All, {int32_t{1230}, p2}, true},
        {"score by another", cid, cr, "doSkore", Target::All, {int32_t{1230}, p3}, false},
        {"score naming another player", bob, cr, "doSkore", Target::All, {int32_t{1230}, p3}, false},
        {"score as a float", bob, cr, "doSkore", Target::All, {1230.0f, p2}, false},
        {"swap teams by the owner", bob, cr, "DoSwapTeams", Target::All, {}, true},
        {"swap teams by the master", ann, cr, "DoSwapTeams", Target::All, {}, false},
        {"weapon by the owner", bob, cr, "SyncWeaponsRPC", Target::Others, {std::string("syncShotGun"), 3.0f}, true},
        {"knife by the owner", bob, cr, "SyncWeaponsRPC", Target::Others, {std::string("syncKnife"), 0.0f}, true},
        {"unknown weapon", bob, cr, "SyncWeaponsRPC", Target::Others, {std::string("fireball"), 1.0f}, false},
        {"weapon by another", cid, cr, "SyncWeaponsRPC", Target::Others, {std::string("syncMachineGun"), 1.0f}, false},
        {"skate by the owner", bob, cr, "SkateRPC", Target::AllBuffered, {}, true},
        {"skate by another", cid, cr, "SkateRPC", Target::AllBuffered, {}, false},
        {"off the skate by the owner", bob, cr, "SkateRPCZesednout", Target::AllBuffered, {}, true},
        {"off the skate by another", ann, cr, "SkateRPCZesednout", Target::AllBuffered, {}, false},
        // Master only.
        {"clear list by the master", ann, hs, "RpcClearList", Target::Others, {}, true},
        {"clear list by a member", cid, hs, "RpcClearList", Target::Others, {}, false},
        {"list entry by the master", ann, hs, "RpcAddPlayerToList2", Target::Others, {std::string("bob"), p2, false, int32_t{2}}, true},
        {"list entry by a member", bob, hs, "RpcAddPlayerToList2", Target::Others, {std::string("bob"), p2, false, int32_t{2}}, false},
        {"chat line by the master", ann, hs, "SendMsg", Target::All, {false, chat200, std::string("cid")}, true},
        {"chat line too long", ann, hs, "SendMsg", Target::All, {false, chat201, std::string("cid")}, false},
        {"chat line by a member", cid, hs, "SendMsg", Target::All, {false, std::string("hi"), std::string("cid")}, false},
        {"connection line by the master", ann, hs, "SendMsgConnectionAll", Target::All, {std::string("cid")}, true},
        {"connection line by a member", bob, hs, "SendMsgConnectionAll", Target::All, {std::string("cid")}, false},
        // Any member.
        {"building shake", cid, hs, "Shake", Target::AllBuffered, {}, true},
        {"building destroyed", cid, hs, "HitDestroy", Target::AllBuffered, {}, true},
        {"building gone", bob, hs, "KillMP", Target::AllBuffered, {}, true},
        {"car hit", cid, hs, "autoMP", Target::AllBuffered, {}, true},
        {"shake not buffered", cid, hs, "Shake", Target::All, {}, false},
        {"shake with a value", cid, hs, "Shake", Target::AllBuffered, {int32_t{1}}, false},
        {"join the list", cid, hs, "CmdAddPlayerToList", Target::MasterClient, {p3, std::string("cid"), false, int32_t{3}}, true},
        {"join the list as another", cid, hs, "CmdAddPlayerToList", Target::MasterClient, {p2, std::string("bob"), false, int32_t{2}}, false},
        {"chat to the master", cid, hs, "sendChatMaster", Target::MasterClient, {false, chat200, std::string("cid")}, true},
        {"chat to everyone directly", cid, hs, "sendChatMaster", Target::All, {false, std::string("x"), std::string("cid")}, false},
        {"connection to the master", cid, hs, "SendMsgConnectionMaster", Target::MasterClient, {std::string("cid")}, true},
        {"damage", cid, cr, "DoDamage", Target::All, {25.0f, p3}, true},
        {"negative damage", cid, cr, "DoDamage", Target::All, {-5.0f, p3}, false},
        {"damage in another's name", cid, cr, "DoDamage", Target::All, {25.0f, p2}, false},
        {"kill feed", cid, hs, "networkAddMessage", Target::All, {std::string("bob"), std::string("cid"), std::string("killed"), s64}, true},
        {"kill feed too long", cid, hs, "networkAddMessage", Target::All, {std::string("bob"), std::string("cid"), std::string("killed"), s65}, false},
        {"destroy a scene object", cid, hs, "networkDestroy", Target::AllBuffered, {hs}, true},
        {"destroy another's object", cid, hs, "networkDestroy", Target::AllBuffered, {cr}, false},
        {"destroy one's own object", bob, hs, "networkDestroy", Target::AllBuffered, {cr}, true},
        {"not in the table", cid, hs, "Fly", Target::All, {}, false},
    };
    // A failed row does not stop the loop; its text in the output tells which one it was.
    for (auto& c : cases) EXPECT_EQ(g.passes(c.from, c.view, c.method, c.target, c.args), c.allowed) << c.what;
    // A refusal costs the sender the call and not the seat: ann has three refused rows above and
    // is still in the room.
    EXPECT_TRUE(bob->core->in_room());
    EXPECT_TRUE(cid->core->in_room());
    EXPECT_TRUE(ann->core->in_room());
}

// All four writes are queued before the server runs, and the result is read from cid's copy of the
// room, so accepted values must also have reached another member.
TEST(MultiplayerWire, RoomKeysAfterCreationAreTheMastersButTheTeamScores) {
    GameRoom g;
    g.bob->core->set_room_props({{"RefTime", 1.0f}});
    g.bob->core->set_room_props({{"Team1Score", int32_t{1}}});
    g.cid->core->set_room_props({{"Team2Score", int32_t{1}}});
    g.ann->core->set_room_props({{"RefTime", 12.0f}});
    g.n.run();
    const Props& p = g.cid->core->room()->props;
    EXPECT_EQ(std::get<float>(p.at("RefTime")), 12.0f);
    EXPECT_EQ(std::get<int32_t>(p.at("Team1Score")), 1);
    EXPECT_EQ(std::get<int32_t>(p.at("Team2Score")), 1);
    // The final 12 alone would not prove that bob's RefTime was refused, since ann's later write
    // could have replaced it. The count of exactly one does, and it shows that neither score write
    // was refused for this reason.
    EXPECT_EQ(g.n.refusals("room properties from a non-master"), 1u);
}

// Two ways of handling excess length: names are shortened and accepted, while an oversized
// property value is refused whole.
TEST(MultiplayerWire, TextLimitsOfNamesAndValues) {
    GameRoom g;
    // This player stays out of T1 and makes a room of its own, so players[0] below is this player.
    // The 30-character nick comes back as 24, the 40-character room name as 32.
    Peer& d = g.n.online(std::string(30, 'n'));
    d.core->create_room(std::string(40, 'r'), {});
    g.n.run();
    // Stops the test here if the room was not made, because the next lines dereference room().
    ASSERT_TRUE(d.core->in_room());
    EXPECT_EQ(d.core->room()->name.size(), 32u);
    EXPECT_EQ(d.core->room()->players[0].nick.size(), 24u);
    // Property values up to 256 bytes.
    d.core->set_player_props({{"skn", std::string(300, 'x')}});  // refused before sending
    // The message is built by hand and sent raw to get past the client's own size check, so that
    // the server's limit is what gets tested.
    Msg m;
    m.op = Op::SetProps;
    // Aims at the sender's own properties, leaving the size as the thing to refuse.
    m.number = d.core->room()->local;
    m.props = {{"skn", std::string(300, 'x')}};
    d.core->send_raw(encode(m));
    g.n.run();
    // One refusal, not two: the first attempt through set_player_props never reached the server.
    EXPECT_EQ(g.n.refusals("property value too large"), 1u);
    // The key is absent altogether; the value was not cut to 256 bytes and stored.
    EXPECT_EQ(d.core->room()->players[0].props.count("skn"), 0u);
}
