// STAND-INS, by their real names, for the two statics of the battle core that the settings screen
// reads and writes: the chosen battle speed `CharacterPlacement::TimeScale` and the placement
// camera's four speeds on `CamController`. The battle core's classes replace them: delete this file
// and include the battle core's placement and camera headers in battle/settings.cpp instead.
#pragma once

class CharacterPlacement {
public:
    static inline float TimeScale = 1;
};

class CamController {
public:
    static inline float movespeed = 0, zoomSpeed = 0, mouseSensitivity = 0, clampAngle = 0;
};
