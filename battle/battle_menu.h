// The battle mode's menu ("ZTMenu"): the start panel, the paged level list built from "Level data"
// and the stored campaign level, the options (the settings screen on the same object), how-to-play
// and credits panels, the maker's links, the campaign (the shop) and the way back to the main menu.
//
// Pages: a new page starts when the current one is full (`maxLevelsPerPage`) or when a level's scene
// differs from the previous level's. Level 1 is always open; level i + 1 is open once "__level" + i
// holds 1. The page holding the current campaign level is shown first (the first page once the
// campaign is past the last level).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/ui.h"

class LevelData;

class Menu : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> startPanel;  // bool "enabled": the start panel shown
    eng::Color activeButtonColor = eng::Color::white();
    eng::Color disabledButtonColor{0.5f, 0.5f, 0.5f, 1};
    eng::Ref<eng::Transform> levelPanelParent;  // its parent is the level-list container
    eng::Ref<eng::GameObject> levelPanel;       // page template
    eng::Ref<eng::GameObject> levelButton;      // button template: image, button, shadow, text, child "Lock"
    eng::Ref<eng::ui::Text> title;
    int maxLevelsPerPage = 10;
    eng::Ref<eng::GameObject> leftButton, rightButton;
    eng::Ref<eng::GameObject> howToPlay, credits;
    eng::Ref<eng::Animator> transition;  // trigger "fade"

    std::shared_ptr<LevelData> levelData;
    eng::Ref<eng::Transform> currentLevelPanel;
    std::string lastScene;
    std::vector<eng::Ref<eng::Transform>> levelPanels;
    int page = 0;

    void start() override;

    void changePage(int direction);  // clamped into the pages
    // Fades, then plays that level in its scene; "__level" is raised to it, never lowered.
    void openLevel(int index);
    void options();
    void closeOptions();
    void howToPlayOpen();
    void closeHowToPlay();
    void creditsOpen();
    void closeCredits();
    void levelsOpen();  // the start panel's play button: the level list
    void openCampaign();
    void back();
    void quit();
    void VarkeloMenu();
    void OpenGPlus();
    void OpenMoreGames();
    void OpenFacebook();
    void OpenYoutube();

    eng::GameObject* levelListContainer() const;
    std::string pageScene(int p) const;  // the scene of the page's first level
    static void describe(eng::TypeBuilder<Menu>& t);

private:
    void build_pages();
    void new_page();
    void show_page(int p, bool shown);
    void update_arrows();
    void update_title();
    void set_start_panel(bool shown);
    eng::Routine after(float delay, void (Menu::*then)());
    eng::Routine open_level_after_fade(int index);
    void open_settings();
    void show_how_to_play();
    void show_credits();

    std::vector<int> first_level_;  // per page: the index of its first level
    int buttons_on_page_ = 0;
    bool opening_ = false;
};
