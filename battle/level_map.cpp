#include "battle/level_map.h"

#include <algorithm>

#include "battle/template/sound_manager.h"
#include "platform/input.h"

using namespace eng;

// ---------------------------------------------------------------------------------------------
// LevelUI_LevelIcon

void LevelUI_LevelIcon::SetLevel(GameLevel* level) {
    _gameLevel = level;
    if (!level) return;
    level->LoadData();
    bool open = level->isUnlock();
    if (GameObject* o = openUI.get()) o->set_active(open);
    if (GameObject* l = lockUI.get()) l->set_active(!open);
    for (auto& s : stars)
        if (SpriteRenderer* r = s.get()) {
            r->color = Color(0, 0, 0, 0.5f);
            r->game_object().set_active(true);
        }
    auto light = [&](size_t i) {
        if (i < stars.size())
            if (SpriteRenderer* r = stars[i].get()) r->color = Color::white();
    };
    switch (std::clamp(level->starCount(), 0, 3)) {
        case 0:
            for (auto& s : stars)
                if (SpriteRenderer* r = s.get()) r->game_object().set_active(false);
            break;
        case 1: light(0); break;
        case 2: light(1); light(2); break;
        default: light(0); light(1); light(2); break;
    }
    if (TextMesh* t = textMesh.get()) t->text = std::to_string(level->levelID() + 1);
}

void LevelUI_LevelIcon::on_tap() {
    if (!onClick.empty()) onClick(this);
}

void LevelUI_LevelIcon::describe(TypeBuilder<LevelUI_LevelIcon>& t) {
    t.name("LevelUI_LevelIcon")
        .field("textMesh", &LevelUI_LevelIcon::textMesh)
        .field("stars", &LevelUI_LevelIcon::stars)
        .field("banner", &LevelUI_LevelIcon::banner)
        .field("openUI", &LevelUI_LevelIcon::openUI)
        .field("lockUI", &LevelUI_LevelIcon::lockUI)
        .field("clickAudio", &LevelUI_LevelIcon::clickAudio)
        .field("Index", &LevelUI_LevelIcon::Index);
}

// ---------------------------------------------------------------------------------------------
// CameraInputMove

void CameraInputMove::SetMaxMinZ(float setMaxZ, float setMinZ) {
    maxZ = setMaxZ;
    minZ = setMinZ;
}

void CameraInputMove::CenterOn(const Transform& target) {
    Vec3 p = transform().position();
    transform().set_position({0, p.y, target.position().z - 4});
}

void CameraInputMove::update() {
    Vec3 p = transform().position();
    if (p.z < minZ || p.z > maxZ) {
        transform().set_position({0, p.y, p.z < minZ ? minZ : maxZ});
        zMoveSpeed = 0;
        return;
    }
    Vec2 pointer = input::mouse_position();
    if (input::get_mouse_button_down(0)) mousePosition = pointer;
    if (input::get_mouse_button(0)) {
        zMoveSpeed = mousePosition.y - pointer.y;
        mousePosition = pointer;
    }
    float dt = Time::delta_time();
    if (zMoveSpeed != 0) zMoveSpeed += (0 - zMoveSpeed) * dt * 4;
    Vec3 next = p + Vec3(0, 0, zMoveSpeed * 0.5f * dt);
    if (next.z >= minZ && next.z <= maxZ) transform().set_position(next);
}

void CameraInputMove::describe(TypeBuilder<CameraInputMove>& t) {
    t.name("CameraInputMove").field("maxZ", &CameraInputMove::maxZ).field("minZ", &CameraInputMove::minZ);
}

// ---------------------------------------------------------------------------------------------
// LevelUI_SettingGUI

namespace {
void show_icon(const Ref<GUI_Button>& b, const std::string& sprite) {
    GUI_Button* button = b.get();
    if (!button) return;
    auto* image = dynamic_cast<ui::Image*>(button->target_graphic.get());
    if (!image) image = button->get_component<ui::Image>();
    if (image) image->sprite = sprite;
}
}  // namespace

void LevelUI_SettingGUI::show_icons() {
    show_icon(musicButton, AudionManger::musiceOff() ? musicOffIcon : musicOnIcon);
    show_icon(soundButton, AudionManger::soundOff() ? soundOffIcon : soundOnIcon);
}

void LevelUI_SettingGUI::start() {
    // The listeners live on the buttons, which may outlive this component.
    Ref<LevelUI_SettingGUI> self = this;
    auto on = [self](void (*act)(LevelUI_SettingGUI&)) {
        return [self, act](GameObject*) {
            if (LevelUI_SettingGUI* s = self.get(); s && !s->is_destroying()) act(*s);
        };
    };
    auto show_panel = [](LevelUI_SettingGUI& s, bool shown) {
        if (GameObject* p = s.settingPanel.get()) p->set_active(shown);
    };
    if (GUI_Button* b = settingButton.get()) b->SetNewListener(on([](LevelUI_SettingGUI& s) {
        if (GameObject* p = s.settingPanel.get()) p->set_active(true);
    }));
    if (GUI_Button* b = closeButton.get()) b->SetNewListener(on([](LevelUI_SettingGUI& s) {
        if (GameObject* p = s.settingPanel.get()) p->set_active(false);
    }));
    if (GUI_Button* b = musicButton.get()) b->SetNewListener(on([](LevelUI_SettingGUI& s) {
        AudionManger::musiceOff(!AudionManger::musiceOff());
        s.show_icons();
    }));
    if (GUI_Button* b = soundButton.get()) b->SetNewListener(on([](LevelUI_SettingGUI& s) {
        AudionManger::soundOff(!AudionManger::soundOff());
        s.show_icons();
    }));
    show_icons();
    show_panel(*this, false);
}

void LevelUI_SettingGUI::describe(TypeBuilder<LevelUI_SettingGUI>& t) {
    t.name("LevelUI_SettingGUI")
        .field("settingButton", &LevelUI_SettingGUI::settingButton)
        .field("closeButton", &LevelUI_SettingGUI::closeButton)
        .field("settingPanel", &LevelUI_SettingGUI::settingPanel)
        .field("musicButton", &LevelUI_SettingGUI::musicButton)
        .field("soundButton", &LevelUI_SettingGUI::soundButton)
        .field("musicOffIcon", &LevelUI_SettingGUI::musicOffIcon)
        .field("musicOnIcon", &LevelUI_SettingGUI::musicOnIcon)
        .field("soundOffIcon", &LevelUI_SettingGUI::soundOffIcon)
        .field("soundOnIcon", &LevelUI_SettingGUI::soundOnIcon);
}
