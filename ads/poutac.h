// The menu's cross-promotion banners: one banner at a time, the next every 7 s or on the back key; a
// click opens the game's store page and switches that banner off for good. The rotation index and
// the switch-offs are stored keys shared with the boot's download.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class Poutac : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> poutac;  // the banners; a switched-off slot is emptied
    std::vector<std::string> ID_hry;               // store id of each banner
    int Index = 0;
    int Index2 = 0;
    int PocetPoutacu = 0;
    int PoutacIndex = 0;
    bool amazon = false;
    bool reset = false;
    bool tizen = false;
    int cislo = 0;
    bool automatika = false;
    eng::Ref<eng::GameObject> GUI2D;
    eng::Ref<eng::GameObject> rewardUI;

    void awake() override;
    void start() override;
    void update() override;
    void on_disable() override;

    void Odkliknuto();
    void NextReklama();
    void invisible();
    void ShowAd();
    void poutacRandom();
    void DestroySelf();
    static void describe(eng::TypeBuilder<Poutac>& t);

private:
    bool count_switched_off();  // true when every banner is off (the set closed)
    void empty_switched_off();
    void check_index();
    static int banner_off(int i);
};

// The store id on a banner object.
class poutacID : public eng::Behaviour {
public:
    std::string ID_hry;
    static void describe(eng::TypeBuilder<poutacID>& t);
};
