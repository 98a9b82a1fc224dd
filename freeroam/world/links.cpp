/*
 * Joins the world's components to the game controller, the room service and the stored keys, so
 * that they need not reach for those themselves. Calls pass straight through; the only state held
 * here is the loss counters.
 */
#include "freeroam/world/links.h"

#include "platform/audio.h"
#include "shell/game_controller.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "shell/services/rooms.h"
#include "shell/stored_keys.h"

namespace freeroam::world {

// The game controller knows the creature; a world built without one (tools, tests) has only the
// object tagged "Player".
eng::GameObject* player() {
    // With a controller present its answer is final: a null creature is returned as null, without
    // a search by tag.
    if (auto* gc = RUzi::Skripty::GameController::Instance()) return gc->Player();
    return eng::find_with_tag("Player");
}

bool own_creature(const eng::GameObject& g) {
    if (!g.compare_tag("Player")) return false;
    // Single-player is tested first, so the room service is not asked there.
    return shell::keys::single_player() || !shell::service<shell::Rooms>().remote_copy(g);
}

void session_on_destroying(bool can_increase_multiplier) {
    shell::Session* k = nullptr;
    if (auto* gc = RUzi::Skripty::GameController::Instance()) k = gc->PlayerSession();
    else if (eng::GameObject* p = player()) k = p->get_component_in_children<shell::Session>(true);
    if (k) k->on_destroying(can_increase_multiplier);
}

void call_all_buffered(eng::Component& c, std::string_view method) {
    shell::service<shell::Rooms>().call_all_buffered(c, method);
}

void play_random_clip(eng::AudioSource* source, const std::vector<std::shared_ptr<eng::AudioClip>>& clips) {
    if (!source || clips.empty()) return;
    // The upper bound is exclusive: three clips give 0, 1 or 2. If the drawn slot is empty nothing
    // plays, and there is no second draw.
    if (auto& c = clips[eng::Random::range(0, static_cast<int>(clips.size()))]) source->play_one_shot(c);
}

Losses& losses() {
    static Losses counts;
    return counts;
}

void set_attack_state(int state) { shell::keys::attack_state.set(state); }
int attack_state() { return shell::keys::attack_state.get(); }

// With 100 waiting, a payout of 50 stores 150.
void add_pending_score(int score) { shell::keys::pending_score.set(shell::keys::pending_score.get() + score); }
int pending_score() { return shell::keys::pending_score.get(); }
void clear_pending_score() { shell::keys::pending_score.set(0); }

}  // namespace freeroam::world
