/*
 * Makes the folder's components known to the engine and answers the shell's advert requests. A
 * request reaches SceneAdverts through the shell::Adverts service, which finds a tagged object,
 * asks it for a component by registered name and calls the method by name too. A request that
 * finds no object or no component is logged and dropped, so a scene without adverts keeps running.
 * Type registration and the handing over of the service both happen in register_types().
 */
#include "ads/register.h"

#include "ads/poutac.h"
#include "ads/poutac_start.h"
#include "ads/rate_us.h"
#include "ads/reklamy.h"
#include "ads/reward_popups.h"
#include "ads/rewarded.h"
#include "platform/describe.h"
#include "shell/services.h"
#include "shell/services/adverts.h"

namespace ads {
namespace {

// The ad manager ("Reklamy" on the object tagged "reklama") and the rewarded-video player
// ("ZeranoAdsPlay" on the object tagged "zeranoads") are asked by their method names.
class SceneAdverts final : public shell::Adverts {
public:
    void interstitial() override {
        eng::GameObject* g = eng::find_with_tag("reklama");
        eng::Component* manager = g ? g->get_component("Reklamy") : nullptr;
        if (manager) eng::call_method(*manager, "reklam");
        else eng::log::info("adverts: no ad manager on an object tagged 'reklama'; no interstitial");
    }
    void rewarded_video() override {
        eng::GameObject* g = eng::find_with_tag("zeranoads");
        eng::Component* player = g ? g->get_component("ZeranoAdsPlay") : nullptr;
        if (player) eng::call_method(*player, "ShowRewardedAd");
        else eng::log::warning("adverts: no rewarded-video player on the object tagged 'zeranoads'");
    }
};

}  // namespace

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
    eng::register_type<DailyRewardsInterface>();
    eng::register_type<DailyRewardUI>();
    register_boot_types();
    eng::register_type<Poutac>();
    eng::register_type<poutacID>();
    eng::register_type<RateUs>();
    eng::register_type<PluginWrapper>();
    eng::register_type<JRVPluginWrapper>();
    // Static storage keeps the service object alive after this function returns, and a second call
    // provides the same object again.
    static SceneAdverts adverts;
    shell::provide<shell::Adverts>(adverts);
}

}  // namespace ads
