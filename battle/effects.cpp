/*
 * Shows battle effects through one shared scene instance and ends short-lived effect objects. Hit
 * effects come from a pool filled on awake: an inactive entry is moved, activated and played, and
 * is free again once something deactivates it, as the delayed behaviour here can do. Freeze and
 * aura effects are instantiated anew per call.
 */
#include "battle/effects.h"

#include "platform/describe.h"
#include "platform/rendering.h"
#include "platform/scenes.h"

using namespace eng;

void Particles::awake() {
    s_Instance = this;
    m_HitEffectPool.clear();
    if (!HitEffect) return;
    for (int i = 0; i < PoolSize; ++i) {
        GameObject* g = instantiate(*HitEffect);
        // A failed copy is skipped, so the pool can hold fewer than PoolSize entries.
        if (!g) continue;
        g->set_active(false);
        m_HitEffectPool.emplace_back(g);
    }
}

void Particles::on_destroy() {
    // The test leaves a newer instance registered when the old one is destroyed after it.
    if (s_Instance == this) s_Instance = nullptr;
}

void Particles::PlayHitEffect(Vec3 p) {
    if (s_Instance) s_Instance->PlayHitEffectFromPool(p);
}

void Particles::PlayHitEffectFromPool(Vec3 p) {
    for (auto& e : m_HitEffectPool) {
        if (!e || e->active_self()) continue;
        e->transform().set_position(p);
        e->set_active(true);
        if (auto* ps = e->get_component_in_children<ParticleSystem>()) {
            // Activation may already have started the system; stopping it first makes the effect
            // begin anew.
            if (ps->is_playing()) ps->stop();
            ps->play();
        }
        return;
    }
    // Every entry is showing: this hit shows nothing.
}

void Particles::PlayFreezeEffect(Vec3 p) {
    if (s_Instance && s_Instance->FreezeEffect) instantiate(*s_Instance->FreezeEffect, p, Quat::identity());
}

void Particles::InstantiateSpeedAura(Transform* parent) {
    if (!s_Instance || !s_Instance->SpeedAuraEffect || !parent) return;
    if (GameObject* g = instantiate(*s_Instance->SpeedAuraEffect, parent)) g->transform().set_local_position(Vec3());
}

void Particles::InstantiateAttackSpeedAura(Transform* parent) {
    if (!s_Instance || !s_Instance->AttackSpeedAuraEffect || !parent) return;
    if (GameObject* g = instantiate(*s_Instance->AttackSpeedAuraEffect, parent)) g->transform().set_local_position(Vec3());
}

void Particles::describe(TypeBuilder<Particles>& t) {
    t.name("Particles")
        .field("HitEffect", &Particles::HitEffect)
        .field("SpeedAuraEffect", &Particles::SpeedAuraEffect)
        .field("AttackSpeedAuraEffect", &Particles::AttackSpeedAuraEffect)
        .field("FreezeEffect", &Particles::FreezeEffect)
        .field("PoolSize", &Particles::PoolSize);
}

// A fresh deadline per enabling gives a reused object its full time: enabled at 12 with Delay 1.5,
// it ends at 13.5.
void DeactivateDelayed::on_enable() { m_DeactivateTime = static_cast<float>(Time::time()) + Delay; }

void DeactivateDelayed::update() {
    if (Time::time() >= m_DeactivateTime) game_object().set_active(false);
}

void DeactivateDelayed::describe(TypeBuilder<DeactivateDelayed>& t) {
    t.name("DeactivateDelayed").field("Delay", &DeactivateDelayed::Delay);
}

void DeleteParticles::start() { destroy(&game_object(), lifetime); }

void DeleteParticles::describe(TypeBuilder<DeleteParticles>& t) {
    t.name("DeleteParticles").field("lifetime", &DeleteParticles::lifetime);
}
