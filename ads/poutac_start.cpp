#include "ads/poutac_start.h"

#include <algorithm>
#include <cstdio>

#include "platform/describe.h"
#include "platform/http.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "shell/menu/menu_settings.h"
#include "shell/stored_keys.h"

namespace ads {
namespace {

struct BootRun {
    bool load_started = false;
    bool fetching = false;  // the promotion routine still runs
};

BootRun& run_state() {
    static BootRun r;
    return r;
}

eng::Routine boot_load(eng::Ref<eng::widget::Sprite> bar) {
    eng::log::error("TO TEST");
    std::shared_ptr<eng::SceneLoad> load = eng::scenes::load_async(1, eng::LoadSceneMode::Additive);
    if (!load) co_return;
    while (!load->done) {
        if (bar) bar->fill_amount = load->progress;
        eng::log::info("loading progress: " + std::to_string(load->progress));
        co_await eng::next_frame();
    }
    if (bar) bar->fill_amount = 1;
    eng::log::info("load done");
    if (eng::Scene* s = eng::scenes::find(eng::scenes::name_at(1))) eng::scenes::set_active(*s);
    // The pictures of this run may still be on their way; the boot scene goes once they are done.
    if (run_state().fetching) co_await eng::until([] { return !run_state().fetching; });
    eng::scenes::unload(0);
}

int clamped_counter() {
    int c = shell::keys::promotion_cached.get(0);
    if (c < 0 || c > kMaxItems) {
        int fixed = std::clamp(c, 0, kMaxItems);
        eng::log::warning("promotion: stored CounterPoutacu " + std::to_string(c) + " is outside 0..64; read as " +
                          std::to_string(fixed));
        shell::keys::promotion_cached.set(fixed);
        eng::prefs::save();
        return fixed;
    }
    return c;
}

std::string escaped_preview(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

}  // namespace

bool boot_load_started() { return run_state().load_started; }

void start_boot_load(eng::Behaviour& runner, eng::Ref<eng::widget::Sprite> bar) {
    if (run_state().load_started) return;
    run_state().load_started = true;
    runner.start_routine(boot_load(bar), "NacteniLevelu");
}

void register_boot_types() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::register_type<PoutacStart>();
    eng::register_type<PoutacStartCompanion>();
    eng::register_type<JSON_D>();
    eng::Engine::add_reset_hook([] { run_state() = BootRun{}; });
}

}  // namespace ads

// ---------------------------------------------------------------------------------------------
// PoutacStart

void PoutacStart::awake() {
    eng::log::info("awakeStart");
    if (!shell::keys::banner_index.stored()) shell::keys::banner_index.set(-1);
    eng::screen::set_sleep_timeout(eng::screen::kNeverSleep);
    eng::Time::set_time_scale(1);
    if (amazon) {
        stopped_early = true;
        return;
    }
    PocetPoutacu = CounterPoutacu = doubleCounter = ads::clamped_counter();
    if (!reset) {
        for (int i = 0; i < PocetPoutacu; ++i) {
            if (eng::prefs::get_int(shell::keys::banner_off(i)) != 1) continue;
            ++cislo;
            // Only with at least one cached picture: an empty cache is not "every banner off".
            if (cislo == PocetPoutacu) {
                eng::log::info("vypnuto" + std::to_string(i));
                stopped_early = true;
                eng::prefs::save();
                game_object().set_active(false);
                return;
            }
        }
    }
    eng::prefs::save();
    if (game_object().scene() && game_object().scene()->build_index == 0) {
        if (url2.empty()) url2 = shell::MenuSettings::get().promotion_url;
        ads::run_state().fetching = true;
        start_routine(Start(), "start");
        invoke("nonNet", 4.0f);
    }
}

void PoutacStart::on_destroy() {
    if (ads::run_state().fetching) ads::run_state().fetching = false;
}

void PoutacStart::nonNet() {
    eng::log::info("nonNet");
    begin_load();
}

void PoutacStart::begin_load() { ads::start_boot_load(*this, loadingBar); }

eng::Routine PoutacStart::NacteniLevelu() {
    begin_load();
    co_return;
}

eng::Routine PoutacStart::Start() {
    struct Done {
        ~Done() { ads::run_state().fetching = false; }
    } done;
    if (url2.empty()) {
        // No address reads as a failed answer: the load starts now.
        eng::log::info("promotion: no promotion address set; nothing is fetched");
        begin_load();
        co_return;
    }
    eng::http::Options opts;
    opts.max_bytes = ads::kMaxDocumentBytes;
    auto doc = eng::http::get(url2, opts, this);
    co_await doc;
    std::string error;
    ads::Promotion parsed;
    bool good = doc->ok() && ads::parse_promotion(doc->body, parsed, error);
    eng::log::info("ukladam json");
    begin_load();
    if (!doc->ok()) {
        eng::log::warning("promotion: " + doc->describe());
        co_return;
    }
    if (!good) {
        eng::log::error("promotion: the document was refused: " + error + "; the cache is unchanged");
        co_return;
    }
    N = parsed;
    if (!ads::write_file_atomically(eng::data_dir::get() / "json.json", doc->body)) co_return;
    CelkovyPocet = N.pocet;
    ID_hry.assign(static_cast<size_t>(N.pocet), std::string());
    adresy.assign(static_cast<size_t>(N.pocet), std::string());

    if (reset) {
        for (int i = 0; i < PocetPoutacu; ++i) eng::prefs::delete_key(shell::keys::banner_off(i));
        for (const auto* k : {&shell::keys::banners_ran, &shell::keys::banner_index, &shell::keys::banner_counter,
                              &shell::keys::promotion_cached})
            eng::prefs::delete_key(k->name());
        eng::prefs::save();
        eng::log::error("Vypni reset poutacu");
        co_return;
    }

    cancel_invoke("nonNet");
    for (int i = 0; i < N.pocet; ++i) {
        ID_hry[static_cast<size_t>(i)] = N.adresy[static_cast<size_t>(i)];
        adresy[static_cast<size_t>(i)] = N.obrazky[static_cast<size_t>(i)];
    }

    eng::http::Options pic;
    pic.max_bytes = ads::kMaxPictureBytes;
    for (int c = doubleCounter;;) {
        if (c >= doubleCounter + 2) co_return;
        if (CounterPoutacu >= CelkovyPocet) co_return;
        eng::log::info("doubleCounter " + std::to_string(doubleCounter));
        eng::log::info("CelkovyPocet " + std::to_string(CelkovyPocet));
        eng::log::info("stahuji " + N.adresy[static_cast<size_t>(c)]);
        auto img = eng::http::get_texture(N.obrazky[static_cast<size_t>(c)], pic, this);
        co_await img;
        if (!img->ok() || !img->texture) {
            eng::log::warning("promotion: picture " + std::to_string(c) + ": " +
                              (img->ok() ? std::string("not a PNG or JPEG picture") : img->describe()));
            co_return;
        }
        if (img->texture->width() > ads::kMaxPictureSide || img->texture->height() > ads::kMaxPictureSide) {
            eng::log::warning("promotion: picture " + std::to_string(c) + " is larger than 2048 x 2048");
            co_return;
        }
        if (NextButton) NextButton->set_active(true);
        fileName = std::to_string(c);
        auto jpg = img->texture->encode_jpg();
        eng::log::info("ukladam " + fileName + ".jpg");
        if (jpg.empty() ||
            !ads::write_file_atomically(eng::data_dir::get() / (fileName + ".jpg"),
                                        std::string_view(reinterpret_cast<const char*>(jpg.data()), jpg.size())))
            co_return;
        shell::keys::promotion_cached.set(shell::keys::promotion_cached.get() + 1);
        eng::prefs::save();
        CounterPoutacu = shell::keys::promotion_cached.get();
        eng::log::info("stazeno " + std::to_string(CounterPoutacu) + "  PocetPoutacu " + std::to_string(PocetPoutacu));
        ++c;
    }
}

void PoutacStart::describe(eng::TypeBuilder<PoutacStart>& t) {
    t.name("PoutacStart")
        .field("NextButton", &PoutacStart::NextButton)
        .field("ID_hry", &PoutacStart::ID_hry)
        .field("adresy", &PoutacStart::adresy)
        .field("fileName", &PoutacStart::fileName)
        .field("PocetPoutacu", &PoutacStart::PocetPoutacu)
        .field("CelkovyPocet", &PoutacStart::CelkovyPocet)
        .field("amazon", &PoutacStart::amazon)
        .field("reset", &PoutacStart::reset)
        .field("cislo", &PoutacStart::cislo)
        .field("CounterPoutacu", &PoutacStart::CounterPoutacu)
        .field("doubleCounter", &PoutacStart::doubleCounter)
        .field("loadingBar", &PoutacStart::loadingBar)
        .field("url2", &PoutacStart::url2)
        .routine("start", &PoutacStart::Start)
        .routine("NacteniLevelu", &PoutacStart::NacteniLevelu)
        .method("nonNet", &PoutacStart::nonNet);
}

// ---------------------------------------------------------------------------------------------
// PoutacStartCompanion and JSON_D

void PoutacStartCompanion::start() {
    // PoutacStart decided at creation, before any start runs.
    for (PoutacStart* p : eng::find_objects_of_type<PoutacStart>(true))
        if (!p->stopped_early) return;
    eng::log::info("boot: the promotion is off; moving on");
    ads::start_boot_load(*this, loadingBar);
}

void PoutacStartCompanion::describe(eng::TypeBuilder<PoutacStartCompanion>& t) {
    t.name("PoutacStartCompanion").field("loadingBar", &PoutacStartCompanion::loadingBar);
}

void JSON_D::start() {
    if (url.empty()) return;
    eng::http::Options o;
    o.max_bytes = ads::kMaxDocumentBytes;
    eng::http::get(url, o, this, [](eng::http::Request& r) {
        if (r.ok()) eng::log::info(ads::escaped_preview(r.body));
        else eng::log::info("ERROR: " + r.describe());
    });
}

void JSON_D::describe(eng::TypeBuilder<JSON_D>& t) { t.name("JSON_D").field("url", &JSON_D::url); }
