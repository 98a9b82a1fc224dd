/*
 * Keeps log lines in memory and, while echo is on, prints each to stderr as it is written; the
 * level functions all go through write, and lines and contains read the same store.
 */
#include <cstdio>

#include "platform/engine.h"

namespace eng::log {
namespace {
constexpr size_t kKeep = 20000;
std::vector<LogLine>& store() {
    static std::vector<LogLine> lines;
    return lines;
}
bool g_echo = true;
const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void write(LogLevel level, std::string_view text) {
    auto& s = store();
    // At 20000 lines the oldest 5000 go at once, so the rest is shifted once in 5000 writes and
    // not on each one.
    if (s.size() >= kKeep) s.erase(s.begin(), s.begin() + kKeep / 4);
    s.push_back({level, std::string(text)});
    // The precision bounds the print, as a string_view need not end in a zero byte.
    if (g_echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}
void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }
const std::vector<LogLine>& lines() { return store(); }
bool contains(std::string_view sub) {
    for (auto& l : store())
        if (l.text.find(sub) != std::string::npos) return true;
    return false;
}
void clear() { store().clear(); }
void set_echo(bool on) { g_echo = on; }
}  // namespace eng::log
