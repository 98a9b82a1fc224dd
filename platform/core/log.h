// The log and text formatting.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);
// Every line is kept (the last 20,000) so tests and the runner can read what was said.
const std::vector<LogLine>& lines();
bool contains(std::string_view sub);
void clear();
void set_echo(bool to_stderr);  // false: keep lines without printing them
}  // namespace log

// C#-style composite formatting: "{0}", "{1:00}", "{0:N0}", "{0:0.0}". A stray brace prints as written.
using FormatArg = std::variant<int, long long, float, double, std::string_view>;
std::string format_text(std::string_view pattern, std::span<const FormatArg> args);
template <class... A>
std::string format(std::string_view pattern, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return format_text(pattern, std::span<const FormatArg>(list, sizeof...(A)));
}
// Upper case that ignores the locale (ASCII and the common Latin/Greek/Cyrillic letters).
std::string to_upper_invariant(std::string_view utf8);

}  // namespace eng
