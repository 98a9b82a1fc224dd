/*
 * Drives a fighting unit from target choice to death. late_update picks a target, steers the
 * navigation agent, turns the body and starts the attack animation, and AttackingState then
 * signals the moment the blow lands. Area, mouth and tail blows meet in hit, which notes the
 * victim for this frame and passes it to DealDamage, where lives are taken; the victim finds its
 * own death in a later late_update and runs die. The aura tables are shared by tag and read once
 * in start, so carriers must be enabled before the units they should help. HeadIKController
 * follows the unit's target separately and moves the head's aim point.
 */
#include "battle/unit.h"

#include <cmath>
#include <map>

#include "battle/army.h"
#include "battle/economy.h"
#include "battle/effects.h"
#include "battle/placement.h"
#include "battle/rules.h"
#include "battle/skin_variant.h"
#include "platform/audio.h"
#include "platform/floating_text.h"
#include "platform/ik.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/template_values.h"

using namespace eng;

// Factors by object tag, shared by the units. They outlast a battle until ResetAuras sets them
// back to 1, and a tag without an entry means no change.
std::map<std::string, float, std::less<>> Unit::s_SpeedMultipliersByTag;
std::map<std::string, float, std::less<>> Unit::s_AttackIntervalMultiplierByTag;

namespace {

constexpr float kAbilityChance = 16;  // in 100
constexpr float kCriticalFactor = 3;
constexpr float kFreezeSeconds = 2;

// The integer range excludes its upper bound, as play_random also relies on, so 0 to 15 out of 0
// to 99 succeed: 16 in 100.
bool draw_ability() { return battle::dice::range(0, 100) < kAbilityChance; }

template <class E>
std::string enum_name(E e) {
    for (auto& [n, v] : EnumNames<E>::names)
        if (v == e) return n;
    return std::to_string(static_cast<int>(e));
}

// Units read from templates (the troop card's values), one per template, dropped with the world. Each
// entry holds its template, so no other template can take its address while it is cached.
struct TemplateUnit {
    // Declared before unit and so destroyed after it: the template outlives the unit read from it.
    std::shared_ptr<Template> tmpl;
    std::unique_ptr<Unit> unit;
};
std::map<const Template*, TemplateUnit>& template_units() {
    static std::map<const Template*, TemplateUnit> m;
    static bool hooked = false;
    // The hook is added on first use and only once. Clearing the map frees the cached units, so a
    // pointer from GetUnit must not be kept across a reset.
    if (!hooked) {
        hooked = true;
        Engine::add_reset_hook([] { template_units().clear(); });
    }
    return m;
}

Unit* unit_of(const Transform* t) { return t ? t->game_object().get_component<Unit>() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lookups and texts

Unit* Unit::GetUnit(GameObject* g) {
    // Tries the object's own Unit, then the live object behind a skin variant, then the variant's
    // template. In the last case the result is a cached record owned by template_units, good for
    // reading values but not a fighter in the scene.
    if (!g) return nullptr;
    if (auto* u = g->get_component<Unit>()) return u;
    auto* variant = g->get_component<CloneDinoWithDifferentSkin>();
    if (!variant) return nullptr;
    if (variant->Dino.object) return variant->Dino.object->get_component<Unit>();
    const std::shared_ptr<Template>& t = variant->Dino.asset;
    if (!t) return nullptr;
    auto& cache = template_units();
    auto it = cache.find(t.get());
    // An empty read result is stored too, so a template without a Unit is not read again and keeps
    // giving null.
    if (it == cache.end()) it = cache.emplace(t.get(), TemplateUnit{t, read_template_component<Unit>(*t)}).first;
    return it->second.unit.get();
}

float Unit::GetSpeed() const {
    switch (Speed) {
        case MovementSpeed::Slow: return 5;
        case MovementSpeed::Medium: return 10;
        case MovementSpeed::Fast: return 15;
    }
    // Reached only by a value outside the enum; such a unit stands still.
    return 0;
}

std::string Unit::GetDescription(int level) const {
    // nearbyint rounds halves to the even neighbour in the default mode, so 12.5 shows as 12 and
    // 13.5 as 14.
    int lo = static_cast<int>(std::nearbyint(GetUpgradedValue(minDamage, level)));
    int hi = static_cast<int>(std::nearbyint(GetUpgradedValue(maxDamage, level)));
    std::string speed = enum_name(Speed), armor = enum_name(ArmorType), attack = enum_name(AttackType);
    // The placeholders are numbered by argument, not by place in the text. level counts from 0:
    // level 0 reads "Level: 1 / 10", and 9 or more reads 10.
    return eng::format("Level: {5} / 10\r\nDamage: {0} - {1} \r\nLives: {2}\r\nSpeed: {3}\r\nArmor: {4}\r\nAttack: {6}\r\n",
                       lo, hi, lives, std::string_view(speed), std::string_view(armor), std::min(10, level + 1),
                       std::string_view(attack));
}

std::string Unit::GetAbilitiesDescription(int /*level*/) const {
    std::string out;
    // Two abilities get a wording of their own; the rest show their enum name, one per line.
    for (auto a : AttackAbilities) {
        if (a == AttackAbilityType::CriticalAttack) out += "Critical Attack\n";
        else if (a == AttackAbilityType::Paralyze) out += "Freezing Attack\n";
        else out += enum_name(a) + "\n";
    }
    for (auto d : DefenseAbilities) {
        if (d == DefenseAbilityType::AttackDiversion) out += "Attack Diversion\n";
        else if (d == DefenseAbilityType::RegenerateLives) out += "Life Regeneration\n";
        else out += enum_name(d) + "\n";
    }
    if (SpeedAura) out += "Speed Aura\n";
    if (AttackSpeedAura) out += "Attack Speed Aura\n";
    return out;
}

// ---------------------------------------------------------------------------------------------
// Auras

void Unit::ResetAuras() {
    // Both sides must go back to 1 before a new battle's carriers register, or factors from the
    // last one would still apply.
    for (const char* tag : {"Enemy", "Knight"}) {
        s_SpeedMultipliersByTag[tag] = 1;
        s_AttackIntervalMultiplierByTag[tag] = 1;
    }
}

// Writes under the carrier's own tag, so its whole side gains, itself included. Since start copies
// the factors, units already started keep their old pace. A Medium unit goes from 10 to 10.5, and
// a Normal attack interval from 2 to 1.9.
void Unit::register_auras() {
    // Set, not multiplied: several carriers of one side give the same factor.
    if (SpeedAura) {
        s_SpeedMultipliersByTag[game_object().tag()] = 1.05f;
        Particles::InstantiateSpeedAura(&transform());
    }
    if (AttackSpeedAura) {
        s_AttackIntervalMultiplierByTag[game_object().tag()] = 0.95f;
        Particles::InstantiateAttackSpeedAura(&transform());
    }
}

// ---------------------------------------------------------------------------------------------
// Life

void Unit::awake() {
    // Asleep until the battle wakes it.
    set_enabled(false);
}

void Unit::on_enable() { register_auras(); }

void Unit::start() {
    m_Started = true;
    m_PlumeRoot = find_object_of_type<FloatingTextManager>();
    // A mouth set beforehand is kept; otherwise a direct child is preferred to a deeper one. Tail
    // and area attackers strike without a mouth, so its absence is logged only for the others.
    // This needs Tail::awake to have run already.
    if (!Mouth) {
        Transform* jaw = transform().find("jaw1");
        if (!jaw) jaw = transform().find_descendant("jaw1");
        Mouth = jaw;
        if (!jaw && !HasTail() && AttackType != DinoAttackType::Area) log::error(game_object().name());
    }
    if (ArmorStrength < 0 || ArmorStrength > 10) {
        int c = std::clamp(ArmorStrength, 0, 10);
        log::warning(describe_self() + ": ArmorStrength " + std::to_string(ArmorStrength) + " is outside 0..10; using " +
                     std::to_string(c));
        ArmorStrength = c;
    }
    // The break starts a single routine even if the ability is listed twice; two would heal at
    // double rate.
    for (auto d : DefenseAbilities)
        if (d == DefenseAbilityType::RegenerateLives) {
            start_routine(regenerate_lives(), "RegenerateLives");
            break;
        }
    // Archers and enemies simply take the nearest target instead of sharing targets out.
    if (get_component<Archer>() || game_object().compare_tag("Enemy")) spread = false;

    source = get_component<AudioSource>();
    if (source) source->stop();
    maxAlliesPerEnemy = 1;

    switch (AttackType) {
        case DinoAttackType::Weak: m_AttackInterval = 1; break;
        case DinoAttackType::Normal: m_AttackInterval = 2; break;
        case DinoAttackType::Area: m_AttackInterval = 3; break;
        default: m_AttackInterval = DefaultAttackInterval; break;
    }
    // A factor below 1 shortens the pause between attacks.
    if (auto it = s_AttackIntervalMultiplierByTag.find(game_object().tag()); it != s_AttackIntervalMultiplierByTag.end())
        m_AttackInterval *= it->second;
    agent = get_component<NavMeshAgent>();
    if (agent) {
        float speed = GetSpeed();
        if (auto it = s_SpeedMultipliersByTag.find(game_object().tag()); it != s_SpeedMultipliersByTag.end())
            speed *= it->second;
        agent->speed = speed;
    }

    animator = get_component_in_children<Animator>(true);
    m_AttackingState = animator ? animator->get_behaviour<AttackingState>() : nullptr;
    // The animator state decides when the blow lands, so it needs this unit's own point in the
    // animation.
    if (m_AttackingState) m_AttackingState->AttackNormalizedTime = AttackDamageNormalizedTime;
    // Remembered because walkRandomly may lower the agent's distance, and late_update restores it
    // once there is a target.
    if (agent) defaultStoppingDistance = agent->stopping_distance;
    if (Transform* dust = transform().find("dust")) dustEffect = dust->game_object().get_component<ParticleSystem>();
    area = find_object_of_type<WalkArea>(true);
    // late_update turns the body toward the target; an agent turning it along the path would work
    // against that.
    if (agent) agent->update_rotation = false;
    startLives = lives;
}

void Unit::on_destroy() {}

void Unit::late_update() {
    // The destructor runs on each return below, so the hit set is cleared and the attack flag
    // refreshed even in frames that end early.
    struct EndOfFrame {
        Unit* u;
        ~EndOfFrame() { u->end_of_frame(); }
    } eof{this};

    if (dead) return;
    float now = static_cast<float>(Time::time());
    // Asking for at least one life lets a frozen unit that was killed fall through to die instead
    // of waiting for the thaw.
    if (now <= m_ParalyzeEndTime && lives >= 1) {
        if (agent) agent->is_stopped = true;
        return;
    }
    // Undoes the speed of 0 set by Paralyze. It has to come before die, or the death animation
    // would stay frozen.
    if (animator) animator->speed = 1;
    m_ParalyzeEndTime = std::numeric_limits<float>::lowest();

    Unit* target_unit = unit_of(currentTarget.get());
    // A target is kept until it is gone or dead, even if another comes closer. Without one the
    // search runs again each frame.
    if (!currentTarget || (target_unit && target_unit->Dead())) {
        Transform* before = currentTarget.get();
        currentTarget = findCurrentTarget();
        set_head_target(nullptr);
        // Radius and head aim are worked out only when the target changes. The head follows the
        // target's AttackTarget marker and is left released if there is none.
        if (currentTarget && currentTarget.get() != before) {
            auto* other_agent = currentTarget->game_object().get_component<NavMeshAgent>();
            currentTargetRadius = other_agent ? other_agent->radius : 0;
            auto* marker = currentTarget->game_object().get_component_in_children<AttackTarget>(true);
            set_head_target(marker ? &marker->transform() : nullptr);
        }
    }

    // A blow only lowers lives; the unit itself notices here. A remainder below one, such as 0.4,
    // counts as dead.
    if (lives < 1 && !dead) {
        start_routine(die(), "die");
        return;
    }

    bool attacking = animator && animator->get_bool("Attacking");
    if (dustEffect) {
        if (!attacking && !dustEffect->is_playing()) dustEffect->play();
        else if (dustEffect->is_playing() && attacking) dustEffect->stop();
    }

    if (!currentTarget) {
        // While wandering there is nothing to face, so the agent turns the body along its path.
        if (agent) agent->update_rotation = true;
        walkRandomly();
        return;
    }

    Vec3 target_pos = currentTarget->position();
    if (agent) {
        agent->stopping_distance = defaultStoppingDistance;
        agent->is_stopped = false;
        agent->set_destination(target_pos);
    }
    Vec3 d = target_pos - transform().position();
    float dist = d.magnitude();
    float stopping = agent ? agent->stopping_distance : 0;
    float radius = agent ? agent->radius : 0;
    // Both bodies' radii count, so large units can reach each other. Stopping distance 2 with
    // radii 1.5 and 1 gives max(2, 2.5) + 1 = 3.5.
    float attack_distance = std::max(stopping, radius + currentTargetRadius) + 1;
    // In range, the wanted facing is turned by AttackRotation degrees, for a creature that strikes
    // at an angle to its front. dist is measured beforehand, and the angle test below uses the
    // turned direction.
    if (AttackRotation != 0 && dist < attack_distance) d = Quat::angle_axis(AttackRotation, Vec3::up()) * d;
    Vec3 flat = d;
    // A direction of almost no length has no facing, so the rotation is left alone when the unit
    // stands on its target.
    if (flat.sqr_magnitude() > 1e-8f) {
        Quat want = Quat::look_rotation(flat);
        transform().set_rotation(Quat::nlerp(transform().rotation(), want, Time::delta_time() * RotationLerp));
    }
    float angle = Vec3::angle(transform().forward(), d);
    // Handled before the next attack is considered, so a finished blow can be followed by a new
    // one in the same frame.
    if (m_AttackingState && m_AttackingState->PopFinishedEvent() && animator) animator->set_bool("Attacking", false);
    // is_stopped was cleared above and has to be set again in each frame spent within range.
    if (dist <= attack_distance && agent) agent->is_stopped = true;
    if (angle < 10 && dist <= attack_distance) {
        if (animator && now > m_NextAttackTime && !animator->get_bool("Attacking")) {
            play_random(AttackSounds);
            // The interval runs from the start of this blow, not from its end.
            m_NextAttackTime = now + m_AttackInterval;
            animator->set_bool("Attacking", true);
        }
        if (!m_AttackingState) {
            if (!m_LoggedNoAttackState) {
                m_LoggedNoAttackState = true;
                log::error(describe_self() + ": the animator has no AttackingState; this unit deals no hits");
            }
        } else if (m_AttackingState->PopAttackEvent() && !HasTail()) {
            // Tail carriers have used up the event but deal no damage here; their hits come
            // through OnTailHit.
            if (AttackType == DinoAttackType::Area) {
                // The buffer takes 64 colliders, so a larger crowd is hit only in part.
                int n = physics::overlap_sphere(transform().position(), AreaAttackRadius,
                                                std::span<Collider*>(areaColliders, 64));
                for (int i = 0; i < n; ++i) {
                    Unit* u = areaColliders[i] ? areaColliders[i]->get_component_in_parent<Unit>(true) : nullptr;
                    if (!u || u == this || !u->game_object().compare_tag(attackTag)) continue;
                    // A unit with several colliders turns up once for each of them; the set lets
                    // only the first count.
                    if (m_HitByThisUnitInThisFrame.contains(u)) continue;
                    hit(*u, u->transform().position());
                }
            } else if (Unit* u = unit_of(currentTarget.get())) {
                // Without a mouth the hit lands where the target stands.
                hit(*u, Mouth ? Mouth->position() : u->transform().position());
            }
        }
    }
}

void Unit::end_of_frame() {
    // OnTailHit is called from outside late_update and relies on this snapshot of the animator
    // flag.
    m_Attacking = animator && animator->get_bool("Attacking");
    m_HitByThisUnitInThisFrame.clear();
}

void Unit::set_head_target(Transform* t) {
    if (auto* head = get_component<HeadIKController>()) head->SetTarget(t);
}

void Unit::hit(Unit& target, Vec3 at) {
    // Noted before the damage is dealt and forgotten at the end of late_update, which limits a
    // victim to one hit in between.
    m_HitByThisUnitInThisFrame.insert(&target);
    DealDamage(target, at);
}

// ---------------------------------------------------------------------------------------------
// Hits

void Unit::DealDamage(Unit& target, Vec3 hitPoint) {
    float damage = AttackManager::ComputeAttackDamage(*this, target);
    // Each listed ability draws its own chance. A critical blow turns 20 into 60, and a diversion
    // drawn afterwards still brings it to 0.
    for (auto a : AttackAbilities) {
        if (a == AttackAbilityType::Paralyze) {
            if (draw_ability()) target.Paralyze();
        } else if (a == AttackAbilityType::CriticalAttack) {
            if (draw_ability()) damage *= kCriticalFactor;
        }
    }
    for (auto d : target.DefenseAbilities)
        if (d == DefenseAbilityType::AttackDiversion && draw_ability()) damage = 0;
    if (damage <= 0) return;  // a freeze drawn above stays
    Particles::PlayHitEffect(hitPoint);
    int size = battle::dice::range(22, 25);
    if (m_PlumeRoot) {
        FloatingTextRequest r;
        r.target = &target.transform();
        // Only the text is rounded: a blow of 12.4 shows "-12" but takes 12.4 lives.
        r.text = "-" + std::to_string(static_cast<long long>(std::nearbyint(damage)));
        r.size = size;
        r.color = target.game_object().compare_tag("Enemy") ? Color::green() : Color::red();
        r.offset = 3;
        r.extra_delay = 2;
        m_PlumeRoot->show(r);
    }
    target.lives -= damage;
}

void Unit::Paralyze() {
    Particles::PlayFreezeEffect(transform().position());
    if (animator) {
        // Ends the current attack so that it does not carry on after the thaw. The agent is halted
        // by late_update while the freeze lasts.
        animator->set_bool("Attacking", false);
        animator->speed = 0;
    }
    // A new freeze replaces the end time instead of adding to it: frozen at 10 and again at 11
    // ends at 13, not 14.
    m_ParalyzeEndTime = static_cast<float>(Time::time()) + kFreezeSeconds;
}

void Unit::OnTailHit(Collider& other, Vec3 hitPoint) {
    // Touching the tail hurts only opponents, and only while the attack animation was on at the
    // last late_update.
    if (!other.game_object().compare_tag(attackTag) || !m_Attacking) return;
    Unit* u = other.get_component_in_parent<Unit>(true);
    if (!u || m_HitByThisUnitInThisFrame.contains(u)) return;
    hit(*u, hitPoint);
}

Routine Unit::regenerate_lives() {
    // One percent of the lives held when the routine begins, healed per second: 200 lives regain 2
    // a second. That starting value is also the cap, which the last step may pass by less than one
    // frame's share.
    float delta = lives * 0.01f;
    float cap = lives;
    while (true) {
        if (lives < cap) lives += Time::delta_time() * delta;
        co_await next_frame();
    }
}

// ---------------------------------------------------------------------------------------------
// Targets

Transform* Unit::findCurrentTarget() {
    std::vector<GameObject*> all = find_all_with_tag(attackTag);
    if (all.empty()) return nullptr;
    Vec3 me = transform().position();
    // Expects a list that is not empty, since it answers 0 even then. Equal distances keep the
    // earlier entry.
    auto nearest = [&](const std::vector<GameObject*>& list) -> size_t {
        size_t best = 0;
        float best_d = INFINITY;
        for (size_t i = 0; i < list.size(); ++i) {
            float d = Vec3::distance(me, list[i]->transform().position());
            if (d < best_d) {
                best_d = d;
                best = i;
            }
        }
        return best;
    };
    if (!spread) {
        GameObject* g = all[nearest(all)];
        Unit* u = g->get_component<Unit>();
        if (u && u->Dead()) return nullptr;  // wander until the body is removed
        return &g->transform();
    }
    // Bodies are no candidates: with only bodies left there is nothing to spread over.
    std::erase_if(all, [](GameObject* g) {
        Unit* u = g->get_component<Unit>();
        return !u || u->Dead();
    });
    if (all.empty()) return nullptr;
    // Tries candidates from the nearest outward, and raises the limit when each has enough
    // attackers. With three enemies each attacked by one ally, a fourth ally finds no place at
    // limit 1, then takes the nearest at limit 2.
    for (int round = 0; round < 300; ++round) {
        // Rejected candidates are erased from a copy, because the next round needs the full list
        // again.
        std::vector<GameObject*> copy = all;
        for (size_t k = 0; k < all.size() && !copy.empty(); ++k) {
            size_t i = nearest(copy);
            if (canAttack(&copy[i]->transform())) return &copy[i]->transform();
            copy.erase(copy.begin() + static_cast<long>(i));
        }
        ++maxAlliesPerEnemy;
    }
    log::error("Infinite loop");
    return nullptr;
}

bool Unit::canAttack(Transform* t) const {
    Unit* target = unit_of(t);
    if (!target || target->Dead()) return false;
    int count = 0;
    // Counts this side's units already on the target. Archers take up no place, so they do not
    // keep others away.
    for (GameObject* g : find_all_with_tag(game_object().tag())) {
        Unit* u = g->get_component<Unit>();
        if (u && u->currentTarget.get() == t && !g->get_component<Archer>()) ++count;
    }
    return count < maxAlliesPerEnemy;
}

void Unit::walkRandomly() {
    if (!area || !agent) return;
    // With a larger stopping distance the agent could halt before coming within 3 of its goal, and
    // no new goal would be drawn.
    agent->stopping_distance = std::min(agent->stopping_distance, 2.0f);
    // The zero vector stands for no goal. When the ray misses the ground it stays zero, nothing is
    // ordered this frame, and the next call draws again.
    if (randomTarget == Vec3() || Vec3::distance(randomTarget, transform().position()) < 3)
        randomTarget = getRandomPosition(*area);
    if (randomTarget != Vec3()) {
        if (animator && animator->get_bool("Attacking")) animator->set_bool("Attacking", false);
        agent->is_stopped = false;
        agent->set_destination(randomTarget);
    }
}

Vec3 Unit::getRandomPosition(const WalkArea& a) const {
    // area holds full widths around the center: center 10 and width 20 give x from 0 to 20.
    float x = a.center.x + battle::dice::range(-a.area.x / 2, a.area.x / 2);
    float z = a.center.z + battle::dice::range(-a.area.z / 2, a.area.z / 2);
    // Casts from the top of the box down through its whole height to find the ground under the
    // chosen point.
    auto hit = physics::raycast(Vec3(x, a.center.y + a.area.y / 2, z), Vec3::down(), a.area.y);
    return hit ? hit->point : Vec3();
}

// ---------------------------------------------------------------------------------------------
// Death

void Unit::play_random(const std::vector<std::shared_ptr<AudioClip>>& clips) {
    if (clips.empty()) {
        log::error("chybi zvuky");
        return;
    }
    // An empty list has to be turned away first, as there would be no index to draw.
    auto& c = clips[static_cast<size_t>(battle::dice::range(0, static_cast<int>(clips.size())))];
    if (source && c) source->play_one_shot(c);
}

Routine Unit::die() {
    // Set first: late_update then does nothing more, and other units drop this one as a target.
    dead = true;
    currentTarget.reset();
    play_random(DeathSounds);
    if (animator) animator->set_trigger("Die");
    // With its colliders off the body no longer takes area or tail hits, nor makes comrades' heads
    // tilt.
    for (Collider* c : game_object().get_components_in_children<Collider>(true)) c->set_enabled(false);
    if (auto* head = get_component<HeadIKController>()) head->set_enabled(false);
    if (agent) agent->set_enabled(false);
    // A unit without a shop id counts as a killed enemy; one with an id is entered in the losses
    // and taken off the purchased stock.
    if (ShopItemId().empty()) {
        if (CharacterPlacement* cp = CharacterPlacement::Instance()) cp->OnEnemyKilled();
    } else {
        CharacterPlacement::AddDeathToStats(ShopItemId(), Icon());
        PurchaseManager::RemoveOne(ShopItemId());
    }
    // The body stays for its animation. Meanwhile a unit that does not spread and has this body
    // nearest wanders.
    co_await seconds(3);
    destroy(&game_object());
}

void Unit::describe(TypeBuilder<Unit>& t) {
    t.name("Unit")
        .field("DeathSounds", &Unit::DeathSounds)
        .field("AttackSounds", &Unit::AttackSounds)
        .field("AttackRotation", &Unit::AttackRotation)
        .field("RotationLerp", &Unit::RotationLerp)
        .field("Name", &Unit::Name)
        .field("lives", &Unit::lives)
        .field("attackTag", &Unit::attackTag)
        .field("ragdoll", &Unit::ragdoll)
        .field("Mouth", &Unit::Mouth)
        .field("ArmorStrength", &Unit::ArmorStrength)
        .field("AttackDamageNormalizedTime", &Unit::AttackDamageNormalizedTime)
        .field("minDamage", &Unit::minDamage)
        .field("maxDamage", &Unit::maxDamage)
        .field("SpeedAura", &Unit::SpeedAura)
        .field("AttackSpeedAura", &Unit::AttackSpeedAura)
        .field("AttackAbilities", &Unit::AttackAbilities)
        .field("DefenseAbilities", &Unit::DefenseAbilities)
        .field("Speed", &Unit::Speed)
        .field("ArmorType", &Unit::ArmorType)
        .field("AttackType", &Unit::AttackType)
        .field("AreaAttackRadius", &Unit::AreaAttackRadius)
        .field("spread", &Unit::spread)
        .method("Paralyze", &Unit::Paralyze)
        .method("walkRandomly", &Unit::walkRandomly);
}

// ---------------------------------------------------------------------------------------------
// AttackingState

void AttackingState::enter() {
    // Starting from 0 keeps the first update from looking like a wrap, and a leftover finish event
    // would end the new attack at once.
    m_LastNormalizedTime = 0;
    m_FinishedEvent = false;
}

void AttackingState::update(float normalized_time) {
    // The time keeps growing past 1 as the animation repeats, so only the fraction tells the place
    // within a pass. With the blow at 0.5, 0.6 fires and disarms; 0.9 does nothing; 1.1 becomes
    // 0.1, which is less than 0.9, so the pass is finished and the trigger armed again.
    float x = std::fmod(normalized_time, 1.0f);
    if (x < m_LastNormalizedTime) {
        m_CanTrigger = true;
        m_FinishedEvent = true;
    }
    if (!m_CanTrigger) {
        m_LastNormalizedTime = x;
        return;
    }
    if (x > AttackNormalizedTime) {
        m_CanTrigger = false;
        m_AttackEvent = true;
    }
    m_LastNormalizedTime = x;
}

// ---------------------------------------------------------------------------------------------
// Tail, head, markers, wander box

void Tail::awake() {
    m_Dinosaur = get_component_in_parent<Unit>(true);
    // Done in awake because the unit's start already asks for it when it looks for a mouth.
    if (m_Dinosaur) m_Dinosaur->SetHasTail(true);
}

void Tail::on_trigger_enter(Collider& other) {
    if (m_Dinosaur) m_Dinosaur->OnTailHit(other, transform().position());
}

void Tail::describe(TypeBuilder<Tail>& t) { t.name("Tail"); }

void HeadIKController::awake() {
    m_IK = get_component<CCDIK>();
    if (auto* tilt = get_component_in_children<TiltTarget>(true)) m_TiltTarget = &tilt->transform();
    if (IKTarget) m_InitialLocalPosition = IKTarget->local_position();
    int layer = layers::from_name("HeadObstacles");
    // An unknown layer gives mask 0, which switches the obstacle check off; layer 8 gives 256.
    m_LayerMask = layer >= 0 ? (1u << layer) : 0;
}

void HeadIKController::SetTarget(Transform* t) {
    if (!t) {
        ResetState();
        return;
    }
    m_Target = t;
    if (m_IK) m_IK->target = IKTarget;
    m_Aiming = true;
}

void HeadIKController::ResetState() {
    // Only lets go of the target; late_update then eases the aim point back to rest.
    m_Target.reset();
    m_Aiming = false;
}

void HeadIKController::on_disable() {
    // die disables this controller, and the solver must stop with it or it would go on bending the
    // head.
    if (m_IK) m_IK->set_enabled(false);
}

void HeadIKController::late_update() {
    if (RaycastOrigin) {
        m_Tilting = false;
        if (m_LayerMask) {
            auto hit = physics::raycast(RaycastOrigin->position(), RaycastOrigin->forward(), RaycastDistance, m_LayerMask);
            if (hit && hit->collider) {
                Unit* u = hit->collider->get_component_in_parent<Unit>(true);
                // Only a unit of the same side in the way makes the head tilt.
                m_Tilting = u && u->game_object().compare_tag(game_object().tag());
            }
        }
    }
    if (m_IK) m_IK->set_enabled(m_Aiming || m_Tilting);
    if (!IKTarget) return;
    // Moves by a share of the remaining distance, 2 percent for a frame of 0.02 seconds. The upper
    // bound keeps a very long frame from overshooting.
    float f = std::clamp(Time::delta_time(), 0.0f, 1.0f);
    // Tilting away from a comrade comes before aiming, and rest comes last.
    if (m_Tilting && m_TiltTarget) {
        IKTarget->set_position(Vec3::lerp(IKTarget->position(), m_TiltTarget->position(), f));
    } else if (m_Aiming && m_Target) {
        IKTarget->set_position(Vec3::lerp(IKTarget->position(), m_Target->position(), f));
    } else {
        // Rest is kept in local space so that it moves along with the body.
        IKTarget->set_local_position(Vec3::lerp(IKTarget->local_position(), m_InitialLocalPosition, f));
    }
}

void HeadIKController::describe(TypeBuilder<HeadIKController>& t) {
    t.name("HeadIKController")
        .field("IKTarget", &HeadIKController::IKTarget)
        .field("RaycastOrigin", &HeadIKController::RaycastOrigin)
        .field("RaycastDistance", &HeadIKController::RaycastDistance)
        .method("ResetState", &HeadIKController::ResetState);
}

void AttackTarget::describe(TypeBuilder<AttackTarget>& t) { t.name("AttackTarget"); }
void TiltTarget::describe(TypeBuilder<TiltTarget>& t) { t.name("TiltTarget"); }

void WalkArea::describe(TypeBuilder<WalkArea>& t) {
    t.name("WalkArea").field("center", &WalkArea::center).field("area", &WalkArea::area);
}
