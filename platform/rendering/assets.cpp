// Textures, sprites, materials and meshes as resources.
#include <fstream>
#include <iterator>

#include "platform/describe.h"
#include "platform/rendering.h"

namespace eng {

namespace {

// A resource without a JSON document reads as an empty object, so the loaders run unchanged and
// keep their defaults. The result refers to the document behind f.json and must not outlive it.
const json& doc_of(const ResourceFile& f) {
    static const json empty = json::object();
    return f.json ? *static_cast<const json*>(f.json) : empty;
}

// "Textures/rex" gives "rex"; a path without a slash is returned whole. An extension, if present,
// stays.
std::string file_stem(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Reads one member through the asset codecs; false (and a log line naming the file) when it is malformed.
template <class T>
bool read(const json& doc, const char* key, T& out, std::string_view where) {
    // An absent key counts as success and leaves out untouched, which is why callers store the
    // default in out before calling.
    if (!doc.is_object() || !doc.contains(key)) return true;
    LoadContext ctx;
    ctx.file = std::string(where);
    if (!Codec<T>::load(out, doc[key], ctx)) {
        log::warning(std::string(where) + ": bad value for '" + key + "'");
        return false;
    }
    return true;
}

// An image file named by a resource, beside the resource file.
Image load_image_beside(const ResourceFile& f, const std::string& name) {
    // An empty path means the name was refused. That case, a missing file and an undecodable one
    // all end in an empty image, so callers have a single failure to test for.
    std::filesystem::path p = Resources::file_inside(f.file.parent_path(), name);
    if (p.empty()) {
        log::error(f.path + ": image path refused: '" + name + "' is not a file inside the resource's folder");
        return {};
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        log::warning(f.path + ": missing image file " + p.string());
        return {};
    }
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function instead of a vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image img = Image::decode(bytes);
    if (img.empty()) log::warning(f.path + ": cannot decode " + p.string());
    return img;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texture

Texture::Texture(int w, int h, std::string n) : name(std::move(n)), width_(std::max(w, 0)), height_(std::max(h, 0)) {}

// Members initialise in declaration order, sizes before image_, so the width and height are read
// before pixels is moved from. Keep that order in the class.
Texture::Texture(Image pixels, std::string n)
    : name(std::move(n)), width_(pixels.width), height_(pixels.height), image_(std::move(pixels)) {}

Color Texture::pixel(int x, int y) const { return image_.pixel(x, y); }

bool Texture::load_image(const std::vector<uint8_t>& encoded) {
    // Decoding goes into a local so that a failure leaves the current size and pixels as they
    // were.
    Image img = Image::decode(encoded);
    if (img.empty()) return false;
    width_ = img.width;
    height_ = img.height;
    image_ = std::move(img);
    return true;
}

std::vector<uint8_t> Texture::encode_png() const {
    // A texture known only by its size still encodes, as a white picture of that size: 256 x 256
    // without pixels gives a white 256 x 256 PNG.
    return image_.empty() ? Image(width_, height_, Color::white()).encode_png() : image_.encode_png();
}

std::vector<uint8_t> Texture::encode_jpg(int q) const {
    return image_.empty() ? Image(width_, height_, Color::white()).encode_jpg(q) : image_.encode_jpg(q);
}

std::shared_ptr<Texture> Texture::load_resource(const ResourceFile& f) {
    const json& doc = doc_of(f);
    auto t = std::make_shared<Texture>();
    t->name = file_stem(f.path);
    read(doc, "name", t->name, f.path);
    int w = 0, h = 0;
    read(doc, "width", w, f.path);
    read(doc, "height", h, f.path);
    t->width_ = std::max(w, 0);
    t->height_ = std::max(h, 0);
    std::string image;
    read(doc, "image", image, f.path);
    if (!image.empty()) {
        // The stated size is stored first and replaced only when decoding succeeds. With a bad
        // image the texture is still returned, with the stated size and no pixels.
        Image img = load_image_beside(f, image);
        if (!img.empty()) {
            t->width_ = img.width;
            t->height_ = img.height;
            t->image_ = std::move(img);
        }
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Sprite

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float ppu) {
    auto s = std::make_shared<Sprite>();
    // The name must be copied before the next line moves the texture pointer away.
    if (texture) s->name = texture->name;
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Zero, negative, infinite and NaN values fall back to 100.
    s->pixels_per_unit = std::isfinite(ppu) && ppu > 0 ? ppu : 100;
    return s;
}

std::shared_ptr<Sprite> Sprite::load_resource(const ResourceFile& f) {
    const json& doc = doc_of(f);
    auto s = std::make_shared<Sprite>();
    s->name = file_stem(f.path);
    read(doc, "name", s->name, f.path);
    std::string texture, image;
    read(doc, "texture", texture, f.path);
    read(doc, "image", image, f.path);
    // "texture" takes precedence: when it is named but cannot be loaded, "image" is not tried and
    // the sprite stays without a texture.
    if (!texture.empty()) {
        s->texture = Resources::load<Texture>(texture);
        if (!s->texture) log::warning(f.path + ": missing texture '" + texture + "'");
    } else if (!image.empty()) {
        Image img = load_image_beside(f, image);
        if (!img.empty()) s->texture = std::make_shared<Texture>(std::move(img), s->name);
    }
    // The rectangle is settled in steps, each overriding the one before: texture size, then
    // "width" and "height", then "rect". A 256 x 128 texture with "width": 64 gives (0, 0, 64,
    // 128) unless "rect" is present.
    float w = s->texture ? static_cast<float>(s->texture->width()) : 0;
    float h = s->texture ? static_cast<float>(s->texture->height()) : 0;
    read(doc, "width", w, f.path);
    read(doc, "height", h, f.path);
    s->rect = Rect(0, 0, std::max(w, 0.0f), std::max(h, 0.0f));
    read(doc, "rect", s->rect, f.path);
    read(doc, "pivot", s->pivot, f.path);
    read(doc, "pixels_per_unit", s->pixels_per_unit, f.path);
    // Written as a negated comparison so that NaN is replaced too; NaN <= 0 would be false.
    if (!(s->pixels_per_unit > 0)) s->pixels_per_unit = 100;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Material

Material::Material(std::string n, Color c) : name(std::move(n)) { colors_["_Color"] = c; }

Color Material::get_color(std::string_view p) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::white() : it->second;
}

// The map's transparent comparison finds a string_view directly, so a string key is built only
// when the property is new.
void Material::set_color(std::string_view p, Color c) {
    auto it = colors_.find(p);
    if (it == colors_.end()) colors_.emplace(std::string(p), c);
    else it->second = c;
}

float Material::get_float(std::string_view p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::set_float(std::string_view p, float v) {
    auto it = floats_.find(p);
    if (it == floats_.end()) floats_.emplace(std::string(p), v);
    else it->second = v;
}

// Looks at stored entries alone. A default-constructed material has no "_Color" here, although
// get_color returns white for it.
bool Material::has_property(std::string_view p) const { return colors_.count(p) || floats_.count(p); }

// Strict, unlike the other loaders: an unknown member or a bad value rejects the whole material,
// returning null with error set. On success error is left untouched. j must point to a json value.
std::shared_ptr<Material> Material::from_json(const void* j, std::string default_name, std::string& error) {
    const json& doc = *static_cast<const json*>(j);
    if (!doc.is_object()) {
        error = "a material is an object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = std::move(default_name);
    LoadContext ctx;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        bool ok = true;
        // Accepted and ignored; without this branch "kind" would be rejected as an unknown member.
        if (k == "kind") {
        } else if (k == "name") {
            ok = Codec<std::string>::load(m->name, v, ctx);
        } else if (k == "shader") {
            ok = Codec<std::string>::load(m->shader, v, ctx);
        } else if (k == "color") {
            Color c;
            ok = Codec<Color>::load(c, v, ctx);
            // Shorthand for "_Color". If "colors" also holds "_Color", whichever member is visited
            // later wins.
            if (ok) m->set_color(c);
        } else if (k == "colors" || k == "floats") {
            ok = v.is_object();
            // ok in the condition skips the loop when the value is not an object and ends it at
            // the first bad entry.
            for (auto p = v.begin(); ok && p != v.end(); ++p) {
                if (k == "colors") {
                    Color c;
                    ok = Codec<Color>::load(c, p.value(), ctx);
                    if (ok) m->set_color(p.key(), c);
                } else {
                    float f = 0;
                    ok = Codec<float>::load(f, p.value(), ctx);
                    if (ok) m->set_float(p.key(), f);
                }
            }
        } else if (k == "main_texture") {
            std::string path;
            ok = Codec<std::string>::load(path, v, ctx);
            if (ok && !path.empty()) {
                // A missing texture is only a warning: ok stays true and the material loads with a
                // null main_texture. An empty path means no texture.
                m->main_texture = Resources::load<Texture>(path);
                if (!m->main_texture) log::warning("material '" + m->name + "': missing texture '" + path + "'");
            }
        } else if (k == "main_texture_offset") {
            ok = Codec<Vec2>::load(m->main_texture_offset, v, ctx);
        } else if (k == "main_texture_scale") {
            ok = Codec<Vec2>::load(m->main_texture_scale, v, ctx);
        } else if (k == "render_queue") {
            ok = Codec<int>::load(m->render_queue, v, ctx);
        } else {
            error = "unknown material member '" + k + "'";
            return nullptr;
        }
        if (!ok) {
            error = "bad value for material member '" + k + "'";
            return nullptr;
        }
    }
    return m;
}

std::shared_ptr<Material> Material::load_resource(const ResourceFile& f) {
    std::string error;
    // With no JSON document this yields a default material named after the file.
    auto m = from_json(&doc_of(f), file_stem(f.path), error);
    if (!m) log::error(f.path + ": " + error);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Mesh

void Mesh::recalculate_bounds() {
    if (vertices.empty()) return;
    // Starting from the first vertex, not from zero, keeps the origin out of the box: x values 2
    // and 5 give 2..5, not 0..5.
    Vec3 mn = vertices[0], mx = vertices[0];
    for (Vec3 v : vertices) {
        mn = Vec3::min(mn, v);
        mx = Vec3::max(mx, v);
    }
    bounds.set_min_max(mn, mx);
}

std::shared_ptr<Mesh> Mesh::load_resource(const ResourceFile& f) {
    const json& doc = doc_of(f);
    auto m = std::make_shared<Mesh>();
    m->name = file_stem(f.path);
    read(doc, "name", m->name, f.path);
    // A failed read may leave part of the list behind, so it is emptied. Any triangle index is
    // then out of range and the check below drops the triangles as well.
    if (!read(doc, "vertices", m->vertices, f.path)) m->vertices.clear();
    if (!read(doc, "triangles", m->triangles, f.path)) m->triangles.clear();
    // Triangles must name existing vertices: physics builds shapes from them.
    bool bad = m->triangles.size() % 3 != 0;
    // With 4 vertices the valid indices are 0 to 3, so [0, 1, 4] fails. One bad index, or a count
    // that is not a multiple of three, drops the whole list.
    for (int i : m->triangles) bad = bad || i < 0 || i >= static_cast<int>(m->vertices.size());
    if (bad) {
        log::warning(f.path + ": triangles do not fit the vertices; dropped");
        m->triangles.clear();
    }
    // Must run before "bounds" is read, because its result supplies whichever of center and size
    // the file omits. If the vertices span 0..4 in x and only a size is given, the center stays at
    // x = 2. Without vertices the default unit box remains.
    m->recalculate_bounds();
    if (doc.contains("bounds")) {
        const json& b = doc["bounds"];
        Vec3 center = m->bounds.center, size = m->bounds.size();
        // Values are read into locals, so a bad one leaves the computed bounds in place. Negative
        // sizes are made positive: -4 becomes 4.
        if (!b.is_object() || !read(b, "center", center, f.path) || !read(b, "size", size, f.path))
            log::warning(f.path + ": bad bounds");
        else
            m->bounds = Bounds(center, Vec3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)));
    }
    return m;
}

}  // namespace eng
