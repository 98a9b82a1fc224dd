/*
 * Builds the scrolling level map, moves its camera by dragging and runs the sound settings panel.
 * At start the map reads the stored progress, sets each level's pass state, places the icons along
 * a repeated path, then gives the camera its scroll limits. While the camera moves, icons are
 * switched on or off by their distance from it. A tap travels from the icon's callback to the map,
 * which records the chosen index and loads the battle scene once. The settings panel works on its
 * own and takes its state from the sound manager.
 */
#include "battle/level_map.h"

#include <algorithm>
#include <cmath>

#include "battle/army.h"
#include "battle/stored_keys.h"
#include "battle/template/sound_manager.h"
#include "platform/input.h"
#include "platform/prefs.h"

using namespace eng;

// ---------------------------------------------------------------------------------------------
// LevelUI_LevelIcon

void LevelUI_LevelIcon::SetLevel(GameLevel* level) {
    // A null level is still stored, but the icon's visuals stay as they were.
    _gameLevel = level;
    if (!level) return;
    // Loaded before the unlock state, star count and id are read from the level.
    level->LoadData();
    bool open = level->isUnlock();
    if (GameObject* o = openUI.get()) o->set_active(open);
    if (GameObject* l = lockUI.get()) l->set_active(!open);
    // Every star is shown and dimmed first, because an earlier call with a count of 0 may have
    // hidden it.
    for (auto& s : stars)
        if (SpriteRenderer* r = s.get()) {
            r->color = Color(0, 0, 0, 0.5f);
            r->game_object().set_active(true);
        }
    auto light = [&](size_t i) {
        if (i < stars.size())
            if (SpriteRenderer* r = stars[i].get()) r->color = Color::white();
    };
    // Counts outside 0 to 3 are clamped. One star lights index 0, but two light indexes 1 and 2
    // and leave index 0 dimmed, so the lit stars are not simply the first ones. With a count of 0
    // the stars are hidden, not dimmed.
    switch (std::clamp(level->starCount(), 0, 3)) {
        case 0:
            for (auto& s : stars)
                if (SpriteRenderer* r = s.get()) r->game_object().set_active(false);
            break;
        case 1: light(0); break;
        case 2: light(1); light(2); break;
        default: light(0); light(1); light(2); break;
    }
    // Ids count from 0 and labels from 1, so id 0 reads "1".
    if (TextMesh* t = textMesh.get()) t->text = std::to_string(level->levelID() + 1);
}

void LevelUI_LevelIcon::on_tap() {
    // The icon passes itself, so one handler can serve all icons and read the index from the
    // sender.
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
// LevelUI_Main

void LevelUI_Main::start() {
    const int n = static_cast<int>(LevelData::Load()->levels.size());
    if (Camera* c = mainCamera.get()) mainCameraMove = c->get_component<CameraInputMove>();
    std::vector<Vec3> pattern;
    if (LineRenderer* line = lineRender.get()) {
        // The drawn points are copied before the line is resized, since they are the pattern the
        // icons follow.
        pattern = line->get_positions();
        line->set_position_count(n);
    }
    if (pattern.empty()) {
        log::warning("level map: the path line has no points; icons stand every 24 units along +z");
        pattern.push_back(Vec3());
    }
    const int p = static_cast<int>(pattern.size());
    settingPosition.clear();
    // Levels beyond the pattern reuse it, shifted forward once per full pass. With 5 points, level
    // index 12 takes point 2 (12 % 5) moved by 2 repeats (12 / 5).
    for (int k = 0; k < n; ++k)
        settingPosition.push_back(pattern[static_cast<size_t>(k % p)] +
                                  Vec3::forward() * (kPatternRepeat * static_cast<float>(k / p)));

    const int stored = prefs::get_int(battle::keys::kLevel, 0);
    GameLevelManger* manager = levelManger.get();
    const GameLevelGroup* group = manager ? manager->GetGroup(0) : nullptr;
    LevelUI_LevelIcon* prototype = levelIconAsset.get();
    if (!group) log::warning("level map: no level group 0; no icons");
    if (!prototype) log::warning("level map: no icon template; no icons");

    int furthest = 0;
    std::vector<Vec3> path;
    Ref<LevelUI_Main> self = this;
    for (int k = 0; group && prototype && k < n; ++k) {
        GameLevel* level = group->GetLevel(k);
        if (!level) continue;
        GameObject& copy = instantiate(prototype->game_object(), &transform());
        copy.set_name("Icon " + std::to_string(k + 1));
        copy.set_active(true);
        auto* icon = copy.get_component<LevelUI_LevelIcon>();
        if (!icon) continue;
        // Done before SetLevel, which reads the level's state to draw the icon. With nothing
        // stored the value is 0, so level 0 is still marked as passed.
        if (k <= stored) level->SetPass();
        else level->ClearPass();
        icon->SetLevel(level);
        icon->Index = k;
        const Vec3 at = settingPosition[static_cast<size_t>(k)];
        copy.transform().set_position(at);
        path.push_back(at);
        // Each unlocked level overwrites the marker and camera position, so the last unlocked one
        // in the loop wins.
        if (level->isUnlock()) {
            if (Transform* marker = playerIcon.get()) marker->set_position(at);
            if (CameraInputMove* move = mainCameraMove.get()) move->CenterOn(copy.transform());
            furthest = k;
        }
        // The callback holds a Ref and checks it, so a tap arriving while the map is being
        // destroyed does nothing.
        icon->onClick.add([self](LevelUI_LevelIcon* tapped) {
            if (LevelUI_Main* m = self.get(); m && !m->is_destroying()) m->OnIconClick(tapped);
        });
        levelIcons.emplace_back(icon);
    }
    if (LineRenderer* line = lineRender.get()) line->set_positions(path);
    // Runs after the loop because it needs the filled icon list and the centred camera.
    ShowIconsNearTheCamera();

    if (levelIcons.empty()) {
        log::warning("level map: no icons; no scroll bounds, no clouds");
        return;
    }
    const int count = static_cast<int>(levelIcons.size());
    // Scrolling reaches at least icon index 10, or the last icon if there are fewer. With 30
    // icons, a furthest index of 3 gives 10 and 17 gives 17; with 6 icons the result is at most 5.
    const int b = std::min(count - 1, std::max(furthest, 10));
    const float bound_z = levelIcons[static_cast<size_t>(b)]->transform().position().z;
    if (CameraInputMove* move = mainCameraMove.get())
        move->SetMaxMinZ(bound_z + 10, levelIcons.front()->transform().position().z);
    // The clouds sit 6 units past the camera's upper limit of bound_z + 10.
    if (Transform* clouds = cloudMask.get()) clouds->set_position({0, 4, bound_z + 16});
}

void LevelUI_Main::update() {
    if (CameraInputMove* move = mainCameraMove.get(); move && move->isMove()) ShowIconsNearTheCamera();
}

void LevelUI_Main::ShowIconsNearTheCamera() {
    Camera* cam = mainCamera.get();
    if (!cam) return;
    const float z = cam->transform().position().z;
    // Only the distance along z counts. Hidden icons stay in the list, so they can be shown again
    // when the camera returns.
    for (auto& ref : levelIcons)
        if (LevelUI_LevelIcon* icon = ref.get())
            icon->game_object().set_active(std::abs(icon->transform().position().z - z) < kShowDistance);
}

void LevelUI_Main::OnIconClick(LevelUI_LevelIcon* icon) {
    // The flag is set on the first accepted tap and not cleared here, so further taps cannot start
    // a second load.
    if (m_IsLoading || !icon) return;
    GameLevel* level = icon->gameLevel();
    if (!level || !level->isUnlock()) return;
    AudionManger::inter()->Play(icon->clickAudio, false, false);
    // Stored before the load is requested, so the selection is already in place when the scene
    // changes.
    EnemyArmy::SelectedLevel = icon->Index;
    m_IsLoading = true;
    if (GUI_LoadingUI* curtain = GUI_LoadingUI::instance()) {
        curtain->LoadLevel("Forest");
    } else {
        log::warning("level map: no loading curtain; \"Forest\" loads at once");
        scenes::load("Forest");
    }
}

void LevelUI_Main::describe(TypeBuilder<LevelUI_Main>& t) {
    t.name("LevelUI_Main")
        .field("mainCamera", &LevelUI_Main::mainCamera)
        .field("levelManger", &LevelUI_Main::levelManger)
        .field("levelIconAsset", &LevelUI_Main::levelIconAsset)
        .field("lineRender", &LevelUI_Main::lineRender)
        .field("playerIcon", &LevelUI_Main::playerIcon)
        .field("cloudMask", &LevelUI_Main::cloudMask);
}

// ---------------------------------------------------------------------------------------------
// CameraInputMove

void CameraInputMove::SetMaxMinZ(float setMaxZ, float setMinZ) {
    maxZ = setMaxZ;
    minZ = setMinZ;
}

void CameraInputMove::CenterOn(const Transform& target) {
    Vec3 p = transform().position();
    // Resets x to 0, keeps the height and stands 4 units before the target in z. The limits are
    // not applied here; the next update pulls the camera back if needed, as when the target is the
    // first icon, whose z is the lower limit.
    transform().set_position({0, p.y, target.position().z - 4});
}

void CameraInputMove::update() {
    Vec3 p = transform().position();
    // Outside the limits the camera snaps to the nearer one, loses its speed and ignores input for
    // this frame.
    if (p.z < minZ || p.z > maxZ) {
        transform().set_position({0, p.y, p.z < minZ ? minZ : maxZ});
        zMoveSpeed = 0;
        return;
    }
    Vec2 pointer = input::mouse_position();
    // Resetting the reference point on press makes the first drag difference 0, so the camera does
    // not jump from where the last drag ended.
    if (input::get_mouse_button_down(0)) mousePosition = pointer;
    if (input::get_mouse_button(0)) {
        // Dragging down the screen gives a positive speed and moves the camera forward. The speed
        // is replaced on each held frame, and after release the last value carries on as a glide.
        zMoveSpeed = mousePosition.y - pointer.y;
        mousePosition = pointer;
    }
    float dt = Time::delta_time();
    // The speed fades towards 0. At dt 0.02 a speed of 100 drops to 92, and the camera then moves
    // 92 * 0.5 * 0.02 = 0.92 units.
    if (zMoveSpeed != 0) zMoveSpeed += (0 - zMoveSpeed) * dt * 4;
    Vec3 next = p + Vec3(0, 0, zMoveSpeed * 0.5f * dt);
    // A step that would cross a limit is dropped, not shortened.
    if (next.z >= minZ && next.z <= maxZ) transform().set_position(next);
}

void CameraInputMove::describe(TypeBuilder<CameraInputMove>& t) {
    // The map's start overwrites both limits once it has icons.
    t.name("CameraInputMove").field("maxZ", &CameraInputMove::maxZ).field("minZ", &CameraInputMove::minZ);
}

// ---------------------------------------------------------------------------------------------
// LevelUI_SettingGUI

namespace {
void show_icon(const Ref<GUI_Button>& b, const std::string& sprite) {
    GUI_Button* button = b.get();
    if (!button) return;
    // The button's target graphic is preferred; if it is not an image, the button's own image
    // component is used, and without either nothing changes.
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
    // Wraps an action so that it runs only while this component is alive. It takes a plain
    // function pointer, so the lambdas passed in cannot capture anything and receive the component
    // as an argument.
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
        // Called without an argument it reads the setting, with one it writes it. The icons are
        // redrawn afterwards from the new state.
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
