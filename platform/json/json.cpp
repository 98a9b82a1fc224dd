/*
 * Turns JSON text into a document and reads typed members from it, reporting failures as values
 * instead of exceptions. parse catches what the library throws; each typed read then goes through
 * member, which tells a non-object from a missing key, and checks the stored type before
 * converting, because the library's own get would throw or convert silently. Nested objects and
 * arrays come back as pointers into the caller's document, scalars and strings as copies.
 */
#include "platform/json.h"

#include <cmath>
#include <limits>

namespace eng::json_io {

Parsed parse(std::string_view text) {
    Parsed p;
    try {
        p.value = Doc::parse(text.begin(), text.end());
    } catch (const Doc::parse_error& e) {
        // The value is set to null so that a failed parse leaves no partial document behind; the
        // filled error is what makes Parsed test false.
        p.value = nullptr;
        p.error = "not valid JSON (syntax error at byte " + std::to_string(e.byte) + ")";
    } catch (const std::exception& e) {
        // Reached by failures other than syntax, such as a number too large for a double.
        p.value = nullptr;
        p.error = std::string("not valid JSON (") + e.what() + ")";
    }
    return p;
}

std::string_view describe(ReadError e) {
    switch (e) {
        case ReadError::None: return "is fine";
        case ReadError::NotAnObject: return "is read from something that is not an object";
        case ReadError::Absent: return "is absent";
        case ReadError::WrongType: return "has the wrong type";
    }
    return "?";
}

namespace {
const Doc* member(const Doc& obj, std::string_view key, ReadError& why) {
    if (!obj.is_object()) {
        why = ReadError::NotAnObject;
        return nullptr;
    }
    auto it = obj.find(key);
    if (it == obj.end()) {
        why = ReadError::Absent;
        return nullptr;
    }
    // Points into obj, so it is valid only while obj lives and that member is not removed or
    // replaced. A member holding JSON null is found, and fails later as WrongType.
    return &*it;
}

template <class T>
Read<T> fail(ReadError e) {
    Read<T> r;
    r.error = e;
    return r;
}
}  // namespace

Read<long long> get_int(const Doc& obj, std::string_view key) {
    ReadError why = ReadError::None;
    const Doc* v = member(obj, key, why);
    if (!v) return fail<long long>(why);
    // Must come before the signed test, which is true for unsigned values too: 9223372036854775808
    // would pass it and wrap to a negative number.
    if (v->is_number_unsigned()) {
        auto u = v->get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return fail<long long>(ReadError::WrongType);
        return {static_cast<long long>(u), ReadError::None};
    }
    // The test is on how the number is stored, so 3.0 is refused although it is whole.
    if (!v->is_number_integer()) return fail<long long>(ReadError::WrongType);
    return {v->get<long long>(), ReadError::None};
}

Read<double> get_number(const Doc& obj, std::string_view key) {
    ReadError why = ReadError::None;
    const Doc* v = member(obj, key, why);
    if (!v) return fail<double>(why);
    if (!v->is_number()) return fail<double>(ReadError::WrongType);
    double d = v->get<double>();
    if (!std::isfinite(d)) return fail<double>(ReadError::WrongType);
    return {d, ReadError::None};
}

Read<bool> get_bool(const Doc& obj, std::string_view key) {
    ReadError why = ReadError::None;
    const Doc* v = member(obj, key, why);
    if (!v) return fail<bool>(why);
    if (!v->is_boolean()) return fail<bool>(ReadError::WrongType);
    return {v->get<bool>(), ReadError::None};
}

Read<std::string> get_string(const Doc& obj, std::string_view key) {
    ReadError why = ReadError::None;
    const Doc* v = member(obj, key, why);
    if (!v) return fail<std::string>(why);
    if (!v->is_string()) return fail<std::string>(ReadError::WrongType);
    return {v->get<std::string>(), ReadError::None};
}

const Doc* get_object(const Doc& obj, std::string_view key, ReadError* why) {
    ReadError w = ReadError::None;
    const Doc* v = member(obj, key, w);
    if (v && !v->is_object()) {
        w = ReadError::WrongType;
        v = nullptr;
    }
    // Written on success too, as None, so a caller can reuse one variable across reads.
    if (why) *why = w;
    return v;
}

const Doc* get_array(const Doc& obj, std::string_view key, ReadError* why) {
    ReadError w = ReadError::None;
    const Doc* v = member(obj, key, w);
    if (v && !v->is_array()) {
        w = ReadError::WrongType;
        v = nullptr;
    }
    if (why) *why = w;
    return v;
}

// All or nothing: one element of another type fails the whole read and drops the strings gathered
// so far. An empty array succeeds with an empty vector.
Read<std::vector<std::string>> get_strings(const Doc& obj, std::string_view key) {
    ReadError why = ReadError::None;
    const Doc* a = get_array(obj, key, &why);
    if (!a) return fail<std::vector<std::string>>(why);
    std::vector<std::string> out;
    out.reserve(a->size());
    for (const Doc& e : *a) {
        if (!e.is_string()) return fail<std::vector<std::string>>(ReadError::WrongType);
        out.push_back(e.get<std::string>());
    }
    return {std::move(out), ReadError::None};
}

std::string dump(const Doc& v) {
    // Invalid UTF-8 in strings is replaced rather than thrown about.
    return v.dump(-1, ' ', false, Doc::error_handler_t::replace);
}

}  // namespace eng::json_io
