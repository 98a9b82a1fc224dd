// The pet template's kitten in the playground: starving and feeding, food items, toy rewards into
// "Kills", the countdown's language, another player's kitten, and the skateboard for late joiners.
#include <gmock/gmock.h>

#include <cstdio>

#include "fixture.h"
#include "multiplayer/kitten/kitten.h"
#include "multiplayer/room_counts.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"

using namespace templates_test;
using multiplayer::KittenSkateboard;
using multiplayer::prenosinfa;

namespace {

// Drives a kitten in the "Playground" scene through its food, rewards, stored settings and
// networked state, and reads the results back from its fields, the player's "Kills" property and
// the events other clients received. playground() has to run before my_kitten(), because the
// kitten is instantiated through the room. Tests then write jidlo directly to reach a state
// quickly and let frames pass before checking. Kills is the shared score: rewards raise it,
// starving lowers it. When a test fails, the engine log is printed before the base TearDown
// disconnects.
struct KittenTest : TemplatesTest {
    void TearDown() override {
        if (HasFailure())
            for (auto& l : eng::log::lines()) std::fprintf(stderr, "log: %s\n", l.text.c_str());
        TemplatesTest::TearDown();
    }
    void playground(const std::vector<std::string>& nicks = {}) {
        room_with(nicks, "0.9", "DM", "Playground");
        // Until the property exists mine("Kills") reads -999, so the range checks need this
        // starting 0.
        room::set_local_props({{"Kills", 0}});
        frames();
    }
    prenosinfa& my_kitten() {
        eng::GameObject* g = room::instantiate("Kitten", {0, 0, 0}, eng::Quat::identity());
        EXPECT_NE(g, nullptr);
        frames(2);
        return *g->get_component<prenosinfa>();
    }
    void set_kills(int v) {
        room::set_local_props({{"Kills", v}});
        frames(3);
    }
    // Calls the trigger handler directly, so position and physics play no part; the last test
    // covers the real collision path. A missing object ends only this helper, not the calling
    // test.
    void touch(prenosinfa& k, const std::string& object) {
        eng::GameObject* g = eng::find_object(object);
        ASSERT_NE(g, nullptr) << object;
        k.on_trigger_enter(*g->get_component<eng::Collider>());
        frames(3);
    }
    // Runs the food down to nothing: the next tick starves.
    void starve(prenosinfa& k) {
        // One unit of food is left, so a single tick empties it. The 1.5 s cover that tick and
        // still leave the countdown at its first value, 0:10.
        k.jidlo = 1;
        run(1.5);
    }
    // Label 0 holds the countdown, 1 the hungry sentence and 2 the food caption.
    std::string countdown(prenosinfa& k) { return k.casLabel.at(0)->text; }
};

TEST_F(KittenTest, StarvingTakesFourHundredButNeverBelowZeroAndFeedsForTenSeconds) {
    playground();
    prenosinfa& k = my_kitten();
    EXPECT_EQ(k.jidlo, 120);
    set_kills(250);
    starve(k);
    EXPECT_TRUE(k.konec);
    EXPECT_EQ(k.jidlo, 0);
    EXPECT_EQ(mine("Kills"), 0);  // 250 - 400, held at 0
    // At the bowl, controls frozen, the overlay and bowl up.
    eng::GameObject* spot = eng::find_with_tag("Respawn");
    ASSERT_NE(spot, nullptr);
    // The bowl spot's local position is the reference here: the kitten may stand up to 2 units to
    // either side of it along x, but exactly on it in y and z.
    eng::Vec3 at = k.player->transform().position() - spot->transform().local_position();
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(at.z, 0);
    EXPECT_GE(at.x, -2);
    EXPECT_LE(at.x, 2);
    EXPECT_EQ(k.joystick2->horizontal.speed, 0);
    EXPECT_EQ(k.joystick2->vertical.speed, 0);
    EXPECT_TRUE(k.GUIzrani->active_self());
    EXPECT_TRUE(k.miska->active_self());
    EXPECT_FALSE(k.skateIcon->active_self());
    EXPECT_EQ(countdown(k), "Wait:: 0:10");
    EXPECT_TRUE(k.game_object().get_component<eng::Animator>()->current_state_info().is_name("A_eat"));
    run(5);
    // Seconds are written without a leading zero: 0:5, not 0:05.
    EXPECT_EQ(countdown(k), "Wait:: 0:5");
    EXPECT_EQ(k.jidlo, 100);
    // The gauge is refilled step by step to 180; the tick then resumes at once, from 180.
    float last_fed = 0;
    // last_fed is taken before each frame, so after the loop it holds the last food value seen
    // while konec was still set. The 600 frame limit makes a feeding that never ends fail the
    // check below instead of hanging.
    for (int i = 0; i < 600 && k.konec; ++i) {
        last_fed = k.jidlo;
        frames(1);
    }
    EXPECT_FALSE(k.konec);
    EXPECT_EQ(last_fed, 180);
    frames(1);
    EXPECT_EQ(k.jidlo, 179);
    EXPECT_EQ(k.joystick2->horizontal.speed, 90);
    EXPECT_FLOAT_EQ(k.joystick2->vertical.speed, 1.3f);
    EXPECT_FALSE(k.GUIzrani->active_self());
    EXPECT_TRUE(k.game_object().get_component<eng::Animator>()->current_state_info().is_name("A_idle"));
    // Feeding gives nothing back: the score stays where starving left it.
    EXPECT_EQ(mine("Kills"), 0);
}

TEST_F(KittenTest, FoodItemsFillUpToThreeHundredAndGo) {
    playground();
    prenosinfa& k = my_kitten();
    k.jidlo = 280;
    touch(k, "CatFood1");
    // A food item adds 60 and the sum is capped: 280 + 60 = 340 becomes 300, which is a full
    // slider. Below, 100 + 60 = 160 stays under the cap.
    EXPECT_EQ(k.jidlo, 300);
    EXPECT_EQ(eng::find_object("CatFood1"), nullptr);
    EXPECT_FLOAT_EQ(k.foodSlider->value, 1.0f);
    k.jidlo = 100;
    touch(k, "CatFood2");
    EXPECT_EQ(k.jidlo, 160);
}

TEST_F(KittenTest, AToyPaysOncePerTenSecondsAndSubtractsWhileFeeding) {
    playground();
    prenosinfa& k = my_kitten();
    for (const char* toy : {"Pisk1", "Pisk2", "trigger_skluzavka1", "trigger_skluzavka4", "kolotoc", "trampolina"}) {
        SCOPED_TRACE(toy);
        // Starving would turn rewards into costs, so each toy starts with a full gauge.
        k.jidlo = 300;  // not hungry yet
        set_kills(0);
        touch(k, toy);
        int first = mine("Kills");
        EXPECT_GE(first, 25);
        EXPECT_LE(first, 74);
        touch(k, toy);  // again within 10 s: nothing
        EXPECT_EQ(mine("Kills"), first);
        // Stops just short of the ten seconds, where the toy must still pay nothing; the 0.4 s
        // further down carry it past the limit.
        run(9.6);
        touch(k, toy);
        EXPECT_EQ(mine("Kills"), first);
        run(0.4);
        touch(k, toy);
        // Rewards are whole numbers from 25 up, so a second payment means more than first + 24.
        EXPECT_GT(mine("Kills"), first + 24);
        // Lets the pause begun by the last payment run out before the next toy.
        run(10);
    }
    // The gnome pays every time.
    set_kills(0);
    k.jidlo = 300;  // two minutes of play: fed again
    touch(k, "Gnome");
    touch(k, "Gnome");
    // Two payments of at least 25 each; a ten second pause would have left only one, 74 at most.
    EXPECT_GE(mine("Kills"), 50);

    // While feeding, a toy costs its reward.
    set_kills(500);
    starve(k);
    // 500 - 400, so this time the floor at 0 does not hide the full cost.
    EXPECT_EQ(mine("Kills"), 100);
    touch(k, "kolotoc");
    EXPECT_GE(mine("Kills"), 100 - 74);
    EXPECT_LE(mine("Kills"), 100 - 25);
}

TEST_F(KittenTest, TheCountdownReadsByTheStoredLanguage) {
    struct Case {
        int language;
        std::string countdown, hungry, caption;
        int font_sizes[3];  // 0: the template's own
    };
    // The double colon tells texts set by language from the template's own, which have a single
    // one. Languages 4 and -1 are outside the known 0 to 3 and must leave the labels alone.
    const Case cases[] = {
        {0, "Wait:: 0:10", "Your kitten is hungry. Wait until your kitten is fed.", "food", {0, 0, 0}},
        {1, "Подождите:: 0:10", "Ваш котенок голоден. Подождите, прежде чем проглотить.", "питание", {22, 22, 25}},
        {2, "Esperar:: 0:10", "O seu gatinho está com fome. Esperar antes de devorar.", "comida", {0, 0, 0}},
        {3, "Espere:: 0:10", "Su gatito tiene hambre. Esperar antes de que devoran.", "comida", {0, 0, 0}},
        {4, "Wait: 0:10", "Your kitten is hungry.", "food", {0, 0, 0}},  // the template's own texts stay
        {-1, "Wait: 0:10", "Your kitten is hungry.", "food", {0, 0, 0}},
    };
    playground();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Stored before the kitten is made, and each case makes a new one, so no label text
        // carries over from the previous language.
        eng::prefs::set_int("language", c.language);
        prenosinfa& k = my_kitten();
        int own_sizes[3];
        // -1 marks a size that is not checked, so only language 1 has its sizes and font compared.
        for (int i = 0; i < 3; ++i) own_sizes[i] = c.font_sizes[i] ? c.font_sizes[i] : -1;
        starve(k);
        EXPECT_EQ(countdown(k), c.countdown);
        EXPECT_EQ(k.casLabel.at(1)->text, c.hungry);
        EXPECT_EQ(k.casLabel.at(2)->text, c.caption);
        for (int i = 0; i < 3; ++i)
            if (own_sizes[i] > 0) {
                EXPECT_EQ(k.casLabel.at(static_cast<size_t>(i))->font_size, own_sizes[i]) << i;
                EXPECT_EQ(k.casLabel.at(static_cast<size_t>(i))->font, k.ruskyFont) << i;
            }
        room::destroy(k.game_object());
        frames(2);
    }
}

TEST_F(KittenTest, AnotherPlayersKittenStarvesOnItsOwnWithoutScoresOrControls) {
    playground({"Bob"});
    prenosinfa& mine_k = my_kitten();
    set_kills(250);
    room::ViewId v = other(0).instantiate("Kitten", {4, 0, 4});
    other(0).core.set_player_props({{"Kills", 250}});
    frames(3);
    prenosinfa* bob_k = of_view<prenosinfa>(v);
    ASSERT_NE(bob_k, nullptr);
    EXPECT_FALSE(bob_k->ownerHud->active_self());  // another player's HUD is not shown here
    // Keeps this player's kitten well fed, so that only Bob's can starve during the run.
    mine_k.jidlo = 200;
    bob_k->jidlo = 1;
    // The count of doSkore calls below must cover the starving alone.
    other(0).events.clear();
    run(1.5);
    EXPECT_TRUE(bob_k->konec);
    EXPECT_TRUE(bob_k->game_object().get_component<eng::Animator>()->current_state_info().is_name("A_eat"));
    EXPECT_EQ(other(0).calls("doSkore"), 0u);
    EXPECT_EQ(mine("Kills"), 250);
    EXPECT_EQ(int_prop(other(0).actor(), "Kills"), 250);
    // This player's controls and HUD are untouched.
    EXPECT_EQ(mine_k.joystick2->horizontal.speed, 90);
    EXPECT_FALSE(mine_k.GUIzrani->active_self());
    EXPECT_EQ(bob_k->joystick2->horizontal.speed, 90);
    // Had this client sent a call it may not make on Bob's kitten, the server would have counted
    // the refusal.
    EXPECT_EQ(room::local_server()->stats().refusals.count("call not allowed for sender"), 0u);
}

TEST_F(KittenTest, TheSkateboardIsReplayedToALateJoiner) {
    // Bob's room: his kitten gets on its board before this player arrives.
    Other& bob = other("Bob", "0.9");
    // Bob creates the room himself, since room_with would make this process the creator and not
    // the late joiner.
    bob.core.create_room("R1", multiplayer::city_room_options("Playground"));
    frames();
    room::ViewId v = bob.instantiate("Kitten", {1, 0, 1});
    // AllBuffered makes the server keep the call and replay it to whoever joins later.
    bob.core.send_call(v, "SkateRPC", room::Target::AllBuffered, {});
    frames();
    eng::scenes::load_now("Playground");
    room::connect("0.9");
    frames();
    room::join_room("R1");
    frames(5);
    prenosinfa* k = of_view<prenosinfa>(v);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->naSkatu);
    KittenSkateboard* board = k->game_object().get_component<KittenSkateboard>();
    EXPECT_TRUE(board->riding);
    EXPECT_TRUE(board->board->active_self());
    bob.core.send_call(v, "SkateRPCZesednout", room::Target::AllBuffered, {});
    frames(3);
    EXPECT_FALSE(board->board->active_self());

    // This player's own kitten: on and off on every client, and a later joiner sees the last state.
    prenosinfa& mine_k = my_kitten();
    mine_k.Skate();
    frames(3);
    EXPECT_TRUE(mine_k.game_object().get_component<KittenSkateboard>()->riding);
    // join defaults to version "v0.0.1", while this room lives under "0.9".
    Other& cid = join("Cid", "0.9");
    (void)cid;
    frames(3);
    // Bob's call is counted although he has got off since: the later SkateRPCZesednout does not
    // remove it from what is replayed.
    EXPECT_EQ(cid.calls("SkateRPC"), 2u);  // Bob's and this player's, kept for later joiners
}

TEST_F(KittenTest, BadStoredSkinAndTooFewRewardFlagsAreLoggedAndSafe) {
    eng::prefs::set_string("skin", "red");
    eng::prefs::set_int("cepice", 3);
    playground();
    prenosinfa& k = my_kitten();
    EXPECT_EQ(k.skinn, 0);
    EXPECT_EQ(k.hat, 3);
    EXPECT_TRUE(eng::log::contains("stored \"skin\" is not a whole number"));
    // A bare object with just a view and the component, without the template's setup, has fewer
    // reward flags than kRewardFlags and must be padded.
    eng::GameObject& g = eng::create_object("Short");
    g.add_component<room::RoomView>();
    auto* s = g.add_component<prenosinfa>();
    frames(2);
    EXPECT_EQ(s->odmenaVypnuta.size(), prenosinfa::kRewardFlags);
    EXPECT_TRUE(eng::log::contains("padded to 9"));
}

// "skin" and "cepice" hold anything but a whole number: read as 0 with a log line; a whole number is
// taken and streamed to the other players.
TEST_F(KittenTest, StoredSkinAndHatThatAreNotWholeNumbersReadAsZero) {
    struct Case {
        std::string key;
        int kind;  // 0 text, 1 real, 2 whole
        int skin, hat;
        bool logged;
    };
    const Case cases[] = {
        {"skin", 0, 0, 0, true}, {"cepice", 0, 0, 0, true}, {"skin", 1, 0, 0, true},
        {"cepice", 1, 0, 0, true}, {"cepice", 2, 0, 7, false}, {"skin", 2, 7, 0, false},
    };
    playground({"Bob"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + std::to_string(c.kind));
        // Both keys are cleared so that the one not under test reads as 0 and nothing is left from
        // the case before.
        eng::prefs::delete_key("skin");
        eng::prefs::delete_key("cepice");
        // Text is refused even when it spells a number: "7" gives 0 with a log line, as does the
        // real 7.0, while the whole number 7 is taken.
        if (c.kind == 0) eng::prefs::set_string(c.key, "7");
        if (c.kind == 1) eng::prefs::set_float(c.key, 7.0f);
        if (c.kind == 2) eng::prefs::set_int(c.key, 7);
        eng::log::clear();
        other(0).events.clear();
        prenosinfa& k = my_kitten();
        frames(10);
        EXPECT_EQ(k.skinn, c.skin);
        EXPECT_EQ(k.hat, c.hat);
        EXPECT_EQ(eng::log::contains("stored \"" + c.key + "\" is not a whole number"), c.logged);
        bool streamed = false;
        // Each matching stream overwrites the flag, so the last one received decides. The first
        // two of its four values are skin and hat.
        for (auto& e : other(0).events)
            if (e.kind == room::ClientEvent::Stream && e.view == room::RoomView::get(k)->id() && e.args.size() == 4)
                streamed = std::get<int32_t>(e.args[0]) == c.skin && std::get<int32_t>(e.args[1]) == c.hat;
        EXPECT_TRUE(streamed);
        room::destroy(k.game_object());
        frames(2);
    }
}

}  // namespace

namespace {

TEST_F(KittenTest, RunningIntoTheBallAndOntoASlidePaysThroughThePhysics) {
    playground();
    prenosinfa& k = my_kitten();
    k.jidlo = 300;
    eng::GameObject* ball = eng::find_object("Ball");
    ASSERT_NE(ball, nullptr);
    eng::Vec3 to = ball->transform().position();
    // Each step covers a fifth of the remaining way, so after 20 steps about 1% of the distance is
    // left (0.8 to the power of 20).
    for (int i = 0; i < 20; ++i) {  // walk to where the ball lies
        eng::Vec3 at = k.transform().position();
        k.transform().set_position(at + (to - at) * 0.2f);
        frames(1);
    }
    frames(5);
    int after_ball = mine("Kills");
    EXPECT_GE(after_ball, 25);
    EXPECT_LE(after_ball, 74);
    k.transform().set_position(eng::find_object("trigger_skluzavka2")->transform().position());
    frames(8);
    // The slide pays only a few frames after the ball did, so the ten second pause of one toy does
    // not block another.
    EXPECT_GE(mine("Kills"), after_ball + 25);
}

}  // namespace
