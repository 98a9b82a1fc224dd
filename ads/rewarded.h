// Rewarded videos (the service's placement "rewardedVideoZone") and what they pay. A reward is paid
// only when the video was watched to the end (Finished), and at most once per show.
#pragma once
#include <string>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

// The menu's experience video, and a plain interstitial for a scene button (outside the manager's lock).
class ZeranoAdsPlay : public eng::Behaviour {
public:
    void reklamka();
    void ShowRewardedAd();  // Finished adds 0.3..1.3 to "xp"
    static void describe(eng::TypeBuilder<ZeranoAdsPlay>& t);
};

// The end panel's button: on "ad" 0 it shows a video; a finished video repeats the session's
// experience gain on the session controller that was current when pressed, if it still lives.
class DoubleReward : public eng::Behaviour {
public:
    void PlayAd();
    static void describe(eng::TypeBuilder<DoubleReward>& t);
};

// Shows a rewarded video and raises RewardGranted once when it is watched to the end.
class RewardedAdPlayer : public eng::Behaviour {
public:
    std::string ZeranoAdsID;   // configuration; not used by the live operations
    bool m_DruvellReady = false;  // development override: report a video as ready
    eng::Signal<> RewardGranted;

    bool IsAdReady() const;
    void PlayZeranoAd();
    void PlayRewardedVideo() {}
    void DebugGrantReward();  // development builds only
    void DebugReady();        // development builds only
    void on_destroy() override;
    static void describe(eng::TypeBuilder<RewardedAdPlayer>& t);
};

// Base of the rewards paid by the RewardedAdPlayer on the same object.
class RewardBehaviour : public eng::Behaviour {
public:
    eng::Ref<RewardedAdPlayer> m_AdPlayer;
    void awake() override;
    void on_destroy() override;
    static void describe(eng::TypeBuilder<RewardBehaviour>& t);

protected:
    virtual void AddReward() = 0;

private:
    int subscription_ = 0;
};

class CoinReward : public RewardBehaviour {
public:
    static constexpr int kCoins = 500;
    static void describe(eng::TypeBuilder<CoinReward>& t);

protected:
    void AddReward() override;
};

class ReviveDinosaursReward : public RewardBehaviour {
public:
    static void describe(eng::TypeBuilder<ReviveDinosaursReward>& t);

protected:
    void AddReward() override;
};

// Keeps a reward button hidden until a video is ready.
class EnableRewardButton : public eng::Behaviour {
public:
    eng::Ref<RewardedAdPlayer> AdPlayer;
    eng::Ref<eng::GameObject> RewardButton;
    bool EnableRepeatedly = false;
    void start() override;
    eng::Routine Watch();
    static void describe(eng::TypeBuilder<EnableRewardButton>& t);
};
