// An RGBA8 picture in memory: the screen capture draws into one, textures decode into one.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace eng {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // row-major, top row first, 4 bytes per pixel

    Image() = default;
    Image(int w, int h, Color fill = Color(0, 0, 0, 1));
    bool empty() const { return width <= 0 || height <= 0; }
    Color pixel(int x, int y) const;  // clear black outside
    void set_pixel(int x, int y, Color c);   // alpha-blends over what is there; clipped
    // Pixel rectangle with its top-left corner at (x, y), alpha-blended, clipped to the picture.
    void fill_rect(int x, int y, int w, int h, Color c);
    void draw_rect_outline(int x, int y, int w, int h, Color c);
    void draw_line(int x0, int y0, int x1, int y1, Color c);
    // Text in the built-in 5x7 bitmap font (ASCII; other characters draw as a box), scaled by an integer
    // factor; returns the width drawn. A newline starts a line below. text_width measures without drawing.
    int draw_text(int x, int y, std::string_view text, Color c, int scale = 1);
    static int text_width(std::string_view text, int scale = 1);
    static int text_height(int scale = 1) { return 8 * scale; }

    bool write_png(const std::filesystem::path& file) const;  // false (logged) on failure
    bool write_jpg(const std::filesystem::path& file, int quality = 90) const;
    static Image decode(const std::vector<uint8_t>& bytes);    // PNG/JPEG; empty (logged) when malformed
    // The encoded file in memory (downloads re-encode pictures before caching them); empty when empty.
    std::vector<uint8_t> encode_png() const;
    std::vector<uint8_t> encode_jpg(int quality = 90) const;
};

}  // namespace eng
