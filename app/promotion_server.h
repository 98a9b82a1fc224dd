// A small web server on 127.0.0.1 that serves a cross-promotion document and its pictures, for the
// demo and the tests: GET /promo.json and /pics/N.png. Items are numbered from 0; the sample has three.
// It runs on its own thread (a tool beside the game, never part of it).
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dino {

struct PromotionItem {
    std::string store_id;
    unsigned rgb = 0xff8800;  // the picture's colour
};

class PromotionServer {
public:
    // The sample promotion: three games of the maker.
    static std::vector<PromotionItem> sample();
    // `items` numbered from 0; pictures are 96 x 48 PNGs of each item's colour.
    explicit PromotionServer(std::vector<PromotionItem> items = sample());
    ~PromotionServer();
    bool running() const;
    int port() const;
    std::string url(const std::string& path = "/promo.json") const;  // "http://127.0.0.1:PORT/promo.json"
    // Replaces the document's body (tests of bad documents); empty: the generated one again.
    void set_document(std::string body);
    std::string document() const;
    // Replaces one path's answer (a picture that is not one, a 404).
    void set_answer(const std::string& path, int status, std::string body, std::string type);
    void clear_answers();  // every path answers as generated again
    // Holds the answers to one path back for this long (real seconds).
    void set_delay(const std::string& path, double seconds);
    int hits(const std::string& path) const;
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dino
