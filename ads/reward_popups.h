// The main menu's reward popups: the daily series and the timed reward, and their claim steps.
#pragma once
#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

// The timed popup; it also holds the main menu's widget-kit menu object.
class TimedRewardsInterface : public eng::Behaviour {
public:
    void OnLanguageChange();
    static void describe(eng::TypeBuilder<TimedRewardsInterface>& t);
};
