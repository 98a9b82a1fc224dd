// Primitive objects made in code, as an editor would make them: a unit cube with a mesh renderer and
// a box collider.
//
//   eng::GameObject& c = eng::create_cube();   // at the origin, scale 1
#pragma once
#include <string>

#include "platform/engine.h"

namespace eng {

// A 1 x 1 x 1 cube: mesh renderer (default material) and box collider, named "Cube".
GameObject& create_cube(Transform* parent = nullptr);

}  // namespace eng
