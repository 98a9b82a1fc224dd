// The boot's promotion download on a server at 127.0.0.1: the cache grows by two pictures per run,
// bad documents and pictures change nothing, and the loading scene's load starts exactly once.
#include <fstream>
#include <thread>

#include "ads/poutac_start.h"
#include "app/promotion_server.h"
#include "fixture.h"
#include "shell/menu/menu_settings.h"

namespace ads_test {
namespace {

// Each test gets its own server with five pictures. Game time advances in fixed frames while the
// server answers in real time, so the helpers below sleep a little per frame to let the two meet.
struct BootTest : AdsTest {
    std::unique_ptr<dino::PromotionServer> server;

    void SetUp() override {
        AdsTest::SetUp();
        std::vector<dino::PromotionItem> five;
        for (int i = 0; i < 5; ++i) five.push_back({"com.example.game" + std::to_string(i), 0x102030u * (i + 1)});
        server = std::make_unique<dino::PromotionServer>(five);
        ASSERT_TRUE(server->running());
        use_url(server->url());
    }
    void TearDown() override {
        // The address override is dropped along with the server, otherwise later tests would
        // inherit a URL that nobody answers.
        server.reset();
        shell::MenuSettings::clear_overrides();
        AdsTest::TearDown();
    }
    static void use_url(const std::string& u) { shell::MenuSettings::override_setting("promotion_url", u); }

    // One run of the game from the boot scene: a fresh world on the same data folder and store.
    void boot() {
        // Clearing the log makes loads_started() count this run alone. Closing and reopening the
        // store makes the boot read what is on disk, which is why tests that seed keys call save()
        // before boot().
        eng::Engine::reset();
        eng::log::clear();
        eng::prefs::close();
        eng::prefs::open(dir / "prefs.sqlite");
        ASSERT_TRUE(eng::scenes::load_now("Boot"));
    }
    // Frames of 1/60 s with a little real time for the server, for `seconds` of game time.
    static void play(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one. play(3) is 180 frames.
        int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            eng::Engine::step(kFrame);
        }
    }
    // Plays until the check holds, at most `seconds` of game time; the time it took, or -1.
    static inline int frame_sleep_us = 300;
    // The check runs before the first frame, so a condition that already holds returns 0, and once
    // more after the last frame. Failure is -1, which is why callers test for a result of at least
    // 0.
    static double play_until(const std::function<bool()>& f, double seconds) {
        double start = eng::Time::time();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (f()) return eng::Time::time() - start;
            std::this_thread::sleep_for(std::chrono::microseconds(frame_sleep_us));
            eng::Engine::step(kFrame);
        }
        return f() ? eng::Time::time() - start : -1;
    }
    bool cached(const std::string& name) const { return fs::exists(dir / name); }
    // Counts log lines that equal the marker exactly; each comparison adds 0 or 1. boot() empties
    // the log, so the expected value after any run is 1.
    static int loads_started() {
        int n = 0;
        for (auto& l : eng::log::lines()) n += l.text == "TO TEST";
        return n;
    }
    static bool on_loading_scene() { return eng::scenes::active().name == "LoadingStart"; }
};

// "CounterPoutacu" carries the progress from run to run and is also the number of the next
// picture: 0 fetches 0 and 1, 2 fetches 2 and 3, 4 fetches the single one left, and 5 fetches
// nothing.
TEST_F(BootTest, FiveItemsAreCachedTwoPerRunOverThreeRuns) {
    struct Run {
        std::vector<const char*> files_after;
        int counter;
        int pictures_fetched;
    } runs[] = {{{"json.json", "0.jpg", "1.jpg"}, 2, 2}, {{"2.jpg", "3.jpg"}, 4, 2}, {{"4.jpg"}, 5, 1}, {{}, 5, 0}};
    // The server's hit counts grow over the whole test, so each run is judged by the difference
    // from the previous total.
    int fetched_before = 0;
    for (size_t r = 0; r < std::size(runs); ++r) {
        SCOPED_TRACE("run " + std::to_string(r + 1));
        boot();
        double took = play_until(on_loading_scene, 4);
        EXPECT_GE(took, 0);
        EXPECT_LT(took, 4.0);  // the document came before the 4 s fallback
        // The loading scene can become active while pictures are still arriving; another second of
        // frames lets them finish before the files are checked.
        play(1);
        for (const char* f : runs[r].files_after) EXPECT_TRUE(cached(f)) << f;
        EXPECT_EQ(eng::prefs::get_int("CounterPoutacu"), runs[r].counter);
        int fetched = 0;
        for (int i = 0; i < 5; ++i) fetched += server->hits("/pics/" + std::to_string(i) + ".png");
        EXPECT_EQ(fetched - fetched_before, runs[r].pictures_fetched);
        fetched_before = fetched;
        EXPECT_EQ(eng::scenes::find("Boot"), nullptr);  // the boot scene went once its pictures were in
        EXPECT_EQ(loads_started(), 1);
    }
    EXPECT_FALSE(cached("5.jpg"));
    std::ifstream in(dir / "json.json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(body, server->document());  // exactly as downloaded
}

TEST_F(BootTest, NextButtonShowsOnceAPictureIsSaved) {
    boot();
    eng::GameObject* next = nullptr;
    for (eng::GameObject* g : eng::scenes::active().root_objects())
        if (g->name() == "NextButton") next = g;
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->active_self());
    // Playing stops as soon as the counter reaches 1. Going on until the pictures are finished
    // would remove the boot scene, and the button that next points to along with it.
    EXPECT_GE(play_until([] { return eng::prefs::get_int("CounterPoutacu") >= 1; }, 4), 0);
    EXPECT_TRUE(next->active_self());
}

// Each case bends the server or the address, then checks when the loading scene appears, that it
// was loaded once, and whether anything was cached. A failed answer moves on at once, within 1 s,
// while a missing or late one may take until the 4 s fallback.
TEST_F(BootTest, TheLoadStartsOnceWhateverTheDocumentDoes) {
    struct Case {
        const char* what;
        std::function<void(BootTest&)> arrange;
        double earliest, latest;  // when LoadingStart is active, in game seconds
        bool caches;
    } cases[] = {
        {"before 4 s", [](BootTest&) {}, 0, 1, true},
        {"failing (404)", [](BootTest& t) { t.server->set_answer("/promo.json", 404, "no", "text/plain"); }, 0, 1,
         false},
        {"no address (read as a failed answer)", [](BootTest&) { use_url(""); }, 0, 1, false},
        // 2 ms of real time per frame: the answer held 1.5 s comes after 4 s and before the 15 s timeout.
        {"after 4 s",
         [](BootTest& t) {
             // At 2 ms or more per frame, 1.5 s of real time is at most 750 frames, or 12.5 s of
             // game time. The usual 300 microseconds would allow up to 5000 frames, about 83 s,
             // far beyond the timeout.
             t.server->set_delay("/promo.json", 1.5);
             frame_sleep_us = 2000;
         },
         3.9, 4.2, true},
        {"never (server gone)", [](BootTest& t) { t.server->stop(); }, 0, 4.2, false},
    };
    // The case that stops the server has to stay last, since nothing in this loop starts it again.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::prefs::delete_all();
        eng::prefs::save();
        // Address and answers go back to normal before arrange() runs, as earlier cases may have
        // emptied the one or replaced the other. Doing this after arrange() would wipe out the
        // case itself.
        use_url(server->url());
        server->clear_answers();
        c.arrange(*this);
        boot();
        // The limit of 6 s lies beyond every case's latest time, so a slow load is reported with
        // its actual time rather than as -1.
        double took = play_until(on_loading_scene, 6);
        EXPECT_GE(took, c.earliest);
        EXPECT_LE(took, c.latest);
        if (c.caches) {
            // The limit is generous because it is counted in game time: 120 s are 7200 frames, at
            // least 2.16 s of real time at the default sleep, enough for the pictures to come
            // through.
            EXPECT_GE(play_until([] { return eng::prefs::get_int("CounterPoutacu") == 2; }, 120), 0);
        }
        play(6);  // the fallback and a late answer start nothing more
        server->set_delay("/promo.json", 0);
        // The sleep is static and would otherwise slow down the following cases and tests.
        frame_sleep_us = 300;
        EXPECT_EQ(loads_started(), 1);
        EXPECT_EQ(cached("json.json"), c.caches);
        EXPECT_EQ(eng::prefs::get_int("CounterPoutacu"), c.caches ? 2 : 0);
    }
}

// A good run first fills the cache, then each bad document is served to a new boot. The boot must
// still reach the loading scene, and the saved copy and the counter must stay as the good run left
// them.
TEST_F(BootTest, BadDocumentsAreRefusedAndTheCacheKeepsTheLastGoodCopy) {
    boot();
    play(3);
    ASSERT_TRUE(cached("json.json"));
    std::string good = server->document();
    const std::string pic = "\"" + server->url("/pics/0.png") + "\"";
    // Several entries differ from a usable document in one point. With "pocet" 1.5 the lists hold
    // one entry each, so cutting it to 1 would make them agree; the type itself has to be refused.
    // The padded entry has a count of 0 and matching empty lists, leaving its size of over 70000
    // bytes as the objection.
    const std::string cases[] = {
        "{not json",
        "[]",
        R"({"pocet": "3", "data": {"adresy": [], "obrazky": []}})",
        R"({"pocet": 1.5, "data": {"adresy": ["a"], "obrazky": [)" + pic + "]}}",
        R"({"pocet": 65, "data": {"adresy": [], "obrazky": []}})",
        R"({"pocet": -1, "data": {"adresy": [], "obrazky": []}})",
        R"({"pocet": 2, "data": {"adresy": ["a"], "obrazky": [)" + pic + "," + pic + "]}}",
        R"({"pocet": 1, "data": {"adresy": ["a"], "obrazky": "x"}})",
        R"({"pocet": 1, "data": {"adresy": [7], "obrazky": [)" + pic + "]}}",
        R"({"pocet": 1, "data": {"adresy": ["a/b"], "obrazky": [)" + pic + "]}}",
        R"({"pocet": 1, "data": {"adresy": [""], "obrazky": [)" + pic + "]}}",
        R"({"pocet": 1, "data": {"adresy": [")" + std::string(151, 'a') + R"("], "obrazky": [)" + pic + "]}}",
        R"({"pocet": 1, "data": {"adresy": ["a"], "obrazky": ["ftp://127.0.0.1/0.png"]}})",
        R"({"pocet": 1, "data": {"adresy": ["a"], "obrazky": ["http://127.0.0.1/a b.png"]}})",
        R"({"pocet": 1, "data": {"adresy": ["a"], "obrazky": ["http://127.0.0.1/)" + std::string(2040, 'p') + "\"]}}",
        R"({"pocet": 0, "data": {"adresy": [], "obrazky": []}, "pad": ")" + std::string(70000, ' ') + "\"}",
        "",
    };
    int counter = eng::prefs::get_int("CounterPoutacu");
    for (const std::string& doc : cases) {
        SCOPED_TRACE(doc.substr(0, 80));
        // The empty entry is sent as a single space, so the server still has a body to deliver.
        server->set_document(doc.empty() ? std::string(" ") : doc);
        boot();
        play(3);
        EXPECT_TRUE(on_loading_scene());
        EXPECT_EQ(loads_started(), 1);
        std::ifstream in(dir / "json.json");
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(body, good);
        EXPECT_EQ(eng::prefs::get_int("CounterPoutacu"), counter);
        // Either message will do, because a document may be turned down during the download or
        // after it, and this loop does not care which.
        EXPECT_TRUE(eng::log::contains("promotion: the document was refused") ||
                    eng::log::contains("promotion: GET"));
    }
}

// Wrong content, an error status and a 3 MiB body each replace picture 0 while picture 1 stays
// good. A missing 1.jpg therefore shows that the loop stopped, not that the second download failed
// too.
TEST_F(BootTest, APictureThatIsNotOneEndsTheLoopUncounted) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    } cases[] = {{"text", 200, "hello"}, {"404", 404, "gone"}, {"huge", 200, std::string(3u << 20, 'x')}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->set_answer("/pics/0.png", c.status, c.body, "image/png");
        // With the counter gone the run starts at picture 0 again, the one whose answer was
        // replaced.
        eng::prefs::delete_all();
        eng::prefs::save();
        boot();
        play(3);
        EXPECT_TRUE(on_loading_scene());
        EXPECT_FALSE(cached("0.jpg"));
        EXPECT_FALSE(cached("1.jpg"));  // the loop ended at the first failure
        EXPECT_EQ(eng::prefs::get_int("CounterPoutacu"), 0);
    }
}

// A directory occupies the name of the temporary file, so opening it for writing fails. The
// picture must not be counted, and the boot has to move on regardless.
TEST_F(BootTest, AnUnwritablePictureFileLeavesTheCounter) {
    fs::create_directories(dir / "0.jpg.tmp");  // the temporary cannot be written
    boot();
    play(3);
    EXPECT_TRUE(on_loading_scene());
    EXPECT_FALSE(cached("0.jpg"));
    EXPECT_EQ(eng::prefs::get_int("CounterPoutacu"), 0);
    EXPECT_TRUE(eng::log::contains("promotion: cannot write"));
}

// 99 is read as 64, which is past the five items, so nothing is fetched and 64 is stored. -3 is
// read as 0, so pictures 0 and 1 are fetched and the counter ends at 2.
TEST_F(BootTest, StoredCounterOutsideTheRangeIsClamped) {
    struct Case {
        int stored, read;
        int fetched;
    } cases[] = {{99, 64, 0}, {-3, 0, 2}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        eng::prefs::delete_all();
        eng::prefs::set_int("CounterPoutacu", c.stored);
        eng::prefs::save();
        int before = server->hits("/pics/0.png") + server->hits("/pics/1.png");
        boot();
        play(3);
        EXPECT_EQ(eng::prefs::get_int("CounterPoutacu"), c.read + c.fetched);
        EXPECT_EQ(server->hits("/pics/0.png") + server->hits("/pics/1.png") - before, c.fetched);
    }
}

// The download is skipped when all cached banners are switched off. With nothing cached, zero of
// zero are off, and that must not count as all of them, or a new installation would never download
// anything.
TEST_F(BootTest, EveryCachedBannerOffOrTheStoreVariantStopsTheDownloadButTheBootMovesOn) {
    struct Case {
        const char* what;
        int counter;
        int off;  // vypnout0 .. off-1 set
        bool stops;
    } cases[] = {{"three cached, all off", 3, 3, true},
                 {"three cached, two off", 3, 2, false},
                 {"nothing cached yet", 0, 0, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        eng::prefs::delete_all();
        eng::prefs::set_int("CounterPoutacu", c.counter);
        for (int i = 0; i < c.off; ++i) eng::prefs::set_int("vypnout" + std::to_string(i), 1);
        eng::prefs::save();
        int doc_hits = server->hits("/promo.json");
        boot();
        // The limit of 2 s is below the 4 s fallback, so the case that skips the download has to
        // start the load by itself instead of waiting for the timer.
        double took = play_until(on_loading_scene, 2);
        EXPECT_GE(took, 0);
        EXPECT_EQ(server->hits("/promo.json") - doc_hits, c.stops ? 0 : 1);
        EXPECT_EQ(loads_started(), 1);
    }
}

TEST_F(BootTest, IndexIsCreatedAtMinusOneOnlyWhenAbsent) {
    boot();
    // The default of 7 separates a stored -1 from a missing key.
    EXPECT_EQ(eng::prefs::get_int("index", 7), -1);
    eng::prefs::set_int("index", 2);
    eng::prefs::save();
    boot();
    EXPECT_EQ(eng::prefs::get_int("index", 7), 2);
    EXPECT_TRUE(eng::log::contains("awakeStart"));
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

// The diagnostic logs at most 200 characters of what it fetched, control characters escaped.
TEST_F(BootTest, DiagnosticLogsAShortEscapedPreview) {
    // The line break and the control character test the escaping, and the 300 letters push the
    // text past the limit.
    server->set_answer("/promo.json", 200, "line1\nline2\x01" + std::string(300, 'z'), "text/plain");
    boot();
    eng::GameObject& g = eng::create_object("Diag");
    auto* d = g.add_component<JSON_D>();
    d->url = server->url();
    d->start();
    play_until([] { return eng::log::contains("line1"); }, 5);
    std::string seen;
    // Keeps the last log line that starts with the fetched text. If none was logged, seen stays
    // empty and the comparison below fails.
    for (auto& l : eng::log::lines())
        if (l.text.rfind("line1", 0) == 0) seen = l.text;
    // Escaping turns one character into four: 5 + 4 + 5 + 4 characters and two letters make the 20
    // compared here.
    EXPECT_EQ(seen.substr(0, 20), "line1\\x0aline2\\x01zz");
    // Two escapes add three characters each to the 200, and three more are allowed on top, 209 in
    // all.
    EXPECT_LE(seen.size(), 200u + 3 * 2 + 3);
    EXPECT_EQ(seen.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace ads_test
