// The frame-rate tool: measures the rate of the frames on the game clock and turns a per-second
// speed into a per-frame step.
#pragma once
#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class Tolvex_FrameTools : public eng::Behaviour {
public:
    float frameTime = 0;
    float frameRate = 0;

    // On first use: a new object "Tolvex_FrameTools" that survives scene loads, with the tool on it.
    static Tolvex_FrameTools* inter();
    float getFloatFrameRate() const { return frameRate; }
    float getIntFrameRate() const { return static_cast<float>(static_cast<int>(frameRate)); }
    // speed / frameRate; 0 when target equals current or no rate has been measured yet.
    float GetValueFromFrameRate(float currentValeu, float targetValue, float speed) const;

    void update() override;
    static void describe(eng::TypeBuilder<Tolvex_FrameTools>& t);

private:
    static eng::Ref<Tolvex_FrameTools> _inter;
};
