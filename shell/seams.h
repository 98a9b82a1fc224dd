// What the shell asks of components that other subsystems put on the player's creature, the map's
// camera and the menu's scene. A component provides a seam by also deriving from it; the shell finds
// it with get_component<shell::Seam>(). Absent means single-player: the caller skips the call.
#pragma once
#include <string>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace shell {

// The running session on the player's creature (free-roam's session controller).
class Session {
public:
    virtual ~Session() = default;
    virtual void toggle_pause() = 0;                               // the HUD's pause button
    virtual void on_destroying(bool can_increase_multiplier) = 0;  // the world lost a piece to the player
    virtual bool moving() const = 0;     // the creature moves (streamed online)
    virtual bool attacking() const = 0;  // an attack runs (streamed online)
};

// What the map's camera rig follows (free-roam's camera anchor).
class CameraTarget {
public:
    virtual ~CameraTarget() = default;
    virtual void SetTarget(eng::Transform* target) = 0;  // follow this transform from now on
};

// The online HUD root on "UIRootMP" (online play).
class OnlineHud {
public:
    virtual ~OnlineHud() = default;
    virtual void SetCountDown(std::string value) = 0;  // the round's countdown label
    virtual void OnRoundEnded(std::string text) = 0;   // the end screen with its text
};

// A skin variant of a species in the menu's list (the battle mode's skin clone).
class SkinVariant {
public:
    virtual ~SkinVariant() = default;
    virtual eng::GameObject& variant_object() = 0;        // the variant's own entry object
    virtual eng::GameObject* base_creature() const = 0;  // the species entry it re-skins
    virtual const std::string& skin_path() const = 0;    // "Materials/<Species> <Variant>"
};

}  // namespace shell
