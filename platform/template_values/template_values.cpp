/*
 * Searches the template's parsed JSON for a component entry, creates a bare component through the
 * type registry and loads the entry's fields into it by name.
 */
#include "platform/template_values.h"

#include "platform/describe.h"

namespace eng {

namespace {

// Checks the components of all objects at this level before going into any children. The result
// points into the document and lives only as long as it does.
const json* find_component(const json& objects, std::string_view type) {
    if (!objects.is_array()) return nullptr;
    for (const auto& o : objects) {
        if (!o.is_object()) continue;
        if (o.contains("components") && o["components"].is_array())
            for (const auto& c : o["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string() && c["type"].get<std::string>() == type)
                    return &c;
    }
    for (const auto& o : objects)
        if (o.is_object() && o.contains("children"))
            if (const json* c = find_component(o["children"], type)) return c;
    return nullptr;
}

}  // namespace

std::unique_ptr<Component> read_template_component(const Template& t, std::string_view type_name) {
    const TypeInfo* type = registry::find(type_name);
    if (!type || !type->create || !t.doc) return nullptr;
    const json& doc = *static_cast<const json*>(t.doc.get());
    if (!doc.is_object() || !doc.contains("objects")) return nullptr;
    const json* entry = find_component(doc["objects"], type_name);
    if (!entry) return nullptr;
    std::unique_ptr<Component> c = type->create();
    LoadContext ctx;
    ctx.file = t.path;
    ctx.object = t.name;
    // Keys the type does not know are skipped, and fields the entry leaves out keep the values the
    // component was created with.
    for (auto it = entry->begin(); it != entry->end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* f = type->field(it.key());
        if (!f) continue;
        // Object references would resolve against objects that are never made: leave them empty.
        if (it.value().is_object() && it.value().contains("object")) continue;
        // Only the first element is tested: a list that starts with an object reference is skipped
        // whole.
        if (it.value().is_array() && !it.value().empty() && it.value()[0].is_object() && it.value()[0].contains("object"))
            continue;
        f->load(*c, &it.value(), ctx);
    }
    return c;
}

}  // namespace eng
