// HTTP downloads: GET and POST on a transfer engine polled once per frame (no threads, never
// blocking). Each request is an AsyncOperation, so a routine can co_await it, and its callback runs
// in the frame's input phase once it ends.
//
//   auto req = eng::http::get("https://example.org/promo.json", {}, this);
//   co_await req;
//   if (req->ok()) use(req->body); else eng::log::warning(req->describe());
//
// Safety: only http and https, for the first address and every redirect target; at most 3
// redirects; TLS peer and host checks on; a body past the size cap aborts the transfer as soon as
// it is passed. Timeouts count the engine's unscaled time (and the machine's, whichever comes first).
// A request whose owner is destroyed is cancelled and its callback never runs.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace eng {
class Texture;
}

namespace eng::http {

enum class Result {
    Pending,
    Ok,            // a 2xx answer, body complete
    Status,        // the server answered with another status (see status)
    Timeout,       // no connection within connect_timeout, or not done within total_timeout
    TooLarge,      // the body passed max_bytes
    BadAddress,    // not an http(s) address, or malformed
    NetworkError,  // resolution, connection, TLS, too many redirects, cut off
    Cancelled,     // its owner went, or cancel() was called (the callback does not run)
};
std::string_view result_name(Result r);  // "ok", "status", "timeout", ...

struct Options {
    double connect_timeout = 5;       // seconds
    double total_timeout = 15;        // seconds
    size_t max_bytes = 4u << 20;      // body size cap
    int max_redirects = 3;
};

class Request : public AsyncOperation {
public:
    std::string url;
    std::string method;  // "GET", "POST"
    Result result = Result::Pending;
    long status = 0;                   // the HTTP status, 0 when none came
    std::string body;                  // the answer's body (complete only when ok)
    std::string error;                 // what went wrong, for the log
    std::shared_ptr<Texture> texture;  // get_texture: the decoded picture, null when it was not one
    bool ok() const { return result == Result::Ok; }
    std::string describe() const;      // "GET http://...: status 404"
};

using Done = std::function<void(Request&)>;

// `owner`: the request ends with it (cancelled, callback dropped). May be null.
std::shared_ptr<Request> get(std::string_view url, const Options& o = {}, const Object* owner = nullptr,
                             Done done = {});
std::shared_ptr<Request> post(std::string_view url, std::string body, std::string_view content_type,
                              const Options& o = {}, const Object* owner = nullptr, Done done = {});
// A GET whose body is decoded as a PNG or JPEG picture into `texture` (null, logged, when it is not).
std::shared_ptr<Request> get_texture(std::string_view url, const Options& o = {}, const Object* owner = nullptr,
                                     Done done = {});
void cancel(const std::shared_ptr<Request>& r);

// Whether an address is one the downloader accepts: http or https, a host, no spaces or control characters.
bool acceptable_url(std::string_view url);

// Transfers still running.
int active_count();
// Moves every transfer on and finishes those that ended; the engine calls it once per frame.
void poll();

}  // namespace eng::http

namespace eng {
// Registers the downloader's frame hook and reset hook (which cancels every transfer). Idempotent.
void register_http_module();
}  // namespace eng
