/*
 * Shows, hides, turns and removes small scene objects in answer to distance, trigger contacts or
 * elapsed time. zapniPrefab polls the player's distance once a second and switches two objects at
 * two separate ranges, while the trigger components react to colliders with a given tag. The
 * removal components differ in what sets them off: a fixed lifetime, a lifetime from the asset, or
 * contact. RotateAround turns its object towards the camera and does less work when far away.
 * Whether play is single-player decides how the player is found and who may remove a shared item.
 */
#include "freeroam/world/switches.h"

#include <cmath>

#include "freeroam/world/life.h"
#include "shell/services.h"
#include "shell/services/rooms.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "shell/stored_keys.h"

using namespace eng;

namespace {
// An unset or destroyed object is simply passed over, so callers need no test of their own.
void set_shown(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->set_active(on);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// zapniPrefab

void zapniPrefab::describe(TypeBuilder<zapniPrefab>& t) {
    t.name("zapniPrefab")
        .field("hrac", &zapniPrefab::hrac)
        .field("BlizkyObjekt", &zapniPrefab::BlizkyObjekt)
        .field("VzdalenyObjekt", &zapniPrefab::VzdalenyObjekt)
        .field("zaply", &zapniPrefab::zaply)
        .field("zaply2", &zapniPrefab::zaply2)
        .field("distance", &zapniPrefab::distance)
        .method("test", &zapniPrefab::test)
        .method("najitHrace", &zapniPrefab::najitHrace)
        .method("zapni", &zapniPrefab::zapni)
        .method("vypni", &zapniPrefab::vypni)
        .method("zapniVzdaleny", &zapniPrefab::zapniVzdaleny)
        .method("VypniVzdaleny", &zapniPrefab::VypniVzdaleny);
}

// Both objects are hidden after 0.2 s, before the first distance test at 1 s, so the flags and the
// objects agree when testing starts.
void zapniPrefab::start() {
    invoke("vypni", 0.2f);
    invoke("VypniVzdaleny", 0.2f);
    if (shell::keys::single_player()) {
        hrac = find_with_tag("Player");
        invoke_repeating("test", 1, 1);
    } else {
        invoke_repeating("najitHrace", 1, 1);
    }
}

// Online the creature may not exist yet, so this repeats each second until the room service has
// one. It then cancels itself and starts the distance test at once, so the two never run side by
// side.
void zapniPrefab::najitHrace() {
    GameObject* creature = shell::service<shell::Rooms>().local_creature();
    if (!creature) return;
    hrac = creature;
    cancel_invoke("najitHrace");
    invoke_repeating("test", 0, 1);
}

void zapniPrefab::test() {
    if (!VzdalenyObjekt || !hrac) return;
    // Both ranges are measured from VzdalenyObjekt, even while it is hidden; BlizkyObjekt's own
    // position plays no part.
    distance = Vec3::distance(VzdalenyObjekt->transform().position(), hrac->transform().position());
    // The two ranges are judged independently, each with its own flag, so an object is switched
    // only when the player crosses its limit. A distance exactly on a limit changes nothing.
    if (distance < kNear && !zaply) zapni();
    else if (distance > kNear && zaply) vypni();
    if (distance < kFar && !zaply2) zapniVzdaleny();
    else if (distance > kFar && zaply2) VypniVzdaleny();
}

// The assignment stores the flag and passes the same value on. The flag changes even if the object
// is missing, so the test does not repeat the call every second.
void zapniPrefab::zapni() { set_shown(BlizkyObjekt, zaply = true); }
void zapniPrefab::vypni() { set_shown(BlizkyObjekt, zaply = false); }
void zapniPrefab::zapniVzdaleny() { set_shown(VzdalenyObjekt, zaply2 = true); }
void zapniPrefab::VypniVzdaleny() { set_shown(VzdalenyObjekt, zaply2 = false); }

// ---------------------------------------------------------------------------------------------
// zapniPrefab_trigger

void zapniPrefab_trigger::describe(TypeBuilder<zapniPrefab_trigger>& t) {
    t.name("zapniPrefab_trigger")
        .field("hitTag", &zapniPrefab_trigger::hitTag)
        .field("Hideobjects", &zapniPrefab_trigger::Hideobjects)
        .method("shop", &zapniPrefab_trigger::shop);
}

void zapniPrefab_trigger::awake() {
    // Only an object named exactly "Shop" keeps its objects as they are for the first second;
    // elsewhere they are hidden at once.
    if (game_object().name() == "Shop") invoke("shop", 1);
    else shop();
}

void zapniPrefab_trigger::show(bool on) {
    for (auto& g : Hideobjects) set_shown(g, on);  // destroyed ones read as empty
}

// Takes no argument so that it can be called by name after a delay.
void zapniPrefab_trigger::shop() { show(false); }

void zapniPrefab_trigger::on_trigger_enter(Collider& other) {
    if (other.compare_tag(hitTag)) show(true);
}

void zapniPrefab_trigger::on_trigger_exit(Collider& other) {
    if (other.compare_tag(hitTag)) show(false);
}

// ---------------------------------------------------------------------------------------------
// zapniParticle

void zapniParticle::describe(TypeBuilder<zapniParticle>& t) {
    t.name("zapniParticle")
        .field("hitTag", &zapniParticle::hitTag)
        .field("Particle", &zapniParticle::Particle)
        .method("ParticleStop", &zapniParticle::ParticleStop);
}

// Replaces whatever Particle held with the system on this object and starts it silent, so the
// effect waits for the first contact.
void zapniParticle::awake() {
    Particle = get_component<ParticleSystem>();
    ParticleStop();
}

void zapniParticle::on_trigger_enter(Collider& other) {
    if (!other.compare_tag(hitTag)) return;
    cancel_invoke("ParticleStop");
    if (ParticleSystem* p = Particle.get()) {
        // ParticleStop turned emission off, so it has to come back on or play would emit nothing.
        p->set_emission_enabled(true);
        p->play();
    }
}

void zapniParticle::on_trigger_exit(Collider& other) {
    if (other.compare_tag(hitTag)) ParticleStop();
}

void zapniParticle::ParticleStop() {
    if (ParticleSystem* p = Particle.get()) {
        p->set_emission_enabled(false);
        p->stop();
    }
}

// ---------------------------------------------------------------------------------------------
// zapniPredmet, destroyMP, Time_destroy, Destroy

void zapniPredmet::describe(TypeBuilder<zapniPredmet>& t) {
    t.name("zapniPredmet").field("obj", &zapniPredmet::obj).method("zapniObj", &zapniPredmet::zapniObj);
}

void zapniPredmet::zapniObj() { set_shown(obj, true); }

void destroyMP::describe(TypeBuilder<destroyMP>& t) { t.name("destroyMP").method("konec", &destroyMP::konec); }

void destroyMP::start() { invoke("konec", kLifetime); }

// Runs once, kLifetime seconds after start. Online, a client that does not own the view does
// nothing here and leaves the removal to the owner.
void destroyMP::konec() {
    if (shell::keys::single_player()) {
        eng::destroy(game_object());
        return;
    }
    // Online only the owner of the item's view removes it, for every client.
    shell::Rooms& room = shell::service<shell::Rooms>();
    if (room.owns_view(game_object())) room.destroy_food(game_object());
}

void Time_destroy::describe(TypeBuilder<Time_destroy>& t) { t.name("Time_destroy").field("cas", &Time_destroy::cas); }

// A negative time from an asset counts as 0; a cas of 5 gives five seconds.
void Time_destroy::start() { eng::destroy(game_object(), static_cast<float>(std::max(cas, 0))); }

void Destroy::describe(TypeBuilder<Destroy>& t) { t.name("Destroy"); }

// Removes whatever enters, except the creature. The parent walk matters because the tag may sit
// higher up: a tail collider is untagged, but its ancestor tagged "Player" ends the call. For
// anything else only the collider's own object goes, not its parents.
void Destroy::on_trigger_enter(Collider& other) {
    // The creature's colliders sit on the creature or its children (the tail): spare the whole body.
    for (const Transform* t = &other.transform(); t; t = t->parent())
        if (t->game_object().compare_tag("Player")) return;
    eng::destroy(other.game_object());
}

// ---------------------------------------------------------------------------------------------
// RotateAround

void RotateAround::describe(TypeBuilder<RotateAround>& t) {
    t.name("RotateAround")
        .field("kamera", &RotateAround::kamera)
        .field("hrac", &RotateAround::hrac)
        .field("distance", &RotateAround::distance)
        .field("frames", &RotateAround::frames)
        .field("omezeni", &RotateAround::omezeni)
        .field("Banner", &RotateAround::Banner)
        .field("ThisMesh", &RotateAround::ThisMesh);
}

void RotateAround::start() {
    kamera = Camera::main();
    ThisMesh = get_component<MeshRenderer>();
}

// Runs after the frame's updates, so it turns towards where the camera ended up. omezeni is the
// number of frames between turns and is chosen anew on each working pass.
void RotateAround::late_update() {
    frames += 1;
    if (!(omezeni >= 1)) omezeni = 1;  // a zero, negative or NaN period from an asset: every frame
    // With a period of 10 the rest runs on frames 10, 20, 30.
    if (std::fmod(frames, omezeni) != 0) return;
    // The mesh is shown only while the banner is. A hidden banner skips the turning and is looked
    // at again after the long period, so the mesh may return a few frames late.
    if (Banner) {
        bool banner_on = Banner->is_active_and_enabled();
        if (MeshRenderer* own = ThisMesh.get()) own->set_enabled(banner_on);
        if (!banner_on) {
            omezeni = kFarPeriod;
            return;
        }
    }
    // The camera taken at start may be missing or destroyed by now; until there is one, nothing
    // turns.
    if (!kamera) kamera = Camera::main();
    Camera* cam = kamera.get();
    if (!cam) return;
    Vec3 here = transform().position();
    Vec3 eye = cam->transform().position();
    distance = Vec3::distance(here, eye);
    // Uses the true distance, height included: from (0, 2, 0) to a camera at (3, 10, 4) it is
    // about 9.4, though the level distance is 5.
    omezeni = distance < kNearCamera ? 1 : kFarPeriod;
    // The camera's point is brought to this object's own height, so it turns about the vertical
    // and does not tilt. For the same camera the target is (3, 2, 4).
    Vec3 level_eye(eye.x, here.y, eye.z);
    // With the camera straight above or below there is no level direction to face, so the last
    // rotation stays.
    if ((level_eye - here).sqr_magnitude() > kEpsilon) transform().look_at(level_eye);
}

// ---------------------------------------------------------------------------------------------
// StaticBatching and markers

void StaticBatching::describe(TypeBuilder<StaticBatching>& t) {
    t.name("StaticBatching").field("gos", &StaticBatching::gos).field("batched", &StaticBatching::batched);
}

// Counts mesh renderers under the listed objects, or under the direct children when no listed
// object is left. A listed object that sits under another listed one has its renderers counted
// twice.
void StaticBatching::start() {
    std::vector<GameObject*> roots;
    for (auto& g : gos)
        if (g) roots.push_back(g.get());
    if (roots.empty())
        for (Transform* c : transform().children()) roots.push_back(&c->game_object());
    batched = 0;
    for (GameObject* g : roots) batched += static_cast<int>(g->get_components_in_children<MeshRenderer>(true).size());
}

// This type and the next register a name only, with no fields or methods.
void voda::describe(TypeBuilder<voda>& t) { t.name("voda"); }
void GizmoVisualizer::describe(TypeBuilder<GizmoVisualizer>& t) { t.name("GizmoVisualizer"); }
