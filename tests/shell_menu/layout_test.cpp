// What a player sees of the real menu scene, in every language of the game: each screen's texts fit
// their rectangles at the screenshot's font size, no two visible controls overlap (unless one lies
// inside the other), nothing reaches past the screen's edge; the language buttons name their languages;
// a window over the main panel hides it and keeps its buttons from being pressed.
#include "tests/shell_menu/fixture.h"

#include <functional>

#include "platform/font.h"
#include "screen_layout.h"
#include "shell/localization.h"
#include "shell/menu/options.h"

namespace menu_test {
namespace {

using dino_test::SeenControl;

// The language numbers stored in "language" and each language's name in its own language.
const char* const kLanguageNames[14] = {"English",  "Português (Brasil)", "Deutsch", "Tiếng Việt", "Español",
                                        "Français", "Türkçe",             "Italiano", "Bahasa Indonesia",
                                        "Русский",  "中文",               "Čeština", "日本語",   "한국어"};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

const SeenControl* seen(const std::vector<SeenControl>& controls, const std::string& path, bool text = false) {
    for (const SeenControl& c : controls)
        if (c.path == path && c.is_text == text) return &c;
    return nullptr;
}

struct MenuLayoutTest : MenuTest {
    menuskript* m = nullptr;
    UIOptionsController* options = nullptr;
    std::string language;  // for messages

    // The menu in language `number` (0..13 as stored; -1: Polish, reached only from the device).
    void open(int number, int skore = 0, int level = 0, int battle_opened = 0, const char* scene = "menu") {
        eng::Engine::reset();
        eng::prefs::close();
        eng::prefs::set_int("ad", 0);  // not a first run
        eng::prefs::set_int("skore", skore);
        eng::prefs::set_int("showToast", 1);  // no rate window over the main panel
        eng::prefs::set_int("level", level);
        if (battle_opened) eng::prefs::set_int("New", 1);
        if (number >= 0) {
            eng::prefs::set_int("language", number);
            eng::prefs::set_int("applicationLanguage1", 1);
        } else {
            eng::device::set_language(eng::device::Language::Polish);
            eng::prefs::set_int("applicationLanguage1", 0);
            shell::LocalizationManager::Instance().ReloadLanguage(true);
        }
        m = load(scene);
        ASSERT_NE(m, nullptr);
        options = eng::find_object_of_type<UIOptionsController>();
        ASSERT_NE(options, nullptr);
        run(0.5);  // the start routine shows the settings button
        language = shell::LocalizationManager::Instance().current_language();
        static const char* const kCodes[14] = {"en", "ptbr", "de", "vi", "es", "fr", "tr",
                                               "it", "id",   "ru", "cn", "cs", "jp", "ko"};
        ASSERT_EQ(language, number >= 0 ? kCodes[number] : "pl");
    }

    std::vector<SeenControl> check(const std::string& screen) {
        auto controls = dino_test::seen_controls();
        EXPECT_FALSE(controls.empty()) << screen;
        auto faults = dino_test::layout_faults(controls);
        // The quality slider's percentage is the one number shown alone.
        for (auto& f : dino_test::bare_numbers(controls, {"/SettingsScreen/QualityValue"})) faults.push_back(f);
        for (auto& f : dino_test::raw_texts(controls)) faults.push_back(f);
        EXPECT_TRUE(faults.empty()) << "language " << language << ", " << screen << ":" << joined(faults);
        return controls;
    }

    // Every screen of the menu, one after another, as the player opens them.
    void check_every_screen() {
        check("main panel");
        m->lang();
        check("language window");
        ASSERT_TRUE(eng::ui::click("/MenuUI/LanguageWindow/Back"));
        EXPECT_FALSE(active("/MenuUI/LanguageWindow"));
        options->OnSettingsOpen();
        check("options screen");
        options->OnSettingsClose();
        m->ExitScreenOpen();
        check("exit window");
        m->ExitScreenClose();
        m->rateOkno();
        check("rate window");
        at("/MenuUI/RateWindow")->set_active(false);
        at("/MenuUI/DataWindow")->set_active(true);
        check("data window");
        at("/MenuUI/DataWindow")->set_active(false);
        m->Play();
        run(2.1);
        check("selection screen");
        m->next();
        m->next();  // a locked species: the required-level notice
        EXPECT_TRUE(active("/MenuUI/Selection/NameRow/LevelRequired"));
        check("selection screen, locked");
        m->OnHumanDinoSwitchClicked();
        check("selection screen, humans");
        at("/MenuUI/Loading")->set_active(true);
        check("loading");
    }
};

TEST_F(MenuLayoutTest, FontsForEveryLanguageAreInstalled) {
    ASSERT_TRUE(eng::font::has_faces()) << "install fonts-dejavu-core and fonts-noto-cjk (run.sh does)";
    for (const char* name : kLanguageNames)
        for (char32_t cp : eng::font::decode_utf8(name)) EXPECT_TRUE(eng::font::covers(cp)) << name;
}

TEST_F(MenuLayoutTest, EveryScreenFitsAndNothingOverlapsInEveryLanguage) {
    ASSERT_TRUE(eng::font::has_faces());
    for (int number = -1; number < 14; ++number) {
        open(number, 12345);
        check_every_screen();
    }
    open(0, 12345, 0, 0, "Menu_amazon");  // the store variant has the same screens
    check_every_screen();
}

TEST_F(MenuLayoutTest, LanguageButtonsNameTheirLanguagesInBothScreens) {
    for (int shown : {0, 12}) {  // the names do not follow the menu's language
        open(shown);
        m->lang();
        auto window = check("language window");
        for (int i = 0; i < 14; ++i) {
            std::string path = "/MenuUI/LanguageWindow/Language " + std::to_string(i);
            const SeenControl* b = seen(window, path);
            ASSERT_NE(b, nullptr) << path;
            EXPECT_EQ(dino_test::caption_of(*b->object, window), kLanguageNames[i]) << path;
        }
        ASSERT_TRUE(eng::ui::click("/MenuUI/LanguageWindow/Back"));

        options->OnSettingsOpen();
        auto screen = check("options screen");
        for (int i = 0; i < 14; ++i) {
            std::string path = "/Options/OptionsCanvas/SettingsScreen/Language " + std::to_string(i);
            const SeenControl* b = seen(screen, path);
            ASSERT_NE(b, nullptr) << path;
            EXPECT_EQ(dino_test::caption_of(*b->object, screen), kLanguageNames[i]) << path;
        }
        // Every button of both screens says what it does.
        for (const auto* list : {&window, &screen}) {
            for (const SeenControl& c : *list) {
                bool button = c.object->get_component<eng::widget::Button>() || c.object->get_component<eng::ui::Button>();
                if (!c.is_text && button) {
                    EXPECT_FALSE(dino_test::caption_of(*c.object, *list).empty()) << c.path;
                }
            }
        }
        options->OnSettingsClose();
    }
}

TEST_F(MenuLayoutTest, TheLanguageWindowHidesTheMainPanelAndKeepsItsButtonsFromThePointer) {
    open(0);
    auto main = check("main panel");
    const SeenControl* play = seen(main, "/MenuUI/MainPanelHolder/MainPanel/Play");
    ASSERT_NE(play, nullptr);
    eng::Vec2 centre{play->rect.x + play->rect.width / 2, play->rect.y + play->rect.height / 2};

    m->lang();
    auto window = check("language window");
    for (const SeenControl& c : window) EXPECT_EQ(c.path.find("/MenuUI/MainPanelHolder"), std::string::npos) << c.path;
    // A press where Play lies, under the window, reaches nothing behind the window.
    eng::ui::handle_pointer(centre, eng::ui::kPointerDown);
    eng::ui::handle_pointer(centre, eng::ui::kPointerUp);
    run(0.1);
    EXPECT_TRUE(active("/MenuUI/MainPanelHolder/MainPanel"));
    EXPECT_TRUE(active("/MenuUI/LanguageWindow"));
    // The window's buttons choose the language.
    ASSERT_TRUE(eng::ui::click("/MenuUI/LanguageWindow/Language 12"));
    EXPECT_EQ(eng::prefs::get_int("language"), 12);
    EXPECT_EQ(text("/MenuUI/MainPanelHolder/MainPanel/Play/Caption"), "プレイ");
}

TEST_F(MenuLayoutTest, MainPanelMarksTheBattleButtonAndNamesTheSocialPages) {
    open(0);
    auto main = check("main panel");
    const SeenControl* battle = seen(main, "/MenuUI/MainPanelHolder/MainPanel/Battle");
    const SeenControl* marker = seen(main, "/MenuUI/MainPanelHolder/MainPanel/Battle/NewMarker", true);
    ASSERT_TRUE(battle && marker);
    float mid = marker->rect.y + marker->rect.height / 2;
    EXPECT_GT(mid, battle->rect.y);  // on the battle button's row
    EXPECT_LT(mid, battle->rect.y_max());
    EXPECT_GE(marker->rect.x, battle->rect.x_max());  // beside it
    for (const char* social : {"Facebook", "Youtube", "Google"}) {
        const SeenControl* b = seen(main, std::string("/MenuUI/MainPanelHolder/MainPanel/") + social);
        ASSERT_NE(b, nullptr) << social;
        EXPECT_GE(dino_test::caption_of(*b->object, main).size(), 4u) << social;  // a name, not a letter
    }
    EXPECT_EQ(marker->text, "NEW");
    // The marker speaks the menu's language.
    for (auto [number, word] : {std::pair{2, "NEU"}, {5, "NOUVEAU"}, {12, "新登場"}}) {
        open(number);
        auto shown = check("main panel");
        const SeenControl* m = seen(shown, "/MenuUI/MainPanelHolder/MainPanel/Battle/NewMarker", true);
        ASSERT_NE(m, nullptr) << number;
        EXPECT_EQ(m->text, word) << number;
    }
    // Opened once, the battle mode's marker goes.
    open(0, 0, 0, 1);
    EXPECT_EQ(seen(check("main panel"), "/MenuUI/MainPanelHolder/MainPanel/Battle/NewMarker", true), nullptr);
}

TEST_F(MenuLayoutTest, SelectionScreenShowsTheBestScoreRowOnceThereIsAScore) {
    for (auto [skore, shown] : {std::pair{0, ""}, {3501, "Best score: 3,501"}}) {
        open(0, skore);
        m->Play();
        run(2.1);
        auto controls = check("selection screen");
        const SeenControl* best = seen(controls, "/MenuUI/BestRow/Best", true);
        if (*shown) {
            ASSERT_NE(best, nullptr) << skore;
            EXPECT_EQ(best->text, shown);
        } else {
            EXPECT_EQ(best, nullptr);
        }
    }
}

TEST_F(MenuLayoutTest, OptionsScreenDrawsTheQualitySliderAndBoxesBesideTheCaptions) {
    open(0);
    options->OnSettingsOpen();
    auto slider_fill = [] {
        float track = -1, fill = -1;
        for (const auto& it : eng::ui::drawn_items()) {
            std::string p = dino_test::path_of(*it.object);
            if (p == "/Options/OptionsCanvas/SettingsScreen/Quality") track = it.rect.width;
            if (p == "/Options/OptionsCanvas/SettingsScreen/Quality/Fill") fill = it.rect.width;
        }
        return std::pair{track, fill};
    };
    auto [track, half] = slider_fill();
    ASSERT_GT(track, 100);
    EXPECT_NEAR(half, track * 0.5f, 1);  // step 3 of 1..5
    options->qualitySlider->set_value(5);
    EXPECT_NEAR(slider_fill().second, track, 1);
    options->qualitySlider->set_value(1);
    EXPECT_NEAR(slider_fill().second, 0, 1);

    auto controls = check("options screen");
    for (const char* t : {"Music", "Sound"}) {
        std::string path = std::string("/Options/OptionsCanvas/SettingsScreen/") + t;
        const SeenControl* label = seen(controls, path + "/Label", true);
        ASSERT_NE(label, nullptr) << t;
        EXPECT_EQ(label->text, t);
        bool box = false;
        for (const auto& it : eng::ui::drawn_items())
            if (dino_test::path_of(*it.object) == path + "/Box") {
                box = true;
                EXPECT_LE(it.rect.x_max(), label->rect.x) << t << ": the box lies left of its caption";
            }
        EXPECT_TRUE(box) << t;
    }
}

}  // namespace
}  // namespace menu_test
