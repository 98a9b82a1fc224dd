// Cameras: projection between world, viewport and screen, and the main-camera lookup.
#include <algorithm>

#include "platform/describe.h"
#include "platform/rendering.h"

namespace eng {

template <>
struct EnumNames<CameraClear> {
    static inline const std::vector<std::pair<std::string, CameraClear>> names{
        {"Skybox", CameraClear::Skybox},
        {"SolidColor", CameraClear::SolidColor},
        {"Depth", CameraClear::Depth},
        {"Nothing", CameraClear::Nothing}};
};

namespace {
// Keeps the projection finite whatever a script or a file put into the fields.
float safe_fov(float fov) { return std::isfinite(fov) ? std::clamp(fov, 0.01f, 179.0f) : 60.0f; }
// A negative size keeps its sign and so mirrors the picture. Zero, tiny and non-finite sizes
// become 1e-6, because the projection divides by this value.
float safe_size(float s) { return std::isfinite(s) && std::fabs(s) > 1e-6f ? s : 1e-6f; }
}  // namespace

void Camera::describe(TypeBuilder<Camera>& t) {
    t.name("Camera")
        .field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographic_size", &Camera::orthographic_size)
        .field("depth", &Camera::depth)
        .field("clear", &Camera::clear)
        .field("background", &Camera::background)
        .field("viewport", &Camera::viewport)
        .field("culling_mask", &Camera::culling_mask);
}

// Takes the first enabled camera in search order; depth plays no part here. On null, render_screen
// falls back to the last entry of all().
Camera* Camera::main() {
    for (GameObject* g : find_all_with_tag("MainCamera"))
        for (Camera* c : g->get_components<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::all() {
    std::vector<Camera*> out;
    for (Camera* c : find_objects_of_type<Camera>(false))
        if (c->is_active_and_enabled()) out.push_back(c);
    // Ascending depth puts the camera with the highest depth last, which is the one render_screen
    // picks with back(). The stable sort keeps search order between equal depths.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixel_rect() const {
    float w = static_cast<float>(screen::width()), h = static_cast<float>(screen::height());
    Rect v = viewport;
    // Clipped to the screen, as the picture is.
    float x0 = std::clamp(v.x, 0.0f, 1.0f), y0 = std::clamp(v.y, 0.0f, 1.0f);
    float x1 = std::clamp(v.x + v.width, 0.0f, 1.0f), y1 = std::clamp(v.y + v.height, 0.0f, 1.0f);
    // The negated comparisons also catch NaN. An empty or unusable viewport becomes the whole
    // screen, so callers don't divide by an empty viewport's width or height.
    if (!(x1 > x0) || !(y1 > y0)) return Rect(0, 0, w, h);
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

float Camera::aspect() const {
    Rect r = pixel_rect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Undoes the position, then the rotation. The object's scale is left out, so view units equal
// world units and z is the distance ahead of the camera.
Vec3 Camera::to_view(Vec3 world) const {
    const Transform& t = transform();
    return t.rotation().inverse() * (world - t.position());
}

Vec3 Camera::from_view(Vec3 view) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    Vec3 v = to_view(world);
    float half_h, half_w;
    if (orthographic) {
        half_h = safe_size(orthographic_size);
        half_w = half_h * aspect();
        return Vec3(0.5f + v.x / (2 * half_w), 0.5f + v.y / (2 * half_h), v.z);
    }
    // Half the picture's height at depth 1. With a field of view of 60 this is about 0.577, so at
    // depth 10 half_h is 5.77 and a point 2.89 above the axis lands at y = 0.75.
    float tan_half = std::tan(safe_fov(field_of_view) * 0.5f * kDeg2Rad);
    // Points on the camera plane have no projection; keep them finite and far off-screen.
    float z = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
    half_h = tan_half * z;
    half_w = half_h * aspect();
    // Returns the true depth, not the adjusted one. Behind the camera x and y come out mirrored,
    // and the negative z is how a caller can tell.
    return Vec3(0.5f + v.x / (2 * half_w), 0.5f + v.y / (2 * half_h), v.z);
}

// The inverse of world_to_viewport_point, with p.z as the depth in world units. In perspective a
// depth of 0 collapses every viewport point onto the camera's position.
Vec3 Camera::viewport_to_world_point(Vec3 p) const {
    float half_h;
    if (orthographic) half_h = safe_size(orthographic_size);
    else half_h = std::tan(safe_fov(field_of_view) * 0.5f * kDeg2Rad) * p.z;
    float half_w = half_h * aspect();
    return from_view(Vec3((p.x - 0.5f) * 2 * half_w, (p.y - 0.5f) * 2 * half_h, p.z));
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
    Vec3 vp = world_to_viewport_point(world);
    Rect r = pixel_rect();
    return Vec3(r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z);
}

Vec3 Camera::screen_to_world_point(Vec3 s) const {
    Rect r = pixel_rect();
    // With a rectangle starting at x = 400 and 400 wide, screen x 500 becomes viewport x 0.25. The
    // depth passes through unchanged.
    return viewport_to_world_point(Vec3((s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z));
}

// Ignores p.z: the ray starts on the near plane. Orthographic rays all run parallel to the
// camera's forward axis.
Ray Camera::viewport_point_to_ray(Vec3 p) const {
    float n = std::isfinite(near_clip) ? near_clip : 0.3f;
    Vec3 origin = viewport_to_world_point(Vec3(p.x, p.y, n));
    if (orthographic) return Ray(origin, transform().forward());
    Vec3 far_point = viewport_to_world_point(Vec3(p.x, p.y, 1));
    Vec3 eye = transform().position();
    // The direction comes from the eye and a point at depth 1, so it doesn't depend on the near
    // distance. With a near distance of zero or less the ray starts at the eye, since a point at
    // negative depth would lie behind it.
    return Ray(n > 0 ? origin : eye, far_point - eye);
}

Ray Camera::screen_point_to_ray(Vec3 s) const {
    Rect r = pixel_rect();
    return viewport_point_to_ray(Vec3((s.x - r.x) / r.width, (s.y - r.y) / r.height, 0));
}

}  // namespace eng
