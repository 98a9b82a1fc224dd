#include "battle/register.h"

#include "battle/level_map.h"
#include "battle/menu_flow.h"
#include "battle/settings.h"
#include "battle/skin_clone.h"
#include "battle/template/register.h"
#include "platform/describe.h"

namespace battle {

void register_types() {
    tmpl::register_types();
    eng::register_type<CloneDinoWithDifferentSkin>();
    eng::register_type<Settings>();
    eng::register_type<QualityCulling>();
    eng::register_type<MusicPlayer>();
    eng::register_type<PauseMenu>();
    eng::register_type<GoToSceneButton>();
    eng::register_type<BackToMenu>();
    eng::register_type<InitController>();
    eng::register_type<LevelUI_LevelIcon>();
    eng::register_type<CameraInputMove>();
    eng::register_type<LevelUI_SettingGUI>();
}

}  // namespace battle
