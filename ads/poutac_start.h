// The boot scene's start-up: moves on to the loading scene. The promotion download it will also run
// comes with the adverts and promotion work; until then it only loads the next scene.
#pragma once
#include "platform/engine.h"

namespace ads {

class PoutacStart : public eng::Behaviour {
public:
    void start() override;
    static void describe(eng::TypeBuilder<PoutacStart>& t);
};

}  // namespace ads
