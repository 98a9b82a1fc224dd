// Text for screenshots: UTF-8 strings drawn into a picture with TrueType faces from the system's font
// folders (stb_truetype), each character from the first face that has it. When no face is found the
// built-in bitmap font draws instead (ASCII only; others as a box) and a log line says so, once.
//
// Sizes are pixel heights of a line. Layout never depends on this module: controls are placed in
// canvas units the same way whether or not a font is installed; only the picture differs.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace eng::font {

// The font files looked for, in order: only $DINO_FONT when that is set (a missing file there forces
// the bitmap font), else DejaVu Sans (Latin, Cyrillic, Vietnamese) and Noto Sans CJK (Chinese,
// Japanese, Korean) from Debian's font packages; together they cover every language of the game. Every file found becomes a face; the first face that has a character
// draws it.
std::vector<std::filesystem::path> default_search_list();
// Replaces the search list (tests); the faces load again on next use. Empty list: the defaults.
void set_search_list(std::vector<std::filesystem::path> files);

bool has_faces();                              // at least one TrueType face loaded (loads on first use)
std::vector<std::filesystem::path> face_files();  // the files the faces came from, in order
bool covers(char32_t codepoint);               // some face has a glyph for it (false without faces)

struct Extent {
    int width = 0;   // the widest line
    int height = 0;  // lines × line height
};
int line_height(int pixel_size);
Extent measure(std::string_view utf8, int pixel_size);  // '\n' starts a line
// Draws with the top-left corner of the first line's box at (x, y); returns the width drawn.
int draw(Image& img, int x, int y, std::string_view utf8, Color c, int pixel_size);

// A control's font size (0 or less: 14) as the pixel size of its text on a picture `picture_scale`
// times the screen's size.
int pixel_size(int font_size, float picture_scale = 1);

// The bitmap font's integer scale for a pixel size, used when no face is loaded.
int bitmap_scale(int pixel_size);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decode_utf8(std::string_view s);

}  // namespace eng::font
