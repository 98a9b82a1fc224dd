// The main menu's reward popups: the daily series and the timed reward, their claim steps (each
// claimed reward adds amount x 0.001 to "xp"), their texts and the back key.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/timed_rewards.h"
#include "shell/escape.h"

namespace eng {
template <class T> class TypeBuilder;
namespace widget {
class Label;
class Sprite;
class Button;
}  // namespace widget
}  // namespace eng

class TimedRewardsInterface;

namespace ads {
inline constexpr const char* kRewardsAsset = "Rewards/TimedRewards";
// The checked data asset, or a built-in one-reward series when it is missing or bad (logged).
const eng::timed_rewards::Config& reward_config();
// "xp" += amount x 0.001 and the claim message (text 1031 with an amount, 1032 without).
std::string pay_reward(const eng::timed_rewards::Reward& r);
}  // namespace ads

// One day of the daily popup.
class DailyRewardUI : public eng::Behaviour {
public:
    int day = 1;
    eng::Ref<eng::widget::Label> textDay;
    eng::Ref<eng::widget::Label> textReward;
    bool showRewardName = false;
    eng::Ref<eng::widget::Sprite> imageReward;
    void start() override;
    void OnLanguageChange();
    void Refresh();  // the amount and picture of its day
    static void describe(eng::TypeBuilder<DailyRewardUI>& t);
};

class DailyRewardsInterface : public eng::Behaviour, public IEscapable {
public:
    eng::Ref<eng::Component> menu;  // the main menu, told "updateLabel" by name
    eng::Ref<eng::GameObject> canvas;
    eng::Ref<eng::GameObject> panelReward;
    eng::Ref<eng::widget::Label> textReward;
    eng::Ref<eng::widget::Sprite> imageReward;
    eng::Ref<eng::widget::Label> textTimeDue;
    eng::Ref<eng::GameObject> buttonClaim;
    eng::Ref<TimedRewardsInterface> timedRewardsInterface;

    void awake() override;
    void start() override;
    void Claim();               // the popup's claim button
    void OnClaimPrize(int day);  // the claim event: pays the day just claimed
    void ShowWEXEL();
    void Refresh();              // texts and the claim button, every second
    void OnEscape() override;
    void Close();
    static void describe(eng::TypeBuilder<DailyRewardsInterface>& t);

private:
    std::unique_ptr<eng::timed_rewards::Daily> daily_;
    int claimed_day_ = 0;  // the claim the event may pay
};

class TimedRewardsInterface : public eng::Behaviour, public IEscapable {
public:
    eng::Ref<eng::GameObject> WEXEL;  // the main menu's widget-kit menu object
    eng::Ref<eng::Component> menu;
    eng::Ref<eng::GameObject> textInfoDailyRewards;
    std::vector<eng::Ref<eng::GameObject>> DailyRewardsUI;
    eng::Ref<eng::widget::Label> textInfo;
    eng::Ref<eng::GameObject> panelReward;
    eng::Ref<eng::widget::Label> textReward;
    eng::Ref<eng::widget::Sprite> imageRewardMessage;
    eng::Ref<eng::GameObject> panelAvailableRewards;
    eng::Ref<eng::widget::Button> buttonClaim;

    void awake() override;
    void start() override;
    void ClaimReward(int index);
    void OnClaimButton();  // the timed claim button
    void WEXELEnable(bool on);
    void DailyRewardsUIEnable();
    void OnLanguageChange();
    void Refresh();  // every second: the claim button and info text
    void OnEscape() override;
    static void describe(eng::TypeBuilder<TimedRewardsInterface>& t);

private:
    std::unique_ptr<eng::timed_rewards::Timed> timed_;
    bool claiming_ = false;
};
