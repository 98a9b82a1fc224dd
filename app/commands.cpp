/*
 * Binds a tokenised script line to the table row that runs it and converts its arguments, so that
 * handlers and checks read finished values. Control enters at bind_command: it first looks for a
 * row with a check tail, whose tokens go on through bind_check to the check table, and otherwise
 * uses match and convert_all on the command table. Both tables are flattened from the groups on
 * first use and stay constant, because a bound Command keeps pointers to their rows. The rest are
 * helpers for handlers: frame stepping, failure reports and object lookup by path.
 */
#include "app/commands.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "platform/engine.h"
#include "platform/scenes.h"

namespace dino {

using namespace eng;

// ---------------------------------------------------------------------------------------------
// The table. Each group lives in its own file and returns its rows; a new group (say the room
// service's "room ..." and "expect room ..." rows, or the adverts' "ads ...", "clock ...",
// "expect ads ...", "expect file ..." rows) is a new app/commands_x.cpp with an `x_commands_group()`
// declared in app/commands.h, and one line below. Rows of different groups never share their words.
namespace {
const std::vector<CommandGroup>& groups() {
    static const std::vector<CommandGroup> all = {
        run_commands_group(),
        input_commands_group(),
        ui_commands_group(),
        audio_commands_group(),
        room_commands_group(),
    };
    return all;
}
}  // namespace

// The rows are copied once, on the first call, into a constant vector. match returns pointers to
// its elements and bind_command stores them in Command::row, so the vector must not grow or be
// rebuilt afterwards.
const std::vector<CommandRow>& command_rows() {
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> out;
        for (const CommandGroup& g : groups()) out.insert(out.end(), g.commands.begin(), g.commands.end());
        return out;
    }();
    return rows;
}

const std::vector<CheckRow>& check_rows() {
    static const std::vector<CheckRow> rows = [] {
        std::vector<CheckRow> out;
        for (const CommandGroup& g : groups()) out.insert(out.end(), g.checks.begin(), g.checks.end());
        return out;
    }();
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Converting arguments: one checked conversion each.

namespace {
// The results are views into the caller's characters, which must outlive them. Empty input gives
// no words, a doubled separator gives an empty word between, and a trailing one adds nothing:
// "on|off" gives "on" and "off", and so does "on|off|".
std::vector<std::string_view> split_words(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    while (!s.empty()) {
        size_t k = s.find(sep);
        out.push_back(s.substr(0, k));
        // Without this break, npos + 1 would wrap to 0, nothing would be removed and the loop
        // would not end.
        if (k == std::string_view::npos) break;
        s.remove_prefix(k + 1);
    }
    return out;
}

// The whole token must be the number; a leading '+' is allowed. Non-finite values (nan, inf),
// overflow, underflow to zero and subnormal results are refused.
template <class T>
bool to_number(std::string_view s, T& out) {
    // from_chars takes a '-' but no '+', so one plus is dropped here. "+-5" keeps its plus and is
    // therefore refused, as is a lone "+".
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
    if (s.empty()) return false;
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops quietly at the first character it cannot use, so "12abc" gives 12 with the
    // end pointer at 'a'; comparing that pointer with the end of the token refuses it.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads "inf" and "nan" without an error, so they have to be caught after the
        // conversion.
        if (!std::isfinite(v) || std::fpclassify(v) == FP_SUBNORMAL) return false;
    }
    out = v;
    return true;
}

// Looks at the form only, not the size. convert uses it to tell a number that is too big from a
// token that is no number.
bool is_integer_literal(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The position in this list becomes Arg::choice and is passed to compare() as `op`, so the order
// must stay that of its switch: "<=" is index 3 and case 3.
constexpr std::string_view kOps = "==|!=|<|<=|>|>=";

// Text and quoted flag are filled before the switch, so they can be read whatever the kind, also
// for error messages. On failure err holds the token and the reason, and the other fields of the
// Arg are not to be used.
bool convert(const ArgSpec& spec, const std::string& token, bool quoted, Arg& a, std::string& err) {
    a.text = token;
    a.quoted = quoted;
    auto bad = [&](const std::string& why) {
        err = "'" + token + "' " + why;
        return false;
    };
    switch (spec.kind) {
        case ArgKind::Word: return true;
        case ArgKind::Choice:
        case ArgKind::Op: {
            std::string_view choices = spec.kind == ArgKind::Op ? kOps : spec.choices;
            auto words = split_words(choices, '|');
            for (size_t i = 0; i < words.size(); ++i)
                if (words[i] == token) {
                    a.choice = static_cast<int>(i);
                    return true;
                }
            if (spec.kind == ArgKind::Op) return bad("is not a comparison (== != < <= > >=)");
            // Joins the allowed words for the message: "down|move|up" becomes "down, move or up".
            std::string list;
            for (size_t i = 0; i < words.size(); ++i)
                list += (i ? (i + 1 == words.size() ? " or " : ", ") : "") + std::string(words[i]);
            return bad("is not " + list);
        }
        case ArgKind::Seconds: {
            if (!to_number(token, a.number)) return bad("is not a number");
            if (a.number < 0 || a.number > kMaxSeconds)
                return bad("is out of range (0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + " s)");
            return true;
        }
        case ArgKind::Frames:
        case ArgKind::Count: {
            long long limit = spec.kind == ArgKind::Frames ? kMaxFrames : INT_MAX;
            if (!to_number(token, a.integer)) {
                // Two failures get different messages: "2.5" is not a whole number, while
                // 99999999999999999999 is one that does not fit and is reported as out of range.
                if (!is_integer_literal(token)) return bad("is not a whole number");
                return bad("is out of range (0 to " + std::to_string(limit) + ")");
            }
            if (a.integer < 0 || a.integer > limit) return bad("is out of range (0 to " + std::to_string(limit) + ")");
            return true;
        }
        case ArgKind::Real:
            if (!to_number(token, a.real)) return bad("is not a number a float holds");
            a.number = a.real;
            return true;
        case ArgKind::Value: {
            if (quoted) return true;
            // An integer literal must fit the stored int: a wider one would be stored cut short.
            if (is_integer_literal(token)) {
                // Converting into an int makes the range check: 2147483647 passes, 2147483648 is
                // an error and does not fall through to the float branch.
                int v = 0;
                if (!to_number(token, v)) return bad("is out of the stored int range (-2147483648 to 2147483647)");
                a.type = Arg::Type::Int;
                a.integer = v;
                a.number = v;
                return true;
            }
            double d = 0;
            if (to_number(token, d)) {
                // The token must fit a float as well as a double: 1e300 passes the first
                // conversion and is refused by this one.
                if (!to_number(token, a.real)) return bad("is not a number a float holds");
                a.type = Arg::Type::Float;
                a.number = d;  // checks compare with the number as written; the store keeps `real`
                return true;
            }
            // A number that does not convert (1e999, 1e-400, nan, inf) would otherwise be stored as
            // a text by mistake: quote it to mean a text.
            std::string_view t = token;
            if (t.size() > 1 && t[0] == '+') t.remove_prefix(1);
            // Only the end pointer matters here. from_chars moves it past the whole pattern even
            // when the value is out of range, so 1e999 ends at the token's end and is refused,
            // while "12abc" and "hello" stop earlier and become texts.
            double ignored = 0;
            if (!t.empty() && std::from_chars(t.data(), t.data() + t.size(), ignored).ptr == t.data() + t.size())
                return bad("is not a number a float holds (quote it to store a text)");
            a.type = Arg::Type::Text;
            return true;
        }
    }
    return true;
}

std::string usage(std::string_view words, const std::vector<ArgSpec>& args) {
    std::string s(words);
    for (const ArgSpec& a : args) s += " " + std::string(a.name);
    return s;
}

// The row whose words lead the tokens from `from`, the longest such words first; rows with the
// same words differ by their number of arguments.
template <class Row>
bool match(const std::vector<Row>& rows, const std::vector<std::string>& tokens, size_t from, size_t to,
           const Row*& found, size_t& args_from, std::string& err, std::string_view what) {
    // Longer words win over shorter ones: "pointer at /Canvas down" fits both "pointer" and
    // "pointer at", and only the two-word row stays a candidate. The caller must pass from <= to,
    // since the differences are unsigned.
    size_t best = 0;
    std::vector<const Row*> candidates;
    for (const Row& r : rows) {
        auto words = split_words(r.words, ' ');
        // Also keeps tokens[from + i] below `to`, so a check cannot take the words "within S" that
        // follow it.
        if (words.size() > to - from) continue;
        bool same = true;
        for (size_t i = 0; i < words.size() && same; ++i) same = tokens[from + i] == words[i];
        if (!same) continue;
        if (words.size() > best) {
            best = words.size();
            candidates.clear();
        }
        if (words.size() == best) candidates.push_back(&r);
    }
    if (candidates.empty()) {
        // An empty range comes from a bare "expect", which has no token to quote in the message.
        err = from < to ? "unknown " + std::string(what) + " '" + tokens[from] + "'" : "expect needs a check";
        return false;
    }
    // Tokens left for the arguments: "room create lobby 4 0" has 5 tokens, 2 of them words, so a
    // row with 3 arguments is needed.
    size_t n = to - from - best;
    for (const Row* r : candidates)
        if (r->args.size() == n) {
            found = r;
            args_from = from + best;
            return true;
        }
    err = "'" + std::string(candidates[0]->words) + "' is written ";
    for (size_t i = 0; i < candidates.size(); ++i)
        err += (i ? " or " : "") + usage(candidates[i]->words, candidates[i]->args);
    return false;
}

// Needs as many tokens from `from` on as there are specs, which match has already made sure of by
// comparing the counts. Stops at the first argument that fails.
bool convert_all(const std::vector<ArgSpec>& specs, const Command& c, size_t from, std::vector<Arg>& out,
                 std::string& err) {
    out.resize(specs.size());
    for (size_t i = 0; i < specs.size(); ++i)
        if (!convert(specs[i], c.args[from + i], c.quoted[from + i], out[i], err)) return false;
    return true;
}

bool bind_check(Command& c, size_t from, size_t to, std::string& err) {
    size_t args_from = 0;
    if (!match(check_rows(), c.args, from, to, c.check, args_from, err, "check")) return false;
    return convert_all(c.check->args, c, args_from, c.check_values, err);
}
}  // namespace

bool bind_command(Command& c, std::string& error) {
    if (c.args.empty()) {
        error = "an empty command";
        return false;
    }
    // Tokens without a flag count as unquoted; this also keeps the two vectors the same length,
    // since convert_all indexes both alike.
    if (c.quoted.size() != c.args.size()) c.quoted.resize(c.args.size(), false);
    size_t from = 0;
    const size_t n = c.args.size();
    using Tail = CommandRow::Tail;
    // A row with a check tail takes every token after its words; match on the words alone.
    for (const CommandRow& r : command_rows())
        if (r.tail != Tail::None && c.args[0] == r.words) {
            c.row = &r;
            if (r.tail == Tail::Check) return bind_check(c, 1, n, error);
            // Four tokens is the least: the command, one check word, "within" and the seconds. In
            // "until playing /Music true within 5" n is 6, "within" is at index 4, and the check
            // gets tokens 1 to 3.
            if (n < 4 || c.args[n - 2] != "within") {
                error = "until needs a check followed by 'within SECONDS'";
                return false;
            }
            Arg within;
            if (!convert(seconds(), c.args[n - 1], c.quoted[n - 1], within, error)) return false;
            c.within = within.number;
            return bind_check(c, 1, n - 2, error);
        }
    if (!match(command_rows(), c.args, 0, n, c.row, from, error, "command")) return false;
    return convert_all(c.row->args, c, from, c.values, error);
}

// ---------------------------------------------------------------------------------------------
// Helpers for handlers

int Runner::frames_for(double seconds) const {
    // Rounds to the nearest frame: at 60 fps, 0.25 s is 15 frames and 0.001 s is 0, so a caller
    // that needs a frame must raise the result itself, as "hold" does.
    return static_cast<int>(std::llround(seconds * options.fps));
}
void Runner::step() const { Engine::step(dt); }
void Runner::step_frames(int n) const { Engine::step_frames(n, dt); }

ExitCode fail(const Command& c, const std::string& expected, const std::string& seen) {
    std::fprintf(stderr, "line %d failed: %s\n  expected: %s\n  seen:     %s\n", c.line, c.text.c_str(),
                 expected.c_str(), seen.c_str());
    return kExpectFailed;
}

ExitCode not_available(const Command& c) {
    std::fprintf(stderr, "line %d: %s: not available yet\n", c.line, c.text.c_str());
    return kBadInput;
}

GameObject* find_path(const std::string& path) {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    // Both "" and "/" name nothing and give null.
    if (p.empty()) return nullptr;
    size_t slash = p.find('/');
    std::string_view root = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    // The order decides between objects with the same path. The active scene is skipped in the
    // loop so that it is not searched twice.
    std::vector<Scene*> order{&scenes::active()};
    for (Scene* s : scenes::loaded())
        if (s != order[0]) order.push_back(s);
    order.push_back(&scenes::persistent());
    for (Scene* s : order)
        for (GameObject* g : s->root_objects()) {
            // Root names may repeat: if the rest of the path is not found under one root, the
            // search goes on with the next root of that name.
            if (g->name() != root) continue;
            if (rest.empty()) return g;
            if (Transform* t = g->transform().find(rest)) return &t->game_object();
        }
    return nullptr;
}

}  // namespace dino
