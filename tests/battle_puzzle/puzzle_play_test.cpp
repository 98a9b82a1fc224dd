// The line puzzle on real frames: the scene "Game" loaded with a small handed level (4 x 4, one hole,
// three pairs), strokes given by the pointer through the puzzle camera, the clock, the settlement, the
// panels and the link sounds.
//
//   y=3:  C1  .   .   #
//   y=2:  A2  .   .   C2
//   y=1:  .   .   .   .
//   y=0:  A1  B1  .   B2
#include <gtest/gtest.h>

#include <map>

#include "battle/template/puzzle_game.h"
#include "battle/template/sound_manager.h"
#include "fresh_world.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/scenes.h"
#include "platform/ui.h"

using namespace eng;
using S = GameController::GameStatus;
using Path = std::vector<std::pair<int, int>>;

namespace {

// Turns seconds into whole frames at 60 a second. The 0.5 rounds to the nearest frame, since the
// cast alone cuts off the fraction: 0.3 s gives 18.5 and so 18 frames, 1.0 s gives 60.
void step_seconds(double s) { Engine::step_frames(static_cast<int>(s * 60 + 0.5)); }

// Counts log lines that contain the text, not occurrences: the comparison adds 0 or 1, so a line
// holding it twice still counts once.
int log_count(const std::string& sub) {
    int n = 0;
    for (auto& l : log::lines()) n += l.text.find(sub) != std::string::npos;
    return n;
}

// The level handed over and the pause flag are statics, so they outlive a single test. Both are
// reset before and after every test, otherwise one test's level or pause would carry into the
// next. The usual order in a test is MakeLevel, then Play, then strokes.
struct Puzzle : test_support::FreshWorld {
    void SetUp() override {
        FreshWorld::SetUp();
        GameController::set_assetGameLevel(nullptr);
        GameController::gamePuased = false;
    }
    void TearDown() override {
        GameController::set_assetGameLevel(nullptr);
        GameController::gamePuased = false;
        FreshWorld::TearDown();
    }

    // The fixture's record and its items, on objects that survive the load of "Game".
    GameLevel* MakeLevel(int levelID = 500) {
        // The items are stored under their letters because the pairs below, PathOf and the colour
        // test look them up by that letter. A letter not made here would give a null item.
        for (const char* name : {"A", "B", "C"}) {
            GameObject& g = create_object(std::string("Item ") + name);
            dont_destroy_on_load(g);
            Item* item = g.add_component<Item>();
            item->itemName = name;
            items[name] = item;
        }
        GameObject& g = create_object("Fixture level");
        dont_destroy_on_load(g);
        GameLevel* level = g.add_component<GameLevel>();
        // The size comes first, as the cells have to exist before GetLattice can mark one.
        level->SetXYCount(4, 4);
        // The hole leaves 15 playable cells of 16. With six of them endpoints, nine cells carry a
        // crystal.
        level->GetLattice(3, 3)->isNull = true;
        // A pair is written in two places that must agree: the target point, which names the item
        // and both ends, and the item mark on each of the two cells. Changing a coordinate in one
        // place alone would give a record that contradicts itself.
        auto pair = [&](const char* item, LatticeCoord a, LatticeCoord b) {
            TargetPointInfo* p = level->AddTargetPoint();
            p->item = items[item];
            p->lattice01Coord = a;
            p->lattice02Coord = b;
            level->GetLattice(a)->SetItemPoint(items[item]);
            level->GetLattice(b)->SetItemPoint(items[item]);
        };
        pair("A", {0, 0}, {0, 2});
        pair("B", {1, 0}, {3, 0});
        pair("C", {0, 3}, {3, 2});
        // Group 1 and place 7 make up the key "StarCount:GroupID1LevelID7" that tests below read,
        // while the level number picks the star limits: the default 500 gives 1000 and 3000.
        level->_myGroupID = 1;
        level->_levelID = levelID;
        level->_levelInGroupID = 7;
        return level;
    }

    // Loads "Game" with the level handed over and steps until play begins; the statuses seen and the
    // frame each began are kept.
    void Play(GameLevel* level) {
        // The hand-over comes before the load, because the controller has already taken the level
        // by the time load_now returns, as the check on gameLevel shows.
        GameController::set_assetGameLevel(level);
        ASSERT_TRUE(scenes::load_now("Game"));
        game = GameController::instance();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->gameLevel.get(), level);
        // The listener can be added only once the scene has made its controller, so the starting
        // status Wait is not in the list and LoadGround is the first entry.
        game->onGameStatusChange.add([this](S s) { statuses.push_back({s, Time::frame_count()}); });
        start_frame = Time::frame_count();
        // The limit of 600 frames, ten seconds at 60 a second, turns a start that hangs into a
        // failed check instead of an endless loop.
        for (int i = 0; i < 600 && game->gameStatus() != S::Gaming; ++i) Engine::step_frames(1);
        ASSERT_EQ(game->gameStatus(), S::Gaming);
        Engine::step_frames(1);
    }

    // Goes from a cell to its view, from the view to a point on the screen, and sends the event
    // there, so the game has to find the cell again through its own camera. One frame is stepped
    // per event, so that two events do not fall into the same frame. A hole such as (3,3) has no
    // view and fails the first check.
    void Pointer(int x, int y, input::PointerPhase phase) {
        Game_LatticeGUI* view = game->LatticeGUIOf(x, y);
        ASSERT_NE(view, nullptr) << x << "," << y;
        auto at = ui::screen_point_of(view->game_object());
        ASSERT_TRUE(at.has_value());
        input::pointer(at->x, at->y, phase);
        Engine::step_frames(1);
    }
    // Down on the first cell, over the others, and up on the last unless `hold` is set.
    void Stroke(const Path& cells, bool hold = false) {
        // Three cells take four frames: down, move, move, and an up at the same point as the last
        // move. With `hold` the up is left out and the path stays in the player's hand until Up().
        Pointer(cells[0].first, cells[0].second, input::PointerPhase::Down);
        for (size_t i = 1; i < cells.size(); ++i) Pointer(cells[i].first, cells[i].second, input::PointerPhase::Move);
        if (!hold) Pointer(cells.back().first, cells.back().second, input::PointerPhase::Up);
    }
    // Releases wherever the pointer last stood, so a held stroke can be ended without naming its
    // last cell again.
    void Up() {
        input::pointer(input::mouse_position().x, input::mouse_position().y, input::PointerPhase::Up);
        Engine::step_frames(1);
    }

    // Finds the pair by its item and copies its cells in drawing order. A pair with nothing drawn
    // gives an empty path, which the tests use to show that a stroke had no effect.
    Path PathOf(const char* item) {
        Path out;
        for (auto& p : game->gamingData().targetPoints)
            if (p.item.get() == items[item])
                for (auto& c : p.lineLatticeCoords) out.push_back({c.x, c.y});
        return out;
    }
    std::map<std::string, Item*> items;
    GameController* game = nullptr;
    std::vector<std::pair<S, uint64_t>> statuses;
    // Read after the load and before the first step, so the frame of the first status can be
    // measured against it.
    uint64_t start_frame = 0;
};

// The rows share one board and run in order: each starts from the paths the row before left
// behind. Moving, adding or removing a row changes what the later ones must expect.
TEST_F(Puzzle, StrokeRulesOnTheSmallBoard) {
    Play(MakeLevel());
    // `a`, `b` and `c` are the whole paths expected after the row, not just what it added.
    // `getCrystal` counts the path cells that are not endpoints: B by the long way has five cells,
    // two of them endpoints, which gives 3.
    struct Row {
        const char* what;
        Path cells;
        bool release;
        Path a, b, c;
        int completeLine, getCrystal;
    };
    const Row rows[] = {
        {"a stroke from a free cell draws nothing, even over an endpoint", {{2, 1}, {1, 1}, {0, 1}, {0, 0}}, true,
         {}, {}, {}, 0, 0},
        {"from an endpoint to its twin joins", {{0, 0}, {0, 1}, {0, 2}}, false, {{0, 0}, {0, 1}, {0, 2}}, {}, {}, 1, 1},
        {"a joined path does not grow", {{1, 2}}, false, {{0, 0}, {0, 1}, {0, 2}}, {}, {}, 1, 1},
        {"going back over the path shortens it", {{0, 1}}, true, {{0, 0}, {0, 1}}, {}, {}, 0, 1},
        {"pressing an endpoint restarts its path", {{0, 0}}, true, {{0, 0}}, {}, {}, 0, 0},
        {"B joined by the long way", {{1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 0}}, true, {{0, 0}},
         {{1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 0}}, {}, 1, 3},
        {"a press mid-path cuts it there and goes on", {{2, 1}, {2, 0}, {3, 0}}, true, {{0, 0}},
         {{1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0}}, {}, 1, 3},
        {"A part of the way", {{0, 0}, {0, 1}}, true, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0}}, {},
         1, 4},
        {"another item's endpoint blocks", {{0, 3}, {1, 3}, {1, 2}, {0, 2}}, false, {{0, 0}, {0, 1}},
         {{1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0}}, {{0, 3}, {1, 3}, {1, 2}}, 1, 6},
        {"a diagonal step adds nothing but still cuts", {{0, 1}}, false, {{0, 0}},
         {{1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0}}, {{0, 3}, {1, 3}, {1, 2}}, 1, 5},
        {"crossing another path cuts it", {{1, 1}}, false, {{0, 0}}, {{1, 0}}, {{0, 3}, {1, 3}, {1, 2}, {1, 1}}, 0, 3},
        {"reaching the twin joins", {{2, 1}, {3, 1}, {3, 2}}, true, {{0, 0}}, {{1, 0}},
         {{0, 3}, {1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 2}}, 1, 5},
    };
    // Tells whether the row before left the pointer down. If so, the next row goes on with moves;
    // a second press would start a new stroke and spoil rows such as the one that shortens a
    // joined path.
    bool held = false;
    for (const Row& r : rows) {
        for (size_t i = 0; i < r.cells.size(); ++i)
            Pointer(r.cells[i].first, r.cells[i].second,
                    i == 0 && !held ? input::PointerPhase::Down : input::PointerPhase::Move);
        held = !r.release;
        if (r.release) Up();
        EXPECT_EQ(PathOf("A"), r.a) << r.what;
        EXPECT_EQ(PathOf("B"), r.b) << r.what;
        EXPECT_EQ(PathOf("C"), r.c) << r.what;
        EXPECT_EQ(game->gamingData().completeLine(), r.completeLine) << r.what;
        EXPECT_EQ(game->gamingData().getCrystal(), r.getCrystal) << r.what;
    }
    // Fifteen cells less six endpoints.
    EXPECT_EQ(game->gamingData().crystalCount(), 9);
    // C is joined and released at the end, but A and B are down to their first cells, so the
    // release settles nothing.
    EXPECT_EQ(game->gameStatus(), S::Gaming);
    // Seven rows begin with a press: the first two, and the five from the restart of A to the
    // blocked C. The other five go on with a stroke already held. The press on a free cell counts
    // too, although it draws nothing.
    EXPECT_EQ(log_count("Start Line!"), 7) << "once at the first view of every press";
}

TEST_F(Puzzle, StatusesInOrderWithTheirFrames) {
    Play(MakeLevel());
    // Wait lasts a frame; then one frame per cell that is not a hole (15), one per endpoint (6), and
    // the curtain's opening.
    ASSERT_EQ(statuses.size(), 4u);
    // Wait was already set when the listener was added, so the list opens with the status that
    // follows it.
    EXPECT_EQ(statuses[0].first, S::LoadGround);
    EXPECT_EQ(statuses[0].second - start_frame, 1u);
    EXPECT_EQ(statuses[1].first, S::LoadItem);
    EXPECT_EQ(statuses[1].second - statuses[0].second, 15u);
    EXPECT_EQ(statuses[2].first, S::WaitStart);
    EXPECT_EQ(statuses[2].second - statuses[1].second, 6u);
    EXPECT_EQ(statuses[3].first, S::Gaming);
    // The length of the curtain's opening is left open here; only the order is fixed.
    EXPECT_GT(statuses[3].second, statuses[2].second);
    int views = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) views += game->LatticeGUIOf(x, y) != nullptr;
    EXPECT_EQ(views, 15);
    EXPECT_EQ(game->itemGUIs.size(), 6u);
    EXPECT_EQ(game->LatticeGUIOf(1, 2)->game_object().name(), "LatticeGUI(1_2)");
}

TEST_F(Puzzle, CompletionOnlyOnTheReleaseThenTheSettlement) {
    // The store is put into a real file before play, so that it can be closed and opened again at
    // the end to read the stars back from disk.
    std::filesystem::path dir = own_folder("puzzle-store");
    prefs::open(dir / "prefs.db");
    GameLevel* level = MakeLevel();
    Play(level);
    Stroke({{0, 0}, {0, 1}, {0, 2}});
    Stroke({{1, 0}, {2, 0}, {3, 0}});
    // With A and B taking one crystal each, this long way round collects the other seven: (1,3),
    // (2,3), (2,2), (1,2), (1,1), (2,1) and (3,1). It is held, so the board is full while the
    // pointer is still down.
    Stroke({{0, 3}, {1, 3}, {2, 3}, {2, 2}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 2}}, true);
    EXPECT_EQ(game->gamingData().completeLine(), 3);
    EXPECT_EQ(game->gamingData().getCrystal(), 9);
    Engine::step_frames(10);
    EXPECT_EQ(game->gameStatus(), S::Gaming) << "solved by a move, settled only by the release";
    Up();
    // Up() steps one frame, and that frame already shows GameOver. The status lasts a single frame
    // before the settlement, so an extra step here would miss it.
    EXPECT_EQ(game->gameStatus(), S::GameOver);
    Engine::step_frames(1);
    EXPECT_EQ(game->gameStatus(), S::GameSettlement);
    Engine::step_frames(1);
    // The strokes take well under a second of play, far below the 1000 of level 500, so all three
    // stars are earned.
    EXPECT_EQ(game->gamingData().starCount(), 3);
    // 0.4 s: the lines go and the board's tween plays; 1 s later the star; 0.8 s later the next level.
    Transform* lines = game->lineRoot.get();
    ASSERT_NE(lines, nullptr);
    // The checks sit on both sides of each moment. The lines go at 0.4 s, so they are looked at
    // after 0.3 and 0.5 s; the star sounds at 1.4 s, within the second that ends at 1.5 s; the
    // next status comes at 2.2 s and is read at 2.4 s.
    step_seconds(0.3);
    EXPECT_TRUE(lines->game_object().active_self());
    step_seconds(0.2);
    EXPECT_FALSE(lines->game_object().active_self());
    // Forgets the sounds of the strokes, so that a "Star" found below was played after the lines
    // went.
    audio::clear_played();
    step_seconds(1.0);
    bool star = false;
    for (auto& p : audio::played()) star = star || p.clip == "Star";
    EXPECT_TRUE(star);
    EXPECT_EQ(game->gameStatus(), S::GameSettlement);
    step_seconds(0.9);
    EXPECT_EQ(game->gameStatus(), S::LevelCompletions);
    EXPECT_TRUE(GameGUI_LevelComplete::instance()->game_object().active_self());
    EXPECT_EQ(prefs::get_int("StarCount:GroupID1LevelID7"), 3);
    // The store was saved: a kill now keeps the stars.
    prefs::close();
    prefs::open(dir / "prefs.db");
    EXPECT_EQ(prefs::get_int("StarCount:GroupID1LevelID7"), 3);
}

TEST_F(Puzzle, ExclamationMarksWithACrystalLeftAndPlayGoesOn) {
    Play(MakeLevel());
    Stroke({{0, 0}, {0, 1}, {0, 2}});
    Stroke({{1, 0}, {2, 0}, {3, 0}});
    // The short way for C joins all three pairs but leaves (1,1), (2,1), (3,1) and (2,3)
    // uncovered: five crystals of nine. Joined lines alone do not end the level.
    Stroke({{0, 3}, {1, 3}, {1, 2}, {2, 2}, {3, 2}});
    EXPECT_EQ(game->gamingData().completeLine(), 3);
    EXPECT_EQ(game->gameStatus(), S::Gaming);
    // The first four cells are those no path covers. The last two lie on the paths of C and A and
    // must stay unmarked.
    for (auto [x, y, shown] : std::vector<std::tuple<int, int, bool>>{
             {1, 1, true}, {2, 1, true}, {3, 1, true}, {2, 3, true}, {1, 2, false}, {0, 1, false}})
        EXPECT_EQ(game->LatticeGUIOf(x, y)->exclamationShown(), shown) << x << "," << y;
    Pointer(0, 0, input::PointerPhase::Down);
    EXPECT_FALSE(game->LatticeGUIOf(1, 1)->exclamationShown()) << "a press hides them";
    Up();
}

TEST_F(Puzzle, PauseHoldsTheClockAndTheInput) {
    Play(MakeLevel());
    step_seconds(1.0);
    // The clock counts hundredths of a second, so one second should give about 100; the check asks
    // for more than 90 to leave room for single frames.
    const int before = game->gamingData().gameTime();
    EXPECT_GT(before, 90);
    GameGUI_PuaseUI::instance()->Show();
    EXPECT_EQ(Time::time_scale(), 0);
    // Frames still run while the time scale is 0, so these 120 frames give the clock a real chance
    // to move.
    step_seconds(2.0);
    Stroke({{0, 0}, {0, 1}});
    EXPECT_EQ(game->gamingData().gameTime(), before);
    EXPECT_TRUE(PathOf("A").empty()) << "no input while paused";
    GameGUI_PuaseUI::instance()->Hide();
    EXPECT_EQ(Time::time_scale(), 1);
    step_seconds(0.5);
    // Half a second is 50 hundredths. If the two paused seconds had been added, the value would
    // lie about 200 higher.
    EXPECT_NEAR(game->gamingData().gameTime(), before + 50, 2) << "the clock goes on from where it stood";
}

TEST_F(Puzzle, StarLimitsByLevelNumber) {
    struct Row { int levelID, three, two; };
    // The rows stand on both sides of each border, 29 and 30, 99 and 100, 499 and 500, so a border
    // moved by one level fails.
    for (const Row& r : std::vector<Row>{{0, 3000, 6000}, {29, 3000, 6000}, {30, 2000, 4500}, {99, 2000, 4500},
                                         {100, 1200, 4000}, {499, 1200, 4000}, {500, 1000, 3000}, {2000, 1000, 3000}}) {
        auto [three, two] = GameController::StarLimits(r.levelID);
        EXPECT_EQ(three, r.three) << r.levelID;
        EXPECT_EQ(two, r.two) << r.levelID;
    }
    // StarsFor takes the limits from these statics, so they are set before the times are tried. A
    // time equal to a limit already loses the star: 2999 earns three, 3000 two.
    GameController::star3Time = 3000;
    GameController::star2Time = 6000;
    for (auto [time, stars] : std::vector<std::pair<int, int>>{{2999, 3}, {3000, 2}, {5999, 2}, {6000, 1}, {0, 3}})
        EXPECT_EQ(GameController::StarsFor(time), stars) << time;
}

TEST_F(Puzzle, TheLimitsComeFromThePlayedLevelAndStoredStarsAreNeverLowered) {
    // The better result is stored before play, so the run below, worth two stars, would show if it
    // wrote over it.
    prefs::set_int("StarCount:GroupID1LevelID7", 3);
    Play(MakeLevel(29));
    EXPECT_EQ(GameController::star3Time, 3000);
    EXPECT_EQ(GameController::star2Time, 6000);
    // 31 s are about 3100 hundredths, past the 3000 for three stars and well before the 6000 for
    // two. The strokes add less than a second to that.
    step_seconds(31);  // two stars at level 29
    Stroke({{0, 0}, {0, 1}, {0, 2}});
    Stroke({{1, 0}, {2, 0}, {3, 0}});
    Stroke({{0, 3}, {1, 3}, {2, 3}, {2, 2}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 2}});
    Engine::step_frames(3);
    EXPECT_EQ(game->gamingData().starCount(), 2);
    EXPECT_EQ(prefs::get_int("StarCount:GroupID1LevelID7"), 3);
}

TEST_F(Puzzle, LinkSoundsPingPongAndAReleaseResetsTheIndexOnly) {
    Play(MakeLevel());
    ASSERT_EQ(game->gameAudioSetting.linkAudio.size(), 4u);
    audio::clear_played();
    // Seven cells, then back onto the sixth: eight extensions.
    Stroke({{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {2, 1}}, true);
    std::vector<std::string> heard;
    for (auto& p : audio::played()) heard.push_back(p.clip);
    // The index climbs to the last clip and turns without repeating it: 0, 1, 2, 3, 2, 1, 0, 1.
    // The press on the first cell sounds as well, and so does the step back.
    const std::vector<std::string> want = {"Link01", "Link02", "Link03", "Link04", "Link03", "Link02", "Link01", "Link02"};
    EXPECT_EQ(heard, want);
    Up();
    // After the eighth sound the index was on its way up again, so the direction here is 1 without
    // any reset. The next stroke, which ends on the way down, tells the two cases apart.
    EXPECT_EQ(game->addLatticeCombeID, 0);
    EXPECT_EQ(game->combeSpeed, 1);
    Stroke({{1, 0}, {1, 1}, {2, 1}, {3, 1}}, true);  // 0, 1, 2, 3: the index turns back down
    EXPECT_EQ(game->combeSpeed, -1);
    Up();
    EXPECT_EQ(game->addLatticeCombeID, 0);
    EXPECT_EQ(game->combeSpeed, -1) << "the direction is kept";
}

TEST_F(Puzzle, FewerThanTwoLinkClips) {
    Play(MakeLevel());
    // The clip is copied out first, since the next line replaces the whole list. With a single
    // clip there is no second index to move to, and with none the stroke is silent but must still
    // draw its three cells.
    auto one = game->gameAudioSetting.linkAudio[0];
    game->gameAudioSetting.linkAudio = {one};
    audio::clear_played();
    Stroke({{0, 0}, {0, 1}, {1, 1}, {2, 1}});
    ASSERT_EQ(audio::played().size(), 4u) << "one clip plays on every cell";
    for (auto& p : audio::played()) EXPECT_EQ(p.clip, "Link01");
    game->gameAudioSetting.linkAudio.clear();
    audio::clear_played();
    Stroke({{1, 0}, {2, 0}, {3, 0}});
    EXPECT_TRUE(audio::played().empty());
    EXPECT_EQ(PathOf("B").size(), 3u);
}

TEST_F(Puzzle, CameraByBoardWidth) {
    // The camera is tried on an object of its own, without loading "Game", as Arrange gets the
    // number of columns as an argument.
    GameObject& g = create_object("Camera");
    g.add_component<Camera>();
    Game_Camera* cam = g.add_component<Game_Camera>();
    struct Row { int columns; Vec3 position; float fog_start, fog_end; };
    // Up to 7 columns the view stays the same. Each column beyond that moves the camera by -1 in x
    // and z, by +2 in height, and both fog distances by +2: 10 columns are three beyond, so 8 + 6
    // = 14 high and fog from 15 + 6 = 21.
    for (const Row& r : std::vector<Row>{{4, {-5.6f, 8, -5.6f}, 15, 19}, {7, {-5.6f, 8, -5.6f}, 15, 19},
                                         {8, {-6.6f, 10, -6.6f}, 17, 21}, {10, {-8.6f, 14, -8.6f}, 21, 25}}) {
        cam->is3D = true;
        cam->Arrange(r.columns);
        Vec3 p = g.transform().position();
        EXPECT_NEAR(p.x, r.position.x, 1e-4) << r.columns;
        EXPECT_NEAR(p.y, r.position.y, 1e-4) << r.columns;
        EXPECT_NEAR(p.z, r.position.z, 1e-4) << r.columns;
        EXPECT_FALSE(cam->mainCamera()->orthographic);
        EXPECT_TRUE(render_settings::fog());
        EXPECT_FLOAT_EQ(render_settings::fog_start_distance(), r.fog_start) << r.columns;
        EXPECT_FLOAT_EQ(render_settings::fog_end_distance(), r.fog_end) << r.columns;
        Vec3 e = g.transform().euler_angles();
        EXPECT_NEAR(e.x, 60, 1e-3);
        EXPECT_NEAR(e.y, 45, 1e-3);
    }
    // The flat view looks straight down from a height of 5. A wider board is fitted by the
    // orthographic size, not by moving the camera up.
    for (auto [columns, size] : std::vector<std::pair<int, float>>{{5, 3.0f}, {9, 6.2f}}) {
        cam->is3D = false;
        cam->Arrange(columns);
        EXPECT_TRUE(cam->mainCamera()->orthographic);
        EXPECT_NEAR(cam->mainCamera()->orthographic_size, size, 1e-4) << columns;
        Vec3 p = g.transform().position();
        EXPECT_NEAR(p.y, 5, 1e-4);
        EXPECT_NEAR(g.transform().euler_angles().x, 90, 1e-3);
    }
}

TEST_F(Puzzle, LevelCompleteStarSequences) {
    Play(MakeLevel());
    GameGUI_LevelComplete* panel = GameGUI_LevelComplete::instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->stars.size(), 3u);
    // Lit and dark differ in both red (1 and 0) and alpha (1 and 0.5), so comparing these two
    // channels is enough to tell them apart.
    const Color lit = Color::white(), dark(0, 0, 0, 0.5f);
    struct Row { int stars; std::vector<Color> colors; std::vector<std::string> sounds; };
    const Row rows[] = {
        {1, {lit, dark, dark}, {"Win", "Star_01"}},
        {2, {dark, lit, lit}, {"Win", "Star_01", "Star_02"}},  // the second and third, not the first
        {3, {lit, lit, lit}, {"Win", "Star_01", "Star_02", "Star_03"}},
        {0, {dark, dark, dark}, {"Win"}},
    };
    for (const Row& r : rows) {
        // The panel is hidden first so that Show starts the sequence afresh, and the sounds are
        // cleared after that, so the list holds what this Show played. The star count has to be in
        // place before Show.
        panel->Hide();
        game->gamingData().set_starCount(r.stars);
        audio::clear_played();
        panel->Show();
        // Long enough for the longest row, a win sound followed by three stars.
        step_seconds(1.5);
        for (int i = 0; i < 3; ++i) {
            Color c = panel->stars[static_cast<size_t>(i)]->color;
            EXPECT_EQ(c.r, r.colors[static_cast<size_t>(i)].r) << r.stars << " star(s), image " << i;
            EXPECT_EQ(c.a, r.colors[static_cast<size_t>(i)].a) << r.stars << " star(s), image " << i;
        }
        std::vector<std::string> heard;
        for (auto& p : audio::played()) heard.push_back(p.clip);
        EXPECT_EQ(heard, r.sounds) << r.stars;
    }
}

TEST_F(Puzzle, PlayPanelHidesAStarOnlyAboveALimit) {
    Play(MakeLevel());
    GameGUI_GamingUI* panel = GameGUI_GamingUI::instance();
    ASSERT_TRUE(panel->game_object().active_self());
    // The flag alone stops the clock here. The time scale stays as it is, so frames still update
    // the panel without changing the time set by hand.
    GameController::gamePuased = true;  // the clock is set by hand below
    auto shown = [&] {
        std::vector<bool> out;
        for (auto& s : panel->stars) out.push_back(s->active_self());
        return out;
    };
    // The panel hides a star above the limit, while StarsFor takes it away at the limit. At
    // exactly star3Time, 1000 for this level, three stars show and two are earned; one hundredth
    // later the third disappears.
    game->gamingData().set_gameTime(GameController::star3Time);
    Engine::step_frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true})) << "at the limit all three still show";
    EXPECT_EQ(GameController::StarsFor(GameController::star3Time), 2) << "while the release there earns two";
    game->gamingData().set_gameTime(GameController::star3Time + 1);
    Engine::step_frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    game->gamingData().set_gameTime(GameController::star2Time + 1);
    Engine::step_frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // Back at zero the panel would show three stars if it worked them out anew each frame; it only
    // hides, so one is left.
    game->gamingData().set_gameTime(0);
    Engine::step_frames(1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "never shown again";
}

TEST_F(Puzzle, OneLineObjectPerPairEvenWithoutPointsTintedInItsItemsColour) {
    GameLevel* level = MakeLevel();
    // Set before Play, so the colour is already there when the lines are made from the items.
    items["A"]->itemColor = Color(0.9f, 0.1f, 0.1f, 1);
    Play(level);
    GameLineController* lines = game->lineContorller.get();
    ASSERT_NE(lines, nullptr);
    // One object per pair from the start, with no points until something is drawn, so a line can
    // be looked up by its item before any stroke.
    ASSERT_EQ(lines->lineObjects.size(), 3u);
    for (auto& o : lines->lineObjects) EXPECT_EQ(o.lineRender->position_count(), 0);
    Stroke({{0, 0}, {0, 1}}, true);
    GameLineController::LineObject* a = lines->GetLineObject(items["A"]);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->lineRender->position_count(), 2);
    // The board lies flat: the cell's y becomes the world's z, so cell (0,1) is at (0, 0, 1).
    EXPECT_EQ(a->lineRender->get_position(1), Vec3(0, 0, 1));
    EXPECT_EQ(a->lineRender->material()->get_color("_Color").r, 0.9f);
    EXPECT_EQ(a->lineRender->material()->get_color("_EmissionColor").g, 0.1f);
    // The lines must not share a renderer, or drawing one pair would replace the points of
    // another.
    EXPECT_NE(lines->lineObjects[0].lineRender.get(), lines->lineObjects[1].lineRender.get());
    // The covered cell's dot takes the path's colour.
    EXPECT_EQ(game->LatticeGUIOf(0, 1)->pointSprite->color.r, 0.9f);
    EXPECT_FALSE(game->LatticeGUIOf(0, 1)->crystalShown());
    EXPECT_TRUE(game->LatticeGUIOf(1, 1)->crystalShown());
    Up();
}

TEST_F(Puzzle, BoardAnchorsActOnlyForTheUpperCorners) {
    Play(MakeLevel());
    struct Row { Scene_Anchors::Anchors a; Vec3 at; };
    // The cells of this board run from 0 to 3, so the right corner lands at 4 and the left one at
    // -1, one step outside the board. The other two anchors must leave the object where it was,
    // hence the odd start at (7, 7, 7).
    for (const Row& r : std::vector<Row>{{Scene_Anchors::Anchors::RightUp, {4, 0, 4}},
                                         {Scene_Anchors::Anchors::LeftUp, {-1, 0, 4}},
                                         {Scene_Anchors::Anchors::Bottom, {7, 7, 7}},
                                         {Scene_Anchors::Anchors::Midder, {7, 7, 7}}}) {
        GameObject& g = create_object("Anchor");
        g.transform().set_position({7, 7, 7});
        // The anchor is chosen before the frame is stepped, because the move happens during that
        // frame.
        g.add_component<Scene_Anchors>()->anchors = r.a;
        Engine::step_frames(1);
        EXPECT_EQ(g.transform().position(), r.at) << static_cast<int>(r.a);
    }
}

TEST_F(Puzzle, PausePanelSwitchesStoreAtOnceAndHomeRestoresTheTimeScale) {
    Play(MakeLevel());
    ASSERT_TRUE(ui::click("/GameGUI/GamingUI/Pause"));
    EXPECT_TRUE(GameController::gamePuased);
    Engine::step_frames(1);  // the panel's listeners are set at its start
    ASSERT_TRUE(ui::click("/GameGUI/PuaseUI/Dialog/Music"));
    // The key records that the music is off, so "True" means silence. It is read right after the
    // click, with no frame between, to show that the switch stores at once.
    EXPECT_EQ(prefs::get_string("AudionSetting_MusiceOff"), "True");
    GameGUI_PuaseUI* pause = GameGUI_PuaseUI::instance();
    // The target graphic is held as a more general type; the cast gives null if it is not an
    // image, which the next check catches.
    auto* image = dynamic_cast<ui::Image*>(pause->musicButton->target_graphic.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, pause->musicOffIcon);
    ASSERT_TRUE(ui::click("/GameGUI/PuaseUI/Dialog/Sound"));
    EXPECT_EQ(prefs::get_string("AudionSetting_SoundOff"), "True");
    ASSERT_TRUE(ui::click("/GameGUI/PuaseUI/Dialog/Music"));
    EXPECT_EQ(prefs::get_string("AudionSetting_MusiceOff"), "False");
    EXPECT_EQ(image->sprite, pause->musicOnIcon);
    ASSERT_TRUE(ui::click("/GameGUI/PuaseUI/Dialog/Home"));
    // The time scale and the pause flag are global and would outlast the scene, so leaving through
    // Home has to undo both. Otherwise "Levels" would begin with its time stopped.
    EXPECT_EQ(Time::time_scale(), 1);
    EXPECT_FALSE(GameController::gamePuased);
    step_seconds(1.0);
    EXPECT_EQ(scenes::active().name, "Levels");
}

}  // namespace
