// The battle's dice and its damage rules. Every draw of the battle rules goes through `dice`, so a
// test can script the draws and check each ability against its numbers.
#pragma once
#include <array>
#include <functional>

class Unit;

namespace battle::dice {
// A whole number in [lo, hi_exclusive).
int range(int lo, int hi_exclusive);
// A float in [lo, hi], both ends included.
float range(float lo, float hi);
// A float in [0, 1].
float value();

// Tests: a source of draws to use instead of the engine's generator (null: the engine's again).
struct Source {
    std::function<int(int, int)> ints;
    std::function<float(float, float)> floats;
    std::function<float()> values;
};
void set_source(Source s);
void reset_source();
}  // namespace battle::dice

// The damage of one hit: random damage from the attacker's upgraded range, the factor of the pair
// (target armour type, attacker attack type) and the target's upgraded armour value.
class AttackManager {
public:
    static const std::array<float, 11> ArmorValues;
    // 1 for values outside the enums.
    static float DamageFactor(int targetArmorType, int attackerAttackType);
    // The armour value of an `ArmorStrength` (clamped into 0..10).
    static float ArmorValue(int armorStrength);
    static float ComputeAttackDamage(const Unit& attacker, const Unit& attacked);

private:
    static float GetRandomDamage(const Unit& attacker);
};
