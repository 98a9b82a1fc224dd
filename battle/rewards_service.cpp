#include "battle/rewards_service.h"

#include <algorithm>
#include <limits>

#include "battle/economy.h"
#include "battle/placement.h"
#include "platform/engine.h"
#include "shell/services.h"
#include "shell/services/battle_rewards.h"

namespace battle {

namespace {

class Rewards final : public shell::BattleRewards {
public:
    void add_coins(int amount) override {
        long long coins = static_cast<long long>(PurchaseManager::Coins()) + amount;
        PurchaseManager::Coins(static_cast<int>(std::clamp<long long>(coins, 0, std::numeric_limits<int>::max())));
    }

    // Gives back the last battle's losses once; false when there is no battle, nothing was lost, or the
    // losses were given back already.
    bool revive_dinos() override {
        CharacterPlacement* battle = CharacterPlacement::Instance();
        if (!battle) {
            eng::log::warning("ReviveDinos: no battle in this scene");
            return false;
        }
        bool paid = !battle->revived() && !CharacterPlacement::s_CasualtiesById.empty();
        battle->ReviveDinos();
        return paid;
    }

    int play_count() const override { return CharacterPlacement::PlayCount(); }
    void set_play_count(int count) override { CharacterPlacement::SetPlayCount(count); }
};

}  // namespace

void provide_battle_rewards() {
    static Rewards rewards;
    shell::provide<shell::BattleRewards>(rewards);
}

}  // namespace battle
