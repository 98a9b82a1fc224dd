// STAND-IN, until the battle mode's skin variants land: `CloneDinoWithDifferentSkin` with the two
// fields the main menu reads. Delete this file and menu_standins.cpp when the real one is in.
#pragma once
#include <string>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class CloneDinoWithDifferentSkin : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> Dino;  // the base creature (in the menu: the species' display object)
    std::string SkinPath;            // the skin's material path
    bool DestroyInstanceOnDisable = true;
    static void describe(eng::TypeBuilder<CloneDinoWithDifferentSkin>& t);
};

namespace battle {
void register_menu_standins();
}
