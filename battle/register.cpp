#include "battle/register.h"

#include "battle/skin_clone.h"
#include "battle/template/puzzle_register.h"
#include "platform/describe.h"

namespace battle {

void register_types() { eng::register_type<CloneDinoWithDifferentSkin>(); register_puzzle_types(); }

}  // namespace battle
