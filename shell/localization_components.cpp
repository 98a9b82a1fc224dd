// The display components and the start-up loader.
#include "platform/describe.h"
#include "platform/prefs.h"
#include "shell/localization.h"
#include "shell/stored_keys.h"

namespace shell {

// ---------------------------------------------------------------------------------------------
// LocalizedText

void LocalizedText::awake() {
    // The control has to be found first: with id 0 the refresh reads its text from that control.
    take_control();
    GetDisplayTextUpdate();
}

// Works the text out again on every enable, so a table loaded while the object was off is picked
// up here.
void LocalizedText::on_enable() {
    take_control();
    GetDisplayTextUpdate();
}

void LocalizedText::OnLanguageChange() { GetDisplayTextUpdate(); }

void LocalizedText::GetDisplayTextUpdate() {
    // An id reads the table, creating it on first use; id 0 takes whatever the control already
    // shows as its source.
    std::string text = m_TextID != 0 ? LocalizationManager::Instance().GetText(m_TextID) : control_text();
    // Runs before line breaks are expanded, so "Level {0}" with the value "3" becomes "Level 3",
    // and a backslash-n inside the value is expanded as well.
    if (!m_DisplayTextValue.empty()) text = eng::format(text, m_DisplayTextValue);
    m_DisplayText = expand_line_breaks(text);
    // An id-less control keeps its own text; writing it back unchanged would only churn the layout.
    if (m_TextID == 0 && control_text() == m_DisplayText) return;
    if (m_DisplayText.empty()) set_control_text(std::string());
    else set_control_text(m_IsUpperCase ? eng::to_upper_invariant(m_DisplayText) : m_DisplayText);
}

void LocalizedText::describe(eng::TypeBuilder<LocalizedText>& t) {
    t.name("LocalizedText")
        .field("m_TextID", &LocalizedText::m_TextID)
        .field("m_IsUpperCase", &LocalizedText::m_IsUpperCase)
        .field("m_DisplayTextValue", &LocalizedText::m_DisplayTextValue)
        .field("textUpdate", &LocalizedText::textUpdate)
        .method("OnLanguageChange", &LocalizedText::OnLanguageChange)
        .method("GetDisplayTextUpdate", &LocalizedText::GetDisplayTextUpdate);
}

// ---------------------------------------------------------------------------------------------
// LocalizedTextWEXEL

void LocalizedTextWEXEL::on_enable() {
    // Finds the label before GetDisplayText, which for id 0 reads the label's own text.
    take_label();
    GetDisplayText(m_TextID, -1);
}

void LocalizedTextWEXEL::start() {
    take_label();
    GetDisplayText(m_TextID, -1);
}

void LocalizedTextWEXEL::OnLanguageChange() { GetDisplayText(m_TextID, -1); }

void LocalizedTextWEXEL::GetDisplayText(int TextID, int missionParamater) {
    // Kept so that a later language change or enable looks up the new id.
    m_TextID = TextID;
    std::string text = TextID != 0 ? LocalizationManager::Instance().GetText(TextID) : control_text();
    // Zero is a real value here: "Kills: {0}" with 0 gives "Kills: 0". Only -1 leaves the
    // placeholders untouched.
    if (missionParamater != -1) text = eng::format(text, missionParamater);
    m_DisplayText = expand_line_breaks(text);
    SetText(m_DisplayText);
}

void LocalizedTextWEXEL::SetText(std::string text) {
    // For id 0 the text usually came from the label itself. A label already reading "5 km" with
    // suffix "km" stops here; going on would make it "5 km km".
    if (m_TextID == 0 && control_text() == text) return;
    take_label();
    // Upper-casing comes before the suffix, so "Score" with suffix "pts" shows "SCORE pts". An
    // empty text with a suffix shows a space and the suffix.
    std::string shown = text.empty() ? std::string() : isUpperCase ? eng::to_upper_invariant(text) : std::move(text);
    if (!suffix.empty()) shown += " " + suffix;
    set_control_text(shown);
}

void LocalizedTextWEXEL::describe(eng::TypeBuilder<LocalizedTextWEXEL>& t) {
    t.name("LocalizedTextWEXEL")
        .field("m_TextID", &LocalizedTextWEXEL::m_TextID)
        .field("isUpperCase", &LocalizedTextWEXEL::isUpperCase)
        .field("suffix", &LocalizedTextWEXEL::suffix)
        .field("labelText", &LocalizedTextWEXEL::labelText)
        .method("OnLanguageChange", &LocalizedTextWEXEL::OnLanguageChange)
        .method("SetText", &LocalizedTextWEXEL::SetText);
}

// ---------------------------------------------------------------------------------------------
// Loading

void Loading::on_enable() {
    // Nonzero means the player picked a language, and then the stored one is loaded instead of the
    // device's.
    bool chosen = shell::keys::language_chosen.get() != 0;
    eng::log::info("Loading: device language " + std::string(eng::device::language_name(eng::device::language())) +
                   ", " + std::string(shell::keys::language_chosen.name()) + " " + (chosen ? "1" : "0"));
    isApplicationLanguage1 = chosen;
    // The table must be reloaded before the broadcast, since the receivers read their texts from
    // it while handling the message. Only this object and its descendants are told.
    LocalizationManager::Instance().ReloadLanguage(!isApplicationLanguage1);
    broadcast_language_change(game_object());
}

void Loading::start() { start_routine(LoadMenu(), "LoadMenu"); }

eng::Routine Loading::LoadMenu() {
    co_await eng::seconds(3);
    std::shared_ptr<eng::SceneLoad> load = eng::scenes::load_async("menu");
    // Without a load operation the routine ends here and the bar is never moved.
    if (!load) co_return;
    // The load finishes by replacing this scene, which ends this routine with it; the line is written
    // by the load itself.
    load->completed.add([](eng::AsyncOperation&) { eng::log::info("load done"); });
    // Copies the load's progress to the bar once per frame until it reports done.
    while (!load->done) {
        set_progress(load->progress);
        co_await eng::next_frame();
    }
    set_progress(1);
}

void Loading::describe(eng::TypeBuilder<Loading>& t) {
    t.name("Loading")
        .field("progressSprite", &Loading::progressSprite)
        .field("isApplicationLanguage1", &Loading::isApplicationLanguage1)
        .routine("LoadMenu", &Loading::LoadMenu);
}

}  // namespace shell
