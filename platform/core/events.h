// Signals raised by game code, persistent call lists (events bound in asset files), and routines
// (C++20 coroutines owned by a behaviour) with what they wait for.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Multicast callbacks raised by game code

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    int add(Fn fn) {
        slots_.push_back({++next_, std::move(fn)});
        return next_;
    }
    void remove(int id) {
        for (auto& s : slots_)
            if (s.id == id) s.fn = nullptr;
        dirty_ = true;
    }
    void remove_all() {
        for (auto& s : slots_) s.fn = nullptr;
        dirty_ = true;
    }
    // Handlers added while invoking are not called this time; removed ones are skipped.
    void invoke(Args... args) {
        ++depth_;
        size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i)
            if (slots_[i].fn) slots_[i].fn(args...);
        if (--depth_ == 0 && dirty_) {
            std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
            dirty_ = false;
        }
    }
    void operator()(Args... args) { invoke(args...); }
    size_t count() const {
        size_t n = 0;
        for (auto& s : slots_) n += s.fn != nullptr;
        return n;
    }
    bool empty() const { return count() == 0; }

private:
    struct Slot {
        int id;
        Fn fn;
    };
    std::vector<Slot> slots_;
    int next_ = 0, depth_ = 0;
    bool dirty_ = false;
};

// ---------------------------------------------------------------------------------------------
// Persistent call lists: a button's or an event's scene-bound targets plus listeners added in code.

struct BoundCall {
    Ref<GameObject> target;
    // Registered type name; empty: every component with the method. "GameObject" with the method
    // "SetActive" switches the target object itself on or off (the bool argument, or the event's value).
    std::string component;
    std::string method;
    Value arg;
};

// Calls each bound method. A call without an argument of its own gets `value`, or `sender` when the
// method takes an object (a control passes itself).
void invoke_bound_calls(const std::vector<BoundCall>& calls, const Value& value = {}, GameObject* sender = nullptr);

class Event {
public:
    std::vector<BoundCall> calls;  // set from asset files
    int add_listener(std::function<void()> fn) { return listeners_.add(std::move(fn)); }
    void remove_listener(int id) { listeners_.remove(id); }
    void remove_all_listeners() { listeners_.remove_all(); }
    void invoke();
    size_t listener_count() const { return listeners_.count(); }

private:
    Signal<> listeners_;
};

// ---------------------------------------------------------------------------------------------
// Routines (C++20 coroutines owned by a behaviour)

class AsyncOperation;

class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    enum class Wait : uint8_t { None, Frame, EndOfFrame, Scaled, Realtime, Until, Async, Routine };
    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;      // Scaled/Realtime: resume time
        uint64_t frame = 0;    // Frame: frame in which it suspended
        std::function<bool()> pred;
        std::shared_ptr<AsyncOperation> op;
        uint64_t awaited = 0;  // Routine: id of the routine awaited
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // A routine's frame comes from the frames of ended routines of the same size class, kept for
        // the next one: a routine started every few frames allocates nothing once one has ended.
        static void* operator new(std::size_t n);
        static void operator delete(void* p, std::size_t n) noexcept;
    };

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    handle_type release() { return std::exchange(h_, {}); }

private:
    handle_type h_;
};

// What start_routine gives back: stop it, ask whether it runs, or co_await it from another routine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool running() const;
};

namespace detail {
struct WaitAwaiter {
    Routine::Wait kind;
    double amount = 0;
    std::function<bool()> pred;
    std::shared_ptr<AsyncOperation> op;
    uint64_t routine = 0;
    bool await_ready() const noexcept;
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter seconds(double s);           // scaled game time
detail::WaitAwaiter realtime_seconds(double s);  // unscaled
detail::WaitAwaiter next_frame();
detail::WaitAwaiter end_of_frame();
detail::WaitAwaiter until(std::function<bool()> pred);
detail::WaitAwaiter wait_for(std::shared_ptr<AsyncOperation> op);
detail::WaitAwaiter wait_for(RoutineHandle r);
inline detail::WaitAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) { return wait_for(std::move(op)); }
inline detail::WaitAwaiter operator co_await(RoutineHandle r) { return wait_for(r); }

// Something that finishes later: a scene load, a download.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    float progress = 0;  // 0..1
    bool done = false;
    bool allow_scene_activation = true;
    Signal<AsyncOperation&> completed;
};

}  // namespace eng
