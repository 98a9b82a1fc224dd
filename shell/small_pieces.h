// Small shell components: the widget-kit button that messages the player's creature or an object,
// the difficulty toggles, a selectable creature's name and level, the developer screenshot key and a
// self-hiding object.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/describe.h"
#include "platform/engine.h"

namespace eng::widget {
class Button;
}

// Names of the button receivers, indexed by Listener::Type.
class Listener {
public:
    enum class Type { Player = 0, InspectorParam = 1 };
    static constexpr std::array<std::string_view, 2> typesStrings{"Player", "InspectorParam"};
};

template <>
struct eng::EnumNames<Listener::Type> {
    static inline const std::vector<std::pair<std::string, Listener::Type>> names{
        {"Player", Listener::Type::Player}, {"InspectorParam", Listener::Type::InspectorParam}};
};

// Base of buttons that act on a widget-kit click ("OnClick" from the kit's button on the object).
class WexelButtonBase : public eng::Behaviour {
public:
    virtual void OnCreate() {}
    virtual void OnClick();  // logs "<name> base OnClick"
    eng::widget::Button* UIButton() const;
    void awake() override { OnCreate(); }
    static void describe(eng::TypeBuilder<WexelButtonBase>& t);
};

// Sends `callback` by name (receiver required) to the player's creature or to `inspectorParam`,
// chosen once at start.
class WexelButton : public WexelButtonBase {
public:
    std::string callback;
    Listener::Type listenerType = Listener::Type::Player;
    eng::Ref<eng::GameObject> inspectorParam;
    std::string selected;
    eng::Ref<eng::GameObject> listenerGo;

    void start() override;
    void OnClick() override;
    static void describe(eng::TypeBuilder<WexelButton>& t);
};

class SelectDifficulty : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> easy, med, hard;  // each carries a widget-kit toggle
    void SelectEasy();
    void SelectMed();
    void SelectHard();
    static void describe(eng::TypeBuilder<SelectDifficulty>& t);
};

// Data only: a skin variant's name and required level in the menu's species list.
class DinoParams : public eng::Behaviour {
public:
    std::string Name;
    int RequiredLevel = 0;
    static void describe(eng::TypeBuilder<DinoParams>& t);
};

// G saves "screen" + n + ".png" (n from 1 each run) in the data folder.
class screenshots : public eng::Behaviour {
public:
    int counter = 0;
    void update() override;
    static void describe(eng::TypeBuilder<screenshots>& t);
};

class varkeloButtonHide : public eng::Behaviour {
public:
    void awake() override;
    static void describe(eng::TypeBuilder<varkeloButtonHide>& t);
};
