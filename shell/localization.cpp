// The text table: language codes, the text resource format, loading and lookups, and the language
// change broadcast.
#include "shell/localization.h"

#include <array>
#include <charconv>
#include <limits>

#include "platform/describe.h"
#include "platform/prefs.h"
#include "shell/stored_keys.h"

namespace shell {

namespace {

// The numbers are what the "language" preference stores, so an existing entry must keep its number
// or saved choices would change language. Codes double as resource names under "Texts/".
constexpr std::array<LanguageEntry, 14> kLanguages{{
    {0, "en"}, {1, "ptbr"}, {2, "de"}, {3, "vi"}, {4, "es"}, {5, "fr"}, {6, "tr"},
    {7, "it"}, {8, "id"}, {9, "ru"}, {10, "cn"}, {11, "cs"}, {12, "jp"}, {13, "ko"},
}};

// A decimal integer as written before the first space: optional sign, digits, nothing else, in range.
std::optional<int> parse_id(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string_view digits = s;
    bool neg = false;
    if (digits.front() == '+' || digits.front() == '-') {
        neg = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    // The sum is built in a wider type and checked after each digit, so long input returns before
    // it can overflow. The bound is one above the int maximum because the sign is applied later:
    // "-2147483648" must pass here, while "2147483648" also passes and is refused by the final
    // range check.
    long long v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (neg) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

std::span<const LanguageEntry> language_table() { return kLanguages; }

std::string_view language_code(int number) {
    for (auto& e : kLanguages)
        if (e.number == number) return e.code;
    // A stored number outside the table still yields a loadable code.
    return "en";
}

int language_number(std::string_view code) {
    for (auto& e : kLanguages)
        if (e.code == code) return e.number;
    return -1;
}

std::string_view system_language_code(eng::device::Language l) {
    using L = eng::device::Language;
    switch (l) {
        case L::Chinese: return "cn";
        case L::Czech: return "cs";
        case L::French: return "fr";
        case L::German: return "de";
        case L::Indonesian: return "id";
        case L::Italian: return "it";
        case L::Japanese: return "jp";
        case L::Korean: return "ko";
        case L::Polish: return "pl";
        case L::Portuguese: return "ptbr";
        case L::Russian: return "ru";
        case L::Spanish: return "es";
        case L::Turkish: return "tr";
        // Vietnamese has texts but is only reached by choosing it; the platform's separate
        // simplified and traditional Chinese values fall back to English like every other language.
        default: return "en";
    }
}

// ---------------------------------------------------------------------------------------------
// The resource format

std::optional<std::pair<int, std::string_view>> parse_text_line(std::string_view line) {
    // Only the first space separates, so "4005 Score: {0}" gives 4005 and "Score: {0}" with its
    // inner space kept. "12 " is valid with an empty text, while a line starting with a space has
    // an empty id and is refused.
    size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    std::optional<int> id = parse_id(line.substr(0, space));
    if (!id) return std::nullopt;
    return std::make_pair(*id, line.substr(space + 1));
}

ParsedTexts parse_texts(std::string_view text) {
    ParsedTexts out;
    out.texts.reserve(128);
    // Left in place, the mark would become part of the first line's id and that line would be
    // skipped.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Counts every line, empty ones included, so the numbers in the warnings match a text editor.
    int number = 1;
    size_t i = 0;
    while (i <= text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(i, end - i);
        if (!line.empty()) {
            if (auto entry = parse_text_line(line)) {
                // emplace leaves an existing entry alone and reports false, which is how the first
                // text wins and repeats are counted.
                if (!out.texts.emplace(entry->first, std::string(entry->second)).second) {
                    if (out.repeated++ == 0) out.first_repeated = number;
                }
            } else if (out.skipped++ == 0) {
                out.first_skipped = number;
            }
        }
        // Reaching the end of the text stops the loop here. After a final line break, one more
        // pass sees an empty line and then stops.
        if (end >= text.size()) break;
        // CR LF is one line break; a lone CR or LF is one as well.
        i = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        ++number;
    }
    return out;
}

std::string expand_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Looks for the two characters backslash and n, and skips both. A backslash before
        // anything else, or at the very end, is copied unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\n\r";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The manager

std::unique_ptr<LocalizationManager> LocalizationManager::m_Instance;

LocalizationManager& LocalizationManager::Instance() {
    if (!m_Instance) {
        // Assigned before the first load so that anything the load reaches sees the one instance.
        m_Instance = std::make_unique<LocalizationManager>();
        // A zero preference means the player has not chosen a language, so the device's language
        // is used.
        m_Instance->ReloadLanguage(shell::keys::language_chosen.get() == 0);
    }
    return *m_Instance;
}

bool LocalizationManager::HasInstance() { return m_Instance != nullptr; }
void LocalizationManager::DropInstance() { m_Instance.reset(); }

LocalizationManager::LocalizationManager() { m_Database.reserve(128); }

const std::string& LocalizationManager::GetText(int key) const {
    // Misses return a reference, so the empty string has to outlive the call.
    static const std::string none;
    if (key == 0) return none;
    auto it = m_Database.find(key);
    return it == m_Database.end() ? none : it->second;
}

void LocalizationManager::ReloadLanguage(bool useSystemLanguage) {
    // Load returns early for the code it already holds; clearing it forces a fresh read even of
    // the same language. The texts themselves stay until a load succeeds.
    m_CurrentLanguage.clear();
    if (useSystemLanguage) LoadSystemLanguage();
    else LoadApplicationLanguage();
}

void LocalizationManager::LoadApplicationLanguage() {
    Load(language_code(shell::keys::language.get()));
}

void LocalizationManager::LoadSystemLanguage() {
    std::string_view code = system_language_code(eng::device::language());
    // A code without a number, such as "pl", leaves the stored preference untouched but is still
    // loaded below.
    StoreLanguageCode(code);
    Load(code);
}

void LocalizationManager::Load(std::string_view language) {
    // The code is recorded only at the end of a successful load, so a language whose resource was
    // missing is tried again on the next call.
    if (language == m_CurrentLanguage) return;
    std::string path = "Texts/" + std::string(language);
    // A missing resource keeps the table as it is; the resource loader has logged the path.
    std::shared_ptr<eng::TextAsset> asset = eng::Resources::load<eng::TextAsset>(path);
    if (!asset) return;
    ParsedTexts parsed = parse_texts(asset->text);
    if (parsed.skipped)
        eng::log::warning(path + ": " + std::to_string(parsed.skipped) + " line(s) without an id and a space skipped" +
                          " (first at line " + std::to_string(parsed.first_skipped) + ")");
    if (parsed.repeated)
        eng::log::warning(path + ": " + std::to_string(parsed.repeated) + " repeated id(s), first text kept" +
                          " (first at line " + std::to_string(parsed.first_repeated) + ")");
    // Everything is replaced only after the new resource has been found and parsed. Clearing the
    // table ends the life of references handed out by GetText.
    m_CurrentAsset = std::move(asset);
    m_Database.clear();
    for (auto& [id, text] : parsed.texts) m_Database.emplace(id, std::move(text));
    m_CurrentLanguage = std::string(language);
}

void LocalizationManager::StoreLanguageCode(int id) { shell::keys::language.set(id); }

void LocalizationManager::StoreLanguageCode(std::string_view a) {
    // A negative result must not reach the preference, where language_code would later read it as
    // English.
    int number = language_number(a);
    if (number >= 0) StoreLanguageCode(number);
}

// ---------------------------------------------------------------------------------------------
// Broadcast

void broadcast_language_change(eng::GameObject& root) {
    root.broadcast_message(kLanguageChangeMessage, {}, eng::SendOptions::DontRequireReceiver);
}

void broadcast_language_change() {
    // Roots are collected first: a handler may create or destroy objects.
    std::vector<eng::Ref<eng::GameObject>> roots;
    for (eng::Scene* s : eng::scenes::loaded())
        for (eng::GameObject* g : s->root_objects()) roots.emplace_back(g);
    // The persistent scene's roots are added separately, after those of the loaded scenes.
    for (eng::GameObject* g : eng::scenes::persistent().root_objects()) roots.emplace_back(g);
    // Each reference is tested just before use, because a handler that ran for an earlier root may
    // have destroyed this one.
    for (auto& r : roots)
        if (r) broadcast_language_change(*r);
}

// ---------------------------------------------------------------------------------------------
// Registration

void register_localization_types() {
    // Repeated calls return at once, so the types and the reset hook are added a single time.
    static bool done = false;
    if (done) return;
    done = true;
    eng::register_type<LocalizedText>();
    eng::register_type<LocalizedTextWEXEL>();
    eng::register_type<Loading>();
    // The table belongs to the run; a fresh world starts from the stored and device language again.
    eng::Engine::add_reset_hook([] { LocalizationManager::DropInstance(); });
}

}  // namespace shell
