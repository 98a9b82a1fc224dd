// The battle mode's settings screen: four tabs of drop-downs and sliders for the engine's quality and
// render settings, the master volume and the placement camera's speeds. Every choice is applied at
// once and stored; at start the stored values are applied again, and on a first run (no stored
// "camMoveSpeed") they are first seeded from the engine's current settings and the sliders' values.
// While the screen is open the game's clock stands still; closing it gives back the battle's speed.
#pragma once
#include <string>
#include <vector>

#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/ui.h"

class Settings : public eng::Behaviour {
public:
    bool deletePlayerPrefs = false;  // re-seed the stored settings at every start
    eng::Ref<eng::GameObject> qualityDropdown, antiAliasingDropdown, VsyncDropdown, textureQualityDropdown,
        blendWeightsDropdown, anisotropicFilteringDropdown, shadowCascadesDropdown, shadowProjectionDropdown;
    eng::Ref<eng::ui::Slider> brightnessSlider, volumeSlider, shadowDistanceSlider, camMoveSpeedSlider,
        camZoomSpeedSlider, camMouseSensitivitySlider, camClampAngleSlider;
    static inline eng::Ref<eng::GameObject> settingsMenu;  // "Settings menu content" of the last started screen
    eng::Ref<eng::GameObject> generalPanel, musicPanel, lightingPanel, cameraPanel;

    // Drop-downs: the selected entry.
    void SetQuality(int qualityLevel);
    void AntiAliasing(int antiAliasingOptions);
    void VSync(int vsync);
    void TextureQuality(int textureQuality);
    void SetBlendWeights(int weights);
    void SetAnisotropicFiltering(int Filtering);
    void SetShadowCascades(int cascades);
    void SetShadowProjection(int projection);
    // Sliders: each reads its own slider.
    void SetAmbientLight();
    void SetVolume();
    void SetShadowDistance();
    void SetCamMoveSpeed();
    void SetCamZoomSpeed();
    void SetCamMouseSensitivity();
    void SetCamClampAngle();
    void Mute();
    void GeneralPanelActive();
    void MusicPanelActive();
    void LightningPanelActive();
    void CameraPanelActive();
    void openSettingsMenu();
    void closeSettingsMenu();

    void start() override;
    void on_destroy() override;
    static void describe(eng::TypeBuilder<Settings>& t);

private:
    void seed();
    void apply_stored();
    void show_panel(eng::GameObject* shown);
};

// Objects shown only from a minimum quality level on; they follow every quality change made on the
// settings screen.
class QualityCulling : public eng::Behaviour {
public:
    int MinQuality = 1;
    std::vector<eng::Ref<eng::GameObject>> CulledObjects;

    void OnQualityChanged(int level);
    void awake() override;
    static void describe(eng::TypeBuilder<QualityCulling>& t);
};
