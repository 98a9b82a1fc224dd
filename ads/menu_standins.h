// STAND-INS, until the ad manager, the rewarded videos and the timed-reward popups land: the smallest
// classes with their real names that the scenes carry. The game reaches them through shell::Adverts
// (whose implementation here calls them by their method names) and the language-change message.
// Replace the bodies when the real `Reklamy`, `ZeranoAdsPlay` and `TimedRewardsInterface` are in.
#pragma once
#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

// Stand-in: the ad manager on the object tagged "reklama". Counts the interstitials asked for.
class Reklamy : public eng::Behaviour {
public:
    int asked = 0;  // stand-in only
    void reklam();
    static void describe(eng::TypeBuilder<Reklamy>& t);
};

// Stand-in: the rewarded-video player on the object tagged "zeranoads". Counts the videos shown.
class ZeranoAdsPlay : public eng::Behaviour {
public:
    int rewarded_shown = 0;  // stand-in only
    void ShowRewardedAd();
    void reklamka() {}
    static void describe(eng::TypeBuilder<ZeranoAdsPlay>& t);
};

// Stand-in: the timed-reward popup; the menu asks it to relabel after a language change.
class TimedRewardsInterface : public eng::Behaviour {
public:
    int relabelled = 0;  // stand-in only
    void OnLanguageChange() { ++relabelled; }
    static void describe(eng::TypeBuilder<TimedRewardsInterface>& t);
};

namespace ads {
// Registers the three types and provides shell::Adverts. Idempotent.
void register_menu_standins();
}
