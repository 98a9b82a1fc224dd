/*
 * Moves the battle camera through two separate controllers, one for keys and mouse and one for an
 * on-screen stick and touches; a few small data components follow. The desktop controller moves
 * and turns its own transform, while the phone controller moves the main camera's parent and
 * pinches the camera's field of view. Both find the CharacterPlacement at start and read its
 * animators in update() to decide whether to accept input. The stick's pointer handlers only store
 * a direction, which update() applies each frame.
 */
#include "battle/camera.h"

#include <algorithm>

#include "battle/placement.h"
#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/ui.h"

using namespace eng;

namespace {
// An unassigned animator reads as false, so the camera is not held back by it.
bool animator_bool(const Ref<Animator>& a, std::string_view name) { return a && a->get_bool(name); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Desktop camera

void CamController::start() {
    Vec3 e = transform().local_euler_angles();
    rotationY = e.y;
    // Turns an angle such as 350 into -10. Without this, turn() would clamp a slight tilt of that
    // kind straight to +clampAngle.
    rotationX = e.x > 180 ? e.x - 360 : e.x;
    characterPlacer = find_object_of_type<CharacterPlacement>();
}

// Adds to stored angles and rebuilds the rotation from them, so roll stays zero and the tilt stays
// within clampAngle. It uses the timescale that update() sets earlier in the same frame.
void CamController::turn(float mouseX, float mouseY) {
    rotationY += mouseSensitivity * mouseX * timescale;
    rotationX += timescale * mouseSensitivity * mouseY;
    rotationX = std::clamp(rotationX, -clampAngle, clampAngle);
    transform().set_rotation(Quat::euler(rotationX, rotationY, 0));
}

void CamController::update() {
    if (characterPlacer && animator_bool(characterPlacer->grid, "show")) return;
    // The camera still moves while the game is paused.
    timescale = Time::time_scale() != 0 ? Time::delta_time() : 1.0f / 30.0f;
    Vec3 move;
    if (input::get_key("a")) move.x -= movespeed * timescale;
    if (input::get_key("d")) move.x += movespeed * timescale;
    if (input::get_key("w")) move.y += movespeed * timescale;
    if (input::get_key("s")) move.y -= movespeed * timescale;
    transform().translate(move, Transform::Space::Self);
    if (input::get_mouse_button(2)) turn(input::get_axis("Mouse X"), -input::get_axis("Mouse Y"));
    transform().translate(Vec3(0, 0, input::get_axis("Mouse ScrollWheel") * zoomSpeed * timescale),
                          Transform::Space::Self);
}

void CamController::describe(TypeBuilder<CamController>& t) {
    t.name("CamController").field("rotationY", &CamController::rotationY).field("rotationX", &CamController::rotationX);
}

// ---------------------------------------------------------------------------------------------
// Phone camera

Vec3 CamJoystick::deflection(Vec2 local, Vec2 size, Vec2 pivot) {
    // A background without size would otherwise cause a division by zero.
    if (size.x == 0 || size.y == 0) return Vec3();
    float x = local.x / size.x, y = local.y / size.y;
    // Local points are measured from the pivot, so the shift depends on which edge it sits on.
    // With pivot.x 1 and width 200, a local x of -50 gives -0.25, then 2 * -0.25 + 1 = 0.5,
    // halfway to the right. Any pivot value other than 1 is handled as 0.
    float sx = pivot.x == 1 ? 1.0f : -1.0f, sy = pivot.y == 1 ? 1.0f : -1.0f;
    Vec3 d(2 * x + sx, 0, 2 * y + sy);
    // Caps the length at 1, so a corner pull of (1, 1) becomes about (0.71, 0.71) and is no faster
    // than a straight one.
    if (d.magnitude() > 1) d = d.normalized();
    return d;
}

void CamJoystick::start() {
    Camera* cam = Camera::main();
    // The parent is moved rather than the camera, so the camera's own local tilt is kept. Without
    // a main camera this stays null and movement is skipped.
    cameraController = cam ? cam->transform().parent() : nullptr;
    direction = Vec3();
    characterPlacer = find_object_of_type<CharacterPlacement>();
}

void CamJoystick::drag_to(const PointerEventData& e) {
    if (!background) return;
    auto* rt = background->get_component<ui::RectTransform>();
    Vec2 local;
    if (!rt || !rt->screen_point_to_local_point(e.position, local)) return;
    // Keeps touch_step() from turning the camera with the finger that holds the stick, until
    // on_pointer_up() clears it.
    joystick = true;
    Vec2 size = rt->size();
    direction = deflection(local, size, rt->pivot);
    // Full deflection on a 200 wide background puts the knob 80 from its anchor, inside the half
    // width of 100.
    if (knob)
        if (auto* k = knob->get_component<ui::RectTransform>())
            k->anchored_position = Vec2(direction.x * size.x / 2.5f, direction.z * size.y / 2.5f);
}

void CamJoystick::on_pointer_up(const PointerEventData&) {
    // update() applies the direction every frame, so the camera would keep moving if this were not
    // reset.
    direction = Vec3();
    if (knob)
        if (auto* k = knob->get_component<ui::RectTransform>()) k->anchored_position = Vec2();
    joystick = false;
}

void CamJoystick::update() {
    if (cameraController) {
        cameraController->translate(direction * Time::delta_time() * -sensitivity, Transform::Space::Self);
        // Clamped after the move and in world space, so the limits hold whichever way the parent
        // faces.
        Vec3 p = cameraController->position();
        p.x = std::clamp(p.x, MinX, MaxX);
        p.z = std::clamp(p.z, MinZ, MaxZ);
        cameraController->set_position(p);
    }
    Animator* panel = characterPlacer ? characterPlacer->leftPanelAnimator.get() : nullptr;
    // Touch turning and pinching run only when the left panel is missing, inactive or hidden; the
    // stick above works regardless.
    if (!panel || !panel->game_object().active_in_hierarchy() || panel->get_bool("hide panel")) touch_step();
}

void CamJoystick::touch_step() {
    int n = input::touch_count();
    if (n == 0) {
        // Set only once all fingers are up, so the finger left over from a pinch does not start
        // turning the camera.
        noTouch = true;
        return;
    }
    if (n == 2) {
        input::Touch a = input::get_touch(0), b = input::get_touch(1);
        // Position minus delta is where each finger was before this movement. If the gap grows
        // from 300 to 400, change is -0.1 * zoomSpeed, which narrows the view for a positive
        // zoomSpeed.
        Vec2 pa = a.position - a.delta_position, pb = b.position - b.delta_position;
        float change = (Vec2::distance(pa, pb) - Vec2::distance(a.position, b.position)) * 0.001f * zoomSpeed;
        if (Camera* cam = Camera::main()) {
            // At 100 only narrowing is let through, and at 15 only widening.
            if ((change > 0 && cam->field_of_view < 100) || (change < 0 && cam->field_of_view > 15))
                cam->field_of_view += change;
            if (zoomIndicator) {
                zoomIndicator->game_object().set_active(true);
                zoomIndicator->set_value_without_notify(cam->field_of_view);
            }
        }
        noTouch = false;
        return;
    }
    if (!joystick && noTouch) turn();
    if (zoomIndicator) zoomIndicator->game_object().set_active(false);
}

void CamJoystick::turn() {
    if (Time::time_scale() == 0 || !cameraController) return;
    // The press stores the pointer's x and the current heading, and each later frame computes the
    // angle from them instead of adding steps. From a heading of 90, a 100 pixel drag at
    // rotateSpeed 0.2 gives 110.
    if (input::get_mouse_button_down(0)) {
        start_x = input::mouse_position().x;
        startRotation = cameraController->euler_angles().y;
    }
    if (input::get_mouse_button(0))
        cameraController->set_rotation(
            Quat::euler(0, startRotation + (input::mouse_position().x - start_x) * rotateSpeed, 0));
}

void CamJoystick::describe(TypeBuilder<CamJoystick>& t) {
    t.name("CamJoystick")
        .field("background", &CamJoystick::background)
        .field("knob", &CamJoystick::knob)
        .field("sensitivity", &CamJoystick::sensitivity)
        .field("zoomSpeed", &CamJoystick::zoomSpeed)
        .field("rotateSpeed", &CamJoystick::rotateSpeed)
        .field("zoomIndicator", &CamJoystick::zoomIndicator)
        .field("MinX", &CamJoystick::MinX)
        .field("MaxX", &CamJoystick::MaxX)
        .field("MinZ", &CamJoystick::MinZ)
        .field("MaxZ", &CamJoystick::MaxZ);
}

// ---------------------------------------------------------------------------------------------

void DinoIcon::describe(TypeBuilder<DinoIcon>& t) { t.name("DinoIcon").field("Icon", &DinoIcon::Icon); }

void DinoIcons::describe(TypeBuilder<DinoIcons>& t) {
    t.name("DinoIcons")
        .field("IconsTier1", &DinoIcons::IconsTier1)
        .field("IconsTier2", &DinoIcons::IconsTier2)
        .field("IconsTier3", &DinoIcons::IconsTier3)
        .field("IconsTier4", &DinoIcons::IconsTier4)
        .field("IconsHeroes", &DinoIcons::IconsHeroes)
        .field("Names", &DinoIcons::Names);
}

void TessamirRelated::awake() { log::info("!"); }
void TessamirRelated::describe(TypeBuilder<TessamirRelated>& t) { t.name("TessamirRelated"); }
