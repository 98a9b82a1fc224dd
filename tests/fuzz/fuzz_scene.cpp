// Scene and template files: any document builds (or is refused with asset errors) without fault, as a
// scene and as a template instantiated twice, and the world then runs a few frames. Components are
// the whole game's, and templates named by path come from the game's own assets.
#include <string>

#include "app/runner.h"
#include "harness.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/scenes.h"

using namespace eng;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    dino::RunOptions o;
    o.quiet = true;
    o.data_dir = fuzz::scratch() / "data";
    dino::boot(o);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    json doc = json::parse(fuzz::as_text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    Engine::reset();
    log::clear();
    build_objects(&doc, "scenes/fuzz.json", &scenes::active());
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array() && !doc["objects"].empty() &&
        doc["objects"][0].is_object()) {
        Template t;
        t.path = "Fuzz/input";
        t.name = "input";
        t.doc = std::make_shared<json>(doc);
        for (int i = 0; i < 2; ++i) instantiate(t, Vec3(0, 0, 0), Quat::identity());
    }
    for (int i = 0; i < 4; ++i) Engine::step(1 / 60.f);
    Engine::reset();
    return 0;
}
