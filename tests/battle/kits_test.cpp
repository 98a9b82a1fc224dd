// The engine kits the battle uses: the CCD solver, floating texts, the three-star display, and the
// battle rules that lean on physics: tail contacts and area attacks.
#include "battle/effects.h"
#include "battle_fixture.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/floating_text.h"
#include "platform/ik.h"
#include "platform/star_effect.h"

using namespace eng;
using battle_test::BattleTest;
using battle_test::kFrame;

namespace {

// Small scenes are built by hand, stepped for a known time and then compared with expected
// positions, lives or flags. The first tests drive one engine component each, while the later ones
// put such components on battle units, where tags separate friend from foe and colliders stand for
// the bodies that are hit. The order of the setup matters: fields are filled first, then the unit
// is enabled or awake() is called, and a step runs before results are read. Random damage is
// replaced by queued dice values where an exact number of hits must show in the lives.
TEST_F(BattleTest, TheSolverBringsTheTipOfATwoBoneChainToItsTarget) {
    GameObject& root = create_object("Neck");
    GameObject& mid = create_object("Upper", &root.transform());
    mid.transform().set_local_position(Vec3(0, 1, 0));
    GameObject& tip = create_object("Head", &mid.transform());
    tip.transform().set_local_position(Vec3(0, 1, 0));
    GameObject& target = create_object("Target");
    // Two links of length 1 reach at most 2, so at this distance the chain has to fold at its
    // middle joint; turning it as a whole would leave the tip too far out.
    target.transform().set_position(Vec3(1.2f, 1.2f, 0));  // reachable: 1.7 from the root
    auto* ik = root.add_component<CCDIK>();
    ik->bones = {&root.transform(), &mid.transform(), &tip.transform()};
    ik->target = &target.transform();
    ik->iterations = 20;
    Engine::step(kFrame);
    EXPECT_LT(Vec3::distance(tip.transform().position(), target.transform().position()), 0.02f);
    // Switched off it leaves the bones alone.
    target.transform().set_position(Vec3(-1.2f, 1.2f, 0));
    ik->set_enabled(false);
    Engine::step(kFrame);
    // The tip stays near x = 1.2 while the target is now at -1.2, a gap of about 2.4, so any real
    // movement of the solver would show.
    EXPECT_GT(Vec3::distance(tip.transform().position(), target.transform().position()), 1.0f);
    // Without a target solve() reports false, even when it is called directly.
    ik->target.reset();
    EXPECT_FALSE(ik->solve());
}

TEST_F(BattleTest, FloatingTextsRiseFadeAndTheRequestsStay) {
    auto* m = create_object("Texts").add_component<FloatingTextManager>();
    GameObject& over = create_object("Over");
    over.transform().set_position(Vec3(2, 1, 0));
    // The text starts at the height of its target plus the offset: 1 + 3 = 4. The last two numbers
    // are that offset and the extra delay in seconds.
    m->show({&over.transform(), "-12", 23, Color::green(), 3, 2});
    ASSERT_EQ(m->texts().size(), 1u);
    EXPECT_FLOAT_EQ(m->texts()[0].position.y, 4);
    run(1.0);
    ASSERT_EQ(m->texts().size(), 1u);
    EXPECT_GT(m->texts()[0].position.y, 5);
    EXPECT_FLOAT_EQ(m->texts()[0].alpha, 1);  // still within its extra delay
    // This makes 3.5 s in all, past the 2 s delay and the fade after it.
    run(2.5);
    EXPECT_TRUE(m->texts().empty());  // faded out
    // The request list is kept apart from the texts on screen, so a test can still read what was
    // shown after the text has gone.
    ASSERT_EQ(m->requests().size(), 1u);
    EXPECT_EQ(m->requests()[0].text, "-12");
}

TEST_F(BattleTest, StarsLightOneAfterAnotherThenFinish) {
    GameObject& g = create_object("Stars");
    std::vector<GameObject*> stars;
    for (int i = 0; i < 3; ++i) stars.push_back(&create_object("Star", &g.transform()));
    auto* src = g.add_component<AudioSource>();
    // Otherwise the source could start a sound of its own and upset the count of played clips.
    src->play_on_awake = false;
    auto* fx = g.add_component<StarEffect>();
    for (auto* s : stars) fx->stars.emplace_back(s);
    fx->sounds = {AudioClip::make("star", 0.2f)};
    fx->source = src;
    fx->interval = 0.3f;
    audio::clear_played();
    // With an interval of 0.3 s the first star lights by 0.32 s and the second by 0.66 s. The
    // third stays dark because only two were asked for, and 0.1 s later the effect is finished.
    fx->Play(2);
    EXPECT_FALSE(stars[0]->active_self());
    EXPECT_FALSE(fx->finished());
    run(0.32);
    EXPECT_TRUE(stars[0]->active_self());
    EXPECT_FALSE(stars[1]->active_self());
    run(0.34);
    EXPECT_TRUE(stars[1]->active_self());
    EXPECT_FALSE(stars[2]->active_self());
    run(0.1);
    EXPECT_TRUE(fx->finished());
    // There is one sound per lit star, although the list holds a single clip.
    EXPECT_EQ(audio::played().size(), 2u);
    fx->Play(0);  // resets: every star out, then finished at once
    EXPECT_FALSE(stars[0]->active_self());
    run(0.05);
    EXPECT_TRUE(fx->finished());
}

TEST_F(BattleTest, TailContactsHitOnlyWhileAttackingAndOncePerFrame) {
    Unit& u = bare_unit("Knight");
    // No object carries this tag, so the unit finds no target and starts no attack of its own
    // during the first step.
    u.attackTag = "Nobody";
    GameObject& tail = create_object("Tail", &u.transform());
    tail.add_component<Tail>();
    EXPECT_TRUE(u.HasTail());
    auto* an = u.game_object().add_component<Animator>();
    an->set_controller(Resources::load<AnimatorController>("Animators/Unit"));
    u.set_enabled(true);
    Engine::step(kFrame);
    // From here on the foe's tag counts as hostile, which leaves the attacking state as the only
    // thing that decides whether a contact hurts.
    u.attackTag = "Enemy";
    Unit& foe = bare_unit("Enemy", Vec3(0, 0, -1));
    foe.lives = 100;
    auto* c = foe.game_object().add_component<BoxCollider>();
    u.OnTailHit(*c, Vec3());
    EXPECT_FLOAT_EQ(foe.lives, 100);  // not attacking
    an->set_bool("Attacking", true);
    Engine::step(kFrame);  // the end of the frame takes the animator's "Attacking"
    dice.install();
    // Values for two hits are queued, 10 for the damage and 22 for the text size. A wrongly
    // accepted second contact would thus take the lives to 80 instead of running out of dice.
    dice.floats = {10, 10};
    dice.ints = {22, 22};
    u.OnTailHit(*c, Vec3());
    u.OnTailHit(*c, Vec3());  // the same frame: once
    EXPECT_FLOAT_EQ(foe.lives, 90);
}

TEST_F(BattleTest, AnAreaAttackHitsEachEnemyInRangeOnceAndNeverItsOwnSide) {
    Unit& a = bare_unit("Knight");
    a.AttackType = Unit::DinoAttackType::Area;
    a.AreaAttackRadius = 4;
    a.game_object().add_component<Animator>()->set_controller(Resources::load<AnimatorController>("Animators/Unit"));
    // From the attacker at the origin the distances are 0.6, about 2.2, 9 and 1. The radius of 4
    // leaves out only "far", and "friend_" is within reach but shares the attacker's tag.
    Unit* near = &bare_unit("Enemy", Vec3(0, 0, 0.6f));
    Unit* side = &bare_unit("Enemy", Vec3(2, 0, 1));
    Unit* far = &bare_unit("Enemy", Vec3(0, 0, 9));
    Unit* friend_ = &bare_unit("Knight", Vec3(-1, 0, 0));
    for (Unit* u : {near, side, far, friend_}) {
        u->lives = 1000;
        u->attackTag = "Nobody";
        u->game_object().add_component<BoxCollider>();
        // Two colliders on one unit: still one hit.
        create_object("Extra", &u->transform()).add_component<BoxCollider>();
        u->set_enabled(true);
    }
    a.set_enabled(true);
    run(0.62);  // one attack: started at once, its moment at half of the 1 s loop
    // Area attack on Normal armour: factor 0.8 of 10.
    EXPECT_FLOAT_EQ(near->lives, 992);
    // One hit takes 10 x 0.8 = 8. Counting both colliders of a unit would leave 984.
    EXPECT_FLOAT_EQ(side->lives, 992);
    EXPECT_FLOAT_EQ(far->lives, 1000);
    EXPECT_FLOAT_EQ(friend_->lives, 1000);
}

}  // namespace

namespace {

TEST_F(BattleTest, TheHeadAimsAtItsTargetAndTiltsAwayFromAnAllyInFront) {
    // The layer needs its name before awake() runs below, so that the controller can look it up by
    // that name.
    layers::set_name(9, "HeadObstacles");
    GameObject& u = create_object("Unit");
    u.set_tag("Knight");
    u.add_component<Unit>();
    GameObject& neck = create_object("Neck", &u.transform());
    GameObject& head = create_object("Head", &neck.transform());
    head.transform().set_local_position(Vec3(0, 0, 1));
    GameObject& ik_target = create_object("IKTarget", &u.transform());
    ik_target.transform().set_local_position(Vec3(0, 0, 2));
    GameObject& tilt = create_object("Tilt", &u.transform());
    tilt.transform().set_local_position(Vec3(3, 0, 2));
    tilt.add_component<TiltTarget>();
    GameObject& ray = create_object("Ray", &u.transform());
    auto* ik = u.add_component<CCDIK>();
    ik->bones = {&neck.transform(), &head.transform()};
    auto* h = u.add_component<HeadIKController>();
    h->IKTarget = &ik_target.transform();
    h->RaycastOrigin = &ray.transform();
    h->RaycastDistance = 2;
    h->awake();  // the fields above are set after its creation
    Engine::step(kFrame);
    EXPECT_FALSE(ik->enabled());  // neither aiming nor tilting
    GameObject& aim = create_object("Aim");
    aim.transform().set_position(Vec3(0, 0, 10));
    h->SetTarget(&aim.transform());
    Engine::step(kFrame);
    EXPECT_TRUE(ik->enabled());
    EXPECT_EQ(ik->target.get(), &ik_target.transform());
    Vec3 before = ik_target.transform().position();
    run(0.5);
    // The IK target starts about 2 in front of the unit and the aim is at 10, so its z has to grow
    // while it follows.
    EXPECT_GT(ik_target.transform().position().z, before.z);  // moving towards the aim
    // An ally's head-obstacle collider in front: the head tilts towards the tilt target.
    GameObject& ally = create_object("Ally");
    ally.set_tag("Knight");
    ally.add_component<Unit>();
    GameObject& box = create_object("Obstacle", &ally.transform());
    // The collider and its layer are on a child, while the tag and the Unit are on the parent, so
    // an ally is recognised through the object above the collider that was struck. At 1.5 it
    // stands within the ray's length of 2.
    box.set_layer(9);
    box.add_component<BoxCollider>();
    ally.transform().set_position(Vec3(0, 0, 1.5f));
    Engine::step(kFrame);
    EXPECT_TRUE(h->m_Tilting);
    // The tilt target is 3 to the side, so a growing x shows the head leaning that way and not
    // just moving forward.
    float x0 = ik_target.transform().position().x;
    run(0.5);
    EXPECT_GT(ik_target.transform().position().x, x0);
    // Reset and disabled: the solver is off.
    destroy_immediate(&ally);
    h->ResetState();
    Engine::step(kFrame);
    EXPECT_FALSE(ik->enabled());
    h->SetTarget(&aim.transform());
    // No step runs after this: with an aim set again, disabling the controller must by itself
    // leave the solver off.
    h->set_enabled(false);
    EXPECT_FALSE(ik->enabled());
}

}  // namespace
