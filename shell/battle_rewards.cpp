/*
 * Hands out a provided service through one unowned pointer, or a stateless null object without
 * one.
 */
#include "shell/battle_rewards.h"

namespace shell {
namespace {
NullBattleRewards g_null;
BattleRewards* g_service = nullptr;
}  // namespace

BattleRewards& battle_rewards() { return g_service ? *g_service : g_null; }
void provide_battle_rewards(BattleRewards* service) { g_service = service; }

}  // namespace shell
