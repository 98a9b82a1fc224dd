/*
 * Makes `CloneDinoWithDifferentSkin` known to the engine: the registering function adds the type,
 * and describe ties its name and three fields to the members behind them.
 */
#include "battle/menu_standins.h"

#include "platform/describe.h"

void CloneDinoWithDifferentSkin::describe(eng::TypeBuilder<CloneDinoWithDifferentSkin>& t) {
    t.name("CloneDinoWithDifferentSkin")
        .field("Dino", &CloneDinoWithDifferentSkin::Dino)
        .field("SkinPath", &CloneDinoWithDifferentSkin::SkinPath)
        .field("DestroyInstanceOnDisable", &CloneDinoWithDifferentSkin::DestroyInstanceOnDisable);
}

namespace battle {
void register_menu_standins() { eng::register_type<CloneDinoWithDifferentSkin>(); }
}  // namespace battle
