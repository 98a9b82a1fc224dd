#include "ads/register.h"

#include "ads/poutac_start.h"
#include "ads/reklamy.h"
#include "ads/reward_popups.h"
#include "ads/rewarded.h"
#include "platform/describe.h"

namespace ads {

void register_types() {
    eng::register_type<Reklamy>();
    eng::register_type<OmvikInstance>();
    eng::register_type<Tarvish_example>();
    eng::register_type<ZeranoAdsPlay>();
    eng::register_type<DoubleReward>();
    eng::register_type<RewardedAdPlayer>();
    eng::register_type<RewardBehaviour>();
    eng::register_type<CoinReward>();
    eng::register_type<ReviveDinosaursReward>();
    eng::register_type<EnableRewardButton>();
    eng::register_type<TimedRewardsInterface>();
    eng::register_type<PoutacStart>();
}

}  // namespace ads
