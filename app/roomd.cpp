// `dino roomd`: the room server as its own process, over ENet.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "app/room_setup.h"
#include "multiplayer/wire.h"
#include "platform/room/server.h"
#include "platform/room/transport.h"

namespace dino {

namespace {
// The signal handler just sets this flag; the loop in roomd sees it and does the shutdown and
// printing, which a handler must not do.
std::atomic<bool> stop_requested{false};
void on_signal(int) { stop_requested = true; }
}  // namespace

int roomd(const RoomdOptions& o) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto seconds = [start] { return std::chrono::duration<double>(clock::now() - start).count(); };
    room::EnetServer link;
    std::string error;
    if (!link.listen(o.bind, static_cast<uint16_t>(o.port), error)) {
        std::fprintf(stderr, "roomd: %s\n", error.c_str());
        return 2;
    }
    room::Server server(multiplayer::server_settings(), seconds, link);
    link.attach(&server);
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::printf("listening on %s:%u\n", o.bind.c_str(), static_cast<unsigned>(link.port()));
    // Flushed because stdout is fully buffered when piped, and a process waiting for this line
    // would not see it.
    std::fflush(stdout);
    // Without a period the next time is 1e300 s, which is never reached.
    double next_stats = o.stats_every > 0 ? o.stats_every : 1e300;
    while (!stop_requested) {
        link.poll(1);
        server.tick();
        if (seconds() >= next_stats) {
            std::printf("stats: %s\n", server.stats().text().c_str());
            std::fflush(stdout);
            // Adds the period to the due time, not to the current time, so the lines do not drift:
            // 10, 20, 30.
            next_stats += o.stats_every;
        }
    }
    server.tick();
    std::printf("stats: %s\n", server.stats().text().c_str());
    std::printf("stopped\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace dino
