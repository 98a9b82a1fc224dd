/*
 * Keeps one ad manager alive across scene loads and decides when an interstitial is shown. awake()
 * settles which object is the manager, initialises the ad service and subscribes to scene loads;
 * each load then runs the scene rule in reklm(), which may schedule reklam(). A show sets the lock
 * and a timed ReklamaON() clears it, so the scene rule and outside callers share one lock. Timed
 * calls go by method name, so the strings given to invoke() have to match those in describe().
 */
#include "ads/reklamy.h"

#include "platform/ads.h"
#include "platform/describe.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

eng::Ref<Reklamy> Reklamy::_instance;

namespace {
constexpr const char* kInterstitial = "video";
constexpr float kLockSeconds = 10.0f;
constexpr float kAfterLoad = 0.6f;
}  // namespace

void Reklamy::awake() {
    // A second manager destroys its object and returns before subscribing, so each load is handled
    // once. An instance already being destroyed does not count, and the new one takes its place.
    if (_instance && _instance.get() != this && !_instance->is_destroying()) {
        eng::destroy(&game_object());
        return;
    }
    _instance = this;
    eng::dont_destroy_on_load(game_object());
    InitZeranoAds();
    // The scene-loaded message; the scene this manager is created in does not send it.
    loaded_handler_ = eng::scenes::on_loaded(
        [this](eng::Scene&, eng::LoadSceneMode) {
            reklm();
            invoke("YarnoxLoad", 1.0f);
            invoke("LoadFenzar", 1.5f);
            invoke("LoadDruvell", 2.0f);
            invoke("LoadTarvish", 2.5f);
        },
        this);
}

void Reklamy::on_destroy() {
    // A duplicate turned away in awake() has handler 0 and is not _instance, so its end leaves the
    // surviving manager's subscription and place untouched.
    if (loaded_handler_) eng::scenes::remove_on_loaded(loaded_handler_);
    loaded_handler_ = 0;
    if (_instance.get() == this) _instance = nullptr;
}

void Reklamy::InitZeranoAds() {
    if (eng::ads::is_supported() && !eng::ads::is_initialized()) eng::ads::initialize(ZeranoAdsID);
}

void Reklamy::reklam() {
    // A request under the lock is dropped, not queued: after a show at 0 s, one at 4 s does
    // nothing and one at 11 s can show again.
    if (reklama) return;
    if (!eng::ads::is_ready(kInterstitial)) return;  // no lock, no retry
    eng::log::info("zeranoads");
    eng::ads::show(kInterstitial);
    reklama = true;
    invoke("ReklamaON", kLockSeconds);
}

void Reklamy::ReklamaON() { reklama = false; }

void Reklamy::reklm() {
    const std::string& scene = eng::scenes::active().name;
    if (scene == "ZTMenu" || scene == "ZTShop" || scene == "ZTEggs" || scene == "End screen" || scene == "Levels")
        return;
    if (scene == "Forest") {
        invoke("reklam", kAfterLoad);
        return;
    }
    // Unlike "Forest", other play scenes depend on the stored "single": 1 schedules a request, any
    // other value does not.
    if (scene != "menu" && eng::prefs::get_int("single") == 1) invoke("reklam", kAfterLoad);
}

void Reklamy::describe(eng::TypeBuilder<Reklamy>& t) {
    t.name("Reklamy")
        .field("ZeranoAdsID", &Reklamy::ZeranoAdsID)
        .field("reklama", &Reklamy::reklama)
        .field("FenzarID", &Reklamy::FenzarID)
        .field("FenzarKey", &Reklamy::FenzarKey)
        .field("YarnoxID", &Reklamy::YarnoxID)
        .field("YarnoxKey", &Reklamy::YarnoxKey)
        .field("DruvellID", &Reklamy::DruvellID)
        .field("DruvellKey", &Reklamy::DruvellKey)
        .field("TarvishID", &Reklamy::TarvishID)
        .field("TarvishKey", &Reklamy::TarvishKey)
        .method("reklam", &Reklamy::reklam)
        .method("ReklamaON", &Reklamy::ReklamaON)
        .method("InitZeranoAds", &Reklamy::InitZeranoAds)
        .method("reklm", &Reklamy::reklm)
        .method("InitFenzar", &Reklamy::InitFenzar)
        .method("InitYarnox", &Reklamy::InitYarnox)
        .method("firstYarnox", &Reklamy::firstYarnox)
        .method("InitDruvell", &Reklamy::InitDruvell)
        .method("InitTarvish", &Reklamy::InitTarvish)
        .method("CallEula", &Reklamy::CallEula)
        .method("YarnoxLoad", &Reklamy::YarnoxLoad)
        .method("LoadFenzar", &Reklamy::LoadFenzar)
        .method("LoadDruvell", &Reklamy::LoadDruvell)
        .method("LoadTarvish", &Reklamy::LoadTarvish);
    for (const char* n : {"RequestInterstitial1", "RequestInterstitial2", "RequestInterstitial3",
                          "RequestInterstitial4", "RequestInterstitial5", "RequestInterstitial6",
                          "RequestInterstitial7", "RequestInterstitial13"})
        t.method(n, &Reklamy::RequestInterstitial);
}

void OmvikInstance::describe(eng::TypeBuilder<OmvikInstance>& t) { t.name("OmvikInstance"); }
void Tarvish_example::describe(eng::TypeBuilder<Tarvish_example>& t) { t.name("Tarvish_example"); }
