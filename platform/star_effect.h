// A three-star rating display: Play(n) puts every star out, then lights n of them one after another
// (a sound each) and raises the finished flag once the last one is shown.
#pragma once
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace eng {

template <class T> class TypeBuilder;
class AudioClip;
class AudioSource;

class StarEffect : public Behaviour {
public:
    std::vector<Ref<GameObject>> stars;               // the lit look of each star, in order
    std::vector<std::shared_ptr<AudioClip>> sounds;   // one per star (the last one repeats)
    Ref<AudioSource> source;                          // plays them; none: silent
    float interval = 0.4f;                            // seconds between stars (unscaled)

    void Play(int n);
    bool finished() const { return finished_; }
    int lit() const { return lit_; }

    static void describe(TypeBuilder<StarEffect>& t);

private:
    Routine light(int n);
    bool finished_ = false;
    int lit_ = 0;
    RoutineHandle running_;
};

void register_star_effect_module();

}  // namespace eng
