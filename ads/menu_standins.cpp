#include "ads/menu_standins.h"

#include "platform/describe.h"

void Reklamy::reklam() {
    ++asked;
    eng::log::info("Reklamy (stand-in): interstitial asked for");
}

void Reklamy::describe(eng::TypeBuilder<Reklamy>& t) { t.name("Reklamy").method("reklam", &Reklamy::reklam); }

void ZeranoAdsPlay::ShowRewardedAd() {
    ++rewarded_shown;
    eng::log::info("ZeranoAdsPlay (stand-in): rewarded video asked for");
}

void ZeranoAdsPlay::describe(eng::TypeBuilder<ZeranoAdsPlay>& t) {
    t.name("ZeranoAdsPlay")
        .method("ShowRewardedAd", &ZeranoAdsPlay::ShowRewardedAd)
        .method("reklamka", &ZeranoAdsPlay::reklamka);
}

void TimedRewardsInterface::describe(eng::TypeBuilder<TimedRewardsInterface>& t) {
    t.name("TimedRewardsInterface").method("OnLanguageChange", &TimedRewardsInterface::OnLanguageChange);
}

namespace ads {
void register_menu_standins() {
    eng::register_type<Reklamy>();
    eng::register_type<ZeranoAdsPlay>();
    eng::register_type<TimedRewardsInterface>();
}
}  // namespace ads
