// A battle unit, on either side: asleep until the battle starts, then it picks a target, chases it on
// the navigation mesh, turns to it and hits it at a fixed moment of its attack animation (or by tail
// contact, or in an area), wanders without a target, and dies below one life.
#pragma once
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/engine.h"

namespace eng {
class AudioClip;
class AudioSource;
class NavMeshAgent;
class ParticleSystem;
class Collider;
class FloatingTextManager;
class Sprite;
class Template;
class CCDIK;
}  // namespace eng

class WalkArea;
class AttackingState;

class Unit : public eng::Behaviour {
public:
    enum class MovementSpeed { Slow = 0, Medium = 1, Fast = 2 };
    enum class DinoArmorType { Weak = 0, Normal = 1, Armored = 2 };
    enum class DinoAttackType { Weak = 0, Normal = 1, Area = 2 };
    enum class AttackAbilityType { CriticalAttack = 0, Paralyze = 1 };
    enum class DefenseAbilityType { AttackDiversion = 0, RegenerateLives = 1 };

    // Editor values.
    std::vector<std::shared_ptr<eng::AudioClip>> DeathSounds;
    std::vector<std::shared_ptr<eng::AudioClip>> AttackSounds;
    float AttackRotation = 0;
    float RotationLerp = 1;
    std::string Name = "_NAME_";
    float lives = 0;
    std::string attackTag;
    std::shared_ptr<eng::Template> ragdoll;  // not used by the battle
    eng::Ref<eng::Transform> Mouth;
    int ArmorStrength = 0;
    float AttackDamageNormalizedTime = 0.5f;
    float minDamage = 0, maxDamage = 0;
    bool SpeedAura = false, AttackSpeedAura = false;
    std::vector<AttackAbilityType> AttackAbilities;
    std::vector<DefenseAbilityType> DefenseAbilities;
    MovementSpeed Speed = MovementSpeed::Medium;
    DinoArmorType ArmorType = DinoArmorType::Weak;
    DinoAttackType AttackType = DinoAttackType::Weak;
    float AreaAttackRadius = 4;

    // Battle state.
    eng::Ref<eng::Transform> currentTarget;
    bool spread = false;
    eng::Ref<eng::NavMeshAgent> agent;
    float startLives = 0;
    float defaultStoppingDistance = 0;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::AudioSource> source;
    eng::Vec3 randomTarget;
    eng::Ref<WalkArea> area;
    eng::Ref<eng::ParticleSystem> dustEffect;
    int maxAlliesPerEnemy = 1;
    float m_AttackInterval = 2;
    float currentTargetRadius = 0;

    static constexpr float DefaultSpeed = 10;
    static constexpr float DefaultAttackInterval = 2;
    static std::map<std::string, float, std::less<>> s_SpeedMultipliersByTag;
    static std::map<std::string, float, std::less<>> s_AttackIntervalMultiplierByTag;

    // The object's unit, or the unit on the `Dino` template of its skin-variant wrapper (read from the
    // template without making an object; cached per template). Null when neither has one.
    static Unit* GetUnit(eng::GameObject* g);
    static float GetUpgradedValue(float value, int level) { return value * (1 + 0.1f * static_cast<float>(level)); }
    static void ResetAuras();

    std::string GetDescription(int level) const;
    std::string GetAbilitiesDescription(int level) const;
    float GetSpeed() const;

    void DealDamage(Unit& target, eng::Vec3 hitPoint);
    void Paralyze();
    void OnTailHit(eng::Collider& other, eng::Vec3 hitPoint);
    eng::Transform* findCurrentTarget();
    bool canAttack(eng::Transform* t) const;
    void walkRandomly();
    eng::Vec3 getRandomPosition(const WalkArea& a) const;

    bool Dead() const { return dead; }
    int Level() const { return m_Level; }
    void SetLevel(int l) { m_Level = l; }
    bool HasTail() const { return m_HasTail; }
    void SetHasTail(bool t) { m_HasTail = t; }
    const std::string& ShopItemId() const { return m_ShopItemId; }
    void SetShopItemId(std::string id) { m_ShopItemId = std::move(id); }
    const std::string& Icon() const { return m_Icon; }
    void SetIcon(std::string s) { m_Icon = std::move(s); }
    float ParalyzeEndTime() const { return m_ParalyzeEndTime; }
    bool started() const { return m_Started; }

    void awake() override;
    void on_enable() override;
    void start() override;
    void late_update() override;
    void on_destroy() override;
    static void describe(eng::TypeBuilder<Unit>& t);

private:
    void register_auras();
    void play_random(const std::vector<std::shared_ptr<eng::AudioClip>>& clips);
    void hit(Unit& target, eng::Vec3 at);
    void set_head_target(eng::Transform* t);
    void end_of_frame();
    eng::Routine die();
    eng::Routine regenerate_lives();

    bool dead = false;
    bool m_Started = false;
    bool m_Attacking = false;
    bool m_LoggedNoAttackState = false;
    int m_Level = 0;
    bool m_HasTail = false;
    std::string m_ShopItemId;
    std::string m_Icon;  // sprite of the troop button
    float m_ParalyzeEndTime = std::numeric_limits<float>::lowest();
    float m_NextAttackTime = 0;
    eng::Ref<eng::FloatingTextManager> m_PlumeRoot;
    AttackingState* m_AttackingState = nullptr;  // owned by the animator (kept alive above)
    std::set<const Unit*> m_HitByThisUnitInThisFrame;
    eng::Collider* areaColliders[64] = {};
};

template <>
struct eng::EnumNames<Unit::MovementSpeed> {
    static inline const std::vector<std::pair<std::string, Unit::MovementSpeed>> names{
        {"Slow", Unit::MovementSpeed::Slow}, {"Medium", Unit::MovementSpeed::Medium}, {"Fast", Unit::MovementSpeed::Fast}};
};
template <>
struct eng::EnumNames<Unit::DinoArmorType> {
    static inline const std::vector<std::pair<std::string, Unit::DinoArmorType>> names{
        {"Weak", Unit::DinoArmorType::Weak}, {"Normal", Unit::DinoArmorType::Normal},
        {"Armored", Unit::DinoArmorType::Armored}};
};
template <>
struct eng::EnumNames<Unit::DinoAttackType> {
    static inline const std::vector<std::pair<std::string, Unit::DinoAttackType>> names{
        {"Weak", Unit::DinoAttackType::Weak}, {"Normal", Unit::DinoAttackType::Normal},
        {"Area", Unit::DinoAttackType::Area}};
};
template <>
struct eng::EnumNames<Unit::AttackAbilityType> {
    static inline const std::vector<std::pair<std::string, Unit::AttackAbilityType>> names{
        {"CriticalAttack", Unit::AttackAbilityType::CriticalAttack}, {"Paralyze", Unit::AttackAbilityType::Paralyze}};
};
template <>
struct eng::EnumNames<Unit::DefenseAbilityType> {
    static inline const std::vector<std::pair<std::string, Unit::DefenseAbilityType>> names{
        {"AttackDiversion", Unit::DefenseAbilityType::AttackDiversion},
        {"RegenerateLives", Unit::DefenseAbilityType::RegenerateLives}};
};

// The hit moment of an attack state: raises the attack event once per loop, in the first update
// after `AttackNormalizedTime`, and the finished event when the loop wraps.
class AttackingState : public eng::StateBehaviour {
public:
    float AttackNormalizedTime = 0.5f;
    bool m_FinishedEvent = false;
    float m_LastNormalizedTime = 0;
    bool m_CanTrigger = true;
    bool m_AttackEvent = false;

    bool PopAttackEvent() { return std::exchange(m_AttackEvent, false); }
    bool PopFinishedEvent() { return std::exchange(m_FinishedEvent, false); }
    void enter();
    void update(float normalized_time);
    void exit() { m_AttackEvent = false; }

    void on_state_enter(eng::Animator&, const eng::AnimatorStateInfo&, int) override { enter(); }
    void on_state_update(eng::Animator&, const eng::AnimatorStateInfo& s, int) override { update(s.normalized_time); }
    void on_state_exit(eng::Animator&, const eng::AnimatorStateInfo&, int) override { exit(); }
};

// A tail collider under a unit: its contacts during an attack hit enemies.
class Tail : public eng::Behaviour {
public:
    eng::Ref<Unit> m_Dinosaur;
    void awake() override;
    void on_trigger_enter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Tail>& t);
};

// Aims the head at the target and tilts it away from allies in front, through the IK solver.
class HeadIKController : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> IKTarget;
    eng::Ref<eng::Transform> RaycastOrigin;
    float RaycastDistance = 2;
    eng::Ref<eng::CCDIK> m_IK;
    uint32_t m_LayerMask = 0;
    bool m_Tilting = false, m_Aiming = false;
    eng::Ref<eng::Transform> m_TiltTarget, m_Target;
    eng::Vec3 m_InitialLocalPosition;

    void SetTarget(eng::Transform* t);
    void ResetState();
    void awake() override;
    void on_disable() override;
    void late_update() override;
    static void describe(eng::TypeBuilder<HeadIKController>& t);
};

class AttackTarget : public eng::Component {
public:
    static void describe(eng::TypeBuilder<AttackTarget>& t);
};
class TiltTarget : public eng::Component {
public:
    static void describe(eng::TypeBuilder<TiltTarget>& t);
};

// The wander box of a battle scene.
class WalkArea : public eng::Component {
public:
    eng::Vec3 center;
    eng::Vec3 area;
    static void describe(eng::TypeBuilder<WalkArea>& t);
};
