// TrueType text for screenshots through stb_truetype, with a glyph cache and the bitmap font behind it.
#include "platform/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#include "platform/engine.h"

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng::font {

namespace fs = std::filesystem;

namespace {

// Font files larger than this are not read (the largest Debian face is about 30 MB).
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;
// Upper limit for sizes passed in by callers; it also bounds how large a cached glyph can get.
constexpr int kMaxPixelSize = 512;

// The stb_truetype info points into bytes, so that buffer must live unchanged for as long as the
// face is used.
struct Face {
    fs::path file;
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

// The outcome of looking a character up in all the faces, kept for misses too.
struct Glyph {
    int index = 0;             // glyph index in its face; 0: missing
    int face = -1;             // which face draws it; -1: none
};

// One character rendered at one size, with a byte of coverage per pixel. Coverage stays empty for
// a character with nothing to draw, such as a space, but advance still moves the pen.
struct Bitmap {
    std::vector<unsigned char> coverage;
    int w = 0, h = 0, x_off = 0, y_off = 0;  // y_off from the baseline (negative: above)
    float advance = 0;
};

// Glyphs refer to faces by position, so the caches are valid only for the current list of faces.
// Map entries don't move on insertion, so references returned by glyph and bitmap survive later
// lookups.
struct State {
    bool loaded = false;
    std::vector<fs::path> search;  // empty: the defaults
    std::vector<std::unique_ptr<Face>> faces;
    std::map<char32_t, Glyph> glyphs;
    std::map<std::pair<char32_t, int>, Bitmap> bitmaps;
};

State& state() {
    static State s;
    return s;
}

// On failure the face may be left partly filled, so the caller must discard it.
bool load_face(const fs::path& file, Face& face) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size == 0 || size > kMaxFontBytes) return false;
    std::ifstream in(file, std::ios::binary);
    face.bytes.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(face.bytes.data()), static_cast<std::streamsize>(size))) return false;
    // A collection holds several faces; the first one is the default (for Noto CJK: Japanese forms).
    if (stbtt_GetNumberOfFonts(face.bytes.data()) <= 0) return false;
    int offset = stbtt_GetFontOffsetForIndex(face.bytes.data(), 0);
    if (offset < 0 || static_cast<std::uintmax_t>(offset) >= size) return false;
    if (!stbtt_InitFont(&face.info, face.bytes.data(), offset)) return false;
    face.file = file;
    return true;
}

void ensure_loaded() {
    State& s = state();
    if (s.loaded) return;
    // Set before the search, so a run without fonts looks and warns once rather than on every
    // call.
    s.loaded = true;
    std::vector<fs::path> list = s.search.empty() ? default_search_list() : s.search;
    std::string looked;
    for (const fs::path& f : list) {
        looked += (looked.empty() ? "" : ", ") + f.string();
        std::error_code ec;
        // A file that isn't there is passed over quietly; only one that exists but can't be used
        // gets a warning.
        if (!fs::is_regular_file(f, ec)) continue;
        auto face = std::make_unique<Face>();
        if (load_face(f, *face)) {
            s.faces.push_back(std::move(face));
        } else {
            log::warning("font: cannot read the font file " + f.string() + "; skipped");
        }
    }
    if (s.faces.empty()) {
        log::warning("font: no TrueType font found (looked for " + looked +
                     "); screenshots draw text in the bitmap font (ASCII only)");
    } else {
        std::string names;
        for (auto& f : s.faces) names += (names.empty() ? "" : ", ") + f->file.filename().string();
        log::info("font: screenshots draw text with " + names);
    }
}

// Needs the faces to be loaded already; the public functions see to that. Faces are tried in
// order, and a miss is cached with face -1 so it isn't searched again.
const Glyph& glyph(char32_t cp) {
    State& s = state();
    auto it = s.glyphs.find(cp);
    if (it != s.glyphs.end()) return it->second;
    Glyph g;
    for (size_t i = 0; i < s.faces.size(); ++i) {
        int idx = stbtt_FindGlyphIndex(&s.faces[i]->info, static_cast<int>(cp));
        // Index 0 is how stb_truetype reports that a font lacks the character.
        if (idx != 0) {
            g.index = idx;
            g.face = static_cast<int>(i);
            break;
        }
    }
    return s.glyphs.emplace(cp, g).first->second;
}

// Every face is drawn at the same em size, a fixed share of the line, so a character taken from the
// second face is as large as its neighbours from the first (faces differ in their own line metrics).
constexpr float kEmPerLine = 0.75f;
constexpr float kBaselinePerLine = 0.78f;  // capitals and ideographs sit in the middle of the line

// For a line of 40 pixels the em is 30 pixels.
float scale_of(const Face& f, int px) { return stbtt_ScaleForMappingEmToPixels(&f.info, px * kEmPerLine); }

// Distance from the top of the line down to the baseline: 40 pixels gives 31.2, rounded to 31.
int baseline_px(int px) { return static_cast<int>(std::lround(px * kBaselinePerLine)); }

// Renders on first use and caches by character and size, so drawing the same text again only
// copies coverage.
const Bitmap& bitmap(char32_t cp, int px) {
    State& s = state();
    auto key = std::make_pair(cp, px);
    auto it = s.bitmaps.find(key);
    if (it != s.bitmaps.end()) return it->second;
    Bitmap b;
    const Glyph& g = glyph(cp);
    // A character no face has draws as the replacement character's glyph, or as a box (below).
    int face_i = g.face, index = g.index;
    if (face_i < 0) {
        const Glyph& r = glyph(U'\uFFFD');
        face_i = r.face, index = r.index;
    }
    if (face_i >= 0) {
        const Face& f = *s.faces[static_cast<size_t>(face_i)];
        float sc = scale_of(f, px);
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, index, &adv, &lsb);
        b.advance = adv * sc;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&f.info, index, sc, sc, &x0, &y0, &x1, &y1);
        // The clamp limits each side to 2048 pixels, so a font with an extreme bounding box can't
        // force a huge allocation.
        b.w = std::clamp(x1 - x0, 0, 4 * kMaxPixelSize);
        b.h = std::clamp(y1 - y0, 0, 4 * kMaxPixelSize);
        b.x_off = x0, b.y_off = y0;
        if (b.w > 0 && b.h > 0) {
            b.coverage.assign(static_cast<size_t>(b.w) * b.h, 0);
            stbtt_MakeGlyphBitmap(&f.info, b.coverage.data(), b.w, b.h, b.w, sc, sc, index);
        }
    } else {
        // No face has even the replacement character: only an advance is set, 12 pixels at size
        // 20, and draw outlines a box there.
        b.advance = px * 0.6f;
    }
    return s.bitmaps.emplace(key, std::move(b)).first->second;
}

// Calls fn once more than there are newlines: an empty text gives one empty line, and "a\n" gives
// "a" and then an empty line.
template <class Fn>
void for_each_line(std::string_view utf8, Fn fn) {
    while (true) {
        size_t nl = utf8.find('\n');
        fn(utf8.substr(0, nl));
        if (nl == std::string_view::npos) break;
        utf8 = utf8.substr(nl + 1);
    }
}

// Adds fractional advances without rounding. Carriage returns are skipped, as in draw, so CRLF
// text measures the same as LF text.
float line_width(const std::u32string& line, int px) {
    float w = 0;
    for (char32_t cp : line)
        if (cp != U'\r') w += bitmap(cp, px).advance;
    return w;
}

}  // namespace

std::vector<fs::path> default_search_list() {
    if (const char* env = std::getenv("DINO_FONT")) return {fs::path(env)};
    // DejaVu first for every Latin and Cyrillic letter (the CJK faces lack Latin Extended-A: Czech,
    // Turkish, Polish), then Noto CJK for Chinese, Japanese and Korean.
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
}

void set_search_list(std::vector<fs::path> files) {
    State& s = state();
    // Replacing the whole state also drops the cached glyphs and bitmaps, whose face positions
    // would no longer match the new list.
    s = State{};
    s.search = std::move(files);
}

bool has_faces() {
    ensure_loaded();
    return !state().faces.empty();
}

std::vector<fs::path> face_files() {
    ensure_loaded();
    std::vector<fs::path> out;
    for (auto& f : state().faces) out.push_back(f->file);
    return out;
}

bool covers(char32_t cp) {
    ensure_loaded();
    return glyph(cp).face >= 0;
}

// Font size 14 at scale 2 gives 28. A scale that is zero, negative or not finite counts as 1, and
// the result stays between 1 and 512.
int pixel_size(int font_size, float picture_scale) {
    if (font_size <= 0) font_size = 14;
    float px = font_size * (std::isfinite(picture_scale) && picture_scale > 0 ? picture_scale : 1.0f);
    return std::clamp(static_cast<int>(std::lround(px)), 1, kMaxPixelSize);
}

// Rounds to the nearest multiple of 8 pixels but never below 1: size 20 gives 3, and size 3 gives
// 1.
int bitmap_scale(int pixel_size) { return std::max(1, (pixel_size + 4) / 8); }

int line_height(int pixel_size) {
    pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
    if (!has_faces()) return Image::text_height(bitmap_scale(pixel_size));
    return pixel_size;
}

// Uses the same advances and line height as draw, so the extent fits what draw produces; widths
// are rounded up to whole pixels.
Extent measure(std::string_view utf8, int pixel_size) {
    pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
    Extent e;
    if (!has_faces()) {
        int scale = bitmap_scale(pixel_size);
        e.width = Image::text_width(utf8, scale);
        int lines = 1 + static_cast<int>(std::count(utf8.begin(), utf8.end(), '\n'));
        e.height = lines * Image::text_height(scale);
        return e;
    }
    int lines = 0;
    for_each_line(utf8, [&](std::string_view line) {
        ++lines;
        e.width = std::max(e.width, static_cast<int>(std::ceil(line_width(decode_utf8(line), pixel_size))));
    });
    e.height = lines * line_height(pixel_size);
    return e;
}

int draw(Image& img, int x, int y, std::string_view utf8, Color c, int pixel_size) {
    pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
    if (!has_faces()) return img.draw_text(x, y, utf8, c, bitmap_scale(pixel_size));
    int widest = 0, line_y = y;
    int baseline = baseline_px(pixel_size);
    for_each_line(utf8, [&](std::string_view line) {
        // The pen stays fractional and is rounded per character, so rounding errors don't add up
        // along the line.
        float pen = static_cast<float>(x);
        for (char32_t cp : decode_utf8(line)) {
            if (cp == U'\r') continue;
            const Bitmap& b = bitmap(cp, pixel_size);
            int gx = static_cast<int>(std::lround(pen)) + b.x_off, gy = line_y + baseline + b.y_off;
            if (!b.coverage.empty()) {
                for (int row = 0; row < b.h; ++row)
                    for (int col = 0; col < b.w; ++col) {
                        unsigned char a = b.coverage[static_cast<size_t>(row) * b.w + col];
                        // Coverage scales the colour's alpha, which gives smooth edges: 128 with
                        // an opaque colour is about 0.5. Pixels with no coverage are skipped.
                        if (a) img.set_pixel(gx + col, gy + row, Color(c.r, c.g, c.b, c.a * (a / 255.0f)));
                    }
            } else if (glyph(cp).face < 0 && glyph(U'\uFFFD').face < 0 && cp != U' ') {
                int w = std::max(2, pixel_size / 2), h = std::max(2, pixel_size * 2 / 3);
                img.draw_rect_outline(static_cast<int>(std::lround(pen)), line_y + baseline - h, w, h, c);
            }
            pen += b.advance;
        }
        widest = std::max(widest, static_cast<int>(std::ceil(pen)) - x);
        line_y += line_height(pixel_size);
    });
    return widest;
}

// Each malformed position yields one U+FFFD and skips a single byte, so decoding picks up again at
// the next valid lead byte.
std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length. Zero marks a byte that can't start a
        // character, such as a stray continuation byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each continuation byte adds six more. C3 A9
        // gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // The smallest value allowed for each length exposes overlong forms: C0 80 decodes to 0,
        // below 0x80, and so is rejected.
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace eng::font
