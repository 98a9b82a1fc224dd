// The downloader on libcurl's multi interface: every transfer is moved on by one non-blocking
// curl_multi_perform per frame; finished ones are reported from the same poll.
#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "platform/rendering.h"

namespace eng::http {
namespace {

// curl keeps raw pointers to this object for its callbacks, and to post_body, which it does not
// copy. A Transfer therefore sits behind a unique_ptr and stays at one address while the list
// grows or shifts.
struct Transfer {
    std::shared_ptr<Request> req;
    // Stays null when the address was refused; poll takes that as the sign to end the request
    // without asking curl.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string post_body;
    Done done;
    ObjectId owner{};
    // Kept apart from the id because a request without an owner must go on, while an owner whose
    // id no longer resolves must end it.
    bool has_owner = false;
    bool too_large = false;
    bool texture = false;
    Options opts;
    double started = 0;  // engine unscaled time
};

struct State {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

State& st() {
    static State s;
    return s;
}

// Created on first use and then shared by the transfers, which lets one curl_multi_perform call
// move them together.
CURLM* multi() {
    State& s = st();
    if (!s.multi) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        s.multi = curl_multi_init();
    }
    return s.multi;
}

size_t on_body(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t len = size * n;
    // Tested before the append, so body never grows past max_bytes. With the default of 4194304, a
    // body of exactly that size passes and one more byte aborts it. This also catches answers that
    // announce no length.
    if (t->req->body.size() + len > t->opts.max_bytes) {
        t->too_large = true;
        return 0;  // aborts the transfer
    }
    t->req->body.append(data, len);
    return len;
}

int on_progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // total is 0 while the length is unknown, and progress then stays as it was. The 0.99 ceiling
    // leaves 1 for finish: 500 of 1000 bytes gives 0.5, 1000 of 1000 gives 0.99.
    if (total > 0) t->req->progress = static_cast<float>(std::clamp(double(now) / double(total), 0.0, 0.99));
    return 0;
}

// Works from the id, not a stored pointer, so it can be asked after the owner was freed. A
// component also counts as gone once its game object is being destroyed.
bool owner_gone(const Transfer& t) {
    if (!t.has_owner) return false;
    Object* o = eng::detail::resolve(t.owner);
    if (!o) return true;
    if (auto* c = dynamic_cast<Component*>(o)) return c->is_destroying() || c->game_object().is_destroying();
    if (auto* g = dynamic_cast<GameObject*>(o)) return g->is_destroying();
    return false;
}

// The easy handle must leave the multi handle before its cleanup, and the header list must outlive
// the easy handle that points to it. Both pointers are nulled, so a second call does nothing.
void release(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(multi(), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers) curl_slist_free_all(t.headers);
    t.headers = nullptr;
}

// Settles a request: curl's resources go first, then result, body and texture are filled in, and
// done is set after them, so whoever sees done finds the final values. Taking the Transfer out of
// the list is left to the caller.
void finish(Transfer& t, Result r, std::string error, bool run_callback) {
    release(t);
    Request& q = *t.req;
    q.result = r;
    // An empty text keeps what is there, which is how the message start wrote for a refused
    // address survives.
    if (!error.empty()) q.error = std::move(error);
    if (r != Result::Ok) {
        q.body.clear();
    } else if (t.texture) {
        auto tex = std::make_shared<Texture>();
        std::vector<uint8_t> bytes(q.body.begin(), q.body.end());
        // A body that will not decode leaves texture null while the result stays Ok, because the
        // download itself worked.
        if (tex->load_image(bytes)) q.texture = tex;
        else log::warning("http: " + q.url + " is not a picture");
    }
    q.progress = 1;
    q.done = true;
    if (!run_callback) return;
    if (t.done) t.done(q);
    q.completed.invoke(q);
}

Result map_code(CURLcode c, const Transfer& t) {
    switch (c) {
        case CURLE_OK: return Result::Ok;
        case CURLE_OPERATION_TIMEDOUT: return Result::Timeout;
        case CURLE_FILESIZE_EXCEEDED: return Result::TooLarge;
        // curl reports an abort from on_body as a plain write error; the flag on_body set tells
        // the size cap from other causes.
        case CURLE_WRITE_ERROR: return t.too_large ? Result::TooLarge : Result::NetworkError;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL: return Result::BadAddress;
        default: return Result::NetworkError;
    }
}

// Builds a request and hands it to curl without waiting. Even a refused address ends in a later
// poll, so the caller holds the request before its callback can run.
std::shared_ptr<Request> start(std::string_view url, std::string_view method, std::string body,
                               std::string_view content_type, const Options& o, const Object* owner, Done done,
                               bool texture) {
    auto req = std::make_shared<Request>();
    req->url = std::string(url);
    req->method = std::string(method);
    auto t = std::make_unique<Transfer>();
    t->req = req;
    t->done = std::move(done);
    t->opts = o;
    t->texture = texture;
    t->started = Time::unscaled_time();
    if (owner) {
        t->owner = owner->id();
        t->has_owner = true;
    }
    if (!acceptable_url(url)) {
        // Reported in the next poll, like every other ending.
        req->error = "not an http(s) address";
        req->result = Result::BadAddress;
        st().transfers.push_back(std::move(t));
        return req;
    }
    CURL* e = curl_easy_init();
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, req->url.c_str());
    // Without this curl may use signals to time out name lookups, and a signal hits the whole
    // process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // curl reads -1 as unlimited redirects, so negative values are raised to 0, which follows
    // none.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, o.max_redirects)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connect_timeout * 1000));
    // curl counts this on the machine's clock in milliseconds, 15 seconds becoming 15000; poll
    // checks the same limit in engine time.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.total_timeout * 1000));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.max_bytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // curl leaves progress reports off by default, and on_progress would not be called.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "dino/1");
    if (method == "POST") {
        // The body moves into the Transfer before its address is taken, since curl reads it from
        // there later. The explicit size lets it contain zero bytes.
        t->post_body = std::move(body);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->post_body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->post_body.size()));
        std::string ct = "Content-Type: " + std::string(content_type.empty() ? "application/octet-stream" : content_type);
        t->headers = curl_slist_append(t->headers, ct.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    curl_multi_add_handle(multi(), e);
    st().transfers.push_back(std::move(t));
    return req;
}

}  // namespace

std::string_view result_name(Result r) {
    switch (r) {
        case Result::Pending: return "pending";
        case Result::Ok: return "ok";
        case Result::Status: return "status";
        case Result::Timeout: return "timeout";
        case Result::TooLarge: return "too large";
        case Result::BadAddress: return "bad address";
        case Result::NetworkError: return "network error";
        case Result::Cancelled: return "cancelled";
    }
    return "?";
}

std::string Request::describe() const {
    std::string s = method + " " + (url.size() > 200 ? url.substr(0, 200) + "..." : url) + ": " +
                    std::string(result_name(result));
    if (result == Result::Status) s += " " + std::to_string(status);
    // Status is left out because its error text would only repeat the number just added.
    if (!error.empty() && result != Result::Ok && result != Result::Status) s += " (" + error + ")";
    return s;
}

bool acceptable_url(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://")) rest = url.substr(7);
    else if (url.starts_with("https://")) rest = url.substr(8);
    else return false;
    if (rest.empty() || rest.front() == '/') return false;
    // unsigned char matters: where char is signed, bytes from 0x80 up would be negative and be
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

std::shared_ptr<Request> get(std::string_view url, const Options& o, const Object* owner, Done done) {
    return start(url, "GET", {}, {}, o, owner, std::move(done), false);
}

std::shared_ptr<Request> post(std::string_view url, std::string body, std::string_view content_type,
                              const Options& o, const Object* owner, Done done) {
    return start(url, "POST", std::move(body), content_type, o, owner, std::move(done), false);
}

std::shared_ptr<Request> get_texture(std::string_view url, const Options& o, const Object* owner, Done done) {
    return start(url, "GET", {}, {}, o, owner, std::move(done), true);
}

// Acts on a request that is still listed; for one already taken out, or null, it does nothing. It
// returns right after the erase, which invalidates the iterator.
void cancel(const std::shared_ptr<Request>& r) {
    auto& v = st().transfers;
    for (auto it = v.begin(); it != v.end(); ++it)
        if ((*it)->req == r) {
            finish(**it, Result::Cancelled, "cancelled", false);
            v.erase(it);
            return;
        }
}

int active_count() { return static_cast<int>(st().transfers.size()); }

// Works in a fixed order: end what the engine's side has decided, let curl move the rest and
// collect what it finished, then run callbacks.
void poll() {
    State& s = st();
    if (s.transfers.empty()) return;
    double now = Time::unscaled_time();
    std::vector<std::unique_ptr<Transfer>> ended;
    // Moves the Transfer out before erasing its slot. The next one slides into index i, so the
    // loops must not step on after a take.
    auto take = [&](size_t i) {
        ended.push_back(std::move(s.transfers[i]));
        s.transfers.erase(s.transfers.begin() + static_cast<std::ptrdiff_t>(i));
    };
    // Owners gone, bad addresses, and timeouts in engine time.
    for (size_t i = 0; i < s.transfers.size();) {
        Transfer& t = *s.transfers[i];
        if (owner_gone(t)) {
            finish(t, Result::Cancelled, "its owner was destroyed", false);
            // Erased without going into ended, so the callback is dropped along with the owner.
            s.transfers.erase(s.transfers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!t.easy) {
            finish(t, t.req->result, {}, false);
            take(i);
            continue;
        }
        double age = now - t.started;
        curl_off_t connect_us = 0;
        // The connect time stays 0 until a connection stands, which tells the two limits apart.
        // With the defaults, a request without a connection ends once 5 seconds have passed, a
        // connected one after 15.
        curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connect_us);
        if (age > t.opts.total_timeout || (connect_us == 0 && age > t.opts.connect_timeout)) {
            finish(t, Result::Timeout, connect_us == 0 ? "no connection in time" : "not done in time", false);
            take(i);
            continue;
        }
        ++i;
    }
    int running = 0;
    if (!s.transfers.empty()) curl_multi_perform(multi(), &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi(), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        for (size_t i = 0; i < s.transfers.size(); ++i) {
            Transfer& t = *s.transfers[i];
            if (t.easy != m->easy_handle) continue;
            // Copied out before finish, because removing the easy handle invalidates m. The break
            // below is needed for the same reason.
            CURLcode code = m->data.result;
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            t.req->status = status;
            Result r = map_code(code, t);
            std::string err = code == CURLE_OK ? std::string() : curl_easy_strerror(code);
            // To curl a 404 is a success, since an answer arrived, so the status is checked here:
            // 204 stays Ok, 404 becomes Status and finish drops its body.
            if (r == Result::Ok && (status < 200 || status > 299)) {
                r = Result::Status;
                err = "status " + std::to_string(status);
            }
            if (r == Result::TooLarge) err = "the body passed " + std::to_string(t.opts.max_bytes) + " bytes";
            finish(t, r, err, false);
            take(i);
            break;
        }
    }
    // Callbacks last, so one that starts a new request or cancels another finds a settled list.
    for (auto& t : ended) {
        Request& q = *t->req;
        if (q.result == Result::Cancelled) continue;
        if (t->done) t->done(q);
        q.completed.invoke(q);
    }
}

}  // namespace eng::http

namespace eng {

void register_http_module() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::add_hook(Phase::Input, [] { http::poll(); });
    Engine::add_reset_hook([] {
        auto& v = http::st().transfers;
        // Settled before the list is cleared, so code still holding a request sees it done and
        // Cancelled.
        for (auto& t : v) http::finish(*t, http::Result::Cancelled, "the world was reset", false);
        v.clear();
    });
}

}  // namespace eng
