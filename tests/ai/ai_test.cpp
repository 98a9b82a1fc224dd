/*
 * Runs one character through the AI state machine on a flat walkable ground and checks which state
 * it ends up in. A step of the engine runs the current state and tests its triggers, and a trigger
 * that fires moves the machine to its target state. Where a trigger hangs decides when it counts:
 * under a state it belongs to that state, directly under "States" it counts in all of them.
 * Chasing and sight take their target from the finder, which searches by tag and keeps what it
 * found until its next refresh.
 */
#include <gtest/gtest.h>

#include "platform/ai.h"
#include "platform/describe.h"
#include "platform/navigation.h"

using namespace eng;

namespace {

// A trigger the way game code writes one: its own name, set-up and test.
struct FlagTrigger : AiTrigger {
    // The value evaluate gives back, so a test picks the very step in which the trigger fires.
    bool fire = false;
    // The two counters tell set-up, which must happen once, from evaluation, which happens on each
    // step while the trigger's state is running.
    int initialised = 0;
    int evaluated = 0;
    AiStateMachine* seen = nullptr;
    std::string display_name() const override { return "Flag"; }
    void initialise(AiStateMachine& m) override {
        ++initialised;
        seen = &m;
    }
    bool evaluate(AiStateMachine&) override {
        ++evaluated;
        return fire;
    }
    static void describe(TypeBuilder<FlagTrigger>& t) { t.name("Test.FlagTrigger").inherit<AiTrigger>(); }
};

// Builds the ground, a route of three points and a character with three states. The pointers are
// borrowed from the engine and dead after its reset, so SetUp fills them anew for each test.
struct AiTest : ::testing::Test {
    AiStateMachine* fsm = nullptr;
    NavMeshAgent* agent = nullptr;
    AiTargetFinder* finder = nullptr;
    AiPatrolState* patrol = nullptr;
    AiChaseState* chase = nullptr;
    AiIdleState* down = nullptr;
    GameObject* states = nullptr;
    Transform* route = nullptr;

    void SetUp() override {
        register_ai_module();
        register_type<FlagTrigger>();
        Engine::reset();
        log::clear();
        log::set_echo(false);

        GameObject& ground = create_object("Ground");
        // The slab is 0.2 thick, so lowering it by 0.1 puts its top at height 0, where the route
        // points and the character are.
        ground.transform().set_position({0, -0.1f, 0});
        ground.add_component<NavMeshSurface>()->size = {60, 0.2f, 60};

        GameObject& route_obj = create_object("Route");
        route = &route_obj.transform();
        // The order of creation is the order of the patrol: index 0 is (10, 0, 0), 1 is (10, 0,
        // 10) and 2 is (0, 0, 10).
        for (Vec3 p : {Vec3{10, 0, 0}, Vec3{10, 0, 10}, Vec3{0, 0, 10}})
            create_object("Point", route).transform().set_position(p);

        GameObject& man = create_object("Man");
        agent = man.add_component<NavMeshAgent>();
        agent->speed = 6;
        agent->acceleration = 30;
        finder = man.add_component<AiTargetFinder>();
        finder->tag = "PlayerNinja";
        man.add_component<AiSight>()->distance = 12;
        fsm = man.add_component<AiStateMachine>();
        states = &create_object("States", &man.transform());
        // Patrol has to be created first: the machine starts in the first state below "States".
        patrol = create_object("Patrol", &states->transform()).add_component<AiPatrolState>();
        chase = create_object("Chase", &states->transform()).add_component<AiChaseState>();
        down = create_object("Down", &states->transform()).add_component<AiIdleState>();
    }
    void TearDown() override {
        Engine::reset();  // frees the objects, so leak checks see a clean exit
        log::set_echo(true);
    }

    GameObject& player(Vec3 at) {
        GameObject& p = create_object("Player");
        p.set_tag("PlayerNinja");
        p.transform().set_position(at);
        return p;
    }
};

TEST_F(AiTest, PatrolWalksTheRouteInOrderAndAnswersGetNextPatrolPoint) {
    fsm->set_patrol_route(route);
    Engine::step(1 / 60.f);
    EXPECT_EQ(fsm->current_state(), patrol);  // the first state under "States"
    EXPECT_EQ(patrol->current_index(), 0);
    std::vector<int> visited{0};
    // Notes an index only when it changes and gives up after 20 s. Reaching the fifth entry takes
    // three legs of 10 and one diagonal of about 14.1, some 44 units or 7.4 s at speed 6, so the
    // limit leaves room for turning and braking.
    for (int i = 0; i < 60 * 20 && visited.size() < 5; ++i) {
        Engine::step(1 / 60.f);
        if (patrol->current_index() != visited.back()) visited.push_back(patrol->current_index());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));

    // The message skips to the next point, whoever sends it on the state's object.
    patrol->game_object().send_message("GetNextPatrolPoint");
    // The walk ended on index 1, so the message moves it to 2, and the agent's goal must follow at
    // once to (0, 0, 10).
    EXPECT_EQ(patrol->current_index(), 2);
    Vec3 goal = agent->destination();
    EXPECT_FLOAT_EQ(goal.x, 0);
    EXPECT_FLOAT_EQ(goal.z, 10);
}

TEST_F(AiTest, SightTriggerMovesToChaseOnlyWhenTheTargetIsSeen) {
    auto* spot = create_object("Spot", &patrol->transform()).add_component<AiSightTrigger>();
    spot->target = chase;
    fsm->set_patrol_route(route);
    // At 8 units the player is well within the sight distance of 12, so only the viewing angle can
    // keep the trigger from firing.
    GameObject& p = player({0, 0, -8});  // behind: out of the field of view
    // The player was created after the finder, so without this search the test could pass merely
    // because no target was known.
    finder->refresh();
    Engine::step_frames(5);
    EXPECT_EQ(fsm->current_state(), patrol);

    p.transform().set_position({0, 0, 8});  // ahead, within reach
    bool blocked = true;
    // The function captures the flag by reference, so clearing the flag later opens the view
    // without setting a new function. Position and angle are right by then, which leaves the
    // obstacle as the only thing holding the trigger back.
    ai::set_line_of_sight([&](Vec3, Vec3) { return !blocked; });
    Engine::step_frames(5);
    EXPECT_EQ(fsm->current_state(), patrol);
    blocked = false;
    Engine::step(1 / 60.f);
    EXPECT_EQ(fsm->current_state(), chase);
    // The target is 8 units away, under 2 s at speed 6, so 4 s is ample time to catch up.
    Engine::run_for(4);
    EXPECT_LT(Vec3::distance(fsm->transform().position(), p.transform().position()), 1.0f);

    // A sight trigger on the patrol state is not evaluated while chasing.
    EXPECT_EQ(spot->owner_state(), patrol);
}

TEST_F(AiTest, GameTriggersAreInitialisedOnceAndFreezeWithTheirStates) {
    auto* flag = create_object("Jammed", &patrol->transform()).add_component<FlagTrigger>();
    // This trigger names its target state by text, while the health trigger below holds a pointer;
    // both ways have to lead to the same state.
    flag->target_state = "Down";
    auto* dying = create_object("Dying", &states->transform()).add_component<AiHealthTrigger>();
    dying->target = down;
    Engine::step_frames(3);
    EXPECT_EQ(flag->initialised, 1);
    EXPECT_EQ(flag->seen, fsm);
    EXPECT_EQ(flag->machine(), fsm);
    EXPECT_EQ(flag->evaluated, 3);
    EXPECT_EQ(dying->owner_state(), nullptr);  // directly under "States": every state

    // Switching the states off freezes the character: nothing is evaluated.
    states->set_active(false);
    // The count must stay at 3 through these steps. After the states are switched on again, a
    // single step is enough for the trigger to fire.
    Engine::step_frames(3);
    EXPECT_EQ(flag->evaluated, 3);
    states->set_active(true);
    flag->fire = true;
    Engine::step(1 / 60.f);
    EXPECT_EQ(fsm->current_state(), down);
    EXPECT_TRUE(agent->is_stopped);

    // Health read and written by the game; the health trigger fires from any state.
    fsm->change_state(patrol);
    // Switched off so that the health trigger is the only one left that can cause the next change.
    flag->fire = false;
    fsm->health = 0;
    Engine::step(1 / 60.f);
    EXPECT_EQ(fsm->current_state(), down);
    // An unknown name is refused with false and a log line, not with a crash.
    EXPECT_FALSE(fsm->change_state("Nowhere"));
    EXPECT_TRUE(log::contains("no state named 'Nowhere'"));
}

TEST_F(AiTest, FinderCachesAtItsOwnMomentAndForgetsDestroyedTargets) {
    struct Case {
        CacheMoment moment;
        CacheMoment asked;
        bool refreshes;
    };
    const Case cases[] = {
        {CacheMoment::OnAwake, CacheMoment::OnAwake, true},
        {CacheMoment::OnAwake, CacheMoment::EveryFrame, false},
        {CacheMoment::OnStateChange, CacheMoment::OnStateChange, true},
        {CacheMoment::EveryFrame, CacheMoment::OnStateChange, false},
    };
    GameObject& p = player({1, 0, 1});
    for (const Case& c : cases) {
        finder->moment = c.moment;
        // Searching for a tag that nobody carries empties the cache. The real tag is then put back
        // without a search, so a target is found afterwards only if cache_now really refreshed,
        // which it does only when the asked moment is the finder's own.
        finder->tag = "Nobody";
        finder->refresh();
        finder->tag = "PlayerNinja";
        finder->cache_now(c.asked);
        EXPECT_EQ(finder->found().size(), c.refreshes ? 1u : 0u);
    }
    // A state change caches for OnStateChange finders; every frame for EveryFrame ones.
    finder->moment = CacheMoment::OnStateChange;
    // The machine enters its first state in this step. Doing it before the cache is emptied keeps
    // that change from filling the cache again and spoiling the check on an ordinary frame.
    Engine::step(1 / 60.f);
    finder->tag = "Nobody";
    finder->refresh();
    finder->tag = "PlayerNinja";
    Engine::step(1 / 60.f);
    EXPECT_TRUE(finder->found().empty());
    fsm->change_state(down);
    EXPECT_EQ(finder->found().size(), 1u);
    EXPECT_EQ(finder->nearest({0, 0, 0}), &p.transform());
    destroy_immediate(&p);
    // No refresh happens in between: the finder itself must drop a destroyed target and not hand
    // out a dead pointer.
    EXPECT_TRUE(finder->found().empty());
    finder->moment = CacheMoment::EveryFrame;
    player({5, 0, 5});
    Engine::step(1 / 60.f);
    EXPECT_EQ(finder->found().size(), 1u);
}

}  // namespace
