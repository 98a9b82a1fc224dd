// Screen capture: a small software rasteriser that draws a camera's view of every renderer's
// bounds box, flat-shaded, with a depth buffer so large floors do not swallow what stands on them,
// then sprites and 3D texts over them (flat, facing the camera), then the overlay painters (the UI).
#include <algorithm>
#include <cmath>

#include "platform/font.h"
#include "platform/rendering.h"
#include "platform/rendering/state.h"

namespace eng {

namespace {

struct Painter {
    int id;
    std::function<void(Image&)> paint;
};

std::vector<Painter>& painters() {
    static std::vector<Painter> p;
    return p;
}
int next_painter_id = 0;

constexpr Color kSky(0.55f, 0.72f, 0.90f, 1);
// Towards the light: from above, a little left and behind the usual view.
const Vec3 kToLight = Vec3(-0.4f, 1.0f, -0.6f).normalized();

// A convex polygon in picture pixels (origin bottom-left) and how deep each of its pixels lies.
struct Face {
    std::vector<Vec2> points;
    float depth;  // mean view depth: the order translucent faces are drawn in
    float zmin, zmax;
    Color color;
    int order;  // submission order: the stable tie-break
    // Box faces: the face's plane in view space, n . v = c. Lines: depth along the segment.
    bool line = false;
    Vec3 n;
    float c = 0;
    Vec2 a, b;  // line end points in picture pixels
    float za = 0, zb = 0;
};

// Clips a polygon given in view space to near <= z <= far.
std::vector<Vec3> clip_depth(const std::vector<Vec3>& poly, float near_z, float far_z) {
    auto clip = [](const std::vector<Vec3>& in, float plane, bool keep_above) {
        std::vector<Vec3> out;
        size_t n = in.size();
        for (size_t i = 0; i < n; ++i) {
            Vec3 a = in[i], b = in[(i + 1) % n];
            bool ia = keep_above ? a.z >= plane : a.z <= plane;
            bool ib = keep_above ? b.z >= plane : b.z <= plane;
            if (ia) out.push_back(a);
            if (ia != ib) {
                float t = (plane - a.z) / (b.z - a.z);
                out.push_back(a + (b - a) * t);
            }
        }
        return out;
    };
    std::vector<Vec3> p = clip(poly, near_z, true);
    if (p.size() >= 3) p = clip(p, far_z, false);
    return p;
}

Color shade(Color base, float light) { return Color(base.r * light, base.g * light, base.b * light, base.a); }

Color apply_fog(Color c, float depth) {
    if (!render_settings::fog()) return c;
    float s = render_settings::fog_start_distance(), e = render_settings::fog_end_distance();
    float t = e > s ? mathf::clamp01((depth - s) / (e - s)) : (depth >= e ? 1.0f : 0.0f);
    Color out = Color::lerp(c, render_settings::fog_color(), t);
    out.a = c.a;
    return out;
}

bool visible_to(const Camera& cam, const Renderer& r) {
    if (!r.is_active_and_enabled()) return false;
    int layer = r.game_object().layer();
    return layer >= 0 && layer < 32 && (cam.culling_mask >> layer & 1u);
}

// The camera's projection, onto a picture that may be smaller or larger than the screen.
struct Projector {
    const Camera& cam;
    Vec3 eye;
    Quat inv;
    float near_z, far_z;
    float ox, oy, w, h;  // the camera's rectangle on the picture, origin bottom-left
    float half_w, half_h;  // perspective: at depth 1; orthographic: in world units

    Projector(const Camera& c, int pic_w, int pic_h)
        : cam(c), eye(c.transform().position()), inv(c.transform().rotation().inverse()) {
        near_z = std::isfinite(c.near_clip) && c.near_clip > 1e-4f ? c.near_clip : 1e-4f;
        far_z = std::isfinite(c.far_clip) && c.far_clip > near_z ? c.far_clip : near_z + 1;
        Rect px = c.pixel_rect();
        float sx = static_cast<float>(pic_w) / screen::width(), sy = static_cast<float>(pic_h) / screen::height();
        ox = px.x * sx, oy = px.y * sy, w = px.width * sx, h = px.height * sy;
        // Points on the viewport's edges, through the camera's own mapping, give the frustum's size.
        Vec3 corner = c.transform().rotation().inverse() * (c.viewport_to_world_point(Vec3(1, 1, 1)) - eye);
        half_w = std::fabs(corner.x);
        half_h = std::fabs(corner.y);
    }
    bool ortho() const { return cam.orthographic; }
    Vec3 view(Vec3 world) const { return inv * (world - eye); }
    Vec2 picture(Vec3 v) const {
        float z = ortho() ? 1.0f : v.z;
        return Vec2(ox + (0.5f + v.x / (2 * half_w * z)) * w, oy + (0.5f + v.y / (2 * half_h * z)) * h);
    }
    // The view ray through a picture point: origin and direction in view space.
    void ray(float px, float py, Vec3& origin, Vec3& dir) const {
        float nx = (px - ox) / w * 2 - 1, ny = (py - oy) / h * 2 - 1;
        if (ortho()) {
            origin = Vec3(nx * half_w, ny * half_h, 0);
            dir = Vec3(0, 0, 1);
        } else {
            origin = Vec3();
            dir = Vec3(nx * half_w, ny * half_h, 1);
        }
    }
};

float depth_at(const Face& f, const Projector& pr, float px, float py) {
    float z;
    if (f.line) {
        Vec2 ab = f.b - f.a;
        float len2 = ab.sqr_magnitude();
        float t = len2 > 1e-6f ? mathf::clamp01(Vec2::dot(Vec2(px, py) - f.a, ab) / len2) : 0.0f;
        // Depth is linear on the picture only for orthographic views; otherwise its inverse is.
        z = pr.ortho() ? mathf::lerp(f.za, f.zb, t) : 1.0f / mathf::lerp(1.0f / f.za, 1.0f / f.zb, t);
        z *= 0.99f;  // a line lying on a surface stays visible
    } else {
        Vec3 o, d;
        pr.ray(px, py, o, d);
        float den = Vec3::dot(f.n, d);
        z = std::fabs(den) > 1e-7f ? o.z + (f.c - Vec3::dot(f.n, o)) / den * d.z : f.depth;  // edge-on
    }
    return std::isfinite(z) ? std::clamp(z, f.zmin, f.zmax) : f.depth;
}

struct Target {
    Image& img;
    std::vector<float> zbuf;
    int x0, y0, x1, y1;  // the camera's pixels, origin bottom-left, half-open
};

// Fills a convex polygon: pixel centres inside are drawn where the face is nearer than what is there.
void fill_face(Target& t, const Projector& pr, const Face& f, bool write_depth) {
    const auto& pts = f.points;
    if (pts.size() < 3) return;
    float ymin = pts[0].y, ymax = pts[0].y;
    for (Vec2 p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    int row0 = std::max(t.y0, static_cast<int>(std::ceil(std::max(ymin, -1.0f) - 0.5f)));
    int row1 = std::min(t.y1 - 1, static_cast<int>(std::floor(std::min(ymax, 1e6f) - 0.5f)));
    size_t n = pts.size();
    for (int sy = row0; sy <= row1; ++sy) {
        float y = sy + 0.5f;
        float xl = INFINITY, xr = -INFINITY;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = pts[i], b = pts[(i + 1) % n];
            if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
                float x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
        }
        if (!(xr >= xl)) continue;
        int x0 = std::max(t.x0, static_cast<int>(std::ceil(std::max(xl, -1.0f) - 0.5f)));
        int x1 = std::min(t.x1 - 1, static_cast<int>(std::floor(std::min(xr, 1e6f) - 0.5f)));
        int iy = t.img.height - 1 - sy;
        for (int x = x0; x <= x1; ++x) {
            float z = depth_at(f, pr, x + 0.5f, y);
            float& zb = t.zbuf[static_cast<size_t>(iy) * t.img.width + x];
            if (!(z < zb)) continue;
            if (write_depth) zb = z;
            t.img.set_pixel(x, iy, f.color);
        }
    }
}

void add_box_faces(const Projector& pr, const Renderer& r, std::vector<Face>& faces, int& order) {
    Bounds lb = r.local_bounds();
    const Transform& t = r.transform();
    Vec3 c = lb.center, e = lb.extents;
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = t.transform_point(
            Vec3(c.x + (i & 1 ? e.x : -e.x), c.y + (i & 2 ? e.y : -e.y), c.z + (i & 4 ? e.z : -e.z)));
    static const int quads[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const Vec3 axes[6] = {-t.right(), t.right(), -t.up(), t.up(), -t.forward(), t.forward()};
    Color base = r.display_color();
    Vec3 centre = t.transform_point(c);
    bool flat[3] = {e.x < 1e-6f, e.y < 1e-6f, e.z < 1e-6f};
    for (int f = 0; f < 6; ++f) {
        int axis = f / 2;
        if (flat[axis] && (f & 1)) continue;  // a flat box has one face on that axis, seen from both sides
        Vec3 nrm = axes[f];
        Vec3 face_centre = (corner[quads[f][0]] + corner[quads[f][2]]) * 0.5f;
        // A negative scale turns a side inside out; take the normal pointing away from the centre.
        if (!flat[axis] && Vec3::dot(nrm, face_centre - centre) < 0) nrm = -nrm;
        Vec3 to_eye = pr.ortho() ? -pr.cam.transform().forward() : pr.eye - face_centre;
        float facing = Vec3::dot(nrm, to_eye);
        if (flat[axis]) {
            if (facing < 0) nrm = -nrm;
        } else if (facing <= 0) {
            continue;  // a back face
        }
        std::vector<Vec3> poly;
        for (int k = 0; k < 4; ++k) poly.push_back(pr.view(corner[quads[f][k]]));
        Vec3 vn = pr.inv * nrm;
        float vc = Vec3::dot(vn, poly[0]);
        poly = clip_depth(poly, pr.near_z, pr.far_z);
        if (poly.size() < 3) continue;
        Face face;
        face.n = vn;
        face.c = vc;
        face.zmin = INFINITY, face.zmax = -INFINITY;
        float depth = 0;
        for (Vec3 v : poly) {
            face.points.push_back(pr.picture(v));
            depth += v.z;
            face.zmin = std::min(face.zmin, v.z);
            face.zmax = std::max(face.zmax, v.z);
        }
        face.depth = depth / poly.size();
        float light = 0.4f + 0.6f * std::max(0.0f, Vec3::dot(nrm, kToLight));
        face.color = apply_fog(shade(base, light), face.depth);
        face.order = order++;
        faces.push_back(std::move(face));
    }
}

void add_line_faces(const Projector& pr, const LineRenderer& line, std::vector<Face>& faces, int& order) {
    int n = line.position_count();
    if (n < 2) return;
    Color tint = line.display_color();
    int segments = line.loop ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        Vec3 a = pr.view(line.world_point(i)), b = pr.view(line.world_point((i + 1) % n));
        if ((a.z < pr.near_z && b.z < pr.near_z) || (a.z > pr.far_z && b.z > pr.far_z)) continue;
        auto cut = [](Vec3& p, Vec3 q, float plane) { p = p + (q - p) * ((plane - p.z) / (q.z - p.z)); };
        if (a.z < pr.near_z) cut(a, b, pr.near_z);
        if (b.z < pr.near_z) cut(b, a, pr.near_z);
        if (a.z > pr.far_z) cut(a, b, pr.far_z);
        if (b.z > pr.far_z) cut(b, a, pr.far_z);
        float ta = static_cast<float>(i) / (n - 1), tb = std::min(1.0f, static_cast<float>(i + 1) / (n - 1));
        Vec2 sa = pr.picture(a), sb = pr.picture(b);
        Vec2 side = Vec2(-(sb.y - sa.y), sb.x - sa.x).normalized();
        // Half the width in pixels at each end's depth; at least a hairline.
        auto half_px = [&](Vec3 v, float t) {
            float wdt = std::fabs(mathf::lerp(line.start_width, line.end_width, t));
            float px = (pr.picture(v + Vec3(0, wdt, 0)) - pr.picture(v)).magnitude() * 0.5f;
            return std::isfinite(px) ? std::clamp(px, 0.5f, 64.0f) : 0.5f;
        };
        float wa = half_px(a, ta), wb = half_px(b, tb);
        Face face;
        face.line = true;
        face.points = {sa + side * wa, sb + side * wb, sb - side * wb, sa - side * wa};
        face.a = sa, face.b = sb, face.za = a.z, face.zb = b.z;
        face.zmin = std::min(a.z, b.z) * 0.99f, face.zmax = std::max(a.z, b.z);
        face.depth = (a.z + b.z) * 0.5f;
        Color c = Color::lerp(line.start_color, line.end_color, (ta + tb) * 0.5f);
        c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
        face.color = apply_fog(c, face.depth);
        face.order = order++;
        faces.push_back(std::move(face));
    }
}

Image no_camera_picture(int w, int h) {
    Image img(w, h, Color(0.5f, 0.5f, 0.5f, 1));
    int scale = std::max(1, std::min(w, h) / 120);
    const char* text = "no camera";
    int tw = Image::text_width(text, scale);
    img.draw_text((w - tw) / 2, (h - Image::text_height(scale)) / 2, text, Color::white(), scale);
    return img;
}

// Sprites (a square one unit wide at the object's scale) and 3D texts (a character one unit high at
// `character_size`), drawn flat at their objects' positions after the boxes, far to near.
void draw_world_marks(Image& img, const Projector& pr) {
    struct Mark {
        float depth;
        int order;
        const SpriteRenderer* sprite;
        const TextMesh* text;
        Vec3 view;
    };
    std::vector<Mark> marks;
    auto layer_ok = [&](const GameObject& g) {
        int layer = g.layer();
        return layer >= 0 && layer < 32 && (pr.cam.culling_mask >> layer & 1u);
    };
    int order = 0;
    for (SpriteRenderer* s : find_objects_of_type<SpriteRenderer>(false)) {
        if (!s->is_active_and_enabled() || !layer_ok(s->game_object())) continue;
        Vec3 v = pr.view(s->transform().position());
        if (v.z > pr.near_z && v.z < pr.far_z) marks.push_back({v.z, order++, s, nullptr, v});
    }
    for (TextMesh* t : find_objects_of_type<TextMesh>(false)) {
        if (!t->is_active_and_enabled() || t->text.empty() || !layer_ok(t->game_object())) continue;
        Vec3 v = pr.view(t->transform().position());
        if (v.z > pr.near_z && v.z < pr.far_z) marks.push_back({v.z, order++, nullptr, t, v});
    }
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.depth > b.depth; });
    const int height = img.height;
    for (const Mark& m : marks) {
        float z = pr.ortho() ? 1.0f : m.view.z;
        float unit = pr.w / (2 * pr.half_w * z);  // pixels per world unit at that depth
        Vec2 c = pr.picture(m.view);
        if (m.sprite) {
            Vec3 sc = m.sprite->transform().lossy_scale();
            int half = std::max(1, static_cast<int>(std::lround(0.5f * std::fabs(sc.x) * unit)));
            int cx = static_cast<int>(std::lround(c.x)), cy = height - static_cast<int>(std::lround(c.y));
            img.fill_rect(cx - half, cy - half, 2 * half, 2 * half, m.sprite->color);
        } else {
            Vec3 sc = m.text->transform().lossy_scale();
            float size = std::fabs(m.text->character_size * sc.y) * unit;
            int px = std::clamp(static_cast<int>(std::lround(size)), 6, 200);
            font::Extent e = font::measure(m.text->text, px);
            int x = static_cast<int>(std::lround(c.x)) - e.width / 2;
            int y = height - static_cast<int>(std::lround(c.y)) - e.height / 2;
            font::draw(img, x, y, m.text->text, m.text->color, px);
        }
    }
}

}  // namespace

namespace rendering_detail {
void reset_capture() {}  // painters outlive world resets: modules register them once
}  // namespace rendering_detail

namespace rendering {

Image render_camera(const Camera& cam, int width, int height) {
    Image img(width, height, Color::black());
    if (img.empty()) return img;
    Projector pr(cam, width, height);
    Target t{img, std::vector<float>(static_cast<size_t>(width) * height, INFINITY),
             std::max(0, static_cast<int>(std::lround(pr.ox))), std::max(0, static_cast<int>(std::lround(pr.oy))),
             std::min(width, static_cast<int>(std::lround(pr.ox + pr.w))),
             std::min(height, static_cast<int>(std::lround(pr.oy + pr.h)))};
    Color clear = cam.clear == CameraClear::SolidColor ? Color(cam.background.r, cam.background.g, cam.background.b, 1)
                                                       : kSky;
    if (cam.clear == CameraClear::Skybox || cam.clear == CameraClear::SolidColor)
        img.fill_rect(t.x0, height - t.y1, t.x1 - t.x0, t.y1 - t.y0, clear);

    std::vector<Face> faces;
    int order = 0;
    for (Renderer* r : find_objects_of_type<Renderer>(false)) {
        if (!visible_to(cam, *r)) continue;
        if (auto* line = dynamic_cast<LineRenderer*>(r)) add_line_faces(pr, *line, faces, order);
        else add_box_faces(pr, *r, faces, order);
    }
    // Opaque faces first (depth-tested and written), then translucent ones far to near over them.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
        bool ta = a.color.a < 0.999f, tb = b.color.a < 0.999f;
        if (ta != tb) return tb;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    for (const Face& f : faces) fill_face(t, pr, f, f.color.a >= 0.999f);
    draw_world_marks(img, pr);
    return img;
}

Image render_screen() {
    int w = screen::width(), h = screen::height();
    Camera* cam = Camera::main();
    if (!cam) {
        auto all = Camera::all();
        if (!all.empty()) cam = all.back();
    }
    Image img = cam ? render_camera(*cam, w, h) : no_camera_picture(w, h);
    // A painter may remove itself or add another while painting; walk a copy.
    std::vector<Painter> list = painters();
    for (auto& p : list)
        if (p.paint) p.paint(img);
    return img;
}

bool capture_screenshot(const std::filesystem::path& file) {
    std::filesystem::path target = file.is_relative() ? data_dir::get() / file : file;
    Image img = render_screen();
    if (!img.write_png(target)) return false;
    log::info("screenshot written: " + target.string());
    return true;
}

int add_overlay_painter(std::function<void(Image&)> paint) {
    painters().push_back({++next_painter_id, std::move(paint)});
    return next_painter_id;
}

void remove_overlay_painter(int id) {
    std::erase_if(painters(), [id](const Painter& p) { return p.id == id; });
}

}  // namespace rendering

}  // namespace eng
