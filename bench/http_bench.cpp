// The downloader's cost per frame (idle, and with 8 transfers waiting on a slow local server) and
// the longest frame of a boot that downloads the sample promotion.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/promotion_server.h"
#include "app/services.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/menu/menu_settings.h"

namespace {

void BM_HttpPollIdle(benchmark::State& st) {
    eng::register_http_module();
    for (auto _ : st) eng::http::poll();
}
BENCHMARK(BM_HttpPollIdle);

void BM_HttpPollEightSlowTransfers(benchmark::State& st) {
    eng::register_http_module();
    dino::PromotionServer server;
    server.set_delay("/promo.json", 30);
    std::vector<std::shared_ptr<eng::http::Request>> reqs;
    for (int i = 0; i < 8; ++i) reqs.push_back(eng::http::get(server.url()));
    for (int i = 0; i < 20; ++i) {  // connected and waiting
        eng::http::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (auto _ : st) eng::http::poll();
    st.counters["transfers"] = eng::http::active_count();
    for (auto& r : reqs) eng::http::cancel(r);
}
BENCHMARK(BM_HttpPollEightSlowTransfers);

// One boot on the sample promotion, frames at 60 per second of real time as on a phone, until both
// pictures are cached: the longest frame is reported.
void BM_BootDownloadLongestFrame(benchmark::State& st) {
    dino::register_modules();
    eng::log::set_echo(false);
    eng::Resources::set_root(DINO_SOURCE_ASSETS);
    auto dir = std::filesystem::temp_directory_path() / ("dino-bench-boot-" + std::to_string(getpid()));
    dino::PromotionServer server;
    shell::MenuSettings::override_setting("promotion_url", server.url());
    double longest = 0;
    int frames = 0;
    for (auto _ : st) {
        std::filesystem::remove_all(dir);
        eng::data_dir::set(dir);
        eng::Engine::reset();
        eng::prefs::close();
        eng::prefs::open(dir / "prefs.sqlite");
        eng::scenes::load_now("Boot");
        for (int i = 0; i < 600 && eng::prefs::get_int("CounterPoutacu") < 2; ++i, ++frames) {
            auto t0 = std::chrono::steady_clock::now();
            eng::Engine::step(1.0f / 60.0f);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, ms);
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        }
    }
    st.counters["longest_frame_ms"] = longest;
    st.counters["frames_to_cache"] = static_cast<double>(frames) / static_cast<double>(st.iterations());
    eng::Engine::reset();
    eng::prefs::close();
    shell::MenuSettings::clear_overrides();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BootDownloadLongestFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
