// Composite formatting of the game's texts and invariant upper case.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace {

// One row of the table: the pattern, its arguments by index, and the exact text expected.
struct Case {
    const char* pattern;
    std::vector<eng::FormatArg> args;
    const char* expected;
};

// Halves round away from zero, so 2.25 gives 2.3 and -2.25 gives -2.3, and a value that rounds to
// zero loses its minus sign: -0.04 gives 0.0. A trailing comma in a custom format divides by 1000,
// so 1234567 shows as 1235. Digits fill placeholders from the right, which leaves the brackets
// empty for a seven-digit number. An item that cannot be formatted, through a bad index, an
// unknown format or D on a fraction, is printed as written instead of failing.
const Case kCases[] = {
    // arguments by index
    {"Owned: {0} / {1}", {3, 10}, "Owned: 3 / 10"},
    {"{1}{0}{1}", {std::string_view("a"), std::string_view("b")}, "bab"},
    {"no items", {1}, "no items"},
    {"{0}", {INT_MIN}, "-2147483648"},
    {"{0}", {LLONG_MIN}, "-9223372036854775808"},
    // custom numeric formats
    {"{0:00}:{1:00}", {5, 7}, "05:07"},
    {"{0:00}", {123}, "123"},
    {"{0:00}", {-5}, "-05"},
    {"{0:0.0}", {2.25}, "2.3"},
    {"{0:0.0}", {-2.25}, "-2.3"},
    {"{0:0.0}", {1.25f}, "1.3"},
    {"{0:0.0}", {3}, "3.0"},
    {"{0:0.0}", {0.05}, "0.1"},
    {"{0:0.0}", {-0.04}, "0.0"},
    {"{0:0.##}", {1.0}, "1"},
    {"{0:0.##}", {1.256}, "1.26"},
    {"{0:#.##}", {0.5}, ".5"},
    {"{0:#,##0}", {1234567}, "1,234,567"},
    {"{0:#,##0.00}", {-1234.5}, "-1,234.50"},
    {"{0:0,}", {1234567}, "1235"},
    {"{0:0%}", {0.25}, "25%"},
    {"{0:0;(0)}", {-5}, "(5)"},
    {"{0:0;(0);none}", {0}, "none"},
    {"{0:'#'0 \\p\\t\\s}", {5}, "#5 pts"},
    {"{0:(###) ###-####}", {5551234LL}, "() 555-1234"},
    // standard numeric formats
    {"{0:N0}", {1234567}, "1,234,567"},
    {"{0:N0}", {1234567890123LL}, "1,234,567,890,123"},
    {"{0:N0}", {2.5}, "3"},
    {"{0:N0}", {-2.5}, "-3"},
    {"{0:N0}", {999.5f}, "1,000"},
    {"{0:N0}", {-0.4}, "0"},
    {"{0:N0}", {0}, "0"},
    {"{0:N2}", {1234.5}, "1,234.50"},
    {"{0:N}", {0.125}, "0.13"},
    {"{0:F2}", {0.125}, "0.13"},
    {"{0:F0}", {0.5}, "1"},
    {"{0:F3}", {7}, "7.000"},
    {"{0:f1}", {-0.25f}, "-0.3"},
    {"{0:D4}", {42}, "0042"},
    {"{0:D2}", {-3}, "-03"},
    {"{0:X}", {255}, "FF"},
    {"{0:x4}", {255}, "00ff"},
    {"{0:X}", {-1}, "FFFFFFFF"},
    {"{0:E2}", {12345.0}, "1.23E+004"},
    {"{0:P0}", {0.5}, "50%"},
    {"{0:P1}", {-0.1234}, "-12.3%"},
    {"{0:G3}", {12345}, "1.23E+04"},
    // default rendering of floating values: 7 significant digits for float, 15 for double
    {"{0}", {1.5f}, "1.5"},
    {"{0}", {2.0f}, "2"},
    {"{0}", {0.1f}, "0.1"},
    {"{0}", {3.14159265f}, "3.141593"},
    {"{0}", {123456.7f}, "123456.7"},
    {"{0}", {1e7f}, "1E+07"},
    {"{0}", {0.0001f}, "0.0001"},
    {"{0}", {0.00001f}, "1E-05"},
    {"{0}", {-0.0f}, "0"},
    {"{0}", {1.0 / 3.0}, "0.333333333333333"},
    {"{0}", {0.1 + 0.2}, "0.3"},
    {"{0}", {123456789012345.0}, "123456789012345"},
    {"{0}", {1e15}, "1E+15"},
    {"{0} {1}", {std::numeric_limits<double>::quiet_NaN(), -INFINITY}, "NaN -Infinity"},
    // alignment; strings ignore number formats
    {"[{0,5}]", {42}, "[   42]"},
    {"[{0,-5}]", {std::string_view("ab")}, "[ab   ]"},
    {"[{0,3}]", {std::string_view("čau")}, "[čau]"},
    {"{0:00}", {std::string_view("x")}, "x"},
    // escaped braces
    {"{{0}}", {1}, "{0}"},
    {"{{{0}}}", {1}, "{1}"},
    {"a}}b{{", {}, "a}b{"},
    // stray and malformed braces and missing arguments print as written
    {"{", {}, "{"},
    {"}", {}, "}"},
    {"{0} {", {5}, "5 {"},
    {"a { b } c", {}, "a { b } c"},
    {"{0", {1}, "{0"},
    {"{0:00", {1}, "{0:00"},
    {"{x}", {1}, "{x}"},
    {"{}", {1}, "{}"},
    {"{-1}", {1}, "{-1}"},
    {"{1} and {0}", {5}, "{1} and 5"},
    {"{0}", {}, "{0}"},
    {"{0,}", {1}, "{0,}"},
    {"{0:Z}", {1}, "{0:Z}"},
    {"{0:D2}", {1.5}, "{0:D2}"},
    {"{{0}", {1}, "{0}"},
    {"{0}}", {1}, "1}"},
};

TEST(FormatText, Cases) {
    for (const Case& c : kCases) {
        // A failing row does not stop the loop, and the pattern in the message tells which row it
        // was.
        EXPECT_EQ(eng::format_text(c.pattern, c.args), c.expected) << "pattern " << c.pattern;
    }
}

// Scientific and general formats of many digits keep their exponent, however long the digits run.
TEST(FormatText, LongScientificAndGeneralFormatsKeepTheirExponent) {
    // 1e22 is a power of ten that a double holds exactly, so its 58 decimals are true zeros.
    const std::string z58(58, '0');
    struct Long {
        const char* pattern;
        eng::FormatArg arg;
        std::string expected;
    };
    // The values are chosen so that their digits are known exactly. 0.0009765625 is 2 to the power
    // -10: six decimals, then 54 zeros to make 60. E pads to the full count with at least three
    // exponent digits, while G drops trailing zeros and needs only two. 1e300 is not exact in
    // binary, so its long form shows the digits of the nearest double.
    const Long cases[] = {
        {"{0:E58}", 1e22, "1." + z58 + "E+022"},
        {"{0:e58}", -1e22, "-1." + z58 + "e+022"},
        {"{0:E60}", 0.0009765625, "9.765625" + std::string(54, '0') + "E-004"},
        {"{0:E99}", 5e-324,
         "4.94065645841246544176568792868221372365059802614324764425585682500675507270208751865299836361635992"
         "4E-324"},
        {"{0:E58}", 0.5f, "5." + z58 + "E-001"},
        {"{0:E59}", 1 << 20, "1.048576" + std::string(53, '0') + "E+006"},
        {"{0:G60}", 9.31322574615478515625E-10, "9.31322574615478515625E-10"},
        {"{0:G99}", 1e300,
         "1.0000000000000000525047602552044202487044685811081591549158541155118024"
         "5798890819578637137508044786E+300"},
    };
    // The pointer and the count 1 form an argument list of one element.
    for (const Long& c : cases) EXPECT_EQ(eng::format_text(c.pattern, {&c.arg, 1}), c.expected) << c.pattern;
}

// "R" shows the shortest digits that read back as the value, even where the gap below a power of two
// is half the gap above and rounding the value to as many digits would miss it.
TEST(FormatText, RoundTripFormatReadsBackAtPowersOfTwo) {
    // The first value is a power of two and the third is the double just below it. They must print
    // differently, ending in 398 and 397, or one of them would read back as the other.
    const double cases[] = {0x1p-1007, -0x1p-1007, 0x1.fffffffffffffp-1008, 0x1p-1074, 0x1p1023, 0.1,
                            1.0 / 3.0};
    // Matched to the values by position. The loop takes its length from the values, so a value
    // added there needs its text here at the same place.
    const char* shown[] = {"7.291122019556398E-304", "-7.291122019556398E-304", "7.291122019556397E-304",
                           "4.94065645841247E-324",
                           "8.98846567431158E+307", "0.1", "0.3333333333333333"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string r = eng::format("{0:R}", cases[i]);
        EXPECT_EQ(r, shown[i]);
        // Reading the text back must give the very same double, so this comparison has no
        // tolerance.
        EXPECT_EQ(std::strtod(r.c_str(), nullptr), cases[i]) << r;
    }
}

TEST(FormatText, VariadicFrontEnd) {
    // Index 0 is the 10 and index 1 the 3, so the pattern can use them in the opposite order.
    EXPECT_EQ(eng::format("Level: {1} / {0}", 10, 3), "Level: 3 / 10");
    // With no arguments the placeholder stays visible in the text.
    EXPECT_EQ(eng::format("{0}"), "{0}");
}

TEST(UpperInvariant, Cases) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc xyz 123 !?", "ABC XYZ 123 !?"},
        {"příliš žluťoučký kůň úpěl ďábelské ódy", "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"},
        {"straße", "STRAßE"},
        {"łódź ÿ ı ſ œ ŉ", "ŁÓDŹ Ÿ I S Œ ŉ"},
        {"șțăâî", "ȘȚĂÂÎ"},
        {"привет, ёжик! ї", "ПРИВЕТ, ЁЖИК! Ї"},
        {"αβγ ωάς ΐ", "ΑΒΓ ΩΆΣ ΐ"},
        {"Tyrannosaurus REX", "TYRANNOSAURUS REX"},
        {"恐竜 😀x", "恐竜 😀X"},
        {std::string("a\xFF" "b\xC3"), std::string("A\xFF" "B\xC3")},
        {std::string("\xC0\xAF" "z"), std::string("\xC0\xAF" "Z")},
        {std::string("\xE2\x82" "q"), std::string("\xE2\x82" "Q")},
        {std::string("\xED\xA0\x80" "e"), std::string("\xED\xA0\x80" "E")},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(eng::to_upper_invariant(in), out) << in;
}

}  // namespace
