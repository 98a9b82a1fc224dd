// What the adverts' rewards and the rate-us panel need from the battle mode, reached through one
// interface so the adverts never include the battle code (Service Locator). Until the battle mode
// provides it, a null object answers: no coins move, nobody is revived, no battle was ever started.
#pragma once

namespace shell {

class BattleRewards {
public:
    virtual ~BattleRewards() = default;
    // Adds to the battle coins (`PurchaseManager.Coins` := Coins + amount; never below 0).
    virtual void add_coins(int amount) = 0;
    // Revives the fallen units on the live battle controller (`CharacterPlacement.ReviveDinos`);
    // pays once per battle: false when nothing was revived (no battle, or revived already).
    virtual bool revive_dinos() = 0;
    // Battles started so far (`CharacterPlacement.PlayCount`, stored as "ztPlayCount").
    virtual int play_count() const = 0;
    virtual void set_play_count(int count) = 0;
};

// Does nothing: coins stay, nobody is revived, no battle was started.
class NullBattleRewards final : public BattleRewards {
public:
    void add_coins(int) override {}
    bool revive_dinos() override { return false; }
    int play_count() const override { return 0; }
    void set_play_count(int) override {}
};

// The provided service, else the null object. provide(nullptr) goes back to the null object; the
// provider keeps ownership and withdraws it before it goes.
BattleRewards& battle_rewards();
void provide_battle_rewards(BattleRewards* service);

}  // namespace shell
