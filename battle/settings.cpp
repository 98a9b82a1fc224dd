/*
 * Keeps three things in step: the stored preferences, the live engine or camera value, and the
 * control on the screen. At start the preferences are seeded if needed, then applied and shown on
 * the controls without raising their change events. After that each handler takes a drop-down
 * entry or reads a slider, applies it and writes the preference, leaving the save to disk to
 * closeSettingsMenu and on_destroy. A quality change is also passed on to the QualityCulling
 * objects, which switch their own lists of objects. Camera speeds live in statics of
 * CamController, and the pause goes through the global time scale.
 */
#include "battle/settings.h"

#include <cmath>

#include "battle/camera.h"
#include "battle/placement.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/rendering.h"

using namespace eng;

namespace {

// The stored settings (written without an explicit save while the screen is used; saved when it
// closes or goes).
namespace key {
// These strings are the storage names. Changing one cuts the setting off from the values already
// stored under the old name.
constexpr const char* quality = "QualityLevel";
constexpr const char* anti_aliasing = "AntiAliasing";
constexpr const char* vsync = "Vsync";
constexpr const char* texture = "textureQuality";
constexpr const char* blend = "blendWeights";
constexpr const char* anisotropic = "anisotropicFiltering";
constexpr const char* shadow_distance = "shadowDistance";
constexpr const char* cascades = "shadowCascades";
constexpr const char* projection = "shadowProjection";
constexpr const char* ambient = "ambientLight";
constexpr const char* volume = "volume";
constexpr const char* cam_move = "camMoveSpeed";
constexpr const char* cam_zoom = "camZoomSpeed";
constexpr const char* cam_mouse = "camMouseSensitivity";
constexpr const char* cam_clamp = "camClampAngle";
}  // namespace key

// Anti-aliasing entries 0..3 are these sample counts.
constexpr int kSamples[] = {0, 2, 4, 8};

// Turns a sample count back into its drop-down entry: 4 samples give entry 2. A count outside the
// table, such as 3, gives -1, which apply_anti_aliasing uses to reject it.
int entry_of_samples(int samples) {
    for (int i = 0; i < 4; ++i)
        if (kSamples[i] == samples) return i;
    return -1;
}

// The inverse of apply_blend. Whatever is neither one nor two bones reads as 2, the code that
// apply_blend turns into FourBones.
int blend_code(SkinWeights w) { return w == SkinWeights::OneBone ? 0 : w == SkinWeights::TwoBones ? 1 : 2; }

// Logs and does no more: the engine keeps its present setting, and the odd number stays in the
// preferences.
void not_applied(const char* k, int v) {
    log::warning(std::string("stored ") + k + " = " + std::to_string(v) + " is no known setting; not applied");
}

ui::Dropdown* dropdown(const Ref<GameObject>& g) { return g ? g->get_component<ui::Dropdown>() : nullptr; }

// Set without notifying, so that showing a value does not run the handler, which would store and
// apply it again.
void show_entry(const Ref<GameObject>& g, int entry) {
    if (ui::Dropdown* d = dropdown(g)) d->set_value_without_notify(entry);
}

// A slider that is not set reads as 0.
float slider_value(const Ref<ui::Slider>& s) { return s ? s->value : 0.0f; }

void show_value(const Ref<ui::Slider>& s, float v) {
    if (ui::Slider* sl = s.get()) sl->set_value_without_notify(v);
}

// A stored float: NaN or infinity logs and reads as the slider's own value.
float read_float(const char* k, const Ref<ui::Slider>& fallback) {
    // A key that was never stored reads as 0, which is finite and is returned as it is. The
    // slider's value steps in just for NaN and infinity.
    float v = prefs::get_float(k, 0);
    if (std::isfinite(v)) return v;
    float f = slider_value(fallback);
    log::warning(std::string("stored ") + k + " is not a finite number; read as " + std::to_string(f));
    return f;
}

void apply_quality(int level) {
    // The level is set first and then read back, so the culling objects hear the level really in
    // force, not the number asked for. The search includes inactive objects, which therefore
    // follow the change too.
    quality::set_level(level);  // clamped into the engine's levels (logged)
    for (QualityCulling* c : find_objects_of_type<QualityCulling>(true)) c->OnQualityChanged(quality::level());
}

// Takes the codes 0, 1 and 2 written by seed and SetBlendWeights. Another number changes nothing
// in the engine, and apply_stored then shows the weights still in force.
void apply_blend(int v) {
    if (v == 0) quality::set_skin_weights(SkinWeights::OneBone);
    else if (v == 1) quality::set_skin_weights(SkinWeights::TwoBones);
    else if (v == 2) quality::set_skin_weights(SkinWeights::FourBones);
    else not_applied(key::blend, v);
}

void apply_anisotropic(int v) {
    // The range check comes before the cast, so no number outside 0..2 reaches the engine as an
    // enum value.
    if (v >= 0 && v <= 2) quality::set_anisotropic_filtering(static_cast<AnisotropicFiltering>(v));
    else not_applied(key::anisotropic, v);
}

void apply_projection(int v) {
    if (v == 0) quality::set_shadow_projection(ShadowProjection::CloseFit);
    else if (v == 1) quality::set_shadow_projection(ShadowProjection::StableFit);
    else not_applied(key::projection, v);
}

// Takes a sample count (0, 2, 4 or 8), not a drop-down entry; the preference holds the count as
// well.
void apply_anti_aliasing(int samples) {
    if (entry_of_samples(samples) < 0) not_applied(key::anti_aliasing, samples);
    else quality::set_anti_aliasing(samples);
}

// One brightness goes to red, green and blue alike, so the ambient light is a grey: 0.5 gives
// (0.5, 0.5, 0.5).
void apply_ambient(float v) { render_settings::set_ambient_light(Color(v, v, v, 1)); }

// The first object of that name, an active one before an inactive one.
GameObject* named(std::string_view name) {
    if (GameObject* g = find_object(name)) return g;
    for (GameObject* g : all_objects(true))
        if (g->name() == name) return g;
    log::warning("settings screen: no object \"" + std::string(name) + "\"");
    return nullptr;
}

void set_active(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->set_active(on);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start: seed on a first run, then apply every stored value and show it on its control

void Settings::start() {
    // The camera's move speed doubles as the mark of a first run. A missing key and a stored 0
    // look the same here, so either leads to seeding, which overwrites all the settings.
    if (deletePlayerPrefs || prefs::get_float(key::cam_move, 0) == 0) seed();
    // Must follow seed, since it reads the preferences that seed has just written.
    apply_stored();
    // The panels are looked up by object name, and the results replace whatever the fields held.
    // The general panel keeps the state the scene gave it, while the other three tabs are hidden.
    generalPanel = named("General panel");
    musicPanel = named("Music panel");
    lightingPanel = named("Lighting panel");
    cameraPanel = named("Camera panel");
    set_active(musicPanel, false);
    set_active(lightingPanel, false);
    set_active(cameraPanel, false);
    // `settingsMenu` is static, so when several screens start, the last one to do so decides which
    // object the open and close handlers switch.
    settingsMenu = named("Settings menu content");
    set_active(settingsMenu, false);
}

// Writes each setting in the form that apply_stored expects: samples for anti-aliasing, codes for
// blend weights and projection, half the count for cascades. Quality values come from the engine,
// while the shadow distance, brightness, volume and camera values come from the sliders.
void Settings::seed() {
    prefs::set_int(key::quality, quality::level());
    prefs::set_int(key::anti_aliasing, quality::anti_aliasing());
    prefs::set_int(key::vsync, quality::vsync_count());
    prefs::set_int(key::texture, quality::master_texture_limit());
    prefs::set_int(key::blend, blend_code(quality::skin_weights()));
    prefs::set_int(key::anisotropic, static_cast<int>(quality::anisotropic_filtering()));
    // Stored as a whole number with the fraction cut off: a slider at 49.8 stores 49.
    prefs::set_int(key::shadow_distance, static_cast<int>(slider_value(shadowDistanceSlider)));
    // The stored number is the drop-down entry, half the cascade count: 4 cascades store 2, and 2
    // store 1. Readers multiply by 2 to get the count back.
    prefs::set_int(key::cascades, quality::shadow_cascades() / 2);
    prefs::set_int(key::projection, quality::shadow_projection() == ShadowProjection::CloseFit ? 0 : 1);
    prefs::set_float(key::ambient, slider_value(brightnessSlider));
    prefs::set_float(key::volume, slider_value(volumeSlider));
    prefs::set_float(key::cam_move, slider_value(camMoveSpeedSlider));
    prefs::set_float(key::cam_zoom, slider_value(camZoomSpeedSlider));
    prefs::set_float(key::cam_mouse, slider_value(camMouseSensitivitySlider));
    prefs::set_float(key::cam_clamp, slider_value(camClampAngleSlider));
}

// Applies each preference and then sets its control. Most quality controls show what the engine
// reports afterwards, so a value that was clamped or refused does not appear as if it were in
// force.
void Settings::apply_stored() {
    CamController::movespeed = read_float(key::cam_move, camMoveSpeedSlider);
    show_value(camMoveSpeedSlider, CamController::movespeed);
    CamController::zoomSpeed = read_float(key::cam_zoom, camZoomSpeedSlider);
    show_value(camZoomSpeedSlider, CamController::zoomSpeed);
    CamController::mouseSensitivity = read_float(key::cam_mouse, camMouseSensitivitySlider);
    show_value(camMouseSensitivitySlider, CamController::mouseSensitivity);
    CamController::clampAngle = read_float(key::cam_clamp, camClampAngleSlider);
    show_value(camClampAngleSlider, CamController::clampAngle);

    // The level goes before the individual quality settings, so that their stored values have the
    // last word over anything the level change sets.
    apply_quality(prefs::get_int(key::quality));
    show_entry(qualityDropdown, quality::level());
    int aniso = prefs::get_int(key::anisotropic);
    apply_anisotropic(aniso);
    show_entry(anisotropicFilteringDropdown, static_cast<int>(quality::anisotropic_filtering()));
    apply_blend(prefs::get_int(key::blend));
    show_entry(blendWeightsDropdown, blend_code(quality::skin_weights()));
    apply_anti_aliasing(prefs::get_int(key::anti_aliasing));
    // The engine reports samples, so they are turned back into an entry: 8 samples select entry 3.
    show_entry(antiAliasingDropdown, entry_of_samples(quality::anti_aliasing()));
    quality::set_vsync_count(prefs::get_int(key::vsync));
    show_entry(VsyncDropdown, quality::vsync_count());
    quality::set_master_texture_limit(prefs::get_int(key::texture));
    show_entry(textureQualityDropdown, quality::master_texture_limit());
    float ambient = read_float(key::ambient, brightnessSlider);
    apply_ambient(ambient);
    show_value(brightnessSlider, ambient);
    float volume = read_float(key::volume, volumeSlider);
    AudioListener::set_volume(volume);
    show_value(volumeSlider, volume);
    int distance = prefs::get_int(key::shadow_distance);
    quality::set_shadow_distance(static_cast<float>(distance));
    show_value(shadowDistanceSlider, static_cast<float>(distance));
    int cascades = prefs::get_int(key::cascades);
    // Entry 2 asks for 4 cascades. The drop-down below gets the stored entry itself, not the
    // doubled count.
    quality::set_shadow_cascades(cascades * 2);
    show_entry(shadowCascadesDropdown, cascades);
    apply_projection(prefs::get_int(key::projection));
    show_entry(shadowProjectionDropdown, quality::shadow_projection() == ShadowProjection::CloseFit ? 0 : 1);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void Settings::SetQuality(int qualityLevel) {
    // Stores the entry as given; any clamping happens in the engine, and again when the stored
    // value is applied at the next start.
    prefs::set_int(key::quality, qualityLevel);
    apply_quality(qualityLevel);
}

void Settings::AntiAliasing(int antiAliasingOptions) {
    // An entry outside 0..3 stores nothing, which also keeps the array index in range. The line
    // after the check then applies whatever is stored, so a bad entry just applies the earlier
    // choice again. Entry 3 stores and applies 8 samples.
    if (antiAliasingOptions >= 0 && antiAliasingOptions < 4)
        prefs::set_int(key::anti_aliasing, kSamples[antiAliasingOptions]);
    apply_anti_aliasing(prefs::get_int(key::anti_aliasing));
}

// The entry is used directly as the engine's vsync count, with no table in between.
void Settings::VSync(int vsync) {
    prefs::set_int(key::vsync, vsync);
    quality::set_vsync_count(vsync);
}

// The entry is itself the engine's master texture limit.
void Settings::TextureQuality(int textureQuality) {
    prefs::set_int(key::texture, textureQuality);
    quality::set_master_texture_limit(textureQuality);
}

// The code is stored before it is checked, so an unknown one stays in the preferences and is
// refused again, with a warning, at the next start.
void Settings::SetBlendWeights(int weights) {
    prefs::set_int(key::blend, weights);
    apply_blend(weights);
}

void Settings::SetAnisotropicFiltering(int Filtering) {
    prefs::set_int(key::anisotropic, Filtering);
    apply_anisotropic(Filtering);
}

// Stores the entry and gives the engine twice that: entries 0, 1 and 2 mean 0, 2 and 4 cascades.
void Settings::SetShadowCascades(int cascades) {
    prefs::set_int(key::cascades, cascades);
    quality::set_shadow_cascades(cascades * 2);
}

void Settings::SetShadowProjection(int projection) {
    prefs::set_int(key::projection, projection);
    apply_projection(projection);
}

void Settings::SetAmbientLight() {
    float v = slider_value(brightnessSlider);
    apply_ambient(v);
    prefs::set_float(key::ambient, v);
}

void Settings::SetVolume() {
    float v = slider_value(volumeSlider);
    AudioListener::set_volume(v);
    prefs::set_float(key::volume, v);
}

// The engine gets the slider's exact value but the preference only its whole part: 49.8 is in
// force now and comes back as 49 after the next start.
void Settings::SetShadowDistance() {
    float v = slider_value(shadowDistanceSlider);
    quality::set_shadow_distance(v);
    prefs::set_int(key::shadow_distance, static_cast<int>(v));
}

// The static is what the camera settings are kept in while the game runs; the preference brings it
// back at the next start. The stored number is also the one that start tests to decide on seeding.
void Settings::SetCamMoveSpeed() {
    CamController::movespeed = slider_value(camMoveSpeedSlider);
    prefs::set_float(key::cam_move, CamController::movespeed);
}

void Settings::SetCamZoomSpeed() {
    CamController::zoomSpeed = slider_value(camZoomSpeedSlider);
    prefs::set_float(key::cam_zoom, CamController::zoomSpeed);
}

void Settings::SetCamMouseSensitivity() {
    CamController::mouseSensitivity = slider_value(camMouseSensitivitySlider);
    prefs::set_float(key::cam_mouse, CamController::mouseSensitivity);
}

void Settings::SetCamClampAngle() {
    CamController::clampAngle = slider_value(camClampAngleSlider);
    prefs::set_float(key::cam_clamp, CamController::clampAngle);
}

// Stores 0 as the volume, so the mute lasts beyond this session and the earlier volume is not
// kept. The slider is moved without notifying, since the volume is already applied and stored
// here.
void Settings::Mute() {
    AudioListener::set_volume(0);
    prefs::set_float(key::volume, 0);
    show_value(volumeSlider, 0);
}

// Shows one tab and hides the other three. With null, the panels that exist are all hidden,
// because none of them equals null; a panel that was not found is skipped.
void Settings::show_panel(GameObject* shown) {
    for (const Ref<GameObject>* p : {&generalPanel, &musicPanel, &lightingPanel, &cameraPanel})
        if (GameObject* g = p->get()) g->set_active(g == shown);
}

void Settings::GeneralPanelActive() { show_panel(generalPanel.get()); }
void Settings::MusicPanelActive() { show_panel(musicPanel.get()); }
void Settings::LightningPanelActive() { show_panel(lightingPanel.get()); }
void Settings::CameraPanelActive() { show_panel(cameraPanel.get()); }

void Settings::openSettingsMenu() {
    // A time scale of 0 stops scaled game time while the menu is open. closeSettingsMenu or
    // on_destroy must set it again.
    Time::set_time_scale(0);
    set_active(settingsMenu, true);
}

void Settings::closeSettingsMenu() {
    // Goes back to the speed chosen for the battle, not to 1, so opening the menu does not undo
    // that choice.
    Time::set_time_scale(CharacterPlacement::TimeScale);
    set_active(settingsMenu, false);
    // The handlers only set preferences; this call writes the session's choices out.
    prefs::save();
}

// The time scale is global and outlives this object. Without the reset, leaving the scene with the
// menu open would leave the next one at scale 0. The save covers a screen that goes without being
// closed.
void Settings::on_destroy() {
    Time::set_time_scale(1);
    prefs::save();
}

// The strings are the names under which fields and handlers are exposed, so they must stay in step
// with whatever refers to them by name. `settingsMenu` is not among them: it is static and found
// in start.
void Settings::describe(TypeBuilder<Settings>& t) {
    t.name("Settings")
        .field("deletePlayerPrefs", &Settings::deletePlayerPrefs)
        .field("qualityDropdown", &Settings::qualityDropdown)
        .field("antiAliasingDropdown", &Settings::antiAliasingDropdown)
        .field("VsyncDropdown", &Settings::VsyncDropdown)
        .field("textureQualityDropdown", &Settings::textureQualityDropdown)
        .field("blendWeightsDropdown", &Settings::blendWeightsDropdown)
        .field("anisotropicFilteringDropdown", &Settings::anisotropicFilteringDropdown)
        .field("shadowCascadesDropdown", &Settings::shadowCascadesDropdown)
        .field("shadowProjectionDropdown", &Settings::shadowProjectionDropdown)
        .field("brightnessSlider", &Settings::brightnessSlider)
        .field("volumeSlider", &Settings::volumeSlider)
        .field("shadowDistanceSlider", &Settings::shadowDistanceSlider)
        .field("camMoveSpeedSlider", &Settings::camMoveSpeedSlider)
        .field("camZoomSpeedSlider", &Settings::camZoomSpeedSlider)
        .field("camMouseSensitivitySlider", &Settings::camMouseSensitivitySlider)
        .field("camClampAngleSlider", &Settings::camClampAngleSlider)
        .field("generalPanel", &Settings::generalPanel)
        .field("musicPanel", &Settings::musicPanel)
        .field("lightingPanel", &Settings::lightingPanel)
        .field("cameraPanel", &Settings::cameraPanel)
        .method("SetQuality", &Settings::SetQuality)
        .method("AntiAliasing", &Settings::AntiAliasing)
        .method("VSync", &Settings::VSync)
        .method("TextureQuality", &Settings::TextureQuality)
        .method("SetBlendWeights", &Settings::SetBlendWeights)
        .method("SetAnisotropicFiltering", &Settings::SetAnisotropicFiltering)
        .method("SetShadowCascades", &Settings::SetShadowCascades)
        .method("SetShadowProjection", &Settings::SetShadowProjection)
        .method("SetAmbientLight", &Settings::SetAmbientLight)
        .method("SetVolume", &Settings::SetVolume)
        .method("SetShadowDistance", &Settings::SetShadowDistance)
        .method("SetCamMoveSpeed", &Settings::SetCamMoveSpeed)
        .method("SetCamZoomSpeed", &Settings::SetCamZoomSpeed)
        .method("SetCamMouseSensitivity", &Settings::SetCamMouseSensitivity)
        .method("SetCamClampAngle", &Settings::SetCamClampAngle)
        .method("Mute", &Settings::Mute)
        .method("GeneralPanelActive", &Settings::GeneralPanelActive)
        .method("MusicPanelActive", &Settings::MusicPanelActive)
        .method("LightningPanelActive", &Settings::LightningPanelActive)
        .method("CameraPanelActive", &Settings::CameraPanelActive)
        .method("openSettingsMenu", &Settings::openSettingsMenu)
        .method("closeSettingsMenu", &Settings::closeSettingsMenu);
}

// ---------------------------------------------------------------------------------------------
// QualityCulling

void QualityCulling::awake() { OnQualityChanged(quality::level()); }

// Runs from awake with the current level and from apply_quality after a change, so an object that
// wakes late still gets the right state. With MinQuality 1, level 0 hides the listed objects and
// level 1 or more shows them.
void QualityCulling::OnQualityChanged(int level) {
    log::info("quality level " + std::to_string(level));
    for (auto& g : CulledObjects)
        if (GameObject* o = g.get()) o->set_active(level >= MinQuality);
}

void QualityCulling::describe(TypeBuilder<QualityCulling>& t) {
    t.name("QualityCulling")
        .field("MinQuality", &QualityCulling::MinQuality)
        .field("CulledObjects", &QualityCulling::CulledObjects)
        .method("OnQualityChanged", &QualityCulling::OnQualityChanged);
}
