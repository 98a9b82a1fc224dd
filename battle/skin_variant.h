// Skin variants: a wrapper whose component makes an instance of a base creature as its child,
// recolours it with a skin and, for a battle unit, scales its damage and lives and replaces its
// abilities and auras. The main menu's variants name a species object of their scene; the battle's
// name a unit template.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/unit.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "shell/seams.h"

// The base creature: a template ({"asset": "Battle/Units/Rex"}) or an object of the scene ({"object": 8}).
struct DinoSource {
    eng::Ref<eng::GameObject> object;
    std::shared_ptr<eng::Template> asset;
    explicit operator bool() const { return object || asset; }
    bool operator==(const eng::Ref<eng::GameObject>& o) const { return object && object == o; }
};

template <>
struct eng::Codec<DinoSource> {
    static bool load(DinoSource& v, const json& j, LoadContext& ctx);
    static void copy(DinoSource& d, const DinoSource& s, CopyContext& c);
    static json save(const DinoSource& v);
};

class CloneDinoWithDifferentSkin : public eng::Behaviour, public shell::SkinVariant {
public:
    DinoSource Dino;
    std::string SkinPath;
    bool DestroyInstanceOnDisable = true;
    bool ResetTransform = false;
    bool InstantiateOnAwake = false;
    float MinDamageModifier = 1;
    float MaxDamageModifier = 1;
    float LivesModifier = 1;
    std::vector<Unit::AttackAbilityType> AttackAbilitiesOverride;
    std::vector<Unit::DefenseAbilityType> DefenseAbilitiesOverride;
    bool SpeedAura = false;
    bool AttackAura = false;
    eng::Ref<eng::GameObject> m_DinoInstance;

    // What the main menu reads of a variant.
    eng::GameObject& variant_object() override { return game_object(); }
    eng::GameObject* base_creature() const override { return Dino.object.get(); }
    const std::string& skin_path() const override { return SkinPath; }

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    static void describe(eng::TypeBuilder<CloneDinoWithDifferentSkin>& t);

private:
    void create_instance();
};
