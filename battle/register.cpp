/*
 * Makes the battle code's component types known to the engine through a single entry point. One
 * call registers the template layer, then the types listed here, then the egg, shop and puzzle
 * groups through their own functions. It ends by setting up the battle rewards and leaving a hook
 * with the engine that puts two static values back to their defaults.
 */
#include "battle/register.h"

#include "battle/army.h"
#include "battle/battle_menu.h"
#include "battle/camera.h"
#include "battle/effects.h"
#include "battle/eggs.h"
#include "battle/level_map.h"
#include "battle/menu_flow.h"
#include "battle/placement.h"
#include "battle/rewards_service.h"
#include "battle/scene_glue.h"
#include "battle/settings.h"
#include "battle/shop.h"
#include "battle/skin_variant.h"
#include "battle/template/puzzle_register.h"
#include "battle/template/register.h"
#include "battle/unit.h"
#include "platform/animation.h"
#include "platform/describe.h"

namespace battle {

void register_types() {
    // The flag is set before the work starts, so a second call, even one made from inside a
    // registration, returns at once and the reset hook is added only once.
    static bool done = false;
    if (done) return;
    done = true;
    tmpl::register_types();
    eng::register_type<Unit>();
    eng::register_type<Tail>();
    eng::register_type<HeadIKController>();
    eng::register_type<AttackTarget>();
    eng::register_type<TiltTarget>();
    eng::register_type<WalkArea>();
    // This registration takes its name as a string, so renaming the class does not change the
    // registered name.
    eng::register_state_behaviour<AttackingState>("AttackingState");
    eng::register_type<CloneDinoWithDifferentSkin>();
    eng::register_type<Particles>();
    eng::register_type<DeactivateDelayed>();
    eng::register_type<DeleteParticles>();
    eng::register_type<EnemyArmy>();
    eng::register_type<Archer>();
    eng::register_type<Arrow>();
    eng::register_type<CharacterPlacement>();
    eng::register_type<CharacterSelector>();
    eng::register_type<TerrainSelector>();
    eng::register_type<CamController>();
    eng::register_type<CamJoystick>();
    eng::register_type<DinoIcon>();
    eng::register_type<DinoIcons>();
    eng::register_type<TessamirRelated>();
    eng::register_type<ShowInAnimatorState>();
    eng::register_type<ShowWithAnimatorBool>();
    eng::register_type<ClipFade>();
    eng::register_type<Menu>();
    eng::register_type<Settings>();
    eng::register_type<QualityCulling>();
    eng::register_type<MusicPlayer>();
    eng::register_type<PauseMenu>();
    eng::register_type<GoToSceneButton>();
    eng::register_type<BackToMenu>();
    eng::register_type<InitController>();
    eng::register_type<LevelUI_LevelIcon>();
    eng::register_type<LevelUI_Main>();
    eng::register_type<CameraInputMove>();
    eng::register_type<LevelUI_SettingGUI>();
    register_egg_types();
    register_shop_types();
    register_puzzle_types();
    provide_battle_rewards();
    // Both values are static and outlive any single battle object, so a new controller would
    // otherwise inherit them. The hook leaves the flag above alone, so types are not registered
    // again.
    eng::Engine::add_reset_hook([] {
        EnemyArmy::SelectedLevel = -1;
        // Matches the initial value in the class declaration.
        CharacterPlacement::TimeScale = 1;
    });
}

}  // namespace battle
