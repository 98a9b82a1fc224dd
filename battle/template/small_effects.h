// Small effect behaviours placed on scene objects: a pulsing opacity (on unscaled time, so it keeps
// pulsing while the game is paused), a scrolling texture, a constant spin, a pendulum swing about x
// and a locked scale.
#pragma once
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"

class ObjectColorFlash : public eng::Behaviour {
public:
    float minValue = 0;
    float maxValue = 1;
    float flashSpeed = 1;
    float curAlpha = 1;
    int speed = 1;
    eng::Ref<eng::SpriteRenderer> spriteRender;
    eng::Ref<eng::ui::Image> image;
    bool startRandom = true;

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<ObjectColorFlash>& t);
};

class ObjectMaterialOffset : public eng::Behaviour {
public:
    eng::Ref<eng::Renderer> render;
    eng::Vec2 offset;

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<ObjectMaterialOffset>& t);
};

class ObjectRotate : public eng::Behaviour {
public:
    eng::Vec3 dir{0, 1, 0};
    float speed = 60;  // degrees per second about `dir`

    void update() override;
    static void describe(eng::TypeBuilder<ObjectRotate>& t);
};

class SwingObject : public eng::Behaviour {
public:
    float MaxValue = 0;  // degrees about x at the swing's ends

    void update() override;
    static void describe(eng::TypeBuilder<SwingObject>& t);
};

class FixScale : public eng::Behaviour {
public:
    eng::Vec3 m_LocalScale{1, 1, 1};

    void awake() override;
    void late_update() override;
    static void describe(eng::TypeBuilder<FixScale>& t);
};
