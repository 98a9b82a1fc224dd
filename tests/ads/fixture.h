// Shared set-up for the adverts tests: every module and game type registered, a fresh preference
// store in a temporary data folder, the simulated ad service at its defaults, and the small build
// list of tests/ads/assets (empty scenes named as the game's).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/services.h"
#include "platform/ads.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace ads_test {
namespace fs = std::filesystem;

inline constexpr float kFrame = 1.0f / 60.0f;

struct AdsTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dino::register_modules();
        static int n = 0;
        dir = fs::temp_directory_path() / ("dino-ads-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
        eng::Resources::set_root(DINO_TEST_DIR "/assets");
        eng::Resources::clear_cache();
        eng::data_dir::set(dir);
        eng::prefs::close();
        eng::prefs::open(dir / "prefs.sqlite");
        eng::device::restore_defaults();
        eng::ads::restore_defaults();
        eng::Engine::reset();
        eng::Engine::set_development_build(false);
        eng::log::set_echo(std::getenv("DINO_TEST_LOG") != nullptr);  // DINO_TEST_LOG=1 shows the log
        eng::log::clear();
    }
    void TearDown() override {
        eng::Time::set_time_scale(1);
        eng::Engine::reset();
        eng::Engine::set_development_build(false);
        eng::prefs::close();
        eng::device::restore_defaults();
        eng::ads::restore_defaults();
        eng::Resources::set_root(DINO_SOURCE_ASSETS);
        eng::Resources::clear_cache();
        eng::log::set_echo(true);
        fs::remove_all(dir);
    }
    static void frames(int n) { eng::Engine::step_frames(n, kFrame); }
    static void run(double seconds) { eng::Engine::run_for(seconds, kFrame); }
    static int shown(const char* placement) { return eng::ads::count(placement, "shown"); }
};

}  // namespace ads_test
