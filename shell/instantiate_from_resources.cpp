/*
 * Fills an object with a model loaded by resource path, and spawns ragdolls for the stored human
 * choice. Both awake and on_enable lead to create_instance, which records its result in
 * m_ObjectInstance; on_enable creates only while that reference is empty. The ragdoll functions
 * are static and leave a component's state alone.
 */
#include "shell/instantiate_from_resources.h"

#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "shell/stored_keys.h"

using namespace eng;

// ---------------------------------------------------------------------------------------------
// InstantiateFromResources

GameObject* InstantiateFromResources::Instantiate(Transform* parent, const std::string& resource) {
    auto t = Resources::load<Template>(resource);
    if (!t) return nullptr;
    // The template's own local pose is overwritten below, so the new object sits exactly on its
    // parent.
    GameObject* g = instantiate(*t, parent);
    if (!g) return nullptr;
    g->transform().set_local_position(Vec3());
    g->transform().set_local_rotation(Quat::identity());
    g->transform().set_local_scale(Vec3::one());
    return g;
}

static GameObject* ragdoll(const shell::keys::StringKey& key, Vec3 position, Quat rotation) {
    // The preference holds a resource path, and the ragdoll sits beside it under a suffix:
    // "Humans/A" gives "Humans/A_Ragdoll". An empty preference would leave a bare "_Ragdoll",
    // hence the early return.
    std::string path = key.get();
    if (path.empty()) {
        log::warning(std::string("no human stored under \"") + std::string(key.name()) + "\": no ragdoll");
        return nullptr;
    }
    return physics::instantiate_ragdoll(path + "_Ragdoll", position, rotation);
}

GameObject* InstantiateFromResources::InstantiateMaleRagdoll(Vec3 position, Quat rotation) {
    return ragdoll(shell::keys::male, position, rotation);
}

GameObject* InstantiateFromResources::InstantiateFemaleRagdoll(Vec3 position, Quat rotation) {
    return ragdoll(shell::keys::female, position, rotation);
}

void InstantiateFromResources::create_instance() {
    if (ResourcePath.empty()) return;
    GameObject* g = Instantiate(&transform(), ResourcePath);
    // Stored even when null, so a failed load leaves the reference empty and the next on_enable
    // tries again.
    m_ObjectInstance = g;
    if (g && !AnimTrigger.empty())
        if (auto* a = g->get_component<Animator>()) a->set_trigger(AnimTrigger);
}

void InstantiateFromResources::awake() {
    // With both flags set the female path wins. An empty preference empties ResourcePath too, and
    // create_instance then does nothing.
    if (InstantiateSelectedFemale) ResourcePath = shell::keys::female.get();
    else if (InstantiateSelectedMale) ResourcePath = shell::keys::male.get();
    if (InstantiateOnAwake) create_instance();
}

void InstantiateFromResources::on_enable() {
    if (!m_ObjectInstance) create_instance();
}

void InstantiateFromResources::on_disable() {
    if (DestroyOnDisable && m_ObjectInstance) {
        destroy(m_ObjectInstance.get());
        // Clearing the reference lets the next on_enable build a new instance.
        m_ObjectInstance.reset();
    }
}

void InstantiateFromResources::describe(TypeBuilder<InstantiateFromResources>& t) {
    t.name("InstantiateFromResources")
        .field("ResourcePath", &InstantiateFromResources::ResourcePath)
        .field("InstantiateOnAwake", &InstantiateFromResources::InstantiateOnAwake)
        .field("DestroyOnDisable", &InstantiateFromResources::DestroyOnDisable)
        .field("InstantiateSelectedMale", &InstantiateFromResources::InstantiateSelectedMale)
        .field("InstantiateSelectedFemale", &InstantiateFromResources::InstantiateSelectedFemale)
        .field("AnimTrigger", &InstantiateFromResources::AnimTrigger)
        .field("m_ObjectInstance", &InstantiateFromResources::m_ObjectInstance);
}
