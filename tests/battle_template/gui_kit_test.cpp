// The template's interface kit on real frames: the one-listener button and its grey look, the click
// sound, the loading curtain, the marquee lights, the value widget's sizes and the opacity group.
#include <gtest/gtest.h>

#include "battle/template/gui_kit.h"
#include "battle/template/sound_manager.h"
#include "fresh_world.h"
#include "platform/audio.h"
#include "platform/describe.h"

using namespace eng;

namespace {

// Builds small interface scenes, drives them with simulated clicks and stepped frames, then
// compares the materials, sprites, sizes, sounds and active scene that result. The GuiKit tests
// share the JSON scene below, built afresh by the fixture for each test, while the Marquee tests
// create their lights in code. Many effects show only after the engine has run, so a test acts,
// steps frames or runs for a time, and then looks. Times within one test add up, so each wait
// counts from the state the previous one left.
const char* kKit = R"({ "objects": [
  { "id": 1, "name": "Canvas", "components": [ { "type": "UI.Canvas" }, { "type": "UI.RectTransform", "size_delta": [1280, 720] } ], "children": [
    { "id": 2, "name": "Play", "components": [
        { "type": "UI.RectTransform", "size_delta": [200, 80] },
        { "type": "UI.Image" },
        { "type": "GUI_Button", "target_graphic": {"object": 2, "component": "UI.Image"} },
        { "type": "GUI_ButtonPlaySound", "audioClip": {"asset": "Sound/ButtonClick"} } ],
      "children": [ { "id": 3, "name": "Label", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Text", "text": "PLAY" } ] } ] },
    { "id": 10, "name": "Value", "components": [
        { "type": "UI.RectTransform" },
        { "type": "GUI_ValueUI", "background": {"object": 11, "component": "UI.Image"},
          "valueText": {"object": 12, "component": "UI.Text"}, "iconText": {"object": 13, "component": "UI.Text"},
          "slider": {"object": 14, "component": "UI.Slider"}, "showSlider": true } ],
      "children": [
        { "id": 11, "name": "Background", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Image" } ] },
        { "id": 12, "name": "Text", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Text" } ] },
        { "id": 13, "name": "IconText", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Text" } ] },
        { "id": 14, "name": "Slider", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Slider", "max_value": 10 } ] } ] },
    { "id": 20, "name": "Group", "components": [
        { "type": "UI.RectTransform" },
        { "type": "GUI_Alpha", "graphics": [ {"object": 21, "component": "UI.Image"}, {"object": 22, "component": "UI.Text"} ] } ],
      "children": [
        { "id": 21, "name": "Full", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Image", "color": [1, 0, 0, 1] } ] },
        { "id": 22, "name": "Half", "components": [ { "type": "UI.RectTransform" }, { "type": "UI.Text", "color": [0, 1, 0, 0.5] } ] } ] }
  ] },
  { "id": 30, "name": "Curtain", "components": [
      { "type": "Animation", "play_automatically": false, "clips": [ {"name": "LoadGUIAnimation", "length": 0.5} ] },
      { "type": "GUI_LoadingUI" } ] }
] })";

// The document is a member because build_objects takes its address; kept here, it lives as long as
// the test. The expected count of 2 is the number of root objects, the canvas and the curtain, not
// the number of objects in the tree.
struct GuiKit : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        doc = json::parse(kKit);
        ASSERT_EQ(build_objects(&doc, "kit_test", &scenes::active()).size(), 2u);
        button = ui::object_at("/Canvas/Play")->get_component<GUI_Button>();
        ASSERT_NE(button, nullptr);
        Engine::step_frames(1);  // start
        // Empties the list after the first frame, so that clicks_heard counts from zero in each
        // test whatever was played during start.
        audio::clear_played();
    }
    // Compares with the last part of the asset path "Sound/ButtonClick" and adds 1 for each match.
    // The list is not cleared between clicks, so the result is a running total: 1 after the first
    // audible click, 2 after the second.
    static int clicks_heard() {
        int n = 0;
        for (auto& p : audio::played()) n += p.clip == "ButtonClick";
        return n;
    }
    json doc;
    // Points at the component inside the scene, which owns it; set by SetUp and checked there
    // before use.
    GUI_Button* button = nullptr;
};

TEST_F(GuiKit, ANewListenerReplacesTheOldOne) {
    int first = 0, second = 0;
    GameObject* sender = nullptr;
    button->SetNewListener([&](GameObject*) { ++first; });
    // The second call must drop the first listener instead of adding to it. The listener receives
    // the object that was clicked, which is compared by address below.
    button->SetNewListener([&](GameObject* g) { ++second; sender = g; });
    ASSERT_TRUE(ui::click("/Canvas/Play"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(sender, &button->game_object());
}

TEST_F(GuiKit, AGreyButtonSwallowsTheClickWhileItsSoundStillPlays) {
    int clicks = 0;
    button->SetNewListener([&](GameObject*) { ++clicks; });
    // The grey look works through two channels: the image gets another material, and the listener
    // is held back although it stays registered.
    button->SetGrayShader();
    EXPECT_EQ(button->target_graphic->material, "Materials/ImageMaterialGray");
    ASSERT_TRUE(ui::click("/Canvas/Play"));
    // The click reaches the sound component as well as the listener, so after one frame the sound
    // is counted even though the listener was not called.
    Engine::step_frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(clicks_heard(), 1);

    // Leaving the grey look brings the same listener back with no new SetNewListener call, which
    // the count of 1 below proves.
    button->CancelGrayShader();
    EXPECT_EQ(button->target_graphic->material, "Materials/ImageMaterial");
    ASSERT_TRUE(ui::click("/Canvas/Play"));
    Engine::step_frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicks_heard(), 2);

    // SetActive moves two things together: the object's own active flag and the button's event
    // state. Switching back must restore both, or the button would be visible but deaf.
    button->SetActive(false);
    EXPECT_FALSE(button->game_object().active_self());
    EXPECT_EQ(button->buttonEventState, ButtonEventState::Off);
    button->SetActive(true);
    EXPECT_EQ(button->buttonEventState, ButtonEventState::RuntimeOnly);
}

TEST_F(GuiKit, AButtonOutlivingItsClickSoundStillClicks) {
    int clicks = 0;
    button->SetNewListener([&](GameObject*) { ++clicks; });
    // Takes the sound component off and leaves the button. The frame that follows runs before the
    // click, so the click meets a button whose sound partner is already gone; the listener must
    // still run and nothing may be heard.
    destroy(button->get_component<GUI_ButtonPlaySound>());
    Engine::step_frames(1);
    ASSERT_TRUE(ui::click("/Canvas/Play"));
    Engine::step_frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicks_heard(), 0);
}

TEST_F(GuiKit, SetTextWritesTheTextFoundAmongTheChildren) {
    // The scene gives the button no reference to a text, so the one on its child Label has to be
    // found by looking through the children.
    button->SetText("GO");
    EXPECT_EQ(ui::text_of("/Canvas/Play/Label"), "GO");
}

TEST_F(GuiKit, TheCurtainOpensAtStartAndIsHiddenOnceOpen) {
    GUI_LoadingUI* curtain = GUI_LoadingUI::instance();
    ASSERT_NE(curtain, nullptr);
    EXPECT_FALSE(curtain->isHide());  // still opening
    // The opening clip is 0.5 seconds long, so 0.6 seconds passes its end. Only then does the
    // curtain read as hidden.
    Engine::run_for(0.6);
    EXPECT_TRUE(curtain->isHide());
    // Closing changes the answer at once, with no frame in between. Hide and Show below act on the
    // object's active flag instead, and also take effect immediately.
    curtain->Close();
    EXPECT_FALSE(curtain->isHide());
    curtain->Hide();
    EXPECT_FALSE(curtain->game_object().active_self());
    curtain->Show();
    EXPECT_TRUE(curtain->game_object().active_self());
}

TEST_F(GuiKit, LoadLevelTwiceLoadsTheSecondSceneOnceClosed) {
    GUI_LoadingUI* curtain = GUI_LoadingUI::instance();
    ASSERT_NE(curtain, nullptr);
    // Lets the opening finish first, so that the closing below starts from an open curtain.
    Engine::run_for(0.6);
    curtain->LoadLevel("ZTMenu");
    Engine::run_for(0.2);
    curtain->LoadLevel("ZTShop");
    EXPECT_EQ(GUI_LoadingUI::loadLevelName, "ZTShop");
    // By now 0.5 seconds have gone since the first call but only 0.3 since the second. Were the
    // first timing kept, the scene could already have changed here.
    Engine::run_for(0.3);
    EXPECT_NE(scenes::active().name, "ZTShop");  // the curtain closes again first
    Engine::run_for(0.4);
    EXPECT_EQ(scenes::active().name, "ZTShop");
    // The curtain went with its scene: the instance reads as none.
    EXPECT_EQ(GUI_LoadingUI::instance(), nullptr);
}

// The background is 12 wider than the widget's width and the slider 20 narrower, with heights
// fixed at 60 and 40. The sizes 312 and 280 therefore come from a width of 300, which the scene
// does not set, and a width of 200 gives 212 and 180.
TEST_F(GuiKit, TheValueWidgetSizesItsPartsFromItsWidth) {
    auto* v = ui::object_at("/Canvas/Value")->get_component<GUI_ValueUI>();
    auto size = [](const char* path) { return ui::object_at(path)->get_component<ui::RectTransform>()->size(); };
    EXPECT_EQ(size("/Canvas/Value/Background"), Vec2(312, 60));
    EXPECT_EQ(size("/Canvas/Value/Slider"), Vec2(280, 40));
    // Takes effect at once: the sizes are read again without stepping a frame.
    v->SetWidth(200);
    EXPECT_EQ(size("/Canvas/Value/Background"), Vec2(212, 60));
    EXPECT_EQ(size("/Canvas/Value/Slider"), Vec2(180, 40));
    // Shown only when asked: the icon text is hidden, the slider stays.
    EXPECT_FALSE(ui::object_at("/Canvas/Value/IconText")->active_self());
    EXPECT_TRUE(ui::object_at("/Canvas/Value/Slider")->active_self());
    v->SetValue("120");
    // The slider in the scene runs up to 10, so 4 lies within its range and is read back
    // unchanged.
    v->SetSliderValue(4);
    EXPECT_EQ(ui::text_of("/Canvas/Value/Text"), "120");
    EXPECT_EQ(ui::object_at("/Canvas/Value/Slider")->get_component<ui::Slider>()->value, 4);
}

// Each graphic's opacity is its own starting value times the group's: 1 x 0.5 gives 0.5 for the
// image and 0.5 x 0.5 gives 0.25 for the text. The colour channels are left alone, as the red
// check shows.
TEST_F(GuiKit, TheOpacityGroupScalesEachGraphicsOwnOpacity) {
    auto* group = ui::object_at("/Canvas/Group")->get_component<GUI_Alpha>();
    group->alpha = 0.5f;
    Engine::step_frames(1);
    EXPECT_FLOAT_EQ(ui::object_at("/Canvas/Group/Full")->get_component<ui::Image>()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(ui::object_at("/Canvas/Group/Half")->get_component<ui::Text>()->color.a, 0.25f);
    EXPECT_FLOAT_EQ(ui::object_at("/Canvas/Group/Full")->get_component<ui::Image>()->color.r, 1.0f);
    // Going back to 1 must restore the text to 0.5. That works only if the starting opacity is
    // remembered; scaling the current value each time would leave it at 0.25.
    group->alpha = 1;
    Engine::step_frames(1);
    EXPECT_FLOAT_EQ(ui::object_at("/Canvas/Group/Half")->get_component<ui::Text>()->color.a, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Marquee

struct Marquee : test_support::FreshWorld {
    // Makes the root and its numbered light children first and adds the list component afterwards.
    // Type and starting light are set before any frame runs, so the list's start already sees
    // them. The sprite names "on" and "off" are plain markers that the tests compare.
    GUI_MiLightList* build(int count, GUI_MiLightList::LightType type, int cur) {
        GameObject& root = create_object("Marquee");
        for (int i = 0; i < count; ++i) {
            GameObject& l = create_object("Light" + std::to_string(i), &root.transform());
            l.add_component<ui::RectTransform>();
            l.add_component<ui::Image>();
            auto* light = l.add_component<GUI_Milight>();
            light->openSprite = "on";
            light->closeSprite = "off";
        }
        auto* list = root.add_component<GUI_MiLightList>();
        list->lightType = type;
        list->curLight = cur;
        return list;
    }
    // Walks the lights from first to last, so the indices come out ascending. A pattern that
    // wraps, such as 8, 9, 0 to 4, is therefore compared as 0 to 4, 8, 9.
    static std::vector<int> lit(const GUI_MiLightList& list) {
        std::vector<int> out;
        for (size_t i = 0; i < list.lights.size(); ++i)
            if (list.lights[i]->is_open()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(Marquee, AMovingPatternWrapsPastTheEnd) {
    GUI_MiLightList* list = build(10, GUI_MiLightList::LightType::move, 8);
    // The number of lit lights is the component's own default; build does not set it.
    EXPECT_EQ(list->openCount, 7);
    Engine::step_frames(1);  // start takes one step at once
    // Seven lights starting at 8 on a ring of ten: 8 and 9, then 0 to 4 after the wrap. The step
    // then moves the start to 9.
    EXPECT_EQ(lit(*list), (std::vector<int>{0, 1, 2, 3, 4, 8, 9}));
    EXPECT_EQ(list->lights[8]->image->sprite, "on");
    EXPECT_EQ(list->lights[5]->image->sprite, "off");
    EXPECT_EQ(list->curLight, 9);
    // This wait covers exactly one more step. Starting at 9, the seven lit lights are 9 and 0 to
    // 5, and the next start wraps from 9 to 0.
    Engine::run_for(0.3);
    EXPECT_EQ(lit(*list), (std::vector<int>{0, 1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(list->curLight, 0);
}

TEST_F(Marquee, AFlashPatternAlternatesAndStandsStillWhileTimeIsStopped) {
    GUI_MiLightList* list = build(4, GUI_MiLightList::LightType::flash, 0);
    Engine::step_frames(1);
    // The first step lights the even places, the next one the odd places.
    EXPECT_EQ(lit(*list), (std::vector<int>{0, 2}));
    Engine::run_for(0.3);
    EXPECT_EQ(lit(*list), (std::vector<int>{1, 3}));
    Time::set_time_scale(0);
    // Two seconds would be enough for several changes at normal speed; with the time scale at 0
    // the pattern must not move.
    Engine::run_for(2);
    EXPECT_EQ(lit(*list), (std::vector<int>{1, 3}));
    Time::set_time_scale(1);
    // Only one change follows once time runs again, so the stopped two seconds were not saved up
    // and caught up on.
    Engine::run_for(0.3);
    EXPECT_EQ(lit(*list), (std::vector<int>{0, 2}));
}

}  // namespace
