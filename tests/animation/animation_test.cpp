// Animator state machines, events and behaviours, legacy clips and curves, driven by engine frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/describe.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Receives animation events by name and notes when they came.
struct Listener : Behaviour {
    std::vector<std::pair<std::string, double>> heard;
    void Note(std::string s) { heard.push_back({s, Time::time()}); }
    int count(const std::string& s) const {
        int n = 0;
        for (auto& h : heard) n += h.first == s;
        return n;
    }
    static void describe(TypeBuilder<Listener>& t) { t.name("Test.Listener").method("Note", &Listener::Note); }
};

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Journal : StateBehaviour {
    std::string label = "j";
    void on_state_enter(Animator&, const AnimatorStateInfo& s, int) override { journal().push_back("enter " + s.name); }
    void on_state_update(Animator&, const AnimatorStateInfo& s, int) override {
        if (journal().empty() || journal().back() != "update " + s.name) journal().push_back("update " + s.name);
    }
    void on_state_exit(Animator&, const AnimatorStateInfo& s, int) override { journal().push_back("exit " + s.name); }
    static void describe(RecordBuilder<Journal>& b) { b.field("label", &Journal::label); }
};

struct AnimationTest : ::testing::Test {
    void SetUp() override {
        register_animation_module();
        register_type<Listener>();
        register_state_behaviour<Journal>("Test.Journal");
        Resources::set_root(DINO_TEST_DIR "/assets");
        Engine::reset();
        log::clear();
        log::set_echo(false);
        journal().clear();
    }
    void TearDown() override {
        Engine::reset();  // the world is freed before exit
        log::set_echo(true);
    }

    Animator& animator(const char* controller, Listener** listener = nullptr) {
        GameObject& g = create_object("Creature");
        auto* l = g.add_component<Listener>();
        if (listener) *listener = l;
        auto* a = g.add_component<Animator>();
        a->controller = Resources::load<AnimatorController>(controller);
        return *a;
    }
    static void run(double seconds) { Engine::run_for(seconds, kDt); }
};

TEST_F(AnimationTest, TransitionsFollowConditionsDurationsAndExitTime) {
    Animator& a = animator("Animators/Creature");
    run(0.5);
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));
    EXPECT_TRUE(a.current_state_info().is_name("Base.Idle"));
    EXPECT_NEAR(a.current_state_info().normalized_time, 0.5f, 0.02f);

    a.set_float("Vertical", 1);
    Engine::step(kDt);
    EXPECT_TRUE(a.is_in_transition());  // 0.25 s blend into Walk
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));
    EXPECT_TRUE(a.next_state_info().is_name("Walk"));
    run(0.3);
    EXPECT_FALSE(a.is_in_transition());
    EXPECT_TRUE(a.current_state_info().is_name("Walk"));
    EXPECT_NEAR(a.current_state_info().length, 0.8f, 1e-6f);

    a.set_float("Vertical", 0);
    Engine::step(kDt);
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));  // no duration: at once

    // The non-looping attack leaves through its exit time, just after one full play.
    a.set_trigger("Hit");
    Engine::step(kDt);
    ASSERT_TRUE(a.current_state_info().is_name("Attack"));
    run(0.45);
    EXPECT_TRUE(a.current_state_info().is_name("Attack"));
    run(0.1);
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));

    // A transition from any state wins over the others; without "to_self" it does not restart Die.
    a.set_bool("Dead", true);
    Engine::step(kDt);
    EXPECT_TRUE(a.current_state_info().is_name("Die"));
    run(0.5);
    EXPECT_NEAR(a.current_state_info().normalized_time, 0.25f, 0.02f);
}

TEST_F(AnimationTest, TriggerIsConsumedByTheTransitionItFires) {
    Animator& a = animator("Animators/Creature");
    a.set_trigger("Hit");
    a.set_trigger("Hit");  // setting twice is still one trigger
    Engine::step(kDt);
    EXPECT_TRUE(a.current_state_info().is_name("Attack"));
    run(1.5);
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));  // back, and not attacking again

    // A trigger reset before the animator steps fires nothing.
    a.set_trigger("Hit");
    a.reset_trigger("Hit");
    Engine::step(kDt);
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));
}

TEST_F(AnimationTest, DampedFloatConvergesWithoutOvershoot) {
    Animator& a = animator("Animators/Creature");
    std::vector<float> seen;
    for (int i = 0; i < 90; ++i) {
        a.set_float("Vertical", 2, 0.1f, kDt);
        seen.push_back(a.get_float("Vertical"));
        Engine::step(kDt);
    }
    EXPECT_GT(seen[0], 0.0f);
    EXPECT_LT(seen[0], 0.5f);  // damped, not a jump
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_NEAR(seen.back(), 2.0f, 0.01f);
    EXPECT_LE(seen.back(), 2.0f + 1e-4f);
    a.set_float("Vertical", 0);  // the plain form jumps
    EXPECT_EQ(a.get_float("Vertical"), 0.0f);
}

TEST_F(AnimationTest, EventsFireOncePerLoopAtTheirMoment) {
    Listener* l = nullptr;
    Animator& a = animator("Animators/Creature", &l);
    run(3.25);
    ASSERT_EQ(l->count("idle-half"), 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(l->heard[k].second, k + 0.5, kDt + 1e-3);

    // Twice the speed: twice the events; speed 0 holds the clock and the events.
    a.speed = 2;
    run(1.0);
    EXPECT_EQ(l->count("idle-half"), 5);
    a.speed = 0;
    run(2.0);
    EXPECT_EQ(l->count("idle-half"), 5);

    // A non-looping state's event at its end fires once per play.
    a.speed = 1;
    a.play("Attack");
    run(0.3);
    EXPECT_EQ(l->count("attack-end"), 0);
    run(0.3);
    EXPECT_EQ(l->count("attack-end"), 1);
    EXPECT_TRUE(a.current_state_info().is_name("Idle"));
    a.play("Attack");
    run(1.0);
    EXPECT_EQ(l->count("attack-end"), 2);
}

TEST_F(AnimationTest, StateBehavioursSeeEnterUpdateExitInOrder) {
    Animator& a = animator("Animators/Creature");
    auto* j = a.get_behaviour<Journal>();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->label, "J");  // set by the controller entry
    EXPECT_EQ(a.get_behaviours<Journal>().size(), 1u);  // one instance shared by the states
    run(0.1);
    a.set_trigger("Hit");
    run(0.7);  // Attack, then back to Idle by exit time
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "update Idle", "exit Idle", "enter Attack",
                                                   "update Attack", "exit Attack", "enter Idle", "update Idle"}));

    // Replacing the controller at run time restarts from the new one's defaults.
    a.controller = Resources::load<AnimatorController>("Animators/Notice");
    EXPECT_TRUE(a.current_state_info().is_name("Hidden"));
    EXPECT_EQ(a.get_behaviour<Journal>(), nullptr);
    a.set_trigger("Show");
    Engine::step(kDt);
    EXPECT_TRUE(a.current_state_info().is_name("Appear"));
}

TEST_F(AnimationTest, DisabledOrInactiveAnimatorHoldsAndRestartsFresh) {
    Animator& a = animator("Animators/Notice");
    a.set_trigger("Show");
    run(0.2);
    ASSERT_TRUE(a.current_state_info().is_name("Appear"));
    a.set_enabled(false);
    run(1.0);
    EXPECT_TRUE(a.current_state_info().is_name("Hidden"));  // back to the default, not advancing
    EXPECT_NEAR(a.current_state_info().normalized_time, 0.0f, 1e-6f);
    a.set_enabled(true);
    a.game_object().set_active(false);
    a.set_trigger("Show");
    run(1.0);
    a.game_object().set_active(true);
    Engine::step(kDt);
    EXPECT_TRUE(a.current_state_info().is_name("Appear"));  // the trigger set while hidden survives
    run(0.6);
    EXPECT_GT(a.current_state_info().normalized_time, 1.0f);  // a non-looping end state passes 1
    EXPECT_FALSE(a.is_in_transition());

    // A copy takes the controller and starts from its defaults, running on its own.
    GameObject& copy = instantiate(a.game_object());
    auto* b = copy.get_component<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->controller, a.controller);
    EXPECT_TRUE(b->current_state_info().is_name("Hidden"));
    b->set_trigger("Show");
    Engine::step(kDt);
    EXPECT_TRUE(b->current_state_info().is_name("Appear"));
    EXPECT_EQ(copy.get_components_in_children<Animator>().size(), 1u);
}

TEST_F(AnimationTest, BadControllerItemsAreLoggedAndSkipped) {
    Animator& a = animator("Animators/Broken");
    EXPECT_TRUE(log::contains("Animators/Broken: transition Start -> Nope: unknown state 'Nope'; skipped"));
    EXPECT_TRUE(log::contains("Animators/Broken: transition Start -> End: unknown parameter 'Missing'"));
    a.set_bool("Go", true);
    Engine::step(kDt);
    EXPECT_TRUE(a.current_state_info().is_name("End"));  // the good transition still works

    size_t before = log::lines().size();
    a.set_float("Speed", 1);
    a.set_float("Speed", 2);
    EXPECT_EQ(a.get_float("Speed"), 0.0f);
    a.play("Nowhere");
    a.play("Nowhere");
    EXPECT_EQ(log::lines().size(), before + 2);  // one line per unknown name
    EXPECT_TRUE(a.current_state_info().is_name("End"));

    // A missing controller: the animator does nothing, quietly after one line.
    Animator& none = animator("Animators/Absent");
    none.set_bool("Go", true);
    Engine::step(kDt);
    EXPECT_FALSE(none.current_state_info().valid);
}

TEST_F(AnimationTest, LegacyClipPlaysBackwardsToItsStartAndStops) {
    auto doc = json::parse(R"({"objects": [ {"id": 1, "name": "Curtain", "components": [
        {"type": "Animation", "play_automatically": false, "clip": {"asset": "Anim/Curtain"},
         "clips": [ {"name": "MenuKamera", "length": 2} ]} ]} ]})");
    auto roots = build_objects(&doc, "inline.json", nullptr);
    ASSERT_EQ(roots.size(), 1u);
    auto* anim = roots[0]->get_component<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->clip_count(), 2);
    EXPECT_FALSE(anim->is_playing());

    AnimationState* s = anim->state("LoadGUIAnimation");
    ASSERT_NE(s, nullptr);
    s->speed = -1;
    s->time = s->length;
    EXPECT_TRUE(anim->play("LoadGUIAnimation"));
    run(0.5);
    EXPECT_TRUE(anim->is_playing("LoadGUIAnimation"));
    EXPECT_NEAR(s->time, 0.5f, 0.02f);
    run(0.6);
    EXPECT_FALSE(anim->is_playing());
    EXPECT_EQ(s->time, 0.0f);

    // Forwards again from 0 to the end.
    s->speed = 1;
    anim->play("LoadGUIAnimation");
    run(0.5);
    EXPECT_NEAR(s->normalized_time(), 0.5f, 0.02f);
    run(0.6);
    EXPECT_FALSE(anim->is_playing());

    // A cross-fade keeps the old clip going until it has faded out.
    anim->play("MenuKamera");
    anim->cross_fade("LoadGUIAnimation", 0.2f);
    run(0.1);
    EXPECT_TRUE(anim->is_playing("MenuKamera"));
    run(0.15);
    EXPECT_FALSE(anim->is_playing("MenuKamera"));
    EXPECT_TRUE(anim->is_playing("LoadGUIAnimation"));

    EXPECT_FALSE(anim->play("Nope"));
    EXPECT_TRUE(log::contains("no clip named 'Nope'"));
}

TEST_F(AnimationTest, CurvesEvaluateHermiteSegmentsAndClampOutside) {
    LoadContext ctx;
    auto load = [&](const char* text) {
        AnimationCurve c;
        EXPECT_TRUE(Codec<AnimationCurve>::load(c, json::parse(text), ctx)) << text;
        return c;
    };
    struct Case {
        AnimationCurve curve;
        float t, want;
    };
    const Case cases[] = {
        {load(R"("linear")"), 0.25f, 0.25f},
        {load(R"([[0, 0], [1, 1]])"), 0.5f, 0.5f},          // keys without tangents: straight lines
        {load(R"([[0, 0], [1, 2], [2, 0]])"), 1.5f, 1.0f},
        {load(R"("ease_in_out")"), 0.25f, 0.15625f},        // flat tangents: smooth step
        {load(R"("ease_in_out")"), 0.5f, 0.5f},
        {load(R"({"keys": [[0, 1, 0, 0], [2, 3, 0, 0]]})"), -5.0f, 1.0f},  // clamped before
        {load(R"([[0, 1, 0, 0], [2, 3, 0, 0]])"), 9.0f, 3.0f},              // and after
        {load(R"([[0, 1, 0, "inf"], [1, 5, "inf", 0]])"), 0.9f, 1.0f},     // a step
        {AnimationCurve::linear(0, 10, 2, 20), 1.0f, 15.0f},
        {AnimationCurve(), 3.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.evaluate(c.t), c.want, 1e-5f) << c.t;
    AnimationCurve bad;
    EXPECT_FALSE(Codec<AnimationCurve>::load(bad, json::parse(R"([[0]])"), ctx));
    EXPECT_FALSE(Codec<AnimationCurve>::load(bad, json::parse(R"("wobbly")"), ctx));
}

}  // namespace
