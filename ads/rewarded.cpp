/*
 * Shows rewarded videos and turns a finished one into experience, coins or revived dinosaurs. Each
 * show gets a result handler wrapped by once(), and results may arrive long after the press, so
 * handlers hold checked references or copies and never a bare this. ZeranoAdsPlay and DoubleReward
 * pay from their own handlers. RewardedAdPlayer instead raises RewardGranted, to which the reward
 * components on its object subscribe in awake(). EnableRewardButton polls the same player to
 * decide when a button may appear.
 */
#include "ads/rewarded.h"

#include <cmath>
#include <memory>

#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "shell/services.h"
#include "shell/stored_keys.h"
#include "shell/services/battle_rewards.h"
#include "shell/game_controller.h"

namespace {

constexpr const char* kRewarded = "rewardedVideoZone";
constexpr const char* kInterstitial = "video";

// Wraps a result handler so that only the first result of a show counts.
std::function<void(eng::ads::ShowResult)> once(std::function<void(eng::ads::ShowResult)> fn) {
    // The flag is shared because a std::function may be copied, and each copy must see that a
    // result has come. It is set before fn runs, so a result arriving from inside fn is ignored as
    // well.
    auto answered = std::make_shared<bool>(false);
    return [answered, fn = std::move(fn)](eng::ads::ShowResult r) {
        if (*answered) {
            eng::log::warning("ads: a second result for one show ignored");
            return;
        }
        *answered = true;
        fn(r);
    };
}

// "ad" as the video buttons count it: 0..2, anything else 0.
int stored_ad_counter() {
    int a = shell::keys::ad_counter.get();
    // A stored 5 becomes 0, which makes the next press eligible for a video; a stored 2 passes
    // through and shows none.
    if (a < 0 || a > 2) {
        eng::log::warning("ads: stored ad " + std::to_string(a) + " is outside 0..2; counted as 0");
        return 0;
    }
    return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ZeranoAdsPlay

void ZeranoAdsPlay::reklamka() {
    if (eng::ads::is_ready(kInterstitial)) eng::ads::show(kInterstitial);
}

void ZeranoAdsPlay::ShowRewardedAd() {
    eng::log::info("zeranoadsReward");
    if (!eng::ads::is_ready(kRewarded)) return;
    eng::ads::show(kRewarded, once([](eng::ads::ShowResult r) {
        switch (r) {
            case eng::ads::ShowResult::Failed: eng::log::error("The ad failed to be shown."); break;
            case eng::ads::ShowResult::Skipped: eng::log::info("The ad was skipped before reaching the end."); break;
            case eng::ads::ShowResult::Finished: {
                eng::log::info("The ad was successfully shown.");
                // On the scale of pay_reward(), where an amount counts x 0.001, this equals a
                // reward of 300 to 1300. Skipped and failed videos leave the experience as it was.
                shell::keys::experience.set(shell::keys::experience.get() + eng::Random::range(0.3f, 1.3f));
                eng::prefs::save();
                break;
            }
        }
    }));
}

void ZeranoAdsPlay::describe(eng::TypeBuilder<ZeranoAdsPlay>& t) {
    t.name("ZeranoAdsPlay").method("reklamka", &ZeranoAdsPlay::reklamka).method("ShowRewardedAd",
                                                                              &ZeranoAdsPlay::ShowRewardedAd);
}

// ---------------------------------------------------------------------------------------------
// DoubleReward

void DoubleReward::PlayAd() {
    // Switched off before the show, so the button cannot be pressed again while the video runs;
    // nothing in this class switches it back on.
    if (auto* b = get_component<eng::widget::Button>()) b->set_enabled(false);
    if (auto* s = get_component<eng::widget::Sprite>()) s->set_enabled(false);
    if (auto* l = get_component_in_children<eng::widget::Label>()) l->set_enabled(false);

    int a = stored_ad_counter();
    if (a == 0 && eng::ads::is_ready(kRewarded)) {
        // The session controller current now; the pay goes to it only while it lives.
        eng::Ref<eng::Component> session;
        // Taken now, not in the handler, so that a late result cannot pay a session started since.
        // With no game controller the reference stays empty and the handler pays nothing.
        if (auto* gc = RUzi::Skripty::GameController::Instance())
            session = dynamic_cast<eng::Component*>(eng::detail::resolve(gc->playerKozaSkript.id()));
        // The name is copied because the button may be gone when the result arrives.
        std::string who = describe_self();
        eng::ads::show(kRewarded, once([session, who](eng::ads::ShowResult r) {
            if (r != eng::ads::ShowResult::Finished) return;
            eng::log::error(who + " AddRewardBonus()");
            if (!session) {
                eng::log::warning(who + ": the session has ended; the bonus is not paid");
                return;
            }
            eng::call_method(*session, "AddXP", eng::Value(true));
        }));
    }
    // Advances even when no video was ready or shown. From 0 the counter goes 1, 0, 1, so every
    // second press is eligible; a stored 2 goes to 1 first.
    shell::keys::ad_counter.set((a + 1) % 2);
    eng::prefs::save();
}

void DoubleReward::describe(eng::TypeBuilder<DoubleReward>& t) {
    t.name("DoubleReward").method("PlayAd", &DoubleReward::PlayAd);
}

// ---------------------------------------------------------------------------------------------
// RewardedAdPlayer and the rewards

bool RewardedAdPlayer::IsAdReady() const { return eng::ads::is_ready(kRewarded) || m_DruvellReady; }

// Readiness is not tested here; EnableRewardButton asks IsAdReady() before it shows its button.
// The handler checks self, because the player may be destroyed while the video runs.
void RewardedAdPlayer::PlayZeranoAd() {
    eng::Ref<RewardedAdPlayer> self(this);
    eng::ads::show(kRewarded, once([self](eng::ads::ShowResult r) {
        if (r == eng::ads::ShowResult::Finished && self) self->RewardGranted.invoke();
    }));
}

void RewardedAdPlayer::DebugGrantReward() {
    if (!eng::Engine::development_build()) {
        eng::log::warning(describe_self() + ": DebugGrantReward works in development builds only");
        return;
    }
    RewardGranted.invoke();
}

void RewardedAdPlayer::DebugReady() {
    if (!eng::Engine::development_build()) {
        eng::log::warning(describe_self() + ": DebugReady works in development builds only");
        return;
    }
    m_DruvellReady = true;
}

void RewardedAdPlayer::on_destroy() { RewardGranted.remove_all(); }

void RewardedAdPlayer::describe(eng::TypeBuilder<RewardedAdPlayer>& t) {
    t.name("RewardedAdPlayer")
        .field("ZeranoAdsID", &RewardedAdPlayer::ZeranoAdsID)
        .field("m_DruvellReady", &RewardedAdPlayer::m_DruvellReady)
        .method("PlayZeranoAd", &RewardedAdPlayer::PlayZeranoAd)
        .method("PlayRewardedVideo", &RewardedAdPlayer::PlayRewardedVideo)
        .method("DebugGrantReward", &RewardedAdPlayer::DebugGrantReward)
        .method("DebugReady", &RewardedAdPlayer::DebugReady);
}

// Needs the player on the same object. Each reward there subscribes on its own, so a CoinReward
// and a ReviveDinosaursReward side by side are both paid for one finished video.
void RewardBehaviour::awake() {
    m_AdPlayer = get_component<RewardedAdPlayer>();
    if (!m_AdPlayer) {
        eng::log::warning(describe_self() + ": no RewardedAdPlayer on this object; the reward is never paid");
        return;
    }
    eng::Ref<RewardBehaviour> self(this);
    subscription_ = m_AdPlayer->RewardGranted.add([self] {
        if (self) self->AddReward();
    });
}

void RewardBehaviour::on_destroy() {
    // The player may already be gone when the object is torn down, and subscription_ is still 0 if
    // awake() found none; in both cases there is nothing to remove.
    if (m_AdPlayer && subscription_) m_AdPlayer->RewardGranted.remove(subscription_);
    subscription_ = 0;
}

void RewardBehaviour::describe(eng::TypeBuilder<RewardBehaviour>& t) { t.name("RewardBehaviour"); }

void CoinReward::AddReward() {
    shell::service<shell::BattleRewards>().add_coins(kCoins);
    // The sound is optional; the coins are added first and do not depend on it.
    if (auto* a = get_component<eng::AudioSource>()) a->play();
}

void CoinReward::describe(eng::TypeBuilder<CoinReward>& t) { t.name("CoinReward").inherit<RewardBehaviour>(); }

void ReviveDinosaursReward::AddReward() {
    eng::log::info("reward: reviving dinos");
    if (!shell::service<shell::BattleRewards>().revive_dinos()) eng::log::info("reward: nobody was revived");
}

void ReviveDinosaursReward::describe(eng::TypeBuilder<ReviveDinosaursReward>& t) {
    t.name("ReviveDinosaursReward").inherit<RewardBehaviour>();
}

// ---------------------------------------------------------------------------------------------
// EnableRewardButton

void EnableRewardButton::start() { start_routine(Watch(), "Watch"); }

// Checks at once and then every second: a video that becomes ready at 2.5 s brings the button up
// at the check near 3 s. Without EnableRepeatedly the routine ends there. With no AdPlayer the
// button stays hidden and the polling goes on.
eng::Routine EnableRewardButton::Watch() {
    if (!RewardButton) {
        eng::log::warning(describe_self() + ": no RewardButton set");
        co_return;
    }
    RewardButton->set_active(false);
    for (;;) {
        // Tested again on each pass, since the button can be destroyed during either wait.
        if (!RewardButton) co_return;
        if (AdPlayer && AdPlayer->IsAdReady()) {
            if (RewardButton) RewardButton->set_active(true);
            if (!EnableRepeatedly) co_return;
            // Sleeps until something else hides or destroys the button, then checks again without
            // the one-second pause. If a video is still ready, the button comes straight back.
            co_await eng::until([this] { return !RewardButton || !RewardButton->active_self(); });
            continue;
        }
        co_await eng::seconds(1.0);
    }
}

void EnableRewardButton::describe(eng::TypeBuilder<EnableRewardButton>& t) {
    t.name("EnableRewardButton")
        .field("AdPlayer", &EnableRewardButton::AdPlayer)
        .field("RewardButton", &EnableRewardButton::RewardButton)
        .field("EnableRepeatedly", &EnableRewardButton::EnableRepeatedly)
        .routine("Watch", &EnableRewardButton::Watch);
}
