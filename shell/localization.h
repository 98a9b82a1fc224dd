// Localisation: the process-wide text table (`LocalizationManager`), the two components that put a
// text id on screen and follow language changes (`LocalizedText` for engine text controls,
// `LocalizedTextWEXEL` for widget-kit labels), and the start-up scene's `Loading` component.
//
// Texts live in one resource per language, "Texts/" + code, one entry per line: a decimal id, one
// space, the text (everything after the first space). Lines that do not fit are skipped, never fatal.
// The ids and their meaning are listed in assets/TEXT_IDS.md.
//
//   auto& texts = shell::LocalizationManager::Instance();
//   label = texts.Format(4005, score);          // "Score: {0}" -> "Score: 1230"
//   shell::broadcast_language_change(menu_root);  // every LocalizedText* under it relabels
#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/scenes.h"

namespace shell {

// Registers LocalizedText, LocalizedTextWEXEL and Loading, and the reset hook that drops the text
// table with the world. Idempotent.
void register_localization_types();

// ---------------------------------------------------------------------------------------------
// The language table: the number stored in "language" and the resource code.

struct LanguageEntry {
    int number;
    std::string_view code;
};
std::span<const LanguageEntry> language_table();  // 0 "en" ... 13 "ko", in number order
std::string_view language_code(int number);         // "en" for a number outside the table
int language_number(std::string_view code);         // -1 for a code without a number ("pl") or unknown
// The code the device language loads: "pl" is reachable only from here; unlisted languages give "en".
std::string_view system_language_code(eng::device::Language l);

// ---------------------------------------------------------------------------------------------
// The text resource format

// One line (without its line break) -> id and text, or nothing when the line does not fit.
std::optional<std::pair<int, std::string_view>> parse_text_line(std::string_view line);

struct ParsedTexts {
    std::unordered_map<int, std::string> texts;
    int skipped = 0;           // non-empty lines that did not fit
    int first_skipped = 0;     // 1-based line number of the first of them
    int repeated = 0;          // ids seen again (the first text is kept)
    int first_repeated = 0;
};
// Splits at CR, LF or CRLF; empty lines are ignored; a leading UTF-8 byte-order mark is dropped.
ParsedTexts parse_texts(std::string_view text);

// Backslash + "n" in a text stands for a line break; the display components show LF + CR.
std::string expand_line_breaks(std::string_view text);

// ---------------------------------------------------------------------------------------------
// The text table. Created on first use and kept for the whole run (the world reset drops it).

class LocalizationManager {
public:
    static LocalizationManager& Instance();
    static bool HasInstance();
    static void DropInstance();

    // The current language's text; empty for id 0 and for an id the resource lacks. Good until the
    // language is loaded again or the manager dropped: keep a copy to hold it longer.
    const std::string& GetText(int key) const;
    // GetText composed with its values: "{0}", "{1}", "{0:N0}" ...
    template <class... A>
    std::string Format(int key, const A&... args) const {
        return eng::format(GetText(key), args...);
    }

    // Forgets the current code, then loads the system language or the stored application language.
    void ReloadLanguage(bool useSystemLanguage);
    void LoadApplicationLanguage();  // the code of the number stored in "language"
    void LoadSystemLanguage();       // the device's code; stores its number when it has one
    void Load(std::string_view language);  // one code; nothing when it is the current one or missing

    static void StoreLanguageCode(int id);
    static void StoreLanguageCode(std::string_view a);  // a code without a number stores nothing

    const std::string& current_language() const { return m_CurrentLanguage; }
    const std::unordered_map<int, std::string>& database() const { return m_Database; }
    const std::shared_ptr<eng::TextAsset>& current_asset() const { return m_CurrentAsset; }

    LocalizationManager();

private:
    static std::unique_ptr<LocalizationManager> m_Instance;
    std::shared_ptr<eng::TextAsset> m_CurrentAsset;
    std::unordered_map<int, std::string> m_Database;
    std::string m_CurrentLanguage;  // empty: nothing loaded, the next load always reads
};

// "OnLanguageChange" to an object and all its descendants, no receiver required.
void broadcast_language_change(eng::GameObject& root);
// ...to every root object of every loaded scene and of the persistent scene.
void broadcast_language_change();

inline constexpr std::string_view kLanguageChangeMessage = "OnLanguageChange";

// ---------------------------------------------------------------------------------------------
// Display components. Their access to the control on their object goes through control_text() and
// set_control_text() (localization_controls.cpp). Without a control they keep the text in `shown_text`.

// Text id on the engine's own text control.
class LocalizedText : public eng::Behaviour {
public:
    int m_TextID = 0;  // 0: the control keeps its own text
    bool m_IsUpperCase = false;
    std::string m_DisplayText;       // the text last worked out
    std::string m_DisplayTextValue;  // put into the text's "{0}" when not empty

    void awake() override;
    void on_enable() override;
    void OnLanguageChange();
    void GetDisplayTextUpdate();  // refresh now

    // The control's side.
    std::string control_text() const;
    void set_control_text(const std::string& t);
    eng::Ref<eng::ui::Text> textUpdate;  // the text control on the same object
    std::string shown_text;               // the text, when the object has no control

    static void describe(eng::TypeBuilder<LocalizedText>& t);

private:
    void take_control();
};

// Text id on a widget-kit label, with an optional integer value and a suffix.
class LocalizedTextWEXEL : public eng::Behaviour {
public:
    int m_TextID = 0;
    bool isUpperCase = false;
    std::string suffix;         // appended after one space when not empty (never upper-cased)
    std::string m_DisplayText;  // the text last worked out

    void on_enable() override;
    void start() override;
    void OnLanguageChange();
    void GetDisplayText(int TextID, int missionParamater = -1);  // -1: no value
    void SetText(std::string text);

    // The label's side.
    std::string control_text() const;
    void set_control_text(const std::string& t);
    eng::Ref<eng::widget::Label> labelText;  // the label on the same object
    std::string shown_text;                   // the text, when the object has no label

    static void describe(eng::TypeBuilder<LocalizedTextWEXEL>& t);

private:
    void take_label();
};

// The start-up scene: settles the language, announces it, waits 3 s and loads "menu" with a progress
// bar (the fill of a widget-kit sprite, written through set_progress).
class Loading : public eng::Behaviour {
public:
    bool isApplicationLanguage1 = false;

    void on_enable() override;
    void start() override;
    eng::Routine LoadMenu();

    void set_progress(float fill);  // the progress sprite's fill amount
    eng::Ref<eng::widget::Sprite> progressSprite;
    float shown_progress = 0;       // the last progress shown

    static void describe(eng::TypeBuilder<Loading>& t);
};

}  // namespace shell
