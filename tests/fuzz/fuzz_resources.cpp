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

constexpr int kSecretWidth = 7, kSecretHeight = 5;

void never_the_secret(const Texture* t) {
    fuzz::check(!t || !t->has_pixels() || t->width() != kSecretWidth || t->height() != kSecretHeight,
                "a texture read an image outside the resources folder");
}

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
    auto write_png = [](const std::filesystem::path& p, int w, int h) {
        auto png = Image(w, h, Color(0, 1, 0, 1)).encode_png();
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                 static_cast<std::streamsize>(png.size()));
    };
    write_png(dir / "image.png", 4, 3);
    // An image outside the resources folder, reachable by "../../secret.png" or through a symlink: no
    // texture may ever show its size.
    write_png(fuzz::scratch() / "secret.png", kSecretWidth, kSecretHeight);
    std::error_code ec;
    std::filesystem::create_symlink(fuzz::scratch() / "secret.png", dir / "link.png", ec);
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
            if (auto t = load<Texture>(text)) {
                (void)t->pixel(t->width() / 2, t->height() / 2);
                never_the_secret(t.get());
            }
            break;
        case 8:
            if (auto sp = load<Sprite>(text)) never_the_secret(sp->texture.get());
            break;
        case 9: load<gui::Skin>(text); break;
        default: load<AudioClip>(text); break;
    }
    return 0;
}
