// The Service Locator: how the game's subsystems meet without including each other.
//
// Each service is a small interface in shell/services/ that names its null object (`static I& none()`,
// answering as single-player with no adverts). A subsystem's register_types() provides its
// implementation, an object that lives for the whole run; until then, and after a withdraw, callers get
// the null object. Nothing is looked up by name and nothing is owned here.
//
//   shell::provide<shell::Rooms>(my_rooms);              // in the owner's register_types()
//   if (shell::service<shell::Rooms>().connected()) ...  // anywhere
//
// Adding a service: a header in shell/services/ with the interface (one line per method) and its
// `none()`, the null object's body in shell/services/null_services.cpp, and provide() in the owner.
#pragma once

namespace shell {

template <class I>
class Service {
public:
    static I& get() {
        I* p = slot();
        return p ? *p : I::none();
    }
    static void provide(I* impl) { slot() = impl; }
    static bool provided() { return slot() != nullptr; }

private:
    static I*& slot() {
        static I* p = nullptr;
        return p;
    }
};

// The provided implementation of I, else I's null object.
template <class I>
I& service() {
    return Service<I>::get();
}

// Makes `impl` the answer to service<I>(); it must outlive every caller (a static of the provider).
template <class I>
void provide(I& impl) {
    Service<I>::provide(&impl);
}

// Goes back to I's null object.
template <class I>
void withdraw() {
    Service<I>::provide(nullptr);
}

}  // namespace shell
