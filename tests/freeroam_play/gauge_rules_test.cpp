// The stamina and power-up gauges' numbers: thresholds, rates and the values the operations set.
#include "fixture.h"

using namespace freeroam_test;
using Skripty::Player::CatMovementStates;
using Skripty::Player::PowerUp;
using Skripty::Player::Stamina;

TEST_F(PlayTest, StaminaAndPowerUpThresholdsAndRates) {
    eng::GameObject& g = eng::create_object("Gauges");
    auto* s = g.add_component<Stamina>();
    EXPECT_FLOAT_EQ(s->regenerationSpeed, 0.1f);
    EXPECT_FLOAT_EQ(s->chargedValue, 0.99f);
    auto* p = g.add_component<PowerUp>();
    EXPECT_FLOAT_EQ(p->regenerationSpeed, 0.1f);
    frames(1);  // start-up of both gauges
    EXPECT_FLOAT_EQ(s->value(), 1);
    EXPECT_FLOAT_EQ(p->value(), 0);
    EXPECT_FLOAT_EQ(p->regenerationSpeed, 0.04f);

    // The stamina ends once it passes 0.99, and is then full.
    struct Case {
        float value;
        bool ends;
    };
    for (const Case& c : {Case{0.985f, false}, Case{0.99f, false}, Case{0.992f, true}}) {
        s->flag = true;
        s->set_value(c.value);
        EXPECT_EQ(!s->flag, c.ends) << c.value;
        EXPECT_FLOAT_EQ(s->value(), c.ends ? 1.0f : c.value) << c.value;
    }
    // The power-up ends at 0.01 or below, and is then empty.
    for (const Case& c : {Case{0.02f, false}, Case{0.011f, false}, Case{0.01f, true}}) {
        p->flag = true;
        p->set_value(c.value);
        EXPECT_EQ(!p->flag, c.ends) << c.value;
        EXPECT_FLOAT_EQ(p->value(), c.ends ? 0.0f : c.value) << c.value;
    }

    // Punches need more than 0.1, running more than 0.05.
    s->flag = false;
    for (float v : {0.1f, 0.11f, 0.05f, 0.06f}) {
        s->set_value(v);
        EXPECT_EQ(s->CanPunch(), v > 0.1f) << v;
        EXPECT_EQ(s->CanRun(), v > 0.05f) << v;
    }
    s->set_value(0.5f);
    s->OnPunch(3);
    EXPECT_FLOAT_EQ(s->value(), 0.2f);
    s->OnPunch();
    EXPECT_FLOAT_EQ(s->_modifier, -0.05f);
    s->OnAttackStart();
    EXPECT_FLOAT_EQ(s->value(), 0.1f);
    s->OnAttackEnd();
    EXPECT_FLOAT_EQ(s->_modifier, 0.5f);
    s->OnPowerUpStart();
    EXPECT_FLOAT_EQ(s->regenerationSpeed, 0.5f);
    s->OnPowerUpEnd();
    EXPECT_FLOAT_EQ(s->regenerationSpeed, 0);

    // Standing still refills at 0.02, walking at 0.01; running and jumping keep the rate, and so
    // does anything while in a jump.
    s->OnMovementStateChange(CatMovementStates::Idle);
    EXPECT_FLOAT_EQ(s->_modifier, 0.02f);
    s->OnMovementStateChange(CatMovementStates::Run);
    EXPECT_FLOAT_EQ(s->_modifier, 0.02f);
    s->OnMovementStateChange(CatMovementStates::Walk);
    EXPECT_FLOAT_EQ(s->_modifier, 0.01f);
    s->isInJump = true;
    s->OnMovementStateChange(CatMovementStates::Idle);
    EXPECT_FLOAT_EQ(s->_modifier, 0.01f);
}
