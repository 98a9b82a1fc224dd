#include "battle/register.h"

#include "battle/settings.h"
#include "battle/skin_clone.h"
#include "battle/template/register.h"
#include "platform/describe.h"

namespace battle {

void register_types() {
    tmpl::register_types();
    eng::register_type<CloneDinoWithDifferentSkin>();
    eng::register_type<Settings>();
    eng::register_type<QualityCulling>();
}

}  // namespace battle
