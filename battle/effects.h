// The battle scene's effects: the pooled hit effect, the freeze effect and the aura effects
// (`Particles`, one per battle scene), and the two small behaviours that end effect objects.
#pragma once
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace eng {
class Template;
}

class Particles : public eng::Behaviour {
public:
    std::shared_ptr<eng::Template> HitEffect, SpeedAuraEffect, AttackSpeedAuraEffect, FreezeEffect;
    int PoolSize = 10;
    std::vector<eng::Ref<eng::GameObject>> m_HitEffectPool;
    static inline Particles* s_Instance = nullptr;

    // Each does nothing without a `Particles` in the scene.
    static void PlayHitEffect(eng::Vec3 p);
    static void PlayFreezeEffect(eng::Vec3 p);
    static void InstantiateSpeedAura(eng::Transform* parent);
    static void InstantiateAttackSpeedAura(eng::Transform* parent);
    void PlayHitEffectFromPool(eng::Vec3 p);

    void awake() override;
    void on_destroy() override;
    static void describe(eng::TypeBuilder<Particles>& t);
};

// Deactivates its object `Delay` seconds of game time after each enabling.
class DeactivateDelayed : public eng::Behaviour {
public:
    float Delay = 0;
    float m_DeactivateTime = 0;
    void on_enable() override;
    void update() override;
    static void describe(eng::TypeBuilder<DeactivateDelayed>& t);
};

// Destroys its object `lifetime` seconds after its start.
class DeleteParticles : public eng::Behaviour {
public:
    float lifetime = 1;
    void start() override;
    static void describe(eng::TypeBuilder<DeleteParticles>& t);
};
