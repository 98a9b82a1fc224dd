/*
 * Runs the claim steps of the daily and the timed reward and keeps their popups up to date. Both
 * interfaces build their reward state from reward_config() in awake(), then refresh once a second
 * from start(). A claim is first used up in that state, then paid through pay_reward(), then
 * saved, and last the menu and the popup are redrawn. The daily popup also reaches the timed one,
 * which holds the menu object WEXEL, to bring the menu back when the back key closes it.
 */
#include "ads/reward_popups.h"

#include <cmath>

#include "platform/describe.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "shell/localization.h"
#include "shell/stored_keys.h"

namespace ads {

// The asset is asked for on each call, so the built-in series serves only while the load fails.
// The static pointer keeps that series alive for callers holding the reference, and limits the
// warning to its first use.
const eng::timed_rewards::Config& reward_config() {
    static std::shared_ptr<eng::timed_rewards::Config> fallback;
    auto c = eng::Resources::load<eng::timed_rewards::Config>(kRewardsAsset);
    if (c) return *c;
    if (!fallback) {
        eng::log::warning("rewards: no usable reward asset; a built-in series of one reward is used");
        fallback = std::make_shared<eng::timed_rewards::Config>();
        fallback->daily = {{"XP", 100, ""}};
        fallback->timed = {{"XP", 100, ""}};
    }
    return *fallback;
}

// Changes the stored experience but does not save it; the caller saves, so that the used-up claim
// is written along with it. An amount of 100 adds 0.1. An amount below 1 is still added, and only
// the message changes to the one without a number.
std::string pay_reward(const eng::timed_rewards::Reward& r) {
    shell::keys::experience.set(shell::keys::experience.get() + static_cast<float>(r.reward) * 0.001f);
    auto& texts = shell::LocalizationManager::Instance();
    std::string unit = texts.GetText(1035);
    return r.reward >= 1 ? texts.Format(1031, r.reward, std::string_view(unit)) : texts.Format(1032, std::string_view(unit));
}

}  // namespace ads

namespace {
// These helpers skip an unset reference, so a scene may leave out a label, panel or menu and a
// claim is still paid.
void set_text(const eng::Ref<eng::widget::Label>& l, const std::string& t) {
    if (l) l->set_text(t);
}
void show(const eng::Ref<eng::GameObject>& g, bool on) {
    if (g) g->set_active(on);
}
void tell_menu(const eng::Ref<eng::Component>& menu) {
    if (menu) eng::call_method(*menu, "updateLabel");
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// DailyRewardUI

void DailyRewardUI::start() {
    OnLanguageChange();
    Refresh();
}

void DailyRewardUI::OnLanguageChange() { set_text(textDay, shell::LocalizationManager::Instance().Format(1033, day)); }

// The local Daily serves only to look up this day's reward; nothing is claimed. For 100 "XP" the
// label reads "100 XP" with showRewardName set and "100" without.
void DailyRewardUI::Refresh() {
    eng::timed_rewards::Daily d(ads::reward_config());
    const auto& r = d.reward_of_day(day);
    set_text(textReward, showRewardName ? std::to_string(r.reward) + " " + r.unit : std::to_string(r.reward));
    if (imageReward) imageReward->sprite_name = r.sprite;
}

void DailyRewardUI::describe(eng::TypeBuilder<DailyRewardUI>& t) {
    t.name("DailyRewardUI")
        .field("day", &DailyRewardUI::day)
        .field("textDay", &DailyRewardUI::textDay)
        .field("textReward", &DailyRewardUI::textReward)
        .field("showRewardName", &DailyRewardUI::showRewardName)
        .field("imageReward", &DailyRewardUI::imageReward)
        .method("OnLanguageChange", &DailyRewardUI::OnLanguageChange);
}

// ---------------------------------------------------------------------------------------------
// DailyRewardsInterface

void DailyRewardsInterface::awake() {
    daily_ = std::make_unique<eng::timed_rewards::Daily>(ads::reward_config());
    // A reference set in the scene wins; the search through the parents only fills an empty one.
    if (!timedRewardsInterface) timedRewardsInterface = get_component_in_parent<TimedRewardsInterface>(true);
}

void DailyRewardsInterface::start() { invoke_repeating("Refresh", 0, 1); }

void DailyRewardsInterface::Refresh() {
    auto& texts = shell::LocalizationManager::Instance();
    bool ready = daily_->ready();
    // The view points into a temporary string, which lives until the end of this full expression.
    // Storing the view in a variable first would leave it dangling.
    set_text(textTimeDue, ready ? texts.GetText(1029) : texts.Format(1030, std::string_view(daily_->time_left_text())));
    show(buttonClaim, ready);
}

// Day 0 means nothing was due. Otherwise the day is noted in claimed_day_ before OnClaimPrize()
// runs, because that method pays only a day noted there.
void DailyRewardsInterface::Claim() {
    int day = daily_->claim();  // used up first
    if (day == 0) {
        eng::log::info("rewards: no daily reward is due");
        return;
    }
    claimed_day_ = day;
    OnClaimPrize(day);
}

void DailyRewardsInterface::OnClaimPrize(int day) {
    // OnClaimPrize() can also be called by name, so the day is checked and then cleared. After a
    // claim of day 3 the first call with 3 pays; a second finds 0 noted and pays nothing.
    if (day != claimed_day_ || day == 0) {
        eng::log::warning("rewards: day " + std::to_string(day) + " was not claimed; nothing paid");
        return;
    }
    claimed_day_ = 0;
    const auto& r = daily_->reward_of_day(day);
    show(panelReward, true);
    if (imageReward) imageReward->sprite_name = r.sprite;
    set_text(textReward, ads::pay_reward(r));
    eng::prefs::save();  // the claim and its experience together
    tell_menu(menu);
    Refresh();
}

void DailyRewardsInterface::ShowWEXEL() {
    if (timedRewardsInterface) timedRewardsInterface->WEXELEnable(true);
}

void DailyRewardsInterface::Close() {
    show(panelReward, false);
    // With keep_open() the day list stays on screen and only the reward message goes away.
    if (!daily_->keep_open()) show(canvas, false);
}

// Closes one layer per press, the reward message before the popup. With keep_open() the first
// press hides the message and leaves WEXEL hidden, since the canvas is still up; the second hides
// the canvas and shows WEXEL. Without it, one press does both. acted() is reported only when
// something was closed.
void DailyRewardsInterface::OnEscape() {
    if (IEscapable::blocked()) return;
    if (panelReward && panelReward->active_self()) {
        Close();
        if (!daily_->keep_open()) ShowWEXEL();
        IEscapable::acted();
    } else if (canvas && canvas->active_self()) {
        show(canvas, false);
        ShowWEXEL();
        IEscapable::acted();
    }
}

void DailyRewardsInterface::describe(eng::TypeBuilder<DailyRewardsInterface>& t) {
    t.name("DailyRewardsInterface")
        .field("menu", &DailyRewardsInterface::menu)
        .field("canvas", &DailyRewardsInterface::canvas)
        .field("panelReward", &DailyRewardsInterface::panelReward)
        .field("textReward", &DailyRewardsInterface::textReward)
        .field("imageReward", &DailyRewardsInterface::imageReward)
        .field("textTimeDue", &DailyRewardsInterface::textTimeDue)
        .field("buttonClaim", &DailyRewardsInterface::buttonClaim)
        .field("timedRewardsInterface", &DailyRewardsInterface::timedRewardsInterface)
        .method("Claim", &DailyRewardsInterface::Claim)
        .method("OnClaimPrize", &DailyRewardsInterface::OnClaimPrize)
        .method("ShowWEXEL", &DailyRewardsInterface::ShowWEXEL)
        .method("Refresh", &DailyRewardsInterface::Refresh)
        .method("Close", &DailyRewardsInterface::Close)
        .method("OnEscape", &DailyRewardsInterface::OnEscape);
}

// ---------------------------------------------------------------------------------------------
// TimedRewardsInterface

void TimedRewardsInterface::awake() { timed_ = std::make_unique<eng::timed_rewards::Timed>(ads::reward_config()); }

void TimedRewardsInterface::start() { invoke_repeating("Refresh", 0, 1); }

void TimedRewardsInterface::Refresh() {
    bool ready = timed_->ready();
    if (buttonClaim) {
        // claiming_ keeps the button disabled while the player picks from panelAvailableRewards.
        // Without it the next refresh, at most a second later, would enable the button again,
        // because the reward stays ready until it is claimed.
        buttonClaim->is_enabled = ready && !claiming_;
        buttonClaim->game_object().set_active(ready);
    }
    if (ready) set_text(textInfo, shell::LocalizationManager::Instance().GetText(1011));
    else set_text(textInfo, timed_->time_left_text());
}

void TimedRewardsInterface::OnClaimButton() {
    if (!timed_->ready()) return;
    // Disabled at once, not at the next refresh, so a quick second press finds the button off.
    // ClaimReward() ends in Refresh(), which sets the button anew.
    if (buttonClaim) buttonClaim->is_enabled = false;
    int n = static_cast<int>(timed_->rewards().size());
    if (n == 1) {
        ClaimReward(0);
    } else if (timed_->random_choice()) {
        ClaimReward(eng::Random::range(0, n));
    } else {
        show(panelAvailableRewards, true);
        claiming_ = true;
        IEscapable::acted();
    }
}

// Reached from OnClaimButton() or by name with the index picked in the panel. A refused claim
// returns before anything is paid or shown, so a repeated call for a used-up reward adds no
// experience.
void TimedRewardsInterface::ClaimReward(int index) {
    if (!timed_->claim(index)) {  // used up first
        eng::log::info("rewards: timed reward " + std::to_string(index) + " is not due");
        return;
    }
    claiming_ = false;
    const auto& r = timed_->reward(index);
    show(panelAvailableRewards, false);
    show(panelReward, true);
    IEscapable::acted();
    if (imageRewardMessage) imageRewardMessage->sprite_name = r.sprite;
    set_text(textReward, ads::pay_reward(r));
    eng::prefs::save();
    tell_menu(menu);
    Refresh();
}

void TimedRewardsInterface::WEXELEnable(bool on) { show(WEXEL, on); }

void TimedRewardsInterface::DailyRewardsUIEnable() {
    for (auto& g : DailyRewardsUI) show(g, true);
    // The message goes out from the first entry alone, after all entries are shown; a
    // DailyRewardUI also sets its day text in its own start().
    if (!DailyRewardsUI.empty() && DailyRewardsUI[0])
        DailyRewardsUI[0]->broadcast_message("OnLanguageChange", {}, eng::SendOptions::DontRequireReceiver);
}

void TimedRewardsInterface::OnLanguageChange() {
    // Written whether or not a reward is due; if none is, the next Refresh() puts the remaining
    // time back.
    set_text(textInfo, shell::LocalizationManager::Instance().GetText(1011));
    if (textInfoDailyRewards)
        textInfoDailyRewards->send_message("OnLanguageChange", {}, eng::SendOptions::DontRequireReceiver);
}

void TimedRewardsInterface::OnEscape() {
    if (IEscapable::blocked()) return;
    // Only an open reward message is closed here. While the player is still choosing a reward, the
    // back key does nothing in this class.
    if (!panelReward || !panelReward->active_self()) return;
    show(panelAvailableRewards, false);
    show(panelReward, false);
    WEXELEnable(true);
    IEscapable::acted();
}

void TimedRewardsInterface::describe(eng::TypeBuilder<TimedRewardsInterface>& t) {
    t.name("TimedRewardsInterface")
        .field("WEXEL", &TimedRewardsInterface::WEXEL)
        .field("menu", &TimedRewardsInterface::menu)
        .field("textInfoDailyRewards", &TimedRewardsInterface::textInfoDailyRewards)
        .field("DailyRewardsUI", &TimedRewardsInterface::DailyRewardsUI)
        .field("textInfo", &TimedRewardsInterface::textInfo)
        .field("panelReward", &TimedRewardsInterface::panelReward)
        .field("textReward", &TimedRewardsInterface::textReward)
        .field("imageRewardMessage", &TimedRewardsInterface::imageRewardMessage)
        .field("panelAvailableRewards", &TimedRewardsInterface::panelAvailableRewards)
        .field("buttonClaim", &TimedRewardsInterface::buttonClaim)
        .method("ClaimReward", &TimedRewardsInterface::ClaimReward)
        .method("OnClaimButton", &TimedRewardsInterface::OnClaimButton)
        .method("WEXELEnable", &TimedRewardsInterface::WEXELEnable)
        .method("DailyRewardsUIEnable", &TimedRewardsInterface::DailyRewardsUIEnable)
        .method("OnLanguageChange", &TimedRewardsInterface::OnLanguageChange)
        .method("Refresh", &TimedRewardsInterface::Refresh)
        .method("OnEscape", &TimedRewardsInterface::OnEscape);
}
