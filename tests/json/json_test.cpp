// JSON reads from outside: parse never throws; typed reads tell absent from wrong type.
#include <gtest/gtest.h>

#include "platform/json.h"

namespace {

using eng::json_io::ReadError;

// The samples cover empty and cut-off text, a missing value, extra text after a complete document,
// and bytes that are not valid UTF-8.
TEST(JsonRead, MalformedTextGivesAnErrorNotAnException) {
    for (const char* text : {"", "{", "{\"a\": }", "[1, 2", "nul", "{\"a\": 1} trailing", "\xff\xfe"}) {
        auto p = eng::json_io::parse(text);
        EXPECT_FALSE(p) << text;
        EXPECT_FALSE(p.error.empty()) << text;
        EXPECT_TRUE(p.value.is_null()) << text;
    }
    // Guards against a parser that simply rejects everything.
    EXPECT_TRUE(eng::json_io::parse("{\"a\": 1}"));
}

TEST(JsonRead, TypedReadsReportAbsentOrWrongType) {
    auto doc = eng::json_io::parse(R"({"n": 5, "f": 2.5, "s": "x", "b": true, "a": ["p", "q"], "mixed": ["p", 1],
                                      "o": {}, "big": 18446744073709551615})").value;
    EXPECT_EQ(*eng::json_io::get_int(doc, "n"), 5);
    // A fraction is refused, not truncated to 2.
    EXPECT_EQ(eng::json_io::get_int(doc, "f").error, ReadError::WrongType);
    EXPECT_EQ(eng::json_io::get_int(doc, "s").error, ReadError::WrongType);
    // This is 2^64 - 1, too large for a signed 64-bit integer; it must be refused rather than wrap
    // to -1.
    EXPECT_EQ(eng::json_io::get_int(doc, "big").error, ReadError::WrongType);
    EXPECT_EQ(eng::json_io::get_int(doc, "none").error, ReadError::Absent);
    EXPECT_DOUBLE_EQ(*eng::json_io::get_number(doc, "f"), 2.5);
    // The reverse is allowed: a whole number reads as a floating-point one.
    EXPECT_DOUBLE_EQ(*eng::json_io::get_number(doc, "n"), 5.0);
    EXPECT_EQ(*eng::json_io::get_string(doc, "s"), "x");
    EXPECT_EQ(eng::json_io::get_string(doc, "n").error, ReadError::WrongType);
    EXPECT_TRUE(*eng::json_io::get_bool(doc, "b"));
    EXPECT_EQ(eng::json_io::get_strings(doc, "a").value->size(), 2u);
    // One element of another type fails the whole list, with no partial result.
    EXPECT_EQ(eng::json_io::get_strings(doc, "mixed").error, ReadError::WrongType);
    EXPECT_EQ(eng::json_io::get_strings(doc, "o").error, ReadError::WrongType);
    ReadError why{};
    // Returns a pointer, null on failure, so the reason comes back through the last argument.
    EXPECT_NE(eng::json_io::get_object(doc, "o", &why), nullptr);
    EXPECT_EQ(eng::json_io::get_object(doc, "a", &why), nullptr);
    EXPECT_EQ(why, ReadError::WrongType);
    auto arr = eng::json_io::parse("[1]").value;
    // A document that is not an object is told apart from an object lacking the key.
    EXPECT_EQ(eng::json_io::get_int(arr, "n").error, ReadError::NotAnObject);
}

}  // namespace
