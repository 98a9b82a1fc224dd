// The battle mode's scene flow pieces: the music that plays across the battle scenes and ends when
// the main menu loads, the battle's pause panel, a button that loads a named scene, the fade back to
// the first scene of the build, and the start-up display settings before the level map.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/engine.h"

class MusicPlayer : public eng::Behaviour {
public:
    bool IgnoreListenerVolume = true;
    std::vector<std::shared_ptr<eng::AudioClip>> klipy;
    eng::Ref<eng::AudioSource> audio;
    static inline eng::Ref<MusicPlayer> _instance;  // the surviving player

    void awake() override;
    void start() override;
    void on_destroy() override;
    void test();  // every 3 s: a new clip when nothing plays
    static void describe(eng::TypeBuilder<MusicPlayer>& t);

private:
    void play_from(size_t count);
    void scene_loaded();
    bool duplicate_ = false;
    int loaded_id_ = 0;
};

// While enabled the game's clock stands still; disabled, it runs at the battle's chosen speed.
class PauseMenu : public eng::Behaviour {
public:
    void on_enable() override;
    void on_disable() override;
    void ResumeGame();
    void QuitGame();
    static void describe(eng::TypeBuilder<PauseMenu>& t);
};

class GoToSceneButton : public eng::Behaviour {
public:
    std::string SceneName;
    void on_enable() override;
    void on_disable() override;
    void OnClick();
    static void describe(eng::TypeBuilder<GoToSceneButton>& t);

private:
    int listener_ = 0;
    eng::Ref<eng::Component> button_;
};

class BackToMenu : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> transition;
    void back();  // fade, then the scene at build index 0
    static void describe(eng::TypeBuilder<BackToMenu>& t);

private:
    eng::Routine fade_then_load();
};

class InitController : public eng::Behaviour {
public:
    void start() override;
    static void describe(eng::TypeBuilder<InitController>& t);
};
