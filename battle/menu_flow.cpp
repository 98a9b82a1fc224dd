/*
 * Keeps music going across scene loads and moves the player between scenes. One music object
 * registers itself in `_instance`, survives loads, and removes itself once the scene "menu" is
 * active; a second copy drops out in awake and stays quiet through `duplicate_`. The other
 * behaviours are small handlers for buttons, panels and start-up that mostly end in
 * `scenes::load`. The pause panel depends on the battle code: it restores the speed kept in
 * `CharacterPlacement::TimeScale`.
 */
#include "battle/menu_flow.h"

#include <algorithm>

#include "battle/placement.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace eng;

// ---------------------------------------------------------------------------------------------
// MusicPlayer

void MusicPlayer::awake() {
    audio = get_component<AudioSource>();
    // A registered player that is already being destroyed does not count, so a new one can take
    // over from it.
    if (MusicPlayer* other = _instance.get(); other && other != this && !other->is_destroying()) {
        // The flag makes start, test and scene_loaded return early while the object still exists.
        // Leaving before the subscription below keeps `loaded_id_` at 0, so on_destroy has nothing
        // to remove.
        duplicate_ = true;
        destroy(&game_object());
        return;
    }
    _instance = this;
    if (!game_object().transform().parent()) dont_destroy_on_load(game_object());
    loaded_id_ = scenes::on_loaded([this](Scene&, LoadSceneMode) { scene_loaded(); }, this);
}

void MusicPlayer::start() {
    if (duplicate_) return;
    if (AudioSource* a = audio.get(); a && IgnoreListenerVolume) a->ignore_listener_volume = true;
    if (klipy.empty()) log::warning("MusicPlayer on " + game_object().name() + " has no clips: no music");
    play_from(klipy.size());
    invoke_repeating("test", 1, 3);
}

void MusicPlayer::on_destroy() {
    if (loaded_id_) scenes::remove_on_loaded(loaded_id_);
    loaded_id_ = 0;
}

// Draws at random from the first `count` clips. The count is cut to the list, so the 6 passed by
// test picks among indices 0 to 3 when there are four clips; an empty list plays nothing.
void MusicPlayer::play_from(size_t count) {
    AudioSource* a = audio.get();
    count = std::min(count, klipy.size());
    if (!a || count == 0) return;
    a->clip = klipy[static_cast<size_t>(Random::range(0, static_cast<int>(count)))];
    a->play();
}

void MusicPlayer::test() {
    if (duplicate_) return;
    if (AudioSource* a = audio.get(); a && !a->is_playing()) play_from(6);
}

void MusicPlayer::scene_loaded() {
    if (duplicate_ || is_destroying()) return;
    // Without the cancel, each load could add one more repeating check.
    cancel_invoke("test");
    invoke_repeating("test", 1, 3);
    play_from(klipy.size());
    // Tests the active scene, not the one just loaded.
    if (scenes::active().name == "menu") destroy(&game_object());
}

void MusicPlayer::describe(TypeBuilder<MusicPlayer>& t) {
    t.name("MusicPlayer")
        .field("IgnoreListenerVolume", &MusicPlayer::IgnoreListenerVolume)
        .field("klipy", &MusicPlayer::klipy)
        .method("test", &MusicPlayer::test);
}

// ---------------------------------------------------------------------------------------------
// PauseMenu

void PauseMenu::on_enable() { Time::set_time_scale(0); }
// Puts back the chosen speed rather than 1: a battle at 1.5 resumes at 1.5.
void PauseMenu::on_disable() { Time::set_time_scale(CharacterPlacement::TimeScale); }
void PauseMenu::ResumeGame() { game_object().set_active(false); }
void PauseMenu::QuitGame() { scenes::load("ZTShop"); }

void PauseMenu::describe(TypeBuilder<PauseMenu>& t) {
    t.name("PauseMenu").method("ResumeGame", &PauseMenu::ResumeGame).method("QuitGame", &PauseMenu::QuitGame);
}

// ---------------------------------------------------------------------------------------------
// GoToSceneButton

void GoToSceneButton::on_enable() {
    auto* b = get_component<ui::Button>();
    if (!b) return;
    // Remembered so that on_disable takes the listener off the same button; otherwise each
    // enabling would add another load per click.
    button_ = b;
    listener_ = b->on_click.add_listener([this] { OnClick(); });
}

void GoToSceneButton::on_disable() {
    if (auto* b = dynamic_cast<ui::Button*>(button_.get()); b && listener_) b->on_click.remove_listener(listener_);
    listener_ = 0;
    button_.reset();
}

void GoToSceneButton::OnClick() { scenes::load(SceneName); }

void GoToSceneButton::describe(TypeBuilder<GoToSceneButton>& t) {
    t.name("GoToSceneButton").field("SceneName", &GoToSceneButton::SceneName).method("OnClick", &GoToSceneButton::OnClick);
}

// ---------------------------------------------------------------------------------------------
// BackToMenu

void BackToMenu::back() {
    if (Animator* a = transition.get()) a->set_trigger("fade");
    start_routine(fade_then_load(), "fade_then_load");
}

// The half second leaves time for the fade; without an animator the load still happens.
Routine BackToMenu::fade_then_load() {
    co_await seconds(0.5);
    scenes::load(0);
}

void BackToMenu::describe(TypeBuilder<BackToMenu>& t) {
    t.name("BackToMenu").field("transition", &BackToMenu::transition).method("back", &BackToMenu::back);
}

// ---------------------------------------------------------------------------------------------
// InitController

void InitController::start() {
    screen::set_sleep_timeout(screen::kNeverSleep);
    Time::set_target_frame_rate(60);
    int w = screen::width(), h = screen::height();
    // The limit applies to the width: 2560x1440 becomes 1920x1080, while a width within the limit
    // is left alone.
    int target = w > h ? 1920 : 1080;
    if (w > target) screen::set_resolution(target, static_cast<int>(static_cast<float>(h) / static_cast<float>(w) * target), true);
    scenes::load("Levels");
}

void InitController::describe(TypeBuilder<InitController>& t) { t.name("InitController"); }
