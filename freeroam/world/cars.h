// Destructible cars and tail contacts. `explozeAuta`: running into a car knocks it off its spline and up
// into the air once; charging or attacking against it takes its hit points; at zero it explodes and pays
// Skore x 2 through "SkoreDomy". `ocas` (on the creature's tail collider) knocks humans down into
// ragdolls and knocks cars up. `ExplosionDamage` pushes what is near an explosion and removes it.
#pragma once
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace eng

class explozeAuta : public eng::Behaviour {
public:
    int zivotnost = 100;
    eng::Ref<eng::GameObject> exploze;
    bool dead = false;
    float cas = 0;
    int Skore = 100;
    std::vector<std::shared_ptr<eng::AudioClip>> zvuky;
    std::vector<std::shared_ptr<eng::AudioClip>> Vybuch;
    eng::Ref<eng::AudioSource> audio;

    void start() override;
    void on_trigger_enter(eng::Collider& other) override;
    void on_trigger_stay(eng::Collider& other) override;

    void autoMP();  // remote call "autoMP": the knock-up
    void KillMP();  // remote call "KillMP": the explosion

    // What a tail strike does to a car: clears its path (the follower stays on), frees its body and
    // pushes it up, plays its sound and retags it "wood".
    static void TailKnock(eng::GameObject& car);

    static void describe(eng::TypeBuilder<explozeAuta>& t);
};

class ocas : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> ragdoly;  // kept for the templates; nothing reads it

    void on_collision_enter(const eng::Collision& c) override;
    static void describe(eng::TypeBuilder<ocas>& t);
};

class ExplosionDamage : public eng::Behaviour {
public:
    float explosionRadius = 5;
    float explosionPower = 10;
    float explosionDamage = 100;
    float explosionTimeout = 2;
    bool isRemote = false;
    eng::Ref<eng::ParticleSystem> ps;

    void start() override;
    static void describe(eng::TypeBuilder<ExplosionDamage>& t);

private:
    eng::Routine run();
};
