#include "freeroam/world/links.h"

#include "platform/prefs.h"

namespace freeroam::world {

// Stand-in lookups until the game controller and the session controller land: the creature is the
// object tagged "Player", its session controller the component named "kozaskript" on it or below.
eng::GameObject* player() { return eng::find_with_tag("Player"); }

namespace {
eng::Component* find_by_type_name(eng::GameObject& g, std::string_view type) {
    if (auto* c = g.get_component(type)) return c;
    for (eng::Transform* ch : g.transform().children())
        if (auto* c = find_by_type_name(ch->game_object(), type)) return c;
    return nullptr;
}
}  // namespace

void session_on_destroying(bool can_increase_multiplier) {
    eng::GameObject* p = player();
    if (!p) return;
    if (eng::Component* k = find_by_type_name(*p, "kozaskript"))
        eng::call_method(*k, "OnDestroying", eng::Value(can_increase_multiplier));
}

void call_all_buffered(eng::Component& c, std::string_view method) {
    // Stand-in for the room service's buffered call to all clients: the sender is one of them.
    eng::call_method(c, method);
}

void add_pending_score(int score) {
    eng::prefs::set_int("SkoreDomy", eng::prefs::get_int("SkoreDomy", 0) + score);
}

}  // namespace freeroam::world
