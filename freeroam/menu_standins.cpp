/*
 * Registers InstantiateFromResources with the engine's type system: register_menu_standins hands
 * the type over, and describe names it and ties each field's string name to its member, so data
 * that refers to those names can fill the object in.
 */
#include "freeroam/menu_standins.h"

#include "platform/describe.h"

void InstantiateFromResources::describe(eng::TypeBuilder<InstantiateFromResources>& t) {
    t.name("InstantiateFromResources")
        .field("ResourcePath", &InstantiateFromResources::ResourcePath)
        .field("InstantiateOnAwake", &InstantiateFromResources::InstantiateOnAwake)
        .field("DestroyOnDisable", &InstantiateFromResources::DestroyOnDisable)
        .field("InstantiateSelectedMale", &InstantiateFromResources::InstantiateSelectedMale)
        .field("InstantiateSelectedFemale", &InstantiateFromResources::InstantiateSelectedFemale)
        .field("AnimTrigger", &InstantiateFromResources::AnimTrigger);
}

namespace freeroam {
void register_menu_standins() { eng::register_type<InstantiateFromResources>(); }
}  // namespace freeroam
