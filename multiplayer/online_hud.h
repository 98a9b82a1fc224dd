// The online HUD root on "UIRootMP": the round's countdown, the scoreboard (five pooled rows sorted by
// "Kills", the local player's row yellow), the leader's name, the pause screen with its results table,
// the leave button and the end screen. `Pooling.Pool` clones a template into free objects; `UIPool`
// clones interface rectangles; `Skripty.UI.UIItem` is one scoreboard row.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"
#include "platform/ui.h"
#include "shell/seams.h"

namespace eng {
template <class T> class TypeBuilder;
}

class RoomMultiplayerMenu;

namespace Pooling {

class Pool : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> itemPrefab;
    std::vector<eng::Ref<eng::GameObject>> list;  // the free objects

    void Initialize(int length);
    eng::GameObject* GetItem();  // the first inactive one, activated and taken from the list; null if none
    void ReturnItem(eng::GameObject* item);
    virtual eng::GameObject* InitializeItem(eng::GameObject& original);
    static void describe(eng::TypeBuilder<Pool>& t);
};

}  // namespace Pooling

class UIPool : public Pooling::Pool {
public:
    eng::GameObject* InitializeItem(eng::GameObject& original) override;
    static void describe(eng::TypeBuilder<UIPool>& t);
};

namespace Skripty::UI {

class UIItem : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Text> label;
    eng::Ref<eng::ui::Text> labelScore;
    eng::Ref<eng::ui::RectTransform> rectTransform;
    eng::Ref<eng::ui::Image> image;

    void SetName(std::string value);
    void SetColor(eng::Color c);
    void SetPosition(eng::Vec3 v);
    void AddText(const std::string& value);
    void SetScore(std::string value);
    std::string GetScore() const;
    std::string GetName() const;
    void Reset();

    void awake() override;
    static void describe(eng::TypeBuilder<UIItem>& t);
};

}  // namespace Skripty::UI

class UIRootControllerMP : public eng::Behaviour, public shell::OnlineHud {
public:
    static constexpr int kRows = 5;

    eng::Ref<eng::ui::Text> countdown;
    eng::Ref<eng::GameObject> playersPanel;
    eng::Ref<eng::ui::Button> pauseButton;
    eng::Ref<eng::GameObject> pauseScreen;
    eng::Ref<eng::ui::Text> leadingPlayer;
    eng::Ref<eng::GameObject> finalScreen;
    std::vector<eng::Ref<eng::GameObject>> results;
    eng::Ref<RoomMultiplayerMenu> roomMultiplayerMenu;
    eng::Ref<UIPool> playersPool;
    float offsetY = 27;
    std::vector<room::PlayerRef> quillonPlayers;
    std::vector<eng::Ref<Skripty::UI::UIItem>> uiPlayers;
    std::vector<eng::Ref<Skripty::UI::UIItem>> uiActivePlayers;
    bool isInitialized = false;
    bool isPaused = false;

    void SetCountDown(std::string value) override;
    void OnRoundEnded(std::string text) override;
    void OnPause();
    void OnLeave();
    static int SortPlayers(room::PlayerRef a, room::PlayerRef b);

    void start() override;
    void update() override;
    static void describe(eng::TypeBuilder<UIRootControllerMP>& t);

private:
    void build_rows();
    bool empty_logged_ = false;
};

namespace multiplayer {
// The room's players by "Kills", highest first; players without "Kills" keep their place in the
// service's order (they compare equal to everyone, so a plain sort has no order to keep).
std::vector<room::PlayerRef> sorted_by_kills(std::vector<room::PlayerRef> players);
}  // namespace multiplayer
