// The battle scene's placement camera (`CamController` on desktop: keys, middle button, wheel;
// `CamJoystick` on phones: an on-screen joystick moves the rig, one finger turns it, two zoom) and
// the small data components of units and scenes.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/pointer_events.h"

namespace eng::ui {
class Image;
class Slider;
}  // namespace eng::ui
class CharacterPlacement;

class CamController : public eng::Behaviour {
public:
    // Written by the battle settings screen; 0 until it has run.
    static inline float movespeed = 0, zoomSpeed = 0, mouseSensitivity = 0, clampAngle = 0;
    float rotationY = 0, rotationX = 0;
    float timescale = 0;
    eng::Ref<CharacterPlacement> characterPlacer;

    void turn(float mouseX, float mouseY);
    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<CamController>& t);
};

class CamJoystick : public eng::Behaviour, public eng::PointerHandler {
public:
    eng::Ref<eng::ui::Image> background, knob;
    float sensitivity = 1, zoomSpeed = 1, rotateSpeed = 1;
    eng::Ref<eng::ui::Slider> zoomIndicator;
    eng::Ref<eng::Transform> cameraController;
    eng::Vec3 direction;
    eng::Ref<CharacterPlacement> characterPlacer;
    float start_x = 0;  // pointer x when a turn began ("start")
    float startRotation = 0;
    bool joystick = false;
    bool noTouch = false;
    float MinX = -1000, MaxX = 1000, MinZ = -1000, MaxZ = 1000;

    // The joystick deflection for a local point in a rectangle of that size and pivot.
    static eng::Vec3 deflection(eng::Vec2 local, eng::Vec2 size, eng::Vec2 pivot);

    void on_pointer_down(const eng::PointerEventData& e) override { drag_to(e); }
    void on_drag(const eng::PointerEventData& e) override { drag_to(e); }
    void on_pointer_up(const eng::PointerEventData& e) override;
    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<CamJoystick>& t);

private:
    void drag_to(const eng::PointerEventData& e);
    void touch_step();
    void turn();
};

// The unit's icon for troop buttons, grid cells and the casualty list.
class DinoIcon : public eng::Component {
public:
    std::string Icon;  // sprite
    static void describe(eng::TypeBuilder<DinoIcon>& t);
};

class DinoIcons : public eng::Component {
public:
    std::vector<std::string> IconsTier1, IconsTier2, IconsTier3, IconsTier4, IconsHeroes, Names;
    static void describe(eng::TypeBuilder<DinoIcons>& t);
};

class TessamirRelated : public eng::Component {
public:
    void awake() override;
    static void describe(eng::TypeBuilder<TessamirRelated>& t);
};
