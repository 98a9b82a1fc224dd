// Broken and hostile scene and template files: each gives an asset error naming file and object, the
// rest of the file loads, and nothing recurses without end, overflows the stack or copies itself.
#include <string>

#include "platform/describe.h"
#include "recorder.h"

using namespace eng;

namespace {

// Instantiates a template in start, by resource path or by object, as pools and spawners do.
struct Spawner : Behaviour {
    std::string template_path;
    Ref<GameObject> copy_of;
    int copies = 2;
    void start() override {
        for (int i = 0; i < copies; ++i) {
            if (!template_path.empty()) instantiate(template_path, Vec3(), Quat::identity());
            if (copy_of) instantiate(*copy_of, transform().parent());
        }
    }
    static void describe(TypeBuilder<Spawner>& t) {
        t.name("Test.Spawner")
            .field("template", &Spawner::template_path)
            .field("copy_of", &Spawner::copy_of)
            .field("copies", &Spawner::copies);
    }
};

struct HostileAssets : test::CoreTest {
    void SetUp() override {
        test::CoreTest::SetUp();
        register_type<Spawner>();
    }
    static std::vector<GameObject*> build(const std::string& text) {
        json doc = json::parse(text);
        return build_objects(&doc, "fixture.json", &scenes::active());
    }
    static size_t objects() { return all_objects(true).size(); }
};

TEST_F(HostileAssets, TemplateThatIncludesItselfIsRefused) {
    for (const char* path : {"Hostile/SelfInclude", "Hostile/PingA"}) {
        SCOPED_TRACE(path);
        log::clear();
        GameObject* g = instantiate(path, Vec3(), Quat::identity());
        ASSERT_NE(g, nullptr);  // the file's own objects load; the inclusion is skipped
        EXPECT_TRUE(log::contains("includes itself")) << path;
        EXPECT_LE(objects(), 3u);
        destroy_immediate(g);
    }
    log::clear();
    build(R"({"objects": [{"name": "Host", "children": [{"template": "Hostile/PingB"}]}]})");
    EXPECT_TRUE(log::contains("resources/Hostile/PingA: object 'GameObject': template 'Hostile/PingB' includes itself "
                              "(Hostile/PingB > Hostile/PingA > Hostile/PingB)"));
    EXPECT_NE(find_object("Host/B/A"), nullptr);
}

TEST_F(HostileAssets, NameThatIsNotAStringIsAnErrorNotAnAbort) {
    auto t = Resources::load<Template>("Hostile/NumberName");
    ASSERT_TRUE(t);
    EXPECT_TRUE(log::contains("NumberName.json: object #0: field 'name' must be a string, not number"));
    EXPECT_EQ(t->name, "NumberName");
    log::clear();
    GameObject* g = instantiate(*t);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(log::contains("resources/Hostile/NumberName: object '#0': field 'name' must be a string"));
    EXPECT_TRUE(log::contains("field 'name' must be a string, not array"));
    EXPECT_EQ(g->transform().child_count(), 1);
    EXPECT_GT(scenes::asset_errors(), 0);
}

// 20,000 levels of children, and as many levels made by parent ids in a flat file.
TEST_F(HostileAssets, DeepNestingIsCutAtTheLimit) {
    const int levels = 20000;
    std::string nested;
    for (int i = 0; i < levels; ++i) nested += R"({"name": "n", "children": [)";
    nested += "{}";
    for (int i = 0; i < levels; ++i) nested += "]}";
    auto roots = build(R"({"objects": [)" + nested + R"(, {"name": "Sibling"}]})");
    EXPECT_TRUE(log::contains("nested deeper than 100 levels; skipped"));
    EXPECT_NE(find_object("Sibling"), nullptr);
    EXPECT_EQ(objects(), 101u);
    Engine::step(1 / 60.f);

    Engine::reset();
    log::clear();
    std::string flat = R"({"objects": [{"id": 0, "name": "p0"})";
    for (int i = 1; i < levels; ++i)
        flat += R"(, {"id": )" + std::to_string(i) + R"(, "name": "p", "parent": )" + std::to_string(i - 1) + "}";
    build(flat + "]}");
    EXPECT_TRUE(log::contains("parent id would nest objects deeper than 100 levels"));
    Engine::step(1 / 60.f);
}

// A pool whose template is its controller's own object would copy the controller, whose copy copies
// itself again, frame after frame.
TEST_F(HostileAssets, ComponentThatCopiesItsOwnObjectIsRefused) {
    build(R"({"objects": [{"id": 1, "name": "Controller", "components": [
                  {"type": "Test.Spawner", "copy_of": {"object": 1}}],
              "children": [{"name": "Item"}]},
             {"id": 2, "name": "Other", "components": [{"type": "Test.Spawner", "copy_of": {"object": 3}}]},
             {"id": 3, "name": "Plain", "children": [{"name": "Leaf"}]}]})");
    for (int i = 0; i < 10; ++i) Engine::step(1 / 60.f);
    EXPECT_TRUE(log::contains("Controller: refusing to copy it from Controller (Test.Spawner), which lies inside it"));
    // Two inactive stand-ins for the refused copies; two real copies of "Plain" for the other spawner.
    int clones = 0, stand_ins = 0;
    for (GameObject* g : all_objects(true)) {
        if (g->name() == "Controller(Clone)") {
            ++stand_ins;
            EXPECT_FALSE(g->active_self());
        }
        if (g->name() == "Plain(Clone)") {
            ++clones;
            EXPECT_EQ(g->transform().child_count(), 1);
        }
    }
    EXPECT_EQ(stand_ins, 2);
    EXPECT_EQ(clones, 2);
    EXPECT_EQ(objects(), 2u + 1 + 2 + 2 + 2 * 2);  // the scene's five, the stand-ins, the copies
}

TEST_F(HostileAssets, TemplateWhoseCopyInstantiatesItAgainIsRefused) {
    GameObject* first = instantiate("Hostile/Spawner", Vec3(), Quat::identity());
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 10; ++i) Engine::step(1 / 60.f);
    EXPECT_TRUE(log::contains("resources/Hostile/Spawner: refusing to instantiate it from Spawner(Clone) "
                              "(Test.Spawner), a copy of it"));
    EXPECT_EQ(objects(), 1u);
}

// A number a field cannot hold is a bad value, never one cut to fit (4294967297 is not 1).
TEST_F(HostileAssets, IntegerThatTheFieldCannotHoldIsABadValue) {
    const char* values[] = {"4294967297", "99999999999", "-2147483649", "18446744073709551615"};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        Engine::reset();
        log::clear();
        auto roots = build(std::string(R"({"objects": [{"name": "S", "components": [{"type": "Test.Spawner", "copies": )") +
                           v + "}]}]}");
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->get_component<Spawner>()->copies, 2);
        EXPECT_TRUE(log::contains(std::string("fixture.json: object 'S': bad value for Test.Spawner.copies: ") + v));
    }
}

}  // namespace
