#include "ads/reward_popups.h"

#include "platform/describe.h"

void TimedRewardsInterface::OnLanguageChange() {}

void TimedRewardsInterface::describe(eng::TypeBuilder<TimedRewardsInterface>& t) {
    t.name("TimedRewardsInterface").method("OnLanguageChange", &TimedRewardsInterface::OnLanguageChange);
}
