/*
 * Works out the damage of one hit, taking its random part from draws that a scripted source can
 * replace. ComputeAttackDamage multiplies the draw by a factor for the armour and attack pair,
 * then takes off the target's armour share. The source is one static object shared by the whole
 * program, so a script stays in force until it is set again or reset.
 */
#include "battle/rules.h"

#include <algorithm>

#include "battle/unit.h"
#include "platform/engine.h"

namespace battle::dice {
namespace {
Source& source() {
    static Source s;
    return s;
}
}  // namespace

int range(int lo, int hi_exclusive) {
    // Each kind of draw falls back by itself: a source that scripts only `ints` leaves both float
    // draws to the engine.
    if (source().ints) return source().ints(lo, hi_exclusive);
    return eng::Random::range(lo, hi_exclusive);
}
float range(float lo, float hi) {
    if (source().floats) return source().floats(lo, hi);
    return eng::Random::range(lo, hi);
}
float value() {
    if (source().values) return source().values();
    return eng::Random::value();
}
void set_source(Source s) { source() = std::move(s); }
void reset_source() { source() = Source{}; }
}  // namespace battle::dice

const std::array<float, 11> AttackManager::ArmorValues = {0,    0.02f, 0.05f, 0.07f, 0.09f, 0.11f,
                                                          0.12f, 0.13f, 0.14f, 0.15f, 0.16f};

float AttackManager::DamageFactor(int armor, int attack) {
    // Rows: target Weak, Normal, Armored; columns: attack Weak, Normal, Area.
    static const float table[3][3] = {{0.7f, 1.0f, 1.5f}, {1.2f, 1.0f, 0.8f}, {1.5f, 0.6f, 1.2f}};
    if (armor < 0 || armor > 2 || attack < 0 || attack > 2) return 1;
    return table[armor][attack];
}

float AttackManager::ArmorValue(int strength) {
    return ArmorValues[static_cast<size_t>(std::clamp(strength, 0, 10))];
}

float AttackManager::GetRandomDamage(const Unit& attacker) {
    return battle::dice::range(Unit::GetUpgradedValue(attacker.minDamage, attacker.Level()),
                               Unit::GetUpgradedValue(attacker.maxDamage, attacker.Level()));
}

// Example: a draw of 10 by a Normal attack on an Armored target has factor 0.6; with an upgraded
// armour of 0.1 the hit is 10 * 0.6 * 0.9 = 5.4.
float AttackManager::ComputeAttackDamage(const Unit& attacker, const Unit& attacked) {
    float base = GetRandomDamage(attacker);
    float factor = DamageFactor(static_cast<int>(attacked.ArmorType), static_cast<int>(attacker.AttackType));
    float armour = Unit::GetUpgradedValue(ArmorValue(attacked.ArmorStrength), attacked.Level());
    return base * factor * (1 - armour);
}
