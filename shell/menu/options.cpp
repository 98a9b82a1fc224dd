/*
 * Keeps the player's sound, language and quality choices in stored keys and applies them to the
 * running program. The options screen first mirrors the keys into its widgets without triggering
 * them; after that, clicks on the switches write a key and pass the change on to the sound
 * controller. That controller reacts to scene loads: it stops the music, picks a clip, waits in a
 * routine and only then reads the keys, so a switch changed during the wait still counts. Two
 * smaller components measure the memory, which also feeds the texture limit on quality changes,
 * and play one random clip at start.
 */
#include "shell/menu/options.h"

#include <cmath>

#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "shell/game_controller.h"
#include "shell/menu/menu_rules.h"
#include "shell/menu/menuskript.h"
#include "shell/small_pieces.h"
#include "shell/stored_keys.h"

namespace rules = shell::menu_rules;

// ---------------------------------------------------------------------------------------------
// UIOptionsController

void UIOptionsController::start() {
    // Only empty references are searched for, so one assigned beforehand is kept.
    if (!_menuskript) _menuskript = eng::find_object_of_type<menuskript>();
    if (!soundController) soundController = eng::find_object_of_type<SoundController>();
    // The toggles mirror the stored switches; mirroring must not store anything back.
    if (musicToggle) musicToggle->set_is_on_without_notify(shell::keys::music.get() == 1);
    if (soundToggle) soundToggle->set_is_on_without_notify(shell::keys::sound.get() == 1);
    HighlightLanguage(shell::keys::language.get());
    float stored = shell::keys::quality_level.get(0.5f);
    // The fallback 0.5 is the middle step: (3 - 1) * 0.25 = 0.5. A non-finite number must be
    // replaced before the conversion to a slider position.
    if (!std::isfinite(stored)) stored = 0.5f;
    if (qualitySlider) {
        qualitySlider->set_value_without_notify(rules::quality_slider_from_stored(stored));
        // Setting the slider without notification runs no handler, so the level, the texture limit
        // and the percent text are applied by this direct call. It reads the value back from the
        // slider, so that what is applied matches what is shown.
        OnQualitySliderChange(qualitySlider->value);
    } else {
        OnQualitySliderChange(rules::quality_slider_from_stored(stored));
    }
}

// Closing makes the screen inactive, so a key still held on the next frame does not close it a
// second time.
void UIOptionsController::update() {
    // Only an open screen closes: closing a closed one would show objects another panel hid.
    if (eng::input::get_key("Escape") && settingsScreen && settingsScreen->active_self()) OnSettingsClose();
}

void UIOptionsController::on_application_quit() {
    // Both switches are set before the save, so the written preferences already hold the reset
    // values.
    shell::keys::music.set(1);
    shell::keys::sound.set(1);
    eng::prefs::save();
}

void UIOptionsController::OnSettingsOpen() {
    if (settingsScreen) settingsScreen->set_active(true);
    EnableOthers(false);
}

void UIOptionsController::OnSettingsClose() {
    if (settingsScreen) settingsScreen->set_active(false);
    EnableOthers(true);
}

// Earlier active states are not remembered: opening passes false and hides each listed object,
// closing passes true and shows each of them. Empty references are skipped.
void UIOptionsController::EnableOthers(bool key) {
    for (auto& o : objectsToHide)
        if (o) o->set_active(key);
}

void UIOptionsController::DisplaySettingsButton(bool key) {
    if (settingsButton) settingsButton->set_active(key);
}

// The key is written even with no sound controller present; SceneMusic reads the same key once its
// wait is over.
void UIOptionsController::OnMusicClick(bool on) {
    shell::keys::music.set(on ? 1 : 0);
    if (soundController) soundController->EnableMusic(on);
}

void UIOptionsController::OnSoundClick(bool on) {
    shell::keys::sound.set(on ? 1 : 0);
    if (soundController) soundController->EnableSound(on);
}

// The index in the list is the language number, so an empty slot must keep its place. With three
// buttons and id 1 the alphas become 0.3, 1.0, 0.3; an id outside the list dims them all.
void UIOptionsController::HighlightLanguage(int id) {
    for (size_t i = 0; i < languageButtonImages.size(); ++i)
        if (auto* img = languageButtonImages[i].get()) img->set_alpha(static_cast<int>(i) == id ? 1.0f : 0.3f);
}

// The highlight changes at once, while the language itself is handed to the main menu; this method
// writes no key.
void UIOptionsController::OnLanguageClick(int id) {
    HighlightLanguage(id);
    if (_menuskript) _menuskript->SetLanguage(id);
    else eng::log::warning("options: no main menu to take the language");
}

// Shared by GetMemory and the quality slider. When the rule gives no limit for the size, the
// current one stays.
void apply_texture_limit_for_memory(int megabytes) {
    if (auto limit = rules::texture_limit_for_memory(megabytes)) eng::quality::set_master_texture_limit(*limit);
}

void UIOptionsController::OnQualitySliderChange(float value) {
    // Converting NaN or infinity to int is undefined behaviour, so such a value becomes the middle
    // step 3 first.
    if (!std::isfinite(value)) value = 3;
    // Without a measured memory size the texture limit stays as it is (0 would mean quarter size).
    if (shell::keys::memory.stored()) apply_texture_limit_for_memory(shell::keys::memory.get());
    // The cast drops the fraction: a slider at 3.7 sets level 3.
    eng::quality::set_level(static_cast<int>(value));
    float stored = rules::quality_stored_value(value);
    shell::keys::quality_level.set(stored);
    if (textQualityValue) textQualityValue->set_text(rules::quality_percent_text(stored));
}

void UIOptionsController::describe(eng::TypeBuilder<UIOptionsController>& t) {
    t.name("UIOptionsController")
        .field("settingsScreen", &UIOptionsController::settingsScreen)
        .field("languageButtonImages", &UIOptionsController::languageButtonImages)
        .field("settingsButton", &UIOptionsController::settingsButton)
        .field("textQualityValue", &UIOptionsController::textQualityValue)
        .field("qualitySlider", &UIOptionsController::qualitySlider)
        .field("musicToggle", &UIOptionsController::musicToggle)
        .field("soundToggle", &UIOptionsController::soundToggle)
        .field("objectsToHide", &UIOptionsController::objectsToHide)
        .field("_menuskript", &UIOptionsController::_menuskript)
        .field("soundController", &UIOptionsController::soundController)
        .method("OnSettingsOpen", &UIOptionsController::OnSettingsOpen)
        .method("OnSettingsClose", &UIOptionsController::OnSettingsClose)
        .method("OnMusicClick", &UIOptionsController::OnMusicClick)
        .method("OnSoundClick", &UIOptionsController::OnSoundClick)
        .method("OnLanguageClick", &UIOptionsController::OnLanguageClick)
        .method("OnQualitySliderChange", &UIOptionsController::OnQualitySliderChange)
        .method("DisplaySettingsButton", &UIOptionsController::DisplaySettingsButton)
        .method("EnableOthers", &UIOptionsController::EnableOthers);
}

// ---------------------------------------------------------------------------------------------
// SoundController

namespace {
// Removes all trailing slashes, so "Music/Levels/" becomes "Music/Levels" for the folder load,
// while SceneMusic needs the slash to append a clip number. An empty string stays empty.
std::string folder_of(std::string p) {
    while (!p.empty() && p.back() == '/') p.pop_back();
    return p;
}
}  // namespace

void SoundController::awake() {
    // A positive stored count skips loading the whole folder. When no clips are found nothing is
    // stored, so the next awake looks again.
    if (eng::prefs::get_int(playerPrefsId, 0) <= 0) {
        auto clips = eng::Resources::load_all<eng::AudioClip>(folder_of(path));
        if (clips.empty()) eng::log::warning("SoundController: no music clips under '" + path + "'");
        else eng::prefs::set_int(playerPrefsId, static_cast<int>(clips.size()));
    }
    musicAudioSource = get_component<eng::AudioSource>();
    clipsCount = eng::prefs::get_int(playerPrefsId, 0);
}

void SoundController::on_enable() {
    // A non-zero handler means already listening; a second registration would run OnSceneLoaded
    // twice for each load.
    if (loaded_handler_) return;
    loaded_handler_ = eng::scenes::on_loaded([this](eng::Scene&, eng::LoadSceneMode) { OnSceneLoaded(); }, this);
}

void SoundController::on_disable() {
    if (loaded_handler_) eng::scenes::remove_on_loaded(loaded_handler_);
    // Zero marks the handler as gone, which lets the next on_enable register again.
    loaded_handler_ = 0;
}

bool SoundController::duplicate() const {
    // A copy that the keep-alive component is about to remove must not touch the switches.
    auto* keep = get_component<nenicit>();
    // True only when another keep-alive instance exists. Without that component, or before an
    // instance is set, this controller counts as the real one.
    return keep && nenicit::instance() && nenicit::instance() != keep;
}

void SoundController::start() {
    if (duplicate()) {
        // The copy stops listening too, so a later scene load does not make it start music of its
        // own.
        on_disable();
        return;
    }
    shell::keys::music.set(1);
    shell::keys::sound.set(1);
    // The scene this controller arrived with was loaded before it could listen.
    if (!handled_a_load_) OnSceneLoaded();
}

void SoundController::OnSceneLoaded() {
    handled_a_load_ = true;
    if (musicAudioSource && musicAudioSource->is_playing()) musicAudioSource->stop();
    // A routine from the previous scene may still be in its wait; left running, it would start
    // music in the new scene as well.
    stop_routine("SceneMusic");
    start_routine(SceneMusic(), "SceneMusic");
}

eng::Routine SoundController::SceneMusic() {
    // Dropping the old clip first means that with a count of 0 EnableMusic(true) finds no clip and
    // plays nothing.
    musicAudioClip.reset();
    // Clips are named by number from 0, and the upper bound is exclusive: a count of 4 gives
    // "Music/Levels/0" to "Music/Levels/3".
    if (clipsCount > 0)
        musicAudioClip = eng::Resources::load<eng::AudioClip>(path + std::to_string(eng::Random::range(0, clipsCount)));
    // The list is a snapshot: a source created after this point is not reached by EnableSound
    // until the next scene load rebuilds it.
    soundAudioSources.clear();
    for (auto* s : eng::find_objects_of_type<eng::AudioSource>(false)) soundAudioSources.emplace_back(s);
    co_await eng::end_of_frame();
    auto* gc = RUzi::Skripty::GameController::Instance();
    // In a level with sound on, the music waits three seconds more. With sound off, or outside a
    // level, it starts after the end of the frame.
    if (gc && gc->IsLevel() && shell::keys::sound.get() == 1) co_await eng::seconds(3);
    EnableMusic(shell::keys::music.get() == 1);
    EnableSound(shell::keys::sound.get() == 1);
}

// Switching off stops the source but keeps the chosen clip, so switching on again plays the same
// one from its start.
void SoundController::EnableMusic(bool key) {
    if (!musicAudioSource) return;
    if (!key) {
        musicAudioSource->stop();
    } else if (musicAudioClip) {
        musicAudioSource->clip = musicAudioClip;
        musicAudioSource->play();
    }
}

void SoundController::EnableSound(bool key) {
    for (auto& r : soundAudioSources) {
        auto* s = r.get();
        // The music source can be in the snapshot as well; skipping it keeps the sound switch from
        // silencing the music. Sources destroyed since the snapshot read as null.
        if (!s || s == musicAudioSource.get()) continue;
        s->mute = !key;
        s->volume = key ? 1.0f : 0.0f;
    }
}

void SoundController::describe(eng::TypeBuilder<SoundController>& t) {
    t.name("SoundController")
        .field("musicAudioSource", &SoundController::musicAudioSource)
        .field("musicAudioClip", &SoundController::musicAudioClip)
        .field("path", &SoundController::path)
        .field("clipsCount", &SoundController::clipsCount)
        .field("playerPrefsId", &SoundController::playerPrefsId)
        .method("EnableMusic", &SoundController::EnableMusic)
        .method("EnableSound", &SoundController::EnableSound);
}

// ---------------------------------------------------------------------------------------------
// GetMemory, RandomSound

void GetMemory::start() {
    memory = eng::device::memory_mb();
    // The size is stored so that OnQualitySliderChange can apply the same limit later without
    // measuring again.
    shell::keys::memory.set(memory);
    apply_texture_limit_for_memory(memory);
}

void GetMemory::describe(eng::TypeBuilder<GetMemory>& t) { t.name("GetMemory").field("memory", &GetMemory::memory); }

void RandomSound::start() {
    if (!audio) audio = get_component<eng::AudioSource>();
    // An empty list must return here, since there would be no valid index to draw.
    if (!audio || zvuky.empty()) return;
    audio->clip = zvuky[eng::Random::range(0, static_cast<int>(zvuky.size()))];
    auto* gc = RUzi::Skripty::GameController::Instance();
    // The clip is assigned in either case, but it plays only if a game controller exists and
    // reports sound as enabled.
    if (gc && gc->IsSoundEnabled()) audio->play();
}

void RandomSound::describe(eng::TypeBuilder<RandomSound>& t) {
    t.name("RandomSound").field("zvuky", &RandomSound::zvuky).field("audio", &RandomSound::audio);
}
