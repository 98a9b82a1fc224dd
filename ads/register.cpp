#include "ads/register.h"

#include "ads/menu_standins.h"
#include "ads/poutac_start.h"
#include "platform/describe.h"

namespace ads {

void register_types() {
    eng::register_type<PoutacStart>();
    register_menu_standins();
}

}  // namespace ads
