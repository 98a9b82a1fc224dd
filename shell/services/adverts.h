// The adverts as the game asks for them. Provided by the ads subsystem (which reaches its own scene
// components by their method names); the null object shows no adverts.
#pragma once

namespace shell {

class Adverts {
public:
    virtual ~Adverts() = default;
    static Adverts& none();

    virtual void interstitial() = 0;    // the run's ad manager shows an interstitial when it may
    virtual void rewarded_video() = 0;  // the menu's experience video plays
};

}  // namespace shell
