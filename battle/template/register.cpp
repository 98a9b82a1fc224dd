/*
 * Makes the template's level, sound, interface and effect components known to the engine in one
 * flat list; the puzzle views are not in it.
 */
#include "battle/template/register.h"

#include "battle/template/gui_kit.h"
#include "battle/template/level_records.h"
#include "battle/template/small_effects.h"
#include "battle/template/sound_manager.h"
#include "platform/describe.h"

namespace battle::tmpl {

// Nothing here guards against a second call: the whole list runs again, so the promised
// idempotence rests on eng::register_type accepting a type it already has.
void register_types() {
    eng::register_type<GameLevel>();
    eng::register_type<GameLevelManger>();
    eng::register_type<AudionObject>();
    eng::register_type<AudionManger>();
    eng::register_type<AudionPlayEventObject>();
    eng::register_type<GUI_Button>();
    eng::register_type<GUI_ButtonPlaySound>();
    eng::register_type<GUI_LoadingUI>();
    eng::register_type<GUI_Milight>();
    eng::register_type<GUI_MiLightList>();
    eng::register_type<GUI_SliderImage>();
    eng::register_type<GUI_ValueUI>();
    eng::register_type<GUI_Alpha>();
    eng::register_type<ObjectColorFlash>();
    eng::register_type<ObjectMaterialOffset>();
    eng::register_type<ObjectRotate>();
    eng::register_type<SwingObject>();
    eng::register_type<FixScale>();
}

}  // namespace battle::tmpl
