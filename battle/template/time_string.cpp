/*
 * Splits a count of hundredths by integer division and joins the padded parts.
 */
#include "battle/template/time_string.h"

namespace {
std::string two_digits(int v) {
    if (v == 0) return "00";
    std::string s = std::to_string(v);
    return s.size() == 1 ? "0" + s : s;
}
}  // namespace

std::string Tolvex_GameTool::TimeString(int second, int strCount) {
    // 12345 gives m 2, r 345, s 3 and c 45, hence "02:03:45".
    int m = second / 6000;
    int r = second - 6000 * m;
    int s = r / 100;
    int c = r - 100 * s;
    if (strCount == 1) return two_digits(c);
    if (strCount == 2) return two_digits(s) + ":" + two_digits(c);
    return two_digits(m) + ":" + two_digits(s) + ":" + two_digits(c);
}
