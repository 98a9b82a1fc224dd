// Reading a template's component values without making an object: a detached component, filled from
// the template's file, that no lookup, frame or message ever sees. For cards and previews that show
// what a template would become. References to objects stay empty; asset references are loaded.
//
//   std::unique_ptr<Unit> u = eng::read_template_component<Unit>(*tmpl);  // null when none
#pragma once
#include <memory>
#include <string_view>

#include "platform/engine.h"
#include "platform/scenes.h"

namespace eng {

// The first component of the registered type named `type_name` in the template (root first, then its
// children depth first), with its plain and asset fields loaded. Null when there is none.
std::unique_ptr<Component> read_template_component(const Template& t, std::string_view type_name);

template <class T>
std::unique_ptr<T> read_template_component(const Template& t) {
    std::unique_ptr<Component> c = read_template_component(t, registry::of<T>().name);
    return std::unique_ptr<T>(static_cast<T*>(c.release()));
}

}  // namespace eng
