#include "ads/poutac_start.h"

#include "platform/describe.h"
#include "platform/scenes.h"

namespace ads {

void PoutacStart::start() {
    eng::Time::set_time_scale(1);
    eng::scenes::load_async(1);
}

void PoutacStart::describe(eng::TypeBuilder<PoutacStart>& t) { t.name("PoutacStart"); }

}  // namespace ads
