#include "freeroam/world/explosion_copies.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/rendering.h"
#include "platform/scenes.h"

using namespace eng;

namespace freeroam::world {

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";

// The original's components, its transform left out.
template <class F>
void each_component(const GameObject& g, F&& f) {
    for (auto& c : g.components())
        if (c.get() != &g.transform() && !c->is_destroying()) f(*c);
}

// The original's components in order, its transform left out, into `out` (a kept buffer).
void components_of(const GameObject& g, std::vector<const Component*>& out) {
    out.clear();
    each_component(g, [&](Component& c) { out.push_back(&c); });
}

bool same_shape(const GameObject& copy, const GameObject& original) {
    if (copy.transform().child_count() != 0 || original.transform().child_count() != 0) return false;
    static std::vector<const Component*> a, b;
    components_of(original, a);
    components_of(copy, b);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i]->type() != b[i]->type()) return false;
    return true;
}

bool named_as_copy_of(const std::string& name, const std::string& original) {
    return name.size() == original.size() + kCloneSuffix.size() && name.starts_with(original) &&
           name.ends_with(kCloneSuffix);
}
}  // namespace

std::vector<ExplosionCopies::Live>& ExplosionCopies::live() {
    static std::vector<Live> v;
    return v;
}
std::vector<Ref<GameObject>>& ExplosionCopies::kept() {
    static std::vector<Ref<GameObject>> v;
    return v;
}
size_t ExplosionCopies::kept_count() {
    return static_cast<size_t>(std::count_if(kept().begin(), kept().end(), [](auto& r) { return bool(r); }));
}

bool ExplosionCopies::keepable(const GameObject& original) {
    if (original.transform().child_count() != 0) return false;
    const TypeInfo* particles = registry::find(std::type_index(typeid(ParticleSystem)));
    const TypeInfo* sources = registry::find(std::type_index(typeid(AudioSource)));
    int p = 0, a = 0, other = 0;
    each_component(original, [&](Component& c) {
        if (c.type() == particles) ++p;
        else if (c.type() == sources) ++a;
        else ++other;
    });
    return other == 0 && p <= 1 && a <= 1;
}

GameObject& ExplosionCopies::spawn(const GameObject& original, Vec3 pos, Quat rot, float life) {
    const double due = Time::time() + life;  // as a destruction delayed by `life` falls due
    const bool keep = keepable(original);
    GameObject* copy = nullptr;
    if (keep) {
        auto& k = kept();
        std::erase_if(k, [](const Ref<GameObject>& r) { return !r || r->is_destroying(); });
        Scene* here = &scenes::active();
        for (size_t i = k.size(); i-- > 0;) {
            GameObject* g = k[i].get();
            if (g->scene() != here || g->transform().parent() || !same_shape(*g, original)) continue;
            k.erase(k.begin() + static_cast<long>(i));
            copy = g;
            break;
        }
    }
    if (!copy) {
        GameObject& fresh = instantiate(original, pos, rot);
        if (keep) live().push_back({&fresh, due});
        else destroy(&fresh, life);
        return fresh;
    }
    // Made again what instantiate(original, pos, rot) makes: the object's own settings, the pose, the
    // components' fields and switches, their state from the start, then on (on_enable in order).
    GameObject& g = *copy;
    if (!named_as_copy_of(g.name(), original.name())) g.set_name(original.name() + std::string(kCloneSuffix));
    if (g.tag() != original.tag()) g.set_tag(original.tag());
    g.set_layer(original.layer());
    Transform& t = g.transform();
    t.set_local_scale(original.transform().local_scale());
    t.set_position(pos);
    t.set_rotation(rot);
    CopyContext ctx;  // no references to follow: the copy is one object
    auto a = original.components().begin();
    for (auto& up : g.components()) {
        Component& d = *up;
        if (&d == &t) continue;
        while ((*a).get() == &original.transform() || (*a)->is_destroying()) ++a;
        const Component& s = **a++;
        for (auto& f : s.type()->fields) f.copy(d, s, ctx);
        d.set_enabled(s.enabled());
        // From the start, as constructed; a particle system starts on waking, as a fresh one does.
        if (auto* p = dynamic_cast<ParticleSystem*>(&d)) {
            p->stop(false, ParticleStop::StopEmittingAndClear);
            if (p->play_on_awake && p->enabled()) p->play(false);
        }
    }
    g.set_active(original.active_self());
    live().push_back({&g, due});
    return g;
}

void ExplosionCopies::retire_due() {
    auto& l = live();
    if (l.empty()) return;
    const double now = Time::time();
    for (size_t i = 0; i < l.size();) {
        if (l[i].due > now) {
            ++i;
            continue;
        }
        GameObject* g = l[i].copy.get();
        l.erase(l.begin() + static_cast<long>(i));
        if (!g || g->is_destroying()) continue;
        g->set_active(false);  // falls silent and out of the world, as a destroyed one does
        kept().push_back(g);
    }
}

void ExplosionCopies::register_hooks() {
    Engine::add_hook(Phase::EndOfFrame, [] { retire_due(); });
    Engine::add_reset_hook([] {
        live().clear();
        kept().clear();
    });
}

}  // namespace freeroam::world
