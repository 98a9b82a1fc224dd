// Taps on world objects through the main camera, driven by the primary pointer.
#include "platform/ui/taps.h"

#include <cmath>
#include <vector>

#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui/controls.h"
#include "platform/ui/internal.h"

namespace eng::ui {

namespace {

// Turns a press and release over one collider into tap callbacks, finding the object with a ray
// from the main camera. pointer_from_input in runner.cpp calls taps_pointer_down and
// taps_pointer_up after the interface has had the event; click_object there calls tap directly.
// g_pressed carries the object from press to release and is cleared on each of them, so one press
// gives at most one tap.
std::vector<TapHandler*> handlers_of(const GameObject& g) {
    std::vector<TapHandler*> out;
    for (auto& c : g.components()) {
        if (c->is_destroying()) continue;
        // The handler interface is a second base beside the component, so the cast goes across and
        // gives null for components without it.
        auto* h = dynamic_cast<TapHandler*>(c.get());
        if (h && c->is_active_and_enabled()) out.push_back(h);
    }
    return out;
}

Ref<GameObject> g_pressed;  // the object under the press, while the pointer is held

}  // namespace

GameObject* object_at_screen_point(Vec2 screen) {
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return nullptr;
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Ray ray = cam->screen_point_to_ray(screen);
    physics::sync_transforms();
    // Both masks must allow a layer: what the camera does not draw cannot be tapped.
    auto hit = physics::raycast(ray.origin, ray.direction, cam->far_clip,
                                cam->culling_mask & physics::kDefaultRaycastLayers);
    if (!hit || !hit->collider) return nullptr;
    return &hit->collider->game_object();
}

std::optional<Vec2> screen_point_of(const GameObject& g) {
    if (auto* rt = g.get_component<RectTransform>(); rt && rt->canvas()) {
        Rect r = rt->screen_rect();
        return Vec2(r.x + r.width / 2, r.y + r.height / 2);
    }
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vec3 p = cam->world_to_screen_point(g.transform().position());
    // Written as a negation so that a NaN depth is rejected along with points at or behind the
    // camera.
    if (!(p.z > 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return Vec2(p.x, p.y);
}

void WorldTap::describe(TypeBuilder<WorldTap>& t) { t.name("UI.WorldTap").field("on_tap", &WorldTap::on_tap_event); }

bool has_tap_handler(const GameObject& g) { return !handlers_of(g).empty(); }

bool tap(GameObject& g) {
    auto handlers = handlers_of(g);
    Ref<GameObject> keep = &g;
    for (TapHandler* h : handlers) {
        if (!keep) break;  // a handler destroyed the object now
        h->on_tap();
    }
    // Judged by the handlers found at the start, so the tap counts even if one of them destroyed
    // the object midway.
    return !handlers.empty();
}

namespace internal {

void taps_pointer_down(Vec2 screen, bool over_interface) {
    // Cleared before the early returns, so a press on the interface or on empty space leaves no
    // older object waiting for the release.
    g_pressed.reset();
    if (over_interface) return;
    GameObject* g = object_at_screen_point(screen);
    if (!g) return;
    g_pressed = g;
    Ref<GameObject> keep = g;
    for (TapHandler* h : handlers_of(*g)) {
        if (!keep) break;
        h->on_tap_down();
    }
}

void taps_pointer_up(Vec2 screen) {
    Ref<GameObject> pressed = g_pressed;
    g_pressed.reset();
    GameObject* g = pressed.get();
    if (!g || g->is_destroying()) return;
    if (object_at_screen_point(screen) == g) tap(*g);
}

void taps_reset() { g_pressed.reset(); }

}  // namespace internal
}  // namespace eng::ui
