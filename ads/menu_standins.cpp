#include "ads/menu_standins.h"

#include "platform/describe.h"
#include "shell/services.h"
#include "shell/services/adverts.h"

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

void register_menu_standins() {
    eng::register_type<Reklamy>();
    eng::register_type<ZeranoAdsPlay>();
    eng::register_type<TimedRewardsInterface>();
    static SceneAdverts adverts;
    shell::provide<shell::Adverts>(adverts);
}
}  // namespace ads
