// Rendering state and the headless view of the world: quality levels, render settings, the screen,
// cameras, renderers and their materials, meshes as bounds, particle systems, line renderers,
// textures and sprites, and screen capture.
//
// Nothing is drawn each frame. A screen capture draws the main camera's view on demand with a small
// software rasteriser: every visible renderer as its bounds box, flat-shaded in its material colour,
// then whatever the other modules paint over it (the UI).
//
// Screen coordinates are pixels with the origin at the bottom-left corner of the screen, y up; the z
// of a screen point is its distance in front of the camera along the camera's forward axis.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/scenes.h"

namespace eng {

template <class T> class TypeBuilder;

void register_rendering_module();

// ---------------------------------------------------------------------------------------------
// Quality levels and the settings each level brings with it

enum class ShadowQuality { Disable, HardOnly, All };          // All: hard and soft shadows
enum class ShadowProjection { CloseFit, StableFit };
enum class SkinWeights { OneBone = 1, TwoBones = 2, FourBones = 4 };
enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

// What choosing a level sets. The master texture limit is not part of a level: the game lowers it for
// small devices and a level change must not undo that.
struct QualityLevel {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    float shadow_distance = 40;
    int shadow_cascades = 2;  // 1, 2 or 4
    ShadowProjection shadow_projection = ShadowProjection::StableFit;
    int anti_aliasing = 0;    // samples: 0, 2, 4 or 8
    int vsync_count = 1;      // 0..4
    AnisotropicFiltering anisotropic_filtering = AnisotropicFiltering::Enable;
    SkinWeights skin_weights = SkinWeights::TwoBones;
};

namespace quality {
// "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" unless replaced.
const std::vector<QualityLevel>& levels();
void set_levels(std::vector<QualityLevel> levels);  // an empty list is refused (logged)
std::vector<std::string> names();
int level_count();
int level();                  // 3 ("Good") in a fresh world
void set_level(int index);    // clamped into range (logged); applies the level's settings
int level_from_name(std::string_view name);  // -1 when unknown
bool set_level(std::string_view name);       // false (logged) when unknown

// Current values; each setter changes only the current value, not the level's defaults.
int master_texture_limit();   // 0 full size, 1 half, 2 quarter, 3 eighth
void set_master_texture_limit(int limit);  // clamped to 0..3
int anti_aliasing();
void set_anti_aliasing(int samples);       // 0, 2, 4, 8; other counts round down to one of these
int vsync_count();
void set_vsync_count(int count);           // clamped to 0..4
SkinWeights skin_weights();
void set_skin_weights(SkinWeights w);
AnisotropicFiltering anisotropic_filtering();
void set_anisotropic_filtering(AnisotropicFiltering f);
ShadowQuality shadows();
void set_shadows(ShadowQuality q);         // Disable switches shadows off
float shadow_distance();
void set_shadow_distance(float d);         // negative or NaN becomes 0
int shadow_cascades();
void set_shadow_cascades(int count);       // 1, 2 or 4; others round down
ShadowProjection shadow_projection();
void set_shadow_projection(ShadowProjection p);
}  // namespace quality

// ---------------------------------------------------------------------------------------------
// Scene-wide render settings

namespace render_settings {
Color ambient_light();        // (0.2, 0.2, 0.2, 1) in a fresh world
void set_ambient_light(Color c);
bool fog();                   // linear fog between the start and end distances
void set_fog(bool on);
float fog_start_distance();   // 0
void set_fog_start_distance(float d);
float fog_end_distance();     // 300
void set_fog_end_distance(float d);
Color fog_color();
void set_fog_color(Color c);
}  // namespace render_settings

// ---------------------------------------------------------------------------------------------
// The screen (headless: a window size the runner chooses)

struct Resolution {
    int width = 0, height = 0;
    int refresh_rate = 60;
    bool operator==(const Resolution&) const = default;
};

namespace screen {
inline constexpr int kNeverSleep = -1;
inline constexpr int kSystemSleepSetting = -2;

int width();                  // 1280 in a fresh world
int height();                 // 720
void set_size(int width, int height);  // the runner's window size; sizes below 1 are refused (logged)
// Resolutions the device offers, smallest first.
const std::vector<Resolution>& resolutions();
void set_resolutions(std::vector<Resolution> list);
Resolution current_resolution();
bool full_screen();           // true in a fresh world, as on a phone
void set_full_screen(bool on);
void set_resolution(int width, int height, bool full_screen);
int sleep_timeout();          // kSystemSleepSetting in a fresh world
void set_sleep_timeout(int seconds_or_constant);
}  // namespace screen

// ---------------------------------------------------------------------------------------------
// Cameras

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
public:
    float field_of_view = 60;      // vertical, degrees (perspective)
    float near_clip = 0.3f;
    float far_clip = 1000;
    bool orthographic = false;
    float orthographic_size = 5;   // half the view's height in world units
    float depth = 0;               // cameras draw in increasing depth
    CameraClear clear = CameraClear::Skybox;
    Color background = Color(0.19f, 0.30f, 0.47f, 1);
    Rect viewport = Rect(0, 0, 1, 1);  // normalised to the screen
    uint32_t culling_mask = 0xFFFFFFFFu;  // layers it shows

    // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, by depth (creation order among equals).
    static std::vector<Camera*> all();

    Rect pixel_rect() const;       // the viewport in screen pixels
    float aspect() const;          // pixel width / height
    Vec3 world_to_screen_point(Vec3 world) const;
    Vec3 screen_to_world_point(Vec3 screen) const;  // screen.z: distance in front of the camera
    Vec3 world_to_viewport_point(Vec3 world) const;  // x, y in 0..1 over the viewport
    Vec3 viewport_to_world_point(Vec3 viewport) const;
    Ray screen_point_to_ray(Vec3 screen) const;     // starts on the near plane
    Ray screen_point_to_ray(Vec2 screen) const { return screen_point_to_ray(Vec3(screen.x, screen.y, 0)); }
    Ray viewport_point_to_ray(Vec3 viewport) const;

    static void describe(TypeBuilder<Camera>& t);

private:
    Vec3 to_view(Vec3 world) const;
    Vec3 from_view(Vec3 view) const;
};

// ---------------------------------------------------------------------------------------------
// Assets: textures, sprites, materials, meshes

// A picture: its size always, its pixels when an image was decoded into it.
class Texture {
public:
    std::string name;
    Texture() = default;
    Texture(int width, int height, std::string name = {});
    explicit Texture(Image pixels, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool has_pixels() const { return !image_.empty(); }
    const Image& image() const { return image_; }
    Color pixel(int x, int y) const;  // top row first; clear outside or without pixels
    // Replaces size and pixels with a decoded PNG/JPEG; false (logged) and unchanged when malformed.
    bool load_image(const std::vector<uint8_t>& encoded);
    std::vector<uint8_t> encode_png() const;
    std::vector<uint8_t> encode_jpg(int quality = 75) const;

    // {"kind": "texture", "width": 256, "height": 256, "image": "file.png"} - the image is
    // optional and lies beside the resource file; its size wins over the stated one.
    static constexpr const char* kind = "texture";
    static std::shared_ptr<Texture> load_resource(const ResourceFile& f);

private:
    int width_ = 0, height_ = 0;
    Image image_;
};

// A rectangle of a texture drawn as a UI picture or a sprite renderer.
class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;  // may be null: a sprite known only by its size
    Rect rect;                         // pixels of the texture it covers
    Vec2 pivot = Vec2(0.5f, 0.5f);     // normalised within rect
    float pixels_per_unit = 100;

    float width() const { return rect.width; }
    float height() const { return rect.height; }
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = Vec2(0.5f, 0.5f), float pixels_per_unit = 100);

    // {"kind": "sprite", "texture": "Textures/x" or "image": "x.png", "width": .., "height": ..,
    //  "rect": [x, y, w, h], "pivot": [0.5, 0.5], "pixels_per_unit": 100}
    static constexpr const char* kind = "sprite";
    static std::shared_ptr<Sprite> load_resource(const ResourceFile& f);
};

// Surface look: a shader name and named properties. Shared by every renderer that uses it as an
// asset; a renderer makes its own copy the first time game code asks for its own material.
class Material {
public:
    std::string name;
    std::string shader = "Standard";
    std::shared_ptr<Texture> main_texture;
    Vec2 main_texture_offset;
    Vec2 main_texture_scale = Vec2(1, 1);
    int render_queue = -1;  // -1: the shader's

    Material() = default;
    explicit Material(std::string name, Color color = Color::white());

    Color color() const { return get_color("_Color"); }
    void set_color(Color c) { set_color("_Color", c); }
    Color get_color(std::string_view property) const;  // white when absent
    void set_color(std::string_view property, Color c);
    float get_float(std::string_view property) const;  // 0 when absent
    void set_float(std::string_view property, float v);
    bool has_property(std::string_view property) const;
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    // {"kind": "material", "name": "Rex", "shader": "Standard", "color": [1, 0, 0, 1],
    //  "colors": {"_EmissionColor": [..]}, "floats": {"_Glossiness": 0.5},
    //  "main_texture": "Textures/rex", "main_texture_offset": [0, 0], "main_texture_scale": [1, 1]}
    // The name defaults to the file name.
    static constexpr const char* kind = "material";
    static std::shared_ptr<Material> load_resource(const ResourceFile& f);
    // The same members as an inline object (scene files may define a renderer's material in place).
    static std::shared_ptr<Material> from_json(const void* json, std::string default_name, std::string& error);

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

// A mesh as far as a headless world needs one: its local bounds, and triangles for physics shapes.
class Mesh {
public:
    std::string name;
    Bounds bounds = Bounds(Vec3(), Vec3::one());
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle

    void recalculate_bounds();  // from the vertices; unchanged when there are none

    // {"kind": "mesh", "bounds": {"center": [0, 1, 0], "size": [4, 2, 4]},
    //  "vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...]} - bounds default to the vertices'.
    static constexpr const char* kind = "mesh";
    static std::shared_ptr<Mesh> load_resource(const ResourceFile& f);
};

// One material slot of a renderer: the asset it shares, or its own copy.
struct MaterialSlot {
    std::shared_ptr<Material> material;
    bool own = false;  // a copy made for this renderer (copied again when the object is copied)
};

// ---------------------------------------------------------------------------------------------
// Renderers

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    static void describe(TypeBuilder<MeshFilter>& t);
};

class Renderer : public Component {
public:
    // Materials as assets: changing one of these changes every renderer that shares it.
    std::shared_ptr<Material> shared_material() const;
    void set_shared_material(std::shared_ptr<Material> m);
    std::vector<std::shared_ptr<Material>> shared_materials() const;
    void set_shared_materials(std::vector<std::shared_ptr<Material>> list);
    // The renderer's own materials: the first call copies each shared asset (named "<name> (Instance)"),
    // so changes stay on this renderer. A renderer without any material gets a default one.
    std::shared_ptr<Material> material();
    std::vector<std::shared_ptr<Material>> materials();
    // Puts a material in the first slot (a skin, say). material() copies it before any change, so the
    // asset itself is never changed through this renderer.
    void set_material(std::shared_ptr<Material> m);
    void set_materials(std::vector<std::shared_ptr<Material>> list);
    int material_count() const { return static_cast<int>(slots_.size()); }

    // Box in local space that the renderer covers, and the world-space box around it.
    virtual Bounds local_bounds() const = 0;
    virtual Bounds bounds() const;
    // The colour a capture shades it with: the first material's "_Color".
    virtual Color display_color() const;

    bool cast_shadows = true;
    bool receive_shadows = true;
    int sorting_order = 0;

    static void describe(TypeBuilder<Renderer>& t);

protected:
    std::vector<MaterialSlot> slots_;
};

// Draws a mesh: bounds from a MeshFilter beside it, else its own box (a unit cube by default).
class MeshRenderer : public Renderer {
public:
    Vec3 box_center;
    Vec3 box_size = Vec3::one();
    Bounds local_bounds() const override;
    static void describe(TypeBuilder<MeshRenderer>& t);
};

// A deformed mesh: the mesh is its own field; in a headless world it is a mesh renderer.
class SkinnedMeshRenderer final : public MeshRenderer {
public:
    std::shared_ptr<Mesh> mesh;
    Bounds local_bounds() const override;
    static void describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

// A polyline; points are in world space unless use_world_space is off (then the object's local space).
class LineRenderer final : public Renderer {
public:
    bool use_world_space = true;
    bool loop = false;
    Color start_color = Color::white();
    Color end_color = Color::white();
    float start_width = 0.1f;
    float end_width = 0.1f;

    int position_count() const { return static_cast<int>(positions_.size()); }
    void set_position_count(int n);  // new points are zero; negative counts as 0
    Vec3 get_position(int i) const;  // zero (logged) out of range
    void set_position(int i, Vec3 p);  // ignored (logged) out of range
    std::vector<Vec3> get_positions() const { return positions_; }
    void set_positions(std::span<const Vec3> points);  // also sets the count
    Vec3 world_point(int i) const;

    Bounds local_bounds() const override;
    Bounds bounds() const override;
    static void describe(TypeBuilder<LineRenderer>& t);

private:
    std::vector<Vec3> positions_;
};

// ---------------------------------------------------------------------------------------------
// Particle systems: headless, they keep their play state and time on the game clock.

enum class ParticleStop { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
public:
    bool play_on_awake = true;
    bool loop = true;
    float duration = 5;        // seconds of one emission cycle
    float start_lifetime = 5;  // seconds a particle lives
    float start_speed = 5;
    float start_size = 1;
    Color start_color = Color::white();
    bool emission_enabled = true;
    float emission_rate = 10;  // particles per second

    // Children's systems follow unless with_children is false.
    void play(bool with_children = true);
    void stop(bool with_children = true, ParticleStop how = ParticleStop::StopEmitting);
    void pause(bool with_children = true);
    void clear(bool with_children = true);
    void set_emission_enabled(bool on) { emission_enabled = on; }

    bool is_playing() const { return playing_; }
    bool is_paused() const { return paused_; }
    bool is_stopped() const { return !playing_ && !paused_ && !is_alive(); }
    bool is_emitting() const;
    bool is_alive() const;  // playing, or particles still fading after a stop
    float time() const { return static_cast<float>(time_); }  // seconds into the current cycle
    int particle_count() const;  // an estimate from rate, lifetime and time

    void awake() override;
    void update() override;
    static void describe(TypeBuilder<ParticleSystem>& t);

private:
    template <class F> void each(bool with_children, F&& f);
    bool playing_ = false, paused_ = false;
    double time_ = 0;        // into the current cycle
    double emitted_for_ = 0; // seconds of emission since play, capped at the lifetime
    double fade_left_ = 0;   // after a stop, seconds until the last particle is gone
    bool cycle_done_ = false;  // a one-shot system past its duration
};

// ---------------------------------------------------------------------------------------------
// 3D text and sprites in the world

namespace ui {
// Where a text sits in its rectangle (interface texts, labels and 3D text).
enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
}  // namespace ui

template <class E> struct EnumNames;  // platform/describe.h: how asset files spell enum values
template <>
struct EnumNames<ui::Align> {
    static inline const std::vector<std::pair<std::string, ui::Align>> names{
        {"UpperLeft", ui::Align::UpperLeft},     {"UpperCenter", ui::Align::UpperCenter},
        {"UpperRight", ui::Align::UpperRight},   {"MiddleLeft", ui::Align::MiddleLeft},
        {"MiddleCenter", ui::Align::MiddleCenter}, {"MiddleRight", ui::Align::MiddleRight},
        {"LowerLeft", ui::Align::LowerLeft},     {"LowerCenter", ui::Align::LowerCenter},
        {"LowerRight", ui::Align::LowerRight}};
};

class TextMesh : public Behaviour {
public:
    std::string text;
    Color color = Color::white();
    int font_size = 0;
    float character_size = 1;
    ui::Align anchor = ui::Align::MiddleCenter;
    static void describe(TypeBuilder<TextMesh>& t);
};

class SpriteRenderer : public Behaviour {
public:
    std::string sprite;
    Color color = Color::white();
    bool flip_x = false, flip_y = false;
    int sorting_order = 0;
    static void describe(TypeBuilder<SpriteRenderer>& t);
};

// ---------------------------------------------------------------------------------------------
// Screen capture

namespace rendering {
// Draws the main camera's view (or, without one, the deepest enabled camera's) at screen size, then
// the overlay painters in registration order. No camera: a grey picture saying "no camera".
Image render_screen();
Image render_camera(const Camera& cam, int width, int height);  // just the camera's view, no overlays
// Writes render_screen() as a PNG. A relative path lies in the data folder. False (logged) on failure.
bool capture_screenshot(const std::filesystem::path& file);
// Painters draw over every capture (the UI paints itself this way). They survive world resets, since
// modules register them once. Returns an id for remove_overlay_painter.
int add_overlay_painter(std::function<void(Image&)> paint);
void remove_overlay_painter(int id);
}  // namespace rendering

}  // namespace eng
