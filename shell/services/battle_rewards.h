// What the adverts' rewards and the rate-us panel need from the battle mode. Provided by the battle
// subsystem; the null object moves no coins, revives nobody and has seen no battle.
#pragma once

namespace shell {

class BattleRewards {
public:
    virtual ~BattleRewards() = default;
    static BattleRewards& none();

    virtual void add_coins(int amount) = 0;        // `PurchaseManager.Coins` += amount (never below 0)
    virtual bool revive_dinos() = 0;               // `CharacterPlacement.ReviveDinos`; false when nobody was revived (once per battle)
    virtual int play_count() const = 0;            // `CharacterPlacement.PlayCount`, battles started ("ztPlayCount")
    virtual void set_play_count(int count) = 0;    // `CharacterPlacement.PlayCount` := count
};

}  // namespace shell
