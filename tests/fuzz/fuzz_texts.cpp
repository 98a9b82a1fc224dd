// The localisation text format: any bytes split into lines without fault, every line that parses on
// its own is in the table (the first text of an id wins), and counts add up.
#include <string>
#include <unordered_map>

#include "harness.h"
#include "platform/engine.h"
#include "shell/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::as_text(data, size);
    shell::ParsedTexts parsed = shell::parse_texts(text);

    // The same split, done plainly.
    std::string_view body = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
    std::unordered_map<int, std::string_view> first;
    int lines = 0, skipped = 0, repeated = 0;
    size_t start = 0;
    for (size_t i = 0; i <= body.size(); ++i) {
        if (i < body.size() && body[i] != '\r' && body[i] != '\n') continue;
        std::string_view line = body.substr(start, i - start);
        ++lines;
        if (!line.empty()) {
            if (auto entry = shell::parse_text_line(line)) {
                if (!first.emplace(entry->first, entry->second).second) ++repeated;
            } else {
                ++skipped;
            }
        }
        if (i + 1 < body.size() && body[i] == '\r' && body[i + 1] == '\n') ++i;
        start = i + 1;
    }
    fuzz::check(parsed.skipped == skipped, "skipped lines counted wrongly");
    fuzz::check(parsed.repeated == repeated, "repeated ids counted wrongly");
    fuzz::check(parsed.texts.size() == first.size(), "table size differs");
    for (auto& [id, t] : first) {
        auto it = parsed.texts.find(id);
        fuzz::check(it != parsed.texts.end() && it->second == t, "text of id " + std::to_string(id) + " differs");
        // A text is a composite pattern at run time: it must format whatever it holds.
        std::string shown = eng::format(shell::expand_line_breaks(t), 1234, 5.5f, std::string_view("Rex"));
        (void)shown;
    }
    fuzz::check(parsed.first_skipped >= 0 && parsed.first_skipped <= lines, "first skipped line out of range");
    return 0;
}
