/*
 * Serves a promotion document and its pictures over loopback HTTP from a background thread. One
 * GET handler takes every path: it waits out a configured delay, counts the hit, then tries a
 * replaced answer, the document, a generated picture and finally 404. Callers may change answers,
 * document and delays while the server runs, so these are shared under one mutex. The constructor
 * binds and waits for the listener; stop() or the destructor ends the thread and joins it.
 */
#include "app/promotion_server.h"

#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <tuple>

#include "platform/image.h"

namespace dino {

struct PromotionServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = -1;
    std::vector<PromotionItem> items;
    // Guards document, answers, hits and delays, which the handler and the public methods share.
    // items and port are set before the listening thread starts and do not change afterwards.
    mutable std::mutex lock;
    std::string document;  // empty: generated
    std::map<std::string, std::tuple<int, std::string, std::string>> answers;
    std::map<std::string, int> hits;
    std::map<std::string, double> delays;
    std::atomic<bool> stopped{false};

    // Builds the body from items. The caller already holds lock, so taking it here would deadlock.
    // Entry i of adresy and entry i of obrazky describe the same item, and pocet is the length of
    // both lists.
    std::string generated() const {
        std::string ids, pics;
        for (size_t i = 0; i < items.size(); ++i) {
            ids += (i ? ", " : "") + ("\"" + items[i].store_id + "\"");
            pics += (i ? ", " : "") + ("\"http://127.0.0.1:" + std::to_string(port) + "/pics/" + std::to_string(i) + ".png\"");
        }
        return "{\"pocet\": " + std::to_string(items.size()) + ", \"data\": {\"adresy\": [" + ids + "], \"obrazky\": [" +
               pics + "]}}";
    }
};

std::vector<PromotionItem> PromotionServer::sample() {
    return {{"com.dinorampage.puzzle", 0x3388ff}, {"com.dinorampage.racer", 0xff5533}, {"com.dinorampage.farm", 0x55cc44}};
}

PromotionServer::PromotionServer(std::vector<PromotionItem> items) : impl_(std::make_unique<Impl>()) {
    Impl* m = impl_.get();
    m->items = std::move(items);
    m->server.Get(R"(.*)", [m](const httplib::Request& req, httplib::Response& res) {
        double delay = 0;
        {
            std::lock_guard<std::mutex> g(m->lock);
            if (auto it = m->delays.find(req.path); it != m->delays.end()) delay = it->second;
        }
        for (double waited = 0; waited < delay && !m->stopped; waited += 0.01)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Taken again only after the wait, so a delayed path does not block other requests or the
        // setters.
        std::lock_guard<std::mutex> g(m->lock);
        ++m->hits[req.path];
        if (auto it = m->answers.find(req.path); it != m->answers.end()) {
            res.status = std::get<0>(it->second);
            res.set_content(std::get<1>(it->second), std::get<2>(it->second).c_str());
            return;
        }
        if (req.path == "/promo.json") {
            res.set_content(m->document.empty() ? m->generated() : m->document, "application/json");
            return;
        }
        unsigned n = 0;
        if (std::sscanf(req.path.c_str(), "/pics/%u.png", &n) == 1 && n < m->items.size()) {
            unsigned c = m->items[n].rgb;
            // Splits 0xRRGGBB into channels from 0 to 1: 0x3388ff gives 51/255 = 0.2, 136/255 =
            // 0.53 and 1.
            eng::Image img(96, 48, eng::Color(((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1));
            // The label is the id's last part: com.dinorampage.puzzle draws puzzle. Without a dot
            // rfind returns npos, npos + 1 wraps to 0 and the whole id is drawn.
            img.draw_text(8, 20, m->items[n].store_id.substr(m->items[n].store_id.rfind('.') + 1), eng::Color(1, 1, 1, 1));
            auto png = img.encode_png();
            res.set_content(std::string(png.begin(), png.end()), "image/png");
            return;
        }
        res.status = 404;
    });
    m->server.set_tcp_nodelay(true);
    m->server.set_keep_alive_max_count(1);  // no idle connections hold up stop()  // answers at once, not after the peer's delayed acknowledgement
    m->port = m->server.bind_to_any_port("127.0.0.1");
    if (m->port > 0) {
        m->thread = std::thread([m] { m->server.listen_after_bind(); });
        while (!m->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

PromotionServer::~PromotionServer() { stop(); }

void PromotionServer::stop() {
    if (impl_->stopped) return;
    // Set before the server stops: delayed handlers check it every 10 ms and leave their wait
    // early, so the join does not last the full delay.
    impl_->stopped = true;
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

bool PromotionServer::running() const { return impl_->port > 0 && !impl_->stopped; }
int PromotionServer::port() const { return impl_->port; }
std::string PromotionServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

void PromotionServer::set_document(std::string body) {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->document = std::move(body);
}

std::string PromotionServer::document() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->document.empty() ? impl_->generated() : impl_->document;
}

void PromotionServer::set_answer(const std::string& path, int status, std::string body, std::string type) {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->answers[path] = {status, std::move(body), std::move(type)};
}

void PromotionServer::clear_answers() {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->answers.clear();
}

void PromotionServer::set_delay(const std::string& path, double seconds) {
    std::lock_guard<std::mutex> g(impl_->lock);
    impl_->delays[path] = seconds;
}

// Counts requests that have finished their delay, 404s included.
int PromotionServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> g(impl_->lock);
    auto it = impl_->hits.find(path);
    return it == impl_->hits.end() ? 0 : it->second;
}

}  // namespace dino
