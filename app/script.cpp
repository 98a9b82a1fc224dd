/*
 * Turns script text into bound commands. parse_script cuts the text into lines, tokenize splits
 * each line into words, and bind_command matches those to the command table. The first error ends
 * the parse, so callers get the whole script or nothing. read_demo_script adds the file reading
 * and the message on stderr.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/runner.h"

namespace dino {

namespace {
// Splits on spaces; double quotes keep spaces; '#' outside quotes starts a comment. A NUL byte
// anywhere in the line makes it malformed.
bool tokenize(const std::string& line, Command& c, std::string& err) {
    if (line.find('\0') != std::string::npos) {
        err = "a NUL byte in the line";
        return false;
    }
    std::string cur;
    // have marks a started token, so a pair of empty quotes still yields an empty argument.
    // was_quoted records that some part of the token stood in quotes.
    bool quoted = false, have = false, was_quoted = false;
    auto push = [&] {
        c.args.push_back(cur);
        c.quoted.push_back(was_quoted);
    };
    for (size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes a quote or another backslash; before any other
            // character it stays as written.
            if (ch == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) cur += line[++i];
            else if (ch == '"') quoted = false;
            else cur += ch;
        } else if (ch == '"') {
            quoted = have = was_quoted = true;
        } else if (ch == '#') {
            break;
        } else if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (have) push();
            cur.clear();
            have = was_quoted = false;
        } else {
            cur += ch;
            have = true;
        }
    }
    if (quoted) {
        err = "unterminated quote";
        return false;
    }
    if (have) push();
    return true;
}
}  // namespace

std::optional<std::vector<Command>> parse_script(const std::string& text, std::string& error) {
    std::vector<Command> out;
    size_t pos = 0;
    int line = 0;
    // The <= admits an empty last line: at pos == size the substring is empty and find gives npos,
    // which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string l = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        ++line;
        Command c;
        c.line = line;
        c.text = l;
        std::string err;
        if (!tokenize(l, c, err)) {
            error = "line " + std::to_string(line) + ": " + err;
            return std::nullopt;
        }
        if (!c.args.empty()) {
            if (!bind_command(c, err)) {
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

std::optional<std::vector<Command>> read_demo_script(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string err;
    auto cmds = parse_script(text.str(), err);
    // A file that did not open leaves empty text, which parses to no commands without error, so
    // the stream is checked as well.
    if (!in || !cmds) {
        std::fprintf(stderr, "demo script %s: %s\n", file.string().c_str(), in ? err.c_str() : "cannot read it");
        return std::nullopt;
    }
    return cmds;
}

}  // namespace dino
