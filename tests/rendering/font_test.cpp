// The capture's font: UTF-8 decoding, TrueType faces for every script the game's texts use, and the
// bitmap font behind them when no font file is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/font.h"

using namespace eng;

namespace {

// Restores the default search list after each test, so the faces load as in a real run.
struct FontTest : ::testing::Test {
    void TearDown() override { font::set_search_list({}); }
    static int ink(const Image& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.pixel(x, y).r > 0.5f;
        return n;
    }
};

TEST_F(FontTest, Utf8DecodesCodePointsAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    for (const Case& c : {Case{"Aé", U"Aé"}, Case{"日本語", U"日本語"}, Case{"한국어", U"한국어"},
                          Case{"Tiếng Việt", U"Tiếng Việt"}, Case{"\xF0\x9F\xA6\x96", U"\U0001F996"},
                          Case{"a\xFF" "b", U"a\uFFFDb"},          // a byte that starts nothing
                          Case{"\xC3", U"\uFFFD"},                  // cut short
                          Case{"\xC0\xAF", U"\uFFFD\uFFFD"},        // overlong '/'
                          Case{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}}) {  // a surrogate
        EXPECT_TRUE(font::decode_utf8(c.in) == c.out) << c.in;
    }
}

TEST_F(FontTest, InstalledFacesCoverEveryLanguageOfTheGame) {
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::filesystem::path noto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(noto) || !std::filesystem::exists(dejavu))
        GTEST_SKIP() << "fonts-noto-cjk or fonts-dejavu-core is not installed (run.sh installs both)";
    ASSERT_TRUE(font::has_faces());
    EXPECT_EQ(font::face_files(), (std::vector<std::filesystem::path>{dejavu, noto}));
    // One character of each script the texts use: Latin with Czech, Turkish and Vietnamese marks,
    // Cyrillic, Han, kana, Hangul.
    for (char32_t cp : {U'A', U'ř', U'Č', U'ş', U'ğ', U'ł', U'ế', U'Ж', U'中', U'の', U'한'}) EXPECT_TRUE(font::covers(cp)) << static_cast<unsigned>(cp);

    Image img(200, 60, Color::black());
    int w = font::draw(img, 4, 4, "日本語", Color::white(), 32);
    EXPECT_GT(w, 60);  // three full-width characters at 32 px
    EXPECT_EQ(w, font::measure("日本語", 32).width);
    EXPECT_GT(ink(img), 150);
    EXPECT_EQ(font::measure("a\nb", 20).height, 2 * font::line_height(20));
}

TEST_F(FontTest, WithoutAFontFileTheBitmapFontDrawsAndTheLogSaysSo) {
    log::clear();
    font::set_search_list({"/nonexistent/dino-font.ttf"});
    EXPECT_FALSE(font::has_faces());
    EXPECT_TRUE(log::contains("font: no TrueType font found"));
    EXPECT_FALSE(font::covers(U'A'));
    int scale = font::bitmap_scale(24);
    EXPECT_EQ(scale, 3);
    EXPECT_EQ(font::measure("Play", 24).width, Image::text_width("Play", scale));
    EXPECT_EQ(font::line_height(24), Image::text_height(scale));
    Image img(100, 40, Color::black());
    EXPECT_EQ(font::draw(img, 2, 2, "Play", Color::white(), 24), Image::text_width("Play", scale));
    EXPECT_GT(ink(img), 20);
}

TEST_F(FontTest, AFileThatIsNoFontIsSkippedWithALogLine) {
    std::filesystem::path bad = std::filesystem::temp_directory_path() / "dino-not-a-font.ttf";
    { std::ofstream(bad) << "this is not a font"; }
    log::clear();
    font::set_search_list({bad});
    EXPECT_FALSE(font::has_faces());
    EXPECT_TRUE(log::contains("font: cannot read the font file"));
    std::filesystem::remove(bad);
}

TEST_F(FontTest, ControlFontSizesBecomePixelSizes) {
    EXPECT_EQ(font::pixel_size(24), 24);
    EXPECT_EQ(font::pixel_size(0), 14);
    EXPECT_EQ(font::pixel_size(20, 0.5f), 10);
    EXPECT_EQ(font::pixel_size(20, -1), 20);
}

}  // namespace
