#include "battle/register.h"

#include "battle/army.h"
#include "battle/camera.h"
#include "battle/effects.h"
#include "battle/placement.h"
#include "battle/scene_glue.h"
#include "battle/skin_variant.h"
#include "battle/template/puzzle_register.h"
#include "battle/unit.h"
#include "platform/animation.h"
#include "platform/describe.h"

namespace battle {

void register_types() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::register_type<Unit>();
    eng::register_type<Tail>();
    eng::register_type<HeadIKController>();
    eng::register_type<AttackTarget>();
    eng::register_type<TiltTarget>();
    eng::register_type<WalkArea>();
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
    register_puzzle_types();
    eng::Engine::add_reset_hook([] {
        EnemyArmy::SelectedLevel = -1;
        CharacterPlacement::TimeScale = 1;
    });
}

}  // namespace battle
