/*
 * Lights the stars from a coroutine, while callers poll lit() and finished() for progress. Play
 * resets the stars and both values before it starts a new run, and stops the old run first so that
 * two never light the same row. The count is clamped to the number of stars.
 */
#include "platform/star_effect.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/describe.h"

namespace eng {

void StarEffect::Play(int n) {
    if (running_) stop_routine(running_);
    for (auto& s : stars)
        if (s) s->set_active(false);
    finished_ = false;
    lit_ = 0;
    int count = std::clamp(n, 0, static_cast<int>(stars.size()));
    running_ = start_routine(light(count));
}

Routine StarEffect::light(int n) {
    for (int i = 0; i < n; ++i) {
        co_await realtime_seconds(interval);
        if (stars[static_cast<size_t>(i)]) stars[static_cast<size_t>(i)]->set_active(true);
        lit_ = i + 1;
        // With two sounds and three stars the indices are 0, 1, 1.
        if (source && !sounds.empty()) source->play_one_shot(sounds[std::min<size_t>(static_cast<size_t>(i), sounds.size() - 1)]);
    }
    finished_ = true;
}

void StarEffect::describe(TypeBuilder<StarEffect>& t) {
    t.name("StarEffect")
        .field("stars", &StarEffect::stars)
        .field("sounds", &StarEffect::sounds)
        .field("source", &StarEffect::source)
        .field("interval", &StarEffect::interval)
        .method("Play", &StarEffect::Play);
}

void register_star_effect_module() {
    static bool done = false;
    if (done) return;
    done = true;
    register_type<StarEffect>();
}

}  // namespace eng
