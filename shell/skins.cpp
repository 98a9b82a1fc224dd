/*
 * Turns a skin path into a material and puts it on the matching renderers of a creature. Both
 * TryChangeSkin forms end in SetSkin, one with the stored path and one with a path from another
 * player, which must first pass IsKnownSkin. Loading goes through one helper that checks the
 * path's characters before the resource system sees it.
 */
#include "shell/skins.h"

#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "shell/services.h"
#include "shell/services/rooms.h"
#include "shell/stored_keys.h"

using namespace eng;

namespace {
// Letters, digits, blanks, '_', '-', '/' and no empty or parent segments: a path that cannot leave
// the resource folder.
bool plain_path(std::string_view p) {
    // A path of 128 characters passes and one of 129 does not; "/a" and "a/" are refused for their
    // outer slash.
    if (p.empty() || p.size() > 128 || p.front() == '/' || p.back() == '/') return false;
    for (char c : p) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                  c == '_' || c == '-' || c == '/';
        if (!ok) return false;
    }
    return p.find("//") == std::string_view::npos && p.find("..") == std::string_view::npos;
}

std::shared_ptr<Material> load_material(const std::string& path) {
    // A refused path and an absent resource both give null, without a log line.
    if (!plain_path(path) || !Resources::exists(path)) return nullptr;
    return Resources::load<Material>(path);
}
}  // namespace

void SkinManager::SetSkin(GameObject* dino, const std::string& skinPath) {
    if (!dino || skinPath.empty()) return;
    size_t blank = skinPath.find(' ');
    if (blank == std::string::npos || blank == 0) {
        // Without a blank the path names no material to replace.
        log::warning("skin path without a material name: \"" + skinPath + "\"");
        return;
    }
    auto skin = load_material(skinPath);
    if (!skin) return;
    // For "Materials/Rex Red" this is "Materials/Rex", folder included. A renderer whose material
    // has exactly that name gets the skin; one named "Rex" keeps its own.
    std::string replaced = skinPath.substr(0, blank);
    for (Renderer* r : dino->get_components_in_children<Renderer>(true)) {
        auto current = r->shared_material();
        if (current && current->name == replaced) r->set_material(skin);
    }
}

void SkinManager::TryChangeSkin(GameObject* dino) {
    std::string path = shell::keys::dino_skin.get();
    log::info("TryChangeSkin " + path);
    if (!path.empty()) SetSkin(dino, path);
}

void SkinManager::TryChangeSkin(GameObject* dino, std::string_view owner, const std::optional<std::string>& skn) {
    log::info("TryChangeSkin " + std::string(owner));
    // An absent property and an empty one both leave the creature as it is, and neither is logged
    // as refused.
    if (!skn) return;
    if (skn->empty()) return;
    // Another client wrote this: only a skin the game ships is taken.
    if (!IsKnownSkin(*skn)) {
        log::warning("skin \"" + *skn + "\" of player " + std::string(owner) + " refused");
        return;
    }
    SetSkin(dino, *skn);
}

void SkinManager::SetQuillonSkinProperty() {
    // An empty stored path is published as well; a receiver's TryChangeSkin then changes nothing.
    std::string path = shell::keys::dino_skin.get();
    if (!shell::service<shell::Rooms>().set_player_property("skn", path))
        log::info("skn \"" + path + "\" not published: no room service");
}

// "Materials/Rex" fails for want of a blank and "Other/Rex Red" for its folder. "Materials/Rex
// Red" passes if it loads as a material.
bool SkinManager::IsKnownSkin(std::string_view path) {
    if (!path.starts_with("Materials/")) return false;
    size_t blank = path.find(' ');
    if (blank == std::string_view::npos || blank == 0) return false;
    return load_material(std::string(path)) != nullptr;
}
