#include <map>
#include <set>

#include "app/room_setup.h"
#include "app/runner.h"

namespace dino {

namespace {
// Splits on spaces; double quotes keep spaces; '#' outside quotes starts a comment.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& err) {
    std::string cur;
    bool quoted = false, have = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) cur += line[++i];
            else if (c == '"') quoted = false;
            else cur += c;
        } else if (c == '"') {
            quoted = have = true;
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (quoted) {
        err = "unterminated quote";
        return false;
    }
    if (have) out.push_back(cur);
    return true;
}

bool is_number(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// Checks an expect form (without the word "expect"); args start at the form's name.
bool check_expect(const std::vector<std::string>& a, size_t from, size_t to, std::string& err) {
    static const std::set<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
    size_t n = to - from;
    if (n == 0) {
        err = "expect needs a form (scene, pref, nopref, active, exists, missing, text, log)";
        return false;
    }
    const std::string& f = a[from];
    if (f == "room" || f == "player") return check_room_expect(a, from, to, err);
    auto want = [&](size_t k) {
        if (n != k) err = "'" + f + "' takes " + std::to_string(k - 1) + " argument(s)";
        return n == k;
    };
    if (f == "scene" || f == "nopref" || f == "exists" || f == "missing" || f == "log") return want(2);
    if (f == "text") return want(3);
    if (f == "active") {
        if (!want(3)) return false;
        if (a[from + 2] != "true" && a[from + 2] != "false") {
            err = "active takes true or false";
            return false;
        }
        return true;
    }
    if (f == "pref") {
        if (!want(4)) return false;
        if (!ops.count(a[from + 2])) {
            err = "unknown comparison '" + a[from + 2] + "'";
            return false;
        }
        return true;
    }
    err = "unknown expect form '" + f + "'";
    return false;
}

bool check(const Command& c, std::string& err) {
    const auto& a = c.args;
    const std::string& v = a[0];
    auto count = [&](size_t k) {
        if (a.size() != k) err = "'" + v + "' takes " + std::to_string(k - 1) + " argument(s)";
        return a.size() == k;
    };
    auto number_at = [&](size_t i) {
        if (!is_number(a[i])) err = "'" + a[i] + "' is not a number";
        return is_number(a[i]);
    };
    if (v == "wait" || v == "frames") {
        if (!count(2) || !number_at(1)) return false;
        if (std::stod(a[1]) < 0 || std::stod(a[1]) > 36000) {
            err = "'" + v + "' needs a value from 0 to 36000";
            return false;
        }
        return true;
    }
    if (v == "key" || v == "down" || v == "up" || v == "button") return count(2);
    if (v == "hold") return count(3) && number_at(2);
    if (v == "axis") return count(3) && number_at(2);
    if (v == "click" || v == "gui" || v == "load" || v == "screenshot") return count(2);
    if (v == "type") return count(3);
    if (v == "pointer") {
        if (!count(4) || !number_at(1) || !number_at(2)) return false;
        if (a[3] != "down" && a[3] != "move" && a[3] != "up") {
            err = "pointer phase must be down, move or up";
            return false;
        }
        return true;
    }
    if (v == "pref") return count(3);
    if (v == "app") {
        if (!count(2)) return false;
        if (a[1] != "pause" && a[1] != "resume") {
            err = "app takes pause or resume";
            return false;
        }
        return true;
    }
    if (v == "dump") {
        if (!count(2)) return false;
        if (a[1] != "prefs" && a[1] != "scene" && a[1] != "log") {
            err = "dump takes prefs, scene or log";
            return false;
        }
        return true;
    }
    if (v == "room" || v == "say") return check_room_command(c, err);
    if (v == "quit") return count(1);
    if (v == "expect") return check_expect(a, 1, a.size(), err);
    if (v == "until") {
        if (a.size() < 4 || a[a.size() - 2] != "within") {
            err = "until needs a check followed by 'within SECONDS'";
            return false;
        }
        return number_at(a.size() - 1) && check_expect(a, 1, a.size() - 2, err);
    }
    err = "unknown command '" + v + "'";
    return false;
}
}  // namespace

std::optional<std::vector<Command>> parse_script(const std::string& text, std::string& error) {
    std::vector<Command> out;
    size_t pos = 0;
    int line = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string l = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        ++line;
        Command c;
        c.line = line;
        c.text = l;
        std::string err;
        if (!tokenize(l, c.args, err)) {
            error = "line " + std::to_string(line) + ": " + err;
            return std::nullopt;
        }
        if (!c.args.empty()) {
            if (!check(c, err)) {
                error = "line " + std::to_string(line) + ": " + err + ": " + l;
                return std::nullopt;
            }
            out.push_back(std::move(c));
        }
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

}  // namespace dino
