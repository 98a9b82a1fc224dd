// The ad manager of the whole run: on an object tagged "reklama" that survives scene loads. It
// initialises the video-ad service once, shows the interstitial "video" on request (then holds off
// for 10 s of game time), and asks for one itself 0.6 s after loading a scene where play happens.
#pragma once
#include <string>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
struct Scene;
enum class LoadSceneMode;
}

class Reklamy : public eng::Behaviour {
public:
    static eng::Ref<Reklamy> _instance;

    std::string ZeranoAdsID = "0000000";  // the game's id at the video-ad service (configuration)
    bool reklama = false;                 // the interstitial lock: set for 10 s after a show

    // The further networks' configuration: kept, never read.
    std::string FenzarID, FenzarKey, YarnoxID, YarnoxKey, DruvellID, DruvellKey, TarvishID, TarvishKey;

    void awake() override;
    void on_destroy() override;

    void reklam();        // an interstitial now, unless locked or not ready
    void ReklamaON();     // clears the lock
    void InitZeranoAds();
    void reklm();         // the scene rule after a load

    // The further networks do nothing.
    void InitFenzar() {}
    void InitYarnox() {}
    void firstYarnox() {}
    void InitDruvell() {}
    void InitTarvish() {}
    void CallEula() {}
    void RequestInterstitial() {}
    void YarnoxLoad() {}
    void LoadFenzar() {}
    void LoadDruvell() {}
    void LoadTarvish() {}

    static void describe(eng::TypeBuilder<Reklamy>& t);

private:
    int loaded_handler_ = 0;
};

// Components named after ad services that carry neither fields nor behaviour.
class OmvikInstance : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<OmvikInstance>& t);
};
class Tarvish_example : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<Tarvish_example>& t);
};
