// Reading JSON from outside (downloads, stored records): parsing never throws, and every typed read
// says whether the value was there and of the type asked for, so callers can log and fall back.
//
//   auto doc = eng::json_io::parse(body);
//   if (!doc) { eng::log::error("promotion: " + doc.error); return; }
//   auto n = eng::json_io::get_int(doc.value, "pocet");
//   if (!n) eng::log::error(std::string("promotion: \"pocet\" ") + eng::json_io::describe(n.error));
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::json_io {

using Doc = nlohmann::json;

struct Parsed {
    Doc value;          // null when the text did not parse
    std::string error;  // empty when it did; else what and where ("syntax error at byte 12")
    explicit operator bool() const { return error.empty(); }
};

// Parses text; never throws. Depth and size are whatever the text holds (callers cap sizes first).
Parsed parse(std::string_view text);

enum class ReadError { None, NotAnObject, Absent, WrongType };
std::string_view describe(ReadError e);  // "is absent", "has the wrong type", ...

template <class T>
struct Read {
    std::optional<T> value;
    ReadError error = ReadError::None;
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return &*value; }
    T value_or(T def) const { return value ? *value : def; }
};

// Typed reads of a member of an object. Integers must be whole numbers within long long's range (a
// float is the wrong type); numbers accept integers and floats but not NaN or infinity.
Read<long long> get_int(const Doc& obj, std::string_view key);
Read<double> get_number(const Doc& obj, std::string_view key);
Read<bool> get_bool(const Doc& obj, std::string_view key);
Read<std::string> get_string(const Doc& obj, std::string_view key);
// Nested objects and arrays: null on failure, with the reason in *why when given.
const Doc* get_object(const Doc& obj, std::string_view key, ReadError* why = nullptr);
const Doc* get_array(const Doc& obj, std::string_view key, ReadError* why = nullptr);
// An array of strings; WrongType when any element is not a string.
Read<std::vector<std::string>> get_strings(const Doc& obj, std::string_view key);

// Compact text of a value.
std::string dump(const Doc& v);

}  // namespace eng::json_io
