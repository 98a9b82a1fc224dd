// Composite formatting of the game's texts and locale-independent upper case.
//
// Numbers are first turned into a decimal digit string (exact for integers; 7 significant digits for
// floats and 15 for doubles, the precision players see), then every format rounds that string half
// away from zero, so 0.125 shows as "0.13" and 2.5 as "3" whatever the binary value's tie rule says.
// Anything malformed in a pattern is copied to the output as written: a broken text must not take the
// frame down, and a visible "{3}" is easier to spot than a silently missing value.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/engine.h"

namespace eng {
namespace {

// |value| = 0.d1 d2 d3 ... x 10^exp. No leading or trailing zeros in digits; empty digits is zero.
struct Decimal {
    bool neg = false;
    std::string digits;
    // Position of the decimal point relative to the first digit: 12.5 is "125" with exp 2, 1200 is
    // "12" with exp 4, and 0.05 is "5" with exp -1.
    int exp = 0;
};

// Restores the form the other helpers rely on after digits were built or rounded. Each leading
// zero removed lowers exp by one so the value stays the same; trailing zeros carry no value and go
// without touching exp.
void normalize(Decimal& d) {
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.exp = 0;
        d.neg = false;  // a value that shows as zero never shows a minus sign
        return;
    }
    d.digits.erase(0, lead);
    d.exp -= static_cast<int>(lead);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal from_integer(long long v) {
    Decimal d;
    d.neg = v < 0;
    // Negating in unsigned arithmetic keeps the most negative long long correct, where a plain -v
    // would overflow.
    unsigned long long m = d.neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    d.digits = std::to_string(m);
    // The exponent is taken before normalize strips trailing zeros, so 1200 keeps exp 4 although
    // its digits shrink to "12".
    d.exp = static_cast<int>(d.digits.size());
    normalize(d);
    return d;
}

// The finite value to `precision` significant digits.
Decimal from_floating(double v, int precision) {
    Decimal d;
    d.neg = std::signbit(v);
    // Room for every digit asked for, the point, the sign and the widest exponent ("e-308").
    std::string buf(static_cast<size_t>(std::max(precision, 1)) + 16, '\0');
    // One digit goes before the point in this notation, hence precision - 1. With precision 7,
    // 0.125 prints as 1.250000e-01, which ends up as digits "125" and exp 0.
    std::snprintf(buf.data(), buf.size(), "%.*e", precision - 1, std::fabs(v));
    const char* p = buf.c_str();
    // Picking out digits alone skips the decimal separator whatever character the C locale uses
    // for it.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    // The printed form has its point after the first digit and Decimal has it before, so the
    // exponent grows by one.
    d.exp = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    normalize(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void round_digits(Decimal& d, int keep) {
    // All digits are kept already, so there is nothing to round; places beyond them read as zeros
    // through digit_at.
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The cut lies at least one place above the first digit, so the value is below a tenth of the
    // last kept place and becomes zero. A keep of 0 is different: 0.5 to no decimals looks at its
    // 5 and rounds up to 1.
    if (keep < 0) {
        d.digits.clear();
        normalize(d);
        return;
    }
    // The first dropped digit alone decides, since a 5 or more there means half or above. As the
    // sign is held apart, -2.5 becomes -3 just as 2.5 becomes 3.
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        // The carry ran out of the front, or no digit was kept. 9.99 to one decimal keeps "99",
        // turns it into "00", gets a 1 in front and exp 2, and so reads 10.0.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    normalize(d);
}

// Reads zeros on both sides of the stored digits. Callers depend on this: 0.05 has exp -1, so its
// first decimal is index -1 and gives '0', and 1200 reads its last two zeros past the end of "12".
char digit_at(const Decimal& d, int i) {
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
}

// Digits left of the point, empty when the absolute value is below one. Callers add the "0"
// themselves where they want it, because custom formats such as "#.##" must be able to leave it
// out.
std::string integer_digits(const Decimal& d) {
    std::string s;
    for (int i = 0; i < d.exp; ++i) s += digit_at(d, i);
    return s;
}

std::string group(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains, so "1234567" gets one with
        // six left and one with three left: 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed point with exactly `decimals` decimals, integer part optionally grouped.
std::string fixed(Decimal d, int decimals, bool grouped) {
    // exp digits stand before the point, so exp + decimals is the count to keep. Rounding can
    // change d.exp (9.99 to 10.0) and clear the sign (-0.004 to 0.00), so everything below has to
    // read d after this step.
    round_digits(d, d.exp + decimals);
    std::string ip = integer_digits(d);
    if (ip.empty()) ip.push_back('0');
    std::string out;
    if (d.neg) out.push_back('-');
    out.append(grouped ? group(ip) : ip);
    if (decimals > 0) {
        out += '.';
        for (int j = 0; j < decimals; ++j) out += digit_at(d, d.exp + j);
    }
    return out;
}

// Writes the exponent mark, its sign and at least min_digits digits; plus controls whether a
// non-negative exponent shows '+'. For example 3 with min_digits 3 gives "E+003".
std::string exponent(int x, char e, int min_digits, bool plus) {
    std::string n = std::to_string(std::abs(x));
    std::string out(1, e);
    if (x < 0) out += '-';
    else if (plus) out += '+';
    out += std::string(n.size() < static_cast<size_t>(min_digits) ? static_cast<size_t>(min_digits) - n.size() : 0,
                       '0') +
           n;
    return out;
}

std::string scientific(Decimal d, int decimals, char e) {
    // One digit stands before the point, so decimals + 1 are significant: 1234.5 with two decimals
    // keeps "123" and becomes 1.23E+003.
    round_digits(d, decimals + 1);
    std::string out = d.neg ? "-" : "";
    out += digit_at(d, 0);
    if (decimals > 0) out += '.';
    for (int j = 1; j <= decimals; ++j) out += digit_at(d, j);
    // Zero has no digits and an exp of 0, which would print as an exponent of -1, so it gets 0
    // explicitly. Otherwise exp - 1 accounts for the digit written before the point.
    return out + exponent(d.digits.empty() ? 0 : d.exp - 1, e, 3, true);
}

// General: the shorter of fixed and scientific for `precision` significant digits, no trailing zeros.
std::string general(Decimal d, int precision, char e) {
    round_digits(d, precision);
    if (d.digits.empty()) return "0";
    int x = d.exp - 1;
    std::string out = d.neg ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    // x is the power of ten of the first digit. 0.0001 has x = -4 and stays fixed, 0.00001 becomes
    // 1E-05, and a value with as many integer digits as precision is still written out in full.
    if (x > -5 && x < precision) {
        std::string ip = integer_digits(d);
        out += ip.empty() ? "0" : ip;
        if (n > d.exp) {
            out += '.';
            // For values below 0.1 d.exp is negative, so the loop starts before the first digit
            // and digit_at supplies the zeros after the point.
            for (int i = d.exp; i < n; ++i) out += digit_at(d, i);
        }
        return out;
    }
    out += d.digits[0];
    if (n > 1) out += '.' + d.digits.substr(1);
    return out + exponent(x, e, 2, true);
}

// ---------------------------------------------------------------------------------------------
// Custom numeric formats: '0' and '#' digit places, '.', ',' (grouping between places, scaling by
// 1000 right before the point), '%', quoted and backslash-escaped literals, up to three ';' sections.

// The first three sections (the rest mean nothing), without allocating.
struct Sections {
    // Views into the format string given to split_sections, so they hold good just as long as that
    // text does.
    std::string_view part[3];
    size_t count = 0;
    size_t size() const { return count; }
    std::string_view operator[](size_t i) const { return part[i]; }
    void add(std::string_view p) {
        if (count < 3) part[count++] = p;
    }
};

// Cuts at each ';' outside quotes and not escaped by a backslash. Quotes and escapes stay in the
// pieces, because analyse and custom interpret them again with the same rules.
Sections split_sections(std::string_view f) {
    Sections out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            out.add(f.substr(start, i - start));
            start = i + 1;
        }
    }
    // The tail is added even when empty, so a format always yields a first section and custom can
    // read sections[0] without a check.
    out.add(f.substr(start));
    return out;
}

struct Layout {
    // Count of '0' and '#' places on each side of the point.
    int int_places = 0, frac_places = 0;
    // Digits that must show even when they are zero. "#0.0#" has two places on each side, with
    // min_int 1 and min_frac 1.
    int min_int = 0, min_frac = 0;
    bool grouped = false;
    int shift = 0;  // powers of ten applied by '%' and scaling commas
};

// First pass over a section: counts places and works out scaling before any text is produced,
// since rounding and the position of the first digit depend on the whole section. Its quote and
// escape handling must stay in step with the output loop in custom.
Layout analyse(std::string_view f) {
    Layout l;
    bool point = false;
    int first_zero = -1, pending_commas = 0;
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
            case '\'':
            case '"': quote = c; break;
            case '\\': ++i; break;
            case '0':
            case '#':
                if (point) {
                    ++l.frac_places;
                    // Places up to the last '0' are mandatory, including any '#' before it:
                    // ".0#0#" gives min_frac 3.
                    if (c == '0') l.min_frac = l.frac_places;
                } else {
                    // A comma turns on grouping once another integer place follows it, as in
                    // "#,##0". Commas before the first place have no effect and are dropped by the
                    // reset.
                    if (pending_commas > 0 && l.int_places > 0) l.grouped = true;
                    pending_commas = 0;
                    // The first '0' fixes the minimum integer width, because every place from
                    // there to the units counts as mandatory. "#0##" has four places with the
                    // first zero at index 1, which makes min_int 3.
                    if (c == '0' && first_zero < 0) first_zero = l.int_places;
                    ++l.int_places;
                }
                break;
            case '.':
                if (!point) {
                    point = true;
                    // Commas still pending at the point had no place after them, so each divides
                    // by 1000: "0,,.0" has a shift of -6 and shows 2500000 as 2.5.
                    if (l.int_places > 0) l.shift -= 3 * pending_commas;
                    pending_commas = 0;
                }
                break;
            case ',':
                if (!point) ++pending_commas;
                break;
            case '%': l.shift += 2; break;
            default: break;
        }
    }
    // The same scaling for a section without a point, where the commas after the last place are
    // the ones still pending.
    if (!point && l.int_places > 0) l.shift -= 3 * pending_commas;
    l.min_int = first_zero < 0 ? 0 : l.int_places - first_zero;
    return l;
}

std::string custom(const Decimal& value, std::string_view format) {
    const Sections sections = split_sections(format);
    std::string_view sec = sections[0];
    bool own_sign = false;  // the negative section spells its own sign
    // An empty second section falls back to the first, which then gets an automatic minus.
    if (value.neg && sections.size() > 1 && !sections[1].empty()) {
        sec = sections[1];
        own_sign = true;
    }
    Layout l = analyse(sec);
    Decimal d = value;
    // Percent and scaling commas just move the point, which is exact. Zero is left alone so that
    // its exp stays 0.
    if (!d.digits.empty()) d.exp += l.shift;
    // Rounding comes before the zero section is chosen, so 0.004 with "0.00;-0.00;none" counts as
    // zero and shows "none".
    round_digits(d, d.exp + l.frac_places);
    if (d.digits.empty() && sections.size() > 2 && !sections[2].empty()) {  // zero, or rounds to zero
        sec = sections[2];
        own_sign = false;
        // The zero section has its own places and flags, so the layout has to be computed again;
        // the digits are empty and need no further rounding.
        l = analyse(sec);
    }

    std::string ints = integer_digits(d);
    // Pads up to the mandatory places. With min_int 0 a value below one leaves this empty, so
    // "#.##" shows 0.5 as .5.
    if (static_cast<int>(ints.size()) < l.min_int) ints.insert(0, static_cast<size_t>(l.min_int) - ints.size(), '0');
    std::string fracs;
    for (int j = 0; j < l.frac_places; ++j) fracs += digit_at(d, d.exp + j);
    while (static_cast<int>(fracs.size()) > l.min_frac && fracs.back() == '0') fracs.pop_back();

    // The minus goes ahead of the whole section, literals included: -5 with "$0" gives -$5.
    std::string out = d.neg && !own_sign ? "-" : "";
    const int n = static_cast<int>(ints.size());
    // Writes the digit at a place counted from the units, then a comma if a multiple of three
    // digits still follows. Tying commas to the value's own digits groups numbers longer than the
    // pattern correctly. pos must be below n.
    auto put_digit = [&](int pos) {  // pos 0 = units
        out += ints[static_cast<size_t>(n - 1 - pos)];
        if (l.grouped && pos > 0 && pos % 3 == 0) out += ',';
    };
    bool point = false, ints_done = false;
    int place = 0, frac_place = 0;
    char quote = 0;
    for (size_t i = 0; i < sec.size(); ++i) {
        char c = sec[i];
        if (quote) {
            if (c == quote) quote = 0;
            else out += c;
            continue;
        }
        switch (c) {
            case '\'':
            case '"': quote = c; break;
            case '\\':
                // The escaped character is copied even if it is a place or a quote; a backslash at
                // the very end writes nothing.
                if (i + 1 < sec.size()) out += sec[++i];
                break;
            case '0':
            case '#':
                if (point) {
                    // Places whose zeros were trimmed write nothing, but are still counted.
                    if (frac_place < static_cast<int>(fracs.size())) out += fracs[static_cast<size_t>(frac_place)];
                    ++frac_place;
                } else {
                    // Places are matched from the right: the last integer place is the units,
                    // whatever literals stand between. "000-0000" shows 5551234 as 555-1234.
                    int pos = l.int_places - 1 - place;
                    // The first place also takes the digits that have no place of their own. With
                    // "00" and 1234, pos is 1, so 3 and 2 are written first and nothing of the
                    // number is lost.
                    if (place == 0)
                        for (int p = n - 1; p > pos; --p) put_digit(p);  // digits beyond the places
                    // A place left of the number's first digit writes nothing; zeros needed there
                    // are already part of ints.
                    if (pos < n) put_digit(pos);
                    ++place;
                    ints_done = true;
                }
                break;
            case '.':
                if (!point) {
                    point = true;
                    // With no integer place before the point, the integer digits are written here,
                    // so ".00" shows 12.3 as 12.30.
                    if (!ints_done)
                        for (int p = n - 1; p >= 0; --p) put_digit(p);
                    ints_done = true;
                    // The point is dropped when no decimals are left, so "0.##" shows 3 as 3 and
                    // not as "3.".
                    if (!fracs.empty()) out += '.';
                }
                break;
            case ',': break;
            default: out += c; break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

struct Number {
    // Selects which of i and f holds the value; the other is not read.
    bool integer;
    long long i = 0;
    double f = 0;
    int precision = 15;  // significant digits shown for floating values
    int bits = 64;       // width of the integer type, for hexadecimal
};

Decimal decimal_of(const Number& n, int precision) {
    return n.integer ? from_integer(n.i) : from_floating(n.f, precision);
}

// A standard format is one letter and at most two digits; nullopt when the letter means nothing here.
std::optional<std::string> standard(const Number& n, char letter, int prec) {
    // Clearing bit 0x20 folds an ASCII letter to upper case. The original letter is still needed
    // below, as its case sets the case of hex digits and of the exponent mark. A prec of -1 means
    // none was given.
    char up = static_cast<char>(letter & ~0x20);
    switch (up) {
        case 'D': {
            // nullopt travels up to format_item, which makes format_text copy the item as written.
            if (!n.integer) return std::nullopt;
            Decimal d = from_integer(n.i);
            std::string s = integer_digits(d);
            if (s.empty()) s = "0";
            // Padding is added before the sign, so the width counts digits alone: -5 with "D3"
            // gives -005.
            if (static_cast<int>(s.size()) < prec) s.insert(0, static_cast<size_t>(prec) - s.size(), '0');
            return (d.neg ? "-" : "") + s;
        }
        case 'X': {
            if (!n.integer) return std::nullopt;
            unsigned long long u = static_cast<unsigned long long>(n.i);
            // A negative int was sign-extended to 64 bits. Masking brings back its own width, so
            // -1 shows as FFFFFFFF and not as sixteen F digits.
            if (n.bits == 32) u &= 0xffffffffull;
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
            std::string s(buf, r.ptr);
            if (letter == 'X')
                for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c);
            if (static_cast<int>(s.size()) < prec) s.insert(0, static_cast<size_t>(prec) - s.size(), '0');
            return s;
        }
        case 'F': return fixed(decimal_of(n, n.precision), prec < 0 ? 2 : prec, false);
        case 'N': return fixed(decimal_of(n, n.precision), prec < 0 ? 2 : prec, true);
        case 'P': {
            Decimal d = decimal_of(n, n.precision);
            // Times 100 by moving the point two places: 0.125 shows as 12.50%.
            if (!d.digits.empty()) d.exp += 2;
            return fixed(d, prec < 0 ? 2 : prec, true) + "%";
        }
        // Asks for at least as many digits as will be shown, so that "E9" on a float is not filled
        // up with zeros after its usual seven.
        case 'E': return scientific(decimal_of(n, std::max(n.precision, (prec < 0 ? 6 : prec) + 1)),
                                    prec < 0 ? 6 : prec, static_cast<char>(letter == 'E' ? 'E' : 'e'));
        case 'G': {
            char e = letter == 'G' ? 'E' : 'e';
            // 1000 is more digits than a long long can have, so without a precision an integer is
            // neither rounded nor put in exponent form.
            if (n.integer)
                return prec > 0 ? general(from_integer(n.i), prec, e) : general(from_integer(n.i), 1000, e);
            int p = prec > 0 ? prec : n.precision;
            // The value is first taken to at least its normal precision and then rounded to p, so
            // ties are judged on the decimal digits the player would see.
            return general(from_floating(n.f, std::max(p, n.precision)), p, e);
        }
        case 'R': {
            if (n.integer) return general(from_integer(n.i), 1000, 'E');
            // Shortest digits that read back as the same value, shown at least as precisely as "G".
            char buf[64];
            // A float has to go through the float overload: the shortest digits for its widened
            // double value would be a long tail such as 0.10000000149011612 instead of 0.1.
            auto r = n.precision == 7 ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(n.f),
                                                      std::chars_format::scientific)
                                      : std::to_chars(buf, buf + sizeof buf, n.f, std::chars_format::scientific);
            // Those digits as they are: rounding the value again to as many digits can miss it where
            // the gap below a power of two is half the gap above (7.291122019556397E-304).
            Decimal d;
            const char* p = buf;
            if (p < r.ptr && *p == '-') {
                d.neg = true;
                ++p;
            }
            for (; p < r.ptr && *p != 'e'; ++p)
                if (*p >= '0' && *p <= '9') d.digits += *p;
            int x = 0;
            // from_chars does not accept a leading '+', so it is stepped over after the 'e'.
            if (p < r.ptr) std::from_chars(p + 1 + (p[1] == '+'), r.ptr, x);
            d.exp = x + 1;
            int digits = static_cast<int>(d.digits.size());
            normalize(d);
            if (digits <= n.precision) {  // as "G" shows it, when that reads back
                std::string g = general(from_floating(n.f, n.precision), n.precision, 'E');
                double back = n.precision == 7 ? std::strtof(g.c_str(), nullptr) : std::strtod(g.c_str(), nullptr);
                if (back == (n.precision == 7 ? static_cast<double>(static_cast<float>(n.f)) : n.f)) return g;
            }
            // The precision is at least the number of digits, so general does not round them and
            // just chooses the layout.
            return general(d, std::max(digits, n.precision), 'E');
        }
        default: return std::nullopt;
    }
}

std::optional<std::string> format_number(const Number& n, std::string_view fmt) {
    // Infinity and NaN have no decimal digits, so they are handled before any conversion and
    // whatever the format says.
    if (!n.integer && !std::isfinite(n.f)) return std::isnan(n.f) ? "NaN" : n.f < 0 ? "-Infinity" : "Infinity";
    if (fmt.empty()) return standard(n, 'G', -1);
    char c = fmt[0];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // A letter with up to two digits is a standard format ("N2"); anything else, such as "0.00" or
    // "abc", is a custom one. A lone unknown letter still counts as standard and is rejected
    // there.
    if (letter && fmt.size() <= 3) {
        bool digits = true;
        for (char ch : fmt.substr(1)) digits = digits && ch >= '0' && ch <= '9';
        if (digits) {
            int prec = fmt.size() > 1 ? std::atoi(std::string(fmt.substr(1)).c_str()) : -1;
            return standard(n, c, prec);
        }
    }
    return custom(decimal_of(n, n.precision), fmt);
}

// Counts the bytes that do not continue a UTF-8 sequence, so alignment goes by characters and an
// accented letter of two bytes takes one column.
size_t code_points(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Renders one "{index[,align][:format]}" item starting at pattern[at] == '{'. Returns the position
// after it, or nullopt when the item is malformed (the caller then copies the brace as written).
std::optional<size_t> format_item(std::string_view pat, size_t at, std::span<const FormatArg> args,
                                  std::string& out) {
    // out is touched only after every check has passed, so a nullopt leaves it unchanged and the
    // caller can copy the brace without undoing anything.
    size_t i = at + 1;
    auto skip_spaces = [&] {
        while (i < pat.size() && pat[i] == ' ') ++i;
    };
    if (i >= pat.size() || !is_digit(pat[i])) return std::nullopt;
    size_t index = 0;
    for (int len = 0; i < pat.size() && is_digit(pat[i]); ++i, ++len) {
        // A seventh digit makes the item malformed, which also keeps the index from overflowing.
        if (len == 6) return std::nullopt;
        index = index * 10 + static_cast<size_t>(pat[i] - '0');
    }
    skip_spaces();
    int width = 0;
    bool left = false;
    if (i < pat.size() && pat[i] == ',') {
        ++i;
        skip_spaces();
        if (i < pat.size() && pat[i] == '-') {
            left = true;
            ++i;
        }
        if (i >= pat.size() || !is_digit(pat[i])) return std::nullopt;
        for (int len = 0; i < pat.size() && is_digit(pat[i]); ++i, ++len) {
            // Limits the width to 9999, so a faulty text cannot ask for a huge run of spaces.
            if (len == 4) return std::nullopt;
            width = width * 10 + (pat[i] - '0');
        }
        skip_spaces();
    }
    // The format runs to the next brace of either kind. A '{' there fails the check below, so a
    // format cannot contain braces, not even quoted ones.
    std::string_view fmt;
    if (i < pat.size() && pat[i] == ':') {
        size_t start = ++i;
        while (i < pat.size() && pat[i] != '}' && pat[i] != '{') ++i;
        fmt = pat.substr(start, i - start);
    }
    if (i >= pat.size() || pat[i] != '}') return std::nullopt;
    if (index >= args.size()) return std::nullopt;

    const FormatArg& a = args[index];
    std::optional<std::string> text;
    // Text arguments ignore the format; just the alignment applies to them.
    if (auto* s = std::get_if<std::string_view>(&a)) text = std::string(*s);
    else if (auto* v = std::get_if<int>(&a)) text = format_number({.integer = true, .i = *v, .bits = 32}, fmt);
    else if (auto* v = std::get_if<long long>(&a)) text = format_number({.integer = true, .i = *v}, fmt);
    else if (auto* v = std::get_if<float>(&a)) text = format_number({.integer = false, .f = *v, .precision = 7}, fmt);
    else text = format_number({.integer = false, .f = std::get<double>(a), .precision = 15}, fmt);
    if (!text) return std::nullopt;

    size_t len = code_points(*text);
    // The width is a minimum: longer text is not cut. "{0,-5}" with "ab" gives ab and three
    // spaces, "{0,5}" puts the spaces first.
    std::string pad(static_cast<size_t>(width) > len ? static_cast<size_t>(width) - len : 0, ' ');
    out += left ? *text + pad : pad + *text;
    return i + 1;
}

// ---------------------------------------------------------------------------------------------
// Upper case

char32_t upper(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    if (c < 0x100) {
        if (c == 0xB5) return 0x39C;                          // micro sign -> capital mu
        if (c == 0xFF) return 0x178;                          // y diaeresis
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // a grave .. thorn, not the division sign
        return c;                                             // sharp s has no single upper-case letter
    }
    if (c < 0x180) {  // Latin Extended-A: upper/lower pairs
        if (c == 0x131) return 'I';  // dotless i
        if (c == 0x17F) return 'S';  // long s
        // In these ranges the capital has the even code and its small letter the next odd one.
        if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & 1 ? c - 1 : c;
        // Here the parity is reversed: 0x17A is the small letter of 0x179. The codes between the
        // ranges, such as 0x138, are returned unchanged.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c & 1 ? c : c - 1;
        return c;
    }
    if ((c >= 0x200 && c <= 0x21F) || (c >= 0x222 && c <= 0x233)) return c & 1 ? c - 1 : c;  // Romanian etc.
    if (c >= 0x370 && c < 0x400) {  // Greek
        switch (c) {
            // Accented vowels do not lie at a fixed distance from their capitals, so they are
            // listed one by one.
            case 0x3AC: return 0x386;
            case 0x3AD: return 0x388;
            case 0x3AE: return 0x389;
            case 0x3AF: return 0x38A;
            case 0x3CC: return 0x38C;
            case 0x3CD: return 0x38E;
            case 0x3CE: return 0x38F;
            case 0x3C2: return 0x3A3;  // final sigma
            default: break;
        }
        // The gap at 0x3C2 is the final sigma, dealt with above; subtracting 32 from it would give
        // a code with no letter.
        if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 32;
        return c;
    }
    if (c >= 0x400 && c < 0x530) {  // Cyrillic
        if (c >= 0x430 && c <= 0x44F) return c - 32;
        // These small letters have their capitals 80 below, at 0x400 to 0x40F, unlike the main
        // alphabet at 32 below.
        if (c >= 0x450 && c <= 0x45F) return c - 80;
        if (c == 0x4CF) return 0x4C0;
        if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
            return c & 1 ? c - 1 : c;
        // The parity is reversed in this stretch, with capitals on odd codes from 0x4C1.
        if (c >= 0x4C1 && c <= 0x4CE) return c & 1 ? c : c - 1;
        return c;
    }
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return c & 1 ? c - 1 : c;  // Vietnamese etc.
    return c;
}

// Appends c as one to four UTF-8 bytes, the lead byte carrying the highest bits. It does no
// checking, so c must be a valid code point, as those from decode are.
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one well-formed sequence at s[i]; 0 bytes consumed when it is malformed.
size_t decode(std::string_view s, size_t i, char32_t& c) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t len;
    char32_t min;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2, min = 0x80, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, min = 0x800, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, c = b & 0x07;
    } else {
        // A stray continuation byte or a lead byte of 0xF8 and above cannot start a sequence.
        return 0;
    }
    // The text ends inside the sequence; checking here keeps the loop below within the view.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) return 0;
        c = (c << 6) | (cb & 0x3F);
    }
    // Rejects values written with more bytes than needed (C0 80 for zero), values past the Unicode
    // range and surrogates. c may hold a partial value by then, so callers must test the returned
    // length first.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string format_text(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    if (pattern.size() > 15) out.reserve(pattern.size() + 16);  // a short text stays in the string itself
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        // Doubled braces are tested before items, so "{{0}}" gives {0} as plain text. A single '}'
        // falls through to the last branch and is copied.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
        } else if (c == '{') {
            if (auto next = format_item(pattern, i, args, out)) {
                i = *next;
            } else {
                // Only the brace is consumed, and scanning goes on right behind it, so a good item
                // later in the text still works: "{a{0}" with 5 gives {a5.
                out += c;
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string to_upper_invariant(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c;
        size_t len = decode(utf8, i, c);
        if (len == 0) {
            // Moving on by one byte lets decoding pick up again at the next valid sequence.
            out += utf8[i++];  // not UTF-8: pass the byte through
            continue;
        }
        if (len == 1) out += static_cast<char>(upper(c));
        else encode(upper(c), out);
        i += len;
    }
    return out;
}

}  // namespace eng
