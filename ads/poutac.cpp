#include "ads/poutac.h"

#include "ads/promotion.h"
#include "platform/describe.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "shell/stored_keys.h"

namespace {
constexpr float kRotate = 7.0f;

void show(const eng::Ref<eng::GameObject>& g, bool on) {
    if (g) g->set_active(on);
}
}  // namespace

int Poutac::banner_off(int i) { return eng::prefs::get_int(shell::keys::banner_off(i)); }

void Poutac::awake() {
    if (automatika || amazon) return;
    if (shell::keys::banners_reset.get() == 0) {
        reset = true;
        shell::keys::banners_reset.set(1);
        eng::prefs::delete_key("Updates");
    } else {
        reset = false;
    }
    PocetPoutacu = static_cast<int>(poutac.size());
    if (reset) {
        for (int i = 0; i < PocetPoutacu; ++i) eng::prefs::set_int(shell::keys::banner_off(i), 0);
        for (const auto* k : {&shell::keys::banners_ran, &shell::keys::banner_index, &shell::keys::banner_counter})
            k->set(0);
    }
    show(GUI2D, true);
    if (count_switched_off()) return;
    invoke("poutacRandom", 1.0f);
    PoutacIndex = shell::keys::banners_ran.get();
    if (PoutacIndex == 1) {
        Index2 = shell::keys::banner_counter.get() + 1;
        if (Index2 > 2 || Index2 < 0) Index2 = 0;
        shell::keys::banner_counter.set(Index2);
        int stored = shell::keys::banner_index.get();
        Index = stored + 1;
        if (Index >= PocetPoutacu || Index < 0) {
            if (Index > PocetPoutacu || Index < 0)
                eng::log::warning("Poutac: stored index " + std::to_string(stored) + " is outside the set; starting at 0");
            Index = 0;
        }
    } else {
        Index = 0;
    }
    shell::keys::banner_index.set(Index);
    empty_switched_off();
    check_index();
    eng::prefs::save();
    invoke("ShowAd", 0.2f);
}

bool Poutac::count_switched_off() {
    cislo = 0;
    for (int i = 0; i < PocetPoutacu; ++i)
        if (banner_off(i) == 1) ++cislo;
    if (PocetPoutacu > 0 && cislo >= PocetPoutacu) {
        game_object().set_active(false);
        show(GUI2D, false);
        eng::log::info("vypnuto");
        eng::prefs::save();
        return true;
    }
    return false;
}

void Poutac::empty_switched_off() {
    for (int i = 0; i < PocetPoutacu && i < static_cast<int>(poutac.size()); ++i)
        if (banner_off(i) == 1) poutac[static_cast<size_t>(i)] = nullptr;
}

void Poutac::check_index() {
    for (int i = 0; i < PocetPoutacu && i < static_cast<int>(poutac.size()); ++i)
        if (!poutac[static_cast<size_t>(i)] && i == Index) ++Index;
    if (Index >= PocetPoutacu) Index = 0;
    shell::keys::banner_index.set(Index);
}

void Poutac::ShowAd() {
    show(rewardUI, false);
    invoke("NextReklama", kRotate);
    // One pass over the set at most: with no banner left the set closes instead of searching for ever.
    for (int tries = 0; tries <= PocetPoutacu; ++tries) {
        if (Index >= 0 && Index < static_cast<int>(poutac.size()) && poutac[static_cast<size_t>(Index)]) {
            show(poutac[static_cast<size_t>(Index)], true);
            eng::prefs::save();
            return;
        }
        check_index();
    }
    eng::log::warning("Poutac: no banner to show; closing the set");
    invisible();
}

void Poutac::NextReklama() {
    if (amazon) return;
    cancel_invoke("NextReklama");
    PocetPoutacu = static_cast<int>(poutac.size());
    if (Index >= 0 && Index < PocetPoutacu) show(poutac[static_cast<size_t>(Index)], false);
    if (count_switched_off()) return;
    int next = shell::keys::banner_index.get() + 1;
    Index = next >= 0 && next < PocetPoutacu ? next : 0;
    shell::keys::banner_index.set(Index);
    empty_switched_off();
    check_index();
    ShowAd();
}

void Poutac::Odkliknuto() {
    invoke("invisible", 1.0f);
    std::string id = Index >= 0 && Index < static_cast<int>(ID_hry.size()) ? ID_hry[static_cast<size_t>(Index)] : "";
    if (ads::valid_store_id(id)) {
        std::string link = tizen ? "tizenstore://ProductDetail/" + id : "market://details?id=" + id;
        if (tizen) eng::log::info(link);
        eng::device::open_url(link);
    } else {
        eng::log::warning("Poutac: banner " + std::to_string(Index) + " has no valid store id; nothing opened");
    }
    eng::prefs::set_int(shell::keys::banner_off(Index), 1);
    eng::prefs::save();
}

void Poutac::invisible() {
    show(GUI2D, false);
    show(rewardUI, true);
    cancel_invoke("invisible");
    cancel_invoke("NextReklama");
    game_object().set_active(false);
}

void Poutac::poutacRandom() {
    shell::keys::banners_ran.set(1);
    eng::prefs::save();
}

void Poutac::update() {
    if (eng::input::get_key_down("Escape")) NextReklama();
}

void Poutac::start() {
    game_object().set_active(false);
    set_enabled(false);
    if (!automatika) return;
    int count = game_object().transform().child_count() - 3;
    poutac.assign(static_cast<size_t>(std::max(0, count)), eng::Ref<eng::GameObject>());
    ID_hry.assign(poutac.size(), std::string());
    for (int k = 0; k < count; ++k) {
        eng::GameObject& g = game_object().transform().child(k + 1)->game_object();
        if (g.name() == "X" || g.name() == "Next" || g.name() == "Image") continue;
        poutac[static_cast<size_t>(k)] = &g;
        if (auto* id = g.get_component<poutacID>()) ID_hry[static_cast<size_t>(k)] = id->ID_hry;
    }
}

void Poutac::on_disable() {
    cancel_invoke("NextReklama");
    invoke("DestroySelf", 1.0f);
}

void Poutac::DestroySelf() { eng::destroy(&game_object()); }

void Poutac::describe(eng::TypeBuilder<Poutac>& t) {
    t.name("Poutac")
        .field("poutac", &Poutac::poutac)
        .field("ID_hry", &Poutac::ID_hry)
        .field("Index", &Poutac::Index)
        .field("Index2", &Poutac::Index2)
        .field("PocetPoutacu", &Poutac::PocetPoutacu)
        .field("PoutacIndex", &Poutac::PoutacIndex)
        .field("amazon", &Poutac::amazon)
        .field("reset", &Poutac::reset)
        .field("tizen", &Poutac::tizen)
        .field("cislo", &Poutac::cislo)
        .field("automatika", &Poutac::automatika)
        .field("GUI2D", &Poutac::GUI2D)
        .field("rewardUI", &Poutac::rewardUI)
        .method("Odkliknuto", &Poutac::Odkliknuto)
        .method("NextReklama", &Poutac::NextReklama)
        .method("invisible", &Poutac::invisible)
        .method("ShowAd", &Poutac::ShowAd)
        .method("poutacRandom", &Poutac::poutacRandom)
        .method("DestroySelf", &Poutac::DestroySelf);
}

void poutacID::describe(eng::TypeBuilder<poutacID>& t) { t.name("poutacID").field("ID_hry", &poutacID::ID_hry); }
