// The battle mode's rate-us panel, and the two components that start the location-data SDK through
// the Android bridge (no shipped scene carries them: the SDK starts through the menu's consent window).
#pragma once
#include "platform/android.h"
#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class RateUs : public eng::Behaviour {
public:
    static constexpr int kNever = 2147483647;
    eng::Ref<eng::GameObject> RateUsPanel;
    void awake() override;
    void OnRateUsClicked();
    void OnLaterClicked();
    void DebugClear();
    static void describe(eng::TypeBuilder<RateUs>& t);
};

class PluginWrapper : public eng::Behaviour {
public:
    eng::android::AndroidObject jrv;
    void start() override;
    static void describe(eng::TypeBuilder<PluginWrapper>& t);
};

class JRVPluginWrapper : public eng::Behaviour {
public:
    eng::android::AndroidObject jrv;
    eng::android::AndroidObject context;
    void awake() override;
    static void describe(eng::TypeBuilder<JRVPluginWrapper>& t);
};
