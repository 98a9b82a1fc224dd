// Skins: a skin is the resource path of a material, "Materials/<Species> <Variant>"; applying it
// replaces every renderer material named like the path's text before its first blank. The menu, the
// maps and the battle mode all apply skins through this.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.h"

class SkinManager {
public:
    // Applies a skin path to a creature and its descendants (inactive ones too). Empty, malformed or
    // non-material paths change nothing.
    static void SetSkin(eng::GameObject* dino, const std::string& skinPath);
    // The stored skin ("dinoSkin"), if any.
    static void TryChangeSkin(eng::GameObject* dino);
    // The skin a room player published as "skn" (absent: nothing). Accepted only when IsKnownSkin.
    static void TryChangeSkin(eng::GameObject* dino, std::string_view owner,
                              const std::optional<std::string>& skn);
    // Publishes the stored skin as the local player's property "skn" (through the room service).
    static void SetQuillonSkinProperty();

    // A path the game ships: plain characters, under "Materials/", with a blank, loading as a material.
    static bool IsKnownSkin(std::string_view path);
};
