/*
 * Makes the line puzzle's component types known to the engine, from items and tweens to the play
 * controller, cell views, camera and panels. One function runs straight through the registrations
 * and keeps no state or guard of its own, so calling it twice is harmless only because
 * eng::register_type takes a repeated type without effect.
 */
#include "battle/template/puzzle_register.h"

#include "battle/template/frame_tools.h"
#include "battle/template/items.h"
#include "battle/template/puzzle_game.h"
#include "battle/template/puzzle_views.h"
#include "battle/template/tweens.h"
#include "platform/describe.h"

namespace battle {

void register_puzzle_types() {
    eng::register_type<Item>();
    eng::register_type<ItemManger>();
    eng::register_type<Tolvex_FrameTools>();
    eng::register_type<Tolvex_TweenBase>();
    eng::register_type<Tolvex_AlphaTween>();
    eng::register_type<Tolvex_ColorTween>();
    eng::register_type<Tolvex_PositionTween>();
    eng::register_type<Tolvex_RotateTween>();
    eng::register_type<Tolvex_ScaleTween>();
    eng::register_type<GameController>();
    eng::register_type<Game_LatticeGUI>();
    eng::register_type<Game_ItemGUI>();
    eng::register_type<GameLineController>();
    eng::register_type<Game_Camera>();
    eng::register_type<Scene_Anchors>();
    eng::register_type<GameGUI_Controller>();
    eng::register_type<GameGUI_GamingUI>();
    eng::register_type<GameGUI_PuaseUI>();
    eng::register_type<GameGUI_LevelComplete>();
}

}  // namespace battle
