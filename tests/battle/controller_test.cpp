// The battle controller in small worlds: troops, the placement square, placing and erasing through
// grid cells and the pointer, results, rewards, progress, revival, voices and the game speed; the
// enemy army's grid and the level clamp; archers; skin variants; the placement cameras.
#include <cmath>

#include "battle/army.h"
#include "battle/camera.h"
#include "battle/placement.h"
#include "battle/skin_variant.h"
#include "battle_fixture.h"
#include "run_dino.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "shell/services.h"
#include "shell/services/battle_rewards.h"

using namespace eng;
using battle_test::BattleTest;
using battle_test::kFrame;

namespace {

// Shared fixture for the tests that need a running controller. Each test calls make once its
// stored values are in place, then reads the controller through cp, the enemy side through army
// and the grid through cells.
struct ControllerTest : BattleTest {
    CharacterPlacement* cp = nullptr;
    EnemyArmy* army = nullptr;
    // Children of the grid panel in panel order, so the position in this list is the cell index
    // that gridClick takes. It is filled at the end of make.
    std::vector<GameObject*> cells;

    // A battle world: ground, camera, army at (-20, 0, 0), owned units, and the controller. With
    // `phone` a joystick makes it the touch build (grid cells).
    void make(bool phone, int owned_a = 3, int owned_variant = 2) {
        ground();
        GameObject& cam = create_object("Camera");
        cam.set_tag("MainCamera");
        cam.transform().set_position(Vec3(30, 40, 0));
        cam.transform().look_at(Vec3(15, 0, 0));
        cam.add_component<Camera>();
        // The owned counts are stored before the controller exists, because it builds its troop
        // list from them while make runs. A test that wants another stored level or volume at the
        // start must likewise set it before calling make.
        prefs::set_int("zt_a", owned_a);
        prefs::set_int("zt_variant", owned_variant);
        GameObject& a = create_object("Army");
        a.transform().set_position(Vec3(-20, 0, 0));
        army = a.add_component<EnemyArmy>();
        GameObject& canvas = create_object("Canvas");
        canvas.add_component<ui::Canvas>();
        canvas.add_component<ui::RectTransform>();
        if (phone) canvas.add_component<CamJoystick>();
        GameObject& panel = create_object("GridPanel", &canvas.transform());
        panel.add_component<ui::RectTransform>();
        panel.add_component<ui::GridLayout>();
        GameObject& troops = create_object("Troops", &canvas.transform());
        troops.add_component<ui::RectTransform>();
        GameObject& g = create_object("Controller");
        // The object stays inactive until its panel, templates and button parent are assigned, so
        // the controller does not wake with those references still empty.
        g.set_active(false);
        g.add_component<AudioSource>()->play_on_awake = false;
        cp = g.add_component<CharacterPlacement>();
        cp->gridPanel = &panel.transform();
        cp->gridCell = Resources::load<Template>("UI/Cell");
        cp->button = Resources::load<Template>("UI/TroopButton");
        cp->characterPanel = &troops;
        g.set_active(true);
        // One frame lets the army and the controller start. The grid cells are created by the
        // controller, so collecting them earlier would find an empty panel.
        Engine::step(kFrame);
        for (Transform* t : panel.transform().children()) cells.push_back(&t->game_object());
    }
    // The index counts owned kinds, not shop entries: with the default counts 0 is "a" and 1 is
    // "variant", although "b" and "c" exist in the shop. A kind with a stored count of 0 would
    // shift the later ones down.
    int count(int troop) const { return cp->troops[static_cast<size_t>(troop)].Count; }
};

TEST_F(ControllerTest, TroopsAreTheOwnedItemsInShopOrder) {
    // Stored ahead of make, since the troop's Level is read together with its count.
    prefs::set_int("zt_leva", 4);
    make(false, 3, 2);
    ASSERT_EQ(cp->troops.size(), 2u);  // "b" and "c" are not owned
    EXPECT_EQ(cp->troops[0].ShopItemId, "a");
    EXPECT_EQ(cp->troops[0].Count, 3);
    EXPECT_EQ(cp->troops[0].Level, 4);
    EXPECT_EQ(cp->troops[0].buttonImage, "Icons/Small");
    EXPECT_EQ(cp->troops[1].ShopItemId, "variant");
    EXPECT_EQ(cp->troops[1].buttonImage, "Icons/Variant");
    EXPECT_EQ(cp->gridCenter, Vec3(20, 0, 0));
    EXPECT_EQ(cp->gridSize, 4);
    run(0.5);  // the troop buttons appear over buttonEffectTime
    ASSERT_TRUE(cp->troops[1].button);
    // A button is named after its troop's index in the list, and its label shows the remaining
    // count, here 2 for the variant.
    EXPECT_EQ(cp->troops[1].button->name(), "1");
    EXPECT_EQ(cp->troops[1].button->get_component_in_children<ui::Text>(true)->text, "2");
}

TEST_F(ControllerTest, EveryCellMapsToItsPositionAndBack) {
    make(true);
    ASSERT_EQ(cells.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        // Four cells share an x and the z runs fastest. Index 5 is column 5 / 4 = 1 and row 5 % 4
        // = 1, so its centre is x = 14 + 4 = 18 and z = -6 + 4 = -2.
        Vec3 p = cp->index_to_position(i);
        EXPECT_NEAR(p.x, 14 + 4 * (i / 4), 1e-3) << i;
        EXPECT_NEAR(p.z, -6 + 4 * (i % 4), 1e-3) << i;
        EXPECT_EQ(cp->position_to_index(p), i) << i;
        EXPECT_EQ(cells[static_cast<size_t>(i)]->name(), std::to_string(i));
    }
    // The square spans the centre +- 8 on x and z, bounds included.
    EXPECT_TRUE(cp->inside_square(Vec3(12, 0, -8)));
    EXPECT_TRUE(cp->inside_square(Vec3(28, 0, 8)));
    EXPECT_FALSE(cp->inside_square(Vec3(28.1f, 0, 0)));
    EXPECT_FALSE(cp->inside_square(Vec3(20, 0, -8.1f)));
    EXPECT_EQ(cp->position_to_index(Vec3(40, 0, 0)), -1);
    // x 9 lies 3 short of the edge at 12, less than one cell. A division truncated towards zero
    // would turn (9 - 12) / 4 = -0.75 into column 0, so this point tells a real bounds check from
    // plain integer conversion.
    EXPECT_EQ(cp->position_to_index(Vec3(9, 0, 0)), -1);
}

TEST_F(ControllerTest, GridTapsPlaceAndRemoveAndCountsComeBack) {
    make(true);
    // Time for the troop buttons to appear, as their labels are read below.
    run(0.5);
    GameObject* cell = cells[5];
    // The first troop is selected without any call to selectTroop, so this tap places an "a" and
    // takes its count from 3 to 2.
    cp->gridClick(5, cell);
    EXPECT_EQ(count(0), 2);
    ASSERT_EQ(cp->placedUnits.size(), 1u);
    // The icon is the cell's first child and is switched on and off rather than created per tap,
    // so this pointer stays valid for the check after the removal.
    GameObject* icon = &cell->transform().child(0)->game_object();
    EXPECT_TRUE(icon->active_self());
    EXPECT_EQ(icon->get_component<ui::Image>()->sprite, "Icons/Small");
    EXPECT_EQ(cp->troops[0].button->get_component_in_children<ui::Text>(true)->text, "2");
    Unit* u = cp->placedUnits[0]->get_component<Unit>();
    EXPECT_EQ(u->ShopItemId(), "a");
    EXPECT_FALSE(u->enabled());  // at rest until the battle
    EXPECT_NEAR(cp->placedUnits[0]->transform().euler_angles().y, 270, 1e-3);  // rotation -90

    cp->gridClick(5, cell);  // a second tap removes it
    EXPECT_EQ(count(0), 3);
    EXPECT_FALSE(icon->active_self());
    EXPECT_TRUE(cp->placedUnits.empty());
    Engine::step(kFrame);

    // Each unit gives its own troop its count back, also after the selection changed.
    cp->gridClick(0, cells[0]);
    // From here the selected troop differs from the one standing in cell 0. A removal that
    // credited the selection would raise the variant's count instead of that of "a".
    cp->selectTroop(1);
    cp->gridClick(15, cells[15]);
    EXPECT_EQ(count(0), 2);
    EXPECT_EQ(count(1), 1);
    // A tap on an occupied cell removes its unit even though another troop is selected. "a" goes
    // from 2 back to 3 and the variant stays at 1.
    cp->gridClick(0, cells[0]);
    EXPECT_EQ(count(0), 3);
    EXPECT_EQ(count(1), 1);
    // The variant in cell 15 is the one unit left, so clearing brings its count from 1 back to 2
    // and must also hide that cell's icon.
    cp->clear();
    EXPECT_EQ(count(1), 2);
    for (GameObject* c : cells) EXPECT_FALSE(c->transform().child(0)->game_object().active_self());
}

TEST_F(ControllerTest, PointerPlacedUnitsGiveTheirCountsBackOnEraseAndClear) {
    make(false);
    run(0.5);
    // p1 has x 10, short of the square's lower edge at 12, and is still accepted, so placeUnit
    // does not itself hold a unit to the square. The three points are more than 1.5 apart and do
    // not block one another.
    Vec3 p1(10, 0, 3), p2(14, 0, -5), p3(18, 0, 0);
    cp->placeUnit(p1, false, -1);
    cp->placeUnit(p1 + Vec3(0.5f, 0, 0), false, -1);  // within checkRange 1.5 of the first: refused
    cp->selectTroop(1);
    cp->placeUnit(p2, false, -1);
    cp->selectTroop(0);
    cp->placeUnit(p3, false, -1);
    // "a" started at 3 and paid for p1 and p3. The refused attempt cost nothing, otherwise this
    // would be 0.
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(cp->placedUnits.size(), 3u);
    // The variant troop was unwrapped: a free unit at 300 lives.
    GameObject* variant = cp->unitsInRange(p2);
    // The lookup must return the creature itself and not a wrapper around it, because the Unit is
    // read straight from the returned object. Its 300 lives are the base's 200 times the variant's
    // 1.5.
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(variant->get_component<Unit>()->lives, 300);
    EXPECT_EQ(variant->get_component<Unit>()->ShopItemId(), "variant");

    // Troop 0 is selected at this point, yet the count goes back to troop 1, the kind that stood
    // there.
    cp->eraseUnit(p2, false, false, -1);
    EXPECT_EQ(count(1), 2);
    EXPECT_EQ(cp->placedUnits.size(), 2u);
    // Erasing on bare ground must leave counts and list alone, so "a" is still at 1 afterwards.
    cp->eraseUnit(Vec3(0, 0, 30), false, false, -1);  // nothing there
    EXPECT_EQ(count(0), 1);
    cp->clear();
    EXPECT_EQ(count(0), 3);
    EXPECT_TRUE(cp->placedUnits.empty());

    // A troop at 0 places nothing more.
    cp->placeUnit(Vec3(6, 0, 0), false, -1);
    cp->placeUnit(Vec3(6, 0, 4), false, -1);
    cp->placeUnit(Vec3(6, 0, -4), false, -1);
    // This spot is more than 1.5 from the three units just placed, so distance cannot be the
    // reason for the refusal. Only the exhausted count of "a" is left to stop it.
    cp->placeUnit(Vec3(10, 0, -8), false, -1);
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(cp->placedUnits.size(), 3u);
}

TEST_F(ControllerTest, TheDemoUnitNeverBlocksPlacing) {
    make(false);
    run(0.5);
    ASSERT_TRUE(cp->currentDemoCharacter);
    EXPECT_EQ(cp->currentDemoCharacter->name(), "demo");
    Vec3 p(12, 0, 2);
    // The demo is moved onto the very point to be used, distance 0. If range checks counted it, no
    // unit could be placed under the pointer.
    cp->currentDemoCharacter->transform().set_position(p);
    EXPECT_EQ(cp->unitsInRange(p), nullptr);
    cp->placeUnit(p, false, -1);
    EXPECT_EQ(cp->placedUnits.size(), 1u);
    // The variant's demo is unwrapped like a placed one.
    cp->selectTroop(1);
    // The demo for the new selection is looked at after a frame has passed, not directly after
    // selectTroop.
    Engine::step(kFrame);
    ASSERT_TRUE(cp->currentDemoCharacter);
    // The Unit is expected on the demo object itself. On a wrapper that still held its creature
    // this lookup would give null.
    EXPECT_NE(cp->currentDemoCharacter->get_component<Unit>(), nullptr);
}

TEST_F(ControllerTest, WithoutTroopsThereIsNoDemoAndTheCardSaysSo) {
    make(false, 0, 0);
    run(0.5);
    EXPECT_TRUE(cp->troops.empty());
    EXPECT_FALSE(cp->currentDemoCharacter);
    EXPECT_TRUE(log::contains("Nejsou dinosauri"));
}

// Snapping goes to odd coordinates on x and z and leaves the height alone. The results fit 2 *
// round((v - 1) / 2) + 1 with halves rounded to even.
TEST(Snapping, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in, out;
    };
    // Worked through: 2 gives (2 - 1) / 2 = 0.5, rounded to 0, so 1. 4 gives 1.5, rounded to 2, so
    // 5. 6 gives 2.5, also rounded to 2, so 5 again. -2 gives -1.5, rounded to -2, so -3.
    const Case cases[] = {{2, 1}, {3.4f, 3}, {4, 5}, {6, 5}, {1, 1}, {0, 1}, {-2, -3}, {7.2f, 7}};
    for (const Case& c : cases) {
        Vec3 s = CharacterPlacement::snap(Vec3(c.in, 0.37f, c.in));
        EXPECT_FLOAT_EQ(s.x, c.out) << c.in;
        EXPECT_FLOAT_EQ(s.z, c.out) << c.in;
        EXPECT_FLOAT_EQ(s.y, 0.37f);
    }
}

TEST(Results, StarsCoinsBandsAndSpeeds) {
    namespace r = battle::results;
    // Stars follow the share of units left: 6 of 8 is 0.75 and earns three, 5 of 8 and 4 of 8
    // (0.625 and 0.5) earn two, 3 of 8 (0.375) earns one.
    EXPECT_EQ(r::stars(6, 8), 3);
    EXPECT_EQ(r::stars(5, 8), 2);
    EXPECT_EQ(r::stars(3, 8), 1);
    EXPECT_EQ(r::stars(4, 8), 2);
    // The base grows by a tenth for each level, counting from one: 300 at level 0 is 300 * 1.1 =
    // 330, at level 9 it is 300 * 2 = 600 and at level 19 it is 300 * 3 = 900.
    EXPECT_EQ(r::coins(300, 0), 330);
    EXPECT_EQ(r::coins(500, 0), 550);
    EXPECT_EQ(r::coins(300, 9), 600);
    EXPECT_EQ(r::coins(300, 19), 900);
    EXPECT_EQ(r::coins(15, 0), 16);  // 16.5 rounds to the even 16
    EXPECT_EQ(r::coins(25, 0), 28);  // 27.5 rounds to the even 28
    struct Band {
        int level;
        std::array<int, 3> w;
    };
    // Levels are listed at both ends of each band, so a boundary moved by one fails. Each row of
    // three weights adds up to 100.
    const Band bands[] = {{0, {85, 10, 5}},  {10, {85, 10, 5}},  {11, {60, 35, 5}},  {20, {60, 35, 5}},
                          {21, {30, 35, 35}}, {30, {30, 35, 35}}, {31, {20, 35, 45}}, {40, {20, 35, 45}},
                          {41, {20, 20, 60}}, {49, {20, 20, 60}}};
    for (const Band& b : bands) EXPECT_EQ(r::egg_weights(b.level), b.w) << b.level;
    auto three = r::reward_for(3), two = r::reward_for(2), one = r::reward_for(1);
    EXPECT_EQ(std::make_pair(three.coin_min, three.coin_max), std::make_pair(300, 500));
    EXPECT_EQ(std::make_pair(two.coin_min, two.coin_max), std::make_pair(100, 200));
    EXPECT_EQ(std::make_pair(one.coin_min, one.coin_max), std::make_pair(10, 100));
    EXPECT_FLOAT_EQ(three.egg_chance, 0.7f);
    EXPECT_FLOAT_EQ(two.egg_chance, 0.4f);
    EXPECT_FLOAT_EQ(one.egg_chance, 0.1f);
    EXPECT_EQ(std::make_pair(three.egg_min, three.egg_max), std::make_pair(5, 10));
    EXPECT_EQ(std::make_pair(two.egg_min, two.egg_max), std::make_pair(3, 6));
    EXPECT_EQ(std::make_pair(one.egg_min, one.egg_max), std::make_pair(1, 5));
    const float speeds[] = {0, 0.5f, 1, 1.5f, 2};
    // An entry is worth half its index, so entry 3 is 1.5.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(r::speed_for_entry(i), speeds[i]);
    // A negative result marks an entry outside the list. It cannot be confused with entry 0, whose
    // speed really is 0.
    EXPECT_LT(r::speed_for_entry(5), 0);
    EXPECT_LT(r::speed_for_entry(-1), 0);
}

// Adds a shortcut to victory, so that rewards and progress can be tested without a fight being
// played out.
struct VictoryTest : ControllerTest {
    // A started battle with `standing` of `initial` knights left and no enemy: victory in the next frame.
    void win(int level, int standing, int initial) {
        // Bare objects with the tag are enough, because survivors are counted by tag. No Unit
        // component is needed.
        for (int i = 0; i < standing; ++i) create_object("K").set_tag("Knight");
        // Immediate destruction, so that no enemy is found in the frame below. Victory also waits
        // until the army has finished spawning, which is why the tests run 0.2 seconds before they
        // call this.
        for (auto& e : army->spawnedEnemies)
            if (e) destroy_immediate(e.get());
        cp->SetCurrentLevel(level);
        // The starting count is the divisor for the stars. It is set by hand because startBattle,
        // the normal way into a battle, is skipped.
        cp->m_InitialCount = initial;
        cp->battleStarted = true;
        Engine::step(kFrame);
    }
};

TEST_F(VictoryTest, WinningTheStoredLevelAdvancesAndSavesAtOnce) {
    // A store on disk in a fresh directory. The test closes and reopens it, so the values checked
    // at the end come from the file and not from memory.
    std::filesystem::path store = dino_test::fresh_dir("victory") / "prefs.db";
    prefs::open(store);
    make(false);
    run(0.2);
    // Installed after the world has run, just ahead of the win, so the scripted numbers are there
    // for the reward: 300 as the coin base and 0.9 as the egg draw, which is above the three-star
    // chance of 0.7.
    dice.install();
    dice.ints = {300};
    dice.floats = {0.9f};  // no eggs
    win(0, 6, 8);
    EXPECT_FALSE(cp->battleStarted);
    EXPECT_EQ(prefs::get_int("StarCount:GroupID0LevelID0"), 3);
    EXPECT_EQ(prefs::get_int("__level"), 1);
    // Winning level 0 stores 1 under both keys: the current level, and a separate key that carries
    // the new level's number in its name.
    EXPECT_EQ(prefs::get_int("__level1"), 1);
    EXPECT_EQ(prefs::get_int("zt_coins"), 7000 + 330);
    prefs::close();  // a kill right after the win
    prefs::open(store);
    EXPECT_EQ(prefs::get_int("__level"), 1);
    EXPECT_EQ(prefs::get_int("zt_coins"), 7330);
    // Closed before the directory is removed, since an open file can block the deletion on some
    // platforms.
    prefs::close();
    std::filesystem::remove_all(store.parent_path());
}

TEST_F(VictoryTest, AnOlderLevelKeepsTheProgressAndTheBestStars) {
    // The player already stands at level 2 and then replays level 0, so the win must not pull the
    // progress back to 1.
    prefs::set_int("__level", 2);
    prefs::set_int("StarCount:GroupID0LevelID0", 3);
    make(false);
    run(0.2);
    dice.install();
    dice.ints = {10};
    win(0, 3, 8);  // one star
    EXPECT_EQ(prefs::get_int("__level"), 2);
    EXPECT_FALSE(prefs::has_key("__level1"));
    EXPECT_EQ(prefs::get_int("StarCount:GroupID0LevelID0"), 3);  // the best count stays
    // The base draw of 10 at level 0 gives 10 * 1.1 = 11. Coins are paid for a replay even though
    // neither level nor stars change.
    EXPECT_EQ(prefs::get_int("zt_coins"), 7000 + 11);
}

TEST_F(VictoryTest, TheLastLevelDoesNotAdvance) {
    prefs::set_int("__level", 2);
    make(false);
    run(0.2);
    // The test data has three levels, 0 to 2, so there is no level 3 to move on to. The stars are
    // still stored: 5 of 8 makes two. The dice are not scripted here, hence no check on the coins.
    win(2, 5, 8);
    EXPECT_EQ(prefs::get_int("__level"), 2);
    EXPECT_EQ(prefs::get_int("StarCount:GroupID0LevelID2"), 2);
}

// The reward's draws by stars: the coin base is a whole number with both ends of the band included,
// eggs come only with a draw below the band's chance, and their count too includes both ends.
TEST_F(VictoryTest, RewardDrawsCoverEachStarBandAndTheEggChanceIsStrict) {
    struct Case {
        int standing;  // of 8
        float egg_draw;
        std::pair<int, int> coin_ask;  // [lo, hi) asked of the dice
        // Tells whether an egg count should be drawn at all. Where it is false, egg_ask stays
        // empty and is not compared.
        bool eggs;
        std::pair<int, int> egg_ask;
    };
    const Case cases[] = {
        {6, 0.69f, {300, 501}, true, {5, 11}},  {6, 0.7f, {300, 501}, false, {}},
        {4, 0.39f, {100, 201}, true, {3, 7}},   {4, 0.4f, {100, 201}, false, {}},
        {3, 0.09f, {10, 101}, true, {1, 6}},    {3, 0.1f, {10, 101}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.standing) + " standing, egg draw " + std::to_string(c.egg_draw));
        // The fixture is taken down and set up again by hand, so each case starts from a fresh
        // world and fresh stored values. Without it the coins and stars of one win would carry
        // over into the next.
        TearDown();
        SetUp();
        make(false);
        run(0.2);
        dice.install();
        dice.floats = {c.egg_draw};
        // Emptied last, so the recorded questions are those of the reward itself: the coin base
        // first, then the egg count if there is one.
        dice.int_asks.clear();
        win(0, c.standing, 8);
        ASSERT_GE(dice.int_asks.size(), 1u);
        EXPECT_EQ(dice.int_asks[0], c.coin_ask);
        if (c.eggs) {
            ASSERT_GE(dice.int_asks.size(), 2u);
            EXPECT_EQ(dice.int_asks[1], c.egg_ask);
        } else {
            // Exactly one question means the egg count was not even drawn.
            EXPECT_EQ(dice.int_asks.size(), 1u);
        }
    }
}

// The balance bar: before the battle it falls 0.5 a second without the player's units; in the
// battle it moves 0.1 a second towards the share of the player's units and stops there.
TEST_F(ControllerTest, BalanceBarMovesAtItsRatesTowardsTheShareOfKnights) {
    make(false);
    GameObject& bar = create_object("Balance");
    auto* image = bar.add_component<ui::Image>();
    image->set_fill_amount(0.5f);
    cp->battleIndicator = image;
    // Anything carrying the player's tag is removed, so the bar has no player share to hold it up
    // and must fall.
    for (GameObject* k : find_all_with_tag("Knight")) destroy_immediate(k);
    ASSERT_FALSE(find_all_with_tag("Enemy").empty());
    run(0.4);
    // 0.5 - 0.5 * 0.4 = 0.3, with some room for frame steps.
    EXPECT_NEAR(image->fill_amount, 0.3f, 0.011f);
    for (int i = 0; i < 3; ++i) create_object("K").set_tag("Knight");
    int e = static_cast<int>(find_all_with_tag("Enemy").size());
    // Level 0 brings four enemies, so the share is 3 / 7, about 0.43.
    float share = 3.0f / static_cast<float>(3 + e);
    ASSERT_GT(share, 0.4f);  // so the bar rises for the whole of the next second
    cp->battleStarted = true;
    run(1.0);
    // The bar starts from about 0.3 and gains 0.1 in one second. It has not yet reached the share,
    // so this measures the rate and not the end point.
    EXPECT_NEAR(image->fill_amount, 0.4f, 0.004f);
    // Far longer than the remaining 0.03 needs, so a bar that overshot or swung around its target
    // would show here.
    run(10);
    EXPECT_NEAR(image->fill_amount, share, 1e-4f);
}

TEST_F(ControllerTest, RevivalPaysOncePerBattleAndKeepsTheTable) {
    make(false, 1, 0);
    // The losses are kept in static tables and recorded without a fight. One owned "a" plus two
    // losses should give 3, and no owned variant plus one loss should give 1.
    CharacterPlacement::AddDeathToStats("a", "Icons/Small");
    CharacterPlacement::AddDeathToStats("a", "Icons/Small");
    CharacterPlacement::AddDeathToStats("variant", "Icons/Variant");
    cp->ReviveDinos();
    EXPECT_EQ(prefs::get_int("zt_a"), 3);
    EXPECT_EQ(prefs::get_int("zt_variant"), 1);
    cp->ReviveDinos();
    EXPECT_EQ(prefs::get_int("zt_a"), 3);
    EXPECT_TRUE(log::contains("ReviveDinos"));
    // Both kinds are still listed after the payment. The once-per-battle rule therefore has to
    // rest on something other than an emptied table.
    EXPECT_EQ(CharacterPlacement::s_CasualtiesById.size(), 2u);
}

TEST_F(ControllerTest, TheAdvertsRewardsReachTheEconomyAndTheBattle) {
    make(false, 1, 0);
    shell::BattleRewards& rewards = shell::service<shell::BattleRewards>();
    rewards.add_coins(500);
    EXPECT_EQ(prefs::get_int("zt_coins"), 7500);
    // 7500 - 9000 would be -1500, and the balance stops at 0.
    rewards.add_coins(-9000);  // never below 0
    EXPECT_EQ(prefs::get_int("zt_coins"), 0);
    CharacterPlacement::AddDeathToStats("a", "Icons/Small");
    EXPECT_TRUE(rewards.revive_dinos());
    EXPECT_EQ(prefs::get_int("zt_a"), 2);
    // The return value tells the caller whether anything was paid, so a second call reports false
    // and leaves the count at 2.
    EXPECT_FALSE(rewards.revive_dinos());  // once per battle
    EXPECT_EQ(prefs::get_int("zt_a"), 2);
    rewards.set_play_count(4);
    EXPECT_EQ(rewards.play_count(), 4);
    EXPECT_EQ(prefs::get_int("ztPlayCount"), 4);
    // The service outlives the controller. With the controller gone it must report false and not
    // reach for a destroyed object.
    eng::destroy_immediate(&cp->game_object());
    EXPECT_FALSE(rewards.revive_dinos());  // no battle in the scene
}

TEST_F(ControllerTest, KindsSharingAnIconKeepTheirOwnLosses) {
    make(false, 0, 0);
    CharacterPlacement::AddDeathToStats("a", "Icons/Same");
    CharacterPlacement::AddDeathToStats("variant", "Icons/Same");
    // One table merges losses by icon, so two kinds with the same picture become a single entry
    // with the count 2. Revival has to use the table kept by id, as the merged entry cannot tell
    // that each kind lost one.
    ASSERT_EQ(CharacterPlacement::s_Casualties.size(), 1u);
    EXPECT_EQ(CharacterPlacement::s_Casualties[0].second, 2);
    cp->ReviveDinos();
    EXPECT_EQ(prefs::get_int("zt_a"), 1);
    EXPECT_EQ(prefs::get_int("zt_variant"), 1);
}

TEST_F(ControllerTest, EveryFifthKillPlaysTheNextVoice) {
    make(false);
    for (int i = 0; i < 3; ++i) cp->KillVoiceMessages.push_back(AudioClip::make("voice" + std::to_string(i), 1));
    audio::clear_played();
    std::vector<std::string> heard;
    for (int k = 1; k <= 15; ++k) {
        // The voice index is the number of kills divided by five: kill 5 plays entry 1, kill 10
        // entry 2, and kill 15 asks for entry 3, which a list of three does not have.
        cp->OnEnemyKilled();
        for (auto& p : audio::played()) heard.push_back(p.clip);
        // Emptied after each kill, so a clip is not collected twice.
        audio::clear_played();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"voice1", "voice2"}));  // entry 0 never; 15th has no entry 3
}

TEST_F(ControllerTest, SpeedEntriesSetTheTimeScaleAndMuteAtZero) {
    make(false);
    cp->setSpeed(0);
    EXPECT_FLOAT_EQ(Time::time_scale(), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    cp->setSpeed(4);
    EXPECT_FLOAT_EQ(Time::time_scale(), 2);
    EXPECT_FLOAT_EQ(CharacterPlacement::TimeScale, 2);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    // Entry 7 is outside the list, so the request is ignored and the speed stays at 2.
    cp->setSpeed(7);
    EXPECT_FLOAT_EQ(Time::time_scale(), 2);
    // Destroying the controller puts the time scale and its static copy back to 1. Both outlive
    // the object, so the next scene would otherwise start at double speed.
    destroy_immediate(&cp->game_object());
    EXPECT_FLOAT_EQ(Time::time_scale(), 1);
    EXPECT_FLOAT_EQ(CharacterPlacement::TimeScale, 1);
}

TEST_F(ControllerTest, RunningSpeedsGiveTheListenerTheStoredVolume) {
    make(false);
    struct Case { bool stored; float volume; int entry; float heard; };
    // In order: nothing stored means full volume, a stored 0 stays silent and is not mistaken for
    // a missing value, a stored 0.4 is heard at double speed, and entry 0 mutes whatever is
    // stored.
    for (Case c : {Case{false, 0, 2, 1}, Case{true, 0, 2, 0}, Case{true, 0.4f, 4, 0.4f}, Case{true, 0.4f, 0, 0}}) {
        if (c.stored) prefs::set_float("volume", c.volume);
        else prefs::delete_key("volume");
        cp->setSpeed(c.entry);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.heard) << c.stored << " " << c.volume << " " << c.entry;
    }
}

TEST_F(ControllerTest, AStartWithoutUnitsIsADefeatAndRetryNeedsOwnedUnits) {
    make(false, 0, 0);
    GameObject& retry = create_object("Retry");
    cp->RetryButton = retry.add_component<ui::Button>();
    cp->startBattle();
    // The attempt counts as a play although it is lost straight away.
    EXPECT_EQ(prefs::get_int("ztPlayCount"), 1);
    // The defeat is settled in the frame after the start, not inside startBattle.
    Engine::step(kFrame);
    EXPECT_FALSE(cp->battleStarted);
    EXPECT_FALSE(cp->RetryButton->interactable);
}

// ---------------------------------------------------------------------------------------------
// The army

TEST_F(ControllerTest, TheArmySpawnsItsGridInOrderAndSkipsEmptyCells) {
    make(false);
    run(0.2);
    // Level 0: 3 x 3 with entries at cells 0, 2, 4 and 8; CellSize 4; the army at (-20, 0, 0).
    ASSERT_EQ(army->spawnedEnemies.size(), 4u);
    // Cells run row by row, and each offset is x = 6 - 4 * row, z = 6 - 4 * column. Cell 2 is row
    // 0, column 2: offset (6, -2), so it stands at (-14, -2). Cell 8 is row 2, column 2: offset
    // (-2, -2), so (-22, -2).
    const Vec3 expected[] = {{-14, 0, 6}, {-14, 0, -2}, {-18, 0, 2}, {-22, 0, -2}};
    for (size_t i = 0; i < 4; ++i) {
        GameObject* e = army->spawnedEnemies[i].get();
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->transform().position().x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(e->transform().position().z, expected[i].z, 1e-3) << i;
        EXPECT_EQ(e->tag(), "Enemy");
        EXPECT_EQ(e->get_component<Unit>()->attackTag, "Knight");
        EXPECT_FALSE(e->get_component<Unit>()->enabled());
        // The enemies face 90 degrees and the player's placed units 270, so the two sides are
        // turned towards each other.
        EXPECT_NEAR(e->transform().euler_angles().y, 90, 1e-3);
    }
    EXPECT_EQ(EnemyArmy::cell_offset(3, 4, 0, 0), Vec3(6, 0, 6));
    EXPECT_EQ(EnemyArmy::cell_offset(3, 4, 2, 1), Vec3(-2, 0, 2));
}

TEST_F(ControllerTest, AStoredLevelPastTheLastIsClampedAndStoredBack) {
    // The three levels are numbered 0 to 2, so 99 becomes 2. The army is checked as well, because
    // both sides have to agree on the level.
    prefs::set_int("__level", 99);
    make(false);
    EXPECT_EQ(cp->CurrentLevel(), 2);
    EXPECT_EQ(prefs::get_int("__level"), 2);
    EXPECT_EQ(army->level(), 2);
}

TEST_F(ControllerTest, ANegativeStoredLevelReadsZero) {
    prefs::set_int("__level", -4);
    make(false);
    EXPECT_EQ(cp->CurrentLevel(), 0);
    EXPECT_TRUE(log::contains("__level"));
}

TEST_F(ControllerTest, EnemiesSpawnedAfterTheStartWakeAndVictoryWaitsForTheWholeArmy) {
    // This changes the shared asset the army loads, so it must come before make. One second now
    // lies between two enemies.
    Resources::load<LevelData>("Level data")->spawnDelay = 1;
    make(false);
    // A unit of the player's is needed, because a start without one is a defeat at once.
    cp->placeUnit(Vec3(10, 0, 0), false, -1);
    run(0.1);
    ASSERT_EQ(army->spawnedEnemies.size(), 1u);
    // Kill the first enemy at once: the army is still coming, so no victory yet.
    cp->startBattle();
    destroy_immediate(army->spawnedEnemies[0].get());
    // Still short of the second enemy's arrival, so the field holds no enemy while the battle
    // runs. Checking living enemies alone would end it here with a victory.
    run(0.5);
    EXPECT_TRUE(cp->battleStarted);
    run(1.0);
    ASSERT_GE(army->spawnedEnemies.size(), 2u);
    // Before a battle, spawned enemies rest with their Unit disabled. One that arrives after the
    // start must be enabled on arrival, as the start that wakes the others has already passed.
    EXPECT_TRUE(army->spawnedEnemies[1]->get_component<Unit>()->enabled());  // awake at once
}

TEST(ArcherForce, DistanceAndHeightGiveTheForce) {
    // The results fit y = 12 * distance + 45 * height and z = 55 * distance. For 10 and 2 that is
    // 120 + 90 = 210 and 550, and for 4 and -1 it is 48 - 45 = 3 and 220.
    EXPECT_EQ(Archer::ArrowForce(10, 2), Vec3(0, 210, 550));
    EXPECT_EQ(Archer::ArrowForce(0, 0), Vec3(0, 0, 0));
    EXPECT_EQ(Archer::ArrowForce(4, -1), Vec3(0, 3, 220));
}

TEST_F(BattleTest, ArrowsStickInTheOtherSideOnly) {
    GameObject& owner = create_object("Archer");
    owner.set_tag("Knight");
    GameObject& arrow = place("Units/Arrow", Vec3());
    // The arrow takes its side from the owner's tag, here "Knight".
    arrow.get_component<Arrow>()->arrowOwner = &owner;
    Engine::step(kFrame);
    GameObject& friendly = create_object("Friend");
    friendly.set_tag("Knight");
    auto* fc = friendly.add_component<BoxCollider>();
    GameObject& foe = create_object("Foe");
    foe.set_tag("Enemy");
    auto* ec = foe.add_component<BoxCollider>();
    // The trigger is called directly, so the test does not depend on physics bringing the bodies
    // together. An arrow that meets its own side stays unattached.
    arrow.get_component<Arrow>()->on_trigger_enter(*fc);
    EXPECT_EQ(arrow.transform().parent(), nullptr);
    arrow.get_component<Arrow>()->on_trigger_enter(*ec);
    EXPECT_EQ(arrow.transform().parent(), &foe.transform());
    // Kinematic, so physics no longer moves it and it follows the body it hangs on.
    EXPECT_TRUE(arrow.get_component<Rigidbody>()->is_kinematic());
    run(5.1);
    // The foe's children are checked instead of the arrow, because the reference to the arrow must
    // not be used once it is destroyed.
    EXPECT_TRUE(foe.transform().children().empty());  // gone after 5 s
}

// ---------------------------------------------------------------------------------------------
// Skin variants

TEST_F(BattleTest, AVariantScalesItsCreatureAndTheBaseKeepsItsValues) {
    GameObject& wrapper = place("Units/Variant", Vec3());
    auto* v = wrapper.get_component<CloneDinoWithDifferentSkin>();
    // The creature exists as soon as the wrapper is placed, without a frame in between.
    ASSERT_TRUE(v->m_DinoInstance);
    Unit* u = v->m_DinoInstance->get_component<Unit>();
    EXPECT_FLOAT_EQ(u->lives, 300);      // 200 x 1.5
    EXPECT_FLOAT_EQ(u->minDamage, 20);   // 10 x 2
    EXPECT_FLOAT_EQ(u->maxDamage, 20);   // factor 1
    EXPECT_EQ(u->AttackAbilities, (std::vector<Unit::AttackAbilityType>{Unit::AttackAbilityType::CriticalAttack}));
    EXPECT_EQ(u->DefenseAbilities, (std::vector<Unit::DefenseAbilityType>{Unit::DefenseAbilityType::AttackDiversion}));
    EXPECT_FALSE(u->AttackSpeedAura);  // the base carries one; AttackAura false switches it off
    // Placed after the variant, to show that the factors went into the variant's own copy and not
    // into the template both come from.
    GameObject& base = place("Units/Small", Vec3(5, 0, 0));
    EXPECT_FLOAT_EQ(base.get_component<Unit>()->lives, 200);
    EXPECT_TRUE(base.get_component<Unit>()->AttackSpeedAura);
    // The card looks through the wrapper to the template: base values.
    Unit* card = Unit::GetUnit(&wrapper);
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->lives, 200);
    EXPECT_EQ(card->GetDescription(0),
              "Level: 1 / 10\r\nDamage: 10 - 20 \r\nLives: 200\r\nSpeed: Medium\r\nArmor: Normal\r\nAttack: Normal\r\n");
    // The argument counts levels from 0 and the text from 1. Damage gains a tenth per level: 10 *
    // 1.9 = 19 and 20 * 1.9 = 38. Lives do not grow.
    EXPECT_EQ(card->GetDescription(9),
              "Level: 10 / 10\r\nDamage: 19 - 38 \r\nLives: 200\r\nSpeed: Medium\r\nArmor: Normal\r\nAttack: Normal\r\n");
    // A level past the table is shown as the last one.
    EXPECT_EQ(card->GetDescription(12).substr(0, 14), "Level: 10 / 10");
    EXPECT_EQ(card->GetAbilitiesDescription(0), "Attack Diversion\nAttack Speed Aura\n");
    // Disabling a wrapped variant destroys its creature; enabling makes a fresh one.
    Ref<GameObject> first = v->m_DinoInstance;
    wrapper.set_active(false);
    // The creature is gone after the next frame, while enabling below makes its replacement at
    // once.
    Engine::step(kFrame);
    EXPECT_FALSE(first);
    wrapper.set_active(true);
    ASSERT_TRUE(v->m_DinoInstance);
    EXPECT_FALSE(v->m_DinoInstance == first);
}

TEST_F(BattleTest, AVariantWearsItsSkin) {
    GameObject& wrapper = place("Units/Variant", Vec3());
    GameObject* creature = wrapper.get_component<CloneDinoWithDifferentSkin>()->m_DinoInstance.get();
    ASSERT_NE(creature, nullptr);
    auto* r = creature->transform().find("Body")->game_object().get_component<Renderer>();
    EXPECT_EQ(r->shared_material()->name, "Materials/Small Gold");
    GameObject& base = place("Units/Small", Vec3(4, 0, 0));
    // The base keeps its own material after the variant was dressed, so the skin is not written
    // into anything the two share.
    EXPECT_EQ(base.transform().find("Body")->game_object().get_component<Renderer>()->shared_material()->name,
              "Materials/Small");
}

// ---------------------------------------------------------------------------------------------
// Cameras

TEST(CamJoystickRules, DeflectionIsNormalised) {
    // The point is relative to the pivot and the centre of the rectangle is rest. With the pivot
    // at the corner, (100, 100) is one unit right and one up, and dividing by the length gives
    // 0.7071 on each axis. Screen height becomes z.
    Vec3 d = CamJoystick::deflection(Vec2(100, 100), Vec2(100, 100), Vec2(0, 0));  // full right and up
    EXPECT_NEAR(d.x, 0.7071f, 1e-3);
    EXPECT_NEAR(d.z, 0.7071f, 1e-3);
    Vec3 c = CamJoystick::deflection(Vec2(50, 50), Vec2(100, 100), Vec2(0, 0));
    EXPECT_NEAR(c.magnitude(), 0, 1e-5);
    // With the pivot on the right edge, x -100 is the left edge, so the deflection is -1.
    Vec3 r = CamJoystick::deflection(Vec2(-100, 50), Vec2(100, 100), Vec2(1, 0));  // pivot x 1
    EXPECT_NEAR(r.x, -1, 1e-5);
}

TEST_F(BattleTest, JoystickMovesTheRigWithinItsBoundsAndPinchZoomStopsAt15) {
    GameObject& rig = create_object("Rig");
    GameObject& cam = create_object("Camera", &rig.transform());
    cam.set_tag("MainCamera");
    auto* camera = cam.add_component<Camera>();
    // Just above the zoom limit of 15, so that the pinch below reaches it.
    camera->field_of_view = 16;
    GameObject& j = create_object("Joystick");
    auto* js = j.add_component<CamJoystick>();
    js->sensitivity = 10;
    js->MinX = -3;
    js->MaxX = 3;
    js->MinZ = -2;
    js->MaxZ = 2;
    Engine::step(kFrame);
    // The joystick moves the main camera's parent, not the camera itself.
    ASSERT_EQ(js->cameraController.get(), &rig.transform());
    js->direction = Vec3(0.7071f, 0, 0.7071f);
    // 10 * 0.7071 * 0.1 = 0.7071 on each axis, with the sign reversed.
    Engine::step(0.1f);
    EXPECT_NEAR(rig.transform().position().x, -0.7071f, 1e-2);  // x -sensitivity per second
    EXPECT_NEAR(rig.transform().position().z, -0.7071f, 1e-2);
    // Two more seconds would carry the rig about 14 further, so it is the bounds that hold it at
    // -3 and -2.
    run(2);
    EXPECT_FLOAT_EQ(rig.transform().position().x, -3);
    EXPECT_FLOAT_EQ(rig.transform().position().z, -2);
    // Two fingers moving apart zoom in until the field of view is no longer above 15.
    js->zoomSpeed = 100;
    // Released, so the rig does not move on during the pinch.
    js->direction = Vec3();
    float spread = 100;
    for (int i = 0; i < 30; ++i) {
        input::TouchPoint f[2] = {{0, Vec2(500 - spread, 300)}, {1, Vec2(500 + spread, 300)}};
        input::set_touches(f);
        Engine::step(kFrame);
        // Each finger moves 10 outwards, so the gap grows by 20 a frame.
        spread += 10;
    }
    EXPECT_LE(camera->field_of_view, 15);
    // The fingers go on spreading after the limit is reached, and the view must not keep narrowing
    // with them.
    EXPECT_GT(camera->field_of_view, 13);
}

TEST_F(BattleTest, DesktopKeysIdleWhileTheGridShowsAndBeforeTheSettingsRan) {
    auto ctrl = AnimatorController::from_json(
        json::parse(R"({"kind": "animator", "name": "Grid", "parameters": [{"name": "show", "type": "bool"}],
                        "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1}]}]})"),
        "Grid");
    GameObject& g = create_object("Controller");
    // Inactive until the grid's animator is assigned, as the controller should wake with it.
    g.set_active(false);
    auto* cp = g.add_component<CharacterPlacement>();
    GameObject& gridView = create_object("Grid");
    auto* an = gridView.add_component<Animator>();
    an->set_controller(ctrl);
    cp->grid = an;
    g.set_active(true);
    GameObject& cam = create_object("Camera");
    auto* cc = cam.add_component<CamController>();
    Engine::step(kFrame);
    // The speed is static and shared by the desktop cameras, and 0 stands for not yet set.
    CamController::movespeed = 0;  // the settings screen has not run
    input::set_key("d", true);
    run(0.5);
    EXPECT_FLOAT_EQ(cam.transform().position().x, 0);
    CamController::movespeed = 10;
    an->set_bool("show", true);
    run(0.5);
    EXPECT_FLOAT_EQ(cam.transform().position().x, 0);  // grid shown: keys idle
    an->set_bool("show", false);
    // Scaled time now stands still, so the movement below can come only from unscaled time.
    Time::set_time_scale(0);
    run(0.5);
    EXPECT_GT(cam.transform().position().x, 1);  // moves even while the game is paused
    // The key, the speed and the time scale are global and would leak into later tests.
    input::set_key("d", false);
    CamController::movespeed = 0;
    Time::set_time_scale(1);
    (void)cc;
}

}  // namespace

namespace {

TEST_F(BattleTest, TheJoystickTakesPointerDownDragAndUp) {
    GameObject& canvas = create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    canvas.add_component<ui::RectTransform>()->size_delta = Vec2(1280, 720);
    GameObject& j = create_object("Joystick", &canvas.transform());
    auto* rt = j.add_component<ui::RectTransform>();
    rt->pivot = Vec2(0, 0);
    rt->size_delta = Vec2(200, 200);
    auto* img = j.add_component<ui::Image>();
    auto* js = j.add_component<CamJoystick>();
    js->background = img;
    Engine::step(kFrame);
    Rect r = rt->screen_rect();
    input::pointer(r.x + r.width / 2, r.y + r.height / 2, input::PointerPhase::Down);
    // A pointer event takes effect in the frame that follows, so each phase is given its own step.
    Engine::step(kFrame);
    EXPECT_TRUE(js->joystick);
    EXPECT_NEAR(js->direction.magnitude(), 0, 1e-4);  // the middle of a rectangle pivoted at its corner
    input::pointer(r.x + r.width, r.y + r.height, input::PointerPhase::Move);
    Engine::step(kFrame);
    EXPECT_NEAR(js->direction.x, 0.7071f, 1e-3);  // dragged to the upper right: normalised
    EXPECT_NEAR(js->direction.z, 0.7071f, 1e-3);
    input::pointer(r.x + r.width, r.y + r.height, input::PointerPhase::Up);
    Engine::step(kFrame);
    EXPECT_FALSE(js->joystick);
    // Letting go must clear the direction too, or the rig would go on drifting.
    EXPECT_EQ(js->direction, Vec3());
}

}  // namespace

namespace {

TEST_F(BattleTest, BadLevelDataIsMendedWhereItIsRead) {
    auto d = Resources::load<LevelData>("Bad/Short");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CellSize, 1);
    // A size of 0 or below is raised to 1, so that grid arithmetic has at least one cell to work
    // with.
    EXPECT_EQ(d->gridSize, 1);
    ASSERT_EQ(d->levels.size(), 2u);
    ASSERT_EQ(d->levels[0].units.size(), 9u);  // padded with empty cells
    EXPECT_TRUE(d->levels[0].units[0]);
    // The entry is emptied and not removed, which keeps the later entries in their cells.
    EXPECT_FALSE(d->levels[0].units[1]);  // its template carries no unit
    for (size_t k = 2; k < 9; ++k) EXPECT_FALSE(d->levels[0].units[k]);
    EXPECT_EQ(d->levels[1].gridSize, 1);
    EXPECT_EQ(d->levels[1].units.size(), 1u);
    // Each mend leaves a message naming the bad value, so broken data can still be found although
    // the game runs on.
    for (const char* said : {"CellSize 0", "gridSize -2", "level 0: 3 entries for 9 cells", "entry 1 (Units/Plain)",
                             "level 1: gridSize 0"})
        EXPECT_TRUE(log::contains(said)) << said;
    auto empty = Resources::load<LevelData>("Bad/Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->levels.empty());
    EXPECT_TRUE(log::contains("no levels"));
}

TEST_F(BattleTest, AnArmyWithoutLevelsSpawnsNothingAndStoresNothing) {
    auto empty = Resources::load<LevelData>("Bad/Empty");
    auto real = Resources::load<LevelData>("Level data");
    *real = *empty;  // the cached asset the army loads
    ground();
    GameObject& a = create_object("Army");
    auto* army = a.add_component<EnemyArmy>();
    run(0.5);
    EXPECT_TRUE(army->spawnedEnemies.empty());
    // An army with nothing to spawn must count as finished, since a victory waits for that.
    EXPECT_TRUE(army->finishedSpawning());
    // The last level would be 0 - 1 = -1 here, so clamping the stored level and writing it back
    // would store a bad value.
    EXPECT_FALSE(prefs::has_key("__level"));
}

TEST_F(BattleTest, ArmourStrengthOutsideTheTableIsClamped) {
    Unit& u = bare_unit("Knight");
    // A tag nobody carries, so the unit finds no target while it runs.
    u.attackTag = "Nobody";
    // Set before the unit is enabled. The value is brought down to 10 once it runs, and the
    // message keeps the original 14.
    u.ArmorStrength = 14;
    u.set_enabled(true);
    Engine::step(kFrame);
    EXPECT_EQ(u.ArmorStrength, 10);
    EXPECT_TRUE(log::contains("ArmorStrength 14"));
}

}  // namespace
