// The persistent game controller and the keep-alive component.
//
// `RUzi.Skripty.GameController` lives for the whole run on the boot scene's controller object, next
// to `ScenePrefabs` (which must come first on that object: its scene-loaded handler builds the camera
// rig and anchor that SetPlayer aims). It tells the rest of the game which creature the player drives,
// that creature's session controller, whether a map ("Hra" ...) is loaded, and where the map's pieces
// are; in single-player it creates the stored creature on every map load.
//
//   auto* gc = RUzi::Skripty::GameController::Instance();      // null before the boot scene
//   if (gc && gc->IsLevel() && !gc->IsSessionFinished()) ...
//   if (gc->WasScreenChange()) return;  gc->OnScreenChange();   // one back-key press, one screen
#pragma once
#include <string>
#include <string_view>

#include "platform/engine.h"

class ScenePrefabs;
namespace shell {
class Session;
}

namespace eng {
template <class T> class TypeBuilder;
}

namespace RUzi::Skripty {

class GameController : public eng::Behaviour {
public:
    // The surviving controller; null when there is none (or it was destroyed).
    static GameController* Instance();

    // State (registered for "dump scene"; none of it is set by asset files).
    eng::Ref<ScenePrefabs> scenePrefabs;        // the builder on this object, taken at start
    bool isLevel = false;                       // the last loaded scene's name contains "Hra"
    eng::Ref<eng::GameObject> player;           // the current creature's root; empty once destroyed
    eng::Ref<eng::Behaviour> playerKozaSkript;  // its session controller (a shell::Session)
    bool sessionIsFinished = false;             // set by OnSessionEnd, cleared at every map load
    bool wasScreenChange = false;               // true inside the 0.1 s screen-change window
    bool isSoundEnabled = false;                // nothing sets it (the random-sound component reads it)

    eng::GameObject* Player() const { return player.get(); }
    eng::Behaviour* PlayerKozaskript() const { return playerKozaSkript.get(); }
    shell::Session* PlayerSession() const;  // the same controller as the session it runs; null without
    bool IsSessionFinished() const { return sessionIsFinished; }
    bool WasScreenChange() const { return wasScreenChange; }
    bool IsSoundEnabled() const { return isSoundEnabled; }
    bool IsLevel() const { return isLevel; }
    ScenePrefabs* GetScenePrefabs() const { return scenePrefabs.get(); }

    // Adopts a freshly created creature: aims the camera anchor at its last direct child tagged
    // "CameraAnchor" (else at the creature), switches the map camera on, finds its session controller.
    void SetPlayer(eng::GameObject* param);
    void OnSessionEnd() { sessionIsFinished = true; }
    // Loads the map after the active one: "Hra", "Hra 2" ... "Hra 19", "Hra" again.
    void NextLevel();
    // Opens the screen-change window now; it closes 0.1 s of real time later (also while paused).
    void OnScreenChange(bool open = true);

    // The map NextLevel goes to from `current`; empty when `current` does not end in a digit (and is
    // not "Hra"), which NextLevel logs and ignores.
    static std::string next_level_name(std::string_view current);
    // First character upper-cased (ASCII and the common Latin letters), the rest unchanged.
    static std::string upper_first(std::string_view s);

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;
    static void describe(eng::TypeBuilder<GameController>& t);

private:
    void on_scene_loaded(const std::string& scene_name);
    eng::Routine ScreenChangeWindow();
    int loaded_handler_ = 0;
};

// Drops the surviving controller (the engine's reset hook; the world it lived in is gone).
void reset_game_controller();

}  // namespace RUzi::Skripty

// Keep-alive: the first object carrying it survives scene loads; a later copy's object is destroyed.
class nenicit : public eng::Behaviour {
public:
    void start() override;
    static nenicit* instance();
    static void describe(eng::TypeBuilder<nenicit>& t);
};

// Drops the surviving keep-alive (the engine's reset hook).
void reset_keep_alive();
