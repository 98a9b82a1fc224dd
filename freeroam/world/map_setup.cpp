/*
 * Prepares a map when its scene loads and then keeps it supplied with food. typhry first picks the
 * object set for single-player or online play, then in start places the creature at a point from
 * SpawnController, applies the sound setting and begins the food drops. The spawn holder publishes
 * itself through a static Instance in its awake, which has to come before typhry's start for a
 * spawn point to be found. FPS, created from a template only when full shadows are on, measures
 * the frame rate for a limited time and may turn shadows off.
 */
#include "freeroam/world/map_setup.h"

#include <cmath>

#include "freeroam/world/life.h"
#include "freeroam/world/links.h"
#include "shell/skins.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "shell/stored_keys.h"

using namespace eng;

// ---------------------------------------------------------------------------------------------
// typhry

AudioSource* typhry::audio() const { return get_component<AudioSource>(); }

// Single-player only hides entry 0 and leaves entry 1 as the scene has it; online sets both and
// silences this object's audio source. Missing entries are tolerated.
void typhry::awake() {
    if (shell::keys::single_player()) {
        if (!MPObjekty.empty() && MPObjekty[0]) MPObjekty[0]->set_active(false);
    } else {
        if (MPObjekty.size() > 0 && MPObjekty[0]) MPObjekty[0]->set_active(true);
        else log::info("MPObjekty[0] reference issue");
        if (MPObjekty.size() > 1 && MPObjekty[1]) MPObjekty[1]->set_active(false);
        else log::info("MPObjekty[1] reference issue");
        if (AudioSource* a = audio()) a->set_enabled(false);
    }
    // The watchdog's only remedy is to drop shadows, so it is created only where they are fully
    // on.
    if (quality::shadows() == ShadowQuality::All && FPS)
        instantiate(*FPS, transform().position(), Quat::identity());
}

void typhry::start() {
    bool single = shell::keys::single_player();
    if (single) {
        GameObject* dino = freeroam::world::player();
        Transform* spawn = SpawnController::Instance ? SpawnController::Instance->GetRandom() : nullptr;
        if (dino) {
            // The pose is set before the creature is activated, so it does not first appear at its
            // old place.
            if (spawn) {
                dino->transform().set_position(spawn->position());
                dino->transform().set_rotation(spawn->rotation());
            } else {
                log::warning(describe_self() + ": no spawn point, the creature stays where it is");
            }
            dino->set_active(true);
            SkinManager::TryChangeSkin(dino);
        }
    }
    // Only a stored 1 means sound on; any other value mutes.
    isSoundEnebled = shell::keys::sound.get() == 1;
    if (AudioSource* a = audio()) a->mute = !isSoundEnebled;
    if (!single) return;
    // Rebuilt from GrandChild's children, so points listed in the asset are dropped.
    bodyNaZradlo.clear();
    if (GrandChild)
        for (Transform* ch : GrandChild->children()) bodyNaZradlo.emplace_back(ch);
    // Drawn once, from 15 to 69, and kept for the whole map: with 40, food drops at 1, 41 and 81
    // seconds.
    int every = Random::range(15, 70);
    invoke_repeating("zradlo", 1.0f, static_cast<float>(every));
}

void typhry::zradlo() {
    if (!shell::keys::single_player()) return;
    if (bodyNaZradlo.empty() || !CatMealSP) return;  // nothing to drop, or nowhere to drop it
    Transform* point = bodyNaZradlo[Random::range(0, static_cast<int>(bodyNaZradlo.size()))].get();
    // A point destroyed since start reads as empty; that drop is skipped and the next one draws
    // again.
    if (!point) return;
    Vec3 p = point->position() + Vec3(static_cast<float>(Random::range(-1, 1)), 1.5f,
                                      static_cast<float>(Random::range(-1, 1)));
    instantiate(*CatMealSP, p, Quat::identity());
}

void typhry::pause() { log::error("TODO update new changes"); }

void typhry::menu() {
    log::error(describe_self() + " menu() - do not use anymore");
    scenes::load(1);
}

void typhry::dalsiLevel() { log::error(describe_self() + " dalsilevel() - Use UIRootController instead"); }

void typhry::describe(TypeBuilder<typhry>& t) {
    t.name("typhry")
        .field("MPObjekty", &typhry::MPObjekty)
        .field("CatMealSP", &typhry::CatMealSP)
        .field("bodyNaZradlo", &typhry::bodyNaZradlo)
        .field("GrandChild", &typhry::GrandChild)
        .field("FPS", &typhry::FPS)
        .field("isSoundEnebled", &typhry::isSoundEnebled)
        .method("zradlo", &typhry::zradlo)
        .method("pause", &typhry::pause)
        .method("menu", &typhry::menu)
        .method("dalsiLevel", &typhry::dalsiLevel);
}

// ---------------------------------------------------------------------------------------------
// SpawnController

Ref<SpawnController> SpawnController::Instance;

void SpawnController::awake() {
    // The first holder wins. A later one removes its whole object and returns before touching
    // Instance or points; if the earlier holder is gone, the new one takes over.
    if (Instance && Instance.get() != this) {
        destroy(&game_object());
        return;
    }
    Instance = this;
    points.clear();
    for (Transform* ch : transform().children()) points.emplace_back(ch);
}

// Reads the children directly rather than points, which is a snapshot from awake, so children
// added later can be drawn too.
Transform* SpawnController::GetRandom() const {
    int n = transform().child_count();
    if (n == 0) return nullptr;
    return transform().child(Random::range(0, n));
}

// Zero is also a valid place, so a caller that must tell "no point" apart should use GetRandom.
Vec3 SpawnController::GetRandomPosition() const {
    Transform* t = GetRandom();
    return t ? t->position() : Vec3();
}

void SpawnController::describe(TypeBuilder<SpawnController>& t) {
    t.name("SpawnController").field("points", &SpawnController::points);
}

// ---------------------------------------------------------------------------------------------
// FPS

int FPS::whole_frame_rate(int frames, double seconds) {
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (!(seconds > 0) || frames <= 0) return 0;
    // Frame times add up with rounding errors: 120 frames of 1/60 s come to a hair over 2 s, and a
    // plain whole part would read 59, or 4 at exactly 5 frames a second (and cost the shadows). A
    // thousandth of a frame of slack keeps a steady rate whole; a rate truly below 5 still reads 4.
    return static_cast<int>(std::floor(frames / seconds + 1e-3));
}

void FPS::start() {
    timeleft = updateInterval;
    window_time_ = 0;
    window_frames_ = 0;
    start_routine(stop_after_a_while(), "stop_after_a_while");
}

// Ends the watch after 45 seconds even if the rate was always good; shadows then stay as they are.
Routine FPS::stop_after_a_while() {
    co_await seconds(45);
    set_enabled(false);
}

void FPS::update() {
    timeleft -= Time::delta_time();
    // The interval runs on game time but the rate is measured in real time. At half speed a
    // 2-second interval lasts 4 real seconds, and the frames are divided by those 4.
    window_time_ += Time::unscaled_delta_time();
    ++window_frames_;
    if (timeleft > 0) return;
    // A window without measured time keeps the previous rate.
    if (window_time_ > 0) avgFrameRate = whole_frame_rate(window_frames_, window_time_);
    timeleft = updateInterval;
    window_time_ = 0;
    window_frames_ = 0;
    // Nine frames in 2 seconds are 4.5, read as 4, and shadows go; ten frames read 5 and they
    // stay. Without optimalizace the rate is only measured. After acting, the watchdog switches
    // itself off.
    if (avgFrameRate <= 4 && optimalizace) {
        quality::set_shadows(ShadowQuality::Disable);
        set_enabled(false);
    }
}

void FPS::describe(TypeBuilder<FPS>& t) {
    t.name("FPS")
        .field("updateInterval", &FPS::updateInterval)
        .field("timeleft", &FPS::timeleft)
        .field("optimalizace", &FPS::optimalizace)
        .field("avgFrameRate", &FPS::avgFrameRate);
}
