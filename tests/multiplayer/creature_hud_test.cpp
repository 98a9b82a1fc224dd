// The networked creature (owned and remote copies, the stream, the score transfer) and the online HUD
// (sorted rows, the leader, the local row's colour, a leaver, the pause snapshot) in a real match.
#include <gmock/gmock.h>

#include <cmath>

#include "match_fixture.h"
#include "platform/animation.h"
#include "platform/prefs.h"

using namespace eng;
using namespace match_test;

namespace {

// Two clients share a room: ours runs the real match, while bob is a second client whose `core`
// sends messages directly. Tests act on one side, let frames pass for delivery, then look at the
// other.
struct Creature : MatchWorld {
    // This client hosts "Hra 3" with bob in the room; its own creature is spawned.
    Other* bob = nullptr;
    void play() {
        bob = &other("BOB");
        host("ALPHA");
        // Joining works only once our client has opened the room, so host() comes first. The match
        // then needs time to spawn our creature, which the last check confirms.
        ASSERT_TRUE(bob->core.join_room("City ALPHA"));
        run(2.5);
        ASSERT_TRUE(match().Player);
    }
    // Bob's creature, created on his side; our copy of it.
    GameObject* bobs_creature(const std::string& name, room::ViewId& id) {
        // The id comes from bob's client, which makes him the owner of the view. It is handed back
        // so that tests can stream and call through it.
        id = bob->core.allocate_view();
        bob->core.send_instantiate(id, name, Vec3{}, Quat::identity(), 0);
        frames(3);
        room::RoomView* v = room::RoomView::find(id);
        // Null when the copy has not appeared; the tests assert on it before going on.
        return v ? &v->game_object() : nullptr;
    }
    // Movement, animation and score components sit on the root's first child, not on the root
    // itself.
    static GameObject* body(GameObject& root) { return &root.transform().child(0)->game_object(); }
};

TEST_F(Creature, TheOwnedCopyGetsMovementAndStaminaTheRemoteCopyTheFollower) {
    play();
    GameObject* mine = body(*match().Player);
    EXPECT_TRUE(mine->get_component("Skripty.Player.PlayerMovement"));
    EXPECT_TRUE(mine->get_component("Skripty.Player.Stamina"));
    // The owned and the remote set exclude each other: having both would let local input and the
    // stream move the same body.
    EXPECT_FALSE(mine->get_component("Skripty.Player.RemotePlayerMovement"));
    room::ViewId his;
    GameObject* copy = bobs_creature("veloc", his);
    ASSERT_TRUE(copy);
    frames(2);
    GameObject* b = body(*copy);
    EXPECT_TRUE(b->get_component("Skripty.Player.RemotePlayerMovement"));
    EXPECT_FALSE(b->get_component("Skripty.Player.PlayerMovement"));
    EXPECT_FALSE(b->get_component("Skripty.Player.Stamina"));
    // The remote copy's session controller does not run: the camera stays on our creature.
    EXPECT_EQ(gc->Player(), match().kocka.get());
}

TEST_F(Creature, TheOwnerStreamsPositionRotationMovingAndAttackingInThatOrder) {
    play();
    GameObject* mine = body(*match().Player);
    mine->transform().set_position({3, 0, 4});
    // Drops what was received before the move, so that the search below finds only newer stream
    // data.
    bob->events.clear();
    run(0.5);
    const room::ClientEvent* last = nullptr;
    for (auto& e : bob->events)
        if (e.kind == room::ClientEvent::Stream) last = &e;
    ASSERT_TRUE(last);
    // The values travel without names, so count, order and types are the agreement between sender
    // and receiver.
    ASSERT_EQ(last->args.size(), 4u);
    ASSERT_TRUE(std::holds_alternative<Vec3>(last->args[0]));
    // Compared with the body's present position instead of the 3 set above, so the check does not
    // rely on it standing perfectly still.
    EXPECT_NEAR(std::get<Vec3>(last->args[0]).x, mine->transform().position().x, 0.01);
    EXPECT_TRUE(std::holds_alternative<Quat>(last->args[1]));
    EXPECT_TRUE(std::holds_alternative<bool>(last->args[2]));
    EXPECT_TRUE(std::holds_alternative<bool>(last->args[3]));
}

TEST_F(Creature, ARemoteCopyTurnsAtOnceGlidesFromTheThirdFrameAndVerticalStaysPositive) {
    play();
    room::ViewId his;
    GameObject* copy = bobs_creature("carno", his);
    ASSERT_TRUE(copy);
    GameObject* b = body(*copy);
    Vec3 start = b->transform().position();
    Quat turned = Quat::euler({0, 90, 0});
    // Bob's creature walks backwards (away from where it faces) and attacks.
    bob->core.send_stream(his, {Vec3{0, 0, -10}, turned, true, true});
    frames(1);  // delivered at this frame's start: pos3
    // One received position is not enough to glide: it passes through three slots, a frame each,
    // and the body moves once the last is filled.
    EXPECT_EQ(b->transform().position(), start);
    frames(1);  // pos2
    EXPECT_EQ(b->transform().position(), start);
    frames(1);  // pos1 is set: it moves by 10 x frame time towards the newest position
    Vec3 p = b->transform().position();
    // The step covers the fraction 10 x kFrame of the remaining distance; starting from z = 0 that
    // would be -10 x 10 x kFrame.
    EXPECT_NEAR(p.z, start.z + (-10 - start.z) * (10 * kFrame), 0.05);
    auto* anim = b->get_component<Animator>();
    ASSERT_TRUE(anim);
    // The fourth streamed value drives this animator flag.
    EXPECT_TRUE(anim->get_bool("attack"));
    for (int i = 0; i < 30; ++i) {
        // The target moves 0.2 further each frame, so the copy keeps having a distance to cover.
        bob->core.send_stream(his, {Vec3{0, 0, -10.f - 0.2f * static_cast<float>(i)}, turned, true, true});
        frames(1);
        // Although the creature walks backwards, the animator gets the size of the movement and
        // not its sign.
        EXPECT_GE(anim->get_float("Vertical"), 0);
        EXPECT_FLOAT_EQ(anim->get_float("Horizontal"), 0);
    }
    // Without this check a value stuck at 0 would satisfy the loop above.
    EXPECT_GT(anim->get_float("Vertical"), 0);
    // Turned towards the streamed rotation.
    EXPECT_GT(std::fabs(Quat::dot(b->transform().rotation(), turned)), 0.99f);
    // Paused (frame time 0): nothing is divided by zero.
    Time::set_time_scale(0);
    // A new, distant position arrives while the frame time is 0, so a speed computed as distance
    // over time would not be finite.
    bob->core.send_stream(his, {Vec3{0, 0, -30}, turned, true, false});
    frames(3);
    EXPECT_TRUE(std::isfinite(anim->get_float("Vertical")));
    EXPECT_TRUE(std::isfinite(b->transform().position().z));
    // The time scale is shared engine state, so it is put back.
    Time::set_time_scale(1);
}

TEST_F(Creature, BankedTotalsBecomeKillsEverywhereAndAnotherPlayersDoSkoreChangesNothing) {
    // Both values are stored before the match begins, so that any later change to them shows.
    prefs::set_int("skore", 77);
    prefs::set_float("xp", 0.25f);
    play();
    Component* transfer = body(*match().Player)->get_component("prenosinfa2");
    ASSERT_TRUE(transfer);
    call_method(*transfer, "prenos", 300);
    frames(3);
    // The method takes the running total, not an increment.
    call_method(*transfer, "prenos", 750);  // 300, then 450 more
    frames(3);
    // Adding the two totals would have given 1050.
    EXPECT_EQ(room::get<int32_t>(my_props(), "Kills"), 750);
    // Read from bob's side, to show that the new score also reached the other client.
    const room::Props* seen = bob->props_of(room::local_player().actor);
    ASSERT_TRUE(seen);
    EXPECT_EQ(room::get<int32_t>(*seen, "Kills"), 750);
    // Bob's creature sends "doSkore" naming us, through his own view and through ours.
    room::ViewId his;
    ASSERT_TRUE(bobs_creature("carno", his));
    // Target::All includes our client, and the arguments name our player, so the call does arrive
    // here with a matching name.
    bob->core.send_call(his, "doSkore", room::Target::All, {int32_t{99999}, room::local_player()});
    // The same call once more, now through the view of our own creature, which bob does not own.
    bob->core.send_call(room::RoomView::get(*match().Player)->id(), "doSkore", room::Target::All,
                        {int32_t{99999}, room::local_player()});
    frames(3);
    EXPECT_EQ(room::get<int32_t>(my_props(), "Kills"), 750);
    // Online there is no best score and no experience.
    run(3);
    // Time passes first, so that a delayed write of the score or the experience would be noticed.
    EXPECT_EQ(prefs::get_int("skore"), 77);
    EXPECT_FLOAT_EQ(prefs::get_float("xp"), 0.25f);
}

// ---------------------------------------------------------------------------------------------

struct Hud : MatchWorld {
    // Rows come in display order. An unused row gives an empty string, so the expected lists have
    // five entries.
    std::vector<std::string> names(UIRootControllerMP& h) {
        std::vector<std::string> out;
        for (auto& r : h.uiPlayers) out.push_back(r->GetName());
        return out;
    }
    std::vector<std::string> scores(UIRootControllerMP& h) {
        std::vector<std::string> out;
        for (auto& r : h.uiPlayers) out.push_back(r->GetScore());
        return out;
    }
};

TEST_F(Hud, RowsSortByScoreTheLeaderIsNamedAndTheLocalRowTurnsYellowAFrameLater) {
    Other& bob = other("BOB");
    Other& cleo = other("CLEO");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    ASSERT_TRUE(cleo.core.join_room("City ALPHA"));
    frames(3);
    bob.core.set_player_props({{"Kills", int32_t{1230}}});
    cleo.core.set_player_props({{"Kills", int32_t{540}}});
    frames(2);
    UIRootControllerMP& h = hud();
    // The number of rows is fixed; three players leave the last two empty.
    ASSERT_EQ(h.uiPlayers.size(), 5u);
    EXPECT_THAT(names(h), ::testing::ElementsAre("BOB", "CLEO", "ALPHA", "", ""));
    EXPECT_THAT(scores(h), ::testing::ElementsAre("Score: 1230", "Score: 540", "Score: 0", "", ""));
    EXPECT_EQ(h.leadingPlayer->text, "BOB");
    // The local player has no kills and stands third, at index 2.
    EXPECT_EQ(h.uiPlayers[2]->label->color, Color::yellow());
    EXPECT_EQ(h.uiPlayers[0]->label->color, Color::white());
    EXPECT_TRUE(h.uiPlayers[2]->image->enabled());
    EXPECT_FALSE(h.uiPlayers[3]->image->enabled());
    // The rows stand 27 apart from the top.
    EXPECT_FLOAT_EQ(h.uiPlayers[1]->rectTransform->anchored_position.y - h.uiPlayers[0]->rectTransform->anchored_position.y, -27);
    // ALPHA overtakes: its row moves to the top, yellow the frame after.
    room::set_local_props({{"Kills", int32_t{5000}}});
    frames(1);
    EXPECT_EQ(h.uiPlayers[0]->GetName(), "ALPHA");
    // Sorting has already put the new name here, but a frame ago this row belonged to BOB, so it
    // stays white for one more frame.
    EXPECT_EQ(h.uiPlayers[0]->label->color, Color::white());  // coloured by last frame's name
    frames(1);
    EXPECT_EQ(h.uiPlayers[0]->label->color, Color::yellow());
    EXPECT_EQ(h.leadingPlayer->text, "ALPHA");
    // The match controller names the same leader.
    run(0.1);
    // The match keeps its own leader name apart from the HUD's label, so the two are checked
    // separately.
    EXPECT_EQ(match().leadingPlayer, "ALPHA");
}

TEST_F(Hud, ALeaversRowEmptiesAndAPlayerWithoutKillsShowsNoScore) {
    Other& bob = other("BOB");
    Other& cleo = other("CLEO");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    frames(3);
    bob.core.set_player_props({{"Kills", int32_t{1230}}});
    frames(2);
    ASSERT_TRUE(cleo.core.join_room("City ALPHA"));  // still loading: no "Kills"
    frames(3);
    UIRootControllerMP& h = hud();
    // A player without the property is still listed, after one whose score is 0.
    EXPECT_THAT(names(h), ::testing::ElementsAre("BOB", "ALPHA", "CLEO", "", ""));
    // A score of 0 is shown as "Score: 0", while a missing one leaves the text empty.
    EXPECT_THAT(scores(h), ::testing::ElementsAre("Score: 1230", "Score: 0", "", "", ""));
    bob.core.leave_room();
    frames(3);
    // The remaining rows move up, so no gap is left where BOB was.
    EXPECT_THAT(names(h), ::testing::ElementsAre("ALPHA", "CLEO", "", "", ""));
    EXPECT_THAT(scores(h), ::testing::ElementsAre("Score: 0", "", "", "", ""));
    EXPECT_FALSE(h.uiPlayers[2]->image->enabled());
    // Only the list of active players shrinks; the five rows stay and are emptied.
    EXPECT_EQ(h.uiActivePlayers.size(), 2u);
}

TEST_F(Hud, ThePauseScreenCopiesTheRowsAndClosingEmptiesIt) {
    Other& bob = other("BOB");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    frames(3);
    bob.core.set_player_props({{"Kills", int32_t{1230}}});
    run(2.5);  // joined: not paused
    UIRootControllerMP& h = hud();
    EXPECT_FALSE(match().isPaused);
    EXPECT_FALSE(h.pauseScreen->active_self());
    std::string why;
    // On failure `why` holds the reason, which is then printed with the assertion.
    ASSERT_TRUE(ui::click(h.pauseButton->game_object().path(), &why)) << why;
    frames(1);
    EXPECT_TRUE(h.pauseScreen->active_self());
    EXPECT_TRUE(match().isPaused);
    auto texts = [&](int i) {
        // Inactive objects are included, since the last check reads these rows after the screen
        // has been closed. The first text is the name, the second the score.
        auto t = h.results[static_cast<size_t>(i)]->get_components_in_children<ui::Text>(true);
        return t[0]->text + " | " + t[1]->text;
    };
    EXPECT_EQ(texts(0), "BOB | Score: 1230");
    EXPECT_EQ(texts(1), "ALPHA | Score: 0");
    EXPECT_EQ(texts(2), " | ");
    // A snapshot: later scores do not reach it.
    bob.core.set_player_props({{"Kills", int32_t{2000}}});
    frames(3);
    // Still 1230 although bob is at 2000 by now: the rows were copied when the screen opened.
    EXPECT_EQ(texts(0), "BOB | Score: 1230");
    ASSERT_TRUE(ui::click(h.pauseScreen->transform().find("Resume")->game_object().path(), &why)) << why;
    frames(1);
    EXPECT_FALSE(h.pauseScreen->active_self());
    EXPECT_FALSE(match().isPaused);
    // All five rows are emptied on closing, so old results cannot show at the next pause.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(texts(i), " | ");
}

TEST_F(Hud, NicknamesAreShownAsPlainText) {
    Other& bob = other("<b>BOB</b>");
    host("ALPHA");
    ASSERT_TRUE(bob.core.join_room("City ALPHA"));
    frames(3);
    // A score above our 0 puts bob in the first row and makes him the leader, so both labels carry
    // his name.
    bob.core.set_player_props({{"Kills", int32_t{10}}});
    frames(4);
    UIRootControllerMP& h = hud();
    EXPECT_EQ(h.uiPlayers[0]->GetName(), "<b>BOB</b>");
    // With rich text off the tags appear as typed; otherwise a nickname could change how the HUD
    // is drawn.
    EXPECT_FALSE(h.uiPlayers[0]->label->rich_text);
    EXPECT_FALSE(h.leadingPlayer->rich_text);
}

}  // namespace
