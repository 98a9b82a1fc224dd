// Paths that come from data (resource paths, a texture's image, build-list scene names) open files
// inside their folder only: no "..", no absolute paths, no symlink that leads out.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/rendering.h"
#include "recorder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Builds a temporary asset folder per test, with files beside it that must not be reached, and
// points Resources at it.
struct PathsTest : test::CoreTest {
    fs::path top, assets, outside;

    void SetUp() override {
        // Process id and test name keep parallel runs and tests apart in the shared temp folder.
        top = fs::temp_directory_path() /
              ("dino-paths-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(top);
        assets = top / "assets";
        outside = top / "outside";
        for (const char* d : {"assets/scenes", "assets/resources/Textures", "outside/folder"})
            fs::create_directories(top / d);
        // Something worth stealing beside the assets: an image, a resource and a scene.
        write(outside / "secret.png", png());
        // Width 7 marks content from outside: no texture inside the assets has it, so a leak shows
        // up when a folder is listed.
        write(outside / "Secret.json", R"({"kind": "texture", "width": 7, "height": 7})");
        write(outside / "folder" / "X.json", R"({"kind": "texture", "width": 7, "height": 7})");
        write(outside / "Leak.json", R"({"objects": [{"id": 1, "name": "Leaked"}]})");

        // Home and Last are the usable entries, at indexes 0 and 4; the three between them try to
        // lead out by "..", by an absolute path and by a link.
        write(assets / "build.json",
              R"({"scenes": ["Home", "../outside/Leak", "/abs", "Linked", "Last"]})");
        write(assets / "scenes" / "Home.json", R"({"objects": [{"id": 1, "name": "H"}]})");
        write(assets / "scenes" / "Last.json", R"({"objects": [{"id": 1, "name": "L"}]})");
        fs::create_symlink(outside / "Leak.json", assets / "scenes" / "Linked.json");

        fs::path tex = assets / "resources" / "Textures";
        write(tex / "good.png", png());
        write(tex / "Good.json", R"({"kind": "texture", "image": "good.png"})");
        // From Textures, three steps up reach resources, assets and then top, so this names the
        // real outside/secret.png and a refusal is not just a missing file.
        write(tex / "Up.json", R"({"kind": "texture", "image": "../../../outside/secret.png"})");
        write(tex / "Abs.json", R"({"kind": "texture", "image": ")" + (outside / "secret.png").string() + "\"}");
        write(tex / "Sym.json", R"({"kind": "texture", "image": "sym.png"})");
        fs::create_symlink(outside / "secret.png", tex / "sym.png");
        fs::create_symlink(outside / "Secret.json", tex / "Linked.json");
        fs::create_symlink(outside / "folder", assets / "resources" / "LinkedDir");
        // A symlink that stays inside is fine.
        fs::create_symlink(tex / "Good.json", tex / "Alias.json");

        test::CoreTest::SetUp();
        // The base SetUp points at the shared test assets and clears the log, so this root has to
        // be set after it. What is logged from here on stays for the test to check.
        Resources::set_root(assets);
        Engine::reset();
    }
    void TearDown() override {
        test::CoreTest::TearDown();
        fs::remove_all(top);
    }
    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    // A real encoded image, so width 3 in a loaded texture proves that the image was read.
    static std::string png() {
        auto bytes = Image(3, 2, Color(1, 0, 0, 1)).encode_png();
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(PathsTest, TextureImagesStayBesideTheirResource) {
    auto good = Resources::load<Texture>("Textures/Good");
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->has_pixels());
    EXPECT_EQ(good->width(), 3);

    const char* escapes[] = {"Textures/Up", "Textures/Abs", "Textures/Sym"};
    for (const char* path : escapes) {
        SCOPED_TRACE(path);
        log::clear();
        auto t = Resources::load<Texture>(path);
        ASSERT_TRUE(t);  // the texture itself loads, without the pixels it must not read
        EXPECT_FALSE(t->has_pixels());
        // These descriptions give no width, so 0 shows that nothing was taken from the image,
        // which is 3 wide.
        EXPECT_EQ(t->width(), 0);
        EXPECT_TRUE(log::contains("image path refused")) << path;
    }
}

TEST_F(PathsTest, ResourcePathsAndSymlinksStayInsideTheResourcesFolder) {
    for (const char* path : {"../outside/Secret", "Textures/../../../outside/Secret", "/etc/passwd", "Textures/Linked",
                             "LinkedDir/X"}) {
        SCOPED_TRACE(path);
        log::clear();
        EXPECT_FALSE(Resources::load<Texture>(path));
        EXPECT_TRUE(log::contains("refused")) << path;
        EXPECT_FALSE(Resources::exists(path));
    }
    log::clear();
    EXPECT_TRUE(Resources::load_all<Texture>("LinkedDir").empty());
    EXPECT_TRUE(log::contains("resource folder refused: 'LinkedDir'"));

    // Listing a folder skips the entry that leads out and keeps the rest.
    log::clear();
    auto all = Resources::load_all<Texture>("Textures");
    EXPECT_TRUE(log::contains("'Textures/Linked.json' leads out"));
    for (auto& t : all) EXPECT_NE(t->width(), 7) << t->name;
    EXPECT_TRUE(Resources::load<Texture>("Textures/Alias"));
}

TEST_F(PathsTest, BuildListNamesThatLeadOutAreRefusedInPlace) {
    EXPECT_EQ(scenes::count_in_build(), 5);
    EXPECT_TRUE(log::contains("scene name refused: '../outside/Leak'"));
    EXPECT_TRUE(log::contains("scene name refused: '/abs'"));
    EXPECT_TRUE(log::contains("scene name refused: 'Linked'"));
    EXPECT_EQ(scenes::name_at(1), "");
    // Refused entries read back as "", but searching for "" must not find them.
    EXPECT_EQ(scenes::index_of(""), -1);
    EXPECT_EQ(scenes::index_of("Last"), 4);  // later scenes keep their build index

    for (const char* name : {"../outside/Leak", "Linked"}) EXPECT_FALSE(scenes::load_now(name)) << name;
    // load switches at the end of the frame, so a step is needed before checking that the refused
    // slot loaded nothing.
    scenes::load(1);
    Engine::step(1 / 60.f);
    EXPECT_EQ(find_object("Leaked"), nullptr);
    EXPECT_TRUE(scenes::load_now("Home"));
    EXPECT_NE(find_object("H"), nullptr);
}

TEST(ResourcePathCheck, ResolvesInsideItsRoot) {
    fs::path root = fs::temp_directory_path() / ("dino-paths-root-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "a" / "b");
    // Seen from a, ".." is the root itself and stays inside, while "../.." is the root's parent.
    fs::create_symlink("..", root / "a" / "up");
    fs::create_symlink("../..", root / "a" / "out");
    fs::create_symlink(root / "a", root / "link_in");
    struct Case {
        std::string relative;
        bool inside;
    };
    // A missing file is accepted as long as its place is inside. "a/up/a" passes because the link
    // resolves to root/a, but "a/../b" is refused although it would end inside, because the ".."
    // is written in the path itself. The last case needs the explicit length 4, or the string
    // would end at its zero byte.
    const Case cases[] = {
        {"a/b/c.png", true},  {"not/there/yet.json", true}, {"link_in/b", true},
        {"a/up/a", true},     {"a/out/x", false},           {"a/out", false},
        {"..", false},        {"a/../b", false},            {"./a", false},
        {"/etc/passwd", false}, {"", false},                {"a\\..\\..\\x", false},
        {std::string("a/\0b", 4), false},
    };
    for (const Case& c : cases) {
        fs::path got = Resources::file_inside(root, c.relative);
        EXPECT_EQ(!got.empty(), c.inside) << c.relative;
        if (!got.empty()) {
            // A starts-with test: rfind from position 0 can match just at the front. The root is
            // made canonical because the temp folder may itself be reached through a link.
            EXPECT_EQ(got.string().rfind(fs::canonical(root).string(), 0), 0u) << got;
        }
    }
    fs::remove_all(root);
}

}  // namespace
