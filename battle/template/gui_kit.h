// The template's kit of 2D interface pieces on the engine controls: a button with one replaceable
// click listener and a grey look that swallows clicks, its click sound, the loading curtain that
// closes before a scene change and opens after it, marquee lights, value and slider widgets and an
// opacity group.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/template/singleton.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/ui.h"

// Whether a button's clicks reach its listener: off while it looks grey.
enum class ButtonEventState { Off = 0, RuntimeOnly = 1 };

template <>
struct eng::EnumNames<ButtonEventState> {
    static inline const std::vector<std::pair<std::string, ButtonEventState>> names{
        {"Off", ButtonEventState::Off}, {"RuntimeOnly", ButtonEventState::RuntimeOnly}};
};

class GUI_Button : public eng::ui::Button {
public:
    std::function<void(eng::GameObject*)> onButtonEventClick;
    ButtonEventState buttonEventState = ButtonEventState::RuntimeOnly;
    eng::Ref<eng::ui::Text> buttonText;

    void SetNewListener(std::function<void(eng::GameObject*)> listener);  // replaces any earlier one
    void SetText(const std::string& text);
    void SetActive(bool on);
    void SetGrayShader();
    void CancelGrayShader();
    void OnClick();

    void awake() override;
    void start() override;
    static void describe(eng::TypeBuilder<GUI_Button>& t);
};

// Plays its clip on every click of its button, beside the replaceable listener (a grey button too).
class GUI_ButtonPlaySound : public eng::Behaviour {
public:
    eng::Ref<GUI_Button> button;
    std::shared_ptr<eng::AudioClip> audioClip;

    void start() override;
    void PlayAudio();
    static void describe(eng::TypeBuilder<GUI_ButtonPlaySound>& t);
};

// The loading curtain: its clip "LoadGUIAnimation" played forwards closes it, backwards opens it.
class GUI_LoadingUI : public Tolvex_ComponentSingletonObject<GUI_LoadingUI> {
public:
    static constexpr const char* kClip = "LoadGUIAnimation";
    static inline std::string loadLevelName = "Levels";
    eng::Ref<eng::Animation> anima;
    bool isLoad = false;

    void LoadLevel(const std::string& levelName);  // closes, then loads the scene once closed
    void Open();
    void Close();
    bool isHide() const;  // finished opening

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<GUI_LoadingUI>& t);
};

class GUI_Milight : public eng::Behaviour {
public:
    std::string openSprite;
    std::string closeSprite;
    eng::Ref<eng::ui::Image> image;

    void awake() override;
    void Open();
    void Close();
    void SetLightOff(bool off);
    bool is_open() const { return open_; }
    static void describe(eng::TypeBuilder<GUI_Milight>& t);

private:
    bool open_ = false;
};

// Marquee lights: every `speed` seconds of game time a flash step (alternate lights) or a move step
// (`openCount` lights in a row, moving on by one).
class GUI_MiLightList : public eng::Behaviour {
public:
    enum class LightType { flash = 0, move = 1 };
    bool randomType = false;
    LightType lightType = LightType::flash;
    float speed = 0.3f;
    float time = 0;
    std::vector<eng::Ref<GUI_Milight>> lights;
    float randomTime = 0.8f;
    float randomTimeNote = 0;
    bool flashOff = false;
    int curLight = 0;
    int openCount = 7;

    void Step();
    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<GUI_MiLightList>& t);
};

template <>
struct eng::EnumNames<GUI_MiLightList::LightType> {
    static inline const std::vector<std::pair<std::string, GUI_MiLightList::LightType>> names{
        {"flash", GUI_MiLightList::LightType::flash}, {"move", GUI_MiLightList::LightType::move}};
};

// An image whose width follows `sliderValue` (a fraction of its width at start).
class GUI_SliderImage : public eng::Behaviour {
public:
    float sliderValue = 1;
    float curLenght = 0;
    float curHight = 0;
    eng::Ref<eng::ui::Image> image;

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<GUI_SliderImage>& t);
};

class GUI_ValueUI : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Image> background;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> valueText;
    eng::Ref<eng::ui::Text> iconText;
    eng::Ref<GUI_Button> eventButton;
    eng::Ref<eng::ui::Slider> slider;
    bool showIconText = false;
    bool showEventButton = false;
    bool showSlider = false;

    void SetWidth(int width);
    void SetValue(const std::string& value);
    void SetIconValue(const std::string& value);
    void SetSliderValue(float value);
    void SetButtonEvent(std::function<void()> callback);  // adds to the button's own click event

    void awake() override;
    void start() override;
    static void describe(eng::TypeBuilder<GUI_ValueUI>& t);
};

// Fades a group of graphics together: each keeps its own opacity times `alpha`.
class GUI_Alpha : public eng::Behaviour {
public:
    struct ItemAlphaInfo {
        eng::Ref<eng::ui::Graphic> graphic;
        float startAlpha = 1;
    };
    float alpha = 1;
    std::vector<eng::Ref<eng::ui::Graphic>> graphics;
    std::vector<ItemAlphaInfo> alphaInfos;

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<GUI_Alpha>& t);

private:
    void apply();
};
