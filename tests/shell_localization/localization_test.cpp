// Localisation: the text line format, the language tables, which language a start-up loads and
// stores, lookups and their fallbacks, the shipped text files, and language changes reaching the
// display components.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "fresh_world.h"
#include "platform/describe.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/localization.h"

using namespace eng;
using shell::LocalizationManager;
namespace dev = eng::device;
namespace fs = std::filesystem;

namespace {

// Counts the language-change messages that reach its object.
struct Ear : Behaviour {
    int heard = 0;
    void OnLanguageChange() { ++heard; }
    // The broadcast finds its receivers by method name, so the handler has to be registered under
    // exactly "OnLanguageChange". The type name is what the JSON scenes below use to create the
    // component.
    static void describe(TypeBuilder<Ear>& t) { t.name("Test.Ear").method("OnLanguageChange", &Ear::OnLanguageChange); }
};

// An empty in-memory store (a fresh installation) and English as the device language.
struct Localization : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        register_type<Ear>();
    }
    // The first use in a new world also picks and loads the language. Tests therefore set the
    // device language and the preferences before they call this.
    static LocalizationManager& texts() { return LocalizationManager::Instance(); }
};

// A resource root of the test's own, for texts that the shipped files do not have.
struct OwnTexts : Localization {
    fs::path root;
    void SetUp() override {
        Localization::SetUp();
        // The process id and the test name keep apart the folders of tests that run at the same
        // time.
        root = fs::temp_directory_path() /
               ("dino-texts-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "resources" / "Texts");
        // This comes after the base set-up, so it replaces the shipped assets as the root. From
        // here on a language exists only if the test has written its file.
        Resources::set_root(root);
    }
    void TearDown() override {
        // The world is left first, while the files it was using are still there.
        Localization::TearDown();
        fs::remove_all(root);
    }
    void write(const std::string& code, const std::string& text) {
        // Binary mode writes the line ends exactly as the test gives them. The temporary stream
        // closes at the end of this statement, so the file is complete before the cache is
        // dropped. Clearing the cache affects only the resource, not a table the manager has
        // already built from it.
        std::ofstream(root / "resources" / "Texts" / (code + ".txt"), std::ios::binary) << text;
        Resources::clear_cache();
    }
};

TEST(TextLines, EachLineIsAnIdOneSpaceAndTheRest) {
    struct Case {
        const char* line;
        bool parsed;
        int id;
        const char* text;
    };
    // The line is split at its first space. What stands before it must be a whole number, with or
    // without a sign, that fits an int: 2147483647 passes, one more does not. What follows is kept
    // character for character, so "6  leading space kept" has a text that begins with the second
    // space, and "7 " is a valid line with an empty text.
    const Case cases[] = {
        {"1019 Best score: {0:N0}", true, 1019, "Best score: {0:N0}"},
        {"5 two spaces at the end  ", true, 5, "two spaces at the end  "},
        {"6  leading space kept", true, 6, " leading space kept"},
        {"7 ", true, 7, ""},
        {"-3 signed", true, -3, "signed"},
        {"+8 signed", true, 8, "signed"},
        {"2147483647 largest", true, 2147483647, "largest"},
        {"42", false, 0, ""},                  // no space
        {"hello world", false, 0, ""},         // a word instead of a number
        {"12a text", false, 0, ""},
        {" 12 text", false, 0, ""},            // nothing before the first space
        {"- text", false, 0, ""},
        {"1.5 text", false, 0, ""},
        {"2147483648 too large", false, 0, ""},
        {"99999999999999999999 far too large", false, 0, ""},
        {"12\ttab", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto got = shell::parse_text_line(c.line);
        // This must be an ASSERT, because the lines below read the value. Rejected lines stop
        // here, and the id and text in their rows are only fillers.
        ASSERT_EQ(got.has_value(), c.parsed);
        if (!got) continue;
        EXPECT_EQ(got->first, c.id);
        EXPECT_EQ(got->second, c.text);
    }
}

TEST(TextLines, LineEndsBlankLinesAndMarksDoNotChangeTheTable) {
    auto plain = shell::parse_texts("1 one\n2 two words\n3 \n");
    // The literal is in two parts because a hex escape takes every hex digit that follows it:
    // written as one, the "1" of the first line would become part of the last escape.
    auto windows = shell::parse_texts("\xEF\xBB\xBF" "1 one\r\n\r\n2 two words\r\n\r\n\r\n3 \r\n");
    // The last line has no line end at all and must still be read, with an empty text for id 3.
    auto mac = shell::parse_texts("1 one\r2 two words\r\r3 ");
    EXPECT_EQ(plain.texts, (std::unordered_map<int, std::string>{{1, "one"}, {2, "two words"}, {3, ""}}));
    EXPECT_EQ(windows.texts, plain.texts);
    EXPECT_EQ(mac.texts, plain.texts);
    // Blank lines are passed over without being counted as skipped, so the extra line ends above
    // leave all three counters at zero.
    EXPECT_EQ(windows.skipped + mac.skipped + plain.skipped, 0);
}

TEST(TextLines, BadAndRepeatedLinesAreCountedAndSkipped) {
    auto p = shell::parse_texts("1 first\njunk\r\n2\n1 again\nword text\n3 third");
    EXPECT_EQ(p.texts, (std::unordered_map<int, std::string>{{1, "first"}, {3, "third"}}));
    EXPECT_EQ(p.skipped, 3);
    EXPECT_EQ(p.first_skipped, 2);
    EXPECT_EQ(p.repeated, 1);
    EXPECT_EQ(p.first_repeated, 4);
}

TEST(TextLines, BackslashNBecomesALineBreak) {
    // The two characters backslash and n become a line feed followed by a carriage return, in that
    // order.
    EXPECT_EQ(shell::expand_line_breaks("a\\nb\\n"), "a\n\rb\n\r");
    EXPECT_EQ(shell::expand_line_breaks("ends in \\"), "ends in \\");
    // Three characters go in: two backslashes and an n. There is no escape for the backslash
    // itself, so the first one stays and the second joins the n to make the break.
    EXPECT_EQ(shell::expand_line_breaks("\\\\n"), "\\\n\r");
}

TEST(LanguageTable, NumbersAndCodes) {
    // The position in this list is the number saved under "language". Moving an entry or inserting
    // one before the end would give players with a saved number a different language.
    const char* codes[] = {"en", "ptbr", "de", "vi", "es", "fr", "tr", "it", "id", "ru", "cn", "cs", "jp", "ko"};
    ASSERT_EQ(shell::language_table().size(), 14u);
    for (int n = 0; n < 14; ++n) {
        EXPECT_EQ(shell::language_code(n), codes[n]);
        EXPECT_EQ(shell::language_number(codes[n]), n);
    }
    // A number outside the table falls back to English, while an unknown code gives -1, so a
    // caller can tell that there is nothing to store.
    EXPECT_EQ(shell::language_code(-1), "en");
    EXPECT_EQ(shell::language_code(14), "en");
    // Polish has a text file but no number. It can be loaded by its code but not saved as a
    // choice, and several tests below depend on that.
    EXPECT_EQ(shell::language_number("pl"), -1);
    EXPECT_EQ(shell::language_number("xx"), -1);
}

TEST(LanguageTable, DeviceLanguageToCode) {
    using L = dev::Language;
    // The device mapping is narrower than the table. Vietnamese is in the table as "vi", yet a
    // Vietnamese device gets English, and only plain Chinese leads to "cn", not the simplified or
    // traditional variants.
    const std::pair<L, const char*> cases[] = {
        {L::Chinese, "cn"},     {L::Czech, "cs"},      {L::French, "fr"},     {L::German, "de"},
        {L::Indonesian, "id"},  {L::Italian, "it"},    {L::Japanese, "jp"},   {L::Korean, "ko"},
        {L::Polish, "pl"},      {L::Portuguese, "ptbr"}, {L::Russian, "ru"},  {L::Spanish, "es"},
        {L::Turkish, "tr"},     {L::English, "en"},    {L::Vietnamese, "en"}, {L::ChineseSimplified, "en"},
        {L::ChineseTraditional, "en"}, {L::Dutch, "en"}, {L::Unknown, "en"},
    };
    for (auto [lang, code] : cases) EXPECT_EQ(shell::system_language_code(lang), code) << dev::language_name(lang);
}

TEST_F(Localization, FirstUseFollowsTheDeviceUntilALanguageIsChosen) {
    struct Case {
        const char* what;
        dev::Language device;
        // Absent and 0 are separate cases, but both mean that the player has not chosen, so the
        // device decides.
        int chosen;  // "applicationLanguage1"; -1: absent
        int stored;  // "language"; -1: absent
        const char* loads;
        int stored_after;  // -1: still absent
    };
    // Without a choice the device language is loaded and its number saved: a French device with 2
    // stored loads "fr" and leaves 5. With a choice the stored number rules and is not corrected,
    // so 99 shows English and stays 99. Polish has no number, so nothing is written for it.
    const Case cases[] = {
        {"fresh, Japanese device", dev::Language::Japanese, -1, -1, "jp", 12},
        {"fresh, Polish device: nothing stored", dev::Language::Polish, -1, -1, "pl", -1},
        {"fresh, Vietnamese device reads as English", dev::Language::Vietnamese, -1, -1, "en", 0},
        {"not chosen: the device overrides the stored number", dev::Language::French, 0, 2, "fr", 5},
        {"chosen: the stored number rules", dev::Language::Japanese, 1, 2, "de", 2},
        {"chosen, number outside the table", dev::Language::Japanese, 1, 99, "en", 99},
        {"chosen, nothing stored", dev::Language::Japanese, 1, -1, "en", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to be a first use, so both the engine and the preference store start
        // again. The device language and the keys follow, and only then is the manager asked.
        Engine::reset();
        prefs::close();
        dev::set_language(c.device);
        if (c.chosen >= 0) prefs::set_int("applicationLanguage1", c.chosen);
        if (c.stored >= 0) prefs::set_int("language", c.stored);
        EXPECT_EQ(texts().current_language(), c.loads);
        // The code alone would not prove that the file was read; a text from the table does.
        EXPECT_FALSE(texts().GetText(1001).empty());
        if (c.stored_after < 0) EXPECT_FALSE(prefs::has_key("language"));
        else EXPECT_EQ(prefs::get_int("language", -1), c.stored_after);
    }
}

TEST_F(Localization, PolishDeviceGivesWayToTheStoredNumberOnTheNextApplicationLoad) {
    dev::set_language(dev::Language::Polish);
    // The number is stored without the chosen flag, so the Polish device wins at first use. As
    // Polish has no number of its own, the 5 is not overwritten, and the explicit load that
    // follows finds it and switches to French.
    prefs::set_int("language", 5);
    EXPECT_EQ(texts().current_language(), "pl");
    texts().LoadApplicationLanguage();
    EXPECT_EQ(texts().current_language(), "fr");
    EXPECT_EQ(texts().GetText(1001), "Jouer");
}

TEST_F(Localization, StoringCodesAndNumbers) {
    LocalizationManager::StoreLanguageCode("ko");
    EXPECT_EQ(prefs::get_int("language", -1), 13);
    // Codes without a number leave the preference as it was, so the 13 of "ko" survives both
    // calls.
    LocalizationManager::StoreLanguageCode("pl");
    LocalizationManager::StoreLanguageCode("klingon");
    EXPECT_EQ(prefs::get_int("language", -1), 13);
    LocalizationManager::StoreLanguageCode(3);
    EXPECT_EQ(prefs::get_int("language", -1), 3);
}

TEST_F(Localization, LookupsAndComposedTexts) {
    EXPECT_EQ(texts().GetText(1001), "Play");
    // Id 0 and an unknown id both give an empty text instead of an error.
    EXPECT_EQ(texts().GetText(0), "");
    EXPECT_EQ(texts().GetText(123456), "");
    EXPECT_EQ(texts().Format(4005, 1230), "Score: 1230");
    // N0 groups the thousands and drops the decimals. In the next line the same kind of rounding
    // turns 37.6 into 38.
    EXPECT_EQ(texts().Format(1019, 1234567), "Best score: 1,234,567");
    EXPECT_EQ(texts().Format(9005, 37.6f), "Time to choose a city: 38 s");
    // The counts are passed as text because the leading zeros would be lost with numbers.
    EXPECT_EQ(texts().Format(9008, std::string_view("03"), std::string_view("04")), "Players: 03/04");
    // The second argument is itself a looked-up text, so a translated unit can be placed inside a
    // translated sentence.
    EXPECT_EQ(texts().Format(1031, 500, texts().GetText(1035)), "You earned 500 XP!");
    EXPECT_EQ(texts().Format(123456, 5), "");
}

TEST_F(OwnTexts, ReloadReadsAgainWhileALoadOfTheSameCodeDoesNot) {
    // The file does hold a text for id 0, but lookups treat 0 as "no text" and give an empty
    // string.
    write("en", "1 old\n0 never shown\n");
    EXPECT_EQ(texts().GetText(1), "old");
    EXPECT_EQ(texts().GetText(0), "");
    write("en", "1 new\n");
    // write() has already cleared the resource cache, so the "old" that is still returned comes
    // from the manager's own table. Loading the code that is already current leaves the table
    // alone; ReloadLanguage is what forces a new read.
    texts().LoadApplicationLanguage();
    EXPECT_EQ(texts().GetText(1), "old");
    texts().ReloadLanguage(false);
    EXPECT_EQ(texts().GetText(1), "new");
}

TEST_F(OwnTexts, AMissingResourceKeepsTheTableAsItWas) {
    // With no file for the device language and nothing loaded before, the manager ends up without
    // a language: empty code, empty table, empty lookups.
    dev::set_language(dev::Language::German);  // no "de" here
    EXPECT_EQ(texts().current_language(), "");
    EXPECT_TRUE(texts().database().empty());
    EXPECT_EQ(texts().GetText(1), "");
    write("en", "1 one\n");
    texts().Load("en");
    EXPECT_EQ(texts().GetText(1), "one");
    // A failed load changes neither the table nor the current code, so the two still belong
    // together.
    texts().Load("cs");
    EXPECT_EQ(texts().current_language(), "en");
    EXPECT_EQ(texts().GetText(1), "one");
    texts().Load("../../etc/passwd");  // refused by the resource loader
    EXPECT_EQ(texts().current_language(), "en");
}

TEST_F(OwnTexts, MalformedLinesAreLoggedOnceAndSkipped) {
    write("en", "1 one\nnonsense\n2\n3 three\n");
    EXPECT_EQ(texts().database().size(), 2u);
    EXPECT_EQ(texts().GetText(3), "three");
    // Both bad lines go into a single warning, written when the table is loaded. The lookup in
    // between does not read the file again, so the count stays at one.
    int warnings = 0;
    for (auto& l : log::lines())
        if (l.text.find("Texts/en: 2 line(s)") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// Every shipped language file parses cleanly and holds exactly the English ids, with the same
// placeholders per id, so a text missing in one language never shows up as a blank label.
TEST_F(Localization, EveryLanguageFileHasTheEnglishIdsAndPlaceholders) {
    // "{digits}" or "{digits:format}", as written.
    auto placeholders = [](const std::string& s) {
        // A multiset ignores order but not number: a translation may move "{0}" within the
        // sentence, yet using it twice where English has it once is reported.
        std::multiset<std::string> out;
        for (size_t i = s.find('{'); i != std::string::npos; i = s.find('{', i + 1)) {
            size_t end = s.find('}', i);
            if (end == std::string::npos) break;
            std::string item = s.substr(i, end - i + 1);
            // The size test leaves out "{}". The cast is needed because isdigit is undefined for
            // negative values, which the bytes of UTF-8 letters can be when char is signed.
            if (item.size() > 2 && std::isdigit(static_cast<unsigned char>(item[1]))) out.insert(item);
        }
        return out;
    };
    auto en_asset = Resources::load<TextAsset>("Texts/en");
    ASSERT_TRUE(en_asset);
    auto en = shell::parse_texts(en_asset->text);
    // An English table that came out empty would let the per-id comparisons below pass without
    // checking anything, so a minimum size is required first.
    ASSERT_GE(en.texts.size(), 20u);
    for (int id : {1011, 1019, 1020, 1022, 1023, 1024, 1025, 1026, 1027, 1029, 1030, 1031, 1032, 1033, 1035,
                   4005, 4010, 4011, 4012, 9005, 9007, 9008})
        EXPECT_TRUE(en.texts.count(id)) << "id " << id;

    std::vector<std::string> codes;
    for (auto& e : shell::language_table()) codes.emplace_back(e.code);
    // Polish is not in the numbered table, so the loop would miss its file without this line.
    codes.emplace_back("pl");
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        auto asset = Resources::load<TextAsset>("Texts/" + code);
        ASSERT_TRUE(asset);
        auto parsed = shell::parse_texts(asset->text);
        EXPECT_EQ(parsed.skipped, 0) << "first at line " << parsed.first_skipped;
        EXPECT_EQ(parsed.repeated, 0) << "first at line " << parsed.first_repeated;
        for (auto& [id, text] : en.texts) {
            auto it = parsed.texts.find(id);
            if (it == parsed.texts.end()) {
                ADD_FAILURE() << "id " << id << " missing";
                // There is no entry to look into, so the remaining checks for this id are left out
                // and the loop reports the other gaps as well.
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << "id " << id;
            EXPECT_EQ(placeholders(it->second), placeholders(text)) << "id " << id;
        }
        // The loop above finds ids that are missing; this one finds ids that English does not
        // have. Only both together show that the sets are equal.
        for (auto& [id, text] : parsed.texts) EXPECT_TRUE(en.texts.count(id)) << "id " << id << " not in English";
        // Each file also goes through the manager, so that the log check at the end covers its own
        // loading and not just the parser.
        texts().Load(code);
        EXPECT_EQ(texts().current_language(), code);
    }
    EXPECT_FALSE(log::contains("skipped"));
}

// ---------------------------------------------------------------------------------------------
// Display components

const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Menu", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Text" },
      { "type": "LocalizedText", "m_TextID": 1001, "m_IsUpperCase": true } ],
    "children": [
      { "id": 2, "name": "Rate", "components": [ { "type": "LocalizedText", "m_TextID": 1013 } ] },
      { "id": 3, "name": "Note", "components": [ { "type": "Widget.Label" },
          { "type": "LocalizedTextWEXEL", "m_TextID": 4012, "isUpperCase": true, "suffix": "x2" } ] },
      { "id": 4, "name": "Missing", "components": [ { "type": "LocalizedText", "m_TextID": 777 } ] },
      { "id": 5, "name": "Ear", "components": [ { "type": "Test.Ear" } ] } ] },
  { "id": 6, "name": "Other", "components": [ { "type": "Test.Ear" } ] } ] })";

struct Components : Localization {
    std::vector<GameObject*> roots;
    void SetUp() override {
        Localization::SetUp();
        json doc = json::parse(kScene);
        // The roots come back in document order: roots[0] is "Menu" with its children, roots[1] is
        // "Other".
        roots = build_objects(&doc, "components test", &scenes::active());
        ASSERT_EQ(roots.size(), 2u);
        // One step lets the components start, which is when the first texts reach their controls.
        Engine::step(1 / 60.f);
    }
    template <class T>
    T& at(const char* path) {
        GameObject* g = find_object(path);
        EXPECT_NE(g, nullptr) << path;
        return *g->get_component<T>();
    }
    // Acts like a player's choice in the settings: the flag is set, the number saved, the table
    // read again. Labels on screen keep their old text until the language-change message is sent.
    void choose(int number) {
        prefs::set_int("applicationLanguage1", 1);
        LocalizationManager::StoreLanguageCode(number);
        texts().ReloadLanguage(false);
    }
};

TEST_F(Components, ShowTheirTextsAndFollowALanguageChange) {
    EXPECT_EQ(at<shell::LocalizedText>("Menu").control_text(), "PLAY");
    // The line break comes from a backslash and n in the text file, expanded to line feed and
    // carriage return on the way to the control.
    EXPECT_EQ(at<shell::LocalizedText>("Menu/Rate").control_text(), "Enjoying the rampage?\n\rPlease rate the game!");
    // The suffix is added after a space and keeps its own case: the text is in capitals but the x
    // of "x2" is not.
    EXPECT_EQ(at<shell::LocalizedTextWEXEL>("Menu/Note").control_text(), "LEVEL UP! x2");
    EXPECT_EQ(at<shell::LocalizedText>("Menu/Missing").control_text(), "");

    choose(2);
    EXPECT_EQ(at<shell::LocalizedText>("Menu").control_text(), "PLAY");  // nothing relabels before the message
    // Given an object, the message goes to it and to everything below it. The ear under "Menu"
    // hears it and the one under the other root does not.
    shell::broadcast_language_change(*roots[0]);
    EXPECT_EQ(at<shell::LocalizedText>("Menu").control_text(), "SPIELEN");
    EXPECT_EQ(at<shell::LocalizedText>("Menu/Rate").control_text(),
              "Gefällt dir die Zerstörung?\n\rBitte bewerte das Spiel!");
    EXPECT_EQ(at<shell::LocalizedTextWEXEL>("Menu/Note").control_text(), "LEVEL AUFGESTIEGEN! x2");
    EXPECT_EQ(at<Ear>("Menu/Ear").heard, 1);
    EXPECT_EQ(at<Ear>("Other").heard, 0);

    choose(9);
    shell::broadcast_language_change();  // every root
    EXPECT_EQ(at<shell::LocalizedText>("Menu").control_text(), "ИГРАТЬ");
    // The texts land in the controls themselves.
    EXPECT_EQ(at<eng::ui::Text>("Menu").text, "ИГРАТЬ");
    EXPECT_EQ(at<eng::widget::Label>("Menu/Note").text.substr(0, 3), at<shell::LocalizedTextWEXEL>("Menu/Note").control_text().substr(0, 3));
    // The second message went to every root, so the ear under "Menu" has now heard two and "Other"
    // its first.
    EXPECT_EQ(at<Ear>("Menu/Ear").heard, 2);
    EXPECT_EQ(at<Ear>("Other").heard, 1);
    // "Menu/Ear" and "Other" carry no text component, and other objects have no ear. The broadcast
    // must pass through such a mixed tree without logging a complaint.
    EXPECT_FALSE(log::contains("no receiver"));
}

TEST_F(Components, ValuesAndIdLessControls) {
    auto& wexel = at<shell::LocalizedTextWEXEL>("Menu/Note");
    // Suffix and capitals are switched off so that the checks below see only the text and its
    // value.
    wexel.suffix.clear();
    wexel.isUpperCase = false;
    // The id passed here replaces the component's own id, but the value is used just once. A later
    // language change rebuilds the text from the id alone, and the placeholder shows again.
    wexel.GetDisplayText(1033, 3);
    EXPECT_EQ(wexel.control_text(), "Day 3");
    EXPECT_EQ(wexel.m_TextID, 1033);
    wexel.OnLanguageChange();  // refreshes without the value
    EXPECT_EQ(wexel.control_text(), "Day {0}");

    auto& text = at<shell::LocalizedText>("Menu/Rate");
    text.m_TextID = 1020;
    // This component holds its value in a field, so each update can put it into the text again.
    text.m_DisplayTextValue = "7";
    text.GetDisplayTextUpdate();
    EXPECT_EQ(text.control_text(), "Level 7");

    // Id 0: the control's own text stays, with the value put in and line breaks expanded.
    text.m_TextID = 0;
    // With id 0 the control's current text serves as the template. The C++ literal holds a
    // backslash and an n, not a line break, so the update has something to expand.
    text.set_control_text("Round {0}\\ndone");
    text.GetDisplayTextUpdate();
    EXPECT_EQ(text.control_text(), "Round 7\n\rdone");
    EXPECT_EQ(text.m_DisplayText, "Round 7\n\rdone");

    wexel.m_TextID = 0;
    wexel.isUpperCase = true;
    // A text set directly skips the lookup but still follows the upper-case setting.
    wexel.SetText("ready");
    EXPECT_EQ(wexel.control_text(), "READY");
}

// ---------------------------------------------------------------------------------------------
// The start-up loader

TEST_F(Localization, LoadingSettlesTheLanguageAnnouncesItAndLoadsTheMenu) {
    dev::set_language(dev::Language::German);
    prefs::set_int("language", 9);  // stored, but never chosen: the device wins
    json doc = json::parse(R"({ "objects": [
      { "id": 1, "name": "Loader", "components": [ { "type": "Loading" } ],
        "children": [ { "id": 2, "name": "Ear", "components": [ { "type": "Test.Ear" } ] } ] },
      { "id": 3, "name": "Outsider", "components": [ { "type": "Test.Ear" } ] } ] })");
    // Building the objects is enough to make the loader act: the checks that follow run before any
    // step, and by then the language is loaded, its number 2 has replaced the stored 9 and the
    // message has gone out to the loader's own children.
    ASSERT_EQ(build_objects(&doc, "loading test", &scenes::active()).size(), 2u);
    auto* loading = find_object("Loader")->get_component<shell::Loading>();
    auto* ear = find_object("Loader/Ear")->get_component<Ear>();
    auto* outsider = find_object("Outsider")->get_component<Ear>();

    EXPECT_FALSE(loading->isApplicationLanguage1);
    EXPECT_EQ(texts().current_language(), "de");
    EXPECT_EQ(prefs::get_int("language", -1), 2);
    EXPECT_EQ(ear->heard, 1);
    EXPECT_EQ(outsider->heard, 0);
    EXPECT_TRUE(log::contains("device language German"));

    // The loader waits before it begins to load, and after 2.9 s it must still be waiting with its
    // progress at zero.
    Engine::run_for(2.9);
    EXPECT_EQ(loading->shown_progress, 0);
    EXPECT_NE(scenes::active().name, "menu");
    // The loader is destroyed with its scene when the menu comes in. A Ref turns empty at that
    // moment, which the raw pointer cannot show.
    Ref<shell::Loading> alive(loading);
    // The highest progress is noted frame by frame, since the component can no longer be asked
    // once the menu is active.
    float seen = 0;
    // At most 30 frames, half a second, so a load that does not finish fails the checks below
    // instead of hanging the test.
    for (int i = 0; i < 30 && scenes::active().name != "menu"; ++i) {
        Engine::step(1 / 60.f);
        if (alive) seen = std::max(seen, alive->shown_progress);
    }
    EXPECT_FALSE(alive);  // gone with its scene
    EXPECT_EQ(scenes::active().name, "menu");
    EXPECT_GT(seen, 0.f);
    EXPECT_TRUE(log::contains("load done"));
}

TEST_F(Localization, LoadingKeepsAChosenLanguage) {
    dev::set_language(dev::Language::German);
    prefs::set_int("applicationLanguage1", 1);
    prefs::set_int("language", 4);
    auto* loading = create_object("Loader").add_component<shell::Loading>();
    // No step is needed: adding the component already settles the language. The flag makes the
    // stored 4 win over the German device, and the number is left as it was.
    EXPECT_TRUE(loading->isApplicationLanguage1);
    EXPECT_EQ(texts().current_language(), "es");
    EXPECT_EQ(prefs::get_int("language", -1), 4);
}

}  // namespace
