// STAND-INS, until the free-roam session controller and camera anchor land: the smallest classes with
// their real names that the game shell calls. Delete this file and shell_standins.cpp when the real
// `kozaskript` and `Skripty.Camera.CameraAnchor` are in, and include their headers instead.
#pragma once
#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

// Stand-in: the session controller of the player's creature.
class kozaskript : public eng::Behaviour {
public:
    bool hejbeSe = false;
    bool attackk = false;
    int pauza_calls = 0;  // stand-in only: lets tests see the HUD's pause reach it
    void pauza() { ++pauza_calls; }
    static void describe(eng::TypeBuilder<kozaskript>& t);
};

namespace Skripty::Camera {
// Stand-in: the rig's anchor; follows its target's position.
class CameraAnchor : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> target;
    void SetTarget(eng::Transform* t) { target = t; }
    void late_update() override;
    static void describe(eng::TypeBuilder<CameraAnchor>& t);
};
}  // namespace Skripty::Camera

namespace freeroam {
void register_shell_standins();
}
