// Renderers and their material slots, mesh filters, line renderers, particle systems, 3D text and
// sprites, and the module's registration.
#include <cmath>

#include "platform/describe.h"
#include "platform/rendering.h"
#include "platform/rendering/state.h"

namespace eng {

// A material slot in a scene file: {"asset": "Materials/Rex"}, the path as a plain string, or an
// inline material {"name": "Red", "color": [1, 0, 0, 1]}.
template <>
struct Codec<MaterialSlot> {
    static bool load(MaterialSlot& v, const json& j, LoadContext& ctx) {
        // Cleared first, so a load that fails further down leaves an empty slot and not the
        // previous material.
        v = MaterialSlot{};
        if (j.is_null()) return true;
        std::string path;
        if (j.is_string()) path = j.get<std::string>();
        else if (j.is_object() && j.contains("asset")) {
            if (!j["asset"].is_string()) return false;
            path = j["asset"].get<std::string>();
        }
        if (!path.empty()) {
            v.material = Resources::load<Material>(path);
            // A missing material is reported but still counts as loaded: the slot stays empty and
            // true is returned. Only an "asset" that isn't a string returns false.
            if (!v.material) ctx.fail("missing material '" + path + "'");
            return true;
        }
        std::string error;
        v.material = Material::from_json(&j, "Material", error);
        if (!v.material) {
            ctx.fail(error);
            return true;
        }
        v.own = true;  // defined in place: nobody else shares it
        return true;
    }
    // An owned material is cloned, so recolouring one object doesn't tint its copy. A shared one
    // keeps pointing at the same material.
    static void copy(MaterialSlot& d, const MaterialSlot& s, CopyContext&) {
        d.own = s.own;
        d.material = s.own && s.material ? std::make_shared<Material>(*s.material) : s.material;
    }
    // A material with a known resource path is saved as a reference to it. Any other is written
    // inline with just its name, shader and colour, and an empty slot becomes null, which load()
    // turns back into an empty slot.
    static json save(const MaterialSlot& v) {
        if (!v.material) return nullptr;
        std::string path = Resources::path_of(v.material.get());
        if (!path.empty()) return json{{"asset", path}};
        Color c = v.material->color();
        return json{{"name", v.material->name}, {"shader", v.material->shader}, {"color", {c.r, c.g, c.b, c.a}}};
    }
};

// ---------------------------------------------------------------------------------------------
// Renderer

namespace {
// Needs a non-null material. The suffix is added once: "Red" becomes "Red (Instance)", and copying
// that again keeps the name.
std::shared_ptr<Material> own_copy(const std::shared_ptr<Material>& m) {
    auto copy = std::make_shared<Material>(*m);
    if (!copy->name.ends_with(" (Instance)")) copy->name += " (Instance)";
    return copy;
}

// Encloses the eight transformed corners, so a rotated box grows: extents of 1 turned 45 degrees
// about y reach about 1.41 along x and z.
Bounds world_box(const Transform& t, const Bounds& local) {
    Vec3 c = local.center, e = local.extents;
    // Starts as a point at the transformed centre, so the world origin isn't drawn into the box.
    Bounds out(t.transform_point(c), Vec3());
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: i = 5 gives +x, -y, +z.
        Vec3 corner(c.x + (i & 1 ? e.x : -e.x), c.y + (i & 2 ? e.y : -e.y), c.z + (i & 4 ? e.z : -e.z));
        out.encapsulate(t.transform_point(corner));
    }
    return out;
}
}  // namespace

void Renderer::describe(TypeBuilder<Renderer>& t) {
    t.name("Renderer")
        .field("materials", &Renderer::slots_)
        .field("cast_shadows", &Renderer::cast_shadows)
        .field("receive_shadows", &Renderer::receive_shadows)
        .field("sorting_order", &Renderer::sorting_order);
}

std::shared_ptr<Material> Renderer::shared_material() const {
    return slots_.empty() ? nullptr : slots_[0].material;
}

// Replaces the first slot and leaves the others. The slot is marked as not owned, so the next
// material() call swaps in a private copy, and later changes to the object passed in no longer
// reach this renderer.
void Renderer::set_shared_material(std::shared_ptr<Material> m) {
    if (slots_.empty()) slots_.emplace_back();
    slots_[0] = MaterialSlot{std::move(m), false};
}

std::vector<std::shared_ptr<Material>> Renderer::shared_materials() const {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& s : slots_) out.push_back(s.material);
    return out;
}

void Renderer::set_shared_materials(std::vector<std::shared_ptr<Material>> list) {
    slots_.clear();
    for (auto& m : list) slots_.push_back(MaterialSlot{std::move(m), false});
}

// Copies on first access: a shared material is replaced in the slot by a private copy, so the
// caller can change it without affecting other renderers. Later calls return that same copy until
// the slot is set again. A missing slot or material is filled with a new default one.
std::shared_ptr<Material> Renderer::material() {
    if (slots_.empty()) slots_.push_back(MaterialSlot{std::make_shared<Material>("Default-Material"), true});
    MaterialSlot& s = slots_[0];
    if (!s.material) s = MaterialSlot{std::make_shared<Material>("Default-Material"), true};
    else if (!s.own) s = MaterialSlot{own_copy(s.material), true};
    return s.material;
}

// Makes every slot's material private, as material() does for the first. With no slots it returns
// an empty list and adds none.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& s : slots_) {
        if (!s.material) s = MaterialSlot{std::make_shared<Material>("Default-Material"), true};
        else if (!s.own) s = MaterialSlot{own_copy(s.material), true};
        out.push_back(s.material);
    }
    return out;
}

void Renderer::set_material(std::shared_ptr<Material> m) { set_shared_material(std::move(m)); }

void Renderer::set_materials(std::vector<std::shared_ptr<Material>> list) { set_shared_materials(std::move(list)); }

Bounds Renderer::bounds() const { return world_box(transform(), local_bounds()); }

// Reads through shared_material(), so drawing doesn't create private copies. Without a material
// the colour is white.
Color Renderer::display_color() const {
    auto m = shared_material();
    return m ? m->color() : Color::white();
}

// ---------------------------------------------------------------------------------------------
// Meshes

void MeshFilter::describe(TypeBuilder<MeshFilter>& t) { t.name("MeshFilter").field("mesh", &MeshFilter::mesh); }

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.inherit<Renderer>()
        .name("MeshRenderer")
        .field("box_center", &MeshRenderer::box_center)
        .field("box_size", &MeshRenderer::box_size);
}

// A mesh on the object's MeshFilter wins over the box fields, which serve only when there is no
// filter or it holds no mesh.
Bounds MeshRenderer::local_bounds() const {
    if (auto* f = get_component<MeshFilter>())
        if (f->mesh) return f->mesh->bounds;
    // A negative size would give an inside-out box, so the signs are dropped.
    return Bounds(box_center, Vec3(std::fabs(box_size.x), std::fabs(box_size.y), std::fabs(box_size.z)));
}

void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.inherit<MeshRenderer>().name("SkinnedMeshRenderer").field("mesh", &SkinnedMeshRenderer::mesh);
}

// This component's own mesh comes first, then whatever MeshRenderer finds: the filter's mesh, then
// the box fields.
Bounds SkinnedMeshRenderer::local_bounds() const {
    if (mesh) return mesh->bounds;
    return MeshRenderer::local_bounds();
}

// ---------------------------------------------------------------------------------------------
// Line renderer

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
    t.inherit<Renderer>()
        .name("LineRenderer")
        .field("positions", &LineRenderer::positions_)
        .field("use_world_space", &LineRenderer::use_world_space)
        .field("loop", &LineRenderer::loop)
        .field("start_color", &LineRenderer::start_color)
        .field("end_color", &LineRenderer::end_color)
        .field("start_width", &LineRenderer::start_width)
        .field("end_width", &LineRenderer::end_width);
}

// A negative count empties the line. Growing keeps the existing points and appends default ones;
// shrinking drops points from the end.
void LineRenderer::set_position_count(int n) { positions_.resize(static_cast<size_t>(std::max(n, 0))); }

Vec3 LineRenderer::get_position(int i) const {
    if (i < 0 || i >= position_count()) {
        log::warning(describe_self() + ": line point " + std::to_string(i) + " out of range");
        return Vec3();
    }
    return positions_[i];
}

void LineRenderer::set_position(int i, Vec3 p) {
    if (i < 0 || i >= position_count()) {
        log::warning(describe_self() + ": line point " + std::to_string(i) + " out of range");
        return;
    }
    positions_[i] = p;
}

void LineRenderer::set_positions(std::span<const Vec3> points) { positions_.assign(points.begin(), points.end()); }

// For a bad index get_position() warns and returns zero, which without world space maps to the
// object's own position.
Vec3 LineRenderer::world_point(int i) const {
    Vec3 p = get_position(i);
    return use_world_space ? p : transform().transform_point(p);
}

Bounds LineRenderer::local_bounds() const {
    if (positions_.empty()) return Bounds();
    // Points held in world space are brought back into the object's space, so the result is local
    // in both modes. The line's width isn't included; bounds() adds it.
    auto local = [&](Vec3 p) { return use_world_space ? transform().inverse_transform_point(p) : p; };
    Bounds b(local(positions_[0]), Vec3());
    for (Vec3 p : positions_) b.encapsulate(local(p));
    return b;
}

// Built from the world points directly and not from the local box, since boxing a rotated box
// again would make it larger than the line.
Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform().position(), Vec3());
    Bounds b(world_point(0), Vec3());
    for (int i = 0; i < position_count(); ++i) b.encapsulate(world_point(i));
    // Half the wider end is added on every side: widths 0.2 and 0.6 pad the box by 0.3 on each
    // axis. A non-finite width adds nothing.
    float w = std::max(std::fabs(start_width), std::fabs(end_width)) * 0.5f;
    if (std::isfinite(w)) b.extents += Vec3(w, w, w);
    return b;
}

// ---------------------------------------------------------------------------------------------
// Particle system

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.name("ParticleSystem")
        .field("play_on_awake", &ParticleSystem::play_on_awake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("start_lifetime", &ParticleSystem::start_lifetime)
        .field("start_speed", &ParticleSystem::start_speed)
        .field("start_size", &ParticleSystem::start_size)
        .field("start_color", &ParticleSystem::start_color)
        .field("emission_enabled", &ParticleSystem::emission_enabled)
        .field("emission_rate", &ParticleSystem::emission_rate);
}

template <class F>
void ParticleSystem::each(bool with_children, F&& f) {
    f(*this);
    if (!with_children) return;
    // The search also returns this system, which has already been handled above, so it is skipped
    // here.
    for (ParticleSystem* p : game_object().get_components_in_children<ParticleSystem>(true))
        if (p != this) f(*p);
}

void ParticleSystem::awake() {
    // Children are left out because each child system has its own play_on_awake.
    if (play_on_awake) play(false);
}

// A paused system resumes where it was and a stopped one starts from zero. One that is playing is
// left alone, and that includes a one-shot system still waiting for its last particles to fade.
void ParticleSystem::play(bool with_children) {
    each(with_children, [](ParticleSystem& p) {
        if (p.paused_) {
            p.paused_ = false;
            p.playing_ = true;
            return;
        }
        if (p.playing_) return;
        p.playing_ = true;
        p.cycle_done_ = false;
        p.time_ = 0;
        p.emitted_for_ = 0;
        p.fade_left_ = 0;
    });
}

void ParticleSystem::stop(bool with_children, ParticleStop how) {
    each(with_children, [how](ParticleSystem& p) {
        // Must be read before the lines below reset the state it looks at.
        bool had_particles = (p.playing_ || p.paused_) && p.emitted_for_ > 0;
        p.playing_ = p.paused_ = false;
        p.cycle_done_ = false;
        p.time_ = 0;
        if (how == ParticleStop::StopEmittingAndClear) p.fade_left_ = 0;
        else if (had_particles) p.fade_left_ = std::max<double>(p.fade_left_, std::max(p.start_lifetime, 0.0f));
        p.emitted_for_ = 0;
    });
}

// Only a playing system can be paused. A stopped one stays stopped, so a later play() starts it
// afresh.
void ParticleSystem::pause(bool with_children) {
    each(with_children, [](ParticleSystem& p) {
        if (p.playing_) {
            p.playing_ = false;
            p.paused_ = true;
        }
    });
}

// Leaves the playing state alone: a system that is still emitting builds its count up again from
// zero.
void ParticleSystem::clear(bool with_children) {
    each(with_children, [](ParticleSystem& p) {
        p.emitted_for_ = 0;
        p.fade_left_ = 0;
    });
}

bool ParticleSystem::is_emitting() const { return playing_ && emission_enabled && !cycle_done_; }

bool ParticleSystem::is_alive() const { return playing_ || paused_ || fade_left_ > 0; }

// An estimate from rate and time, as no single particles are tracked. At rate 10 and lifetime 2 it
// gives 5 after half a second and 20 from two seconds on. After stop() with one second of fade
// left it gives 10 * 2 * 0.5 * 0.5 = 5.
int ParticleSystem::particle_count() const {
    double rate = std::isfinite(emission_rate) && emission_rate > 0 ? emission_rate : 0;
    double life = std::max<double>(start_lifetime, 0);
    double alive = 0;
    if (playing_ || paused_) alive = rate * std::min(emitted_for_, life);
    if (fade_left_ > 0 && life > 0) alive = std::max(alive, rate * life * (fade_left_ / life) * 0.5);
    // Capped before the cast, because a huge double doesn't fit in an int.
    return static_cast<int>(std::min(alive, 1e6));
}

void ParticleSystem::update() {
    double dt = Time::delta_time();
    if (!(dt > 0)) return;
    // Runs before the playing check, so particles left behind by stop() still fade out.
    if (fade_left_ > 0) fade_left_ = std::max(0.0, fade_left_ - dt);
    if (!playing_) return;
    double life = std::max<double>(start_lifetime, 0);
    if (cycle_done_) {
        // A one-shot system plays on until its last particle has faded.
        if (fade_left_ <= 0) playing_ = false;
        return;
    }
    time_ += dt;
    // Capped at the lifetime, since particles older than that are gone and the count has levelled
    // off.
    if (emission_enabled) emitted_for_ = std::min(emitted_for_ + dt, life);
    // The lower bound also replaces zero and non-finite durations, which fmod below couldn't use
    // as a divisor.
    double d = std::isfinite(duration) && duration > 0.01 ? duration : 0.01;
    if (time_ >= d) {
        if (loop) {
            // Keeps the overshoot, so cycles don't drift: with a duration of 5, a time of 5.2
            // becomes 0.2. A frame longer than several cycles works too.
            time_ = std::fmod(time_, d);
        } else {
            time_ = d;
            cycle_done_ = true;
            // Emission is over, but the system stays playing for one more lifetime. If nothing was
            // emitted there is nothing to wait for, and it ends at once.
            fade_left_ = emitted_for_ > 0 ? life : 0;
            if (fade_left_ <= 0) playing_ = false;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 3D text and sprites in the world

void TextMesh::describe(TypeBuilder<TextMesh>& t) {
    t.name("TextMesh")
        .field("text", &TextMesh::text)
        .field("color", &TextMesh::color)
        .field("font_size", &TextMesh::font_size, Limits{0, 1000})
        .field("character_size", &TextMesh::character_size)
        .field("anchor", &TextMesh::anchor);
}

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.name("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flip_x", &SpriteRenderer::flip_x)
        .field("flip_y", &SpriteRenderer::flip_y)
        .field("sorting_order", &SpriteRenderer::sorting_order);
}

// ---------------------------------------------------------------------------------------------
// Module registration

void register_rendering_module() {
    // Repeated calls return early, so the types and the reset hook are registered once.
    static bool done = false;
    if (done) return;
    done = true;
    register_type<Camera>();
    register_type<MeshFilter>();
    register_type<Renderer>();
    register_type<MeshRenderer>();
    register_type<SkinnedMeshRenderer>();
    register_type<LineRenderer>();
    register_type<ParticleSystem>();
    register_type<TextMesh>();
    register_type<SpriteRenderer>();
    Engine::add_reset_hook([] {
        rendering_detail::reset_settings();
        rendering_detail::reset_capture();
    });
}

}  // namespace eng
