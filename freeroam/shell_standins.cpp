#include "freeroam/shell_standins.h"

#include "platform/describe.h"

void kozaskript::describe(eng::TypeBuilder<kozaskript>& t) {
    t.name("kozaskript").field("hejbeSe", &kozaskript::hejbeSe).field("attackk", &kozaskript::attackk)
        .method("pauza", &kozaskript::pauza);
}

namespace Skripty::Camera {
void CameraAnchor::late_update() {
    if (eng::Transform* t = target.get()) transform().set_position(t->position());
}
void CameraAnchor::describe(eng::TypeBuilder<CameraAnchor>& t) {
    t.name("Skripty.Camera.CameraAnchor").field("target", &CameraAnchor::target);
}
}  // namespace Skripty::Camera

namespace freeroam {
void register_shell_standins() {
    eng::register_type<kozaskript>();
    eng::register_type<Skripty::Camera::CameraAnchor>();
}
}  // namespace freeroam
