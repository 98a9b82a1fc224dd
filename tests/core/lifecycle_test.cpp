/*
 * Runs the frame loop by hand and compares the exact order of component callbacks with what
 * Recorder components push into the shared journal. Reading the journal before and after
 * Engine::step tells apart what happens inside a call, such as awake and enable, from what waits
 * for a frame, such as start, update and deferred destruction. Further tests cover activation
 * through a hierarchy, messages, scene-bound events and cloning. Scene and prefab contents come
 * from the test assets, so the labels expected here must match those files.
 */
#include "recorder.h"

using namespace eng;
using test::journal;
using test::Recorder;

namespace {
using Journal = std::vector<std::string>;

struct LifecycleTest : test::CoreTest {};

TEST_F(LifecycleTest, SceneObjectsWakeInFileOrderThenStartBeforeFirstUpdate) {
    ASSERT_TRUE(scenes::load_now("Start"));
    // Inactive objects are neither woken nor started.
    EXPECT_EQ(journal(), (Journal{"a:awake", "a:enable", "b:awake", "b:enable", "btn:awake", "btn:enable"}));
    journal().clear();
    // Starts run as a pass of their own: three starts come before the first update, instead of
    // start and update alternating per object.
    Engine::step(1 / 60.f);
    EXPECT_EQ(journal(), (Journal{"a:start", "b:start", "btn:start", "a:update", "b:update", "btn:update"}));
}

TEST_F(LifecycleTest, ActivatingLaterWakesThenStarts) {
    ASSERT_TRUE(scenes::load_now("Start"));
    Engine::step(1 / 60.f);
    journal().clear();
    find_object("/Off")->set_active(true);
    EXPECT_EQ(journal(), (Journal{"off:awake", "off:enable"}));
    Engine::step(1 / 60.f);
    EXPECT_EQ(journal(), (Journal{"off:awake", "off:enable", "off:start", "off:update"}));
}

TEST_F(LifecycleTest, RuntimeCreationWakesAtOnceAndStartsNextFrame) {
    Recorder& r = make("late");
    EXPECT_EQ(journal(), (Journal{"late:awake", "late:enable"}));
    Engine::step(1 / 60.f);
    EXPECT_EQ(journal(), (Journal{"late:awake", "late:enable", "late:start", "late:update"}));
    // Disabling by hand comes first, so the expected tail is disable, then destroy once the frame
    // ends.
    r.set_enabled(false);
    destroy(r.game_object());
    Engine::step(1 / 60.f);
    EXPECT_EQ(journal().back(), "late:destroy");
    EXPECT_EQ(journal()[journal().size() - 2], "late:disable");
}

TEST_F(LifecycleTest, DuplicateDestroyedInAwakeGetsNoEnableStartOrSceneLoaded) {
    int loaded_calls = 0;
    auto t = Resources::load<Template>("Prefabs/Thing");
    ASSERT_TRUE(t);
    // Mark the template's root to destroy itself by instantiating, then flipping the flag on a copy.
    GameObject* first = instantiate(*t);
    ASSERT_TRUE(first);
    // The first object has already been through awake, so the flag has no effect on it. It is a
    // described field, so the copy made below carries it and reads it in its own awake.
    first->get_component<Recorder>()->destroy_self_in_awake = true;
    journal().clear();
    GameObject& dup = instantiate(*first);
    Ref<GameObject> ref(&dup);
    // Passing the copy's Recorder ties the listener to it: once the copy is gone, loading "Second"
    // must leave loaded_calls at 0.
    scenes::on_loaded([&](Scene&, LoadSceneMode) { ++loaded_calls; }, dup.get_component<Recorder>());
    EXPECT_EQ(journal(), (Journal{"thing:awake"}));  // its child never woke either
    Engine::step(1 / 60.f);
    EXPECT_FALSE(ref);
    scenes::load_now("Second");
    EXPECT_EQ(loaded_calls, 0);
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    auto& g = create_object("host");
    // An inactive object does not wake a component added to it, which leaves time to disable it
    // before its first enable.
    g.set_active(false);
    auto* r = g.add_component<Recorder>();
    r->set_enabled(false);
    g.set_active(true);
    Engine::step_frames(3);
    // Activation wakes even a disabled component; enable and start wait, however many frames pass.
    EXPECT_EQ(journal(), (Journal{"host:awake"}));
    r->set_enabled(true);
    Engine::step(1 / 60.f);
    EXPECT_EQ(journal(), (Journal{"host:awake", "host:enable", "host:start", "host:update"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDeferredOrImmediateDestruction) {
    Recorder& a = make("a");
    Recorder& b = make("b");
    Ref<GameObject> ga(&a.game_object());
    Ref<Recorder> rb(&b);
    destroy(a.game_object());
    destroy(a.game_object());  // twice is harmless
    EXPECT_TRUE(ga);           // deferred to the end of the frame
    EXPECT_EQ(find_object("a"), nullptr);  // but lookups no longer see it
    Engine::step(1 / 60.f);
    EXPECT_FALSE(ga);
    destroy_immediate(&b);
    EXPECT_FALSE(rb);
    EXPECT_NE(find_object("b"), nullptr);  // only the component went
    // A new object reusing the slot is not reached through the old handle.
    make("c");
    EXPECT_FALSE(ga);
    EXPECT_FALSE(rb);
}

// Destroys its neighbour during update: deferred keeps the loop intact, immediate removes it at once.
struct Killer : Behaviour {
    // Held as a handle, so it reads empty once the object is destroyed and later updates return
    // early.
    Ref<GameObject> victim;
    bool immediate = false;
    void update() override {
        if (!victim) return;
        if (immediate) destroy_immediate(victim.get());
        else destroy(victim.get());
    }
    static void describe(TypeBuilder<Killer>& t) { t.name("Test.Killer"); }
};

TEST_F(LifecycleTest, DestructionInsideTheUpdateLoop) {
    register_type<Killer>();
    for (bool immediate : {false, true}) {
        Engine::reset();
        journal().clear();
        // k is made before v so that its update runs first. The immediate case relies on this:
        // with v ahead, v:update would be in the journal before v is destroyed.
        auto& k = create_object("k");
        auto* killer = k.add_component<Killer>();
        killer->immediate = immediate;
        Recorder& v = make("v");
        killer->victim = &v.game_object();
        Engine::step(1 / 60.f);
        Journal j = journal();
        bool victim_updated = std::find(j.begin(), j.end(), "v:update") != j.end();
        // Deferred, v still gets its update in this frame and is destroyed at the end; immediate,
        // it goes before its turn and v:update is missing.
        EXPECT_EQ(victim_updated, !immediate) << "immediate=" << immediate;
        EXPECT_EQ(j.back(), "v:destroy");
        EXPECT_FALSE(killer->victim);
    }
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationDoesNotRestart) {
    Recorder& p = make("p");
    make("c", &p.transform());
    Engine::step(1 / 60.f);
    journal().clear();
    p.game_object().set_active(false);
    EXPECT_EQ(journal(), (Journal{"p:disable", "c:disable"}));
    EXPECT_FALSE(find_object("/p/c")->active_in_hierarchy());
    journal().clear();
    p.game_object().set_active(true);
    Engine::step(1 / 60.f);
    // No second start appears. Recorder logs just its first update, so its absence here does not
    // mean that updates stopped.
    EXPECT_EQ(journal(), (Journal{"p:enable", "c:enable"}));
}

// Whatever a parent's on_enable does, it sees its children already active (a broadcast reaches them).
struct ChildWatcher : Behaviour {
    bool child_active_at_enable = false;
    void on_enable() override {
        if (transform().child_count()) child_active_at_enable = transform().child(0)->game_object().active_in_hierarchy();
    }
    static void describe(TypeBuilder<ChildWatcher>& t) { t.name("Test.ChildWatcher"); }
};

TEST_F(LifecycleTest, ActivationSettlesTheWholeHierarchyBeforeCallbacks) {
    register_type<ChildWatcher>();
    auto& p = create_object("p");
    p.set_active(false);
    auto* w = p.add_component<ChildWatcher>();
    Recorder& c = make("c", &p.transform());
    EXPECT_TRUE(journal().empty());
    p.set_active(true);
    // Activating object by object would run p's on_enable while c still counted as inactive, and
    // this would be false.
    EXPECT_TRUE(w->child_active_at_enable);
    EXPECT_EQ(journal(), (Journal{"c:awake", "c:enable"}));
    EXPECT_TRUE(c.game_object().active_in_hierarchy());
}

TEST_F(LifecycleTest, MessagesReachComponentsByNameAndReportMissingReceivers) {
    Recorder& p = make("p");
    Recorder& c = make("c", &p.transform());
    // The sender's own components are asked too, which is why c.notes holds "up" as well further
    // down.
    EXPECT_TRUE(c.game_object().send_message_upwards("Note", std::string("up")));
    EXPECT_EQ(p.notes, std::vector<std::string>{"up"});
    EXPECT_TRUE(p.game_object().broadcast_message("Note", std::string("down")));
    EXPECT_EQ(c.notes, (std::vector<std::string>{"up", "down"}));
    // Both calls return false without a receiver; the option decides just whether it is logged.
    EXPECT_FALSE(p.game_object().send_message("Nobody", {}, SendOptions::DontRequireReceiver));
    EXPECT_FALSE(log::contains("Nobody"));
    EXPECT_FALSE(p.game_object().send_message("Nobody"));
    EXPECT_TRUE(log::contains("'Nobody' has no receiver on p"));
    // A wrong argument type is reported, not converted into nonsense.
    p.game_object().send_message("Note", 5);
    EXPECT_TRUE(log::contains("wrong type"));
}

TEST_F(LifecycleTest, SceneBoundEventsCallTheNamedMethod) {
    ASSERT_TRUE(scenes::load_now("Start"));
    auto* btn = find_object("Button")->get_component<Recorder>();
    int listened = 0;
    btn->on_fire.add_listener([&] { ++listened; });
    btn->on_fire.invoke();
    EXPECT_EQ(find_object("A")->get_component<Recorder>()->notes, std::vector<std::string>{"fired"});
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(find_object("Button")->layer(), 8);
    // The reference field resolved to the object in the same file.
    EXPECT_EQ(find_object("/A/B")->get_component<Recorder>()->peer.get(), find_object("A"));
}

TEST_F(LifecycleTest, CloningCopiesFieldsAndRemapsInnerReferences) {
    Recorder& p = make("p");
    Recorder& c = make("c", &p.transform());
    p.label = "parent";
    c.peer = &p.game_object();
    GameObject& copy = instantiate(p.game_object(), Vec3(1, 2, 3), Quat::identity());
    EXPECT_EQ(copy.name(), "p(Clone)");
    EXPECT_EQ(copy.get_component<Recorder>()->label, "parent");
    auto* cc = copy.transform().child(0)->game_object().get_component<Recorder>();
    // peer pointed at the root of the copied tree, so in the copy it must point at the new root; a
    // plain copy of the field would still refer to p.
    EXPECT_EQ(cc->peer.get(), &copy);
    EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
}

}  // namespace
