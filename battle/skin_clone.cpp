/*
 * Registers the component's name and its three scene-set fields with the type builder; it holds no
 * other behaviour.
 */
#include "battle/skin_clone.h"

#include "platform/describe.h"

void CloneDinoWithDifferentSkin::describe(eng::TypeBuilder<CloneDinoWithDifferentSkin>& t) {
    t.name("CloneDinoWithDifferentSkin")
        .field("Dino", &CloneDinoWithDifferentSkin::Dino)
        .field("SkinPath", &CloneDinoWithDifferentSkin::SkinPath)
        .field("DestroyInstanceOnDisable", &CloneDinoWithDifferentSkin::DestroyInstanceOnDisable);
}
