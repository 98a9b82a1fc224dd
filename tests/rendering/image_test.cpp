// Image drawing, the bitmap font and the PNG/JPEG round trip.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixture.h"

using namespace eng;

namespace {

// SetUp clears the log before each test, so the log check at the end of the round-trip test sees
// only messages from that test.
struct ImageTest : test::RenderingTest {};

// Counts pixels within near_color's default tolerance on all four channels, so half-blended pixels
// are not counted.
int ink(const Image& img, Color c) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += test::near_color(img.pixel(x, y), c);
    return n;
}

TEST_F(ImageTest, TextIsDrawnInsideItsMeasuredBox) {
    struct Case {
        std::string text;
        int scale;
    } cases[] = {{"Score 100", 1}, {"HI!", 3}, {"a~{|}", 2}, {"\xc3\xa9t\xc3\xa9", 1}};
    for (auto& c : cases) {
        Image img(120, 40, Color::black());
        int w = img.draw_text(4, 4, c.text, Color::white(), c.scale);
        EXPECT_EQ(w, Image::text_width(c.text, c.scale)) << c.text;
        int drawn = ink(img, Color::white());
        // Without this, text that draws nothing would pass the check for stray pixels below.
        EXPECT_GT(drawn, 0) << c.text;
        // Nothing outside the box the text says it takes.
        Image inside = img;
        // Blacks out the measured box on a copy; any white left over was drawn outside it.
        inside.fill_rect(4, 4, w, Image::text_height(c.scale), Color::black());
        EXPECT_EQ(ink(inside, Color::white()), 0) << c.text;
    }
    // UTF-8 counts by character: "été" is three boxes or glyphs wide.
    EXPECT_EQ(Image::text_width("\xc3\xa9t\xc3\xa9"), Image::text_width("abc"));
    // Different letters make different pictures.
    Image a(10, 10), b(10, 10);
    a.draw_text(0, 0, "O", Color::white());
    b.draw_text(0, 0, "Q", Color::white());
    EXPECT_NE(a.rgba, b.rgba);
}

TEST_F(ImageTest, BlendingAndClipping) {
    Image img(4, 4, Color::black());
    // The rectangle ends at -10 + 12 = 2, so it reaches columns and rows 0 and 1. Half-transparent
    // red over opaque black gives 0.5 red and stays opaque.
    img.fill_rect(-10, -10, 12, 12, Color(1, 0, 0, 0.5f));  // clipped to the top-left 2x2
    EXPECT_TRUE(test::near_color(img.pixel(1, 1), Color(0.5f, 0, 0, 1)));
    EXPECT_TRUE(test::near_color(img.pixel(2, 2), Color::black()));
    // Column 4 is one past the last, and reading outside the picture gives a clear colour.
    EXPECT_EQ(img.pixel(4, 0), Color::clear());
    // Both end points belong to the line, as the next two checks show.
    img.draw_line(0, 3, 3, 0, Color::white());
    EXPECT_TRUE(test::near_color(img.pixel(3, 0), Color::white()));
    EXPECT_TRUE(test::near_color(img.pixel(0, 3), Color::white()));
    img.draw_line(-100000000, 0, 100000000, 0, Color::white());  // far outside: harmless
    EXPECT_TRUE(Image(0, 5).empty());
}

TEST_F(ImageTest, PngAndJpegRoundTrip) {
    Image img(40, 20, Color(0.2f, 0.4f, 0.6f, 1));
    img.fill_rect(0, 0, 20, 20, Color::red());
    img.draw_text(22, 6, "OK", Color::white());
    img.set_pixel(39, 19, Color(0, 1, 0, 0.5f));
    Image back = Image::decode(img.encode_png());
    ASSERT_EQ(back.width, 40);
    ASSERT_EQ(back.height, 20);
    EXPECT_EQ(back.rgba, img.rgba);  // lossless

    Image jpg = Image::decode(img.encode_jpg(95));
    ASSERT_EQ(jpg.width, 40);
    // JPEG is lossy, hence the wider tolerance. The probe at column 5 also stays well away from
    // the edge at column 20, where compression smears the colours.
    EXPECT_TRUE(test::near_color(jpg.pixel(5, 10), Color::red(), 0.08f));

    auto file = std::filesystem::temp_directory_path() / "dino_image_test.png";
    ASSERT_TRUE(img.write_png(file));
    // Binary mode keeps the bytes unchanged on platforms that translate line ends.
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Image::decode(bytes).rgba, img.rgba);
    std::filesystem::remove(file);

    // Textures decode into pixels and re-encode.
    Texture t;
    ASSERT_TRUE(t.load_image(img.encode_png()));
    EXPECT_EQ(t.width(), 40);
    EXPECT_TRUE(test::near_color(t.pixel(5, 5), Color::red()));
    EXPECT_FALSE(t.encode_jpg().empty());

    // Garbage and truncated files: empty, logged, never a crash.
    std::vector<uint8_t> png = img.encode_png();
    // Half the file still begins with a valid PNG signature, so decoding fails on the missing data
    // and not on an unknown format.
    png.resize(png.size() / 2);
    EXPECT_TRUE(Image::decode(png).empty());
    EXPECT_TRUE(Image::decode({1, 2, 3, 4, 5}).empty());
    EXPECT_TRUE(Image::decode({}).empty());
    // A failed load must leave the texture's earlier picture in place, so its width is checked
    // again afterwards.
    EXPECT_FALSE(t.load_image({9, 9, 9}));
    EXPECT_EQ(t.width(), 40);  // unchanged
    EXPECT_TRUE(log::contains("image:"));
}

}  // namespace
