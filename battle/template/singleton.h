// The template's once-per-class components: a component registers itself as its class's instance on
// creation (a later one replaces an earlier one); `instance` reads as none once that object is gone.
//
//   class GUI_LoadingUI : public Tolvex_ComponentSingletonObject<GUI_LoadingUI> { ... };
//   if (GUI_LoadingUI* curtain = GUI_LoadingUI::instance()) curtain->LoadLevel("Forest");
#pragma once
#include "platform/engine.h"

template <class T>
class Tolvex_ComponentSingletonObject : public eng::Behaviour {
public:
    static T* instance() { return dynamic_cast<T*>(_instance.get()); }
    static void SetInstance(eng::Component* c) { _instance = c; }
    virtual void Show() {
        if (eng::Component* c = _instance.get()) c->game_object().set_active(true);
    }
    virtual void Hide() {
        if (eng::Component* c = _instance.get()) c->game_object().set_active(false);
    }
    // Derived classes that override awake call this first.
    void awake() override { SetInstance(this); }

protected:
    static inline eng::Ref<eng::Component> _instance;
};

// A plain typed holder without registration on creation.
template <class T>
class Tolvex_SingletonObject {
public:
    static T* instance() { return _instance; }
    static void SetInstance(T* t) { _instance = t; }

protected:
    static inline T* _instance = nullptr;
};
