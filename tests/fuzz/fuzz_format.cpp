// The composite formatter: any pattern with any values must format without fault, and every numeric
// standard format must read back as the value it shows (to the precision the format promises).
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/engine.h"

namespace {

std::string one(const char* pattern, const eng::FormatArg& a) { return eng::format_text(pattern, {&a, 1}); }

// The text as a number: commas (grouping) and a trailing '%' dropped; the whole text must be used.
// Read as a long double: a value rounded up near the largest double still has a value.
bool read_back(std::string s, long double& out, bool percent = false) {
    if (percent) {
        if (s.empty() || s.back() != '%') return false;
        s.pop_back();
    }
    std::string plain;
    for (char c : s)
        if (c != ',') plain += c;
    if (plain.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtold(plain.c_str(), &end);
    return *end == '\0';
}

// Groups of three digits between commas in the integer part.
bool grouped_well(const std::string& s) {
    size_t start = s[0] == '-' ? 1 : 0;
    size_t end = s.find('.');
    if (end == std::string::npos) end = s.find('%');
    if (end == std::string::npos) end = s.size();
    int run = 0;
    bool first = true;
    for (size_t i = start; i < end; ++i) {
        if (s[i] == ',') {
            if ((first && (run == 0 || run > 3)) || (!first && run != 3)) return false;
            first = false;
            run = 0;
        } else {
            ++run;
        }
    }
    return first ? run > 0 : run == 3;
}

// |read back - value| <= absolute + relative * |value|, worked out in long double so that the
// tolerance of a subnormal value does not vanish.
void expect_near(const std::string& shown, double value, double absolute, double relative, const std::string& what,
                 bool percent = false) {
    long double back = 0;
    fuzz::check(read_back(shown, back, percent), what + " does not read as a number: " + shown);
    if (percent) back /= 100;
    long double v = value;
    long double tol = static_cast<long double>(absolute) + static_cast<long double>(relative) * std::fabs(v);
    fuzz::check(std::fabs(back - v) <= tol,
                what + " reads back as " + std::to_string(back) + ", not " + std::to_string(value) + ": " + shown);
}

void numeric_oracle(fuzz::Bytes& in) {
    double d = in.raw<double>();
    float f = in.raw<float>();
    long long ll = in.raw<long long>();
    int i = static_cast<int>(ll);
    int digits = in.byte() % 100;

    // Round trips.
    if (std::isfinite(d)) {
        std::string r = one("{0:R}", d);
        fuzz::check(std::strtod(r.c_str(), nullptr) == d, "R of a double does not round-trip: " + r);
        std::string e = one("{0:E16}", d);
        fuzz::check(std::strtod(e.c_str(), nullptr) == d, "E16 of a double does not round-trip: " + e);
        // Many digits: the exponent and the leading digits stay right.
        std::string big = one(("{0:E" + std::to_string(digits) + "}").c_str(), d);
        expect_near(big, d, 0, digits >= 15 ? 1e-14 : 0.5 * std::pow(10.0, -digits) + 1e-14,
                    "E" + std::to_string(digits));
        std::string g = one(("{0:G" + std::to_string(digits) + "}").c_str(), d);
        int p = digits == 0 ? 15 : digits;
        expect_near(g, d, 0, p >= 15 ? 1e-14 : 0.5 * std::pow(10.0, 1 - p) + 1e-14, "G" + std::to_string(digits));
    }
    if (std::isfinite(f)) {
        std::string r = one("{0:R}", f);
        fuzz::check(std::strtof(r.c_str(), nullptr) == f, "R of a float does not round-trip: " + r);
        std::string e = one("{0:E8}", f);
        fuzz::check(std::strtof(e.c_str(), nullptr) == f, "E8 of a float does not round-trip: " + e);
    }
    // Fixed-point formats, for values whose digits fit (15 significant digits are kept).
    if (std::isfinite(d) && std::fabs(d) < 1e15) {
        int places = digits % 16;
        double absolute = 0.5 * std::pow(10.0, -places);
        std::string fx = one(("{0:F" + std::to_string(places) + "}").c_str(), d);
        expect_near(fx, d, absolute, 1e-14, "F" + std::to_string(places));
        std::string n = one(("{0:N" + std::to_string(places) + "}").c_str(), d);
        expect_near(n, d, absolute, 1e-14, "N" + std::to_string(places));
        fuzz::check(grouped_well(n), "N groups digits wrongly: " + n);
        if (std::fabs(d) < 1e12) {
            std::string pc = one(("{0:P" + std::to_string(places) + "}").c_str(), d);
            expect_near(pc, d, absolute / 100, 2e-14, "P" + std::to_string(places), true);
        }
    }
    // Integers are exact.
    std::string dd = one(("{0:D" + std::to_string(digits) + "}").c_str(), ll);
    fuzz::check(std::strtoll(dd.c_str(), nullptr, 10) == ll, "D of an integer: " + dd);
    fuzz::check(dd.size() >= static_cast<size_t>(digits), "D pads too little: " + dd);
    std::string x = one("{0:X}", i);
    fuzz::check(std::strtoull(x.c_str(), nullptr, 16) == static_cast<unsigned>(i), "X of an int: " + x);
    std::string n0 = one("{0:N0}", ll);
    long double back = 0;
    fuzz::check(read_back(n0, back) && grouped_well(n0), "N0 of an integer: " + n0);
    fuzz::check(one("{0}", i) == std::to_string(i), "plain int");
    fuzz::check(one("{0}", ll) == std::to_string(ll), "plain long long");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    bool oracle = in.flag();
    if (oracle) {
        numeric_oracle(in);
        return 0;
    }
    // Any pattern with up to four values of any kind.
    std::vector<std::string> texts;
    std::vector<eng::FormatArg> args;
    int count = in.byte() % 5;
    texts.reserve(4);
    for (int k = 0; k < count; ++k) {
        switch (in.byte() % 5) {
            case 0: args.emplace_back(in.raw<int>()); break;
            case 1: args.emplace_back(in.raw<long long>()); break;
            case 2: args.emplace_back(in.raw<float>()); break;
            case 3: args.emplace_back(in.raw<double>()); break;
            default:
                texts.push_back(in.text(64));
                args.emplace_back(std::string_view(texts.back()));
        }
    }
    std::string pattern = in.rest();
    std::string out = eng::format_text(pattern, args);
    // Each item prints at most its width (under 10,000) or its number (a few hundred characters).
    fuzz::check(out.size() <= 11000 * (pattern.size() / 3 + 1) + pattern.size(), "output out of all proportion");
    eng::to_upper_invariant(pattern);
    return 0;
}
