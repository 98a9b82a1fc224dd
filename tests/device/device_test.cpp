// Device services and the Android bridge: locale mapping, links, permission answers, recorded calls.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/android.h"
#include "platform/device.h"

using namespace eng;
namespace dev = eng::device;
namespace fs = std::filesystem;

namespace {

// Device settings and the log live outside the fixture. Defaults are therefore restored both
// before and after a test, and the log is cleared so that a search in it cannot match a line from
// an earlier test.
struct DeviceTest : ::testing::Test {
    void SetUp() override {
        register_device_module();
        Engine::reset();
        dev::restore_defaults();
        log::set_echo(false);
        log::clear();
    }
    void TearDown() override { dev::restore_defaults(); }
};

TEST_F(DeviceTest, LocalesMapToLanguages) {
    struct Case {
        const char* locale;
        dev::Language lang;
    };
    // The encoding after a dot and the modifier after an at sign do not affect the result, letter
    // case is ignored, and both underscore and hyphen separate the parts. For Chinese the region
    // or script decides: CN, SG and Hans give simplified, TW, HK and Hant give traditional, and a
    // bare zh stays plain Chinese. C and POSIX count as English, while an unlisted code gives
    // Unknown rather than a fallback language.
    const Case cases[] = {
        {"cs_CZ.UTF-8", dev::Language::Czech},          {"de_DE@euro", dev::Language::German},
        {"en_US", dev::Language::English},              {"pt_BR.UTF-8", dev::Language::Portuguese},
        {"pl", dev::Language::Polish},                  {"ja_JP.eucJP", dev::Language::Japanese},
        {"zh_CN.UTF-8", dev::Language::ChineseSimplified}, {"zh_SG", dev::Language::ChineseSimplified},
        {"zh-Hans", dev::Language::ChineseSimplified},  {"zh_TW.Big5", dev::Language::ChineseTraditional},
        {"zh_HK", dev::Language::ChineseTraditional},   {"zh-Hant-TW", dev::Language::ChineseTraditional},
        {"zh", dev::Language::Chinese},                 {"nb_NO", dev::Language::Norwegian},
        {"C", dev::Language::English},                  {"POSIX", dev::Language::English},
        {"C.UTF-8", dev::Language::English},            {"xx_YY", dev::Language::Unknown},
        {"in_ID", dev::Language::Indonesian},           {"VI_vn", dev::Language::Vietnamese},
    };
    for (auto& c : cases) EXPECT_EQ(dev::language_from_locale(c.locale), c.lang) << c.locale;

    EXPECT_EQ(dev::language_name(dev::Language::ChineseTraditional), "ChineseTraditional");
    // Lookup by name ignores case, and a name that is not in the list gives Unknown.
    EXPECT_EQ(dev::language_from_name("czech"), dev::Language::Czech);
    EXPECT_EQ(dev::language_from_name("Klingon"), dev::Language::Unknown);
}

TEST_F(DeviceTest, DeviceLanguageFollowsTheEnvironmentUnlessSet) {
    std::string saved[3];
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The three variables are copied and then cleared, so the locale of the machine running the
    // test cannot decide the answer. The copy is a string because the pointer from getenv may stop
    // being valid once the environment changes. An unset variable is kept as an empty string.
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(vars[i]);
        saved[i] = v ? v : "";
        unsetenv(vars[i]);
    }
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(dev::language(), dev::Language::French);
    setenv("LC_ALL", "zh_TW.UTF-8", 1);  // LC_ALL outranks LANG
    EXPECT_EQ(dev::language(), dev::Language::ChineseTraditional);
    // A language set by hand outranks the environment, even with LC_ALL still present.
    dev::set_language(dev::Language::Czech);
    EXPECT_EQ(dev::language(), dev::Language::Czech);
    for (int i = 0; i < 3; ++i) {
        // An empty copy stands for a variable that was not set, so it is removed rather than set
        // to nothing.
        if (saved[i].empty()) unsetenv(vars[i]);
        else setenv(vars[i], saved[i].c_str(), 1);
    }
}

TEST_F(DeviceTest, MemoryPackageAndBuildSettings) {
    // The real figure depends on the machine, so it is only required to be positive; it is
    // remembered to compare with later.
    int system = dev::memory_mb();
    EXPECT_GT(system, 0);
    dev::set_memory_mb(512);
    EXPECT_EQ(dev::memory_mb(), 512);
    // Zero removes the override, and the machine's own figure comes back.
    dev::set_memory_mb(0);
    EXPECT_EQ(dev::memory_mb(), system);

    EXPECT_EQ(dev::package_id(), "com.dinogame.rampage");
    dev::set_package_id("com.dinogame.rampage.variant");
    EXPECT_EQ(dev::package_id(), "com.dinogame.rampage.variant");

    dev::set_development_build(true);
    // The flag is set through the device module and read through the engine, so the two must share
    // one value.
    EXPECT_TRUE(Engine::development_build());
    dev::set_development_build(false);
    EXPECT_FALSE(dev::development_build());
    // Quitting only raises a request that the engine reports; the process itself goes on, or the
    // test could not check it.
    dev::quit();
    EXPECT_TRUE(Engine::quit_requested());
}

TEST_F(DeviceTest, LinksAreRecordedAndBadOnesRefused) {
    dev::open_url("market://details?id=com.dinogame.rampage");
    dev::open_url("https://example.org/privacy");
    dev::open_url("tizenstore://ProductDetail/abc");
    dev::open_url("no scheme here");
    dev::open_url("https://example.org/\nsecond-line");
    dev::open_url("");
    // Three of the six links are kept, in the order opened. Store schemes are accepted like web
    // ones, while the text without a scheme, the link with a line break and the empty one leave no
    // entry.
    EXPECT_EQ(dev::opened_urls(), (std::vector<std::string>{"market://details?id=com.dinogame.rampage",
                                                             "https://example.org/privacy",
                                                             "tizenstore://ProductDetail/abc"}));
    EXPECT_TRUE(log::contains("open url market://details?id=com.dinogame.rampage"));
    EXPECT_TRUE(log::contains("refused a link with control characters"));
    // An engine reset also empties the list, so links do not carry over into the next session.
    Engine::reset();
    EXPECT_TRUE(dev::opened_urls().empty());
}

// With the setting on, web links reach the desktop's opener as one argument and nothing else does.
TEST_F(DeviceTest, WebLinksGoToTheOpenerAsOneArgument) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("dino-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "args.txt";
    {
        // The stream lives in its own block so that the script is flushed and closed before
        // anything tries to run it.
        std::ofstream s(dir / "xdg-open");
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string() << "'; done\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The directory goes in front of the old PATH, so this xdg-open is found before the desktop's
    // real one.
    setenv("PATH", (dir.string() + ":" + path).c_str(), 1);

    dev::set_open_web_links(true);
    dev::open_url("market://details?id=x");                 // not a web link: only logged
    dev::open_url("https://example.org/a b;touch pwned");  // one argument, no shell
    // The opener's output may arrive after open_url has returned, so the test polls for the file
    // for up to 500 times 10 ms, or 5 s. PATH is put back only after this wait.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", path.c_str(), 1);

    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "https://example.org/a b;touch pwned\n");
    // A shell would have taken the semicolon as the end of a command and created this file in the
    // working directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    fs::remove_all(dir);
}

TEST_F(DeviceTest, PermissionsAreAnsweredNextFrameFromTheSettings) {
    const std::string fine = "android.permission.ACCESS_FINE_LOCATION";
    const std::string accounts = "android.permission.GET_ACCOUNTS";
    // One permission gets its own answer; the other is left to the default, which is Granted.
    dev::set_permission_answer(accounts, dev::PermissionAnswer::Denied);

    std::vector<std::string> answers;
    auto r1 = dev::request_permission(fine, [&](dev::PermissionAnswer a) { answers.push_back("fine " + std::string(dev::answer_name(a))); });
    auto r2 = dev::request_permission(accounts, [&](dev::PermissionAnswer a) { answers.push_back("accounts " + std::string(dev::answer_name(a))); });
    // The request returns a handle at once, still open, and no callback has run. The next engine
    // step answers both in the order they were asked.
    EXPECT_FALSE(r1->done);
    EXPECT_TRUE(answers.empty());
    Engine::step(1 / 60.f);
    EXPECT_EQ(answers, (std::vector<std::string>{"fine Granted", "accounts Denied"}));
    EXPECT_TRUE(r1->done);
    EXPECT_EQ(r2->answer, dev::PermissionAnswer::Denied);
    EXPECT_TRUE(dev::has_permission(fine));
    EXPECT_FALSE(dev::has_permission(accounts));
    // The list of requests holds the names in the order asked, whatever the answers were.
    EXPECT_EQ(dev::permission_requests(), (std::vector<std::string>{fine, accounts}));

    // Asked in the middle of a frame: answered in the next one, not the same.
    dev::set_default_permission_answer(dev::PermissionAnswer::DeniedDontAskAgain);
    // Hooks outlive the test, so the one here keeps its state in statics and fires once.
    static std::shared_ptr<dev::PermissionRequest> late;
    static bool armed;
    // The statics keep their values if the test runs again in the same process, so both are set
    // afresh here.
    late.reset();
    armed = true;
    Engine::add_hook(Phase::AfterUpdate, [] {
        if (armed) late = dev::request_permission("android.permission.CAMERA");
        armed = false;
    });
    // This step runs the hook, which makes the request after Update; the handle must still be open
    // when the step ends. The second step answers it.
    Engine::step(1 / 60.f);
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->done);
    Engine::step(1 / 60.f);
    EXPECT_TRUE(late->done);
    EXPECT_EQ(late->answer, dev::PermissionAnswer::DeniedDontAskAgain);
}

TEST_F(DeviceTest, AndroidBridgeRecordsTheSdkStartSequence) {
    using namespace eng::android;
    // Objects are numbered in order of creation: the SDK entry is 1, the activity 2 and the
    // context 3. The expected texts below rely on these numbers, so another object created in
    // between would shift them. An AndroidClass takes no number.
    AndroidObject sdk("com.example.locationsdk.Entry");
    AndroidObject activity = AndroidClass("com.dinogame.player.GamePlayer").get_static("currentActivity");
    AndroidObject context = activity.call_object("getApplicationContext");
    EXPECT_FALSE(context.is_null());
    EXPECT_EQ(context.class_name(), "android.content.Context");
    sdk.call("enable", context);
    sdk.call("initialize", context);
    AndroidClass("com.example.Util").call_static("configure", "key", 3, true);

    std::vector<std::string> texts;
    for (auto& c : calls()) texts.push_back(c.text());
    // Constructing an object and reading a static field are recorded too, not just method calls.
    // Arguments appear as source text would show them: strings in quotes, numbers and booleans
    // bare, objects by number and class.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "new com.example.locationsdk.Entry()",
                         "com.dinogame.player.GamePlayer.currentActivity",
                         "object#2(android.app.Activity).getApplicationContext()",
                         "object#1(com.example.locationsdk.Entry).enable(object#3(android.content.Context))",
                         "object#1(com.example.locationsdk.Entry).initialize(object#3(android.content.Context))",
                         "com.example.Util.configure(\"key\", 3, true)",
                     }));
    EXPECT_EQ(calls_to("initialize").size(), 1u);
    EXPECT_TRUE(log::contains("android: object#1(com.example.locationsdk.Entry).enable("));

    // A null object answers nothing and records nothing.
    AndroidObject none;
    EXPECT_TRUE(none.call_object("enable").is_null());
    EXPECT_EQ(calls().size(), texts.size());
    // The record belongs to the engine session and is emptied by a reset.
    Engine::reset();
    EXPECT_TRUE(calls().empty());
}

}  // namespace
