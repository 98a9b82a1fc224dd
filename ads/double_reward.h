// STAND-IN for the end panel's rewarded-video reward, which comes with the adverts work. The real one
// pays a finished video by repeating the session's experience gain:
//   RUzi::Skripty::GameController::Instance()->PlayerKozaskript()->AddXP(true);
#pragma once
#include "platform/engine.h"

class DoubleReward : public eng::Behaviour {};
