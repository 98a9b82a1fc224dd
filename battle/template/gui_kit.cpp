/*
 * Small interface widgets: a button with an on/off state, its click sound, a loading curtain,
 * chains of lights, an image bar, a value display and a group fade. Most find or receive their
 * parts by reference, check them before use and do nothing when one is absent. Those that change
 * over time do so in update: the curtain waits for its clip before loading a scene, the lights
 * step on a timer, and the bar and the fade reapply their value every frame from sizes or alphas
 * captured in start.
 */
#include "battle/template/gui_kit.h"

#include <algorithm>

#include "battle/template/sound_manager.h"
#include "platform/scenes.h"

using eng::GameObject;

// ---------------------------------------------------------------------------------------------
// GUI_Button

void GUI_Button::awake() {
    // Clicks are routed through OnClick so that the button state is checked before the listener
    // runs.
    on_click.add_listener([this] { OnClick(); });
}

void GUI_Button::start() {
    if (!buttonText) buttonText = get_component_in_children<eng::ui::Text>(true);
}

void GUI_Button::OnClick() {
    if (buttonEventState != ButtonEventState::RuntimeOnly || !onButtonEventClick) return;
    // The listener may replace itself; call a copy.
    auto listener = onButtonEventClick;
    listener(&game_object());
}

// Replaces the previous listener; an empty function leaves the click without effect.
void GUI_Button::SetNewListener(std::function<void(GameObject*)> listener) { onButtonEventClick = std::move(listener); }

void GUI_Button::SetText(const std::string& text) {
    if (eng::ui::Text* t = buttonText.get()) t->set_text(text);
}

// Sets the look and the click state along with the object's activity, so switching on also undoes
// an earlier SetGrayShader.
void GUI_Button::SetActive(bool on) {
    if (on) CancelGrayShader();
    else SetGrayShader();
    game_object().set_active(on);
}

// Graying also stops the listener from being called, while the object itself stays active.
void GUI_Button::SetGrayShader() {
    if (eng::ui::Graphic* g = target_graphic.get()) g->material = "Materials/ImageMaterialGray";
    buttonEventState = ButtonEventState::Off;
}

void GUI_Button::CancelGrayShader() {
    if (eng::ui::Graphic* g = target_graphic.get()) g->material = "Materials/ImageMaterial";
    buttonEventState = ButtonEventState::RuntimeOnly;
}

void GUI_Button::describe(eng::TypeBuilder<GUI_Button>& t) {
    t.name("GUI_Button")
        .inherit<eng::ui::Button>()
        .field("buttonEventState", &GUI_Button::buttonEventState)
        .field("buttonText", &GUI_Button::buttonText)
        .method("SetGrayShader", &GUI_Button::SetGrayShader)
        .method("CancelGrayShader", &GUI_Button::CancelGrayShader)
        .method("SetActive", &GUI_Button::SetActive)
        .method("SetText", &GUI_Button::SetText);
}

// ---------------------------------------------------------------------------------------------
// GUI_ButtonPlaySound

void GUI_ButtonPlaySound::start() {
    if (!button) button = get_component<GUI_Button>();
    // The listener lives on the button, which may outlive this component.
    eng::Ref<GUI_ButtonPlaySound> self = this;
    if (GUI_Button* b = button.get())
        b->on_click.add_listener([self] {
            if (GUI_ButtonPlaySound* s = self.get(); s && !s->is_destroying()) s->PlayAudio();
        });
}

void GUI_ButtonPlaySound::PlayAudio() { AudionManger::inter()->Play(audioClip, false, false, 0); }

void GUI_ButtonPlaySound::describe(eng::TypeBuilder<GUI_ButtonPlaySound>& t) {
    t.name("GUI_ButtonPlaySound")
        .field("button", &GUI_ButtonPlaySound::button)
        .field("audioClip", &GUI_ButtonPlaySound::audioClip)
        .method("PlayAudio", &GUI_ButtonPlaySound::PlayAudio);
}

// ---------------------------------------------------------------------------------------------
// GUI_LoadingUI

void GUI_LoadingUI::start() {
    anima = get_component<eng::Animation>();
    Open();
}

// One clip serves both directions: Open plays it backwards and Close forwards.
void GUI_LoadingUI::Open() {
    eng::Animation* a = anima.get();
    if (!a) return;
    if (eng::AnimationState* s = a->state(kClip)) {
        s->speed = -1;
        // Backward play has to begin at the clip's end; from time 0 there would be nothing left to
        // play.
        s->time = s->length;
        a->play(kClip);
    }
}

void GUI_LoadingUI::Close() {
    eng::Animation* a = anima.get();
    if (!a) return;
    if (eng::AnimationState* s = a->state(kClip)) {
        s->speed = 1;
        s->time = 0;
        a->play(kClip);
    }
}

// Only starts the closing clip and notes the request; update loads the scene once the clip has
// stopped. A further call before then replaces the name and restarts the clip.
void GUI_LoadingUI::LoadLevel(const std::string& levelName) {
    loadLevelName = levelName;
    Close();
    isLoad = true;
}

bool GUI_LoadingUI::isHide() const {
    eng::Animation* a = anima.get();
    if (!a) return false;
    const eng::AnimationState* s = a->state(kClip);
    // A speed of -1 shows that Open ran last, and a stopped animation shows that it has finished.
    // After Close the speed is 1, so the result is false.
    return s && s->speed == -1 && !a->is_playing();
}

void GUI_LoadingUI::update() {
    if (!isLoad) return;
    eng::Animation* a = anima.get();
    // Without an animation there is nothing to wait for, and the scene is loaded on this update.
    if (a && a->is_playing()) return;
    // The scene is asked for once; the curtain stays closed until the scene changes.
    isLoad = false;
    eng::scenes::load(loadLevelName);
}

void GUI_LoadingUI::describe(eng::TypeBuilder<GUI_LoadingUI>& t) {
    t.name("GUI_LoadingUI")
        .field("anima", &GUI_LoadingUI::anima)
        .method("LoadLevel", &GUI_LoadingUI::LoadLevel)
        .method("Open", &GUI_LoadingUI::Open)
        .method("Close", &GUI_LoadingUI::Close)
        .method("Show", &GUI_LoadingUI::Show)
        .method("Hide", &GUI_LoadingUI::Hide);
}

// ---------------------------------------------------------------------------------------------
// GUI_Milight, GUI_MiLightList

void GUI_Milight::awake() { image = get_component<eng::ui::Image>(); }

void GUI_Milight::Open() {
    // The state is recorded even when there is no image to show it.
    open_ = true;
    if (eng::ui::Image* i = image.get()) {
        i->sprite = openSprite;
        // The two sprites may differ in size, so the image is resized after each swap.
        i->set_native_size();
    }
}

void GUI_Milight::Close() {
    open_ = false;
    if (eng::ui::Image* i = image.get()) {
        i->sprite = closeSprite;
        i->set_native_size();
    }
}

void GUI_Milight::SetLightOff(bool off) {
    if (off) Close();
    else Open();
}

void GUI_Milight::describe(eng::TypeBuilder<GUI_Milight>& t) {
    t.name("GUI_Milight")
        .field("openSprite", &GUI_Milight::openSprite)
        .field("closeSprite", &GUI_Milight::closeSprite)
        .method("Open", &GUI_Milight::Open)
        .method("Close", &GUI_Milight::Close)
        .method("SetLightOff", &GUI_Milight::SetLightOff);
}

// Advances the pattern by one step: flash swaps the even and odd lights, while move shifts a run
// of openCount lit lights one place along.
void GUI_MiLightList::Step() {
    const int n = static_cast<int>(lights.size());
    if (n == 0) return;
    if (lightType == LightType::flash) {
        // With flashOff true the even lights go off and the odd ones on; flipping it afterwards
        // gives the opposite picture at the next step.
        for (int i = 0; i < n; ++i)
            if (GUI_Milight* l = lights[static_cast<size_t>(i)].get()) l->SetLightOff((i % 2 == 0) == flashOff);
        flashOff = !flashOff;
        return;
    }
    // Brings any start index into 0..n-1, negative ones included: with 5 lights, -1 becomes 4.
    int first = ((curLight % n) + n) % n;
    for (int i = 0; i < n; ++i) {
        // With 8 lights, first 6 and openCount 3, lights 6, 7 and 0 are 0, 1 and 2 steps along and
        // lit; light 1 is 3 along and off.
        int along = ((i - first) % n + n) % n;  // steps after the first lit light, wrapping
        if (GUI_Milight* l = lights[static_cast<size_t>(i)].get()) l->SetLightOff(along >= openCount);
    }
    curLight = first + 1 >= n ? 0 : first + 1;
}

void GUI_MiLightList::start() {
    lights.clear();
    // The order in which the children are returned is the order the pattern runs in.
    for (GUI_Milight* l : game_object().get_components_in_children<GUI_Milight>(true)) lights.emplace_back(l);
    if (randomType) lightType = eng::Random::range(0, 2) == 0 ? LightType::flash : LightType::move;
    Step();
    time = static_cast<float>(eng::Time::time());
    randomTimeNote = time;
}

void GUI_MiLightList::update() {
    float now = static_cast<float>(eng::Time::time());
    // speed is the number of seconds between steps, so a larger value runs slower. A long frame
    // still makes one step, because the timer restarts from now.
    if (now - time >= speed) {
        Step();
        time = now;
    }
    if (randomType && now - randomTimeNote >= randomTime) {
        lightType = eng::Random::range(0, 2) == 0 ? LightType::flash : LightType::move;
        randomTimeNote = now;
        // The configured randomTime covers only the first interval; later ones are drawn between 2
        // and 8 seconds.
        randomTime = eng::Random::range(2.0f, 8.0f);
    }
}

void GUI_MiLightList::describe(eng::TypeBuilder<GUI_MiLightList>& t) {
    t.name("GUI_MiLightList")
        .field("randomType", &GUI_MiLightList::randomType)
        .field("lightType", &GUI_MiLightList::lightType)
        .field("speed", &GUI_MiLightList::speed)
        .field("randomTime", &GUI_MiLightList::randomTime)
        .field("flashOff", &GUI_MiLightList::flashOff)
        .field("curLight", &GUI_MiLightList::curLight)
        .field("openCount", &GUI_MiLightList::openCount);
}

// ---------------------------------------------------------------------------------------------
// GUI_SliderImage

void GUI_SliderImage::start() {
    if (!image) image = get_component<eng::ui::Image>();
    if (eng::ui::Image* i = image.get())
        if (eng::ui::RectTransform* rt = i->rect_transform()) {
            // The size at start is taken as the full bar, which update then scales.
            eng::Vec2 s = rt->size();
            curLenght = s.x;
            curHight = s.y;
        }
}

void GUI_SliderImage::update() {
    // The width is worked out from the full length, not the current one: 0.25 of 200 gives 50.
    // sliderValue is not clamped, so values above 1 exceed the full length. A size set elsewhere
    // is overwritten on the next update.
    if (eng::ui::Image* i = image.get())
        if (eng::ui::RectTransform* rt = i->rect_transform()) rt->set_size({sliderValue * curLenght, curHight});
}

void GUI_SliderImage::describe(eng::TypeBuilder<GUI_SliderImage>& t) {
    t.name("GUI_SliderImage").field("sliderValue", &GUI_SliderImage::sliderValue).field("image", &GUI_SliderImage::image);
}

// ---------------------------------------------------------------------------------------------
// GUI_ValueUI

namespace {
// Does nothing for an absent component or one without a RectTransform, so SetWidth works on partly
// filled displays.
void size_of(eng::Component* c, eng::Vec2 size) {
    if (!c) return;
    if (auto* rt = c->get_component<eng::ui::RectTransform>()) rt->set_size(size);
}
}  // namespace

// The starting width of 300 gives a background of 312 by 60 and a slider of 280 by 40.
void GUI_ValueUI::awake() { SetWidth(300); }

// The flags only hide parts here; a part that is already inactive is not switched on by a true
// flag.
void GUI_ValueUI::start() {
    if (!showIconText)
        if (eng::ui::Text* t = iconText.get()) t->game_object().set_active(false);
    if (!showEventButton)
        if (GUI_Button* b = eventButton.get()) b->game_object().set_active(false);
    if (!showSlider)
        if (eng::ui::Slider* s = slider.get()) s->game_object().set_active(false);
}

void GUI_ValueUI::SetWidth(int width) {
    size_of(background.get(), {static_cast<float>(width + 12), 60});
    size_of(slider.get(), {static_cast<float>(width - 20), 40});
}

void GUI_ValueUI::SetValue(const std::string& value) {
    if (eng::ui::Text* t = valueText.get()) t->set_text(value);
}

void GUI_ValueUI::SetIconValue(const std::string& value) {
    if (eng::ui::Text* t = iconText.get()) t->set_text(value);
}

void GUI_ValueUI::SetSliderValue(float value) {
    if (eng::ui::Slider* s = slider.get()) s->set_value(value);
}

void GUI_ValueUI::SetButtonEvent(std::function<void()> callback) {
    // Hooked straight to the click event, so this callback does not pass through OnClick and its
    // buttonEventState check.
    if (GUI_Button* b = eventButton.get()) b->on_click.add_listener(std::move(callback));
}

void GUI_ValueUI::describe(eng::TypeBuilder<GUI_ValueUI>& t) {
    t.name("GUI_ValueUI")
        .field("background", &GUI_ValueUI::background)
        .field("icon", &GUI_ValueUI::icon)
        .field("valueText", &GUI_ValueUI::valueText)
        .field("iconText", &GUI_ValueUI::iconText)
        .field("eventButton", &GUI_ValueUI::eventButton)
        .field("slider", &GUI_ValueUI::slider)
        .field("showIconText", &GUI_ValueUI::showIconText)
        .field("showEventButton", &GUI_ValueUI::showEventButton)
        .field("showSlider", &GUI_ValueUI::showSlider)
        .method("SetWidth", &GUI_ValueUI::SetWidth)
        .method("SetValue", &GUI_ValueUI::SetValue)
        .method("SetIconValue", &GUI_ValueUI::SetIconValue)
        .method("SetSliderValue", &GUI_ValueUI::SetSliderValue);
}

// ---------------------------------------------------------------------------------------------
// GUI_Alpha

void GUI_Alpha::start() {
    alphaInfos.clear();
    // Each graphic's own alpha is captured before the first apply, since apply overwrites it.
    // Graphics added to the list later are not faded.
    for (auto& g : graphics)
        if (eng::ui::Graphic* gr = g.get()) alphaInfos.push_back({gr, gr->color.a});
    apply();
}

void GUI_Alpha::update() { apply(); }

void GUI_Alpha::apply() {
    // Scaling from the captured alpha keeps repeated calls from compounding: a start of 0.8 with
    // alpha 0.5 stays at 0.4 on every frame.
    for (auto& info : alphaInfos)
        if (eng::ui::Graphic* gr = info.graphic.get()) gr->color.a = info.startAlpha * alpha;
}

void GUI_Alpha::describe(eng::TypeBuilder<GUI_Alpha>& t) {
    t.name("GUI_Alpha").field("alpha", &GUI_Alpha::alpha).field("graphics", &GUI_Alpha::graphics);
}
