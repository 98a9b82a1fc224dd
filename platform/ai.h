// Finite-state characters: a state machine with health, states and triggers on child objects, a
// finder of tagged objects, sight, and movement through a NavMeshAgent. Asset names start "AI.".
//
// A character's object carries AI.StateMachine (and usually NavMeshAgent, AI.TargetFinder,
// AI.Sight). Its direct children named "States" and "AnimationStates" hold the states (components
// deriving AiState) and the triggers (deriving AiTrigger). A trigger belongs to the nearest state on
// its own object or above it, and is only evaluated while that state is current; a trigger under no
// state is evaluated in every state. Each update the machine evaluates the triggers in hierarchy
// order; the first that answers true and leads to another state moves the machine there. Switching the
// "States" object off freezes the character: inactive states and triggers do nothing.
//
// Game triggers override display_name(), initialise(machine) (called once, at the machine's start)
// and evaluate(machine).
//
//   Asset names: AI.StateMachine, AI.State, AI.IdleState, AI.PatrolState ("GetNextPatrolPoint"),
//   AI.ChaseState, AI.Trigger, AI.SightTrigger, AI.HealthTrigger, AI.TargetFinder, AI.Sight.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {

template <class T> class TypeBuilder;
class NavMeshAgent;
class AiStateMachine;
class AiTargetFinder;
class AiSight;
class AiPatrolState;

// When a finder refreshes its list of tagged objects by itself.
enum class CacheMoment { OnAwake, OnStateChange, EveryFrame, OnInterval };

class AiState : public Behaviour {
public:
    std::string state_name;  // empty: the object's name
    const std::string& state_name_or_object() const { return state_name.empty() ? name() : state_name; }

    virtual std::string display_name() const { return state_name_or_object(); }
    virtual void on_enter(AiStateMachine&) {}
    virtual void on_exit(AiStateMachine&) {}
    virtual void tick(AiStateMachine&, float /*dt*/) {}

    static void describe(TypeBuilder<AiState>& t);
};

// Stands still.
class AiIdleState : public AiState {
public:
    void on_enter(AiStateMachine& m) override;
    static void describe(TypeBuilder<AiIdleState>& t);
};

// Walks the route: the children of `route`, in order, looping (or back and forth when not).
class AiPatrolState : public AiState {
public:
    Ref<Transform> route;
    bool loop = true;
    float arrive_distance = 0.5f;  // a point counts as reached this near (or at the agent's stopping distance)

    void set_route(Transform* root);
    int point_count() const;
    int current_index() const { return index_; }
    Transform* current_point() const;
    // Moves on to the next point and sends the agent there.
    void GetNextPatrolPoint();

    void on_enter(AiStateMachine& m) override;
    void tick(AiStateMachine& m, float dt) override;
    static void describe(TypeBuilder<AiPatrolState>& t);

private:
    void go(AiStateMachine& m);
    Ref<AiStateMachine> machine_;
    int index_ = 0;
    int dir_ = 1;
};

// Walks to the nearest target of the machine's finder.
class AiChaseState : public AiState {
public:
    float repath_distance = 0.5f;  // a target that moved this far gets a new path
    void on_enter(AiStateMachine& m) override;
    void tick(AiStateMachine& m, float dt) override;
    static void describe(TypeBuilder<AiChaseState>& t);

private:
    Vec3 last_goal_{INFINITY, INFINITY, INFINITY};
};

class AiTrigger : public Behaviour {
public:
    Ref<AiState> target;       // the state it leads to
    std::string target_state;  // or its name, when `target` is empty

    virtual std::string display_name() const { return "Trigger"; }
    virtual void initialise(AiStateMachine& /*machine*/) {}
    virtual bool evaluate(AiStateMachine& /*machine*/) { return false; }

    AiStateMachine* machine() const { return machine_.get(); }
    // The finder on the trigger's own object, else the machine's.
    AiTargetFinder* finder() const;
    // The state this trigger belongs to; null for a trigger evaluated in every state.
    AiState* owner_state() const;

    static void describe(TypeBuilder<AiTrigger>& t);

private:
    friend class AiStateMachine;
    Ref<AiStateMachine> machine_;
};

// Fires when any found target is in sight (or, inverted, when none is).
class AiSightTrigger : public AiTrigger {
public:
    bool invert = false;
    std::string display_name() const override { return invert ? "Lost Sight" : "In Sight"; }
    bool evaluate(AiStateMachine& m) override;
    static void describe(TypeBuilder<AiSightTrigger>& t);
};

// Fires when health is at or below the threshold (or, with below = false, above it).
class AiHealthTrigger : public AiTrigger {
public:
    float threshold = 0;
    bool below = true;
    std::string display_name() const override { return "Health"; }
    bool evaluate(AiStateMachine& m) override;
    static void describe(TypeBuilder<AiHealthTrigger>& t);
};

class AiTargetFinder : public Behaviour {
public:
    std::string tag = "Player";
    CacheMoment moment = CacheMoment::OnAwake;
    float interval = 1;  // seconds, for OnInterval

    // Refreshes the list when `m` is this finder's caching moment.
    void cache_now(CacheMoment m);
    void refresh();  // always
    // The transforms found at the last refresh that still exist.
    std::vector<Transform*> found() const;
    Transform* nearest(Vec3 from) const;

    void awake() override;
    void update() override;
    static void describe(TypeBuilder<AiTargetFinder>& t);

private:
    std::vector<Ref<Transform>> found_;
    float timer_ = 0;
};

class AiSight : public Behaviour {
public:
    float distance = 15;
    float field_of_view = 120;  // full angle, degrees
    float eye_height = 1.6f;
    // Replaces the module's line-of-sight test for this character (eye point, target point).
    std::function<bool(Vec3, Vec3)> line_of_sight;

    Vec3 eye() const;
    bool can_see(const Transform& target) const;
    static void describe(TypeBuilder<AiSight>& t);
};

class AiStateMachine : public Behaviour {
public:
    float health = 100;
    Ref<AiState> initial_state;  // empty: the first state under "States"

    AiState* current_state() const { return current_.get(); }
    // Exits the current state and enters s (null: no state). False when s is already current.
    bool change_state(AiState* s);
    bool change_state(std::string_view name);  // logs when no state has the name
    AiState* find_state(std::string_view name) const;
    const std::vector<Ref<AiState>>& states() const { return states_; }
    const std::vector<Ref<AiTrigger>>& triggers() const { return triggers_; }
    // Collects states and triggers again (after adding some in code).
    void collect();

    NavMeshAgent* agent() const;
    AiTargetFinder* finder() const;
    AiSight* sight() const;
    AiPatrolState* patrol_state() const;
    void set_patrol_route(Transform* root);
    // Sends the agent to a point (false without an agent or a path); stop brakes it and drops the path.
    bool move_to(Vec3 point);
    void stop();

    void ChangeState(std::string name) { change_state(name); }

    void start() override;
    void update() override;
    static void describe(TypeBuilder<AiStateMachine>& t);

private:
    Ref<AiState> current_;
    std::vector<Ref<AiState>> states_;
    std::vector<Ref<AiTrigger>> triggers_;
    bool initialised_ = false;
};

namespace ai {
// The line-of-sight test sight uses when a character has none of its own (the game plugs in a
// physics raycast). Without one, sight is distance and field of view only.
void set_line_of_sight(std::function<bool(Vec3 eye, Vec3 target)> test);
}  // namespace ai

void register_ai_module();

}  // namespace eng
