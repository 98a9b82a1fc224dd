// The map's people: humans knocked down by the creature and standing up again, characters frozen
// while the player is far away, and the game's triggers and set-up helpers for AI characters.
#pragma once
#include <string>

#include "platform/ai.h"
#include "platform/engine.h"

namespace eng {
class NavMeshAgent;
}

// On a human tagged "male" or "female". A blow hides the model and lays the character still; the
// stand-up comes 10 s after the first blow, whatever follows while it is down.
class vypniPostavu : public eng::Behaviour {
public:
    bool InstantiatedCharacter = false;  // the model is an instance under `child`: its parts are one level deeper
    eng::Ref<eng::GameObject> child;      // holds the model
    eng::Ref<eng::AiStateMachine> fsm;    // taken at start

    static constexpr float kDownSeconds = 10;

    void start() override;
    void vypni();  // knock down
    void zapni();  // stand up (the delayed call by name)
    bool is_down() const { return down_; }

    static void describe(eng::TypeBuilder<vypniPostavu>& t);

private:
    void show_parts(bool on);
    eng::AiStateMachine* machine();
    bool down_ = false;
};

// Freezes a character's clip animation and its "AnimationStates"/"States" objects while the player
// (tagged "PlayerNinja") is 15 units away or more, checked every 3 s.
class zapniEnemy : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> hrac;
    bool zaply = false;

    static constexpr float kRange = 15;
    static constexpr float kPeriod = 3;

    void start() override;
    void test();
    void zapni();
    void vypni();
    void vypni2();  // stops the checks for good and freezes

    static void describe(eng::TypeBuilder<zapniEnemy>& t);

private:
    void set_live(bool on);
};

// Fires once the character's agent is stuck or has arrived and stands still; a patroller is sent on
// to its next point instead. Once jammed it stays jammed.
class IsOnJammedTrigger : public eng::AiTrigger {
public:
    eng::Ref<eng::NavMeshAgent> agent;
    bool hasNavMeshAgent = false;
    bool jammed = false;
    bool start_ = true;  // asset name "start": checking has not begun
    bool IsPatrol = false;

    std::string display_name() const override { return "Is On Jammed Character"; }
    void initialise(eng::AiStateMachine& m) override;
    bool evaluate(eng::AiStateMachine& m) override;
    void CheckJamming();
    void CheckJammingOff();

    static void describe(eng::TypeBuilder<IsOnJammedTrigger>& t);
};

// Fires when any target of the finder stands on the character's own layer.
class InSameLayerTrigger : public eng::AiTrigger {
public:
    std::string display_name() const override { return "In Same Layer"; }
    bool evaluate(eng::AiStateMachine& m) override;
    static void describe(eng::TypeBuilder<InSameLayerTrigger>& t);
};

// Gives the AI character on the same object its patrol route on creation.
class SetPatrolPoints : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> patrolPoints;
    void awake() override;
    static void describe(eng::TypeBuilder<SetPatrolPoints>& t);
};

// Fills every AI character's target cache on creation, whichever caching moment its finder uses.
class CachePlayerTagsOnAwake : public eng::Behaviour {
public:
    void awake() override;
    static void describe(eng::TypeBuilder<CachePlayerTagsOnAwake>& t);
};
