#include "battle/register.h"

#include "battle/skin_clone.h"
#include "platform/describe.h"

namespace battle {

void register_types() { eng::register_type<CloneDinoWithDifferentSkin>(); }

}  // namespace battle
