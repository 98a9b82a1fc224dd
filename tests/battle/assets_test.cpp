// The committed battle assets: shop items, the level data and the battle scene, loaded as the game
// loads them.
#include <set>

#include "battle/army.h"
#include "battle/placement.h"
#include "battle/unit.h"
#include "battle_fixture.h"
#include "platform/template_values.h"
#include "platform/physics.h"
#include "platform/ui.h"

using namespace eng;

namespace {

// Runs the shipped assets through the same loaders the game uses and checks rules that hold across
// them, such as price order, grid sizes and army strength. The base SetUp points the asset root at
// the test folder, so the switch to the real assets has to follow it. The resource and shop item
// caches are then cleared again, so no entry cached under the test root is served in its place.
// The last test loads a whole scene and checks the objects it builds.
struct GameAssets : battle_test::BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        Resources::set_root(DINO_SOURCE_ASSETS);
        Resources::clear_cache();
        ShopItem::ResetCache();
    }
};

TEST_F(GameAssets, ShopItemsCoverEveryTierWithRisingPrices) {
    const auto& items = ShopItem::GetAll();
    ASSERT_GE(items.size(), 16u);
    std::set<std::string> ids;
    // The starting values are sentinels: a tier without items keeps a maximum of 0 and fails the
    // first loop below.
    int max_price[4] = {0, 0, 0, 0}, min_price[4] = {1 << 30, 1 << 30, 1 << 30, 1 << 30};
    for (auto& i : items) {
        EXPECT_TRUE(ids.insert(i->Id).second) << i->Id;
        // Fatal checks, because Tier indexes the four-slot arrays just below.
        ASSERT_GE(i->Tier, 0);
        ASSERT_LE(i->Tier, 3);
        max_price[i->Tier] = std::max(max_price[i->Tier], i->Price);
        min_price[i->Tier] = std::min(min_price[i->Tier], i->Price);
        ASSERT_TRUE(i->Prefab) << i->Id;
    }
    for (int t = 0; t < 4; ++t) EXPECT_GT(max_price[t], 0) << "no item of tier " << t;
    // Tiers may not overlap: the cheapest item of a tier must cost more than the dearest one of
    // the tier before.
    for (int t = 1; t < 4; ++t) EXPECT_GT(min_price[t], max_price[t - 1]) << "tier " << t;
    EXPECT_FALSE(log::contains("left out"));
}

TEST_F(GameAssets, LevelDataHasTheSettingsAndFiftyLevels) {
    auto d = LevelData::Load();
    EXPECT_EQ(d->CellSize, 4);
    EXPECT_LT(d->checkRange, static_cast<float>(d->CellSize));
    EXPECT_GT(d->checkRange, 0);
    EXPECT_GE(d->gridSize, 1);
    EXPECT_FALSE(d->snappingKey.empty());
    ASSERT_EQ(d->levels.size(), 50u);
    EXPECT_EQ(d->levels[0].gridSize, 3);
    int last = 0;
    for (size_t i = 0; i < d->levels.size(); ++i) {
        const EnemyArmyLevel& l = d->levels[i];
        EXPECT_EQ(l.scene, "Forest");
        // Grids may stay the same size from one level to the next but never shrink.
        EXPECT_GE(l.gridSize, last) << i;
        last = l.gridSize;
        // One slot per cell, with null for an empty one: the 3 x 3 grid of the first level needs 9
        // entries.
        EXPECT_EQ(l.units.size(), static_cast<size_t>(l.gridSize * l.gridSize)) << i;
        int n = 0;
        for (auto& u : l.units) n += u != nullptr;
        EXPECT_GT(n, 0) << i;
    }
    EXPECT_FALSE(log::contains("Level data:"));
}

TEST_F(GameAssets, TheFirstLevelCanBeBoughtAgainstWithTheStartingCoins) {
    // Lives times mean damage of the first army, against what 7000 coins buy of the cheapest kind.
    auto d = LevelData::Load();
    double enemy = 0;
    for (auto& t : d->levels[0].units)
        if (t) {
            auto u = read_template_component<Unit>(*t);
            ASSERT_NE(u, nullptr);
            // Strength is lives times mean damage, so 100 lives with damage 10 to 10 count 1000.
            enemy += u->lives * (u->minDamage + u->maxDamage) / 2;
        }
    double best = 0;
    for (auto& i : ShopItem::GetAll()) {
        auto u = read_template_component<Unit>(*i->Prefab);
        if (!u) continue;
        // Whole copies only, capped by MaxCount: at a price of 300, 7000 coins pay for 23.
        int copies = std::min(i->MaxCount, 7000 / i->Price);
        best = std::max(best, static_cast<double>(copies) * u->lives * (u->minDamage + u->maxDamage) / 2);
    }
    // The best purchase of a single kind must be more than twice as strong as the enemy, which
    // leaves a margin for luck and placement.
    EXPECT_GT(best, 2 * enemy);
}

TEST_F(GameAssets, ForestBuildsTroopsGridAndArmy) {
    // Stored before the scene loads; the two entries must come back as two troops, raptor first.
    prefs::set_int("zt_raptor", 3);
    prefs::set_int("zt_carno", 2);
    ASSERT_TRUE(scenes::load_now("Forest"));
    run(1.0);
    EXPECT_EQ(scenes::asset_errors(), 0);
    CharacterPlacement* cp = CharacterPlacement::Instance();
    ASSERT_NE(cp, nullptr);
    EXPECT_TRUE(cp->mobile);
    ASSERT_EQ(cp->troops.size(), 2u);
    EXPECT_EQ(cp->troops[0].ShopItemId, "raptor");
    EXPECT_EQ(cp->gridSize, 6);
    EXPECT_EQ(cp->gridCenter, Vec3(14, 0, 0));
    GameObject* panel = ui::object_at("/UI/GridView/GridPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform().child_count(), 37);  // 36 cells and the arrow behind them
    // Every cell of the committed level data maps to its position and back.
    for (int i = 0; i < 36; ++i) {
        Vec3 p = cp->index_to_position(i);
        EXPECT_GT(p.x, 0) << i;
        EXPECT_EQ(cp->position_to_index(p), i) << i;
    }
    auto* army = find_object_of_type<EnemyArmy>();
    ASSERT_NE(army, nullptr);
    EXPECT_GE(army->spawnedEnemies.size(), 3u);
    // The border: a piece on every outline point of the 7 x 7 lattice, cube primitives without colliders.
    ASSERT_TRUE(cp->border);
    EXPECT_EQ(cp->border->name(), "3D grid Border");
    // Six cells a side give 7 lattice points a side, so the outline has 4 * 6 = 24: 4 corners and
    // 5 points between them on each side, 10 along each axis.
    ASSERT_EQ(cp->border->transform().child_count(), 24);
    int corners = 0, along_x = 0, along_z = 0;
    for (Transform* t : cp->border->transform().children()) {
        Vec3 s = t->local_scale();
        corners += s == Vec3(0.4f, 0.4f, 0.4f);
        along_x += s == Vec3(0.7f, 0.2f, 0.1f);
        along_z += s == Vec3(0.1f, 0.2f, 0.7f);
        EXPECT_EQ(t->game_object().get_component<Collider>(), nullptr);
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(along_x, 10);
    EXPECT_EQ(along_z, 10);
    cp->startBattle();
    Engine::step(battle_test::kFrame);
    EXPECT_FALSE(cp->border);  // gone with the battle start
}

}  // namespace
