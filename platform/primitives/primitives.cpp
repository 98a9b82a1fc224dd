/*
 * Builds a cube object out of the engine's object factory and two default-constructed components.
 */
#include "platform/primitives.h"

#include "platform/physics.h"
#include "platform/rendering.h"

namespace eng {

GameObject& create_cube(Transform* parent) {
    GameObject& g = create_object("Cube", parent);
    g.add_component<MeshRenderer>();
    g.add_component<BoxCollider>();
    return g;
}

}  // namespace eng
