/*
 * Checks skin changes on a creature built by hand, and a map's set-up on a small scene built in
 * code. The skin tests share one creature whose parts wear different materials and look at which
 * of them a call replaced. The map tests that need a scene call build_map, then step the engine so
 * that spawning, food drops and the frame-rate watchdog can act. The play mode and the shadow
 * quality take effect while build_map runs, so a test sets them first.
 */
#include "freeroam/world/map_setup.h"
#include "shell/skins.h"
#include "world_fixture.h"

using namespace eng;
using world_test::kFrame;
using world_test::WorldTest;

namespace {

// Body and Tail share one material while Eyes has its own, so a test can tell a replacement by
// material from one that hits every renderer. Tail is inactive, to show that the search reaches
// such parts too.
struct SkinTest : WorldTest {
    GameObject* dino = nullptr;
    MeshRenderer *body = nullptr, *eyes = nullptr, *hidden = nullptr;
    std::shared_ptr<Material> own;
    void SetUp() override {
        WorldTest::SetUp();
        own = Resources::load<Material>("Materials/Carnotaurus");
        dino = &create_object("carnotaurus");
        auto renderer = [&](const char* name, std::shared_ptr<Material> m) {
            GameObject& g = create_object(name, &dino->transform());
            auto* r = g.add_component<MeshRenderer>();
            r->set_shared_material(std::move(m));
            return r;
        };
        body = renderer("Body", own);
        eyes = renderer("Eyes", std::make_shared<Material>("Eyes"));
        hidden = renderer("Tail", own);
        hidden->game_object().set_active(false);
    }
};

TEST_F(SkinTest, SkinReplacesOnlyTheMaterialItNames) {
    ASSERT_TRUE(own);
    // The lava material is loaded again below and compared by pointer, so the test also relies on
    // both loads giving the same object.
    SkinManager::SetSkin(dino, "Materials/Carnotaurus Lava");
    auto lava = Resources::load<Material>("Materials/Carnotaurus Lava");
    EXPECT_EQ(body->shared_material(), lava);
    EXPECT_EQ(hidden->shared_material(), lava);  // inactive parts too
    EXPECT_EQ(eyes->shared_material()->name, "Eyes");
}

TEST_F(SkinTest, BadPathsChangeNothing) {
    const char* paths[] = {"", "Materials/Carnotaurus", "Materials/Nothing Here", "Prefabs/Cars/Sedan x",
                           "Materials/../Materials/Carnotaurus Lava", "Materials/Tiranosaurus Night"};
    // The creature is not rebuilt between paths, so a path that wrongly changes the body makes the
    // later ones fail too; the first path printed is the one to look at.
    for (const char* p : paths) {
        SkinManager::SetSkin(dino, p);
        EXPECT_EQ(body->shared_material(), own) << p;
        EXPECT_EQ(eyes->shared_material()->name, "Eyes") << p;
    }
}

TEST_F(SkinTest, StoredAndPublishedSkins) {
    prefs::set_string("dinoSkin", "");
    SkinManager::TryChangeSkin(dino);
    EXPECT_TRUE(log::contains("TryChangeSkin "));
    EXPECT_EQ(body->shared_material(), own);

    // A room player's published skin is taken only when the game ships it.
    SkinManager::TryChangeSkin(dino, "Bob", std::string("Textures/Carnotaurus x"));
    // Neither the path under Textures nor a missing value may change anything; the one check below
    // covers both calls.
    SkinManager::TryChangeSkin(dino, "Bob", std::nullopt);
    EXPECT_EQ(body->shared_material(), own);
    SkinManager::TryChangeSkin(dino, "Bob", std::string("Materials/Carnotaurus Albino"));
    EXPECT_EQ(body->shared_material()->name, "Materials/Carnotaurus Albino");

    // The stored skin does ship with the game, so only the material now on the body can stop the
    // change.
    prefs::set_string("dinoSkin", "Materials/Carnotaurus Lava");
    SkinManager::TryChangeSkin(dino);
    // The first skin renamed the body's material, so the stored one finds nothing to replace.
    EXPECT_EQ(body->shared_material()->name, "Materials/Carnotaurus Albino");
}

// These pointers are null until build_map runs, and a test that resets the engine must call it
// again before using them.
struct MapTest : WorldTest {
    GameObject *online_objects = nullptr, *single_objects = nullptr, *food_points = nullptr;
    typhry* setup = nullptr;
    // A map's set-up as the scene holds it: spawn points, food points, the object pair, the food.
    void build_map() {
        GameObject& holder = create_object("Spawn");
        // Two points far from where the tests put the creature, so a spawn is visible as a move to
        // exactly one of them.
        for (Vec3 p : {Vec3(10, 0, 10), Vec3(-20, 0, 5)})
            create_object("Point", &holder.transform()).transform().set_position(p);
        holder.add_component<SpawnController>();
        food_points = &create_object("Food points");
        // The single food point; the expected place of the dropped crate is worked out from its
        // position (3, 0, 7).
        create_object("F", &food_points->transform()).transform().set_position(Vec3(3, 0, 7));
        online_objects = &create_object("Online objects");
        single_objects = &create_object("Single-player objects");
        GameObject& g = create_object("Setup");
        g.add_component<AudioSource>()->play_on_awake = false;
        g.set_active(false);  // fields first, then creation, as a scene file does
        setup = g.add_component<typhry>();
        // The order matters: the online object comes first and the single-player one second, and
        // the tests check which of the two stays active.
        setup->MPObjekty = {online_objects, single_objects};
        setup->GrandChild = &food_points->transform();
        setup->CatMealSP = Resources::load<Template>("Prefabs/Props/Crate");
        setup->FPS = Resources::load<Template>("Prefabs/World/FPS");
        // Activation runs the creation step at once, so tests can check the object pair right
        // after build_map, without stepping a frame.
        g.set_active(true);
    }
};

TEST_F(MapTest, SinglePlayerSpawnsSkinsAndDropsFood) {
    prefs::set_string("dinoSkin", "Materials/Carnotaurus Lava");
    GameObject& dino = creature(Vec3(100, 0, 100));
    auto* r = dino.add_component<MeshRenderer>();
    r->set_shared_material(Resources::load<Material>("Materials/Carnotaurus"));
    build_map();
    EXPECT_FALSE(online_objects->active_self());
    EXPECT_TRUE(single_objects->active_self());
    // The object pair is switched already; the creature's move and its new skin are checked only
    // after this frame.
    Engine::step(kFrame);
    Vec3 at = dino.transform().position();
    EXPECT_TRUE((at == Vec3(10, 0, 10)) || (at == Vec3(-20, 0, 5)));
    EXPECT_EQ(r->shared_material()->name, "Materials/Carnotaurus Lava");
    ASSERT_EQ(setup->bodyNaZradlo.size(), 1u);

    // 1.1 s is 55 frames of 0.02 s; with the frame stepped above, the world is at 1.12 s, just
    // after the first drop.
    world_test::WorldTest::run(1.1);  // first drop after 1 s
    std::vector<GameObject*> food;
    for (GameObject* o : all_objects(false))
        if (o->name().starts_with("Crate")) food.push_back(o);
    ASSERT_EQ(food.size(), 1u);
    Vec3 p = food[0]->transform().position();
    // The crate lands at the food point or one unit lower on x and z, each axis on its own: 3 or
    // 2, and 7 or 6. It starts 1.5 above the point.
    EXPECT_TRUE(p.x == 2 || p.x == 3);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
    EXPECT_TRUE(p.z == 6 || p.z == 7);
    // 700 more frames bring the world to 15.12 s, while a second drop can come at 16 s at the
    // earliest, so the count must still be one.
    world_test::WorldTest::run(14.0);  // the interval is at least 15 s
    int n = 0;
    for (GameObject* o : all_objects(false)) n += o->name().starts_with("Crate");
    EXPECT_EQ(n, 1);
}

TEST_F(MapTest, OnlineOnlySwitchesTheObjectPair) {
    // Overrides the fixture's single-player value and has to come before build_map, which acts on
    // it.
    prefs::set_int("single", 0);
    GameObject& dino = creature(Vec3(100, 0, 100));
    build_map();
    EXPECT_TRUE(online_objects->active_self());
    EXPECT_FALSE(single_objects->active_self());
    EXPECT_FALSE(setup->get_component<AudioSource>()->enabled());
    // Two seconds go past the 1 s mark at which single-player mode drops its first food, so
    // finding no crate means something.
    world_test::WorldTest::run(2.0);
    EXPECT_EQ(dino.transform().position(), Vec3(100, 0, 100));
    for (GameObject* o : all_objects(false)) EXPECT_FALSE(o->name().starts_with("Crate"));
}

TEST_F(MapTest, SecondSpawnHolderRemovesItself) {
    GameObject& first = create_object("A");
    first.add_component<SpawnController>();
    GameObject& second = create_object("B");
    second.add_component<SpawnController>();
    // The handle is taken while the object lives and turns false once it is destroyed; the plain
    // reference must not be used after the step.
    Ref<GameObject> b(&second);
    Engine::step(kFrame);
    EXPECT_FALSE(b);
    EXPECT_EQ(SpawnController::Instance->GetRandom(), nullptr);  // no points: no spawn, no crash
}

TEST_F(MapTest, WatchdogAveragesItsWindow) {
    struct Case {
        const char* what;
        float slow_frame;  // one frame of this length among 60 fps frames, or every frame when < 0
        bool shadows_kept;
    };
    // In the first case 60 short frames bring t just past 1, then one 1 s frame carries it to
    // about 2, beyond the 1.02 bound, so the hitch cannot repeat. That is 61 frames in 2 s, about
    // 30 per second. The second case runs at about 3.3 per second throughout.
    const Case cases[] = {{"one hitch", 1.0f, true}, {"a slow device", -0.3f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        quality::set_shadows(ShadowQuality::All);
        build_map();
        auto* w = find_object_of_type<FPS>();
        ASSERT_NE(w, nullptr);
        for (double t = 0; t < 5;) {
            float dt = c.slow_frame < 0 ? -c.slow_frame : (t > 1 && t < 1.02 ? c.slow_frame : 1.0f / 60);
            Engine::step(dt);
            t += dt;
        }
        EXPECT_EQ(quality::shadows() == ShadowQuality::All, c.shadows_kept);
    }
    Engine::reset();
    // Without full shadows there is nothing for the watchdog to lower, and build_map must not
    // create one.
    quality::set_shadows(ShadowQuality::HardOnly);
    build_map();
    EXPECT_EQ(find_object_of_type<FPS>(), nullptr);
}

// A steady rate reads as its whole frames per second; only a rate below 5 costs the shadows.
TEST_F(MapTest, WatchdogReadsSteadyRatesWhole) {
    struct Case {
        float fps;
        int reads;
        bool shadows_kept;
    };
    // 5 sits on the limit and keeps the shadows. 4.8 must read as 4: rounding to the nearest would
    // give 5 and hide the slow rate.
    const Case cases[] = {{60, 60, true}, {30, 30, true}, {5, 5, true}, {4.8f, 4, false}, {4, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        Engine::reset();
        quality::set_shadows(ShadowQuality::All);
        build_map();
        auto* w = find_object_of_type<FPS>();
        ASSERT_NE(w, nullptr);
        // Shows that the watchdog still exists after the window, before its field is read through
        // the plain pointer.
        Ref<FPS> watchdog(w);
        for (double t = 0; t < 2.5; t += 1.0 / c.fps) Engine::step(1.0f / c.fps);  // one window
        ASSERT_TRUE(watchdog);
        EXPECT_EQ(w->avgFrameRate, c.reads);
        EXPECT_EQ(quality::shadows() == ShadowQuality::All, c.shadows_kept);
    }
    // A zero in either argument gives 0, so an empty window never leads to a division by zero.
    EXPECT_EQ(FPS::whole_frame_rate(0, 2), 0);
    EXPECT_EQ(FPS::whole_frame_rate(10, 0), 0);
}

TEST_F(MapTest, InstantiateFromResourcesFillsAndEmpties) {
    prefs::set_string("male", "Prefabs/Props/Barrel");
    GameObject& g = create_object("Human");
    // Kept inactive while the flags are set, because activation is what creates the instance.
    g.set_active(false);
    auto* f = g.add_component<InstantiateFromResources>();
    f->InstantiateSelectedMale = true;
    f->DestroyOnDisable = true;
    g.set_active(true);
    ASSERT_TRUE(f->m_ObjectInstance);
    EXPECT_EQ(f->ResourcePath, "Prefabs/Props/Barrel");
    EXPECT_EQ(f->m_ObjectInstance->transform().parent(), &g.transform());
    g.set_active(false);
    // The destroyed instance is gone after this frame, and the handle then reads as empty.
    Engine::step(kFrame);
    EXPECT_FALSE(f->m_ObjectInstance);
    g.set_active(true);
    EXPECT_TRUE(f->m_ObjectInstance);
    // One child, not two: the second activation made a new instance and the first is not left
    // behind.
    EXPECT_EQ(g.transform().child_count(), 1);
}

}  // namespace

namespace {

TEST_F(MapTest, EveryWorldTemplateLoadsClean) {
    const char* paths[] = {"Prefabs/Buildings/House", "Prefabs/Buildings/Villa", "Prefabs/Buildings/Shop_Small",
                           "Prefabs/Buildings/Block", "Prefabs/Buildings/Office", "Prefabs/Buildings/Tower",
                           "Prefabs/Buildings/Warehouse", "Prefabs/Props/Crate", "Prefabs/Props/Barrel",
                           "Prefabs/Props/Sign", "Prefabs/Cars/Sedan", "Prefabs/Cars/Taxi", "Prefabs/Cars/Van",
                           "Prefabs/Cars/Truck", "Prefabs/Effects/ExplosionDefault_Prefab",
                           "Prefabs/Effects/BuildingDestructionEmitter_Prefab", "Prefabs/World/FPS"};
    // Compared as a difference, so errors counted before this test do not matter.
    int before = scenes::asset_errors();
    for (const char* p : paths) EXPECT_NE(instantiate(p, Vec3(), Quat::identity()), nullptr) << p;
    EXPECT_EQ(scenes::asset_errors(), before);
    for (const LogLine& l : log::lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
