/*
 * Exercises three ways to load a scene: load_now during the call, load at the end of the frame,
 * and load_async over several frames, together with the loaded listeners, persistent objects and
 * unloading. The rest covers how faulty documents are reported and how resources, templates, the
 * build list and layers are looked up. Expected names, indexes and messages depend on the test
 * asset folder, so changing those files changes the results here.
 */
#include "recorder.h"

using namespace eng;
using test::journal;
using test::Recorder;

namespace {
struct ScenesTest : test::CoreTest {};

TEST_F(ScenesTest, SceneLoadedRunsAfterEnableBeforeStartInSubscriptionOrder) {
    std::vector<std::string> calls;
    scenes::on_loaded([&](Scene& s, LoadSceneMode) {
        calls.push_back("first " + s.name);
        // Goes into the journal too, to place the callback between enable and the start of the
        // next frame.
        journal().push_back("loaded");
        // Subscribed while "Second" is loading: not called for it, called for the next one.
        scenes::on_loaded([&](Scene& s2, LoadSceneMode) { calls.push_back("late " + s2.name); });
    });
    scenes::on_loaded([&](Scene& s, LoadSceneMode) { calls.push_back("second " + s.name); });
    scenes::load("Second");
    Engine::step(1 / 60.f);  // the switch happens at the end of this frame
    EXPECT_EQ(scenes::active().name, "Second");
    EXPECT_EQ(journal(), (std::vector<std::string>{"s:awake", "s:enable", "loaded"}));
    Engine::step(1 / 60.f);
    EXPECT_EQ(journal().back(), "s:update");
    EXPECT_EQ(calls, (std::vector<std::string>{"first Second", "second Second"}));
    calls.clear();
    // Subscription order again: the "late" listener added during the previous load now runs third.
    // Another one is added during this load and has to wait in turn.
    scenes::load_now("Start");
    EXPECT_EQ(calls[0], "first Start");
    EXPECT_EQ(calls[1], "second Start");
    EXPECT_EQ(calls[2], "late Start");
}

TEST_F(ScenesTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    ASSERT_TRUE(scenes::load_now("Start"));
    Recorder& keeper = make("keeper");
    // Moves the object into the persistent scene, which a single load leaves alone.
    dont_destroy_on_load(keeper.game_object());
    scenes::load_now("Second");
    EXPECT_EQ(find_object("A"), nullptr);
    EXPECT_NE(find_object("keeper"), nullptr);
    EXPECT_EQ(keeper.game_object().scene(), &scenes::persistent());
    scenes::load_now("Extra", LoadSceneMode::Additive);
    EXPECT_NE(find_object("S"), nullptr);
    EXPECT_NE(find_object("E"), nullptr);
    EXPECT_EQ(scenes::active().name, "Second");
    scenes::unload("Extra");
    Engine::step(1 / 60.f);
    EXPECT_EQ(find_object("E"), nullptr);
    // "Second" alone is counted; the persistent scene is not part of the list.
    EXPECT_EQ(scenes::loaded().size(), 1u);
}

TEST_F(ScenesTest, AsyncLoadReportsProgressAndActivatesWhenAllowed) {
    auto op = scenes::load_async("Second");
    // Holds the load at 0.9 until the flag is set again; meanwhile nothing of "Second" can be
    // found.
    op->allow_scene_activation = false;
    EXPECT_EQ(scenes::load_async("Second"), op);  // asking again gives the same load
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        Engine::step(1 / 60.f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->done);
    EXPECT_EQ(find_object("S"), nullptr);
    int completed = 0;
    op->completed.add([&](AsyncOperation&) { ++completed; });
    op->allow_scene_activation = true;
    Engine::step(1 / 60.f);
    EXPECT_TRUE(op->done);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(scenes::active().name, "Second");
}

TEST_F(ScenesTest, RoutineAwaitsAnAsyncLoad) {
    Recorder& r = make("r");
    // A single load would otherwise destroy r, and its routine with it, before resumed could be
    // set.
    dont_destroy_on_load(r.game_object());
    bool resumed = false;
    // The routine reaches its captures through this lambda object, so it has to be a named local
    // that outlives the routine, not a temporary.
    auto body = [&]() -> Routine {
        co_await scenes::load_async("Second");
        resumed = true;
    };
    r.start_routine(body());
    Engine::step_frames(10);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(scenes::active().name, "Second");
}

TEST_F(ScenesTest, AssetErrorsNameFileAndObjectAndTheRestStillLoads) {
    // Errors inside objects do not fail the load: it returns true, and the three problems below
    // are logged and counted.
    EXPECT_TRUE(scenes::load_now("Broken"));
    EXPECT_TRUE(log::contains("scenes/Broken.json: object 'Bad': unknown field 'labl' on Test.Recorder"));
    EXPECT_TRUE(log::contains("scenes/Broken.json: object 'Bad': unknown component type 'No.Such'"));
    EXPECT_TRUE(log::contains("object 'Dangling': reference to object id 99"));
    EXPECT_EQ(scenes::asset_errors(), 3);
    EXPECT_NE(find_object("Bad"), nullptr);
}

TEST_F(ScenesTest, MalformedDocumentsAreRefusedWithoutTouchingTheWorld) {
    ASSERT_TRUE(scenes::load_now("Start"));
    EXPECT_FALSE(scenes::load_now("Missing"));
    auto doc = nlohmann::json::parse(R"({"objects": [ {"name": "x", "children": 5}, 7 ]})");
    build_objects(&doc, "inline.json", nullptr);
    EXPECT_TRUE(log::contains("inline.json: object 'x': children must be a list"));
    EXPECT_TRUE(log::contains("inline.json: an object entry must be a JSON object"));
    auto bad = nlohmann::json::parse(R"([1, 2])");
    EXPECT_TRUE(build_objects(&bad, "list.json", nullptr).empty());
    EXPECT_EQ(scenes::active().name, "Start");
    EXPECT_EQ(Resources::load<Template>("../escape"), nullptr);
    EXPECT_TRUE(log::contains("resource path refused"));
}

TEST_F(ScenesTest, ResourcesAreSharedPerPathAndTemplatesInstantiate) {
    auto a = Resources::load<Template>("Prefabs/Thing");
    EXPECT_EQ(a, Resources::load<Template>("Prefabs/Thing"));
    EXPECT_EQ(Resources::path_of(a.get()), "Prefabs/Thing");
    EXPECT_EQ(Resources::load<Template>("Prefabs/Nothing"), nullptr);
    EXPECT_TRUE(log::contains("resource not found: 'Prefabs/Nothing'"));
    GameObject* g = instantiate("Prefabs/Thing", Vec3(0, 5, 0), Quat::identity());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name(), "Thing(Clone)");
    EXPECT_EQ(g->transform().child(0)->name(), "Part");
    // Parent first, with its enable before the child's awake. The labels come from the template,
    // not from the object names.
    EXPECT_EQ(journal(), (std::vector<std::string>{"thing:awake", "thing:enable", "part:awake", "part:enable"}));
    EXPECT_EQ(Resources::load_all<Template>("Prefabs").size(), 1u);
}

TEST_F(ScenesTest, BuildListAndLayers) {
    EXPECT_EQ(scenes::count_in_build(), 4);
    EXPECT_EQ(scenes::name_at(1), "Second");
    EXPECT_EQ(scenes::index_of("Extra"), 3);
    EXPECT_EQ(scenes::index_of("Nope"), -1);
    EXPECT_EQ(scenes::name_at(9), "");
    EXPECT_EQ(layers::from_name("Player"), 8);
    // One bit per layer: 1 for layer 0 plus 256 for layer 8 makes 257.
    EXPECT_EQ(layers::mask({"Default", "Player"}), (1u << 0) | (1u << 8));
}

}  // namespace
