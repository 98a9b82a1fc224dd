// The battle mode's answer to what the adverts' rewards and the rate-us panel ask of it.
#pragma once

namespace battle {

// Makes the battle economy and the running battle the shell's BattleRewards service.
void provide_battle_rewards();

}  // namespace battle
