// The options screen (`UIOptionsController`: music and sound switches, language buttons, the quality
// slider of five steps), the level music and the sound switch (`SoundController`), the memory probe
// that lowers the texture resolution on small devices (`GetMemory`) and `RandomSound`.
//
// Stored keys: "music" and "sound" (1 on, 0 off; both back to 1 whenever the sound controller starts
// and when the app quits), "SetQualityLevel" (0..1, the slider step minus one times 0.25), "ram" (MB),
// "LevelClipsCount" (the number of clips under "Music/Levels/", counted once).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
class AudioClip;
class AudioSource;
namespace ui {
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace ui
}  // namespace eng

class menuskript;
class SoundController;

class UIOptionsController : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> settingsScreen;
    std::vector<eng::Ref<eng::ui::Image>> languageButtonImages;  // one per language number
    eng::Ref<eng::GameObject> settingsButton;
    eng::Ref<eng::ui::Text> textQualityValue;
    eng::Ref<eng::ui::Slider> qualitySlider;  // 1..5
    eng::Ref<eng::ui::Toggle> musicToggle;
    eng::Ref<eng::ui::Toggle> soundToggle;
    std::vector<eng::Ref<eng::GameObject>> objectsToHide;  // hidden while the screen is open
    eng::Ref<menuskript> _menuskript;
    eng::Ref<SoundController> soundController;

    void start() override;
    void update() override;
    void on_application_quit() override;

    void OnSettingsOpen();
    void OnSettingsClose();
    void OnMusicClick(bool on);
    void OnSoundClick(bool on);
    void OnLanguageClick(int id);
    void OnQualitySliderChange(float value);
    void DisplaySettingsButton(bool key);
    void EnableOthers(bool key);
    void HighlightLanguage(int id);  // the chosen button at full alpha, the others at 0.3

    static void describe(eng::TypeBuilder<UIOptionsController>& t);
};

// The texture-resolution rule for a memory size in MB (see shell/menu/menu_rules.h).
void apply_texture_limit_for_memory(int megabytes);

class SoundController : public eng::Behaviour {
public:
    eng::Ref<eng::AudioSource> musicAudioSource;
    std::shared_ptr<eng::AudioClip> musicAudioClip;  // the clip chosen for the scene
    std::string path = "Music/Levels/";
    int clipsCount = 0;
    std::string playerPrefsId = "LevelClipsCount";
    std::vector<eng::Ref<eng::AudioSource>> soundAudioSources;  // the scene's sources at its load

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;

    void EnableMusic(bool key);
    void EnableSound(bool key);
    // What a scene load does: stop the music, then choose and start the scene's music.
    void OnSceneLoaded();

    static void describe(eng::TypeBuilder<SoundController>& t);

private:
    eng::Routine SceneMusic();
    bool duplicate() const;
    int loaded_handler_ = 0;
    bool handled_a_load_ = false;
};

class GetMemory : public eng::Behaviour {
public:
    int memory = 0;  // MB
    void start() override;
    static void describe(eng::TypeBuilder<GetMemory>& t);
};

class RandomSound : public eng::Behaviour {
public:
    std::vector<std::shared_ptr<eng::AudioClip>> zvuky;
    eng::Ref<eng::AudioSource> audio;
    void start() override;
    static void describe(eng::TypeBuilder<RandomSound>& t);
};
