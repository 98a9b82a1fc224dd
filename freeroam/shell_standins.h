// The session controller and the camera anchor the game shell calls are the real ones now; this
// header only forwards to them, so the shell's includes keep working.
#pragma once
#include "freeroam/camera/camera_anchor.h"
#include "freeroam/player/kozaskript.h"

namespace freeroam {
// Registers every free-roam type (the same as freeroam::register_types()).
void register_shell_standins();
}
