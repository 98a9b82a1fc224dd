// Small world behaviours of the maps: scenery shown only near the player, objects and effects shown
// only while the player stands in a trigger, food lifetime, timed and contact removal, billboards
// and the static batching root.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
class Camera;
class MeshRenderer;
class ParticleSystem;
}  // namespace eng

// Swaps a piece of scenery between its near and far version by the player's distance to the far
// one: near shown below 40 units, far below 70, checked once a second.
class zapniPrefab : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> hrac;
    eng::Ref<eng::GameObject> BlizkyObjekt;
    eng::Ref<eng::GameObject> VzdalenyObjekt;
    bool zaply = false;   // the near object is shown (bound field, as `zaply2`)
    bool zaply2 = false;  // the far object is shown
    float distance = 0;

    static constexpr float kNear = 40;
    static constexpr float kFar = 70;

    void start() override;
    void test();
    void najitHrace();
    void zapni();
    void vypni();
    void zapniVzdaleny();
    void VypniVzdaleny();

    static void describe(eng::TypeBuilder<zapniPrefab>& t);
};

// Shows its objects only while an object tagged `hitTag` is inside the trigger.
class zapniPrefab_trigger : public eng::Behaviour {
public:
    std::string hitTag = "PlayerNinja";
    std::vector<eng::Ref<eng::GameObject>> Hideobjects;

    void awake() override;
    void shop();  // hides every object (a "Shop" hides them a second after creation)
    void on_trigger_enter(eng::Collider& other) override;
    void on_trigger_exit(eng::Collider& other) override;

    static void describe(eng::TypeBuilder<zapniPrefab_trigger>& t);

private:
    void show(bool on);
};

// Plays the object's particle effect only while an object tagged `hitTag` is inside the trigger.
class zapniParticle : public eng::Behaviour {
public:
    std::string hitTag = "PlayerNinja";
    eng::Ref<eng::ParticleSystem> Particle;

    void awake() override;
    void on_trigger_enter(eng::Collider& other) override;
    void on_trigger_exit(eng::Collider& other) override;
    void ParticleStop();

    static void describe(eng::TypeBuilder<zapniParticle>& t);
};

// Shows one object, for buttons and animation events.
class zapniPredmet : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> obj;
    void zapniObj();
    static void describe(eng::TypeBuilder<zapniPredmet>& t);
};

// A food item's lifetime: gone 50 s after its start.
class destroyMP : public eng::Behaviour {
public:
    static constexpr float kLifetime = 50;
    void start() override;
    void konec();
    static void describe(eng::TypeBuilder<destroyMP>& t);
};

// Removes its object `cas` seconds after its start.
class Time_destroy : public eng::Behaviour {
public:
    int cas = 1;
    void start() override;
    static void describe(eng::TypeBuilder<Time_destroy>& t);
};

// Removes whatever enters its trigger, except the player's creature (or any part of it).
class Destroy : public eng::Behaviour {
public:
    void on_trigger_enter(eng::Collider& other) override;
    static void describe(eng::TypeBuilder<Destroy>& t);
};

// A billboard turning about the vertical to face the main camera; beyond 50 units it turns only
// every 120th frame.
class RotateAround : public eng::Behaviour {
public:
    eng::Ref<eng::Camera> kamera;
    eng::Ref<eng::GameObject> hrac;  // kept for old scenes, not read
    float distance = 0;
    float frames = 0;
    float omezeni = 1;  // frames between turns
    eng::Ref<eng::MeshRenderer> Banner;
    eng::Ref<eng::MeshRenderer> ThisMesh;

    static constexpr float kNearCamera = 50;
    static constexpr float kFarPeriod = 120;

    void start() override;
    void late_update() override;
    static void describe(eng::TypeBuilder<RotateAround>& t);
};

// Marks static scenery for batching once at load: `gos`, or this object's children when empty.
// Headless there is nothing to merge; the batch is kept so the count can be checked.
class StaticBatching : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> gos;
    int batched = 0;  // renderers combined at start

    void start() override;
    static void describe(eng::TypeBuilder<StaticBatching>& t);
};

// Markers without behaviour.
class voda : public eng::Component {
public:
    static void describe(eng::TypeBuilder<voda>& t);
};
class GizmoVisualizer : public eng::Component {
public:
    static void describe(eng::TypeBuilder<GizmoVisualizer>& t);
};
