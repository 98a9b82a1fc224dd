// The back key (Escape, the phone's back button) and the screens that answer it.
//
// EscapeController calls OnEscape on every registered screen in the order of `screens`. Every screen
// follows one protocol: it does nothing while the game controller's screen-change window is open, and
// when it acts it opens the window, so the later screens stay quiet and one press moves one screen:
//
//   void menuskript::OnEscape() {
//       if (IEscapable::blocked()) return;
//       close_window();
//       IEscapable::acted();
//   }
#pragma once
#include <vector>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class IEscapable {
public:
    virtual ~IEscapable() = default;
    virtual void OnEscape() = 0;

    // The game controller's WasScreenChange (false when there is no controller).
    static bool blocked();
    // The game controller's OnScreenChange (nothing when there is no controller).
    static void acted();
};

class EscapeController : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> screens;  // in dispatch order
    std::vector<eng::Ref<eng::Component>> escapables;  // each implements IEscapable; taken at start
    bool isInitialized = false;

    void start() override;
    void update() override;
    void dispatch();  // what one press does
    static void describe(eng::TypeBuilder<EscapeController>& t);
};
