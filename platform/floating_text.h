// Floating texts: a scene manager shows short texts over world objects that rise and fade on their own
// (damage numbers and the like). Every request is kept, so tests can read what was asked for.
//
//   auto* m = eng::find_object_of_type<eng::FloatingTextManager>();
//   m->show({&target.transform(), "-12", 23, eng::Color::green(), 3, 2});
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {

template <class T> class TypeBuilder;

struct FloatingTextRequest {
    Ref<Transform> target;
    std::string text;
    int size = 24;
    Color color = Color::white();
    float offset = 0;       // metres above the target
    float extra_delay = 0;  // seconds the text stays before it fades
};

struct FloatingText {
    FloatingTextRequest request;
    Vec3 position;   // world position, rising
    float alpha = 1;
    float age = 0;   // seconds shown
};

class FloatingTextManager : public Component {
public:
    float rise_speed = 1.5f;    // metres per second
    float fade_time = 0.6f;     // seconds of fading after the delay
    float base_time = 0.4f;     // seconds before the extra delay starts counting

    void show(const FloatingTextRequest& r);
    const std::vector<FloatingTextRequest>& requests() const { return requests_; }
    void clear_requests() { requests_.clear(); }
    const std::vector<FloatingText>& texts() const { return texts_; }  // the ones still shown

    void late_update() override;
    static void describe(TypeBuilder<FloatingTextManager>& t);

private:
    std::vector<FloatingTextRequest> requests_;
    std::vector<FloatingText> texts_;
};

void register_floating_text_module();

}  // namespace eng
