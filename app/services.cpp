#include "app/services.h"

#include "ads/poutac_start.h"

namespace dino {

Services& services() {
    static Services s;
    return s;
}

void register_modules() {
    static bool done = false;
    if (done) return;
    done = true;
    ads::register_types();
}

}  // namespace dino
