/*
 * Five independent per-frame effects that share no state with each other. The pulse, scroll and
 * scale lock keep their own running or captured value and write it out again each frame, while the
 * spin and swing work from the transform's current rotation.
 */
#include "battle/template/small_effects.h"

#include <cmath>

// ---------------------------------------------------------------------------------------------
// ObjectColorFlash

void ObjectColorFlash::start() {
    // Overrides the configured curAlpha and speed, so objects with equal settings start at
    // different points of the pulse.
    if (startRandom) {
        curAlpha = eng::Random::range(minValue, maxValue);
        speed = eng::Random::range(0, 2) == 0 ? -1 : 1;
    }
    if (!image) image = get_component<eng::ui::Image>();
    if (!spriteRender) spriteRender = get_component<eng::SpriteRenderer>();
}

void ObjectColorFlash::update() {
    curAlpha += flashSpeed * static_cast<float>(speed) * eng::Time::unscaled_delta_time();
    // The direction is set by the bound crossed, not negated, so a value still outside after a
    // short frame keeps heading back. Alpha can overshoot by one step: 0.95 plus 0.1 writes 1.05,
    // then falls.
    if (curAlpha > maxValue) speed = -1;
    if (curAlpha < minValue) speed = 1;
    if (eng::ui::Image* i = image.get()) i->color.a = curAlpha;
    if (eng::SpriteRenderer* s = spriteRender.get()) s->color.a = curAlpha;
}

void ObjectColorFlash::describe(eng::TypeBuilder<ObjectColorFlash>& t) {
    t.name("ObjectColorFlash")
        .field("minValue", &ObjectColorFlash::minValue)
        .field("maxValue", &ObjectColorFlash::maxValue)
        .field("flashSpeed", &ObjectColorFlash::flashSpeed)
        .field("curAlpha", &ObjectColorFlash::curAlpha)
        .field("speed", &ObjectColorFlash::speed)
        .field("spriteRender", &ObjectColorFlash::spriteRender)
        .field("image", &ObjectColorFlash::image)
        .field("startRandom", &ObjectColorFlash::startRandom);
}

// ---------------------------------------------------------------------------------------------
// ObjectMaterialOffset

void ObjectMaterialOffset::start() {
    render = get_component<eng::Renderer>();
    // When a shared material is found, its offset replaces the configured one and scrolling
    // continues from there.
    if (eng::Renderer* r = render.get())
        if (auto m = r->shared_material()) offset = m->main_texture_offset;
}

void ObjectMaterialOffset::update() {
    eng::Renderer* r = render.get();
    if (!r) return;
    offset = offset + eng::Vec2(-1, 0) * eng::Time::delta_time();
    if (auto m = r->material()) m->main_texture_offset = offset;
}

void ObjectMaterialOffset::describe(eng::TypeBuilder<ObjectMaterialOffset>& t) {
    t.name("ObjectMaterialOffset").field("offset", &ObjectMaterialOffset::offset);
}

// ---------------------------------------------------------------------------------------------
// ObjectRotate, SwingObject, FixScale

void ObjectRotate::update() { transform().rotate(dir * (eng::Time::delta_time() * speed), eng::Transform::Space::Self); }

void ObjectRotate::describe(eng::TypeBuilder<ObjectRotate>& t) {
    t.name("ObjectRotate").field("dir", &ObjectRotate::dir).field("speed", &ObjectRotate::speed);
}

void SwingObject::update() {
    eng::Vec3 e = transform().euler_angles();
    // One full swing takes 2π, about 6.28 seconds; with MaxValue 30, x is 0 at time 0 and 30 near
    // 1.57.
    float x = static_cast<float>(std::sin(eng::Time::time())) * MaxValue;
    transform().set_euler_angles({x, e.y, e.z});
}

void SwingObject::describe(eng::TypeBuilder<SwingObject>& t) { t.name("SwingObject").field("MaxValue", &SwingObject::MaxValue); }

void FixScale::awake() { m_LocalScale = transform().local_scale(); }

// Runs in late_update so that scale changes made during the frame's updates are overwritten.
void FixScale::late_update() { transform().set_local_scale(m_LocalScale); }

void FixScale::describe(eng::TypeBuilder<FixScale>& t) { t.name("FixScale"); }
