/*
 * Handles what the creature does to cars and humans, and what an explosion does to its
 * surroundings. A car's tag carries its state between the classes: "auto" means it can still be
 * knocked up, and both autoMP and TailKnock replace that tag so the knock happens once. Damage is
 * separate from the tag, so a knocked car can still be worn down in on_trigger_stay until KillMP
 * explodes it. Online, the knock from running into a car and its explosion travel as buffered
 * remote calls.
 */
#include "freeroam/world/cars.h"

#include <algorithm>

#include "freeroam/world/humans.h"
#include "freeroam/world/life.h"
#include "freeroam/world/links.h"
#include "freeroam/world/map_setup.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/spline.h"
#include "shell/stored_keys.h"

using namespace eng;

namespace {
// Shared by autoMP and TailKnock, so both knocks push equally hard.
const Vec3 kKnockUp(0, 550, 0);
}  // namespace

// ---------------------------------------------------------------------------------------------
// explozeAuta

void explozeAuta::start() {
    // Keeps the full hit points before any damage: a car of 100 pays 200 in single player.
    Skore = zivotnost;
    audio = get_component<AudioSource>();
    if (audio && shell::keys::sound.get() == 0) audio->mute = true;
}

void explozeAuta::on_trigger_enter(Collider& other) {
    if (!freeroam::world::own_creature(other.game_object())) return;
    // Must come before autoMP, whose push would do nothing to a kinematic body.
    if (auto* rb = get_component<Rigidbody>()) rb->set_is_kinematic(false);
    if (!game_object().compare_tag("auto")) return;
    if (shell::keys::single_player()) autoMP();
    else freeroam::world::call_all_buffered(*this, "autoMP");
}

void explozeAuta::autoMP() {
    if (auto* f = get_component<SplineFollower>()) {
        // With its path gone the follower cannot pull the flying car back onto the road.
        f->set_enabled(false);
        f->clear_spline();
    }
    if (auto* rb = get_component<Rigidbody>()) rb->add_force(kKnockUp);
    if (audio) audio->play();
    // Ends the knock-ups: on_trigger_enter and ocas both look for "auto".
    game_object().set_tag("Untagged");
}

void explozeAuta::on_trigger_stay(Collider& other) {
    if (freeroam::world::own_creature(other.game_object())) {
        int utok = freeroam::world::attack_state();
        if (utok == 0 || dead) return;
        // Attack state 2 hits more than twice as often as the others. At 15 to 40 points a hit, a
        // car of 100 lasts between 3 and 7 hits.
        float gap = utok == 2 ? 0.1f : 0.25f;
        float now = static_cast<float>(Time::time());
        if (now - cas > gap) {
            zivotnost -= Random::range(15, 40);
            freeroam::world::play_random_clip(audio.get(), zvuky);
            cas = now;
        }
    }
    // Stands outside the creature check, so a car already at zero explodes on contact with any
    // collider; dead keeps it to one explosion.
    if (zivotnost <= 0 && !dead) {
        if (shell::keys::single_player()) {
            freeroam::world::add_pending_score(Skore * 2);
            KillMP();
        } else {
            freeroam::world::call_all_buffered(*this, "KillMP");
        }
    }
}

void explozeAuta::KillMP() {
    if (dead) return;  // a buffered call replayed after the local explosion explodes nothing twice
    freeroam::world::play_random_clip(audio.get(), Vybuch);
    dead = true;
    ++freeroam::world::losses().cars;
    log::info("car exploded: " + game_object().name());
    if (exploze) exploze->set_active(true);
    // The car is not destroyed: it stays as a wreck, kinematic again so that forces no longer move
    // it.
    if (auto* rb = get_component<Rigidbody>()) rb->set_is_kinematic(true);
}

void explozeAuta::TailKnock(GameObject& car) {
    if (auto* f = car.get_component<SplineFollower>()) f->clear_spline();
    // A car still driving is kinematic and would take no push: the blow frees it first, as running
    // into it does, so the tail knocks it up.
    if (auto* rb = car.get_component<Rigidbody>()) {
        rb->set_is_kinematic(false);
        rb->add_force(kKnockUp);
    }
    if (auto* a = car.get_component<AudioSource>()) a->play();
    // Takes the car out of reach of further knocks, and from now on a shaking building messages it
    // like any other "wood" prop.
    car.set_tag("wood");
}

void explozeAuta::describe(TypeBuilder<explozeAuta>& t) {
    t.name("explozeAuta")
        .field("zivotnost", &explozeAuta::zivotnost)
        .field("exploze", &explozeAuta::exploze)
        .field("dead", &explozeAuta::dead)
        .field("cas", &explozeAuta::cas)
        .field("Skore", &explozeAuta::Skore)
        .field("zvuky", &explozeAuta::zvuky)
        .field("Vybuch", &explozeAuta::Vybuch)
        .field("audio", &explozeAuta::audio)
        .method("autoMP", &explozeAuta::autoMP)
        .method("KillMP", &explozeAuta::KillMP);
}

// ---------------------------------------------------------------------------------------------
// ocas

void ocas::on_collision_enter(const Collision& c) {
    GameObject* other = c.game_object.get();
    if (!other) return;
    bool male = other->compare_tag("male"), female = other->compare_tag("female");
    if (male || female) {
        // The ragdoll appears where the human stands, without the human's rotation, and is removed
        // after 4 s. A missing ragdoll does not stop the rest: the sound still plays and vypni is
        // still called.
        Vec3 at = other->transform().position();
        GameObject* doll = male ? InstantiateFromResources::InstantiateMaleRagdoll(at, Quat::identity())
                                : InstantiateFromResources::InstantiateFemaleRagdoll(at, Quat::identity());
        if (auto* a = other->get_component<AudioSource>()) a->play();
        if (doll) destroy(doll, 4.0f);
        log::info("human struck by a tail: " + other->name());
        if (auto* k = other->get_component<vypniPostavu>()) k->vypni();
        return;
    }
    if (other->compare_tag("auto")) {
        log::info("car knocked up by a tail: " + other->name());
        explozeAuta::TailKnock(*other);
    }
}

void ocas::describe(TypeBuilder<ocas>& t) { t.name("ocas").field("ragdoly", &ocas::ragdoly); }

// ---------------------------------------------------------------------------------------------
// ExplosionDamage

void ExplosionDamage::start() { start_routine(run(), "run"); }

// Deals damage, pushes bodies, lets the particles run out and then removes the object. An
// explosion marked isRemote skips the damage but still pushes.
Routine ExplosionDamage::run() {
    ps = get_component<ParticleSystem>();
    Vec3 p = transform().position();
    {
        // One buffer kept for every explosion, taken for the call (an explosion set off by a damage
        // handler finds it empty and uses a fresh one) and put back before the routine waits.
        static std::vector<Collider*> kept;
        std::vector<Collider*> hits = std::move(kept);
        if (!isRemote) {
            physics::overlap_sphere_into(p, explosionRadius, hits);
            for (Collider* c : hits) {
                if (!c) continue;
                // Measured to the nearest point of the collider's bounds, so a large object is not
                // spared because its centre is far off. At distance 2 with radius 5, k is 0.4 and
                // 60 of 100 damage is sent; a radius of 0 gives k 1 and no damage, avoiding a
                // division by zero.
                float d = Vec3::distance(p, c->closest_point_on_bounds(p));
                float k = explosionRadius > 0 ? std::clamp(d / explosionRadius, 0.0f, 1.0f) : 1.0f;
                c->game_object().send_message_upwards("ApplyDamage", Value((1 - k) * explosionDamage),
                                                      SendOptions::DontRequireReceiver);
            }
        }
        // Searched again because the damage handlers may have removed or changed what the first
        // search found.
        physics::overlap_sphere_into(p, explosionRadius, hits);
        for (Collider* c : hits)
            if (c)
                if (Rigidbody* rb = c->attached_rigidbody())
                    rb->add_explosion_force(explosionPower, p, explosionRadius, 3);
        // Emptied before it is kept, so no collider pointers outlive this explosion while the
        // allocated space is reused.
        hits.clear();
        kept = std::move(hits);
    }
    if (ps) {
        co_await seconds(0.5);
        // Checked again because the particle system may have been destroyed during the wait.
        if (ps) ps->stop(true, ParticleStop::StopEmitting);
    }
    // The delay counts from here: with particles and the default timeout of 2 the object goes
    // about 2.5 s after the blast, without them after 2 s.
    destroy(&game_object(), explosionTimeout);
}

void ExplosionDamage::describe(TypeBuilder<ExplosionDamage>& t) {
    t.name("ExplosionDamage")
        .field("explosionRadius", &ExplosionDamage::explosionRadius)
        .field("explosionPower", &ExplosionDamage::explosionPower)
        .field("explosionDamage", &ExplosionDamage::explosionDamage)
        .field("explosionTimeout", &ExplosionDamage::explosionTimeout)
        .field("isRemote", &ExplosionDamage::isRemote)
        .field("ps", &ExplosionDamage::ps);
}
