// Time, the shared random generator, and the engine that runs frames.
//
// Frame order (Engine::step): input -> fixed steps (fixed_update, physics, contacts) -> update ->
// due delayed calls and routines -> late_update -> GUI and rendering -> end-of-frame routines ->
// deferred destruction -> a requested scene switch. Components run in creation order.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/math.h"

namespace eng {

class Transform;

// ---------------------------------------------------------------------------------------------
// Time

struct Time {
    static float delta_time();           // scaled frame time (fixed step inside fixed_update)
    static float unscaled_delta_time();
    static double time();                // scaled game time since start
    static double unscaled_time();
    static double realtime_since_startup();
    static float time_scale();
    static void set_time_scale(float s);  // 0 freezes scaled waits and fixed steps
    static uint64_t frame_count();
    static float fixed_delta_time();      // 0.02 s
    static int target_frame_rate();
    static void set_target_frame_rate(int fps);
    static bool in_fixed_step();
};

// ---------------------------------------------------------------------------------------------
// Shared random generator: the results depend only on the seed and the sequence of calls.

struct Random {
    static void init_state(uint32_t seed);
    static int range(int min, int max_exclusive);  // min when max <= min
    static float range(float min, float max_inclusive);
    static float value();  // [0, 1]
    static Vec3 inside_unit_sphere();
    static Vec3 on_unit_sphere();
    static Vec2 inside_unit_circle();
    static Quat rotation();
};

// ---------------------------------------------------------------------------------------------
// The engine: owns the objects, runs frames, and lets engine modules hook into the frame.

enum class Phase { Input, FixedStep, AfterUpdate, AfterLateUpdate, Render, EndOfFrame, SceneSwitch };

struct Engine {
    // A fresh world: every object destroyed, time at zero, the persistent scene empty, hooks kept.
    static void reset();
    // Runs one frame of the given unscaled length.
    static void step(float dt);
    static void step_frames(int n, float dt = 1.0f / 60.0f);
    static void run_for(double seconds, float dt = 1.0f / 60.0f);
    // Engine modules hook into the frame in a phase; hooks run in registration order.
    static void add_hook(Phase p, std::function<void()> fn);
    // Reset hooks: modules drop their state when the world is reset.
    static void add_reset_hook(std::function<void()> fn);
    // Parent hooks: modules hear that a transform moved under another parent (after the move), so
    // what they keep about its hierarchy (which body a collider belongs to) follows.
    static void add_parent_hook(void (*fn)(Transform&));
    static void application_pause(bool paused);
    static void quit();
    static bool quit_requested();
    static bool development_build();
    static void set_development_build(bool on);
};

}  // namespace eng
