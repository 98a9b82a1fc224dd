// The battle settings screen on a scene built from a document: first-run seeding, stored values
// applied at start and shown on their controls, every control's handler storing and applying its
// value, codes that are no setting, the clock while the screen is open, and quality culling.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "battle/settings.h"
#include "battle/camera.h"
#include "battle/placement.h"
#include "fresh_world.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/prefs.h"
#include "platform/rendering.h"

using namespace eng;

namespace {

// Builds the JSON of one drop-down object whose options carry their own index as text, so three
// options read "0", "1" and "2". Target 1 is the id of the Menu object in screen(), so Settings
// must stay on id 1 and handler must be spelled like one of its methods for a change to reach it.
std::string dropdown(int id, const char* name, int options, const char* handler) {
    std::string opts;
    // The separator goes before each option except the first, so no comma trails and the array
    // stays valid JSON.
    for (int i = 0; i < options; ++i) opts += std::string(i ? ", " : "") + "{\"text\": \"" + std::to_string(i) + "\"}";
    return "{ \"id\": " + std::to_string(id) + ", \"name\": \"" + name +
           "\", \"components\": [ {\"type\": \"UI.RectTransform\"}, {\"type\": \"UI.Dropdown\", \"options\": [" + opts +
           "], \"on_value_changed\": [ {\"target\": 1, \"component\": \"Settings\", \"method\": \"" + handler +
           "\"} ] } ] }";
}

std::string slider(int id, const char* name, float lo, float hi, float value, const char* handler) {
    return "{ \"id\": " + std::to_string(id) + ", \"name\": \"" + name +
           "\", \"components\": [ {\"type\": \"UI.RectTransform\"}, {\"type\": \"UI.Slider\", \"min_value\": " +
           std::to_string(lo) + ", \"max_value\": " + std::to_string(hi) + ", \"value\": " + std::to_string(value) +
           ", \"on_value_changed\": [ {\"target\": 1, \"component\": \"Settings\", \"method\": \"" + handler +
           "\"} ] } ] }";
}

// The screen as the menus carry it; `cam_move` is the move-speed slider's editor value.
std::string screen(float cam_move = 2, bool delete_prefs = false) {
    // Collects the Settings fields that refer to controls. Each piece starts with a comma because
    // the text is spliced in directly after the deletePlayerPrefs value.
    std::string refs;
    // The position in this list gives the id: qualityDropdown is 10, shadowProjectionDropdown is
    // 17. The dropdown() calls below use the same numbers, so reordering one side alone would tie
    // a field to the wrong control.
    const char* dropdowns[] = {"qualityDropdown", "antiAliasingDropdown", "VsyncDropdown", "textureQualityDropdown",
                               "blendWeightsDropdown", "anisotropicFilteringDropdown", "shadowCascadesDropdown",
                               "shadowProjectionDropdown"};
    // The bound must match the length of the list. A drop-down is referred to by its object alone,
    // while the slider references also name the component.
    for (int i = 0; i < 8; ++i) refs += std::string(", \"") + dropdowns[i] + "\": {\"object\": " + std::to_string(10 + i) + "}";
    // Sliders count from 20 in the same way: brightnessSlider is 20, camMoveSpeedSlider 23,
    // camClampAngleSlider 26.
    const char* sliders[] = {"brightnessSlider", "volumeSlider", "shadowDistanceSlider", "camMoveSpeedSlider",
                             "camZoomSpeedSlider", "camMouseSensitivitySlider", "camClampAngleSlider"};
    for (int i = 0; i < 7; ++i)
        refs += std::string(", \"") + sliders[i] + "\": {\"object\": " + std::to_string(20 + i) + ", \"component\": \"UI.Slider\"}";
    // Four top-level objects come out of this text: Menu, Canvas, Decoration and Trees. build()
    // relies on that count and on Menu being the first. The panels and controls sit below object
    // 3, the content that opening and closing the screen switches.
    return std::string(R"({ "objects": [
  { "id": 1, "name": "Menu", "components": [ { "type": "Settings", "deletePlayerPrefs": )") +
           (delete_prefs ? "true" : "false") + refs + R"( } ] },
  { "id": 2, "name": "Canvas", "components": [ {"type": "UI.Canvas"}, {"type": "UI.RectTransform"} ], "children": [
    { "id": 3, "name": "Settings menu content", "components": [ {"type": "UI.RectTransform"} ], "children": [
      { "id": 4, "name": "General panel", "components": [ {"type": "UI.RectTransform"} ], "children": [ )" +
           dropdown(10, "Quality", 6, "SetQuality") + ", " + dropdown(11, "AntiAliasing", 4, "AntiAliasing") + ", " +
           dropdown(12, "Vsync", 5, "VSync") + ", " + dropdown(13, "Texture", 4, "TextureQuality") + ", " +
           dropdown(14, "Blend", 3, "SetBlendWeights") + ", " + dropdown(15, "Filtering", 3, "SetAnisotropicFiltering") +
           R"( ] },
      { "id": 5, "name": "Music panel", "components": [ {"type": "UI.RectTransform"} ], "children": [ )" +
           slider(21, "Volume", 0, 1, 0.8f, "SetVolume") + R"( ] },
      { "id": 6, "name": "Lighting panel", "components": [ {"type": "UI.RectTransform"} ], "children": [ )" +
           dropdown(16, "Cascades", 3, "SetShadowCascades") + ", " + dropdown(17, "Projection", 2, "SetShadowProjection") +
           ", " + slider(20, "Brightness", 0, 1, 0.6f, "SetAmbientLight") + ", " +
           slider(22, "ShadowDistance", 0, 150, 55.7f, "SetShadowDistance") + R"( ] },
      { "id": 7, "name": "Camera panel", "components": [ {"type": "UI.RectTransform"} ], "children": [ )" +
           slider(23, "MoveSpeed", 0, 10, cam_move, "SetCamMoveSpeed") + ", " +
           slider(24, "ZoomSpeed", 0.1f, 10, 3, "SetCamZoomSpeed") + ", " +
           slider(25, "MouseSensitivity", 0.1f, 10, 4, "SetCamMouseSensitivity") + ", " +
           slider(26, "ClampAngle", 10, 90, 80, "SetCamClampAngle") + R"( ] } ] } ] },
  { "id": 40, "name": "Decoration", "components": [ { "type": "QualityCulling", "MinQuality": 1,
      "CulledObjects": [ {"object": 41} ] } ] },
  { "id": 41, "name": "Trees" }
] })";
}

// Runs each test in a fresh world and sets CharacterPlacement::TimeScale to 1 on both sides of it.
// That value is static, so the 1.5 chosen by the clock test would otherwise carry over into the
// next one.
struct SettingsScreen : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        CharacterPlacement::TimeScale = 1;
    }
    void TearDown() override {
        CharacterPlacement::TimeScale = 1;
        FreshWorld::TearDown();
    }
    // Creates the objects in the active scene and runs one frame so that Settings starts. Stored
    // keys and engine values that start is meant to see must be set before this call. Returns the
    // Settings of the Menu object, or null if nothing was built.
    Settings* build(float cam_move = 2, bool delete_prefs = false) {
        // Held by the fixture and not by a local, because build_objects gets its address and the
        // objects outlive this function. Tests that build a second time call Engine::reset()
        // first.
        doc = json::parse(screen(cam_move, delete_prefs));
        auto roots = build_objects(&doc, "settings_test", &scenes::active());
        // EXPECT and not ASSERT: the ASSERT macros of gtest return without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_EQ(roots.size(), 4u);
        Engine::step_frames(1);  // start
        return roots.empty() ? nullptr : roots[0]->get_component<Settings>();
    }
    // Both helpers dereference the lookup at once, so the name must be one that screen() gives to
    // a control of that kind.
    static ui::Dropdown* dd(const char* name) { return find_path(name)->get_component<ui::Dropdown>(); }
    static ui::Slider* sl(const char* name) { return find_path(name)->get_component<ui::Slider>(); }
    // Returns the first object with this plain name, so a name that tests look up has to be unique
    // in the scene. The walk has to include inactive objects, since start leaves the menu content
    // hidden and the tests still read the controls below it.
    static GameObject* find_path(const char* name) {
        for (GameObject* g : all_objects(true))
            if (g->name() == name) return g;
        // Marks the test as failed and prints the name, but does not stop it: the caller goes on
        // with null.
        ADD_FAILURE() << name;
        return nullptr;
    }
    // The engine in a known state that differs from every stored value below.
    static void engine_state() {
        // The level comes first because changing it also sets the values that belong to that
        // level, such as the samples and the skin weights. Placed later, it would undo the lines
        // below.
        quality::set_level(2);
        quality::set_anti_aliasing(4);
        quality::set_vsync_count(0);
        quality::set_master_texture_limit(1);
        quality::set_skin_weights(SkinWeights::FourBones);
        quality::set_anisotropic_filtering(AnisotropicFiltering::ForceEnable);
        quality::set_shadow_cascades(4);
        quality::set_shadow_projection(ShadowProjection::CloseFit);
    }
    json doc;
};

// With nothing stored, start takes the first-run path and writes each key from the engine or from
// a slider's editor value. Several keys hold a code and not the engine's number: four cascades are
// stored as 2, FourBones as 2, CloseFit as 0. Anti-aliasing keeps the sample count, 4.
TEST_F(SettingsScreen, AFirstRunSeedsEveryKeyFromTheEngineAndTheSliders) {
    engine_state();
    build();
    struct Case { const char* key; float seeded; };
    // shadowDistance shows the cut to a whole number: its slider stands at 55.7 and 55 is stored.
    const Case cases[] = {
        {"QualityLevel", 2}, {"AntiAliasing", 4}, {"Vsync", 0}, {"textureQuality", 1}, {"blendWeights", 2},
        {"anisotropicFiltering", 2}, {"shadowDistance", 55}, {"shadowCascades", 2}, {"shadowProjection", 0},
        {"ambientLight", 0.6f}, {"volume", 0.8f}, {"camMoveSpeed", 2}, {"camZoomSpeed", 3},
        {"camMouseSensitivity", 4}, {"camClampAngle", 80},
    };
    for (const Case& c : cases) {
        // Presence is asserted first, so that a seeded 0 such as Vsync cannot be confused with a
        // key that was never written.
        ASSERT_TRUE(prefs::has_key(c.key)) << c.key;
        // Some keys are stored as int and others as float, so the read follows the stored type and
        // both end up as float for one comparison.
        float stored = prefs::type_of(c.key) == prefs::Type::Int ? static_cast<float>(prefs::get_int(c.key))
                                                                  : prefs::get_float(c.key);
        EXPECT_NEAR(stored, c.seeded, 1e-5f) << c.key;
    }
    // Seeded values stay the engine's: the quality level, and the samples the level change reset.
    EXPECT_EQ(quality::level(), 2);
    EXPECT_EQ(quality::anti_aliasing(), 4);
    // The control shows the entry, not the samples: entries 0, 1, 2 and 3 stand for 0, 2, 4 and 8.
    EXPECT_EQ(dd("AntiAliasing")->value, 2);
}

// The path of a later run: a stored, nonzero camMoveSpeed means the keys are already there, so
// start reads them, applies them to the engine and moves the controls to match.
TEST_F(SettingsScreen, StoredValuesAreAppliedAtStartAndShownOnTheirControls) {
    engine_state();
    struct Case {
        const char* key;
        float stored;
        // Both checks are functions because the table is filled before the scene exists. They look
        // up the engine value and the control when called, after build().
        std::function<bool()> applied;
        std::function<float()> control;
        float shown;
    };
    // The stored number, the engine's value and the shown entry need not be equal. AntiAliasing 8
    // is applied as 8 samples and shown as entry 3; shadowCascades 2 is applied as four cascades
    // and shown as entry 2.
    const Case cases[] = {
        {"QualityLevel", 1, [] { return quality::level() == 1; }, [] { return float(dd("Quality")->value); }, 1},
        {"AntiAliasing", 8, [] { return quality::anti_aliasing() == 8; }, [] { return float(dd("AntiAliasing")->value); }, 3},
        {"Vsync", 2, [] { return quality::vsync_count() == 2; }, [] { return float(dd("Vsync")->value); }, 2},
        {"textureQuality", 2, [] { return quality::master_texture_limit() == 2; }, [] { return float(dd("Texture")->value); }, 2},
        {"blendWeights", 0, [] { return quality::skin_weights() == SkinWeights::OneBone; }, [] { return float(dd("Blend")->value); }, 0},
        {"anisotropicFiltering", 0, [] { return quality::anisotropic_filtering() == AnisotropicFiltering::Disable; },
         [] { return float(dd("Filtering")->value); }, 0},
        {"shadowDistance", 70, [] { return quality::shadow_distance() == 70; }, [] { return sl("ShadowDistance")->value; }, 70},
        {"shadowCascades", 2, [] { return quality::shadow_cascades() == 4; }, [] { return float(dd("Cascades")->value); }, 2},
        {"shadowProjection", 1, [] { return quality::shadow_projection() == ShadowProjection::StableFit; },
         [] { return float(dd("Projection")->value); }, 1},
        {"ambientLight", 0.3f, [] { return render_settings::ambient_light() == Color(0.3f, 0.3f, 0.3f, 1); },
         [] { return sl("Brightness")->value; }, 0.3f},
        {"volume", 0.25f, [] { return AudioListener::volume() == 0.25f; }, [] { return sl("Volume")->value; }, 0.25f},
        {"camMoveSpeed", 6, [] { return CamController::movespeed == 6; }, [] { return sl("MoveSpeed")->value; }, 6},
        {"camZoomSpeed", 7, [] { return CamController::zoomSpeed == 7; }, [] { return sl("ZoomSpeed")->value; }, 7},
        {"camMouseSensitivity", 8, [] { return CamController::mouseSensitivity == 8; },
         [] { return sl("MouseSensitivity")->value; }, 8},
        {"camClampAngle", 45, [] { return CamController::clampAngle == 45; }, [] { return sl("ClampAngle")->value; }, 45},
    };
    // Every key stored (so this is no first run), each with its own value.
    prefs::set_float("camMoveSpeed", 6);
    for (const Case& c : cases) {
        // Brightness, volume and the camera keys are written as float, the rest as int,
        // shadowDistance included. rfind with position 0 can match only at the start of the key,
        // so it tests for the prefix "cam".
        bool is_float = std::string(c.key) == "ambientLight" || std::string(c.key) == "volume" ||
                        std::string(c.key).rfind("cam", 0) == 0;
        if (is_float) prefs::set_float(c.key, c.stored);
        else prefs::set_int(c.key, static_cast<int>(c.stored));
    }
    build();
    for (const Case& c : cases) {
        EXPECT_TRUE(c.applied()) << c.key;
        EXPECT_NEAR(c.control(), c.shown, 1e-5f) << c.key;
    }
    EXPECT_EQ(prefs::get_int("AntiAliasing"), 8);  // not re-seeded
}

// Drives the handlers through their controls, so the event wiring in the document is tested
// together with the methods it names.
TEST_F(SettingsScreen, EachDropDownStoresAndAppliesItsEntry) {
    // A nonzero move speed keeps start off the first-run path. With this key missing or 0, start
    // would seed the keys.
    prefs::set_float("camMoveSpeed", 2);
    build();
    struct Case {
        const char* control;
        int entry;
        const char* key;
        int stored;
        std::function<bool()> applied;
    };
    // AntiAliasing stores the sample count, so entry 3 stores 8. Cascades stores the entry while
    // the engine gets the count: entry 1 stores 1 and applies 2, entry 2 stores 2 and applies 4.
    // For entry 0 the engine may report 0 or 1 cascades.
    const Case cases[] = {
        {"AntiAliasing", 0, "AntiAliasing", 0, [] { return quality::anti_aliasing() == 0; }},
        {"AntiAliasing", 1, "AntiAliasing", 2, [] { return quality::anti_aliasing() == 2; }},
        {"AntiAliasing", 2, "AntiAliasing", 4, [] { return quality::anti_aliasing() == 4; }},
        {"AntiAliasing", 3, "AntiAliasing", 8, [] { return quality::anti_aliasing() == 8; }},
        {"Cascades", 0, "shadowCascades", 0, [] { return quality::shadow_cascades() <= 1; }},
        {"Cascades", 1, "shadowCascades", 1, [] { return quality::shadow_cascades() == 2; }},
        {"Cascades", 2, "shadowCascades", 2, [] { return quality::shadow_cascades() == 4; }},
        {"Blend", 0, "blendWeights", 0, [] { return quality::skin_weights() == SkinWeights::OneBone; }},
        {"Blend", 1, "blendWeights", 1, [] { return quality::skin_weights() == SkinWeights::TwoBones; }},
        {"Blend", 2, "blendWeights", 2, [] { return quality::skin_weights() == SkinWeights::FourBones; }},
        {"Filtering", 0, "anisotropicFiltering", 0, [] { return quality::anisotropic_filtering() == AnisotropicFiltering::Disable; }},
        {"Filtering", 1, "anisotropicFiltering", 1, [] { return quality::anisotropic_filtering() == AnisotropicFiltering::Enable; }},
        {"Filtering", 2, "anisotropicFiltering", 2, [] { return quality::anisotropic_filtering() == AnisotropicFiltering::ForceEnable; }},
        {"Projection", 0, "shadowProjection", 0, [] { return quality::shadow_projection() == ShadowProjection::CloseFit; }},
        {"Projection", 1, "shadowProjection", 1, [] { return quality::shadow_projection() == ShadowProjection::StableFit; }},
        {"Vsync", 3, "Vsync", 3, [] { return quality::vsync_count() == 3; }},
        {"Texture", 2, "textureQuality", 2, [] { return quality::master_texture_limit() == 2; }},
        {"Quality", 4, "QualityLevel", 4, [] { return quality::level() == 4; }},
    };
    for (const Case& c : cases) {
        ui::Dropdown* d = dd(c.control);
        // Moved silently, so that the handler runs for the entry under test and not for this
        // preparation. Entry 3 is approached from 0, and entry 0 from 1.
        d->set_value_without_notify(c.entry == 0 ? 1 : 0);  // so that choosing the entry is a change
        d->set_value(c.entry);
        EXPECT_EQ(prefs::get_int(c.key), c.stored) << c.control << " " << c.entry;
        EXPECT_TRUE(c.applied()) << c.control << " " << c.entry;
    }
}

TEST_F(SettingsScreen, EachSliderAppliesAndStoresItsValue) {
    prefs::set_float("camMoveSpeed", 2);
    build();
    struct Case {
        const char* control;
        float value;
        const char* key;
        float stored;
        std::function<bool()> applied;
    };
    // ShadowDistance applies and stores different numbers: the engine gets 88.8, compared with a
    // small tolerance, while the key keeps 88.
    const Case cases[] = {
        {"Brightness", 0.4f, "ambientLight", 0.4f, [] { return render_settings::ambient_light() == Color(0.4f, 0.4f, 0.4f, 1); }},
        {"Volume", 0.5f, "volume", 0.5f, [] { return AudioListener::volume() == 0.5f; }},
        {"ShadowDistance", 88.8f, "shadowDistance", 88, [] { return std::abs(quality::shadow_distance() - 88.8f) < 1e-4f; }},
        {"MoveSpeed", 5, "camMoveSpeed", 5, [] { return CamController::movespeed == 5; }},
        {"ZoomSpeed", 6, "camZoomSpeed", 6, [] { return CamController::zoomSpeed == 6; }},
        {"MouseSensitivity", 7, "camMouseSensitivity", 7, [] { return CamController::mouseSensitivity == 7; }},
        {"ClampAngle", 30, "camClampAngle", 30, [] { return CamController::clampAngle == 30; }},
    };
    for (const Case& c : cases) {
        // set_value raises the change event, and the handler named in the document does the
        // applying and storing.
        sl(c.control)->set_value(c.value);
        float stored = prefs::type_of(c.key) == prefs::Type::Int ? static_cast<float>(prefs::get_int(c.key))
                                                                  : prefs::get_float(c.key);
        EXPECT_NEAR(stored, c.stored, 1e-5f) << c.control;
        EXPECT_TRUE(c.applied()) << c.control;
    }
}

// Valid codes are 0 to 2 for blendWeights and anisotropicFiltering, 0 and 1 for shadowProjection,
// and 0, 2, 4 or 8 samples for AntiAliasing. Each number stored below lies outside its set.
TEST_F(SettingsScreen, StoredCodesThatAreNoSettingAreNotAppliedAndLogged) {
    engine_state();
    // Without this line the first-run seeding would overwrite the bad codes.
    prefs::set_float("camMoveSpeed", 2);
    prefs::set_int("blendWeights", 7);
    prefs::set_int("anisotropicFiltering", 9);
    prefs::set_int("shadowProjection", 3);
    prefs::set_int("AntiAliasing", 3);
    // The level is handled differently from the other codes: it is brought into range and applied,
    // so 99 becomes the last level.
    prefs::set_int("QualityLevel", 99);
    build();
    EXPECT_EQ(quality::level(), quality::level_count() - 1);  // clamped
    // The quality level set its own values; the bad codes left them.
    const QualityLevel& top = quality::levels().back();
    // The expected values come from the last level and not from engine_state(), because applying
    // the level replaced what was set there.
    EXPECT_EQ(quality::skin_weights(), top.skin_weights);
    EXPECT_EQ(quality::anisotropic_filtering(), top.anisotropic_filtering);
    EXPECT_EQ(quality::shadow_projection(), top.shadow_projection);
    EXPECT_EQ(quality::anti_aliasing(), top.anti_aliasing);
    // The messages carry key and code together, so the line for code 5 further down cannot be
    // mistaken for this one.
    EXPECT_TRUE(log::contains("blendWeights = 7"));
    EXPECT_TRUE(log::contains("anisotropicFiltering = 9"));
    EXPECT_TRUE(log::contains("shadowProjection = 3"));
    EXPECT_TRUE(log::contains("AntiAliasing = 3"));
    // Nothing was lost: the stored codes stay as they were.
    EXPECT_EQ(prefs::get_int("blendWeights"), 7);
    // A choice that is no setting is stored as chosen but not applied.
    find_path("Menu")->get_component<Settings>()->SetBlendWeights(5);
    // The handler was called directly because the drop-down has no entry 5; its entries end at 2.
    EXPECT_EQ(quality::skin_weights(), top.skin_weights);
    EXPECT_TRUE(log::contains("blendWeights = 5"));
    // The argument is an entry and not a sample count, so 4 lies just past the last entry, 3. The
    // bad 3 stored at the top of the test is therefore still there.
    find_path("Menu")->get_component<Settings>()->AntiAliasing(4);  // no entry 4: nothing stored
    EXPECT_EQ(prefs::get_int("AntiAliasing"), 3);
}

TEST_F(SettingsScreen, DeletePlayerPrefsOrAZeroMoveSpeedReSeedsAtEveryStart) {
    // A move-speed slider at 0 seeds "camMoveSpeed" 0, so every later start is a first run again.
    struct Case { float slider; bool delete_prefs; float stored_move; bool reseeded; };
    // Row one keeps the stored 9 and Vsync 4. In row two deletePlayerPrefs discards the stored
    // keys, so Vsync takes the engine's 0 and the move speed the slider's 2. In row three the
    // stored 0 counts as a first run, and the slider's 0 is written back.
    for (Case c : {Case{2, false, 9, false}, Case{2, true, 9, true}, Case{0, false, 0, true}}) {
        // Stored keys outlive a reset, so both keys are written again for each row.
        Engine::reset();
        prefs::set_float("camMoveSpeed", c.stored_move);
        // 4 differs from the 0 that engine_state() gives the engine, so the value found after
        // start tells whether it was kept or seeded.
        prefs::set_int("Vsync", 4);
        engine_state();
        build(c.slider, c.delete_prefs);
        EXPECT_EQ(prefs::get_int("Vsync"), c.reseeded ? 0 : 4) << c.slider << c.delete_prefs;
        EXPECT_EQ(prefs::get_float("camMoveSpeed"), c.reseeded ? c.slider : c.stored_move) << c.slider << c.delete_prefs;
    }
}

TEST_F(SettingsScreen, QualityCullingFollowsTheChosenLevel) {
    prefs::set_float("camMoveSpeed", 2);
    Settings* s = build();
    GameObject* trees = find_path("Trees");
    // Decoration culls Trees below MinQuality 1. No frame is stepped between this call and the
    // check, so the culling has to happen within SetQuality itself.
    s->SetQuality(0);
    EXPECT_FALSE(trees->active_self());
    s->SetQuality(1);
    // Level 1 equals MinQuality, so the limit itself is enough to show the object.
    EXPECT_TRUE(trees->active_self());
    EXPECT_TRUE(log::contains("quality level 1"));
}

TEST_F(SettingsScreen, TabsShowOnePanelAndTheScreenStopsTheClock) {
    prefs::set_float("camMoveSpeed", 2);
    Settings* s = build();
    GameObject* content = find_path("Settings menu content");
    // Start hides the content itself; the document does not mark it inactive.
    EXPECT_FALSE(content->active_self());
    EXPECT_EQ(Settings::settingsMenu.get(), content);
    // active_self is the object's own switch, so the General panel reads true although its parent
    // content is hidden.
    EXPECT_TRUE(find_path("General panel")->active_self());
    EXPECT_FALSE(find_path("Camera panel")->active_self());
    s->CameraPanelActive();
    for (const char* p : {"General panel", "Music panel", "Lighting panel"}) EXPECT_FALSE(find_path(p)->active_self()) << p;
    EXPECT_TRUE(find_path("Camera panel")->active_self());

    // A speed other than 1, so that the check after closing can tell a restored speed from a fixed
    // 1.
    CharacterPlacement::TimeScale = 1.5f;
    s->openSettingsMenu();
    EXPECT_EQ(Time::time_scale(), 0);
    EXPECT_TRUE(content->active_self());
    s->closeSettingsMenu();
    EXPECT_EQ(Time::time_scale(), 1.5f);  // the battle's chosen speed, not 1
    EXPECT_FALSE(content->active_self());
    s->openSettingsMenu();
    // Removes the menu while its screen holds the clock at 0. The clock has to run again
    // afterwards, at 1 and not at the 1.5 chosen above. s must not be used past this point.
    destroy(&s->game_object());
    Engine::step_frames(1);
    EXPECT_EQ(Time::time_scale(), 1);
}

TEST_F(SettingsScreen, MuteSilencesTheListenerAndMovesTheSlider) {
    prefs::set_float("camMoveSpeed", 2);
    Settings* s = build();
    // Listener, stored volume and slider have to agree after this call. With the old volume still
    // stored, the next start would bring the sound back.
    s->Mute();
    EXPECT_EQ(AudioListener::volume(), 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs::get_float("volume", -1), 0);
    EXPECT_EQ(sl("Volume")->value, 0);
}

TEST_F(SettingsScreen, ChoicesSurviveIntoTheNextStart) {
    prefs::set_float("camMoveSpeed", 2);
    build();
    dd("AntiAliasing")->set_value(3);
    EXPECT_EQ(prefs::get_int("AntiAliasing"), 8);
    // Stands for ending and restarting the program: the scene is built anew while the stored keys
    // remain.
    Engine::reset();
    // With the engine at 0 samples, the 8 found below has to come from the store.
    quality::set_anti_aliasing(0);
    build();
    EXPECT_EQ(dd("AntiAliasing")->value, 3);
    EXPECT_EQ(quality::anti_aliasing(), 8);
}

}  // namespace
