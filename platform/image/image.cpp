// Image pixels, the built-in bitmap font, and PNG/JPEG through stb.
#include "platform/image.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/engine.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

namespace {

// 5x7 glyphs for ASCII 32..126, seven rows of five columns each, top row first ('#' is ink).
constexpr const char* kGlyphs[95] = {
    /*   */ "....." "....." "....." "....." "....." "....." ".....",
    /* ! */ "..#.." "..#.." "..#.." "..#.." "..#.." "....." "..#..",
    /* " */ ".#.#." ".#.#." "....." "....." "....." "....." ".....",
    /* # */ ".#.#." ".#.#." "#####" ".#.#." "#####" ".#.#." ".#.#.",
    /* $ */ "..#.." ".####" "#.#.." ".###." "..#.#" "####." "..#..",
    /* % */ "##..." "##..#" "...#." "..#.." ".#..." "#..##" "...##",
    /* & */ ".##.." "#..#." "#.#.." ".#..." "#.#.#" "#..#." ".##.#",
    /* ' */ "..#.." "..#.." ".#..." "....." "....." "....." ".....",
    /* ( */ "...#." "..#.." ".#..." ".#..." ".#..." "..#.." "...#.",
    /* ) */ ".#..." "..#.." "...#." "...#." "...#." "..#.." ".#...",
    /* * */ "....." "..#.." "#.#.#" ".###." "#.#.#" "..#.." ".....",
    /* + */ "....." "..#.." "..#.." "#####" "..#.." "..#.." ".....",
    /* , */ "....." "....." "....." "....." ".##.." "..#.." ".#...",
    /* - */ "....." "....." "....." "#####" "....." "....." ".....",
    /* . */ "....." "....." "....." "....." "....." ".##.." ".##..",
    /* / */ "....." "....#" "...#." "..#.." ".#..." "#...." ".....",
    /* 0 */ ".###." "#...#" "#..##" "#.#.#" "##..#" "#...#" ".###.",
    /* 1 */ "..#.." ".##.." "..#.." "..#.." "..#.." "..#.." ".###.",
    /* 2 */ ".###." "#...#" "....#" "...#." "..#.." ".#..." "#####",
    /* 3 */ "#####" "...#." "..#.." "...#." "....#" "#...#" ".###.",
    /* 4 */ "...#." "..##." ".#.#." "#..#." "#####" "...#." "...#.",
    /* 5 */ "#####" "#...." "####." "....#" "....#" "#...#" ".###.",
    /* 6 */ "..##." ".#..." "#...." "####." "#...#" "#...#" ".###.",
    /* 7 */ "#####" "....#" "...#." "..#.." ".#..." ".#..." ".#...",
    /* 8 */ ".###." "#...#" "#...#" ".###." "#...#" "#...#" ".###.",
    /* 9 */ ".###." "#...#" "#...#" ".####" "....#" "...#." ".##..",
    /* : */ "....." ".##.." ".##.." "....." ".##.." ".##.." ".....",
    /* ; */ "....." ".##.." ".##.." "....." ".##.." "..#.." ".#...",
    /* < */ "...#." "..#.." ".#..." "#...." ".#..." "..#.." "...#.",
    /* = */ "....." "....." "#####" "....." "#####" "....." ".....",
    /* > */ ".#..." "..#.." "...#." "....#" "...#." "..#.." ".#...",
    /* ? */ ".###." "#...#" "....#" "...#." "..#.." "....." "..#..",
    /* @ */ ".###." "#...#" "....#" ".##.#" "#.#.#" "#.#.#" ".###.",
    /* A */ ".###." "#...#" "#...#" "#####" "#...#" "#...#" "#...#",
    /* B */ "####." "#...#" "#...#" "####." "#...#" "#...#" "####.",
    /* C */ ".###." "#...#" "#...." "#...." "#...." "#...#" ".###.",
    /* D */ "###.." "#..#." "#...#" "#...#" "#...#" "#..#." "###..",
    /* E */ "#####" "#...." "#...." "####." "#...." "#...." "#####",
    /* F */ "#####" "#...." "#...." "####." "#...." "#...." "#....",
    /* G */ ".###." "#...#" "#...." "#.###" "#...#" "#...#" ".####",
    /* H */ "#...#" "#...#" "#...#" "#####" "#...#" "#...#" "#...#",
    /* I */ ".###." "..#.." "..#.." "..#.." "..#.." "..#.." ".###.",
    /* J */ "..###" "...#." "...#." "...#." "...#." "#..#." ".##..",
    /* K */ "#...#" "#..#." "#.#.." "##..." "#.#.." "#..#." "#...#",
    /* L */ "#...." "#...." "#...." "#...." "#...." "#...." "#####",
    /* M */ "#...#" "##.##" "#.#.#" "#.#.#" "#...#" "#...#" "#...#",
    /* N */ "#...#" "#...#" "##..#" "#.#.#" "#..##" "#...#" "#...#",
    /* O */ ".###." "#...#" "#...#" "#...#" "#...#" "#...#" ".###.",
    /* P */ "####." "#...#" "#...#" "####." "#...." "#...." "#....",
    /* Q */ ".###." "#...#" "#...#" "#...#" "#.#.#" "#..#." ".##.#",
    /* R */ "####." "#...#" "#...#" "####." "#.#.." "#..#." "#...#",
    /* S */ ".####" "#...." "#...." ".###." "....#" "....#" "####.",
    /* T */ "#####" "..#.." "..#.." "..#.." "..#.." "..#.." "..#..",
    /* U */ "#...#" "#...#" "#...#" "#...#" "#...#" "#...#" ".###.",
    /* V */ "#...#" "#...#" "#...#" "#...#" "#...#" ".#.#." "..#..",
    /* W */ "#...#" "#...#" "#...#" "#.#.#" "#.#.#" "#.#.#" ".#.#.",
    /* X */ "#...#" "#...#" ".#.#." "..#.." ".#.#." "#...#" "#...#",
    /* Y */ "#...#" "#...#" "#...#" ".#.#." "..#.." "..#.." "..#..",
    /* Z */ "#####" "....#" "...#." "..#.." ".#..." "#...." "#####",
    /* [ */ ".###." ".#..." ".#..." ".#..." ".#..." ".#..." ".###.",
    /* \ */ "....." "#...." ".#..." "..#.." "...#." "....#" ".....",
    /* ] */ ".###." "...#." "...#." "...#." "...#." "...#." ".###.",
    /* ^ */ "..#.." ".#.#." "#...#" "....." "....." "....." ".....",
    /* _ */ "....." "....." "....." "....." "....." "....." "#####",
    /* ` */ ".#..." "..#.." "...#." "....." "....." "....." ".....",
    /* a */ "....." "....." ".###." "....#" ".####" "#...#" ".####",
    /* b */ "#...." "#...." "#.##." "##..#" "#...#" "#...#" "####.",
    /* c */ "....." "....." ".###." "#...." "#...." "#...#" ".###.",
    /* d */ "....#" "....#" ".##.#" "#..##" "#...#" "#...#" ".####",
    /* e */ "....." "....." ".###." "#...#" "#####" "#...." ".###.",
    /* f */ "..##." ".#..#" ".#..." "###.." ".#..." ".#..." ".#...",
    /* g */ "....." ".####" "#...#" "#...#" ".####" "....#" ".###.",
    /* h */ "#...." "#...." "#.##." "##..#" "#...#" "#...#" "#...#",
    /* i */ "..#.." "....." ".##.." "..#.." "..#.." "..#.." ".###.",
    /* j */ "...#." "....." "..##." "...#." "...#." "#..#." ".##..",
    /* k */ "#...." "#...." "#..#." "#.#.." "##..." "#.#.." "#..#.",
    /* l */ ".##.." "..#.." "..#.." "..#.." "..#.." "..#.." ".###.",
    /* m */ "....." "....." "##.#." "#.#.#" "#.#.#" "#...#" "#...#",
    /* n */ "....." "....." "#.##." "##..#" "#...#" "#...#" "#...#",
    /* o */ "....." "....." ".###." "#...#" "#...#" "#...#" ".###.",
    /* p */ "....." "....." "####." "#...#" "####." "#...." "#....",
    /* q */ "....." "....." ".##.#" "#..##" ".####" "....#" "....#",
    /* r */ "....." "....." "#.##." "##..#" "#...." "#...." "#....",
    /* s */ "....." "....." ".###." "#...." ".###." "....#" "####.",
    /* t */ ".#..." ".#..." "###.." ".#..." ".#..." ".#..#" "..##.",
    /* u */ "....." "....." "#...#" "#...#" "#...#" "#..##" ".##.#",
    /* v */ "....." "....." "#...#" "#...#" "#...#" ".#.#." "..#..",
    /* w */ "....." "....." "#...#" "#...#" "#.#.#" "#.#.#" ".#.#.",
    /* x */ "....." "....." "#...#" ".#.#." "..#.." ".#.#." "#...#",
    /* y */ "....." "....." "#...#" "#...#" ".####" "....#" ".###.",
    /* z */ "....." "....." "#####" "...#." "..#.." ".#..." "#####",
    /* { */ "...#." "..#.." "..#.." ".#..." "..#.." "..#.." "...#.",
    /* | */ "..#.." "..#.." "..#.." "..#.." "..#.." "..#.." "..#..",
    /* } */ ".#..." "..#.." "..#.." "...#." "..#.." "..#.." ".#...",
    /* ~ */ "....." "....." ".#..." "#.#.#" "...#." "....." ".....",
};

// Runs at compile time, so a slip in the table stops the build. A forgotten comma joins two glyphs
// into 70 characters, a short row leaves 34, and a missing entry is a null pointer, which cannot
// be read in a constant expression.
constexpr bool glyphs_well_formed() {
    for (const char* g : kGlyphs) {
        int n = 0;
        while (g[n]) {
            if (g[n] != '#' && g[n] != '.') return false;
            ++n;
        }
        if (n != 35) return false;
    }
    return true;
}
static_assert(glyphs_well_formed(), "every glyph is 7 rows of 5 columns");

constexpr int kAdvance = 6;  // 5 columns of ink and one of spacing

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128. Values outside the range
// are pinned to its ends before the cast, which would be undefined for a float that does not fit.
uint8_t to_byte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Splits UTF-8 into characters; anything outside printable ASCII comes back as 0 (drawn as a box).
template <class F>
void for_each_char(std::string_view text, F&& f) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte alone gives the length: 0xC3 shifted right by 5 is 6, so it starts a
        // two-byte character that comes back as one box, not two. A stray continuation byte counts
        // as one character, so the loop always moves on.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // Control characters other than newline, tab included, also come back as 0.
        f(len == 1 && c >= 32 && c <= 126 ? static_cast<char>(c) : (c == '\n' ? '\n' : '\0'));
        // A sequence cut off at the end of the text just carries i past the size and ends the
        // loop; the following bytes are skipped, never read.
        i += len;
    }
}

// stb may hand over the encoded file in several pieces, so each call appends to the vector passed
// as context.
void write_to_vector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

bool write_file(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // A failure here is not reported by itself: if the folder is missing, opening the file below
    // fails and returns false. A bare file name has no parent and skips this step.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

Image::Image(int w, int h, Color fill) {
    // The product is taken in 64 bits, since 65536 x 65536 would wrap to 0 in 32. The cap is 2^28
    // pixels, 1 GiB of data, so 16384 x 16384 still passes. A refused size leaves the picture
    // empty at 0 x 0; asking for 0 x 0 does the same without a warning.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1LL << 28)) {
        if (w != 0 || h != 0) log::warning("image: refused size " + std::to_string(w) + "x" + std::to_string(h));
        return;
    }
    width = w;
    height = h;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    const uint8_t px[4] = {to_byte(fill.r), to_byte(fill.g), to_byte(fill.b), to_byte(fill.a)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // The offset counts whole rows first: in a picture 100 wide, (3, 2) is pixel 203 and byte 812.
    // The size_t cast keeps the product from overflowing int in large pictures.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Image::set_pixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    // Written so that a NaN alpha fails the first comparison and becomes 0, which draws nothing.
    float a = c.a > 0 ? (c.a < 1 ? c.a : 1.0f) : 0.0f;
    // An opaque colour replaces the pixel whatever was there, so the common case skips the blend.
    if (a >= 1) {
        p[0] = to_byte(c.r), p[1] = to_byte(c.g), p[2] = to_byte(c.b), p[3] = 255;
        return;
    }
    if (a <= 0) return;
    // Source over destination, non-premultiplied.
    float da = p[3] / 255.0f;
    // Coverage of the result, never 0 here because a is above 0, so mix can divide by it.
    // Half-transparent white over opaque black gives oa = 1 and a channel of 0.5, stored as 128.
    // Over a fully clear pixel oa = 0.5 and the channel stays 1: the hidden colour below does not
    // bleed in.
    float oa = a + da * (1 - a);
    auto mix = [&](uint8_t d, float s) {
        float v = (s * a + d / 255.0f * da * (1 - a)) / oa;
        return to_byte(v);
    };
    p[0] = mix(p[0], c.r), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.b);
    p[3] = to_byte(oa);
}

// Clips before looping, so a huge rectangle costs no more than the pixels inside the picture. With
// x = -3 and w = 5, columns 0 and 1 are filled. A zero or negative size leaves the loops empty.
void Image::fill_rect(int x, int y, int w, int h, Color c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sum is taken in 64 bits, so a large x plus a large w is cut to the picture's width
    // instead of overflowing.
    int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, width));
    int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, height));
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) set_pixel(xx, yy, c);
}

// Draws each border pixel once, because a translucent colour would come out stronger where two
// sides overlap. The sides therefore skip the top and bottom rows: a 4 x 3 outline is 4 + 4 + 1 +
// 1 = 10 pixels.
void Image::draw_rect_outline(int x, int y, int w, int h, Color c) {
    if (w <= 0 || h <= 0) return;
    fill_rect(x, y, w, 1, c);
    // A height of 1 has its bottom row on the top one, so it is not drawn twice.
    if (h > 1) fill_rect(x, y + h - 1, w, 1, c);
    if (h > 2) {
        fill_rect(x, y + 1, 1, h - 2, c);
        if (w > 1) fill_rect(x + w - 1, y + 1, 1, h - 2, c);
    }
}

void Image::draw_line(int x0, int y0, int x1, int y1, Color c) {
    // Clip loosely first so a wild end point cannot make the walk endless.
    const long long lim = 1 << 20;
    auto bad = [&](int v) { return v < -lim || v > lim; };
    // A line with either end more than 1048576 from zero is dropped whole, not trimmed. The limit
    // also keeps the differences and the doubled error below well within int.
    if (bad(x0) || bad(y0) || bad(x1) || bad(y1)) return;
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's walk: err tracks how far the pixels have strayed from the true line, with dy
    // held negative. From (0, 0) to (3, 1), err starts at 3 - 1 = 2 and the pixels are (0, 0), (1,
    // 0), (2, 1), (3, 1).
    int err = dx + dy;
    for (;;) {
        set_pixel(x0, y0, c);
        // Tested after drawing, so both ends are included and a line of zero length still gives
        // one pixel.
        if (x0 == x1 && y0 == y1) break;
        // Taken once before either step, so both tests judge the same error and a diagonal move
        // can change x and y together.
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

// Walks a pen along the text and returns the widest line. The width includes the blank column
// after the last character: "AB" at scale 2 advances 12 twice and returns 24. Pixels off the
// picture are clipped but still counted, so the result does not depend on the position.
int Image::draw_text(int x, int y, std::string_view text, Color c, int scale) {
    if (scale < 1) scale = 1;
    int pen = x, line_y = y, widest = 0;
    for_each_char(text, [&](char ch) {
        if (ch == '\n') {
            widest = std::max(widest, pen - x);
            // Back to the left edge the text began at, not to the edge of the picture.
            pen = x;
            line_y += text_height(scale);
            return;
        }
        if (ch == '\0') {
            // The box takes the same 5 x 7 cell as a glyph, so unknown characters keep the line's
            // spacing.
            draw_rect_outline(pen, line_y, 5 * scale, 7 * scale, c);
        } else if (ch != ' ') {
            // The table starts at the space, so 'A' (65) is entry 33. The index stays in range
            // because for_each_char passes on printable ASCII, newline or 0, and the last two are
            // handled above.
            const char* g = kGlyphs[ch - 32];
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g[row * 5 + col] == '#') fill_rect(pen + col * scale, line_y + row * scale, scale, scale, c);
        }
        pen += kAdvance * scale;
    });
    // The last line has no newline to record its width, so it is compared here.
    return std::max(widest, pen - x);
}

// Must step exactly as draw_text does, or text placed by this measure would land off its mark.
// "Hi" above "abc" at scale 1 measures 12 and 18, so the result is 18; an empty text gives 0.
int Image::text_width(std::string_view text, int scale) {
    if (scale < 1) scale = 1;
    int line = 0, widest = 0;
    for_each_char(text, [&](char ch) {
        if (ch == '\n') {
            widest = std::max(widest, line);
            line = 0;
        } else {
            line += kAdvance * scale;
        }
    });
    return std::max(widest, line);
}

// Returns an empty vector both for an empty picture and for a failed encode, where partial output
// is thrown away; write_png treats the two alike.
std::vector<uint8_t> Image::encode_png() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    // The last argument is the distance between rows in bytes, with no padding: a picture 100 wide
    // has rows of 400 bytes.
    if (!stbi_write_png_to_func(write_to_vector, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
    return out;
}

// JPEG has no alpha channel, so transparency is lost and the stored colours are written as they
// are.
std::vector<uint8_t> Image::encode_jpg(int quality) const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    // Out-of-range requests are pinned, not refused: 0 becomes 1 and 150 becomes 100.
    quality = std::clamp(quality, 1, 100);
    if (!stbi_write_jpg_to_func(write_to_vector, &out, width, height, 4, rgba.data(), quality)) out.clear();
    return out;
}

// Encodes fully in memory before opening the file, because opening truncates it; a picture that
// cannot be encoded leaves an existing file untouched.
bool Image::write_png(const std::filesystem::path& file) const {
    std::vector<uint8_t> bytes = encode_png();
    if (bytes.empty()) {
        log::error("image: nothing to write to " + file.string());
        return false;
    }
    if (!write_file(file, bytes)) {
        log::error("image: cannot write " + file.string());
        return false;
    }
    return true;
}

// Keeps the order of write_png: encode first, then open the file.
bool Image::write_jpg(const std::filesystem::path& file, int quality) const {
    std::vector<uint8_t> bytes = encode_jpg(quality);
    if (bytes.empty()) {
        log::error("image: nothing to write to " + file.string());
        return false;
    }
    if (!write_file(file, bytes)) {
        log::error("image: cannot write " + file.string());
        return false;
    }
    return true;
}

// Reports failure by returning an empty picture, so callers check empty() on the result.
Image Image::decode(const std::vector<uint8_t>& bytes) {
    Image img;
    // stb takes the length as an int, so a buffer larger than that must be turned away before the
    // casts below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        log::warning("image: nothing to decode");
        return img;
    }
    int w = 0, h = 0, comp = 0;
    // Reads just the header first, so a small file claiming enormous dimensions is refused before
    // memory is set aside for its pixels. The cap is 2^26 pixels: 8192 x 8192 passes and needs 256
    // MiB as RGBA.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp) || w <= 0 || h <= 0 ||
        static_cast<long long>(w) * h > (1LL << 26)) {
        log::warning("image: not a PNG or JPEG picture of a sane size");
        return img;
    }
    // The final 4 makes stb expand grey or RGB pictures to RGBA, with alpha 255 where the file has
    // none, so the layout always matches rgba. comp still reports the file's own channel count and
    // is not used for sizes.
    stbi_uc* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!px) {
        log::warning(std::string("image: cannot decode: ") + stbi_failure_reason());
        return img;
    }
    img.width = w;
    img.height = h;
    // The pixels are copied because stb allocated px and it must go back through stbi_image_free.
    img.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return img;
}

}  // namespace eng
