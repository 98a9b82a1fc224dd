// Authoring program for the line puzzle's levels: runs the game's level generator with a fixed seed
// over the level plan (boards from 5 x 5 to 9 x 9, three to nine items, some boards with holes) and
// writes the level records the puzzle plays, as one template resource. The same seed writes the same
// bytes.
//
//   puzzle_levels [--seed N] [--levels COUNT] [--out FILE]
//
// The template: a root "PuzzleLevels" holding the level manager (group 0 left empty, so the puzzle's
// stored keys never meet the battle's; group 1 the levels in play order), the item list "Items" with
// its items, then one object per level record on a line of its own. Fields at their defaults are left
// out: a plain cell is {}, a coordinate leaves out a 0, cells are numbered by their place when loaded.
// Exits 1 when the generator gives up on a level, naming it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/template/puzzle_register.h"
#include "battle/template/items.h"
#include "battle/template/level_generator.h"
#include "platform/engine.h"

namespace {

constexpr uint32_t kDefaultSeed = 1729;
constexpr int kDefaultLevels = 501;  // levelID 0 to 500
constexpr int kItems = 9;

struct ItemLook {
    const char* name;
    float r, g, b;
};
// Clearly different colours; white is left to the cells no path covers.
constexpr ItemLook kLooks[kItems] = {
    {"Ruby", 0.90f, 0.12f, 0.15f},    {"Amber", 1.00f, 0.55f, 0.05f},  {"Topaz", 0.95f, 0.85f, 0.10f},
    {"Emerald", 0.15f, 0.70f, 0.20f}, {"Aqua", 0.10f, 0.80f, 0.85f},   {"Sapphire", 0.15f, 0.30f, 0.95f},
    {"Amethyst", 0.60f, 0.20f, 0.85f}, {"Rose", 1.00f, 0.45f, 0.75f},  {"Bronze", 0.55f, 0.35f, 0.15f}};
constexpr int kRootId = 1;
constexpr int kItemsId = 2;
constexpr int kFirstItemId = 3;
constexpr int kFirstLevelId = kFirstItemId + kItems;

nlohmann::json coord(int x, int y) {
    nlohmann::json c = nlohmann::json::object();
    if (x) c["x"] = x;
    if (y) c["y"] = y;
    return c;
}

nlohmann::json ref(int id) { return nlohmann::json{{"object", id}}; }

struct Plan {
    int side = 5;
    int items = 3;
    std::vector<std::pair<int, int>> holes;
};

// Boards grow by one side every hundred levels or so; every fourth board from 6 x 6 up loses its
// corners, every eighth from 7 x 7 up its centre as well.
Plan plan_for(int levelID, int levels) {
    Plan p;
    p.side = 5 + (levelID * 5) / std::max(levels, 1);
    p.items = std::min(kItems, p.side - 2 + levelID % 3);
    int s = p.side - 1;
    if (levelID % 4 == 3 && p.side >= 6) p.holes = {{0, 0}, {s, 0}, {0, s}, {s, s}};
    if (levelID % 8 == 7 && p.side >= 7) p.holes.push_back({p.side / 2, p.side / 2});
    return p;
}

int index_of(const std::vector<Item*>& all, const Item* item) {
    int index = 0;
    while (index < static_cast<int>(all.size()) && all[static_cast<size_t>(index)] != item) ++index;
    return index;
}

bool parse_int(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!end || *end || end == text || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long long seed = kDefaultSeed, levels = kDefaultLevels;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool has = i + 1 < argc;
        if (a == "--seed" && has && parse_int(argv[i + 1], 0, 0xffffffffLL, seed)) { ++i; continue; }
        if (a == "--levels" && has && parse_int(argv[i + 1], 1, 100000, levels)) { ++i; continue; }
        if (a == "--out" && has) { out = argv[++i]; continue; }
        std::cerr << "usage: puzzle_levels [--seed N] [--levels COUNT] [--out FILE]\n";
        return 2;
    }

    battle::register_puzzle_types();
    eng::Engine::reset();
    eng::log::set_echo(false);
    struct World {
        ~World() { eng::Engine::reset(); }  // every object destroyed before the program ends
    } world;
    eng::GameObject& holder = eng::create_object("Items");
    auto* manager = holder.add_component<ItemManger>();
    std::vector<Item*> all;
    for (int i = 0; i < kItems; ++i) {
        Item* item = eng::create_object(kLooks[i].name).add_component<Item>();
        item->itemName = kLooks[i].name;
        manager->AddItem(item);
        all.push_back(item);
    }

    std::ostringstream text;
    std::vector<int> level_ids;
    int failed = 0;
    for (int id = 0; id < levels; ++id) {
        Plan p = plan_for(id, static_cast<int>(levels));
        eng::Random::init_state(static_cast<uint32_t>(seed) + static_cast<uint32_t>(id));
        LatticeMatrix board;
        board.CreateLattices(p.side, p.side);
        for (auto [x, y] : p.holes) board.GetLattice(x, y)->isNull = true;
        std::vector<TargetPointInfo> pairs;
        std::string name = "level " + std::to_string(id);
        GenerateReport r = LevelGenerator::AutoSetTargetPoint(board, pairs, manager->GetRandomItems(p.items),
                                                              LevelGenerator::kDefaultRepetitions, name);
        if (!r.covered) {
            std::cerr << name << " (" << p.side << " x " << p.side << ", " << p.items << " items): not covered after "
                      << r.repetitions << " repetitions\n";
            ++failed;
            continue;
        }
        const int object_id = kFirstLevelId + id;
        level_ids.push_back(object_id);
        nlohmann::json cells = nlohmann::json::array();
        for (const LatticePtr& l : board.getAllLattice()) {
            nlohmann::json cell = nlohmann::json::object();
            if (l->isNull) cell["isNull"] = true;
            if (l->isItemPoint) {
                cell["isItemPoint"] = true;
                cell["_item"] = ref(kFirstItemId + index_of(all, l->item()));
            }
            cells.push_back(cell);
        }
        nlohmann::json jp = nlohmann::json::array();
        for (auto& pair : pairs) {
            nlohmann::json path = nlohmann::json::array();
            for (auto& c : pair.lineLatticeCoords) path.push_back(coord(c.x, c.y));
            jp.push_back({{"item", ref(kFirstItemId + index_of(all, pair.item.get()))},
                          {"lattice01Coord", coord(pair.lattice01Coord->x, pair.lattice01Coord->y)},
                          {"lattice02Coord", coord(pair.lattice02Coord->x, pair.lattice02Coord->y)},
                          {"lineLatticeCoords", path}});
        }
        nlohmann::json record = {{"type", "GameLevel"},
                                 {"_latticeMatrix", {{"lattices", cells}, {"_xCount", p.side}, {"_yCount", p.side}}},
                                 {"targetPoints", jp}};
        if (id == 0) record["m_isUnlock"] = true;
        record["_myGroupID"] = 1;
        if (id) record["_levelID"] = id;
        if (id) record["_levelInGroupID"] = id;
        record["_levelManager"] = ref(kRootId);
        nlohmann::json line = {{"id", object_id}, {"name", "Level " + std::to_string(id + 1)},
                               {"components", nlohmann::json::array({record})}};
        text << ",\n" << line.dump();
    }
    if (failed) {
        std::cerr << failed << " level(s) not generated; nothing written\n";
        return 1;
    }
    nlohmann::json items = nlohmann::json::array(), item_objects = nlohmann::json::array();
    for (int i = 0; i < kItems; ++i) {
        items.push_back(ref(kFirstItemId + i));
        const ItemLook& look = kLooks[i];
        item_objects.push_back({{"id", kFirstItemId + i}, {"name", look.name},
                                {"components", nlohmann::json::array({{{"type", "Item"}, {"itemName", look.name},
                                                                       {"itemIcon", std::string("Puzzle/Icons/") + look.name},
                                                                       {"itemColor", {look.r, look.g, look.b, 1}}}})}});
    }
    nlohmann::json level_refs = nlohmann::json::array();
    for (int id : level_ids) level_refs.push_back(ref(id));
    nlohmann::json groups = nlohmann::json::array(
        {{{"levelManger", ref(kRootId)}},
         {{"name", "Puzzle"}, {"levelManger", ref(kRootId)}, {"ID", 1}, {"levels", level_refs}}});
    nlohmann::json level_manager = {{"type", "GameLevelManger"}, {"groups", groups}};
    nlohmann::json item_list = {{"id", kItemsId}, {"name", "Items"},
                                {"components", nlohmann::json::array({{{"type", "ItemManger"}, {"items", items}}})},
                                {"children", item_objects}};
    std::string doc = "{\"kind\": \"template\", \"objects\": [\n{\"id\": " + std::to_string(kRootId) +
                      ", \"name\": \"PuzzleLevels\", \"components\": [" + level_manager.dump() + "], \"children\": [\n" +
                      item_list.dump() + text.str() + "\n]}\n]}\n";
    if (out.empty()) {
        std::cout << doc;
    } else {
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        f << doc;
        if (!f) { std::cerr << "cannot write " << out << "\n"; return 1; }
    }
    return 0;
}
