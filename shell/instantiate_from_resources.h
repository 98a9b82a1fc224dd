// `InstantiateFromResources` fills its object with a model by resource path: the menu's human pairs
// and the maps' humans and their ragdolls (string prefs "male" / "female").
#pragma once
#include <string>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class InstantiateFromResources : public eng::Behaviour {
public:
    std::string ResourcePath;
    bool InstantiateOnAwake = true;
    bool DestroyOnDisable = false;
    bool InstantiateSelectedMale = false;
    bool InstantiateSelectedFemale = false;
    std::string AnimTrigger;
    eng::Ref<eng::GameObject> m_ObjectInstance;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    // Loads the template at the path under parent with a zero local pose; null (logged) when missing.
    static eng::GameObject* Instantiate(eng::Transform* parent, const std::string& resource);
    // The stored human pair's ragdolls: string pref "male" / "female" + "_Ragdoll", at a pose.
    static eng::GameObject* InstantiateMaleRagdoll(eng::Vec3 position, eng::Quat rotation);
    static eng::GameObject* InstantiateFemaleRagdoll(eng::Vec3 position, eng::Quat rotation);

    static void describe(eng::TypeBuilder<InstantiateFromResources>& t);

private:
    void create_instance();
};
