// The shooter template's player: hit points through the room, death and ragdolls, kill, death and
// team counts, the owner-only camera shake, name labels and friendly fire, the kill feed.
#include <gmock/gmock.h>

#include <cmath>

#include "fixture.h"
#include "multiplayer/match.h"
#include "multiplayer/room_counts.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace templates_test;
using multiplayer::PlayerDamage;
using multiplayer::PlayerNetworkController;
using multiplayer::ShooterRagdoll;
using multiplayer::WhoKilledWho;

namespace {

struct ShooterTest : TemplatesTest {
    eng::GameObject* net = nullptr;
    TestMatch* match = nullptr;
    WhoKilledWho* feed = nullptr;

    void arena(const std::vector<std::string>& nicks, const std::string& mode = "TDM") {
        room_with({}, "v0.0.1", mode, "Arena");
        net = eng::find_with_tag("Network");
        ASSERT_NE(net, nullptr);
        match = net->get_component<TestMatch>();
        feed = net->get_component<WhoKilledWho>();
        match->gameMode = mode;
        for (auto& n : nicks) join(n);
        room::set_local_props({{"TeamName", std::string("TEAM A")}, {"Kills", 0}, {"Deaths", 0}});
        frames();
    }
    room::ViewId my_player() {
        eng::GameObject* g = room::instantiate("ShooterPlayer", {0, 0, 0}, eng::Quat::identity());
        EXPECT_NE(g, nullptr);
        frames(2);
        return room::RoomView::get(*g)->id();
    }
    room::ViewId their_player(Other& o, const std::string& team) {
        room::ViewId v = o.instantiate("ShooterPlayer", {3, 0, 3});
        frames(2);
        send_pose(o, v, team);
        return v;
    }
    void send_pose(Other& o, room::ViewId v, const std::string& team) {
        o.core.send_stream(v, {eng::Vec3(3, 0, 3), eng::Quat::identity(), o.core.nickname(), eng::Vec3(3, 1.5f, 8),
                               eng::Quat::identity(), team});
        frames(3);
    }
    // Damage sent by another player's client to every copy.
    void hit_from(Other& o, room::ViewId target, float raw) {
        o.core.send_call(target, "DoDamage", room::Target::All, {raw, o.me()});
        frames(3);
    }
    // Damage sent from this client (the local player is the attacker).
    void hit_here(room::ViewId target, float raw) {
        room::RoomView::find(target)->rpc("DoDamage", room::Target::All, {raw, room::local_player()});
    }
    std::vector<ShooterRagdoll*> ragdolls() { return eng::find_objects_of_type<ShooterRagdoll>(); }
};

TEST_F(ShooterTest, ARawThousandLeavesExactlyZeroAndAliveAndTheNextTenKillsTheOwnersCopy) {
    arena({"Bob"});
    room::ViewId me = my_player();
    PlayerDamage* pd = of_view<PlayerDamage>(me);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->currentHp, 100);

    hit_from(other(0), me, 1000);
    EXPECT_EQ(pd->currentHp, 0);
    EXPECT_FALSE(pd->weKilled);
    EXPECT_EQ(pd->shakes, 1);
    ASSERT_TRUE(pd->zivoty);
    EXPECT_EQ(pd->zivoty->text, "0");  // the owner's HUD label shows the points
    EXPECT_TRUE(ragdolls().empty());

    hit_from(other(0), me, 10);
    EXPECT_TRUE(pd->weKilled);
    EXPECT_EQ(pd->shakes, 1);  // at 0 points no more shakes
    auto bodies = ragdolls();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(bodies[0]->respawning);  // the owner's ragdoll was told to respawn
    frames(20);                          // 0.2 s later the player goes over the room
    EXPECT_EQ(room::RoomView::find(me), nullptr);
    EXPECT_EQ(mine("Deaths"), 1);
    EXPECT_EQ(mine("Kills"), 0);
    bool gone_there = false;
    for (auto& e : other(0).events) gone_there |= e.kind == room::ClientEvent::Destroy && e.view == me;
    EXPECT_TRUE(gone_there);
    run(3);  // the ragdoll asks the match controller for a new player of this team
    EXPECT_THAT(match->spawned, ::testing::ElementsAre("TEAM A"));
}

TEST_F(ShooterTest, DamageBelowTenRawPointsOnlyShakesTheOwnersCamera) {
    arena({"Bob"});
    room::ViewId me = my_player();
    room::ViewId bob = their_player(other(0), "TEAM B");
    PlayerDamage* mine_pd = of_view<PlayerDamage>(me);
    PlayerDamage* bob_pd = of_view<PlayerDamage>(bob);
    ASSERT_TRUE(mine_pd && bob_pd);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->game_object().name(), "PlayerCamera");  // the owner's own camera; the remote one is off

    hit_from(other(0), me, 9.9f);
    EXPECT_EQ(mine_pd->currentHp, 100);
    EXPECT_EQ(mine_pd->shakes, 1);

    frames(30);  // the owner's shake is over and the camera back
    eng::Quat before = cam->transform().local_rotation();
    hit_here(bob, 9);
    frames(12);
    EXPECT_EQ(bob_pd->currentHp, 100);
    EXPECT_EQ(bob_pd->shakes, 0);  // a remote copy never tilts this player's camera
    EXPECT_FALSE(bob_pd->camera_shaking());
    EXPECT_FLOAT_EQ(eng::Quat::angle(cam->transform().local_rotation(), before), 0);
}

TEST_F(ShooterTest, BadDamageIsRefusedAndTheAttackerIsTheRealSender) {
    arena({"Bob", "Cid"});
    room::ViewId me = my_player();
    PlayerDamage* pd = of_view<PlayerDamage>(me);
    // The server refuses negative damage and a player argument naming someone else.
    other(0).core.send_call(me, "DoDamage", room::Target::All, {-500.0f, other(0).me()});
    other(0).core.send_call(me, "DoDamage", room::Target::All, {1000.0f, room::local_player()});
    frames(5);
    EXPECT_EQ(pd->currentHp, 100);
    // Here, a call that names another player counts for whoever sent it.
    pd->DoDamage(1000, other(1).me(), room::MessageInfo{room::local_player(), 0, nullptr});
    EXPECT_EQ(pd->currentHp, 0);
    pd->DoDamage(std::nanf(""), room::local_player(), room::MessageInfo{room::local_player(), 0, nullptr});
    pd->DoDamage(-50, room::local_player(), room::MessageInfo{room::local_player(), 0, nullptr});
    EXPECT_EQ(pd->currentHp, 0);
    EXPECT_FALSE(pd->weKilled);
}

struct LabelCase {
    std::string mode, mine, theirs;
    bool friendly_off, label_shown;
};

TEST_F(ShooterTest, NameLabelsAndFriendlyFireFollowTheModeAndTheTeams) {
    const LabelCase cases[] = {
        {"DM", "TEAM A", "TEAM A", false, false},
        {"DM", "TEAM A", "TEAM B", false, false},
        {"TDM", "TEAM A", "TEAM A", true, true},
        {"TDM", "TEAM A", "TEAM B", false, false},
    };
    arena({"Bob"});
    my_player();  // this player's camera sees the others
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode + " " + c.mine + " vs " + c.theirs);
        match->gameMode = c.mode;
        room::set_local_props({{"TeamName", c.mine}});
        frames(3);
        room::ViewId bob = their_player(other(0), c.theirs);
        auto* pnc = of_view<PlayerNetworkController>(bob);
        auto* pd = of_view<PlayerDamage>(bob);
        auto* label = of_view<multiplayer::DrawPlayerName>(bob);
        ASSERT_TRUE(pnc && pd && label);
        EXPECT_EQ(room::RoomView::find(bob)->game_object().name(), "Bob");
        EXPECT_EQ(room::RoomView::find(bob)->game_object().tag(), "Remote");
        frames(3);
        EXPECT_EQ(pnc->playerTeam, c.theirs);
        EXPECT_EQ(pd->disableDamage, c.friendly_off);
        EXPECT_EQ(label->enabled(), c.label_shown);
        bool drawn = false;
        for (auto& item : eng::gui::last_pass()) drawn |= item.text == "Bob";
        EXPECT_EQ(drawn, c.label_shown);
        other(0).core.send_destroy(bob);
        frames(3);
    }
}

TEST_F(ShooterTest, TwoKillsAtOnceAndAnotherClientsTeamPointAllCount) {
    arena({"Bob", "Cid"});
    room::ViewId bob = their_player(other(0), "TEAM B");
    room::ViewId cid = their_player(other(1), "TEAM B");
    // Bob scores a team point the moment this client kills both.
    other(0).core.set_room_props({{"Team1Score", 1}}, {{"Team1Score", room::Wire{}}});
    for (room::ViewId v : {bob, cid}) {
        hit_here(v, 1000);
        hit_here(v, 10);
    }
    frames(20);
    EXPECT_TRUE(of_view<PlayerDamage>(bob)->weKilled);
    EXPECT_TRUE(of_view<PlayerDamage>(cid)->weKilled);
    EXPECT_EQ(mine("Kills"), 2);
    EXPECT_EQ(mine("Deaths"), 0);
    EXPECT_EQ(int_prop(0, "Team1Score"), 3);
    EXPECT_EQ(multiplayer::room_counts::waiting(), 0);
    // Each copy that fell here lets go of the camera; the feed has both kills.
    EXPECT_EQ(ragdolls().size(), 2u);
    for (auto* r : ragdolls()) EXPECT_FALSE(r->respawning);
    std::vector<std::string> lines;
    for (auto& e : feed->whoKillWho) lines.push_back(e.killer + " " + e.middleText + " " + e.killed);
    EXPECT_THAT(lines, ::testing::ElementsAre("Ann connected ", "Ann killed Bob", "Ann killed Cid"));
    EXPECT_EQ(feed->whoKillWho[1].killerColor, match->template_team_color(1));
    EXPECT_EQ(feed->whoKillWho[1].killedColor, match->template_team_color(2));
}

TEST_F(ShooterTest, ASixthFeedLineDropsTheOldestAndTeamColoursFollowTheMode) {
    arena({"Bob"});
    ASSERT_EQ(feed->whoKillWho.size(), 1u);  // this player's arrival
    EXPECT_EQ(feed->whoKillWho[0].killer + " " + feed->whoKillWho[0].middleText, "Ann connected");
    room::ViewId feed_view = room::RoomView::get(*net)->id();
    for (int i = 1; i <= 6; ++i)
        other(0).core.send_call(feed_view, "networkAddMessage", room::Target::All,
                                {"k" + std::to_string(i), std::string("v"), std::string("killed"), std::string("TEAM B")});
    frames(3);
    ASSERT_EQ(feed->whoKillWho.size(), 5u);
    EXPECT_EQ(feed->whoKillWho.front().killer, "k2");
    EXPECT_EQ(feed->whoKillWho.back().killer, "k6");
    EXPECT_EQ(feed->whoKillWho.back().killerColor, match->template_team_color(2));
    EXPECT_EQ(feed->whoKillWho.back().killedColor, match->template_team_color(1));
    EXPECT_GT(feed->whoKillWho.back().timer, 29.8f);  // 30 s, counting down
    EXPECT_LT(feed->whoKillWho.back().timer, 30.0f);

    // "joined battle": white in team deathmatch, the first team's colour otherwise; markup stays text.
    feed->whoKillWho.clear();
    net->send_message("PlayerJoinedTeam", std::string("battle"));
    frames(2);
    match->gameMode = "DM";
    net->send_message("PlayerJoinedTeam", std::string("battle"));
    other(0).core.send_call(feed_view, "networkAddMessage", room::Target::All,
                            {std::string("<b>x</b>\n\x01"), std::string(""), std::string("left"), std::string("")});
    frames(3);
    ASSERT_EQ(feed->whoKillWho.size(), 3u);
    EXPECT_EQ(feed->whoKillWho[0].killer, "Ann");
    EXPECT_EQ(feed->whoKillWho[0].middleText, "joined battle");
    EXPECT_EQ(feed->whoKillWho[0].killerColor, eng::Color::white());
    EXPECT_EQ(feed->whoKillWho[1].killerColor, match->template_team_color(1));
    EXPECT_EQ(feed->whoKillWho[2].killer, "<b>x</b>");

    // Lines live 30 s.
    run(31);
    EXPECT_TRUE(feed->whoKillWho.empty());
}

TEST_F(ShooterTest, ALeaverIsNamedInTheFeedAndATeamSwapLeavesARagdollAtOnce) {
    arena({"Bob"});
    room::ViewId me = my_player();
    frames(3);
    other(0).core.disconnect();
    frames(10);
    ASSERT_FALSE(feed->whoKillWho.empty());
    EXPECT_EQ(feed->whoKillWho.back().killer + " " + feed->whoKillWho.back().middleText, "Bob left");

    net->send_message("PlayerJoinedTeam", std::string("TEAM B"));
    room::RoomView::find(me)->game_object().send_message("SwapTeams");
    frames(3);
    EXPECT_EQ(room::RoomView::find(me), nullptr);  // gone at once, no 0.2 s wait
    auto bodies = ragdolls();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(bodies[0]->respawning);
    EXPECT_EQ(feed->whoKillWho.back().middleText, "joined TEAM B");
}

TEST_F(ShooterTest, WeaponMessagesReachTheWeaponInHandOnlyByTheirFourNames) {
    arena({"Bob"});
    room::ViewId bob = their_player(other(0), "TEAM B");
    auto* pnc = of_view<PlayerNetworkController>(bob);
    pnc->currentWeaponName = "machete";
    frames(2);
    ASSERT_TRUE(pnc->currentActiveWeapon);
    EXPECT_EQ(pnc->currentActiveWeapon->name(), "machete");
    EXPECT_TRUE(pnc->currentActiveWeapon->active_self());
    EXPECT_TRUE(pnc->ruce->is_playing("holdingmeele1h"));
    pnc->strileni = true;
    frames(1);
    EXPECT_TRUE(pnc->ruce->is_playing("axe_hit1"));
    eng::log::clear();
    pnc->SyncWeaponsRPC("Destroy", 1);
    EXPECT_TRUE(pnc->currentActiveWeapon);  // not forwarded
    EXPECT_TRUE(eng::log::contains("not a weapon's"));
    // The server lets no other name through at all.
    other(0).core.send_call(bob, "SyncWeaponsRPC", room::Target::Others, {std::string("OnDestroy"), 1.0f});
    frames(3);
    EXPECT_GE(room::local_server()->stats().refusals.size(), 1u);
    EXPECT_EQ(other(0).calls("SyncWeaponsRPC"), 0u);
}

// Damage that is not a finite, non-negative number changes nothing on any copy and is logged.
TEST_F(ShooterTest, DamageThatIsNotAFiniteNonNegativeNumberIsRefusedOnEveryCopy) {
    arena({"Bob"});
    room::ViewId me = my_player();
    room::ViewId bob = their_player(other(0), "TEAM B");
    const float cases[] = {std::nanf(""), INFINITY, -INFINITY, -0.5f, -1000.0f};
    for (room::ViewId v : {me, bob}) {
        PlayerDamage* pd = of_view<PlayerDamage>(v);
        ASSERT_NE(pd, nullptr);
        for (float raw : cases) {
            SCOPED_TRACE(raw);
            eng::log::clear();
            pd->DoDamage(raw, other(0).me(), room::MessageInfo{other(0).me(), 0, nullptr});
            EXPECT_EQ(pd->currentHp, 100);
            EXPECT_FALSE(pd->weKilled);
            EXPECT_EQ(pd->shakes, 0);
            EXPECT_TRUE(eng::log::contains("ignored"));
        }
        pd->DoDamage(0, other(0).me(), room::MessageInfo{other(0).me(), 0, nullptr});  // nothing, but a hit
        EXPECT_EQ(pd->currentHp, 100);
    }
    EXPECT_EQ(of_view<PlayerDamage>(me)->shakes, 1);
    EXPECT_EQ(of_view<PlayerDamage>(bob)->shakes, 0);
}

// Names, teams and feed lines from the room are drawn plain: control characters go, and each is cut
// (names 24 characters, feed texts 40, teams 32), however long the sender made it.
TEST_F(ShooterTest, OverLongOrControlTextFromTheRoomIsCutAndPlain) {
    arena({"Bob"});
    my_player();
    room::ViewId bob = their_player(other(0), "TEAM A");
    other(0).core.send_stream(bob, {eng::Vec3(3, 0, 3), eng::Quat::identity(), std::string(60, 'N') + "\x07",
                                    eng::Vec3(3, 1.5f, 8), eng::Quat::identity(), "TEAM A\n" + std::string(50, 'T')});
    frames(3);
    auto* pnc = of_view<PlayerNetworkController>(bob);
    EXPECT_EQ(pnc->PlayerName, std::string(24, 'N'));
    EXPECT_EQ(pnc->playerTeam, "TEAM A" + std::string(26, 'T'));
    EXPECT_EQ(room::RoomView::find(bob)->game_object().name(), std::string(24, 'N'));

    feed->whoKillWho.clear();
    feed->networkAddMessage(std::string(80, 'k'), "v\r\n\t" + std::string(80, 'v'), std::string(90, 'm'), "");
    ASSERT_EQ(feed->whoKillWho.size(), 1u);
    EXPECT_EQ(feed->whoKillWho[0].killer, std::string(24, 'k'));
    EXPECT_EQ(feed->whoKillWho[0].killed, std::string(24, 'v'));
    EXPECT_EQ(feed->whoKillWho[0].middleText, std::string(40, 'm'));
    // Lines sent from here are cut before they go, so the server takes them.
    net->send_message("PlayerFellDown", std::string(100, 'f'));
    frames(3);
    ASSERT_EQ(feed->whoKillWho.size(), 2u);
    EXPECT_EQ(feed->whoKillWho[1].killer, std::string(24, 'f'));
    EXPECT_TRUE(room::local_server()->stats().refusals.empty());
}

// What the player runs into hurts it here only, undivided: a rocket 80, a bullet 2, the pit 1000. The
// owner's copy that falls goes over the room; another player's copy asks for that too, is refused, and
// this is logged once.
TEST_F(ShooterTest, RocketsBulletsAndThePitHurtLocallyUndivided) {
    struct Case {
        std::string tag;
        float hp_after;
        bool dead;
    };
    const Case cases[] = {{"raketa", 20, false}, {"bullet", 98, false}, {"DeadTrigger", 0, true}, {"Untagged", 100, false}};
    arena({"Bob"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        eng::GameObject& thing = eng::create_object("Thing");
        thing.set_tag(c.tag);
        thing.add_component<eng::BoxCollider>()->set_is_trigger(true);
        room::ViewId me = my_player();
        PlayerDamage* pd = of_view<PlayerDamage>(me);  // it stands in the thing: the physics reports it
        EXPECT_EQ(pd->currentHp, c.hp_after);
        EXPECT_EQ(pd->weKilled, c.dead);
        EXPECT_EQ(pd->shakes, c.tag == "Untagged" ? 0 : 1);
        frames(20);
        EXPECT_EQ(room::RoomView::find(me) == nullptr, c.dead);
        if (!c.dead) room::destroy(room::RoomView::find(me)->game_object());
        eng::destroy(&thing);
        frames(3);
    }
    EXPECT_EQ(mine("Deaths"), 0);  // the pit is no death in the counts

    room::ViewId bob = their_player(other(0), "TEAM B");
    PlayerDamage* bob_pd = of_view<PlayerDamage>(bob);
    eng::log::clear();
    eng::GameObject& pit = eng::create_object("Pit");
    pit.set_tag("DeadTrigger");
    pit.transform().set_position(room::RoomView::find(bob)->transform().position());
    pit.add_component<eng::BoxCollider>()->set_is_trigger(true);
    frames(20);
    EXPECT_TRUE(bob_pd->weKilled);
    EXPECT_NE(room::RoomView::find(bob), nullptr);  // his own client removes it
    EXPECT_EQ(bob_pd->shakes, 0);
    EXPECT_TRUE(eng::log::contains("stays until its owner removes it"));
}

}  // namespace

namespace {

TEST_F(TemplatesTest, TheGamesMatchControllerReadsAsTheTemplatesMatch) {
    eng::GameObject& g = eng::create_object("Network");
    auto* m = g.add_component<RoomMultiplayerMenu>();
    ASSERT_NE(m, nullptr);
    m->gameMode = "TDM";
    m->team_1.teamName = "TEAM A";
    m->team_2.teamName = "TEAM B";
    multiplayer::TemplateMatch* t = multiplayer::template_match_on(g);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, multiplayer::template_match_on(g));  // one reader per object
    EXPECT_EQ(t->template_game_mode(), "TDM");
    EXPECT_EQ(t->template_team_name(1), "TEAM A");
    EXPECT_EQ(t->template_team_name(2), "TEAM B");
    EXPECT_EQ(t->template_team_color(1), m->team_1_Color);
    EXPECT_EQ(t->template_team_color(2), m->team_2_Color);
}

}  // namespace

namespace {

// An arena without an object tagged "Network": the player plays as in deathmatch without a feed,
// and says so once.
TEST_F(TemplatesTest, WithoutANetworkObjectThePlayerPlaysAsDeathmatchAndSaysSoOnce) {
    room_with({"Bob"}, "v0.0.1", "TDM", "Arena");
    eng::GameObject* net = eng::find_with_tag("Network");
    ASSERT_TRUE(net);
    eng::destroy(net);
    frames(2);
    room::set_local_props({{"TeamName", std::string("TEAM A")}, {"Kills", 0}, {"Deaths", 0}});
    eng::log::clear();
    for (int i = 0; i < 2; ++i) {
        room::ViewId v = other(0).instantiate("ShooterPlayer", {3, 0, 3});
        frames(2);
        other(0).core.send_stream(v, {eng::Vec3(3, 0, 3), eng::Quat::identity(), std::string("Bob"),
                                      eng::Vec3(3, 1.5f, 8), eng::Quat::identity(), std::string("TEAM A")});
        frames(3);
        auto* pnc = of_view<PlayerNetworkController>(v);
        auto* pd = of_view<PlayerDamage>(v);
        ASSERT_TRUE(pnc && pd);
        EXPECT_EQ(pnc->rmm, nullptr);
        EXPECT_FALSE(pd->disableDamage);  // a team mate, but no team mode without the match
        EXPECT_FALSE(of_view<multiplayer::DrawPlayerName>(v)->enabled());
        room::RoomView::find(v)->rpc("DoDamage", room::Target::All, {1000.0f, room::local_player()});
        room::RoomView::find(v)->rpc("DoDamage", room::Target::All, {10.0f, room::local_player()});
        frames(5);
        EXPECT_TRUE(pd->weKilled);
        other(0).core.send_destroy(v);
        frames(3);
    }
    EXPECT_EQ(mine("Kills"), 2);
    size_t said = 0;
    for (auto& l : eng::log::lines()) said += l.text.find("no object tagged \"Network\"") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

}  // namespace
