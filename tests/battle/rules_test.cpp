// Damage rules, abilities, auras, the attack moment, targeting and death of battle units.
#include <cmath>

#include "battle/effects.h"
#include "battle/placement.h"
#include "battle_fixture.h"
#include "platform/floating_text.h"
#include "platform/navigation.h"
#include "platform/animation.h"

using namespace eng;
using battle_test::BattleTest;

namespace {

using A = Unit::DinoAttackType;
using R = Unit::DinoArmorType;

TEST(DamageTable, ArmourTimesAttackFactors) {
    struct Case {
        int armor, attack;
        float factor;
    };
    const Case cases[] = {
        {0, 0, 0.7f}, {0, 1, 1.0f}, {0, 2, 1.5f},  // Weak armour
        {1, 0, 1.2f}, {1, 1, 1.0f}, {1, 2, 0.8f},  // Normal armour
        {2, 0, 1.5f}, {2, 1, 0.6f}, {2, 2, 1.2f},  // Armored
        {3, 0, 1.0f}, {0, 3, 1.0f}, {-1, 1, 1.0f}, {7, 9, 1.0f},  // outside the enums
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AttackManager::DamageFactor(c.armor, c.attack), c.factor) << c.armor << "," << c.attack;
}

TEST(DamageTable, ArmourValuesAndTheUpgradeRule) {
    const float values[11] = {0, 0.02f, 0.05f, 0.07f, 0.09f, 0.11f, 0.12f, 0.13f, 0.14f, 0.15f, 0.16f};
    for (int i = 0; i <= 10; ++i) EXPECT_FLOAT_EQ(AttackManager::ArmorValues[static_cast<size_t>(i)], values[i]) << i;
    EXPECT_FLOAT_EQ(AttackManager::ArmorValue(-3), 0);     // clamped
    EXPECT_FLOAT_EQ(AttackManager::ArmorValue(14), 0.16f);  // clamped
    EXPECT_FLOAT_EQ(Unit::GetUpgradedValue(10, 0), 10);
    EXPECT_FLOAT_EQ(Unit::GetUpgradedValue(10, 2), 12);
    EXPECT_FLOAT_EQ(Unit::GetUpgradedValue(20, 9), 38);
}

TEST_F(BattleTest, WorkedDamageExamples) {
    dice.install();
    // Level 2 attacker, damage 10-20, Normal attack; Armored level-0 target with ArmorStrength 5.
    Unit& attacker = bare_unit("Knight");
    attacker.minDamage = 10;
    attacker.maxDamage = 20;
    attacker.AttackType = A::Normal;
    attacker.SetLevel(2);
    Unit& target = bare_unit("Enemy");
    target.ArmorType = R::Armored;
    target.ArmorStrength = 5;
    dice.floats = {12};
    EXPECT_NEAR(AttackManager::ComputeAttackDamage(attacker, target), 12 * 0.6f * (1 - 0.11f), 1e-4);
    ASSERT_EQ(dice.float_asks.size(), 1u);
    EXPECT_FLOAT_EQ(dice.float_asks[0].first, 12);
    EXPECT_FLOAT_EQ(dice.float_asks[0].second, 24);
    dice.floats = {24};
    EXPECT_NEAR(AttackManager::ComputeAttackDamage(attacker, target), 24 * 0.6f * (1 - 0.11f), 1e-4);

    // A level-9 target with ArmorStrength 10 takes 0.696 of the raw damage; at level 0, 0.84.
    target.ArmorType = R::Normal;
    target.ArmorStrength = 10;
    attacker.SetLevel(0);
    attacker.minDamage = attacker.maxDamage = 100;
    target.SetLevel(9);
    dice.floats = {100};
    EXPECT_NEAR(AttackManager::ComputeAttackDamage(attacker, target), 69.6f, 1e-3);
    target.SetLevel(0);
    dice.floats = {100};
    EXPECT_NEAR(AttackManager::ComputeAttackDamage(attacker, target), 84.0f, 1e-3);
}

struct AbilityTest : BattleTest {
    Unit* attacker = nullptr;
    Unit* target = nullptr;
    FloatingTextManager* texts = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        texts = create_object("Texts").add_component<FloatingTextManager>();
        attacker = &bare_unit("Knight", Vec3(0, 0, 0));
        target = &bare_unit("Enemy", Vec3(50, 0, 0));
        attacker->attackTag = target->attackTag = "Nobody";  // both stand still: no target
        attacker->set_enabled(true);
        target->set_enabled(true);
        Engine::step(battle_test::kFrame);  // their start steps find the text manager
        dice.install();
    }
};

TEST_F(AbilityTest, CriticalHitsTripleAndTwoOfThemGiveNine) {
    struct Case {
        std::vector<Unit::AttackAbilityType> abilities;
        std::deque<int> draws;  // ability draws, then the text size
        float lives_after;
        const char* text;
    };
    using T = Unit::AttackAbilityType;
    const Case cases[] = {
        {{}, {23}, 90, "-10"},
        {{T::CriticalAttack}, {15, 22}, 70, "-30"},   // 15 < 16: critical
        {{T::CriticalAttack}, {16, 24}, 90, "-10"},   // 16: no
        {{T::CriticalAttack, T::CriticalAttack}, {0, 3, 22}, 10, "-90"},
        {{T::CriticalAttack, T::CriticalAttack}, {50, 3, 22}, 70, "-30"},
    };
    for (const Case& c : cases) {
        target->lives = 100;
        attacker->AttackAbilities = c.abilities;
        dice.ints = c.draws;
        dice.floats = {10};
        texts->clear_requests();
        attacker->DealDamage(*target, Vec3(1, 2, 3));
        EXPECT_FLOAT_EQ(target->lives, c.lives_after) << c.text;
        ASSERT_EQ(texts->requests().size(), 1u);
        const FloatingTextRequest& r = texts->requests()[0];
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.size, c.draws.back());
        EXPECT_EQ(r.color, Color::green());  // the player's hit on an enemy
        EXPECT_FLOAT_EQ(r.offset, 3);
        EXPECT_FLOAT_EQ(r.extra_delay, 2);
        EXPECT_EQ(r.target.get(), &target->transform());
    }
    // An enemy's hit on the player's unit is red.
    dice.ints = {22};
    dice.floats = {10};
    texts->clear_requests();
    target->AttackAbilities.clear();
    target->DealDamage(*attacker, Vec3());
    ASSERT_EQ(texts->requests().size(), 1u);
    EXPECT_EQ(texts->requests()[0].color, Color::red());
}

TEST_F(AbilityTest, FreezeLastsTwoSecondsAndRestarts) {
    attacker->AttackAbilities = {Unit::AttackAbilityType::Paralyze};
    dice.ints = {5, 22};
    dice.floats = {10};
    double t0 = Time::time();
    attacker->DealDamage(*target, Vec3());
    EXPECT_NEAR(target->ParalyzeEndTime(), t0 + 2, 1e-4);
    run(1.0);
    dice.ints = {0, 22};
    dice.floats = {10};
    double t1 = Time::time();
    attacker->DealDamage(*target, Vec3());
    EXPECT_NEAR(target->ParalyzeEndTime(), t1 + 2, 1e-4);  // the second freeze restarts the 2 s
    // No freeze drawn (16 or above): the end time stays.
    dice.ints = {16, 22};
    dice.floats = {10};
    attacker->DealDamage(*target, Vec3());
    EXPECT_NEAR(target->ParalyzeEndTime(), t1 + 2, 1e-4);
}

TEST_F(AbilityTest, DiversionTakesTheHitToZeroButKeepsADrawnFreeze) {
    attacker->AttackAbilities = {Unit::AttackAbilityType::Paralyze};
    target->DefenseAbilities = {Unit::DefenseAbilityType::AttackDiversion};
    dice.ints = {3, 7};  // freeze drawn, diversion drawn
    dice.floats = {10};
    double t0 = Time::time();
    attacker->DealDamage(*target, Vec3());
    EXPECT_FLOAT_EQ(target->lives, 100);
    EXPECT_TRUE(texts->requests().empty());  // nothing shown
    EXPECT_NEAR(target->ParalyzeEndTime(), t0 + 2, 1e-4);
    dice.ints = {90, 16, 22};  // no freeze, no diversion
    dice.floats = {10};
    attacker->DealDamage(*target, Vec3());
    EXPECT_FLOAT_EQ(target->lives, 90);
}

// Every ability draw is a whole number from 0 to 99, and the damage text's size one from 22 to 24.
TEST_F(AbilityTest, AbilityAndTextSizeDrawsUseTheirRanges) {
    attacker->AttackAbilities = {Unit::AttackAbilityType::CriticalAttack, Unit::AttackAbilityType::Paralyze};
    target->DefenseAbilities = {Unit::DefenseAbilityType::AttackDiversion};
    dice.ints = {50, 50, 50, 23};  // nothing drawn, then the text size
    dice.floats = {10};
    dice.int_asks.clear();
    attacker->DealDamage(*target, Vec3());
    const std::vector<std::pair<int, int>> asks = {{0, 100}, {0, 100}, {0, 100}, {22, 25}};
    EXPECT_EQ(dice.int_asks, asks);
    EXPECT_FLOAT_EQ(target->lives, 90);
}

TEST_F(BattleTest, RegenerationAddsOnePercentASecondUpToTheStartingLives) {
    Unit& u = bare_unit("Knight");
    u.attackTag = "Nobody";
    u.lives = 200;
    u.DefenseAbilities = {Unit::DefenseAbilityType::RegenerateLives};
    u.set_enabled(true);
    Engine::step(battle_test::kFrame);  // start: delta 2 per second, cap 200
    u.lives = 150;
    run(1.0);
    EXPECT_NEAR(u.lives, 152, 0.1);
    run(40);
    EXPECT_GE(u.lives, 200);
    EXPECT_LT(u.lives, 200.05);  // at most one frame's gain past the cap
}

TEST_F(BattleTest, AurasAreSetNotMultipliedAndResetAtTheStart) {
    ground();
    Unit& a = bare_unit("Knight", Vec3(0, 0, 0));
    Unit& b = bare_unit("Knight", Vec3(3, 0, 0));
    Unit& c = bare_unit("Knight", Vec3(6, 0, 0));
    for (Unit* u : {&a, &b, &c}) {
        u->attackTag = "Nobody";
        u->game_object().add_component<NavMeshAgent>();
    }
    a.SpeedAura = b.SpeedAura = true;
    a.AttackSpeedAura = true;
    Unit::ResetAuras();
    for (Unit* u : {&a, &b, &c}) u->set_enabled(true);  // one call for the side, as the battle start does
    EXPECT_FLOAT_EQ(Unit::s_SpeedMultipliersByTag["Knight"], 1.05f);
    EXPECT_FLOAT_EQ(Unit::s_AttackIntervalMultiplierByTag["Knight"], 0.95f);
    EXPECT_FLOAT_EQ(Unit::s_SpeedMultipliersByTag["Enemy"], 1);
    Engine::step(battle_test::kFrame);
    EXPECT_FLOAT_EQ(c.agent->speed, 10.5f);  // Medium 10 x 1.05, not x 1.1025
    EXPECT_FLOAT_EQ(c.m_AttackInterval, 1.9f);  // Normal 2 x 0.95
    Unit::ResetAuras();
    EXPECT_FLOAT_EQ(Unit::s_SpeedMultipliersByTag["Knight"], 1);
    EXPECT_FLOAT_EQ(Unit::s_AttackIntervalMultiplierByTag["Knight"], 1);
}

TEST(AttackingStateTest, OneAttackEventPerLoopAfterTheHitMoment) {
    AttackingState s;
    s.AttackNormalizedTime = 0.5f;
    s.enter();
    struct Step {
        float t;
        bool attack, finished;
    };
    const Step steps[] = {
        {0.1f, false, false}, {0.45f, false, false}, {0.55f, true, false}, {0.8f, false, false},
        {0.99f, false, false}, {1.05f, false, true},  // wrapped: finished, may trigger again
        {1.4f, false, false}, {1.6f, true, false}, {1.7f, false, false}, {2.2f, false, true},
        {2.51f, true, false},
    };
    for (const Step& st : steps) {
        s.update(st.t);
        EXPECT_EQ(s.PopAttackEvent(), st.attack) << st.t;
        EXPECT_EQ(s.PopFinishedEvent(), st.finished) << st.t;
    }
    // Leaving the state clears a pending attack event.
    s.enter();
    s.update(0.1f);
    s.update(0.7f);
    s.exit();
    EXPECT_FALSE(s.PopAttackEvent());
}

TEST_F(BattleTest, NearestTargetAndABodyMeansNoTarget) {
    Unit& k = bare_unit("Knight", Vec3(0, 0, 0));
    Unit& far = bare_unit("Enemy", Vec3(10, 0, 0));
    Unit& near = bare_unit("Enemy", Vec3(4, 0, 3));
    bare_unit("Enemy", Vec3(-7, 0, 0));
    EXPECT_EQ(k.findCurrentTarget(), &near.transform());
    near.lives = 0;
    near.set_enabled(true);
    Engine::step(battle_test::kFrame);  // its death routine starts; the body stays
    ASSERT_TRUE(near.Dead());
    EXPECT_EQ(k.findCurrentTarget(), nullptr);  // the nearest is a body: wander
    (void)far;
}

TEST_F(BattleTest, SpreadSharesTheEnemiesAndSkipsBodies) {
    Unit& k1 = bare_unit("Knight", Vec3(0, 0, 0));
    Unit& k2 = bare_unit("Knight", Vec3(0, 0, 1));
    Unit& e1 = bare_unit("Enemy", Vec3(5, 0, 0));
    Unit& e2 = bare_unit("Enemy", Vec3(8, 0, 0));
    k1.spread = k2.spread = true;
    k1.currentTarget = k1.findCurrentTarget();
    EXPECT_EQ(k1.currentTarget.get(), &e1.transform());
    k2.currentTarget = k2.findCurrentTarget();
    EXPECT_EQ(k2.currentTarget.get(), &e2.transform());  // e1 already has its one attacker
    EXPECT_EQ(k2.maxAlliesPerEnemy, 1);
    // Both targets taken by others: the tolerance grows to 2.
    Unit& k3 = bare_unit("Knight", Vec3(0, 0, 2));
    k3.spread = true;
    EXPECT_EQ(k3.findCurrentTarget(), &e1.transform());
    EXPECT_EQ(k3.maxAlliesPerEnemy, 2);

    // Only bodies left: none at once, without the endless search.
    for (Unit* e : {&e1, &e2}) {
        e->lives = 0;
        e->set_enabled(true);
    }
    Engine::step(battle_test::kFrame);
    log::clear();
    Unit& k4 = bare_unit("Knight", Vec3(0, 0, 3));
    k4.spread = true;
    EXPECT_EQ(k4.findCurrentTarget(), nullptr);
    EXPECT_EQ(k4.maxAlliesPerEnemy, 1);
    EXPECT_FALSE(log::contains("Infinite loop"));
}

TEST_F(BattleTest, DeathBookkeepingOfBothSides) {
    GameObject& cpo = create_object("Controller");
    auto* cp = cpo.add_component<CharacterPlacement>();
    prefs::set_int("zt_a", 3);
    Unit& mine = bare_unit("Knight");
    mine.SetShopItemId("a");
    mine.SetIcon("Icons/Small");
    mine.attackTag = "Nobody";
    Unit& theirs = bare_unit("Enemy", Vec3(30, 0, 0));
    theirs.attackTag = "Nobody";
    mine.lives = 0.5f;
    theirs.lives = 0;
    mine.set_enabled(true);
    theirs.set_enabled(true);
    Engine::step(battle_test::kFrame);
    EXPECT_TRUE(mine.Dead());
    EXPECT_TRUE(theirs.Dead());
    EXPECT_EQ(prefs::get_int("zt_a"), 2);  // lost for good
    EXPECT_EQ(cp->m_KilledEnemyCount, 1);
    ASSERT_EQ(CharacterPlacement::s_CasualtiesById.size(), 1u);
    EXPECT_EQ(CharacterPlacement::s_CasualtiesById[0], (std::pair<std::string, int>("a", 1)));
    ASSERT_EQ(CharacterPlacement::s_Casualties.size(), 1u);
    EXPECT_EQ(CharacterPlacement::s_Casualties[0].first, "Icons/Small");
    // Bodies keep their tags for 3 s, then go.
    run(2.5);
    EXPECT_EQ(find_all_with_tag("Knight").size(), 1u);
    EXPECT_EQ(find_all_with_tag("Enemy").size(), 1u);
    run(1.0);
    EXPECT_TRUE(find_all_with_tag("Knight").empty());
    EXPECT_TRUE(find_all_with_tag("Enemy").empty());
    EXPECT_EQ(prefs::get_int("zt_a"), 2);  // an enemy's death touches no owned unit
}

TEST_F(BattleTest, AFrozenUnitBelowOneLifeDiesAtOnce) {
    Unit& u = bare_unit("Enemy");
    u.attackTag = "Nobody";
    u.set_enabled(true);
    Engine::step(battle_test::kFrame);
    u.Paralyze();
    run(0.5);
    EXPECT_FALSE(u.Dead());
    u.lives = 0.2f;
    Engine::step(battle_test::kFrame);
    EXPECT_TRUE(u.Dead());
}

}  // namespace

namespace {

// Two bare units face to face, half a metre apart; the attacker has an animator of the given controller.
struct MeleeTest : BattleTest {
    Unit* attacker = nullptr;
    Unit* target = nullptr;
    void make(const char* controller) {
        attacker = &bare_unit("Knight", Vec3(0, 0, 0));
        target = &bare_unit("Enemy", Vec3(0, 0, 0.5f));
        target->attackTag = "Nobody";
        target->lives = 1000;
        auto* an = attacker->game_object().add_component<Animator>();
        an->set_controller(Resources::load<AnimatorController>(controller));
        attacker->AttackType = Unit::DinoAttackType::Weak;  // one attack start a second
        attacker->set_enabled(true);
        target->set_enabled(true);
    }
};

TEST_F(MeleeTest, HitsLandOnceALoopAtTheAnimationMoment) {
    make("Animators/Unit");
    run(0.4);
    EXPECT_FLOAT_EQ(target->lives, 1000);  // the attack started, its hit moment (0.5 of 1 s) not yet
    run(0.2);
    EXPECT_FLOAT_EQ(target->lives, 988);  // 10 x 1.2 a hit: a Weak attack on Normal armour
    run(1.0);
    EXPECT_FLOAT_EQ(target->lives, 976);
}

TEST_F(MeleeTest, AnAnimatorWithoutTheAttackStateDealsNoHitsAndSaysSoOnce) {
    make("Animators/NoHit");
    run(3);
    EXPECT_FLOAT_EQ(target->lives, 1000);
    int said = 0;
    for (auto& l : log::lines()) said += l.text.find("has no AttackingState") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(BattleTest, AUnitWithoutMouthHitsWhereItsTargetStands) {
    Unit& a = bare_unit("Knight");
    a.attackTag = "Nobody";
    a.set_enabled(true);
    Engine::step(battle_test::kFrame);
    EXPECT_TRUE(log::contains("Knight unit"));  // no "jaw1" and no tail: its name is logged
    EXPECT_FALSE(a.Mouth);
}

TEST_F(BattleTest, HitPoolShowsTenAtOnceAndEffectsEndThemselves) {
    GameObject& p = create_object("Particles");
    p.set_active(false);
    auto* parts = p.add_component<Particles>();
    parts->HitEffect = Resources::load<Template>("Effects/Hit");
    parts->FreezeEffect = Resources::load<Template>("Effects/Freeze");
    p.set_active(true);
    ASSERT_EQ(parts->m_HitEffectPool.size(), 10u);
    for (int i = 0; i < 11; ++i) Particles::PlayHitEffect(Vec3(static_cast<float>(i), 0, 0));
    int active = 0;
    for (auto& e : parts->m_HitEffectPool) active += e->active_self();
    EXPECT_EQ(active, 10);  // the eleventh found the pool full
    run(0.3);
    active = 0;
    for (auto& e : parts->m_HitEffectPool) active += e->active_self();
    EXPECT_EQ(active, 0);  // DeactivateDelayed with Delay 0.2 put them back
    Particles::PlayFreezeEffect(Vec3(1, 2, 3));
    Engine::step(battle_test::kFrame);
    EXPECT_NE(find_object("Freeze(Clone)"), nullptr);
    run(1.1);
    EXPECT_EQ(find_object("Freeze(Clone)"), nullptr);  // DeleteParticles after 1 s
    // While the game stands still, a delayed deactivation waits.
    Particles::PlayHitEffect(Vec3());
    Time::set_time_scale(0);
    run(1);
    active = 0;
    for (auto& e : parts->m_HitEffectPool) active += e->active_self();
    EXPECT_EQ(active, 1);
    Time::set_time_scale(1);
}

}  // namespace
