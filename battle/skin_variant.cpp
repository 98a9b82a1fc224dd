/*
 * Keeps one child instance of a base creature for each variant component. Creation runs from awake
 * or on_enable through create_instance, which picks the source, adjusts the unit's stats, applies
 * the skin and records the result in m_DinoInstance. That reference is what prevents a second
 * instance and what on_disable destroys. The codec lets the base be written as either a template
 * or a scene object.
 */
#include "battle/skin_variant.h"

#include "platform/describe.h"
#include "shell/skins.h"

using namespace eng;

bool Codec<DinoSource>::load(DinoSource& v, const json& j, LoadContext& ctx) {
    v = DinoSource{};
    if (j.is_null()) return true;
    // The "asset" key alone decides the kind; any other non-null value is read as an object
    // reference.
    if (j.is_object() && j.contains("asset")) return Codec<std::shared_ptr<Template>>::load(v.asset, j, ctx);
    return Codec<Ref<GameObject>>::load(v.object, j, ctx);
}

void Codec<DinoSource>::copy(DinoSource& d, const DinoSource& s, CopyContext& c) {
    Codec<Ref<GameObject>>::copy(d.object, s.object, c);
    d.asset = s.asset;
}

json Codec<DinoSource>::save(const DinoSource& v) {
    if (v.asset) return Codec<std::shared_ptr<Template>>::save(v.asset);
    return Codec<Ref<GameObject>>::save(v.object);
}


void CloneDinoWithDifferentSkin::awake() {
    if (InstantiateOnAwake) create_instance();
}

void CloneDinoWithDifferentSkin::on_enable() {
    // An instance already made by awake, or kept through a disable, is reused here.
    if (!m_DinoInstance) create_instance();
}

void CloneDinoWithDifferentSkin::on_disable() {
    if (m_DinoInstance && DestroyInstanceOnDisable) {
        destroy(m_DinoInstance.get());
        m_DinoInstance.reset();
    }
}

void CloneDinoWithDifferentSkin::create_instance() {
    GameObject* g = nullptr;
    // The template wins if both sources are set; with neither, nothing is made and the next enable
    // tries again.
    if (Dino.asset) g = instantiate(*Dino.asset, &transform());
    else if (Dino.object) g = &instantiate(*Dino.object, &transform());
    if (!g) return;
    if (ResetTransform) {
        g->transform().set_local_position(Vec3());
        g->transform().set_local_rotation(Quat::identity());
        g->transform().set_local_scale(Vec3::one());
    }
    if (Unit* u = g->get_component<Unit>()) {
        // The modifiers scale the instance's own values: a minDamage of 10 with a modifier of 1.5
        // becomes 15.
        u->minDamage *= MinDamageModifier;
        u->maxDamage *= MaxDamageModifier;
        u->lives *= LivesModifier;
        // An empty override list keeps the base's abilities, whereas the auras below are always
        // overwritten, so false switches off an aura the base had.
        if (!AttackAbilitiesOverride.empty()) u->AttackAbilities = AttackAbilitiesOverride;
        if (!DefenseAbilitiesOverride.empty()) u->DefenseAbilities = DefenseAbilitiesOverride;
        u->SpeedAura = SpeedAura;
        u->AttackSpeedAura = AttackAura;
    }
    SkinManager::SetSkin(g, SkinPath);
    g->set_active(true);
    m_DinoInstance = g;
}

void CloneDinoWithDifferentSkin::describe(TypeBuilder<CloneDinoWithDifferentSkin>& t) {
    t.name("CloneDinoWithDifferentSkin")
        .field("Dino", &CloneDinoWithDifferentSkin::Dino)
        .field("SkinPath", &CloneDinoWithDifferentSkin::SkinPath)
        .field("DestroyInstanceOnDisable", &CloneDinoWithDifferentSkin::DestroyInstanceOnDisable)
        .field("ResetTransform", &CloneDinoWithDifferentSkin::ResetTransform)
        .field("InstantiateOnAwake", &CloneDinoWithDifferentSkin::InstantiateOnAwake)
        .field("MinDamageModifier", &CloneDinoWithDifferentSkin::MinDamageModifier)
        .field("MaxDamageModifier", &CloneDinoWithDifferentSkin::MaxDamageModifier)
        .field("LivesModifier", &CloneDinoWithDifferentSkin::LivesModifier)
        .field("AttackAbilitiesOverride", &CloneDinoWithDifferentSkin::AttackAbilitiesOverride)
        .field("DefenseAbilitiesOverride", &CloneDinoWithDifferentSkin::DefenseAbilitiesOverride)
        .field("SpeedAura", &CloneDinoWithDifferentSkin::SpeedAura)
        .field("AttackAura", &CloneDinoWithDifferentSkin::AttackAura);
}
