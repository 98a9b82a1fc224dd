/*
 * Hands the engine the component types of free-roam play: the session controller, player and
 * camera types directly, the world's types through two functions of their own.
 */
#include "freeroam/register.h"

#include "freeroam/camera/camera_anchor.h"
#include "freeroam/camera/follow_camera.h"
#include "freeroam/camera/rigmo.h"
#include "freeroam/player/kozaskript.h"
#include "freeroam/player/player_movement.h"
#include "freeroam/player/stamina.h"
#include "freeroam/world/life.h"
#include "freeroam/world/register_world.h"
#include "platform/describe.h"

namespace freeroam {

// No flag guards against a second call: every registration runs again, so calling this repeatedly
// relies on register_type and both world functions accepting it.
void register_types() {
    eng::register_type<kozaskript>();
    eng::register_type<Skripty::Player::PlayerMovement>();
    eng::register_type<Skripty::Player::StaminaBase>();
    eng::register_type<Skripty::Player::Stamina>();
    eng::register_type<Skripty::Player::PowerUp>();
    eng::register_type<Skripty::Camera::CameraAnchor>();
    eng::register_type<Skripty::Camera::RigmoCamera>();
    eng::register_type<Skripty::Camera::RigmoCameraTransitions>();
    eng::register_type<Skripty::Camera::RigmoCameraPitchControl>();
    eng::register_type<RigmoInputSource>();
    eng::register_type<CameraFollowTarget>();
    eng::register_type<PlayerCamera>();
    world::register_world_types();
    world::register_life_types();
}

}  // namespace freeroam
