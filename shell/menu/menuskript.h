// The main menu's controller `menuskript`, one component on the menu scene's central object (beside
// the online lobby model). It keeps the species, skin-variant and human-pair choice under the level
// locks and stores it for the maps, turns stored experience into levels, moves between the menu's
// panels with the camera's clips, starts a map, enters and leaves online play, and runs the exit,
// language, rate and data-consent windows, the rewarded-video button and the links.
//
// Stored keys written here: "selectedDino" (base species index, also for a skin variant), "dinoSkin",
// "dinoName", "selectedPair", "male", "female", "level", "xp", "single", "ad", "showToast",
// "remindValue", "New", "amazon", and the first-run defaults of "skore" and "SetQualityLevel".
//
//   menu->next();                 // browse; every choice is stored, locked or not
//   menu->OnHumanDinoSwitchClicked();
//   menu->Play();                 // to the selection screen (2 s camera move)
//   menu->LoadLevel(button);      // a button named "Mapa12" loads "Hra 12"
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/android.h"
#include "platform/engine.h"
#include "shell/escape.h"

namespace eng {
template <class T> class TypeBuilder;
class SceneLoad;
namespace widget {
class Button;
class Label;
class Slider;
}  // namespace widget
}  // namespace eng

class DinoParams;
class UIOptionsController;

class menuskript : public eng::Behaviour, public IEscapable {
public:
    enum class SelectionState { Dino = 0, Human = 1 };

    // Selection and progress (editor-set unless said otherwise).
    std::vector<eng::Ref<eng::GameObject>> HumanPairs;  // children "Male" / "Female" name the humans
    eng::Ref<eng::widget::Button> VIPToggleButton;
    eng::Ref<eng::widget::Button> HumanDinoSwitch;
    bool amazon = false;  // the store-variant build
    eng::Ref<eng::GameObject> bestskore;
    std::vector<eng::Ref<eng::GameObject>> dinosauri;  // the 32 species; skin variants appended on creation
    std::vector<std::string> nazvy;                    // display names by species index
    std::vector<int> levelReq;                         // required level by species index
    eng::Ref<eng::GameObject> levelReqq;
    eng::Ref<eng::widget::Label> nazevDino;
    eng::Ref<eng::widget::Label> levelLabel;
    eng::Ref<eng::widget::Slider> slider;
    std::vector<eng::Ref<eng::GameObject>> sekce;
    int indexDynosaura = 0;
    std::vector<int> HumansRequiredLevels{0, 0, 2, 3, 4, 6, 8, 10, 13, 17};
    SelectionState m_SelectionState = SelectionState::Dino;
    int m_MinDinoIndex = 0, m_MaxDinoIndex = 0;
    int m_FirstVipDinoIndex = 0;
    bool m_VIP = false;
    int m_HumanPairIndex = 0;

    // Scene flow, online entry and windows.
    bool hra = true;  // a panel transition may start
    eng::Ref<eng::GameObject> exitScreen;
    std::vector<eng::Ref<eng::GameObject>> MPObjekty;  // [4] while the online lobby is open
    bool odpocet = false;
    float cas = 0;
    float cas2 = 30;  // seconds left to choose a room (bound field; `cas` is another, unrelated timer)
    std::vector<eng::Ref<eng::GameObject>> reklamy;  // tagged "zeranoads", "druvell", "tarvish"
    eng::Ref<eng::GameObject> daily;
    std::vector<eng::Ref<eng::GameObject>> mapy;  // map pages
    int indexmapy = 0;
    eng::Ref<eng::GameObject> langokno;
    eng::Ref<eng::GameObject> loading;
    eng::Ref<eng::GameObject> Rateoknoo;
    eng::Ref<eng::GameObject> dataOkno;
    eng::Ref<eng::Component> timedRewardsInterface;  // "TimedRewardsInterface" above `daily`, told by name
    eng::Ref<UIOptionsController> uiOptionsController;
    eng::android::AndroidObject jrv;
    eng::android::AndroidObject context;

    menuskript();

    void awake() override;
    void start() override;
    void update() override;

    // Selection handlers.
    void next();
    void prev();
    void ToggleVIP();
    void OnHumanDinoSwitchClicked();
    // Near-twins, both bound (delayed calls by name, "updateLabel" every 0.5 s and "UpdateLabel" every
    // 1 s), so both names stay; they differ only in the first letter's case.
    void updateLabel();  // the experience rule: xp slider, level-ups, the level label
    void UpdateLabel();  // the lock display of the current entry

    void ActivateSelectedDino();
    void UpdateVIP(bool vip);
    void UpdateDino();
    void SaveSelectedDinoPref();
    void NextHuman();
    void PrevHuman();
    static void UpdateHumanPrefs(const std::vector<eng::Ref<eng::GameObject>>& pairs, int index);
    void ShowRequiredLevel(int requiredLevel);
    std::string CurrentDinoName() const;
    DinoParams* CurrentDinoParams() const;
    int CurrentRequiredLevel() const;

    // Flow handlers.
    void Play();
    void play2();  // delayed call by name: the main panels come back (after the online entry)
    void back();
    void backLobby();
    void play3();  // delayed call by name: the first panel and the daily reward come back (after back)
    void playMP();
    void LoadLevel(eng::GameObject* button);
    void dalsimapy();
    void BackMP();
    void DinoBattleMenu();
    void exit();
    void ExitScreenOpen();
    void ExitScreenClose();
    void lang();
    void SetLanguage(int id);
    void nastavit();
    void rateOkno();
    void clase();
    void remind();
    void rateOdkaz();
    void reklama();
    void reklamaReward();
    void facebook();
    void youtube();
    void google();
    void moregames();
    void learnMore();
    void SbiratData();   // UI binding: asks for the data-collection permissions
    void SbiratData2();  // UI binding: starts the data collection (both names are bound)
    void vypnoutSbiraniDat();
    void vypnoutDataOkno();
    void zobrazitOkno() {}
    void lang1(std::string);
    void QualityLevelSlider();
    void OnEscape() override;

    // What the menu is doing, for tests and the runner.
    bool scene_load_started() const { return load_started_; }
    int browse_upper_bound() const { return m_MaxDinoIndex; }

    static void describe(eng::TypeBuilder<menuskript>& t);

private:
    eng::Routine StartRoutine();
    eng::Routine PlayMPRoutine();
    eng::Routine ConsentRoutine();
    void Connect();
    void show_section(int index, bool on);
    bool section_active(int index) const;
    void play_camera(const char* clip);
    void settings_button(bool on);
    void set_daily(bool on);
    void show_best_score();
    bool start_scene_load(const std::string& scene);
    int base_index_of(int entry) const;
    bool entry_locked() const;
    bool pair_locked() const;
    bool load_started_ = false;
};
