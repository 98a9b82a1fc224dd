// The boot scene's start-up: keeps the screen awake, fetches the cross-promotion document, caches it
// and at most two not-yet-cached banner pictures per run in the data folder, and moves on to the
// loading scene (build index 1) once the document has arrived, or after 4 s without it.
#pragma once
#include <string>
#include <vector>

#include "ads/promotion.h"
#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
namespace widget {
class Sprite;
}
}  // namespace eng

class PoutacStart : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> NextButton;  // shown once a picture was saved
    std::vector<std::string> ID_hry;       // store ids of the current document
    std::vector<std::string> adresy;       // picture addresses of the current document
    std::string fileName;                  // the last saved picture's base name
    int PocetPoutacu = 0;                  // cached pictures at creation
    int CelkovyPocet = 0;                  // the document's "pocet"
    bool amazon = false;                   // store-variant build: no promotion
    bool reset = false;                    // developer reset of the banner keys
    int cislo = 0;                         // switched-off banners counted at creation
    int CounterPoutacu = 0;                // cached pictures, kept equal to the stored key
    int doubleCounter = 0;                 // cached pictures at creation: the first item to fetch
    ads::Promotion N;                      // the checked document
    eng::Ref<eng::widget::Sprite> loadingBar;
    std::string url2;                      // the document's address; empty: from the settings

    bool stopped_early = false;  // switched off at creation (store variant, every banner off)

    void awake() override;
    void on_destroy() override;
    eng::Routine Start();        // the routine "start"
    eng::Routine NacteniLevelu();
    void nonNet();
    static void describe(eng::TypeBuilder<PoutacStart>& t);

private:
    void begin_load();
};

// Beside PoutacStart in the boot scene: when it stopped at creation, starts the same one-time load
// of the loading scene, so the boot always moves on.
class PoutacStartCompanion : public eng::Behaviour {
public:
    eng::Ref<eng::widget::Sprite> loadingBar;
    void start() override;
    static void describe(eng::TypeBuilder<PoutacStartCompanion>& t);
};

// Diagnostic: downloads the document from its own address at start and only logs it.
class JSON_D : public eng::Behaviour {
public:
    std::string url;
    void start() override;
    static void describe(eng::TypeBuilder<JSON_D>& t);
};

namespace ads {
// Whether this run's load of the loading scene has started (it starts at most once per run).
bool boot_load_started();
// Starts it on `runner` unless it has started already; the boot scene goes once it is done and the
// promotion download has ended.
void start_boot_load(eng::Behaviour& runner, eng::Ref<eng::widget::Sprite> bar);
// Registers the boot types and the per-run reset. Idempotent.
void register_boot_types();
}  // namespace ads
