// STAND-IN, until the battle mode's skin variants land: `CloneDinoWithDifferentSkin` with the fields
// the main menu's scene sets, read by the menu through shell::SkinVariant. Skins are applied through
// SkinManager (shell/skins.h). Replace the body when the real one is in.
#pragma once
#include <string>

#include "platform/engine.h"
#include "shell/seams.h"

namespace eng {
template <class T> class TypeBuilder;
}

class CloneDinoWithDifferentSkin : public eng::Behaviour, public shell::SkinVariant {
public:
    eng::Ref<eng::GameObject> Dino;  // the base creature (in the menu: the species' display object)
    std::string SkinPath;            // the skin's material path
    bool DestroyInstanceOnDisable = true;

    eng::GameObject& variant_object() override { return game_object(); }
    eng::GameObject* base_creature() const override { return Dino.get(); }
    const std::string& skin_path() const override { return SkinPath; }
    static void describe(eng::TypeBuilder<CloneDinoWithDifferentSkin>& t);
};
