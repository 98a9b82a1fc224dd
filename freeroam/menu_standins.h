// STAND-IN, until the map set-up lands: `InstantiateFromResources` with the fields the main menu's
// human pairs carry (the menu reads `ResourcePath`). Delete this file and menu_standins.cpp when the
// real component is in, and include its header instead.
#pragma once
#include <string>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class InstantiateFromResources : public eng::Behaviour {
public:
    std::string ResourcePath;
    bool InstantiateOnAwake = true;
    bool DestroyOnDisable = false;
    bool InstantiateSelectedMale = false;
    bool InstantiateSelectedFemale = false;
    std::string AnimTrigger;
    static void describe(eng::TypeBuilder<InstantiateFromResources>& t);
};

namespace freeroam {
void register_menu_standins();
}
