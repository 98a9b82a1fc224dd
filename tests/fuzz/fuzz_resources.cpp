// Every resource kind but scenes and templates: the first byte picks the kind, the rest is the file.
// Loading calls the kind's own loader directly, so a typed read that no check catches shows up here
// (the resource cache would turn it into an asset error); what loads is then put to a little use.
#include <filesystem>
#include <fstream>
#include <string>

#include "harness.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"

using namespace eng;

namespace {

template <class T>
std::shared_ptr<T> load(const std::string& text) {
    const auto dir = fuzz::scratch() / "resources" / "Fuzz";
    std::filesystem::create_directories(dir);
    ResourceFile f;
    f.path = "Fuzz/input";
    f.file = dir / "input.json";
    f.text = text;
    f.kind = T::kind;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return nullptr;  // the cache refuses malformed JSON before any loader
    f.json = &doc;
    return T::load_resource(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    // A texture's or sprite's image lies beside the file; give it one to find.
    const auto dir = fuzz::scratch() / "resources" / "Fuzz";
    std::filesystem::create_directories(dir);
    auto png = Image(4, 3, Color(0, 1, 0, 1)).encode_png();
    std::ofstream(dir / "image.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                             static_cast<std::streamsize>(png.size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 11) {
        case 0:
            if (auto c = load<AnimatorController>(text)) c->parameter_index("Speed");
            break;
        case 1:
            if (auto c = load<AnimationClip>(text)) (void)c->length;
            break;
        case 2: load<Material>(text); break;
        case 3:
            if (auto m = load<Mesh>(text)) m->recalculate_bounds();
            break;
        case 4: load<NavGeometry>(text); break;
        case 5: load<BakedNavMesh>(text); break;
        case 6: load<CollisionMesh>(text); break;
        case 7:
            if (auto t = load<Texture>(text)) (void)t->pixel(t->width() / 2, t->height() / 2);
            break;
        case 8: load<Sprite>(text); break;
        case 9: load<gui::Skin>(text); break;
        default: load<AudioClip>(text); break;
    }
    return 0;
}
