// The downloader against a server on 127.0.0.1 that the test starts: a good answer and each bad case.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/image.h"
#include "platform/rendering.h"

namespace {

using eng::http::Result;

// A server on a thread of its own. The constructor returns only once it is running, so a test can
// send its request at once; the destructor stops it and waits for the thread.
struct LocalServer {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    int port = 0;

    LocalServer() {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 3 MiB with its length announced: over the 1 MiB cap that the test sets for it, yet
            // under the 4 MiB used for the other cases.
            res.set_content(std::string(3u << 20, 'x'), "application/octet-stream");
        });
        server.Get("/streamed", [](const httplib::Request&, httplib::Response& res) {
            // No length announced: the cap must stop it while it streams.
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                std::string chunk(64 * 1024, 'y');
                // 64 chunks of 64 KiB make 4 MiB, so a cap of 1 MiB is used up after 16 of them. A
                // failed write means the client has gone, and the provider gives up.
                for (int i = 0; i < 64; ++i)
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                sink.done();
                return true;
            });
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer back for about 3 s, but looks at the flag every 10 ms so that
            // shutting down need not wait that long.
            for (int i = 0; i < 300 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // A chain that counts down: /r3 leads to /r2, /r1 and then /hello, which is three
        // redirects, while /r4 needs four. The handler copies i because it runs long after the
        // loop has ended.
        for (int i = 1; i <= 4; ++i)
            server.Get("/r" + std::to_string(i), [i](const httplib::Request&, httplib::Response& res) {
                res.set_redirect(i == 1 ? "/hello" : "/r" + std::to_string(i - 1));
            });
        server.Get("/toftp", [](const httplib::Request&, httplib::Response& res) {
            // The first address is fine and only the redirect leaves http, so the scheme has to be
            // checked again at each hop.
            res.set_redirect("ftp://127.0.0.1/file");
        });
        server.Get("/pic", [](const httplib::Request&, httplib::Response& res) {
            eng::Image img(4, 3, eng::Color(1, 0, 0, 1));
            auto png = img.encode_png();
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // Binding comes before the thread starts, so the port the system picked is known by the
        // time url() is used.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // Set before stop and join: a /slow handler still asleep would otherwise hold up the join
        // until its 3 s are over.
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

// One server serves the whole suite, while the engine and its log are reset around each test, so
// no request or object carries over.
struct HttpTest : ::testing::Test {
    static inline LocalServer* srv = nullptr;
    static void SetUpTestSuite() { srv = new LocalServer(); }
    static void TearDownTestSuite() {
        delete srv;
        srv = nullptr;
    }
    void SetUp() override {
        eng::register_http_module();
        eng::Engine::reset();
        eng::log::set_echo(false);
        eng::log::clear();
    }
    void TearDown() override {
        eng::Engine::reset();
        eng::log::set_echo(true);
    }
    // Frames of 1/60 s with a millisecond of real time each, until the request ends (or 30 s of frames).
    static void wait(const std::shared_ptr<eng::http::Request>& r) {
        // 1800 frames of 1/60 s are the 30 s. The loop can also end with the request unfinished,
        // so callers check the result themselves. The sleep gives the server's thread real time to
        // answer.
        for (int i = 0; i < 1800 && !r->done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng::Engine::step(1.0f / 60.0f);
        }
    }
};

TEST_F(HttpTest, GoodAnswerArrivesInALaterFrameWithItsBody) {
    int calls = 0;
    auto r = eng::http::get(srv->url("/hello"), {}, nullptr, [&](eng::http::Request& q) {
        ++calls;
        EXPECT_EQ(q.body, "hello");
    });
    // Nothing may finish inside get() itself: the request is counted as active first, and its
    // callback comes while frames are stepped.
    EXPECT_FALSE(r->done);
    EXPECT_EQ(eng::http::active_count(), 1);
    wait(r);
    EXPECT_TRUE(r->ok()) << r->describe();
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "hello");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(eng::http::active_count(), 0);
}

TEST_F(HttpTest, EachBadCaseEndsWithItsResult) {
    // Each row gives an address, the result it must end with and the cap on the body in bytes.
    // Only /big and /streamed get 1 MiB, since /big would fit in 4 MiB.
    struct Case {
        std::string url;
        Result result;
        size_t cap;
    } cases[] = {
        {srv->url("/missing"), Result::Status, 4u << 20},
        {srv->url("/big"), Result::TooLarge, 1u << 20},
        {srv->url("/streamed"), Result::TooLarge, 1u << 20},
        {srv->url("/slow"), Result::Timeout, 4u << 20},
        {srv->url("/loop"), Result::NetworkError, 4u << 20},
        {srv->url("/r4"), Result::NetworkError, 4u << 20},
        {srv->url("/toftp"), Result::BadAddress, 4u << 20},
        {"ftp://127.0.0.1/x", Result::BadAddress, 4u << 20},
        {"http://", Result::BadAddress, 4u << 20},
        {"http://127.0.0.1/a b", Result::BadAddress, 4u << 20},
        {"market://details?id=x", Result::BadAddress, 4u << 20},
        {"http://127.0.0.1:1/nobody", Result::NetworkError, 4u << 20},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        eng::http::Options o;
        o.max_bytes = c.cap;
        int calls = 0;
        auto r = eng::http::get(c.url, o, nullptr, [&](eng::http::Request&) { ++calls; });
        EXPECT_FALSE(r->done);  // even a refused address answers in a later frame
        wait(r);
        EXPECT_EQ(r->result, c.result) << r->describe();
        EXPECT_FALSE(r->ok());
        // Holds even where bytes did arrive: /missing sends "no" with its 404, and /streamed sends
        // part of its data before the cap stops it.
        EXPECT_TRUE(r->body.empty());
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(eng::http::active_count(), 0);
}

// The longest chain that still succeeds; /r4 in the table above, one redirect longer, ends as a
// NetworkError.
TEST_F(HttpTest, ThreeRedirectsAreFollowed) {
    auto r = eng::http::get(srv->url("/r3"));
    wait(r);
    EXPECT_TRUE(r->ok()) << r->describe();
    EXPECT_EQ(r->body, "hello");
}

TEST_F(HttpTest, PostSendsBodyAndType) {
    auto r = eng::http::post(srv->url("/echo"), "{\"a\":1}", "application/json");
    wait(r);
    EXPECT_TRUE(r->ok()) << r->describe();
    EXPECT_EQ(r->body, "application/json|{\"a\":1}");
}

TEST_F(HttpTest, PicturesArriveAsTexturesAndOtherBodiesDoNot) {
    auto pic = eng::http::get_texture(srv->url("/pic"));
    auto text = eng::http::get_texture(srv->url("/hello"));
    // Both requests are under way at once, and the frames stepped for the first also move the
    // second along.
    wait(pic);
    wait(text);
    // ASSERT rather than EXPECT, because the next lines read through the pointer.
    ASSERT_NE(pic->texture, nullptr);
    EXPECT_EQ(pic->texture->width(), 4);
    EXPECT_EQ(pic->texture->height(), 3);
    // A body that is no picture does not make the request fail; it just leaves the texture null.
    EXPECT_TRUE(text->ok());
    EXPECT_EQ(text->texture, nullptr);
}

TEST_F(HttpTest, ARequestWhoseOwnerDiesIsCancelledAndItsCallbackNeverRuns) {
    eng::GameObject& g = eng::create_object("Owner");
    int calls = 0;
    // /slow keeps its answer back for about 3 s, so the request is still open when its owner is
    // destroyed.
    auto r = eng::http::get(srv->url("/slow"), {}, &g, [&](eng::http::Request&) { ++calls; });
    eng::Engine::step(1.0f / 60.0f);
    eng::destroy(&g);
    // Two frames must be enough for the cancellation to show. wait() is not used, as it would hide
    // a late one.
    eng::Engine::step(1.0f / 60.0f);
    eng::Engine::step(1.0f / 60.0f);
    EXPECT_TRUE(r->done);
    EXPECT_EQ(r->result, Result::Cancelled);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(eng::http::active_count(), 0);
}

TEST_F(HttpTest, RoutinesAwaitRequests) {
    struct Fetcher : eng::Behaviour {
        std::string got;
        // The address is taken by value so that the coroutine keeps its own copy: the temporary
        // string passed in is gone before the routine resumes.
        eng::Routine Fetch(std::string url) {
            auto r = eng::http::get(url, {}, this);
            co_await r;
            got = r->body;
        }
        static void describe(eng::TypeBuilder<Fetcher>& t) { t.name("Test.Fetcher"); }
    };
    eng::register_type<Fetcher>();
    eng::GameObject& g = eng::create_object("F");
    auto* f = g.add_component<Fetcher>();
    f->start_routine(f->Fetch(srv->url("/hello")));
    // The request is local to the routine, so wait() cannot be used. The loop watches got instead,
    // for at most 600 frames, or 10 s of engine time.
    for (int i = 0; i < 600 && f->got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        eng::Engine::step(1.0f / 60.0f);
    }
    EXPECT_EQ(f->got, "hello");
}

}  // namespace
