// Destructible buildings: hits while the creature charges or attacks shake a building and take its hit
// points; at zero it sinks with small explosions and a dust emitter and pays Skore x 4 through the
// stored "SkoreDomy". Props tagged "wood" nearby fall at its first shake. `Loader` makes the effects.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
class AudioClip;
class AudioSource;
class Rigidbody;
class BoxCollider;
}  // namespace eng

struct Loader {
    // Instantiates the template "Prefabs/" + path, named after the path's second segment
    // ("Effects/ExplosionDefault_Prefab" gives "ExplosionDefault_Prefab"); null when missing.
    static eng::GameObject* Load(const std::string& path);
};

class Destrukce_domu : public eng::Behaviour {
public:
    enum class State { INACTIVE = 0, ACTIVE = 1, HIT_SHAKE = 2, SHAKE = 3, HIT_DESTROY = 4, DESTROY = 5 };

    State state = State::INACTIVE;
    eng::Ref<eng::GameObject> vybuch;
    eng::Ref<eng::GameObject> bod2;
    float shakeIntensity = 0;
    eng::Bounds bounds;
    float height = 0;
    eng::Vec3 shakeVector;
    eng::Vec3 sourcePosition;
    eng::Ref<eng::GameObject> destructionEmitter;
    bool dead = false;
    int zivotnost = 100;
    int Skore = 100;
    std::vector<std::shared_ptr<eng::AudioClip>> zvuky;
    eng::Ref<eng::AudioSource> audio;
    float cas = 0;
    int level = 0;
    float Coof = 1;
    bool didNotifiedAttachedObjects = false;
    bool isSoundEnabled = false;

    void start() override;
    void update() override;
    void on_trigger_stay(eng::Collider& other) override;

    void Shake();       // remote call "Shake"
    void HitDestroy();  // remote call "HitDestroy"
    void KillMP();      // remote call "KillMP"
    void Kill();        // end of the collapse

    // The damage coefficient for a player level (the bands and their gaps as the game has them).
    static float LevelCoefficient(int level);

    static void describe(eng::TypeBuilder<Destrukce_domu>& t);

private:
    void step_destroy();
    void spawn_explosion_copy();
    void notify_attached_objects();
    void retire_emitter();
    bool paid_ = false;  // Kill pays once, whatever calls it again
    bool destroyer_ = false;  // this client's own hits brought the building down
};

class FallOnPlayerCollision : public eng::Behaviour {
public:
    eng::Ref<eng::Rigidbody> rigidbody;
    eng::Ref<eng::BoxCollider> boxCollider;
    bool isDone = false;

    void start() override;
    void on_trigger_enter(eng::Collider& other) override;
    void OnBuildingDestroy(eng::Ref<eng::GameObject> sender);  // message "OnBuildingDestroy"

    static void describe(eng::TypeBuilder<FallOnPlayerCollision>& t);

private:
    void release();
};
