// What the registry keeps per component type: its fields, its methods callable by name and the
// frame callbacks it overrides. Filled by TypeBuilder (platform/describe.h); read by the loader,
// the cloner and the engine's dispatch.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/events.h"
#include "platform/core/object.h"

namespace eng {

struct LoadContext;  // asset loading state (platform/describe.h)
struct CopyContext;  // cloning state (platform/describe.h)
struct Json;         // opaque here

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const void* json, LoadContext&)> load;  // false: bad value (logged)
    std::function<void(Component& dst, const Component& src, CopyContext&)> copy;
    std::function<std::string(const Component&)> show;  // for "dump scene"
};

struct MethodInfo {
    std::string name;
    int param = 0;  // index of the Value alternative it takes; 0 = none
    std::function<void(Component&, const Value&)> call;
    std::function<Routine(Component&)> routine;  // set for routine methods
};

enum CallbackBits : uint32_t {
    kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kOnGui = 8, kAppPause = 16, kAppQuit = 32,
    // Contact callbacks: physics delivers a contact event only to components whose type has the bit.
    kTriggerEnter = 64, kTriggerStay = 128, kTriggerExit = 256,
    kCollisionEnter = 512, kCollisionStay = 1024, kCollisionExit = 2048,
};

struct TypeInfo {
    std::string name;  // as asset files spell it, e.g. "Skripty.Player.PlayerMovement"
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Run once a component of the type has its fields from a file (those the file gives, maybe none).
    std::function<void(Component&, LoadContext&)> after_load;
    uint32_t callbacks = 0;
    std::vector<int> method_ids;  // interned method names, parallel to methods (filled on registration)
    mutable std::vector<int8_t> is_a;  // component lookups' answers, by lookup (see detail::component_as)
    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

}  // namespace eng
