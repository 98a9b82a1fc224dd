// Map scene set-up: the per-map component `typhry` (creature spawn, skin, food drops, the single-player
// and online object pair, the frame-rate watchdog), the spawn-point holder `SpawnController`, the
// watchdog `FPS`. `InstantiateFromResources` (the chosen human pair and their ragdolls) is the shell's.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scenes.h"
#include "shell/instantiate_from_resources.h"

namespace eng {
template <class T> class TypeBuilder;
class AudioSource;
}  // namespace eng

class typhry : public eng::Behaviour {
public:
    // [0] the online objects, hidden in single-player; [1] the single-player objects, hidden online.
    std::vector<eng::Ref<eng::GameObject>> MPObjekty;
    std::shared_ptr<eng::Template> CatMealSP;          // the food item template
    std::vector<eng::Ref<eng::Transform>> bodyNaZradlo;  // food points, the children of GrandChild
    eng::Ref<eng::Transform> GrandChild;
    std::shared_ptr<eng::Template> FPS;                // the watchdog template
    bool isSoundEnebled = false;

    void awake() override;
    void start() override;

    void zradlo();      // one food drop
    void pause();       // old buttons' handlers, kept so old scenes still load
    void menu();
    void dalsiLevel();

    static void describe(eng::TypeBuilder<typhry>& t);

private:
    eng::AudioSource* audio() const;
};

class SpawnController : public eng::Behaviour {
public:
    static eng::Ref<SpawnController> Instance;
    std::vector<eng::Ref<eng::Transform>> points;

    void awake() override;
    eng::Transform* GetRandom() const;     // a random direct child, counted now; null without any
    eng::Vec3 GetRandomPosition() const;   // zero without any point
    const std::vector<eng::Ref<eng::Transform>>& GetPoints() const { return points; }

    static void describe(eng::TypeBuilder<SpawnController>& t);
};

// Switches the engine's shadows off on a device that cannot keep 5 frames per second.
class FPS : public eng::Behaviour {
public:
    float updateInterval = 2;
    float timeleft = 0;
    bool optimalizace = false;
    int avgFrameRate = 0;

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<FPS>& t);

    // The whole frames per second of a window: its frames over its length, rounding errors aside.
    static int whole_frame_rate(int frames, double seconds);

private:
    eng::Routine stop_after_a_while();
    // The rate is averaged over the whole window, so one slow frame does not decide.
    double window_time_ = 0;
    int window_frames_ = 0;
};

